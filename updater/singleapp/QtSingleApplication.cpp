/*
 * Puts the lock and messages of QtLocalPeer behind the application object, whose own signal passes
 * received messages on and can bring a window forward.
 */
#include "QtSingleApplication.h"

#include "QtLocalPeer.h"

#include <QLocalServer>
#include <QWidget>

QtSingleApplication::QtSingleApplication(const QString& appId, int& argc, char** argv)
    : QApplication(argc, argv)
    , m_peer(new QtLocalPeer(this, appId))
{
    connect(m_peer, &QtLocalPeer::messageReceived, this, &QtSingleApplication::messageReceived);
}

bool QtSingleApplication::otherInstanceRunning()
{
    return m_peer->otherInstanceHoldsLock();
}

bool QtSingleApplication::sendMessage(const QString& message, int timeout)
{
    return m_peer->sendMessage(message, timeout);
}

void QtSingleApplication::setWindowToActivate(QWidget* window, bool activateOnMessage)
{
    m_window = window;
    // Qt::UniqueConnection keeps repeated calls from activating the window twice per message.
    if (activateOnMessage)
        connect(this, &QtSingleApplication::messageReceived, this, &QtSingleApplication::activateWindow,
                Qt::UniqueConnection);
    else
        disconnect(this, &QtSingleApplication::messageReceived, this, &QtSingleApplication::activateWindow);
}

QWidget* QtSingleApplication::windowToActivate() const
{
    return m_window;
}

void QtSingleApplication::activateWindow()
{
    // QPointer turns null when the window is destroyed, so a late message stops here.
    if (!m_window)
        return;
    // Clears only the minimized flag, so a maximized window comes back maximized.
    m_window->setWindowState(m_window->windowState() & ~Qt::WindowMinimized);
    m_window->raise();
    m_window->activateWindow();
    Q_EMIT SigActivateWnd();
}

void QtSingleApplication::releaseInstanceLock()
{
    // Unlocking comes first because QtLockedFile::unlock() refuses a closed file.
    m_peer->m_lockFile.unlock();
    m_peer->m_lockFile.close();
    m_peer->m_server->close();
}
