#include "QtLocalPeer.h"

#include "CPrivateFolder.h"
#include "QtLocalPeerConnection.h"
#include "QtLocalPeerReader.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QDeadlineTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QRegularExpression>
#include <QThread>
#include <QtEndian>

namespace {

// Shared by every program of the user, whatever its id.
const char kFolderName[] = "kest-instance";
// The kernel's audit session of a process that has none.
const quint64 kNoAuditSession = 4294967295u;
// Bytes of the id's digest in the name: two ids (two configuration folders) must never meet
// on one instance, as they did on a 16-bit checksum, and the socket path must stay within
// the 107 bytes a local socket's path may have, also in a long cache folder.
const int kIdDigestBytes = 8;

// The login session of this process, so that two graphical sessions of one user each
// have an instance of their own: XDG_SESSION_ID as the session manager sets it, else the
// kernel's audit session. A number is written in lower-case hexadecimal, a name in lower
// case; empty when neither is known or the name is not plain letters and digits.
QString LoginSession()
{
    const QByteArray xdg = qgetenv("XDG_SESSION_ID");
    if (!xdg.isEmpty()) {
        bool number = false;
        const quint64 id = xdg.toULongLong(&number);
        if (number)
            return QString::number(id, 16);
        static const QRegularExpression kPlain(QStringLiteral("^[A-Za-z0-9]{1,32}$"));
        const QString name = QString::fromLatin1(xdg);
        return kPlain.match(name).hasMatch() ? name.toLower() : QString();
    }
    QFile audit(QStringLiteral("/proc/self/sessionid"));
    if (!audit.open(QIODevice::ReadOnly))
        return QString();
    bool number = false;
    const quint64 id = audit.read(32).trimmed().toULongLong(&number);
    return number && id != kNoAuditSession ? QString::number(id, 16) : QString();
}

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

    const QByteArray digest = QCryptographicHash::hash(m_id.toUtf8(), QCryptographicHash::Sha256);
    m_socketName = QStringLiteral("qtsingleapp-") + prefix + QLatin1Char('-')
                   + QString::fromLatin1(digest.left(kIdDigestBytes).toHex());
    const QString session = LoginSession();
    if (!session.isEmpty())
        m_socketName += QLatin1Char('-') + session;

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
