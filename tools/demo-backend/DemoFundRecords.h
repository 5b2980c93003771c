#pragma once

#include "DemoMarketClock.h"

#include <QByteArray>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QMap>
#include <QMutex>
#include <QString>

#include <functional>

namespace KestDemo {

// The demo's fund history (funds.json): the deposits and withdrawals every account shows,
// dated working days (Monday to Friday) before the day the back end starts, and after them
// the applications each account files and the settlements of its closed derivatives.
// Thread-safe: the HTTP server calls it on its own thread.
class DemoFundRecords
{
public:
    using Clock = std::function<QDateTime()>;

    explicit DemoFundRecords(const QJsonObject& data, Clock clock = &DemoMarketClock::BrokerageNow);

    // The records between from_trade_date and to_trade_date ("yyyy-MM-dd") of the form's
    // type (1 deposits, 2 withdrawals, anything else all), newest first.
    QByteArray Records(const QMap<QString, QString>& form) const;
    // An application of the login token (type 1 deposit, 2 withdrawal), under review; its
    // amount is recorded in cents, as the balance moves.
    void Add(const QString& token, const QString& type, double amount, const QString& currency);
    // A settlement of closed derivatives into the login token's cash, done at when: a profit
    // (amount in cents) moves in (type 1), a loss (negative) out (type 2).
    void AddSettlement(const QString& token, double amount, const QString& currency, const QDateTime& when);

private:
    const Clock m_clock;
    QJsonArray m_records;
    mutable QMutex m_mutex;
    QMap<QString, QJsonArray> m_filed; // token → its applications, newest first
    int m_nextNumber = 1;
};

} // namespace KestDemo
