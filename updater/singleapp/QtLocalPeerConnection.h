#pragma once

#include "QtLocalPeerReader.h"

#include <QObject>
#include <QTimer>

class QLocalSocket;

// One incoming connection of the running instance. It reads only when bytes arrive, so
// the GUI thread never waits for a peer; the whole message must arrive within Deadline.
// A complete message is answered with "ack" and then reported; a message that is too
// long, cut short or late is dropped without answer or report. Deletes itself (and the
// socket it took over) when done.
class QtLocalPeerConnection : public QObject
{
    Q_OBJECT

public:
    static constexpr int Deadline = 5000;
    // Time to write the answer and hang up after a complete message.
    static constexpr int HangUpTime = 2000;

    QtLocalPeerConnection(QLocalSocket* socket, QObject* parent);

Q_SIGNALS:
    void messageReceived(const QString& message);

private:
    void readAvailable();
    void peerGone();
    void deadlineReached();
    void fail(const QString& reason);
    void finish();

    QLocalSocket* m_socket;
    QtLocalPeerReader m_reader;
    QTimer m_deadline;
    bool m_done = false;
};
