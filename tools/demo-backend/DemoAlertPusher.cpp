#include "DemoAlertPusher.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QTimer>

namespace KestDemo {

DemoAlertPusher::DemoAlertPusher(const QJsonObject& alert, int delayMs, QObject* parent)
    : QObject(parent)
    , m_alert(alert)
    , m_delayMs(delayMs)
{
    m_server.setFrameHandler([this](int connectionId, const QByteArray& payload) { OnFrame(connectionId, payload); });
}

DemoAlertPusher::~DemoAlertPusher()
{
    m_server.setFrameHandler({});
}

QByteArray DemoAlertPusher::PushFrame(const QString& uid, qint64 msSinceEpoch) const
{
    QJsonObject message = m_alert;
    message.insert(QStringLiteral("uid"), uid);
    message.insert(QStringLiteral("timestamp"), msSinceEpoch);
    const QJsonObject frame{{"msgId", 1}, {"cmd", "warning"}, {"message", message}};
    return QJsonDocument(frame).toJson(QJsonDocument::Compact);
}

void DemoAlertPusher::OnFrame(int connectionId, const QByteArray& payload)
{
    // Runs on the server's thread; the push is timed on this object's.
    const QJsonObject frame = QJsonDocument::fromJson(payload).object();
    // The fixture records every frame for tests; a long demo run keeps none.
    m_server.clearFrames();
    if (m_alert.isEmpty() || frame.value(QStringLiteral("cmd")).toString() != QLatin1String("subscribe_warning"))
        return;
    const QString uid = frame.value(QStringLiteral("message")).toObject().value(QStringLiteral("uid")).toString();
    if (uid.isEmpty())
        return;
    QMetaObject::invokeMethod(this, [this, connectionId, uid] {
        QTimer::singleShot(m_delayMs, this, [this, connectionId, uid] {
            m_server.sendFrame(PushFrame(uid, QDateTime::currentMSecsSinceEpoch()), connectionId);
            if (m_pushed)
                m_pushed(uid, m_alert);
        });
    }, Qt::QueuedConnection);
}

} // namespace KestDemo
