#pragma once

#include "kestwidget_export.h"

#include <QList>
#include <QLocale>
#include <QMap>
#include <QMetaObject>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <memory>
#include <optional>
#include <string>

class CurrencyExchangeConfirm;
class CurrencyExchangeWarning;
class CurrencyTransferItem;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;
class QVBoxLayout;

// The currency-exchange page of the IB account: the cash held per currency, the currency
// and amount to receive, the currency to pay with (only those with a balance), the
// reference rate of the pair and a preview of both balances after the exchange, which
// the user confirms in a popup before it is sent. The back end's answer shows for three
// seconds; a successful exchange loads the holdings again.
//
// Amounts are typed as plain decimals ("1000.5"; a grouped "1,000" is no amount) and go
// to the back end as typed, with up to three decimals; the page shows the third wherever
// the amount has one. A preview, and so an exchange, needs a valid rate of the pair now
// selected: a failed, non-numeric or non-positive rate reads "无效的汇率" and a rate
// answered for a pair no longer selected is dropped. The confirmation is modal and sends
// the exchange it shows, once; "兑换" stays disabled until the back end has answered.
class KESTWIDGET_EXPORT CurrencyTransfer : public QWidget
{
    Q_OBJECT

public:
    explicit CurrencyTransfer(QWidget* parent = nullptr);
    ~CurrencyTransfer() override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private slots:
    void queryCcyExchange();
    void getCcyExchange(int errorCode, std::string errorMsg);
    void submitTransCcyOrder();
    void getTransCcyResult(int nErrorCode, std::string szErrorMsg);
    void changeTransFromCcy(QString from_ccy);
    void prepareTransCcy();
    void changeTransToCcy(QString to_ccy);
    void toValueChanged(QString value);
    void getCcyRate(int errorCode, std::string errorMsg);
    void showMsgBox();

private:
    void buildForm();
    void queryCcyRate(const QString& fromCode, const QString& toCode);
    void clearCcyItems();
    void addCcyItem(const QString& name, const QString& amount);
    void showTransResult(const QString& text);
    void showInvalidRate();
    void resetPreview(CurrencyTransferItem* item);
    // The amount typed, or 0 when the text is no plain decimal.
    double typedAmount() const;
    QString codeOf(const QString& name) const;
    // An amount to receive with as many decimals as it goes out with (two or three).
    QString amountText(double amount, double decimalsOf) const;

    // The exchange the confirmation shows.
    struct Exchange
    {
        QString fromName;
        QString toName;
        QString fromCode;
        QString toCode;
        double amount = 0;
    };

    QMap<QString, QString> m_CcyCode;
    QMap<QString, QStringList> m_ToCcyList;
    QMap<QString, CurrencyTransferItem*> m_ItemMap;
    QList<CurrencyTransferItem*> m_FreeItems;
    QLabel* m_TipsLabel = nullptr;
    std::unique_ptr<CurrencyExchangeWarning> m_Warning;
    std::unique_ptr<CurrencyExchangeConfirm> m_Confirm;
    QLocale m_Locale{QLocale::English};
    double m_Rate = 0;

    QLabel* m_rateLabel = nullptr;
    QLineEdit* m_toEdit = nullptr;
    QLineEdit* m_fromEdit = nullptr;
    QComboBox* m_toCombo = nullptr;
    QComboBox* m_fromCombo = nullptr;
    QPushButton* m_confirmButton = nullptr;
    QWidget* m_holding = nullptr;
    QVBoxLayout* m_itemLayout = nullptr;
    QMetaObject::Connection m_fromConnection;
    QMetaObject::Connection m_toConnection;
    QTimer* m_tipsTimer = nullptr;
    // Until confirmed or shown anew; taken by the one request it becomes.
    std::optional<Exchange> m_shown;
    bool m_sending = false;
};
