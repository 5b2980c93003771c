#pragma once

#include <QApplication>
#include <QPointer>

class QtLocalPeer;
class QWidget;

// The application object of a program that runs once per user: the first process that
// asks otherInstanceRunning() becomes the instance; a later one sends it a message and
// ends. The instance reports each message, and can bring a chosen window to the front.
class Q_DECL_EXPORT QtSingleApplication : public QApplication
{
    Q_OBJECT

public:
    QtSingleApplication(const QString& appId, int& argc, char** argv);

    bool otherInstanceRunning();

    // The window that activateWindow() brings to the front (not owned). With
    // activateOnMessage every message received does so.
    void setWindowToActivate(QWidget* window, bool activateOnMessage = true);
    QWidget* windowToActivate() const;
    // The same window, under the name the GUI library uses for it.
    QWidget* activationWindow() const { return windowToActivate(); }

    // Gives up the claim: the lock is released and nothing listens any more, so another
    // process can become the instance while this one keeps running.
    void releaseInstanceLock();
    // The same, under the name the GUI library uses for it.
    void releaseInstance() { releaseInstanceLock(); }

public Q_SLOTS:
    bool sendMessage(const QString& message, int timeout = 5000);
    void activateWindow();

Q_SIGNALS:
    void messageReceived(const QString& message);
    void SigActivateWnd();

private:
    QtLocalPeer* m_peer;
    QPointer<QWidget> m_window;
};
