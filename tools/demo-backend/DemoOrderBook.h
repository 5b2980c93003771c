#pragma once

#include "DemoData.h"

#include <QByteArray>
#include <QJsonObject>
#include <QMap>
#include <QMutex>
#include <QString>
#include <QVector>

#include <functional>

namespace KestDemo {

// The demo's trading back end: one in-memory order book per login token. An order at or
// through the instrument's current price (a market order, a buy at or above it, a sell at
// or below it) fills at once; any other order waits until it is cancelled. Every book opens
// with a long Hong Kong and US holding and a short Hong Kong one. A sell beyond the holding
// is refused, except on the IB calls for a stock with a short-sell pool that covers the rest.
// Buys of the mainland code kNoStockConnectCode answer 1108 on the standard calls, as for an
// account without Stock Connect. Every call answers with the JSON body of the real back end;
// the IB and ST back ends list today's orders and cancel them alike (ST orders carry their
// asset type and linked order).
//
// The book of a demo account (a token of a known broker) starts with a few of today's
// orders: a waiting limit order, a filled order and a filled market order; on the ST account
// a linked take-profit/stop-loss pair, a futures order and a filled market order. Its history
// holds filled and cancelled orders of the days before, dated relative to the day the demo
// runs: inside the history pages' default week, and one twelve days back outside it.
// Thread-safe: the HTTP server calls it on its own thread.
class DemoOrderBook
{
public:
    static constexpr const char* kNoStockConnectCode = "600519";
    static constexpr double kStartingCash = 500000.0;
    static constexpr int kHistoryPageSize = 100;

    // price(quote exchange, quote code) → the current last price, 0 when unknown.
    using PriceOf = std::function<double(const QString&, const QString&)>;

    // brokers: login token → broker name ("KestSaxo", …) of the demo accounts.
    DemoOrderBook(const QList<Instrument>& instruments, PriceOf priceOf, QMap<QString, QString> brokers = {});

    // The trade form of a quote code: Hong Kong codes have five digits.
    static QString TradeCode(const Instrument& instrument);

    QByteArray OrderAdd(const QMap<QString, QString>& form);
    // The order number, or a linked pair's two numbers joined by ",".
    QByteArray OrderCancel(const QMap<QString, QString>& form);
    // Category "1": the deals; any other: every order of the day.
    QByteArray TodayOrders(const QMap<QString, QString>& form);
    // The orders (category "1": the deals) created from "from_trade_date" to "to_trade_date"
    // (yyyy-MM-dd, both included), newest first, at most "page_size" (100 when missing).
    QByteArray HistoryOrders(const QMap<QString, QString>& form);
    QByteArray PortfolioSymbol(const QMap<QString, QString>& form);
    // The IB back end's calls: its order-type texts, short sells, its per-symbol figures.
    QByteArray OrderAddIB(const QMap<QString, QString>& form);
    QByteArray PortfolioSymbolIB(const QMap<QString, QString>& form);
    // The ST back end's order: "Limit" or "Market", and the asset type of the order; CFDs
    // and futures may go short.
    QByteArray OrderAddST(const QMap<QString, QString>& form);
    // Every holding of the book, shorts included, with its average cost.
    QByteArray Portfolio(const QMap<QString, QString>& form);
    // The ST stop order: its take-profit and stop-loss legs ("OCO" both, linked; "Limit" or
    // "StopLimit" one), waiting until cancelled.
    QByteArray PlOrderAddST(const QMap<QString, QString>& form);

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
    };
    struct Holding
    {
        int shares = 0; // negative: short
        double cost = 0;
    };
    struct Book
    {
        double cash = kStartingCash;
        QMap<QString, Holding> holdings; // trade code → holding
        QVector<Order> orders;
        QVector<Order> earlier; // of the days before today, oldest first
    };

    const Instrument* Find(const QString& tradeMarket, const QString& symbol) const;
    enum class Channel { Standard, IB, ST };
    QByteArray Place(const QMap<QString, QString>& form, Channel channel);
    const Instrument* FindByTradeCode(const QString& symbol) const;
    static void Fill(Holding& holding, int signedShares, double price);
    Book& BookOf(const QString& token);
    // Today's first orders of a demo account of that broker.
    void Seed(Book& book, const QString& broker);
    QString NextNumber(const QString& prefix);
    static QJsonObject Record(const Order& order);

    const QList<Instrument> m_instruments;
    const PriceOf m_priceOf;
    const QMap<QString, QString> m_brokers;
    QMutex m_mutex;
    QMap<QString, Book> m_books;
    int m_nextNumber = 1;
};

} // namespace KestDemo
