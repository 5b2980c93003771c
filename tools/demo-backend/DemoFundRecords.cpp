/*
 * Keeps the fund movements that clients can list by day and kind. Records read from the data are
 * dated once in the constructor and shown to every token, while Add and AddSettlement file further
 * ones under a single token in m_filed. Records joins both, the token's own first, and filters
 * them. m_mutex guards m_filed and the running number, which may change while a request is read.
 */
#include "DemoFundRecords.h"

#include "DemoRates.h"

#include <QJsonDocument>
#include <QMutexLocker>

#include <cmath>

namespace KestDemo {

namespace {

// Fixed width from year to second, so stamps compare as text in time order, which AddSettlement
// relies on; Records takes the day from the first ten characters.
constexpr const char* kTimeFormat = "yyyy-MM-dd hh:mm:ss";

QByteArray Reply(double status, const QString& info, const QJsonObject& data = {})
{
    return QJsonDocument(QJsonObject{{"status", status}, {"info", info}, {"data", data}})
        .toJson(QJsonDocument::Compact);
}

} // namespace

DemoFundRecords::DemoFundRecords(const QJsonObject& data, Clock clock) : m_clock(std::move(clock))
{
    const QDate today = m_clock().date();
    // The records keep the order of the file, so that order is also the one the client sees.
    for (const QJsonValue& value : data.value("records").toArray()) {
        QJsonObject record = value.toObject();
        // Banks move money on working days only.
        const QDateTime when(DemoMarketClock::TradingDateBefore(today, record.take("daysAgo").toInt()),
                             QTime::fromString(record.take("time").toString(), QStringLiteral("hh:mm:ss")),
                             DemoMarketClock::Brokerage());
        record.insert("create_time", when.toString(QLatin1String(kTimeFormat)));
        m_records.append(record);
    }
}

QByteArray DemoFundRecords::Records(const QMap<QString, QString>& form) const
{
    const QDate from = QDate::fromString(form.value("from_trade_date"), Qt::ISODate);
    const QDate to = QDate::fromString(form.value("to_trade_date"), Qt::ISODate);
    if (!from.isValid() || !to.isValid())
        return Reply(1, QStringLiteral("日期格式应为 yyyy-MM-dd"));
    const QString type = form.value("type");
    QJsonArray list;
    QMutexLocker lock(&m_mutex);
    // A copy, so that joining the shared records leaves the token's own list as it is. A token
    // with nothing filed gives an empty list.
    QJsonArray all = m_filed.value(form.value("token"));
    for (const QJsonValue& value : m_records)
        all.append(value);
    for (const QJsonValue& value : qAsConst(all)) {
        const QJsonObject record = value.toObject();
        const QDate day = QDate::fromString(record.value("create_time").toString().left(10), Qt::ISODate);
        // Only "1" and "2" filter; any other type, an empty one included, lists both kinds.
        const bool ofType = (type != "1" && type != "2") || record.value("type").toString() == type;
        if (ofType && day >= from && day <= to)
            list.append(record);
    }
    return Reply(0, "ok", {{"list", list}});
}

void DemoFundRecords::Add(const QString& token, const QString& type, double amount, const QString& currency)
{
    const QString stamp = m_clock().toString(QLatin1String(kTimeFormat));
    QMutexLocker lock(&m_mutex);
    // The CI, CO and SE ids draw on one counter, so no two filed records share a number. Any type
    // but "1" is filed as money going out.
    const QString id = (type == QLatin1String("1") ? QStringLiteral("CI") : QStringLiteral("CO"))
                       + QStringLiteral("%1").arg(30000 + m_nextNumber++);
    m_filed[token].prepend(QJsonObject{{"id", id},
                                       {"type", type},
                                       {"title", type == QLatin1String("1") ? QStringLiteral("入金") : QStringLiteral("出金")},
                                       {"money", QString::number(DemoRates::Cents(amount), 'f', 2)},
                                       {"ccy", currency},
                                       {"status", "N"},
                                       {"create_time", stamp}});
}

void DemoFundRecords::AddSettlement(const QString& token, double amount, const QString& currency, const QDateTime& when)
{
    const QString stamp = when.toString(QLatin1String(kTimeFormat));
    QMutexLocker lock(&m_mutex);
    QJsonArray& filed = m_filed[token];
    // Settlements may be filed after a later application: the list stays newest first.
    int at = 0;
    // Skips the records later than the settlement. With stamps at 15:00 and 10:00, one for 12:00
    // goes between them; at an equal stamp the new record goes in front.
    while (at < filed.size() && filed.at(at).toObject().value("create_time").toString() > stamp)
        ++at;
    // Money into the cash (a profit) or out of it (a loss), as the records know movements.
    filed.insert(at, QJsonObject{{"id", QStringLiteral("SE%1").arg(30000 + m_nextNumber++)},
                                 {"type", amount < 0 ? "2" : "1"},
                                 {"title", QStringLiteral("平仓盈亏结算")},
                                 {"money", QString::number(DemoRates::Cents(std::abs(amount)), 'f', 2)},
                                 {"ccy", currency},
                                 {"status", "Y"},
                                 {"create_time", stamp}});
}

} // namespace KestDemo
