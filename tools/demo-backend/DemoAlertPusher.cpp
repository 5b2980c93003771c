/*
 * Turns subscription frames into a table of connections by user and sends a fired alert to the
 * connections of its user. Frames arrive on the server's thread, while the table belongs to this
 * object's thread, so OnFrame only parses and then queues the change there. A subscription
 * therefore counts only once that thread's event loop has run it.
 */
#include "DemoAlertPusher.h"

#include <QJsonDocument>

namespace KestDemo {

DemoAlertPusher::DemoAlertPusher(QObject* parent)
    : QObject(parent)
{
    m_server.setFrameHandler([this](int connectionId, const QByteArray& payload) { OnFrame(connectionId, payload); });
}

DemoAlertPusher::~DemoAlertPusher()
{
    // The handler captures this, so it is taken off before the members are destroyed.
    m_server.setFrameHandler({});
}

QStringList DemoAlertPusher::Users() const
{
    return m_connections.uniqueKeys();
}

QByteArray DemoAlertPusher::PushFrame(const QString& uid, const QJsonObject& alert, qint64 msSinceEpoch)
{
    // Works on a copy; a uid or timestamp already in the alert is overwritten.
    QJsonObject message = alert;
    message.insert(QStringLiteral("uid"), uid);
    message.insert(QStringLiteral("timestamp"), msSinceEpoch);
    const QJsonObject frame{{"msgId", 1}, {"cmd", "warning"}, {"message", message}};
    return QJsonDocument(frame).toJson(QJsonDocument::Compact);
}

void DemoAlertPusher::Push(const QString& uid, const QJsonObject& message, qint64 msSinceEpoch)
{
    const QByteArray frame = PushFrame(uid, message, msSinceEpoch);
    for (const int connection : m_connections.values(uid))
        m_server.sendFrame(frame, connection);
}

void DemoAlertPusher::OnFrame(int connectionId, const QByteArray& payload)
{
    // Runs on the server's thread; the subscription is kept on this object's.
    const QJsonObject frame = QJsonDocument::fromJson(payload).object();
    // The fixture records every frame for tests; a long demo run keeps none.
    m_server.clearFrames();
    if (frame.value(QStringLiteral("cmd")).toString() != QLatin1String("subscribe_warning"))
        return;
    const QString uid = frame.value(QStringLiteral("message")).toObject().value(QStringLiteral("uid")).toString();
    if (uid.isEmpty())
        return;
    QMetaObject::invokeMethod(
        this,
        [this, connectionId, uid] {
            // A repeated subscription adds no second entry, which would send each alert twice.
            // Subscribed is emitted for it all the same.
            if (!m_connections.contains(uid, connectionId))
                m_connections.insert(uid, connectionId);
            emit Subscribed(uid);
        },
        Qt::QueuedConnection);
}

} // namespace KestDemo
