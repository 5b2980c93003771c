#pragma once

#include "QuoteCenterTypes.h"
#include "kestwidget_export.h"

#include <QString>
#include <QWidget>

#include <optional>

class OperationWaringWnd;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class SearchBox;
class SendTradeReq;
class TradeOrderPopupWnd;
class TradeOrderPromptWnd;

// The order panel of the standard and the global account. It follows the trade instrument
// (chosen in its search box or elsewhere), offers the order types of its market, takes a
// price and a quantity (typed, stepped or as a fraction of what the cash buys), shows what
// the account can buy, sell and buy with financing, and on Buy or Sell runs the checks lot
// size → tick size → cash before it fills a confirmation, which sends the order.
//
// Everything of an instrument (code, market, lot, ticks, price, order type, maximum
// quantities) is cleared when the trade instrument changes and taken only from data of the
// new instrument; Buy and Sell stay disabled until its lot and last price are known, and
// for sectors, which are not tradable.
class KESTWIDGET_EXPORT TradeOperationEtc : public QWidget
{
    Q_OBJECT

public:
    explicit TradeOperationEtc(QWidget* parent = nullptr);
    ~TradeOperationEtc() override;

    // The instrument as the back end knows it.
    QString TradeCode() const { return m_code; }
    QString TradeMarket() const { return m_tradeMarket; }
    int OrderTypeCode() const { return m_orderTypeCode; }
    int LotSize() const { return m_lotSize; }
    double Price() const { return m_price; }
    int Quantity() const { return m_quantity; }
    double DownTick() const { return m_downTick; }
    double UpTick() const { return m_upTick; }
    int MaxQuantity() const { return m_maxQuantity; }
    int FinancingQuantity() const { return m_financingQuantity; }

    // The popups the panel owns (confirmations 0 buy, 1 loan buy, 2 sell; prompts 0 cash
    // account, 1 margin account; warnings of lot and tick size).
    TradeOrderPopupWnd* Confirmation(int mode) const;
    TradeOrderPromptWnd* Prompt(int mode) const;
    OperationWaringWnd* LotWarning() const { return m_lotWarning; }
    OperationWaringWnd* TickWarning() const { return m_tickWarning; }

private slots:
    void slotColorModeChange();
    void slotUpdateVolume(QString Volume);
    void slotUpdatePrice(QString price);
    void slotSetPrice();
    void slotSetHandNum();
    void slotSetTradeType();
    void slotSearchDone(QString sMarket, QString sCode, QString sName, QString sExchange);
    void slotBuyOk();
    void slotSellOutOk();
    void slotHandCheckWnd();
    void slotPriceCheckWnd();
    void slotPositionAction(float unit, QString futype, QString name, int handNum, double price, bool isCfd,
                            bool position);
    void slotChangeTradeInstrument(instrument_key key);
    void slotUpdateLastPrice(double lastPrice);
    void slotUpdateHandNum(int lotSize, QString shareName);
    void SlotGetPortfolIOSymbol();
    void slotShowLoanPopupt();

private:
    struct PositionAction
    {
        QString name;
        int handNum = 0;
        double price = 0;
        bool position = false;
    };

    void CreateWidgets();
    void LayoutWidgets();
    void ConnectSignals();
    void ClearInstrument();
    void RebuildOrderTypes(const QString& marketText);
    void UpdateButtons();
    void UpdateAmount();
    void UpdateMaxQuantities();
    void UpdatePriceSteps();
    void ShowQuantity(int quantity);
    void ShowPrice(double price);
    void StepPriceBy(int direction);
    void StepQuantityBy(int direction);
    void TakeFraction(int fraction);
    void PlaceOrder(bool buy);
    void RunTickCheck();
    // Refuses, with the notice, an order without quantity or price.
    bool HasQuantityAndPrice();
    bool PassesCheck(int result, OperationWaringWnd* warning, const QString& refusal, const QString& warningHtml);
    void FillConfirmation(TradeOrderPopupWnd* popup, const QString& direction);
    void ApplyPositionAction(const PositionAction& action);
    bool IsMarketOrder() const;
    bool IsTradable() const;

    // State of the order (Part's data model; amounts in double).
    bool m_firstPrice = true;
    bool m_buySide = false;
    double m_buyingPower = 0;
    double m_availableCash = 0;
    double m_price = 0;
    double m_lastPrice = 0;
    int m_quantity = 0;
    int m_lotSize = 1;
    bool m_lotKnown = false;
    double m_upTick = 0.001;
    double m_downTick = 0.001;
    int m_sellableQuantity = 0;
    int m_maxQuantity = 0;
    int m_financingQuantity = 0;
    int m_fraction = 0;
    bool m_fractionUpdate = false;
    double m_amount = 0;
    bool m_margin = false;
    bool m_sector = false;
    QString m_tradeMarket;
    QString m_code;
    int m_orderTypeCode = 0;
    std::optional<PositionAction> m_pendingAction;

    // Owned popups (no parent; deleted later by the destructor) and the panel's sender.
    OperationWaringWnd* m_lotWarning;
    OperationWaringWnd* m_tickWarning;
    SendTradeReq* m_sender;
    TradeOrderPopupWnd* m_confirmations[3];
    TradeOrderPromptWnd* m_prompts[2];

    QLabel* m_codeTitle;
    QLabel* m_marketTitle;
    QLabel* m_typeTitle;
    QLabel* m_priceTitle;
    QLabel* m_numTitle;
    QLabel* m_amountTitle;
    QLabel* m_buyableTitle;
    QLabel* m_sellableTitle;
    QLabel* m_financingTitle;
    QLabel* m_nameLabel;
    QLabel* m_marketValue;
    QLabel* m_amountValue;
    QLabel* m_buyableValue;
    QLabel* m_sellableValue;
    QLabel* m_financingValue;
    QPushButton* m_priceDown;
    QPushButton* m_priceUp;
    QPushButton* m_numDown;
    QPushButton* m_numUp;
    QPushButton* m_quarterBtn;
    QPushButton* m_thirdBtn;
    QPushButton* m_halfBtn;
    QPushButton* m_allBtn;
    QPushButton* m_buyBtn;
    QPushButton* m_sellBtn;
    SearchBox* m_searchBox;
    QLineEdit* m_priceEdit;
    QLineEdit* m_numEdit;
    QComboBox* m_typeCombo;
    QWidget* m_priceWidget;
    QWidget* m_numWidget;
    QWidget* m_typeWidget;
    QGridLayout* m_grid;
};
