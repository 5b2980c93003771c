#pragma once

#include "DemoData.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QMap>
#include <QMutex>
#include <QString>

namespace KestDemo {

// The demo's price alerts, one state per user (the accounts of one user share its alerts):
// the alert list and the fired alerts (预警记录) start from the stored replies of http.json;
// setting an alert adds or changes the user's alert of that instrument, deleting removes it,
// and an alert the alert socket pushes joins the user's fired alerts (an alert set to fire
// once also leaves the list). Thread-safe: the HTTP server and the alert socket call it on
// their own threads.
class DemoAlerts
{
public:
    static constexpr const char* kListRoute = "GET /warning/lists";
    static constexpr const char* kHistoryRoute = "GET /warning/history";
    static constexpr const char* kModifyRoute = "POST /warning/add";
    static constexpr const char* kDeleteRoute = "POST /warning/del";

    DemoAlerts(const DemoData& data);

    // One page of the user's alerts or fired alerts, by the form's "page" (from 1) and
    // "page_size".
    QByteArray List(const QMap<QString, QString>& form);
    QByteArray History(const QMap<QString, QString>& form);
    // Sets the alert of the form's "exchange" (market group) and "symbol".
    QByteArray Modify(const QMap<QString, QString>& form);
    // Deletes the alerts of "symbol": "code.group", several joined by ",".
    QByteArray Delete(const QMap<QString, QString>& form);
    // The alert socket pushed message (a warning frame's message) to the user uid.
    void Fired(const QString& uid, const QJsonObject& message);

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
    static QByteArray Page(const QJsonObject& stored, const QJsonArray& all, const QMap<QString, QString>& form);

    const QList<Instrument> m_instruments;
    const QJsonObject m_listReply;
    const QJsonObject m_historyReply;
    const QMap<QString, QString> m_users; // token → uid
    QMutex m_mutex;
    QMap<QString, Alerts> m_alerts;
    int m_nextId = 10000;
};

} // namespace KestDemo
