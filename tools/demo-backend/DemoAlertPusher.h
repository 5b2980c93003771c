#pragma once

#include "FramedTestServer.h"

#include <QJsonObject>
#include <QObject>

#include <functional>

namespace KestDemo {

// The demo's price-alert socket: records what clients send and, a few seconds after a
// client subscribes its user ("subscribe_warning"), pushes the demo alert to that
// connection as the alert server does: {"msgId", "cmd": "warning", "message"} with the
// subscriber's uid and the time of the push.
class DemoAlertPusher : public QObject
{
    Q_OBJECT

public:
    // Told of every push, with the user and the alert that fired.
    using Pushed = std::function<void(const QString& uid, const QJsonObject& alert)>;

    DemoAlertPusher(const QJsonObject& alert, int delayMs, QObject* parent = nullptr);
    ~DemoAlertPusher() override;

    quint16 port() const { return m_server.port(); }
    void SetPushed(Pushed pushed) { m_pushed = std::move(pushed); }

    // The frame pushed for a subscription of uid at msSinceEpoch.
    QByteArray PushFrame(const QString& uid, qint64 msSinceEpoch) const;

private:
    void OnFrame(int connectionId, const QByteArray& payload);

    KestTest::FramedTestServer m_server;
    const QJsonObject m_alert;
    const int m_delayMs;
    Pushed m_pushed;
};

} // namespace KestDemo
