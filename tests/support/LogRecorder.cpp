/*
 * Collects Qt's log messages through a message handler for the whole process. The constructor
 * makes the object the current recorder and installs Handler, which stores messages from whichever
 * thread logs them; the destructor puts the former handler back. Handler takes g_recorderMutex
 * first and the recorder's own mutex second, and new code must keep that order.
 */
#include "LogRecorder.h"

#include <QLoggingCategory>
#include <QMutexLocker>

namespace KestTest {

namespace {
LogRecorder* g_recorder = nullptr;
int g_alive = 0;
QMutex g_recorderMutex;
} // namespace

LogRecorder::LogRecorder()
{
    QMutexLocker lock(&g_recorderMutex);
    g_recorder = this;
    m_previous = qInstallMessageHandler(&LogRecorder::Handler);
    // Our libraries' debug lines are off by default; a recorder sees them.
    if (g_alive++ == 0)
        QLoggingCategory::setFilterRules(QStringLiteral("kest.*.debug=true\nvorn.*.debug=true"));
}

LogRecorder::~LogRecorder()
{
    QMutexLocker lock(&g_recorderMutex);
    qInstallMessageHandler(m_previous);
    g_recorder = nullptr;
    if (--g_alive == 0)
        QLoggingCategory::setFilterRules(QString());
}

QStringList LogRecorder::Messages() const
{
    QMutexLocker lock(&m_mutex);
    return m_messages;
}

QStringList LogRecorder::Messages(QtMsgType type) const
{
    QMutexLocker lock(&m_mutex);
    QStringList ofType;
    for (int i = 0; i < m_messages.size(); ++i) {
        if (m_types.at(i) == type)
            ofType.append(m_messages.at(i));
    }
    return ofType;
}

void LogRecorder::Handler(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    // Held until the message is stored, so the destructor cannot finish in the middle of it.
    QMutexLocker lock(&g_recorderMutex);
    if (!g_recorder)
        return;
    QMutexLocker own(&g_recorder->m_mutex);
    // Both lists grow together under one lock; Messages(type) relies on equal indexes belonging to
    // the same message.
    g_recorder->m_messages.append(message);
    g_recorder->m_types.append(type);
}

} // namespace KestTest
