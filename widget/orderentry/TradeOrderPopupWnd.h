#pragma once

#include "BaseBombBox.h"
#include "kestwidget_export.h"

#include <QPointer>
#include <QString>

#include <array>
#include <optional>

class CBaseTradeReqSend;
class QLabel;
class QPushButton;

// The order confirmation: the order's details row by row and, once the user confirms, the
// buy, sell or cancel request through the trade request sender of the account kind (the
// order registry's sender, resolved once at construction), after which it closes.
// Modes: 0 buy, 1 buy with a loan, 2 sell, 3 short sell, 4 cancel.
//
// Every row starts hidden and shows once its setter is called. The order that is sent is
// the data the panel handed over (code, market, order type code, quantity, price), never a
// label's text; Clear() empties the rows and the data, and every fill starts with it. A
// confirmation sends at most one order per fill: sending spends it until the next Clear(). No
// code, no market, no sender, a quantity of 0 or less, or a limit price of 0 or less:
// nothing is sent and the user is told why.
class KESTWIDGET_EXPORT TradeOrderPopupWnd : public BaseBombBox
{
    Q_OBJECT

public:
    enum ERow {
        Row_OrderType = 0,
        Row_LossOrderType,
        Row_Direction,
        Row_Code,
        Row_Name,
        Row_Price,
        Row_TakeProfitPrice,
        Row_StopLossPrice,
        Row_StopTriggerPrice,
        Row_Quantity,
        Row_Validity,
        Row_ContractSize,
        Row_Amount,
        Row_ProductType,
        Row_LoanAmount,
        Row_Count
    };

    explicit TradeOrderPopupWnd(int mode, QWidget* parent = nullptr);
    ~TradeOrderPopupWnd() override;

    int Mode() const { return m_mode; }
    CBaseTradeReqSend* Sender() const;
    // A confirmation closed before its reply came hands its sender to `keeper`, which holds
    // it for the reply (at most a minute); without one the sender goes with the popup.
    void KeepSenderWith(QObject* keeper);

    // Hides every row, empties its value and forgets the order's data.
    void Clear();

    void setTitleText(QString text);
    void setOrderType(QString text);
    void setLossOrderType(QString text);
    void setDirection(QString text);
    // The code the order is sent with, and shown.
    void setCode(QString code);
    void setName(QString text);
    // The price the order is sent with, shown with that many decimals.
    void setPrice(double price, int decimals);
    // A price shown as text (a market order without a price); the order carries price 0.
    void setPriceText(QString text);
    void setTakeProfitPrice(double price, int decimals);
    void setStopLossPrice(double price, int decimals);
    void setStopTriggerPrice(double price, int decimals);
    void setQuantity(int quantity);
    void setValidity(QString text);
    // The number and the unit of the symbol's contract.
    void setContractSize(double size, QString symbol);
    void showContractSizeRow(bool show);
    void setAmount(QString text);
    void setProductType(QString text);
    void setLoanAmount(QString text);
    void setOrderKey(QString key);
    // The exchange text the order is sent with.
    void setMarket(QString market);
    void setOrderTypeCode(int code);

    // The shown value of a row (for the panels' tests and pictures).
    QLabel* RowValue(ERow row) const { return m_rows[row].value; }
    QLabel* RowCaption(ERow row) const { return m_rows[row].caption; }

protected:
    void showEvent(QShowEvent* event) override;

private slots:
    void slotColorModeChange();
    void slotBuyOk();
    void slotRecallOk();
    void slotSellOk();

private:
    struct Row
    {
        QWidget* box = nullptr;
        QLabel* caption = nullptr;
        QLabel* value = nullptr;
    };

    void BuildLayout();
    void ShowRow(ERow row, const QString& value);
    void RevealRow(ERow row);
    // The mode's height, or more where the rows shown need it.
    void FitHeight();
    // The reason the order cannot go, or empty.
    QString RefusalReason() const;
    void SendOrder(bool buy);
    void Spend();

    const int m_mode;
    const int m_accountKind;
    int m_modeHeight = 0;
    QPointer<CBaseTradeReqSend> m_sender;
    QPointer<QObject> m_senderKeeper;
    bool m_sent = false;  // an order of this popup has gone (its sender may await the reply)
    bool m_spent = false; // the order now filled has gone; the next fill arms the popup again

    int m_quantity = -1;
    std::optional<double> m_price;
    std::optional<double> m_contractSize;
    QString m_code;
    QString m_orderKey;
    QString m_market;
    QString m_productKey;
    int m_orderTypeCode = 0;

    std::array<Row, Row_Count> m_rows;
    QLabel* m_helpLabel;
    QLabel* m_borrowPrompt;
    QPushButton* m_buyBtn;
    QPushButton* m_sellBtn;
    QPushButton* m_recallBtn;
    QPushButton* m_cancelBtn;
};
