#pragma once

#include "DemoData.h"
#include "DemoMarketClock.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QMap>
#include <QDate>
#include <QHash>
#include <QMutex>
#include <QString>

#include <functional>

namespace KestDemo {

// The demo's price alerts, one state per user (the accounts of one user share its alerts):
// the alert list and the fired alerts (预警记录) start from the stored replies of http.json;
// setting an alert adds or changes the user's alert of that instrument, deleting removes it.
// An alert fires when a price its market's session makes meets one of its own conditions
// (涨至 at or above its price, 跌至 at or below, 日涨幅/日跌幅 the change from the previous
// close): it joins the user's fired alerts, and an alert set to fire once leaves the list, one
// set to fire once a day waits for the next trading day (a login does not fire it again, nor
// does a closed market's standing price at midnight, before the open or on a weekend). The stored fired alerts are
// dated back from the demo's today ("weekdaysAgo" weekdays before it, at "time" of the
// brokerage's clock). Thread-safe: the HTTP server and the feed call it on their own threads.
class DemoAlerts
{
public:
    static constexpr const char* kListRoute = "GET /warning/lists";
    static constexpr const char* kHistoryRoute = "GET /warning/history";
    static constexpr const char* kModifyRoute = "POST /warning/add";
    static constexpr const char* kDeleteRoute = "POST /warning/del";

    // Today on the brokerage's clock.
    using Clock = std::function<QDateTime()>;

    explicit DemoAlerts(const DemoData& data, Clock clock = &DemoMarketClock::BrokerageNow);

    // An alert that fired: its user and the message the alert socket pushes.
    struct Firing
    {
        QString uid;
        QJsonObject message;
        qint64 at = 0; // the moment of its market it fired at
    };
    // The live price of an instrument; false when it has none.
    using PriceOf = std::function<bool(const Instrument& instrument, double& last)>;

    // One page of the user's alerts or fired alerts, by the form's "page" (from 1) and
    // "page_size".
    QByteArray List(const QMap<QString, QString>& form);
    QByteArray History(const QMap<QString, QString>& form);
    // Sets the alert of the form's "exchange" (market group) and "symbol".
    QByteArray Modify(const QMap<QString, QString>& form);
    // Deletes the alerts of "symbol": "code.group", several joined by ",".
    QByteArray Delete(const QMap<QString, QString>& form);
    // The moment on an instrument's market clock (the demo may keep each market at an hour
    // of its own).
    using NowOf = std::function<qint64(const Instrument& instrument)>;

    // Fires the alerts of the users `uids` whose conditions the prices meet and that have
    // not fired yet (today); each is dated by its market's moment.
    QList<Firing> Check(const QStringList& uids, const PriceOf& priceOf, const NowOf& nowOf);
    QList<Firing> Check(const QStringList& uids, const PriceOf& priceOf, qint64 now)
    {
        return Check(uids, priceOf, [now](const Instrument&) { return now; });
    }

private:
    struct Alerts
    {
        QJsonArray list;    // newest first
        QJsonArray history; // newest first
    };

    Alerts& AlertsOf(const QString& user);
    // The user behind a login token; the token itself when no account has it.
    QString UserOf(const QString& token) const;
    const Instrument* Find(const QString& group, const QString& code) const;
    // Adds a fired alert to the user's history (and takes a one-time alert off the list).
    void Fire(Alerts& alerts, const Instrument& instrument, const QString& key, const QString& target,
              const QString& frequency, qint64 now);
    static QByteArray Page(const QJsonObject& stored, const QJsonArray& all, const QMap<QString, QString>& form);
    // Stored fired alerts with their times of the days before today.
    QJsonArray Dated(QJsonArray records) const;

    const QList<Instrument> m_instruments;
    const QJsonObject m_listReply;
    const QJsonObject m_historyReply;
    const QMap<QString, QString> m_users; // token → uid
    const Clock m_clock;
    QMutex m_mutex;
    QMap<QString, Alerts> m_alerts;
    // "uid|group|code|condition|target" → the trading day it last fired on.
    QHash<QString, qint64> m_firedOn;
    int m_nextId = 10000;
};

} // namespace KestDemo
