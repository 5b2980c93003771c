#pragma once

#include "SubscribeTypes.h"
#include "kestwidget_export.h"

#include <QString>
#include <QWidget>

#include <climits>
#include <string>
#include <vector>

class CComboBoxItemDelegate;
class QComboBox;
class QLabel;
class QRadioButton;

// The IPO application form: account, stock, method and quantity of one offer, and what
// the application needs of the account's buying power. It reads the offer list and the
// account summary the trade registry already holds.
class KESTWIDGET_EXPORT CSubscriptionDetailWindow : public QWidget
{
    Q_OBJECT

public:
    // UpdateCalculation's index that chooses the quantity by the ratio.
    static constexpr int kAutoChoice = INT_MAX;

    explicit CSubscriptionDetailWindow(QWidget* parent = nullptr);
    ~CSubscriptionDetailWindow() override;

    void SetSubscribeInfo(const std::string& symbol, const std::string& exchange);
    // Chooses quantity `index` (or, for kAutoChoice, the largest the ratio of the buying
    // power pays) and computes the amounts.
    void UpdateCalculation(double ratio, int index);
    void UpdateDisplay();
    // False while the buying power is short or nothing is to be paid.
    bool FillConfirmInfo(SubscribeConfirmInfo& info);

    int Method() const { return m_method; }
    QString RequiredPower() const { return m_requiredPower; }
    QString FinancingAmount() const { return m_financingAmount; }
    QString EstimatedInterest() const { return m_estimatedInterest; }
    SubscribeQtyItem SelectedChoice() const { return m_selected; }
    bool Enough() const { return m_enough; }

signals:
    void SigEnableSureBtn(bool enabled);
    void SigResize();

private:
    void buildLayout();
    void setMethod(int method);
    // The method the amounts follow: financing without a whole-number ratio counts as none.
    int effectiveMethod() const;

    QString m_accountText;
    QString m_stockText;
    std::string m_accountType;
    int m_method = -1; // none chosen yet
    QString m_currency;
    std::vector<SubscribeQtyItem> m_choices;
    QString m_requiredPower = QStringLiteral("0.00");
    QString m_financingAmount = QStringLiteral("0.00");
    QString m_financingRatio;
    QString m_interestRate;
    QString m_interestDays;
    QString m_charge;
    QString m_loanCharge;
    QString m_estimatedInterest = QStringLiteral("0.00");
    QString m_availablePower = QStringLiteral("0.00");
    QString m_availableCash = QStringLiteral("0.00");
    QString m_price = QStringLiteral("0.00");
    std::string m_symbol;
    std::string m_exchange;
    SubscribeQtyItem m_selected;
    CComboBoxItemDelegate* m_delegate;
    bool m_enough = true;

    QLabel* m_account = nullptr;
    QLabel* m_stock = nullptr;
    QRadioButton* m_cashRadio = nullptr;
    QRadioButton* m_financeRadio = nullptr;
    QLabel* m_cashOnly = nullptr;
    QComboBox* m_combo = nullptr;
    QLabel* m_need = nullptr;
    QList<QWidget*> m_financingRows;
    QLabel* m_financed = nullptr;
    QLabel* m_ratioCaption = nullptr;
    QLabel* m_interest = nullptr;
    QLabel* m_power = nullptr;
    QLabel* m_cash = nullptr;
    QLabel* m_warning = nullptr;
};
