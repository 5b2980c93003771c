#pragma once

#include "DemoMarketClock.h"

#include <QByteArray>
#include <QDate>
#include <QJsonArray>
#include <QJsonObject>
#include <QMap>
#include <QMutex>
#include <QString>

#include <functional>

namespace KestDemo {

class DemoOrderBook;

// The demo's currency desk of the IB account, from currency.json: the currencies and which
// each can be exchanged into, a rate per pair, past exchanges, and new exchanges at those
// rates. The balances are the account's own cash in the order book, which orders move too,
// less what its waiting buys reserve of it.
// Every call answers with the JSON body of the real back end. Thread-safe: the HTTP server
// calls it on its own thread.
class DemoCurrencyDesk
{
public:
    using Clock = std::function<QDateTime()>;

    // A past exchange's "daysAgo" counts working days (Monday to Friday) back from the clock's
    // date when the desk is made.
    DemoCurrencyDesk(const QJsonObject& data, DemoOrderBook& accounts, Clock clock = &DemoMarketClock::BrokerageNow);

    QByteArray Holdings(const QMap<QString, QString>& form);
    QByteArray Rate(const QMap<QString, QString>& form) const;
    // Receives qty of to_ccy, paying from_ccy at the pair's rate; beyond the available cash of
    // from_ccy the account borrows as far as its margin allows (DemoOrderBook::Exchange).
    QByteArray Swap(const QMap<QString, QString>& form);
    // The exchanges whose day lies between from_date and to_date, newest first.
    QByteArray Orders(const QMap<QString, QString>& form);

private:
    // The exchanges of a login token, newest first.
    QJsonArray& OrdersOf(const QString& token);
    double RateOf(const QString& from, const QString& to) const;
    QString NameOf(const QString& code) const;

    DemoOrderBook& m_accounts;
    const Clock m_clock;
    QJsonArray m_cashTemplate; // currency, name
    QJsonArray m_sections;
    QJsonObject m_rates;
    QJsonArray m_pastOrders;
    mutable QMutex m_mutex;
    QMap<QString, QJsonArray> m_orders;
    int m_nextNumber = 1;
};

} // namespace KestDemo
