#pragma once

#include "FramedTestServer.h"

#include <QJsonObject>
#include <QMultiHash>
#include <QObject>
#include <QStringList>

namespace KestDemo {

// The demo's price-alert socket: records which user each connection subscribed
// ("subscribe_warning") and pushes a fired alert to every connection of its user as the
// alert server does: {"msgId", "cmd": "warning", "message"} with the user's uid and the
// time of the push.
class DemoAlertPusher : public QObject
{
    Q_OBJECT

public:
    explicit DemoAlertPusher(QObject* parent = nullptr);
    ~DemoAlertPusher() override;

    quint16 port() const { return m_server.port(); }
    // The users that subscribed.
    QStringList Users() const;
    // Pushes the alert `message` to the connections of uid, stamped msSinceEpoch.
    void Push(const QString& uid, const QJsonObject& message, qint64 msSinceEpoch);

    static QByteArray PushFrame(const QString& uid, const QJsonObject& message, qint64 msSinceEpoch);

signals:
    // A user subscribed.
    void Subscribed(const QString& uid);

private:
    void OnFrame(int connectionId, const QByteArray& payload);

    KestTest::FramedTestServer m_server;
    // uid → connection; touched on this object's thread only.
    QMultiHash<QString, int> m_connections;
};

} // namespace KestDemo
