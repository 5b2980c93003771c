#pragma once

#include "QtLockedFile.h"

#include <QObject>
#include <QString>

class QLocalServer;

// The single-instance claim of one application id and its message channel: a lock file
// and a user-only local socket, both in the per-user private runtime folder
// "kest-instance/". The socket is named "qtsingleapp-" + up to six letters of the id
// + "-" + the first 8 bytes of the id's SHA-256 in hexadecimal + "-" + the login session
// (XDG_SESSION_ID, else the audit session; left out when neither is known), so each
// session of the user has its own instance.
class Q_DECL_EXPORT QtLocalPeer : public QObject
{
    Q_OBJECT

public:
    QtLocalPeer(QObject* parent = nullptr, const QString& appId = QString());

    // True when another process is the instance. Otherwise this process is: the first
    // call takes the lock and starts listening, and keeps both until released.
    bool otherInstanceHoldsLock();

    // Sends `message` to the instance and waits up to `timeout` ms each for connecting,
    // writing and the answer. True only when the instance answered "ack"; false at once
    // when this process is or becomes the instance.
    bool sendMessage(const QString& message, int timeout);

public Q_SLOTS:
    void receiveConnection();

Q_SIGNALS:
    void messageReceived(const QString& message);

private:
    friend class QtSingleApplication;

    QString m_id;
    QString m_socketName;
    QString m_socketPath;  // empty when the private folder is refused
    QLocalServer* m_server;
    QtLP_Private::QtLockedFile m_lockFile;
};
