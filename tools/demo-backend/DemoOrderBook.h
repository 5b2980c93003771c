#pragma once

#include "DemoData.h"
#include "DemoOrderDay.h"
#include "DemoQuoteFeed.h"
#include "DemoRates.h"
#include "DemoSettlements.h"

#include <QByteArray>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QHash>
#include <QMap>
#include <QMutex>
#include <QSet>
#include <QString>
#include <QVector>

#include <functional>

namespace KestDemo {

// The demo's trading back end: one state per trade account (login token) that every trade
// call reads and changes: its cash per currency, its holdings per asset type and its orders.
// It is a small exchange on the demo's own quotes (DemoQuoteFeed::TouchOf): an order is
// accepted at any hour and waits (已报) until its market trades; in a session a limit buy
// fills when the ask reaches its limit, at the ask, a limit sell when the bid reaches it, at
// the bid, and a market order at the best opposite price. The waiting limit orders stand in their
// instrument's book (SetStanding): it shows them, and its crowd comes to their prices rather
// than trading past them, so that such an order fills at its own price before anyone trades
// there; an order that meets customers' orders standing in the book fills at their price, and
// they fill with it. An order belongs to a trading day
// as its exchange counts them (DemoOrderDay): one placed after the day's last session waits
// for the next trading day's first, and a day order still waiting at its day's close is
// cancelled then; one good till cancelled keeps waiting. A US order trades in the pre- and
// post-market only when placed in one of them. An at-auction limit order (Hong Kong only)
// meets the opening auction at the session's first price when placed before 09:15 and then
// trades as a limit order; placed later, it meets the closing auction at the close. A market
// takes only the order types it has, and limit prices on its price grid (DemoPriceGrid).
// Match() looks at the waiting orders of an instrument only when its quotes moved; a
// stop-loss leg starts working once the price reaches its trigger, and the fill of one leg of
// a linked pair cancels the other. An order is checked again when it would fill: one the
// account can no longer pay for (or hold the margin or shares of) is refused then (已拒绝),
// with its reason.
// A sell beyond the holding is refused, except on the IB calls for a stock with a short-sell
// pool that covers the rest and on the ST call for CFDs and futures. Buys of the mainland
// code kNoStockConnectCode answer 1108 on the standard calls, as for an account without Stock
// Connect. Every call answers with the JSON body of the real back end; the IB and ST back ends
// list today's orders and cancel them alike (ST orders carry their asset type and linked
// order).
//
// Figures of another currency are converted with the demo's rates, never added one to one:
// the IB account counts in US dollars, every other in Hong Kong dollars; the per-symbol
// replies give their figures in the instrument's trade currency. Amounts move in cents, and
// a conversion is rounded to the cent once (DemoRates::Converted). An account pays in the
// currencies it holds (those its cash starts with; the IB account in every currency it
// trades); a trade in another currency is paid in the account's own, converted once at the
// fill, as its reservation was while it waited.
//
// Waiting orders reserve: a waiting buy of shares freezes its amount, a waiting sell its
// shares, a waiting CFD or futures order the margin of what it would open, and a new-share
// application its cash part (FreezeForApplication). Stop legs are checked and reserve alike;
// of a linked pair, only one leg can fill, so the pair reserves what its dearer leg would. The available cash is the cash less what
// is frozen (on the ST account, whose net assets count the cash, what waiting orders reserve
// comes off the available margin instead); a currency whose cash less what is frozen of it
// falls below zero is owed (the IB account's arrears); the buying power is, on the standard, global and IB accounts, the available cash
// plus, on a margin account, the pledge value of its long shares (their "mortgage" rate in
// instruments.json), on a cash account the available cash alone; on the ST account the
// available cash as far as the available margin allows. A buy beyond the buying power, a
// derivative order beyond the available margin, a sell beyond the free shares and a
// withdrawal or exchange beyond the available cash are refused.
//
// Closing CFDs and futures realises their profit or loss: it counts in the account's figures
// at once (the ST reply's closed part of the derivatives' profit, the net assets) and moves
// into cash when it settles (DemoSettlements), which the settlement recorder files.
//
// The book of a demo account (a token of a known broker) starts with a few of today's
// orders, whose fills are part of its holdings: a waiting limit order, a filled order and a
// filled market order; on the ST account a linked take-profit/stop-loss pair, a futures
// order and a filled market order. One whose hour has not yet come on its market's clock
// happened on the trading day before. Its history holds filled and cancelled orders of the
// trading days before, inside their sessions: inside the history pages' default week, and
// one nine trading days back outside it.
// Thread-safe: the HTTP server calls it on its own thread, the quote feed's moves on theirs.
class DemoOrderBook
{
public:
    static constexpr const char* kNoStockConnectCode = "600519";
    static constexpr int kHistoryPageSize = 100;
    // Same-day round trips an IB margin account below kDayTradeEquity US dollars of net assets
    // may make within kDayTradeDays trading days (its help page account_t_plus_0 says so); one
    // at or above it, and a cash account, is not limited, which its count shows as
    // kUnlimitedDayTrades.
    static constexpr int kDayTrades = 3;
    static constexpr int kDayTradeDays = 5;
    static constexpr double kDayTradeEquity = 25000;
    static constexpr const char* kUnlimitedDayTrades = "不限";

    // price(quote exchange, quote code) → the current last price, 0 when unknown: what a
    // holding is valued at.
    using PriceOf = std::function<double(const QString&, const QString&)>;
    // touch(quote exchange, quote code) → what an order on the instrument meets now: whether
    // its session runs and the best bid and ask (DemoQuoteFeed::TouchOf).
    using Touch = DemoQuoteFeed::Touch;
    using TouchOf = std::function<Touch(const QString&, const QString&)>;
    // Now on a market's clock (quote exchange or trade market), in seconds since 1970: the
    // demo may keep each market at an hour of its own.
    using Clock = std::function<qint64(const QString& market)>;
    static qint64 MachineNow(const QString& market);
    // Told of every settlement of closed CFDs and futures: the account's login token, the
    // amount (cents of currency, negative for a loss) and when it settled.
    using SettlementRecorder =
        std::function<void(const QString& token, double amount, const QString& currency, qint64 when)>;

    // accounts: login token → what that account starts with; any other token starts with
    // AccountStart::Default() and no orders. applications: what the new-share applications
    // every standard and global account starts with freeze, by application key, in Hong Kong
    // dollars.
    DemoOrderBook(const QList<Instrument>& instruments, PriceOf priceOf, TouchOf touchOf,
                  QMap<QString, AccountStart> accounts = {}, DemoRates rates = DemoRates(),
                  QMap<QString, double> applications = {}, Clock clock = &MachineNow);

    // tape(quote exchange, quote code, price, quantity, moment): where a fill is printed as a
    // trade of its market, made at moment (a closing auction's at the close).
    using Tape = std::function<void(const QString&, const QString&, double, qint64, qint64)>;
    void SetTape(Tape tape) { m_tape = std::move(tape); }
    // standing(quote exchange, quote code, orders): the waiting limit orders of every account
    // that stand in an instrument's book now, told whenever they change, so that the book shows
    // them and its trades respect them (DemoQuoteFeed::Waiting).
    using Standing =
        std::function<void(const QString&, const QString&, const QVector<DemoBookLevels::Waiting>&)>;
    void SetStanding(Standing standing);

    // The trade form of a quote code: Hong Kong codes have five digits.
    static QString TradeCode(const Instrument& instrument);

    QByteArray OrderAdd(const QMap<QString, QString>& form);
    // The order number, or a linked pair's two numbers joined by ",".
    QByteArray OrderCancel(const QMap<QString, QString>& form);
    // A waiting order's new "price" and "qty"; it fills when its market meets the new price.
    QByteArray OrderUpdate(const QMap<QString, QString>& form);
    // One order of the book by "order_no", with its fees.
    QByteArray OrderDetail(const QMap<QString, QString>& form);
    // The fees an order of "symbol", "price" and "qty" would cost.
    QByteArray OrderCharge(const QMap<QString, QString>& form);
    // Category "1": the deals; any other: every order of the day.
    QByteArray TodayOrders(const QMap<QString, QString>& form);
    // The orders placed (category "1": the deals made) from "from_trade_date" to "to_trade_date"
    // (yyyy-MM-dd, both included), newest first, at most "page_size" (100 when missing).
    QByteArray HistoryOrders(const QMap<QString, QString>& form);
    QByteArray PortfolioSymbol(const QMap<QString, QString>& form);
    // The IB back end's calls: its order-type texts, short sells, its per-symbol figures.
    QByteArray OrderAddIB(const QMap<QString, QString>& form);
    QByteArray PortfolioSymbolIB(const QMap<QString, QString>& form);
    // The IB account's figures and positions, in US dollars.
    QByteArray PortfolioIB(const QMap<QString, QString>& form);
    // The ST back end's order: "Limit" or "Market", and the asset type of the order; CFDs
    // and futures may go short.
    QByteArray OrderAddST(const QMap<QString, QString>& form);
    // The ST account's figures and positions of every asset type, its margins included.
    QByteArray PortfolioST(const QMap<QString, QString>& form);
    // What the ST account may do with one instrument: held and sellable per asset type,
    // waiting orders, margins; "uic" 0 for an instrument the ST account cannot trade.
    QByteArray PortfolioSymbolST(const QMap<QString, QString>& form);
    // Every holding of the book, shorts included, with its average cost.
    QByteArray Portfolio(const QMap<QString, QString>& form);
    // The ST stop order: its take-profit and stop-loss legs ("OCO" both, linked; "Limit" or
    // "StopLimit" one), waiting until their price comes or they are cancelled.
    QByteArray PlOrderAddST(const QMap<QString, QString>& form);
    // The cash held per currency.
    QByteArray CashPosition(const QMap<QString, QString>& form);
    // Pays what the account owes in other currencies (their cash below what waiting buys
    // reserve of it) with its cash of the form's "ccy".
    QByteArray RepayIB(const QMap<QString, QString>& form);

    // The cash of an account per currency.
    QMap<QString, double> Cash(const QString& token);
    // The cash of an account per currency less what its waiting buys and applications
    // reserve of it: what the currency desk and the IB order panel show.
    QMap<QString, double> AvailableCash(const QString& token);
    // Pays pay of from and receives receive of to, both in cents. What pay needs beyond the
    // available cash of from is borrowed, as far as what the account's long shares pledge
    // covers its debts in every currency (nothing on a cash account). False, changing
    // nothing, beyond that; *most then tells the most of from the account may pay.
    bool Exchange(const QString& token, const QString& from, double pay, const QString& to, double receive,
                  double* most = nullptr);
    // What may be withdrawn of currency, in cents as the figures show it: its available cash,
    // as far as the account's available cash covers it and, on the ST account, its available
    // margin.
    double Withdrawable(const QString& token, const QString& currency);
    // Takes amount (in cents) of currency out of the account; false, changing nothing, when it
    // is more than may be withdrawn.
    bool Withdraw(const QString& token, const QString& currency, double amount);
    // Freezes amount Hong Kong dollars for the new-share application key; false, freezing
    // nothing, when the account's buying power falls short.
    bool FreezeForApplication(const QString& token, const QString& key, double amount);
    // Frees what the application key froze.
    void ReleaseApplication(const QString& token, const QString& key);

    // Fills every waiting order that its market now meets (on each price move of the feed).
    void Match();
    // Whom to tell of settlements; set before the first call.
    void RecordSettlementsWith(SettlementRecorder recorder);

private:
    enum class Channel { Standard, IB, ST };
    // Where an at-auction order stands: before the opening auction, waiting for the closing
    // one, or (any other order, or one past the opening auction) not at auction.
    enum class Auction { None, Opening, Closing };
    struct Order
    {
        QString number;
        QString market; // the quote exchange
        QString symbol; // the trade code
        QString name;
        QString orderType;
        QString typeText;
        bool buy = true;
        double price = 0;
        int quantity = 0;
        double filledPrice = 0;
        int filledQuantity = 0;
        bool cancelled = false;
        QString created;
        QString updated;
        // ST only.
        QString assetType;
        double lossPrice = 0;
        QString related;
        QString futureType;
        QString contractUnit;
        QString validity; // the time in force as sent
        double reserve = 0;     // the price a waiting buy freezes per share (a market order's at placing)
        bool triggered = false; // a stop-loss leg whose trigger the price has reached
        const Instrument* instrument = nullptr; // of the book's instruments
        Channel channel = Channel::Standard;
        qint64 placed = 0;       // on its market's clock; 0 until the book has taken it in
        DemoOrderDay day;
        bool extended = false;   // placed in the US pre- or post-market, and trades in them
        Auction auction = Auction::None;
        qint64 leaves = 0;       // once it no longer waits: when it leaves today's orders
        QString refusal;         // why it was refused when it would have filled
        bool Waiting() const { return !cancelled && filledQuantity < quantity; }
        // Valid for its day only: as sent, or the back end's default (ST orders wait until cancelled).
        bool DayOrder() const;
        // What it freezes while it waits (a buy of shares), in its currency.
        double Frozen() const;
        // Its trade currency.
        QString Currency() const;
    };
    struct Holding
    {
        int shares = 0; // negative: short
        double cost = 0;
    };
    // The shares a position opened on one day of its market and still holds: a close of
    // them is a round trip of the day.
    struct DayOpened
    {
        QString day; // yyyy-MM-dd on the market's calendar
        int longs = 0;
        int shorts = 0;
    };
    struct Book
    {
        QString broker;
        bool margin = true;
        QMap<QString, double> cash;      // currency → amount
        QMap<QString, Holding> holdings; // HoldingKey → holding
        QVector<Order> orders;
        QVector<Order> earlier; // of the days before today, oldest first
        QMap<QString, double> applications; // new-share application → Hong Kong dollars frozen
        QMap<QString, DayOpened> opened;    // holding key → what its market's day opened
        QMap<QString, int> roundTrips;      // IB trading day (New York's) → positions opened and closed on it
        DemoSettlements closed;             // closed derivatives' profit not yet in cash
        // The waiting orders by instrument (positions in orders), and by market the first
        // moment the roll has work: a day order's close, or an ended order leaving today's.
        QHash<const Instrument*, QVector<int>> waiting;
        QHash<QString, qint64> rolls;
    };
    // The cash side of an account, in its currency.
    struct Funds
    {
        double cash = 0;       // every currency held
        double frozen = 0;     // by waiting buys and new-share applications
        double available = 0;  // cash − frozen
        double pledge = 0;     // what its long shares pledge; 0 on a cash account
        double buyingPower = 0;
    };
    // The figures every portfolio reply shows, in the account's currency.
    struct Totals
    {
        double cash = 0;
        double longValue = 0;
        double shortValue = 0; // negative
        double profit = 0;
        double margin = 0;      // the initial margin of the CFDs and futures
        double maintenance = 0; // their maintenance margin
        double derivativeProfit = 0; // of the open CFDs and futures
        double closedProfit = 0;     // of those closed and not yet settled
    };
    // The ST account's figures, as its explanation page defines them.
    struct MarginFigures
    {
        double assets = 0;               // shares' value + cash + derivatives' profit, open and closed
        double availableMargin = 0;      // assets − initial margin − what waiting orders reserve
        double availableMaintenance = 0; // assets − maintenance margin
    };
    MarginFigures MarginFiguresOf(const Book& book, const Totals& totals) const;

    static QString HoldingKey(const QString& assetType, const QString& symbol);
    static QString BaseCurrency(const Book& book);
    const Instrument* Find(const QString& tradeMarket, const QString& symbol) const;
    QByteArray Place(const QMap<QString, QString>& form, Channel channel);
    const Instrument* FindByTradeCode(const QString& symbol) const;
    static void Fill(Holding& holding, int signedShares, double price);
    // Moves holding and cash for a fill of order at its filled price, and counts a round trip
    // of the day.
    void Settle(Book& book, const Order& order);
    // Files what a derivative fill closed of a holding of before shares at cost.
    void RealiseClose(Book& book, const Order& order, int before, double cost) const;
    // Moves the closes now due into cash and tells the recorder.
    void SettleDue(const QString& token, Book& book);
    // The instrument an order trades.
    const Instrument* InstrumentOf(const Order& order) const;
    // Why the account cannot take order (what it has not yet filled) at price now, as a
    // refusal's status and reason; status 0 when it can. The book must not count the order.
    struct Refused
    {
        int status = 0;
        QString reason;
    };
    Refused Refusal(const Book& book, const Instrument& instrument, const Order& order, double price) const;
    // Refusal of order, or of its change to changed, as if neither it nor its linked leg
    // waited.
    Refused RefusalInPlaceOf(Book& book, Order& order, const Order& changed, double price);
    // A new order taken into the book: its day, whether it trades in the extended hours, its
    // auction; placed now on its market's clock.
    void Begin(Order& order, const Touch& touch);
    // Fills order when its market meets it now, with touch: true when it filled.
    bool TryFill(Book& book, Order& order, const Touch& touch);
    // Fills, with the order just filled (in the market that touch was), the other side's
    // orders that stood at its price; true.
    bool Cross(const Order& filled, const Touch& touch);
    // Whether a waiting order stands in its instrument's book: a limit order in the continuous
    // market (not a stop leg before its trigger, nor one for the closing auction, nor a CFD).
    static bool Stands(const Order& order);
    // Tells the standing orders of the instruments whose waiting orders changed.
    void Publish();
    // Fills the waiting orders of an instrument that touch meets.
    void FillWaiting(Book& book, const Instrument* instrument, const Touch& touch);
    // Fills order at price, stamped at moment, unless the account can no longer take it: then
    // it is refused with its reason. True when it filled.
    bool Fill(Book& book, Order& order, double price, qint64 moment);
    // Stamps the end of order (filled, cancelled or refused at moment) and when it leaves.
    void Finish(Book& book, Order& order, qint64 moment);
    // A day order at its day's close: filled in the closing auction, or cancelled.
    void EndDay(Book& book, Order& order);
    // Orders of a day that has passed leave today's list: filled and cancelled ones for the
    // history, waiting day orders cancelled at their day's close. Runs only when the book's
    // rolls say one of its markets has come to such a moment.
    void Roll(Book& book);
    // Adds order to today's orders, and to the waiting ones while it waits.
    void Queue(Book& book, const Order& order);
    // The book's note of order's next moment of change (its close, or when it leaves).
    static void Schedule(Book& book, const Order& order);
    // Takes in the orders a book starts with: their instruments, days and moments.
    void Prepare(Book& book);
    // Drops the orders of instrument that no longer wait from the book's waiting ones.
    static void Prune(Book& book, const Instrument* instrument);
    void Reindex(Book& book);
    // Whether a waiting order holds what it would take: not a leg of a linked pair whose
    // other leg waits and holds more.
    bool Reserves(const Book& book, const Order& order) const;
    // An instrument to keep the days of order by: its own, or one of its market's without
    // sessions.
    Instrument DayInstrument(const Order& order) const;
    // Why a limit price is refused: empty on its exchange's grid, else naming the grid's
    // prices on either side of it.
    static QString OffGrid(const Instrument& instrument, double price);
    // A moment on a market's clock as the back end writes times.
    static QString Stamp(const QString& market, qint64 moment);
    // The history oldest first, by when each order was placed.
    static void SortEarlier(Book& book);
    // yyyy-MM-dd of now on a market's clock.
    QString Today(const QString& market) const;
    Book& BookOf(const QString& token);
    // Today's first orders of a demo account of that broker.
    void Seed(Book& book, const QString& broker);
    QString NextNumber(const QString& prefix);
    static QJsonObject Record(const Order& order);
    Order* FindOrder(Book& book, const QString& number);
    static const Order* FindOrder(const Book& book, const QString& number);
    double CashTotal(const Book& book) const;
    Totals TotalsOf(const Book& book) const;
    Funds FundsOf(const Book& book) const;
    // The currency the account pays a trade of currency in: that one when it holds it, else
    // its own; the IB account pays an order in the order's currency, whichever it holds.
    static QString PayCurrency(const Book& book, const QString& currency);
    static QString PayCurrency(const Book& book, const Order& order);
    // What a waiting buy has frozen of the currency it is paid in, in cents.
    double FrozenPaid(const Book& book, const Order& order) const;
    // What a waiting buy has frozen, in the account's currency.
    double Frozen(const Book& book, const Order& order) const;
    // What waiting buys and applications freeze of one currency, in that currency.
    double FrozenIn(const Book& book, const QString& currency) const;
    // Per currency held or reserved: the cash less what is frozen of it, in cents.
    QMap<QString, double> CashLeft(const Book& book) const;
    // Whether an order of quantity opens anything beyond the position it closes: a close or a
    // reduction opens nothing, and no lack of margin refuses it.
    bool OpensBeyond(const Book& book, const QString& holdingKey, bool buy, int quantity) const;
    // How much initial margin (account currency) a derivative order of quantity at price ties
    // up once filled: what it opens less what it closes releases (negative when it frees more).
    double MarginChange(const Book& book, const Instrument& instrument, const QString& holdingKey, bool buy,
                        int quantity, double price) const;
    // The margin the waiting CFD and futures orders reserve, in the account's currency.
    double ReservedMargin(const Book& book) const;
    // The ST account's buying power for shares: the available cash as far as the available
    // margin allows.
    double CashBuyingPower(const Book& book) const;
    // The holding once the waiting orders of its key have filled.
    int AfterQueued(const Book& book, const QString& holdingKey) const;
    // Shares of the holding not yet promised to a waiting sell.
    int FreeShares(const Book& book, const QString& holdingKey) const;
    // The IB allowance of same-day round trips left, as the replies show it.
    QString DayTradesLeft(const Book& book) const;
    // The most of from an exchange may pay (see Exchange).
    double ExchangeLimit(const Book& book, const QString& from) const;
    double WithdrawableIn(const Book& book, const QString& currency) const;
    // The time in force the order panels send ("duration_type") in the back end's words;
    // empty when none was sent.
    static QString ValidityText(const QString& durationType);
    // Now on the clock of a quote exchange or trade market.
    QString Now(const QString& market) const;
    // The holding rows of a portfolio reply, rated to the account's currency; complete adds
    // the fields of the back end's kind (the row, asset type, instrument and holding).
    using Complete = std::function<void(QJsonObject&, const QString&, const Instrument&, const Holding&)>;
    QJsonArray Products(const Book& book, const Complete& complete) const;
    double LastPrice(const Instrument& instrument) const;
    // The fees of an order of amount (in its currency) on that trade market.
    static QJsonArray Fees(const QString& tradeMarket, double amount, int quantity);

    const QList<Instrument> m_instruments;
    const PriceOf m_priceOf;
    const TouchOf m_touchOf;
    Tape m_tape;
    Standing m_standing;
    // The instruments whose standing orders changed since they were last told.
    QSet<const Instrument*> m_restated;
    bool m_crossing = false;
    const QMap<QString, AccountStart> m_accounts;
    const DemoRates m_rates;
    const QMap<QString, double> m_applications;
    const Clock m_clock;
    QMutex m_mutex;
    QMap<QString, Book> m_books;
    SettlementRecorder m_recordSettlement;
    // The quotes Match() last saw of each instrument with waiting orders.
    QHash<const Instrument*, Touch> m_touches;
    int m_nextNumber = 1;
};

} // namespace KestDemo
