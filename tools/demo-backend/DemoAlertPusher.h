#pragma once

#include "FramedTestServer.h"

#include <QJsonObject>
#include <QObject>

namespace KestDemo {

// The demo's price-alert socket: records what clients send and, a few seconds after a
// client subscribes its user ("subscribe_warning"), pushes the demo alert to that
// connection as the alert server does: {"msgId", "cmd": "warning", "message"} with the
// subscriber's uid and the time of the push.
class DemoAlertPusher : public QObject
{
    Q_OBJECT

public:
    DemoAlertPusher(const QJsonObject& alert, int delayMs, QObject* parent = nullptr);
    ~DemoAlertPusher() override;

    quint16 port() const { return m_server.port(); }

    // The frame pushed for a subscription of uid at msSinceEpoch.
    QByteArray PushFrame(const QString& uid, qint64 msSinceEpoch) const;

private:
    void OnFrame(int connectionId, const QByteArray& payload);

    KestTest::FramedTestServer m_server;
    const QJsonObject m_alert;
    const int m_delayMs;
};

} // namespace KestDemo
