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

// The demo's trading back end of the standard and global accounts: one in-memory order book
// per login token. An order at or through the instrument's current price (a market order,
// a buy at or above it, a sell at or below it) fills at once; any other order waits until
// it is cancelled. Every book opens with a long Hong Kong and US holding and a short Hong
// Kong one (sells never go below zero, so a short only shrinks by buying). Buys of the mainland code kNoStockConnectCode answer 1108, as for an
// account without Stock Connect. Every call answers with the JSON body of the real back end.
// Thread-safe: the HTTP server calls it on its own thread.
class DemoOrderBook
{
public:
    static constexpr const char* kNoStockConnectCode = "600519";
    static constexpr double kStartingCash = 500000.0;

    // price(quote exchange, quote code) → the current last price, 0 when unknown.
    using PriceOf = std::function<double(const QString&, const QString&)>;

    DemoOrderBook(const QList<Instrument>& instruments, PriceOf priceOf);

    QByteArray OrderAdd(const QMap<QString, QString>& form);
    QByteArray OrderCancel(const QMap<QString, QString>& form);
    // Category "1": the deals; any other: every order of the day.
    QByteArray TodayOrders(const QMap<QString, QString>& form);
    QByteArray PortfolioSymbol(const QMap<QString, QString>& form);
    // Every holding of the book, shorts included, with its average cost.
    QByteArray Portfolio(const QMap<QString, QString>& form);

private:
    struct Order
    {
        QString number;
        QString market; // the quote exchange
        QString symbol; // the trade code
        QString name;
        QString orderType;
        bool buy = true;
        double price = 0;
        int quantity = 0;
        double filledPrice = 0;
        int filledQuantity = 0;
        bool cancelled = false;
        QString created;
        QString updated;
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
    };

    const Instrument* Find(const QString& tradeMarket, const QString& symbol) const;
    const Instrument* FindByTradeCode(const QString& symbol) const;
    static void Fill(Holding& holding, int signedShares, double price);
    Book& BookOf(const QString& token);
    static QJsonObject Record(const Order& order);

    const QList<Instrument> m_instruments;
    const PriceOf m_priceOf;
    QMutex m_mutex;
    QMap<QString, Book> m_books;
    int m_nextNumber = 1;
};

} // namespace KestDemo
