/*
 * Answers the alert requests with JSON replies and tests the users' alerts against live prices. A
 * user's list and history are copied from the stored replies on first use; after that Modify,
 * Delete and Fire change them in memory only. List, History, Modify, Delete and Check take the
 * mutex, while AlertsOf and Fire expect their caller to hold it. Instruments, users and stored
 * replies are const, so they are read without it.
 */
#include "DemoAlerts.h"

#include "DemoMarketClock.h"
#include "DemoOrderBook.h"
#include "MarketTables.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QMutexLocker>

#include <cmath>

namespace KestDemo {

namespace {

constexpr int kIncomplete = 1002;

QByteArray Reply(int status, const QString& info, const QJsonObject& data = {})
{
    return QJsonDocument(QJsonObject{{"status", status}, {"info", info}, {"data", data}}).toJson(QJsonDocument::Compact);
}

// Codes of a market group compare in their trade form: "0700" and "00700" are one.
QString TradeForm(const QString& group, const QString& code)
{
    // "700" becomes "00700"; a code of five or more characters comes back unchanged.
    return group == QLatin1String("HKEX") ? code.rightJustified(5, QLatin1Char('0')) : code;
}

bool SameAlert(const QJsonObject& alert, const QString& group, const QString& code)
{
    return alert.value(QStringLiteral("exchange")).toString() == group
           && TradeForm(group, alert.value(QStringLiteral("symbol")).toString()) == TradeForm(group, code);
}

QString Title(const QString& key, const QString& value)
{
    if (key == QLatin1String("ZD"))
        return QStringLiteral("股票涨至目标价 %1").arg(value);
    if (key == QLatin1String("DD"))
        return QStringLiteral("股票跌至目标价 %1").arg(value);
    if (key == QLatin1String("ZF"))
        return QStringLiteral("日涨幅达到目标值 %1%").arg(value);
    // Left for DF, the one other key Check passes. Only the %1 is replaced, so the last percent
    // sign stays: a value of 5 reads 5%.
    return QStringLiteral("日跌幅达到目标值 %1%").arg(value);
}

} // namespace

DemoAlerts::DemoAlerts(const DemoData& data, Clock clock)
    : m_instruments(data.instruments)
    , m_listReply(data.routes.value(QLatin1String(kListRoute)))
    , m_historyReply(data.routes.value(QLatin1String(kHistoryRoute)))
    , m_users(data.UserOfTokens())
    , m_clock(std::move(clock))
{
}

QJsonArray DemoAlerts::Dated(QJsonArray records) const
{
    const QDate today = m_clock().date();
    for (auto it = records.begin(); it != records.end(); ++it) {
        QJsonObject record = it->toObject();
        // A record without the field keeps the created_time it was stored with.
        if (!record.contains(QStringLiteral("weekdaysAgo")))
            continue;
        QDate day = today;
        // Steps back a day at a time and counts only Monday to Friday. With 1 on a Monday it
        // passes Sunday and Saturday uncounted and stops on Friday; with 0 the day stays today,
        // even on a weekend. take also removes the helper fields, so they are not sent to the
        // client.
        for (int left = record.take(QStringLiteral("weekdaysAgo")).toInt(); left > 0;) {
            day = day.addDays(-1);
            if (day.dayOfWeek() <= 5)
                --left;
        }
        record.insert(QStringLiteral("created_time"),
                      day.toString(QStringLiteral("yyyy-MM-dd ")) + record.take(QStringLiteral("time")).toString());
        *it = record;
    }
    return records;
}

QString DemoAlerts::UserOf(const QString& token) const
{
    return m_users.value(token, token);
}

// The caller must hold m_mutex, both for the lookup and for as long as it uses the returned
// reference.
DemoAlerts::Alerts& DemoAlerts::AlertsOf(const QString& user)
{
    auto found = m_alerts.find(user);
    if (found == m_alerts.end()) {
        const auto stored = [](const QJsonObject& reply) {
            return reply.value(QStringLiteral("data")).toObject().value(QStringLiteral("list")).toArray();
        };
        // The history is dated once, when the user is first seen, so its days do not move on if
        // the demo runs past midnight.
        found = m_alerts.insert(user, {stored(m_listReply), Dated(stored(m_historyReply))});
    }
    return *found;
}

// The pointer leads into m_instruments, which is const and lives as long as this object, so it may
// be kept without the mutex. An alert's market group is compared here, not the instrument's own
// exchange name.
const Instrument* DemoAlerts::Find(const QString& group, const QString& code) const
{
    for (const Instrument& instrument : m_instruments)
        if (ExchangeToTradeMarket.value(instrument.exchange) == group
            && TradeForm(group, instrument.code) == TradeForm(group, code))
            return &instrument;
    return nullptr;
}

QByteArray DemoAlerts::Page(const QJsonObject& stored, const QJsonArray& all, const QMap<QString, QString>& form)
{
    constexpr int kDefaultPageSize = 20;
    constexpr int kLargestPageSize = 100;
    bool pageOk = false;
    bool sizeOk = false;
    // A missing field falls back to page 1 or 20 rows; one that is present but no number is
    // refused.
    const int page = form.value(QStringLiteral("page"), QStringLiteral("1")).toInt(&pageOk);
    const int size = form.value(QStringLiteral("page_size"), QString::number(kDefaultPageSize)).toInt(&sizeOk);
    if (!pageOk || !sizeOk || page < 1 || size < 1 || size > kLargestPageSize)
        return Reply(kIncomplete, QStringLiteral("page and page_size must be numbers"));
    QJsonArray slice;
    // Page 2 with 20 rows takes the indexes 20 to 39. A page past the end gives an empty list and
    // still succeeds. The 64-bit product keeps a very large page number from overflowing.
    for (qint64 i = qint64(page - 1) * size; i < all.size() && i < qint64(page) * size; ++i)
        slice.append(all.at(int(i)));
    QJsonObject reply = stored.isEmpty() ? QJsonObject{{"status", 0}, {"info", "ok"}} : stored;
    QJsonObject body = reply.value(QStringLiteral("data")).toObject();
    // Only the list is replaced; other fields of the stored data go out as they were stored.
    body.insert(QStringLiteral("list"), slice);
    reply.insert(QStringLiteral("data"), body);
    return QJsonDocument(reply).toJson(QJsonDocument::Compact);
}

QByteArray DemoAlerts::List(const QMap<QString, QString>& form)
{
    QMutexLocker lock(&m_mutex);
    return Page(m_listReply, AlertsOf(UserOf(form.value(QStringLiteral("token")))).list, form);
}

QByteArray DemoAlerts::History(const QMap<QString, QString>& form)
{
    QMutexLocker lock(&m_mutex);
    return Page(m_historyReply, AlertsOf(UserOf(form.value(QStringLiteral("token")))).history, form);
}

QByteArray DemoAlerts::Modify(const QMap<QString, QString>& form)
{
    const QString group = form.value(QStringLiteral("exchange"));
    const QString code = form.value(QStringLiteral("symbol"));
    const QString frequency = form.value(QStringLiteral("frequency"));
    if (group.isEmpty() || code.isEmpty())
        return Reply(kIncomplete, QStringLiteral("请选择股票"));
    if (frequency != QLatin1String("ONLY_ONE") && frequency != QLatin1String("EVERYDAY_ONE_TIME"))
        return Reply(kIncomplete, QStringLiteral("提醒频率无效"));
    // Finding the instrument needs no lock, as it reads const data only. The checks before the
    // lock also mean that a refused request creates no state for its user.
    const Instrument* instrument = Find(group, code);
    if (!instrument)
        return Reply(2003, QStringLiteral("演示环境不支持该股票：%1").arg(code));
    QJsonObject alert{{"symbol", DemoOrderBook::TradeCode(*instrument)},
                      {"name", instrument->name},
                      {"exchange", group},
                      {"market", instrument->exchange},
                      {"ei", "1"},
                      {"level", "2"},
                      {"trade_able", "1"},
                      {"frequency", frequency}};
    // A condition the form leaves out is stored as "0", which Check treats as switched off. As the
    // whole alert is replaced, changing one condition means sending the others again.
    for (const char* key : {"zd", "dd", "zf", "df"})
        alert.insert(QLatin1String(key), form.value(QLatin1String(key), QStringLiteral("0")));

    QMutexLocker lock(&m_mutex);
    QJsonArray& list = AlertsOf(UserOf(form.value(QStringLiteral("token")))).list;
    // An alert that exists is replaced where it stands and keeps its place; only a new one goes to
    // the front. This keeps one alert per instrument for those set here.
    for (int i = 0; i < list.size(); ++i) {
        if (SameAlert(list.at(i).toObject(), group, code)) {
            list.replace(i, alert);
            return Reply(0, QStringLiteral("ok"));
        }
    }
    list.prepend(alert);
    return Reply(0, QStringLiteral("ok"));
}

QByteArray DemoAlerts::Delete(const QMap<QString, QString>& form)
{
    const QStringList symbols = form.value(QStringLiteral("symbol")).split(QLatin1Char(','), Qt::SkipEmptyParts);
    if (symbols.isEmpty())
        return Reply(kIncomplete, QStringLiteral("请选择要删除的预警"));
    QMutexLocker lock(&m_mutex);
    QJsonArray& list = AlertsOf(UserOf(form.value(QStringLiteral("token")))).list;
    int removed = 0;
    for (const QString& symbol : symbols) {
        const QString code = symbol.section(QLatin1Char('.'), 0, 0);
        // Splits at the first dot: "00700.HKEX" gives the code 00700 and the group HKEX.
        const QString group = symbol.section(QLatin1Char('.'), 1);
        // Runs backwards, so that a removal shifts only rows already looked at.
        for (int i = list.size() - 1; i >= 0; --i) {
            if (SameAlert(list.at(i).toObject(), group, code)) {
                list.removeAt(i);
                ++removed;
            }
        }
    }
    // Symbols without an alert are passed over as long as at least one other was removed.
    if (removed == 0)
        return Reply(2001, QStringLiteral("预警不存在"));
    return Reply(0, QStringLiteral("ok"));
}

// Called with m_mutex held. The ids count up across all users, so two fired alerts made here never
// share one.
void DemoAlerts::Fire(Alerts& alerts, const Instrument& instrument, const QString& key, const QString& target,
                      const QString& frequency, qint64 now)
{
    const QString group = ExchangeToTradeMarket.value(instrument.exchange);
    // The back end's times are the brokerage's, whatever the machine's zone.
    alerts.history.prepend(QJsonObject{{"id", QString::number(m_nextId++)},
                                       {"symbol", DemoOrderBook::TradeCode(instrument)},
                                       {"name", instrument.name},
                                       {"exchange", group},
                                       {"market", instrument.exchange},
                                       {"ei", "1"},
                                       {"level", "2"},
                                       {"created_time", DemoMarketClock::Stamp(DemoMarketClock::Brokerage(), now)},
                                       {"title", Title(key, target)}});
    // An alert with another frequency stays on the list; what holds it back for the rest of the
    // trading day is the entry Check made in m_firedOn.
    if (frequency == QLatin1String("ONLY_ONE"))
        for (int i = alerts.list.size() - 1; i >= 0; --i)
            if (SameAlert(alerts.list.at(i).toObject(), group, instrument.code))
                alerts.list.removeAt(i);
}

QList<DemoAlerts::Firing> DemoAlerts::Check(const QStringList& uids, const PriceOf& priceOf, const NowOf& nowOf)
{
    QList<Firing> firings;
    // Held for the whole check, including the calls of priceOf and nowOf. The mutex is not
    // recursive, so a callback that calls List, Modify or another locking method of this object
    // would deadlock.
    QMutexLocker lock(&m_mutex);
    for (const QString& uid : uids) {
        Alerts& alerts = AlertsOf(uid);
        // A copy: a one-time alert that fires leaves the list.
        const QJsonArray list = alerts.list;
        for (const QJsonValue& row : list) {
            const QJsonObject alert = row.toObject();
            const QString group = alert.value(QStringLiteral("exchange")).toString();
            const Instrument* instrument = Find(group, alert.value(QStringLiteral("symbol")).toString());
            if (!instrument)
                continue;
            // Only a price its session makes: a closed market's standing price has had its say.
            const qint64 now = nowOf(*instrument);
            if (DemoMarketClock::PhaseAt(*instrument, now) != DemoMarketClock::Phase::Trading)
                continue;
            double last = 0;
            // Both prices must be above zero: the previous close is the divisor below, and a last
            // price of zero would meet any DD target.
            if (!priceOf(*instrument, last) || last <= 0 || instrument->preClose <= 0)
                continue;
            // In percent: a last price of 98 against a previous close of 100 gives -2, so the
            // negated value 2 meets a DF target of 1.5.
            const double change = (last / instrument->preClose - 1) * 100;
            const QString frequency = alert.value(QStringLiteral("frequency")).toString();
            // Once a trading day, not a calendar one (the futures' night belongs to the next day).
            const qint64 day = DemoMarketClock::TradingDay(*instrument, now);
            // The order decides which condition is reported when several hold at once: price
            // targets come before percentages.
            const struct
            {
                const char* key;
                bool holds;
            } conditions[] = {{"ZD", last >= alert.value(QStringLiteral("zd")).toString().toDouble()},
                              {"DD", last <= alert.value(QStringLiteral("dd")).toString().toDouble()},
                              {"ZF", change >= alert.value(QStringLiteral("zf")).toString().toDouble()},
                              {"DF", -change >= alert.value(QStringLiteral("df")).toString().toDouble()}};
            for (const auto& condition : conditions) {
                const QString target = alert.value(QString::fromLatin1(condition.key).toLower()).toString();
                // Switches off conditions that are unset, negative or not a number. Without it a
                // zd of "0" would hold at every price.
                if (!(target.toDouble() > 0))
                    continue;
                // The target is part of the key, so an alert changed to another price can fire
                // again on the same trading day.
                const QString key = QStringList{uid, group, instrument->code, QLatin1String(condition.key), target}
                                        .join(QLatin1Char('|'));
                // A condition that has already fired today is skipped, not the whole alert: a
                // later check can still fire another condition of the same row.
                if (!condition.holds || m_firedOn.value(key, -1) == day)
                    continue;
                m_firedOn.insert(key, day);
                Fire(alerts, *instrument, QLatin1String(condition.key), target, frequency, now);
                const double rounded = std::round(change * 100) / 100;
                // Here "exchange" is the instrument's own exchange and "market" the group, the
                // reverse of the rows in the list and the history.
                firings << Firing{uid, QJsonObject{{"exchange", instrument->exchange},
                                                   {"market", group},
                                                   {"symbol", DemoOrderBook::TradeCode(*instrument)},
                                                   {"ei", "1"},
                                                   {"name", instrument->name},
                                                   {"key", QLatin1String(condition.key)},
                                                   {"value", target.toDouble()},
                                                   {"real_price", last},
                                                   {"real_range", rounded},
                                                   {"frequency", frequency},
                                                   {"action", QLatin1String(condition.key)}},
                                  now};
                // One firing per alert and check.
                break;
            }
        }
    }
    return firings;
}

} // namespace KestDemo
