#pragma once

#include "DemoData.h"
#include "DemoRates.h"

#include <QByteArray>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QMap>
#include <QMutex>
#include <QString>
#include <QVector>

#include <functional>

namespace KestDemo {

// The demo's trading back end: one state per trade account (login token) that every trade
// call reads and changes: its cash per currency, its holdings per asset type and its orders.
// An order at or through the instrument's current price (a market order, a buy at or above
// it, a sell at or below it) fills at once and moves cash and holding; any other order waits
// until it is cancelled. A sell beyond the holding is refused, except on the IB calls for a
// stock with a short-sell pool that covers the rest and on the ST call for CFDs and futures.
// Buys of the mainland code kNoStockConnectCode answer 1108 on the standard calls, as for an
// account without Stock Connect. Every call answers with the JSON body of the real back end;
// the IB and ST back ends list today's orders and cancel them alike (ST orders carry their
// asset type and linked order).
//
// Figures of another currency are converted with the demo's rates, never added one to one:
// the IB account counts in US dollars, every other in Hong Kong dollars; the per-symbol
// replies give their figures in the instrument's trade currency.
//
// Waiting orders reserve: a waiting buy of shares freezes its amount, a waiting sell its
// shares, and a new-share application its cash part (FreezeForApplication). The available
// cash is the cash less what is frozen; the buying power is the available cash plus, on a
// margin account, the pledge value of its long shares (their "mortgage" rate in
// instruments.json), on a cash account the available cash alone. A buy beyond the buying
// power and a sell beyond the free shares are refused.
//
// The book of a demo account (a token of a known broker) starts with a few of today's
// orders, whose fills are part of its holdings: a waiting limit order, a filled order and a
// filled market order; on the ST account a linked take-profit/stop-loss pair, a futures
// order and a filled market order. Its history holds filled and cancelled orders of the days
// before, dated relative to the day the demo runs: inside the history pages' default week,
// and one twelve days back outside it.
// Thread-safe: the HTTP server calls it on its own thread.
class DemoOrderBook
{
public:
    static constexpr const char* kNoStockConnectCode = "600519";
    static constexpr int kHistoryPageSize = 100;
    // Same-day round trips an IB account may make in a day.
    static constexpr int kDayTrades = 3;

    // price(quote exchange, quote code) → the current last price, 0 when unknown.
    using PriceOf = std::function<double(const QString&, const QString&)>;
    // Now on a market's clock (quote exchange or trade market), in seconds since 1970: the
    // demo may keep each market at an hour of its own.
    using Clock = std::function<qint64(const QString& market)>;
    static qint64 MachineNow(const QString& market);

    // accounts: login token → what that account starts with; any other token starts with
    // AccountStart::Default() and no orders. applications: what the new-share applications
    // every standard and global account starts with freeze, by application key, in Hong Kong
    // dollars.
    DemoOrderBook(const QList<Instrument>& instruments, PriceOf priceOf, QMap<QString, AccountStart> accounts = {},
                  DemoRates rates = DemoRates(), QMap<QString, double> applications = {},
                  Clock clock = &MachineNow);

    // The trade form of a quote code: Hong Kong codes have five digits.
    static QString TradeCode(const Instrument& instrument);

    QByteArray OrderAdd(const QMap<QString, QString>& form);
    // The order number, or a linked pair's two numbers joined by ",".
    QByteArray OrderCancel(const QMap<QString, QString>& form);
    // A waiting order's new "price" and "qty"; at or through the price it fills.
    QByteArray OrderUpdate(const QMap<QString, QString>& form);
    // One order of the book by "order_no", with its fees.
    QByteArray OrderDetail(const QMap<QString, QString>& form);
    // The fees an order of "symbol", "price" and "qty" would cost.
    QByteArray OrderCharge(const QMap<QString, QString>& form);
    // Category "1": the deals; any other: every order of the day.
    QByteArray TodayOrders(const QMap<QString, QString>& form);
    // The orders (category "1": the deals) created from "from_trade_date" to "to_trade_date"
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
    // "StopLimit" one), waiting until cancelled.
    QByteArray PlOrderAddST(const QMap<QString, QString>& form);
    // The cash held per currency.
    QByteArray CashPosition(const QMap<QString, QString>& form);
    // Pays what the account owes in other currencies (balances below zero) with its cash of
    // the form's "ccy".
    QByteArray RepayIB(const QMap<QString, QString>& form);

    // The cash of an account per currency.
    QMap<QString, double> Cash(const QString& token);
    // Pays pay of from and receives receive of to; false, changing nothing, when less than
    // pay of from is held.
    bool Exchange(const QString& token, const QString& from, double pay, const QString& to, double receive);
    // Takes amount of currency out of the account; false when less is held.
    bool Withdraw(const QString& token, const QString& currency, double amount);
    // Freezes amount Hong Kong dollars for the new-share application key; false, freezing
    // nothing, when the account's buying power falls short.
    bool FreezeForApplication(const QString& token, const QString& key, double amount);
    // Frees what the application key froze.
    void ReleaseApplication(const QString& token, const QString& key);

private:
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
        bool Waiting() const { return !cancelled && filledQuantity < quantity; }
        // A leg of a take-profit/stop-loss pair, which guards a holding rather than trades it.
        bool StopLeg() const { return lossPrice > 0 || !related.isEmpty(); }
    };
    struct Holding
    {
        int shares = 0; // negative: short
        double cost = 0;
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
        QMap<QString, int> boughtToday;     // holding key → shares bought today and not sold since
        int dayTrades = 0;                  // today's round trips (bought and sold the same day)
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
        double derivativeProfit = 0;
    };
    // The ST account's figures, as its explanation page defines them.
    struct MarginFigures
    {
        double assets = 0;               // shares' value + cash + derivatives' profit
        double availableMargin = 0;      // assets − initial margin
        double availableMaintenance = 0; // assets − maintenance margin
    };
    static MarginFigures MarginFiguresOf(const Totals& totals);

    static QString HoldingKey(const QString& assetType, const QString& symbol);
    static QString BaseCurrency(const Book& book);
    const Instrument* Find(const QString& tradeMarket, const QString& symbol) const;
    enum class Channel { Standard, IB, ST };
    QByteArray Place(const QMap<QString, QString>& form, Channel channel);
    const Instrument* FindByTradeCode(const QString& symbol) const;
    static void Fill(Holding& holding, int signedShares, double price);
    // Moves holding and cash for a fill of order at its filled price.
    void Settle(Book& book, const Order& order);
    Book& BookOf(const QString& token);
    // Today's first orders of a demo account of that broker.
    void Seed(Book& book, const QString& broker);
    QString NextNumber(const QString& prefix);
    static QJsonObject Record(const Order& order);
    Order* FindOrder(Book& book, const QString& number);
    double CashTotal(const Book& book) const;
    Totals TotalsOf(const Book& book) const;
    Funds FundsOf(const Book& book) const;
    // What a waiting buy has frozen, in the account's currency.
    double Frozen(const Book& book, const Order& order) const;
    // Shares of the holding not yet promised to a waiting sell.
    int FreeShares(const Book& book, const QString& holdingKey) const;
    // The IB allowance of same-day round trips left today.
    static int DayTradesLeft(const Book& book);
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
    const QMap<QString, AccountStart> m_accounts;
    const DemoRates m_rates;
    const QMap<QString, double> m_applications;
    const Clock m_clock;
    QMutex m_mutex;
    QMap<QString, Book> m_books;
    int m_nextNumber = 1;
};

} // namespace KestDemo
