/*
 * Receives one length-prefixed message on an accepted socket, answers "ack" and passes the message
 * on. Incoming bytes, hang-up, socket error and timeout lead to either finish or fail, and m_done
 * lets just the first outcome count. The object owns the socket and schedules its own deletion:
 * right away on failure, after the hang-up or a second time limit on success.
 */
#include "QtLocalPeerConnection.h"

#include <QLocalSocket>

QtLocalPeerConnection::QtLocalPeerConnection(QLocalSocket* socket, QObject* parent)
    : QObject(parent)
    , m_socket(socket)
{
    m_socket->setParent(this);
    // Nothing beyond one message is buffered, whatever the peer sends.
    m_socket->setReadBufferSize(qint64(QtLocalPeerReader::MaxMessageSize) + 4);

    m_deadline.setSingleShot(true);
    m_deadline.setTimerType(Qt::PreciseTimer);
    connect(&m_deadline, &QTimer::timeout, this, &QtLocalPeerConnection::deadlineReached);
    // One limit for the whole message: arriving bytes do not restart it.
    m_deadline.start(Deadline);

    connect(m_socket, &QLocalSocket::readyRead, this, &QtLocalPeerConnection::readAvailable);
    connect(m_socket, &QLocalSocket::disconnected, this, &QtLocalPeerConnection::peerGone);
    connect(m_socket, &QLocalSocket::errorOccurred, this, [this](QLocalSocket::LocalSocketError error) {
        // A close by the peer is left to peerGone, which still reads the last bytes.
        if (error != QLocalSocket::PeerClosedError)
            fail(m_socket->errorString());
    });
    readAvailable();
}

void QtLocalPeerConnection::readAvailable()
{
    if (m_done)
        return;
    while (m_reader.status() == QtLocalPeerReader::Status::Incomplete && m_socket->bytesAvailable() > 0) {
        // Asks for no more than the reader wants; anything beyond that stays in the socket.
        const QByteArray bytes = m_socket->read(m_reader.bytesWanted());
        if (bytes.isEmpty())
            break;
        m_reader.feed(bytes.constData(), bytes.size());
    }
    switch (m_reader.status()) {
    case QtLocalPeerReader::Status::Incomplete:
        break;
    case QtLocalPeerReader::Status::Refused:
        fail(QStringLiteral("message of %1 bytes is longer than %2")
                 .arg(m_reader.announcedLength())
                 .arg(QtLocalPeerReader::MaxMessageSize));
        break;
    case QtLocalPeerReader::Status::Complete:
        finish();
        break;
    }
}

void QtLocalPeerConnection::peerGone()
{
    if (!m_done) {
        readAvailable();  // the last bytes may have come with the hang-up
        if (!m_done) {
            fail(QStringLiteral("peer closed the connection before the message was complete"));
            return;
        }
    }
    deleteLater();
}

void QtLocalPeerConnection::deadlineReached()
{
    if (!m_done) {
        fail(QStringLiteral("message not complete within %1 ms").arg(Deadline));
        return;
    }
    // The answer is out; a peer that does not hang up is not waited for.
    m_socket->abort();
    deleteLater();
}

void QtLocalPeerConnection::fail(const QString& reason)
{
    if (m_done)
        return;
    // Set before abort(), which can emit disconnected at once and re-enter peerGone.
    m_done = true;
    m_deadline.stop();
    qWarning("QtLocalPeer: Message reception failed %s", qUtf8Printable(reason));
    m_socket->abort();
    deleteLater();
}

void QtLocalPeerConnection::finish()
{
    // Set first, so a disconnect during the hang-up below only schedules the deletion.
    m_done = true;
    const QString message = m_reader.message();
    m_socket->write("ack", 3);
    // Hangs up once the answer is written, which gets a bound of its own.
    m_deadline.start(HangUpTime);
    m_socket->disconnectFromServer();
    // Even if the socket has disconnected by now, deleteLater keeps this object alive until
    // control is back in the event loop.
    Q_EMIT messageReceived(message);
}
