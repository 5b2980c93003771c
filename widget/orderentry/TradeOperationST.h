#pragma once

#include "StOrderCapacity.h"
#include "TradeOperationBase.h"

class CfdClosePositionPopupWnd;
class StopProfitLossWarningWnd;

// The order panel of the ST account: stocks, contracts for difference on stocks and futures
// (trade market "FU"). Beside the shared order form it offers the product choice, fills the
// quantity from the account's buying power after commissions, estimates how an order
// changes the margin, and stops an order that would turn a CFD position from long to short
// or back; the same for futures only warns. There is no funds check: the back end decides.
//
// The per-symbol position arrives through the trade observer of stop orders (type 0), which
// the panel asks after a search, on a product choice and when the account's orders changed
// (a fill, a refresh); without an observer the panel works with no position. Futures take their contract unit, type and initial margin from
// the stock detail, their tick from the quote's minimum price change.
class KESTWIDGET_EXPORT TradeOperationST : public TradeOperationBase
{
    Q_OBJECT

public:
    explicit TradeOperationST(QWidget* parent = nullptr);
    ~TradeOperationST() override;

    QString ProductType() const;
    int CfdPosition() const { return m_cfdPosition; }
    int Position() const { return m_position; }
    double ContractUnit() const { return m_contractUnit; }
    QString FuturesType() const { return m_futuresType; }
    // The largest quantity before lots, as the fraction buttons take it.
    double MaximumQuantity() const;
    CfdClosePositionPopupWnd* CfdWarning() const { return m_cfdWarning; }
    StopProfitLossWarningWnd* FuturesWarning() const { return m_futuresWarning; }

    using TradeOperationBase::slotBuyOk;
    using TradeOperationBase::slotChangeTradeInstrument;
    using TradeOperationBase::slotColorModeChange;
    using TradeOperationBase::slotHandCheckWnd;
    using TradeOperationBase::slotPriceCheckWnd;
    using TradeOperationBase::slotSearchDone;
    using TradeOperationBase::slotSellOutOk;
    using TradeOperationBase::slotSetHandNum;
    using TradeOperationBase::slotSetPrice;
    using TradeOperationBase::slotSetTradeType;
    using TradeOperationBase::slotUpdateHandNum;
    using TradeOperationBase::slotUpdateLastPrice;
    using TradeOperationBase::slotUpdatePrice;
    using TradeOperationBase::slotUpdateVolume;

public slots:
    void slotProductTypechanged();
    void slotHandCfd();
    void slotFUCheckWnd();
    void slotPositionAction(float unit, QString fuType, QString name, int handNum, double price, bool isCfd,
                            bool position);
    void slotPositionCfd(bool flag);
    void slotUpdateMinPriceChange(double stepPrice);
    void SlotGetStockDetail();
    void SlotGetPortfolIOSymbol();
    void slotGetTradeSetting();

private:
    void ConnectHost(TradeOrderHost* host) override;
    QStringList OrderTypesFor(const QString& marketText) const override;
    int OrderTypeCodeFor(const QString& tradeMarket, const QString& typeText) const override;
    bool IsMarketOrderCode(int code) const override;
    QString MarketText(const QString& tradeMarket) const override;
    void UpdateMaxQuantities() override;
    void ClearFigures() override;
    void InstrumentTaken(const QString& exchange) override;
    void RequestPortfolio() override {}
    // A fill or a refresh changed the position: the observer is asked for the product shown.
    void AskFiguresAgain() override;
    // A close goes to its confirmation without a funds check or the reversal checks.
    bool ActionNeedsFigures() const override { return false; }
    void InstrumentSearched() override;
    void ApplyKnownQuote(const TradeOperationManage::TradeQuote& quote) override;
    int PriceDecimals() const override;
    double AmountMultiplier() const override;
    void AmountUpdated() override;
    bool PositionChecksPass() override;
    void ConfirmBuy() override;
    void CompleteConfirmation(TradeOrderPopupWnd* popup) override;

    bool IsFutures() const;
    bool IsCfd() const;
    // tip: the observer may remind of conflicting orders (a choice of the user's).
    void RequestPosition(int productKind, bool tip = true);
    void UpdateMarginChange();
    // Shows the estimate within the panel's width: on one line where it fits, else the sell
    // side below the buy side.
    void ShowMarginChange(const QString& estimate);
    // The position and what the queued orders leave of it, signed.
    bool ReversalDue(int position, int afterQueued, int* newPosition) const;

    StOrderCapacity::Commissions m_commissions{};
    StOrderCapacity::BuyingPower m_power;
    double m_availableMargin = 0;
    int m_cfdPosition = 0;
    int m_position = 0;
    int m_backhand = 0;
    int m_cfdBackhand = 0;
    double m_leverage = 0;
    int m_tradeAsCfd = 0;
    double m_contractUnit = 1;
    QString m_futuresType;
    double m_futuresInitial = 0; // the instrument's initial margin per contract

    // No parent; deleted later by the destructor.
    CfdClosePositionPopupWnd* m_cfdWarning;
    StopProfitLossWarningWnd* m_futuresWarning;
    QPushButton* m_helpBtn;
    QComboBox* m_productCombo;
    QLabel* m_productTitle;
    QLabel* m_fundsTitle;
    QLabel* m_fundsValue;
    QLabel* m_positionTitle;
    QLabel* m_positionValue;
    QLabel* m_unitTitle;
    QLabel* m_unitValue;
    QLabel* m_marginTitle;
    QLabel* m_marginValue;
};
