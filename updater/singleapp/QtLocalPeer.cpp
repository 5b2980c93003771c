#include "QtLocalPeer.h"

#include "CPrivateFolder.h"
#include "QtLocalPeerConnection.h"
#include "QtLocalPeerReader.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QRegularExpression>
#include <QThread>
#include <QtEndian>

namespace {

// Shared by every program of the user, whatever its id.
const char kFolderName[] = "kest-instance";

} // namespace

QtLocalPeer::QtLocalPeer(QObject* parent, const QString& appId)
    : QObject(parent)
    , m_id(appId)
    , m_server(new QLocalServer(this))
{
    QString prefix = m_id;
    if (m_id.isEmpty()) {
        m_id = QCoreApplication::applicationFilePath().toLower();
        prefix = m_id.section(QLatin1Char('/'), -1);
    }
    prefix.remove(QRegularExpression(QStringLiteral("[^a-zA-Z]")));
    prefix.truncate(6);

    const QByteArray idBytes = m_id.toUtf8();
    const quint16 checksum = qChecksum(idBytes.constData(), uint(idBytes.size()));
    m_socketName = QStringLiteral("qtsingleapp-") + prefix + QLatin1Char('-') + QString::number(checksum, 16);

    // Another user must not be able to plant the lock or the socket, nor reach the socket.
    const QString folder = CPrivateFolder::Ensure(QLatin1String(kFolderName), CPrivateFolder::Base::Runtime);
    if (folder.isEmpty())
        return;  // refusal logged; the lock then fails and nothing listens
    m_socketPath = folder + QLatin1Char('/') + m_socketName;
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    m_lockFile.setFileName(m_socketPath + QStringLiteral("-lockfile"));
    m_lockFile.open(QIODevice::ReadWrite);
}

bool QtLocalPeer::otherInstanceHoldsLock()
{
    if (m_lockFile.isLocked())
        return false;
    if (!m_lockFile.lock(QtLP_Private::QtLockedFile::WriteLock, false))
        return true;

    // Holding the lock, a socket file left there is a dead instance's.
    QLocalServer::removeServer(m_socketPath);
    if (!m_server->listen(m_socketPath))
        qWarning("QtSingleCoreApplication: listen on local socket failed, %s", qUtf8Printable(m_server->errorString()));
    connect(m_server, &QLocalServer::newConnection, this, &QtLocalPeer::receiveConnection, Qt::UniqueConnection);
    return false;
}

bool QtLocalPeer::sendMessage(const QString& message, int timeout)
{
    if (!otherInstanceHoldsLock())
        return false;
    if (m_socketPath.isEmpty())
        return false;
    const QByteArray text = message.toUtf8();
    if (quint32(text.size()) > QtLocalPeerReader::MaxMessageSize) {
        qWarning("QtLocalPeer: message of %d bytes is longer than %u", text.size(), QtLocalPeerReader::MaxMessageSize);
        return false;
    }

    QLocalSocket socket;
    bool connected = false;
    for (int attempt = 0; attempt < 2 && !connected; ++attempt) {
        if (attempt > 0)
            QThread::msleep(250);  // the instance may be starting to listen
        socket.connectToServer(m_socketPath);
        connected = socket.waitForConnected(timeout / 2);
    }
    if (!connected)
        return false;

    QByteArray frame(4, '\0');
    qToBigEndian<quint32>(quint32(text.size()), frame.data());
    frame += text;
    socket.write(frame);
    QDeadlineTimer writing(timeout);
    while (socket.bytesToWrite() > 0) {
        if (!socket.waitForBytesWritten(int(writing.remainingTime())))
            return false;
    }

    QByteArray answer;
    QDeadlineTimer answering(timeout);
    while (answer.size() < 3) {
        if (socket.bytesAvailable() == 0 && !socket.waitForReadyRead(int(answering.remainingTime())))
            return false;
        answer += socket.read(3 - answer.size());
    }
    return answer == "ack";
}

void QtLocalPeer::receiveConnection()
{
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        auto* connection = new QtLocalPeerConnection(socket, this);
        connect(connection, &QtLocalPeerConnection::messageReceived, this, &QtLocalPeer::messageReceived);
    }
}
