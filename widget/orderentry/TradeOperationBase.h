#pragma once

#include "QuoteCenterTypes.h"
#include "TradeOperationManage.h"
#include "kestwidget_export.h"

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QVector>
#include <QWidget>

#include <memory>
#include <optional>

class CRspStockDetail;

class CBaseTradeReqSend;
class OperationWaringWnd;
class QComboBox;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class SearchBox;
class TradeOrderHost;
class TradeOrderPopupWnd;
class TradeOrderPromptWnd;

// What the order panels of the standard, global and IB accounts have in common. The panel
// follows the instrument of its window's host (chosen in its search box, a list of its window
// or by the window itself; TradeOrderHost), offers the order
// types of its market, takes a price and a quantity (typed, stepped or as a fraction of
// what the cash buys) and on Buy or Sell runs the checks lot size → tick size → cash (buys)
// before it fills a confirmation, which sends the order.
//
// Everything of an instrument (code, market, lot, ticks, price, order type, cash, maximum
// quantities) is cleared when the trade instrument changes and taken only from data of the
// new instrument; Buy and Sell stay disabled until its lot and last price are known, while
// no order type applies, and for sectors, which are not tradable.
//
// A panel of one account kind lays out its figure rows, names its order types and their
// codes, reads its per-symbol reply and decides what a sell and a position action do.
class KESTWIDGET_EXPORT TradeOperationBase : public QWidget
{
    Q_OBJECT

public:
    ~TradeOperationBase() override;

    // The panel follows the host's instrument, quotes and position actions from now on and
    // takes its instrument (none: the panel clears). Built, a panel follows the trade
    // window's host (TradeOrderHost::Shared).
    void FollowHost(TradeOrderHost* host);
    TradeOrderHost* Host() const;
    // The instrument traded, as the host gave it.
    const instrument_key& Instrument() const { return m_instrument; }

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
    // Whether the per-symbol figures (cash, buying power, what can be sold) of the current
    // instrument have come; until then a buy is not judged by them.
    bool FiguresKnown() const { return m_figuresKnown; }
    // Why the last request for the figures failed (the back end's text, or a failed
    // transfer); empty once they came. The panel asks again, first after
    // kFiguresRetryFirstMs, then twice as long each time up to kFiguresRetryLastMs.
    QString FiguresFailure() const { return m_figuresFailure; }
    static constexpr int kFiguresRetryFirstMs = 2000;
    static constexpr int kFiguresRetryLastMs = 30000;

    // The popups the panel owns: confirmations by mode (0 buy, 1 loan buy, 2 sell, and the
    // modes a panel adds), prompts 0 (cash account) and 1 (margin account), the warnings of
    // lot and tick size.
    TradeOrderPopupWnd* Confirmation(int mode) const;
    TradeOrderPromptWnd* Prompt(int mode) const;
    OperationWaringWnd* LotWarning() const { return m_lotWarning; }
    OperationWaringWnd* TickWarning() const { return m_tickWarning; }

protected slots:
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
    void slotChangeTradeInstrument(instrument_key key);
    void slotUpdateLastPrice(double lastPrice);
    void slotUpdateHandNum(int lotSize, QString shareName);
    void slotShowLoanPopupt();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

    // The trade handicap's stock-detail reply when it holds the shown instrument, else null.
    std::shared_ptr<CRspStockDetail> ShownStockDetail() const;

    struct PositionAction
    {
        QString name;
        int handNum = 0;
        double price = 0;
        bool position = false;
    };

    // The sender asks the per-symbol figures; the panel owns it. confirmations: how many
    // confirmation modes, from 0, the panel uses. firstRow: the grid row of the code; a
    // panel puts rows of its own above it.
    TradeOperationBase(CBaseTradeReqSend* sender, int confirmations, QWidget* parent, int firstRow = 0);

    // Order types offered for the market text, and the code of a type in a trade market
    // (0: no order type applies).
    virtual QStringList OrderTypesFor(const QString& marketText) const = 0;
    virtual int OrderTypeCodeFor(const QString& tradeMarket, const QString& typeText) const = 0;
    virtual bool IsMarketOrderCode(int code) const = 0;
    // What the account can buy; runs on every price, lot and figure change.
    virtual void UpdateMaxQuantities() = 0;
    // The figures of the earlier instrument go; those of a panel's own rows too.
    virtual void ClearFigures() {}
    // The market's text ("美股", "港股", "沪港通", "深港通"; empty for the others), from
    // which the order types follow.
    virtual QString MarketText(const QString& tradeMarket) const;
    // A new tradable instrument has been taken: the panel's own requests and captions.
    virtual void InstrumentTaken(const QString& exchange) { Q_UNUSED(exchange) }
    // Asks the per-symbol figures of the new instrument; by default through the sender.
    virtual void RequestPortfolio();
    // Asks the figures of the shown instrument again, since the account's orders changed
    // them (a fill, the title bar's refresh); by default as for a new instrument.
    virtual void AskFiguresAgain() { RequestPortfolio(); }
    // Whether a position action waits for the figures before it goes on (they judge a
    // buy's cash and a sell's holding).
    virtual bool ActionNeedsFigures() const { return true; }
    // The reply to this panel's own request for its instrument has been filed (by default
    // nothing to read): the figures are the instrument's from now on.
    virtual void ReadFigures() {}
    // The search box has made its result the trade instrument.
    virtual void InstrumentSearched() {}
    // Takes what the quotes told of the new instrument before the panel cleared for it.
    virtual void ApplyKnownQuote(const TradeOperationManage::TradeQuote& quote);
    // Decimals of the price in the edit and the confirmation.
    virtual int PriceDecimals() const { return 3; }
    // The order amount is quantity × price × this.
    virtual double AmountMultiplier() const { return 1.0; }
    // The order amount has been recomputed.
    virtual void AmountUpdated() {}
    // Checks of the position that come before the lot check; false stops the order here
    // (the panel may go on later through RunLotCheck).
    virtual bool PositionChecksPass() { return true; }
    // The buy side after the tick check: by default the cash check, then confirmation 0.
    virtual void ConfirmBuy();
    // The sell side after the tick check: by default the sell confirmation (mode 2).
    virtual void ConfirmSell();
    // The confirmation has been filled with the common rows.
    virtual void CompleteConfirmation(TradeOrderPopupWnd* popup) { Q_UNUSED(popup) }
    // The side and quantity of a position action: by default a long position sells (the
    // quantity signed), anything else buys.
    virtual void PositionSide(const PositionAction& action, bool* buy, int* quantity) const;
    // After a position action has filled the form: the tick check, then the cash check and
    // the confirmation.
    virtual void ContinuePositionAction();

    // Rows 0 to 7: code, name, market, order type, price, quantity, the fractions and the
    // order amount.
    QGridLayout* Grid() const { return m_grid; }
    QHBoxLayout* TypeRow() const { return m_typeRow; }
    // A row of captions and values: caption, 5 px, value, stretch, … (spacing 0, margins 1).
    static QHBoxLayout* FigureRow(std::initializer_list<QWidget*> captionsAndValues);
    // Buy and Sell with the gap between them, from column 0 over 6 columns.
    void AddButtonRow(int row, int gap);
    static QLabel* Caption(const char* text, const char* name = "titleLabel");
    // The "?" after the order types, which explains them.
    QPushButton* AddQuoteTypeHelp();
    int FirstRow() const { return m_firstRow; }

    // The connections of a kind to its host beside the common ones (position actions, the
    // contract-for-difference flag, the futures' tick); cut when the panel follows another
    // host. The end of each kind's constructor follows the shared host, which runs it.
    virtual void ConnectHost(TradeOrderHost* host) { Q_UNUSED(host) }
    // Takes a position action: it waits for the lot and first price of an instrument that
    // has just become the trade instrument, then fills the form. Only a panel that shows
    // takes it, and of several, the one in the window the user works in.
    void TakePositionAction(const PositionAction& action);
    // The lot check, then the tick check; a warning's "继续" goes on.
    void RunLotCheck();
    // Runs the tick check; its warning's "继续" or a passing price go on to the cash check.
    void RunTickCheck();
    // Refuses, saying why, an order without quantity or price.
    bool HasQuantityAndPrice();
    // Why an order was not placed, or what the back end refused, shown under Buy and Sell
    // until the user's next action there (ClearRefusal).
    void ShowRefusal(const QString& text);
    void ClearRefusal();
    // Refuses an order that the figures must judge before they came: still loading, or
    // why the last request failed (the panel is asking again). figure names what is missing.
    void RefuseWithoutFigures(const QString& figure);
    void ShowConfirmation(int mode, const QString& direction);
    void UpdateButtons();
    void UpdateAmount();
    void ShowPrice(double price);
    double PriceOnTick(double price) const;
    // The price on its tick toward the side that trades: a buy rounds up, a sell down.
    double PriceTowardSide(double price, bool buy) const;
    int ShownDecimals(double price) const;
    // The price steps' ticks, shown on their buttons.
    void SetTicks(double downTick, double upTick);
    double OrderAmount() const { return m_amount; }
    bool IsMarketOrder() const;
    bool IsTradable() const;
    // A number of a reply's text; 0 for anything that is not a finite number.
    static double ReadNumber(const std::string& text);
    // The whole shares, or whole lots, that the amount buys at the price, within an int.
    static int SharesFor(double amount, double price);
    static int WholeLotsFor(double amount, double price, int lot);

    CBaseTradeReqSend* Sender() const { return m_sender; }
    QLabel* NameLabel() const { return m_nameLabel; }
    QLabel* MarketTitle() const { return m_marketTitle; }
    QLabel* MarketValue() const { return m_marketValue; }
    QPushButton* SellButton() const { return m_sellBtn; }
    QPushButton* BuyButton() const { return m_buyBtn; }
    QLabel* AmountTitle() const { return m_amountTitle; }
    QLabel* AmountValue() const { return m_amountValue; }
    QComboBox* TypeCombo() const { return m_typeCombo; }

    // State of the order (amounts in double).
    bool m_buySide = false;
    double m_buyingPower = 0;
    double m_availableCash = 0;
    double m_price = 0;
    double m_lastPrice = 0;
    int m_quantity = 0;
    int m_lotSize = 1;
    bool m_lotKnown = false;
    int m_sellableQuantity = 0;
    int m_maxQuantity = 0;
    bool m_firstPrice = true;
    bool m_margin = false;
    QString m_tradeMarket;
    QString m_code;
    int m_orderTypeCode = 0;

private:
    void CreateWidgets();
    void LayoutWidgets();
    void ConnectSignals();
    void ClearInstrument();
    void RebuildOrderTypes(const QString& marketText);
    void UpdatePriceSteps();
    void ShowQuantity(int quantity);
    void StepPriceBy(int direction);
    void StepQuantityBy(int direction);
    void TakeFraction(int fraction);
    void PlaceOrder(bool buy);
    bool PassesCheck(int result, OperationWaringWnd* warning, const QString& refusal, const QString& warningHtml);
    void FillConfirmation(TradeOrderPopupWnd* popup, const QString& direction);
    void ApplyPositionAction(const PositionAction& action);
    void TakeFiguresReply(const QString& symbol, const QString& exchange, bool accepted, const QString& refusal);
    // The figures' request failed: says why (once per instrument) and asks again later.
    void FiguresFailed(const QString& refusal);
    // Whether a waiting position action may go on: lot, first price and, where it needs
    // them, the figures of the instrument are in.
    bool ActionReady() const;
    void RunPendingAction();
    // Whether a position action is this panel's: the trade page's panel and the fast-trade
    // window's follow the same signal, and one action must open one confirmation.
    bool TakesPositionActions() const;
    // The account's figures change with its orders: asked again with the positions.
    void RefreshFigures();
    // Why Buy and Sell are disabled, shown on them; empty when enabled.
    QString DisabledReason() const;
    // An order the panel does not send: the reason shows in place and goes to the log.
    void Refuse(const QString& reason);

    const int m_firstRow;
    QPointer<TradeOrderHost> m_host;
    instrument_key m_instrument;
    double m_upTick = 0.001;
    double m_downTick = 0.001;
    int m_fraction = 0;
    bool m_fractionUpdate = false;
    double m_amount = 0;
    bool m_sector = false;
    std::optional<PositionAction> m_pendingAction;
    bool m_figuresKnown = false;
    QString m_figuresFailure;
    QTimer m_figuresRetry;

    // Owned popups and the sender (no parent; deleted later by the destructor).
    OperationWaringWnd* m_lotWarning;
    OperationWaringWnd* m_tickWarning;
    CBaseTradeReqSend* m_sender;
    QVector<TradeOrderPopupWnd*> m_confirmations;
    TradeOrderPromptWnd* m_prompts[2];

    QLabel* m_codeTitle;
    QLabel* m_marketTitle;
    QLabel* m_typeTitle;
    QLabel* m_priceTitle;
    QLabel* m_numTitle;
    QLabel* m_nameLabel;
    QLabel* m_marketValue;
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
    QLabel* m_amountTitle;
    QLabel* m_amountValue;
    QLabel* m_refusal;
    QHBoxLayout* m_typeRow;
    QGridLayout* m_grid;
};
