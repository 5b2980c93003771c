#pragma once

#include "TradeOperationBase.h"

#include <QTimer>

class IBShortPopupWnd;

// The order panel of the IB account: the shared order form with the IB order types, the
// account's cash, buying power and today's remaining T+0 count for the instrument, and the
// short-sell reminder: a sell beyond the sellable quantity of a stock with a short-sell
// pool shows the position going short before the short-sell confirmation (mode 3). The
// back end decides on every other sell.
class KESTWIDGET_EXPORT TradeOperationIB : public TradeOperationBase
{
    Q_OBJECT

public:
    // How long a position action on a shortable stock waits for the instrument's replies.
    static constexpr int kPositionActionWaitMs = 600;

    explicit TradeOperationIB(QWidget* parent = nullptr);
    ~TradeOperationIB() override;

    bool Shortable() const { return m_shortable; }
    int SellableQuantity() const { return m_sellableQuantity; }
    IBShortPopupWnd* ShortPopup() const { return m_shortPopup; }
    // Whether a position action waits to go on.
    bool PositionActionWaiting() const { return m_actionWait.isActive(); }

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
    using TradeOperationBase::slotShowLoanPopupt;
    using TradeOperationBase::slotUpdateHandNum;
    using TradeOperationBase::slotUpdateLastPrice;
    using TradeOperationBase::slotUpdatePrice;
    using TradeOperationBase::slotUpdateVolume;

public slots:
    void slotPositionAction(float unit, QString futype, QString name, int handNum, double price, bool isCfd);
    void slotGetStockDetail();
    void slotGetPortfolIOSymbol();
    void slotShowShortPopupt();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void ConnectHost(TradeOrderHost* host) override;
    QStringList OrderTypesFor(const QString& marketText) const override;
    int OrderTypeCodeFor(const QString& tradeMarket, const QString& typeText) const override;
    bool IsMarketOrderCode(int code) const override;
    void UpdateMaxQuantities() override;
    void ClearFigures() override;
    void ReadFigures() override { slotGetPortfolIOSymbol(); }
    void InstrumentTaken(const QString& exchange) override;
    void ConfirmSell() override;
    void PositionSide(const PositionAction& action, bool* buy, int* quantity) const override;
    void ContinuePositionAction() override;

    bool m_shortable = false;
    // A position action on a shortable stock goes on once this fires; a newer action, an
    // instrument change or closing the panel stops it.
    QTimer m_actionWait;

    IBShortPopupWnd* m_shortPopup; // no parent; deleted later by the destructor
    QPushButton* m_helpBtn;
    QLabel* m_cashTitle;
    QLabel* m_powerTitle;
    QLabel* m_tPlusTitle;
    QLabel* m_cashValue;
    QLabel* m_powerValue;
    QLabel* m_tPlusValue;
};
