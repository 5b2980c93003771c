#pragma once

#include <QMutex>
#include <QStringList>
#include <QtGlobal>

namespace KestTest {

// Collects Qt's log messages of every thread while it lives, the debug lines of our own
// categories (kest.*, vorn.*) included, which are off otherwise.
class LogRecorder
{
public:
    LogRecorder();
    ~LogRecorder();
    LogRecorder(const LogRecorder&) = delete;
    LogRecorder& operator=(const LogRecorder&) = delete;

    QStringList Messages() const;
    // Only the messages of one kind, e.g. QtDebugMsg.
    QStringList Messages(QtMsgType type) const;

private:
    static void Handler(QtMsgType type, const QMessageLogContext& context, const QString& message);

    mutable QMutex m_mutex;
    QStringList m_messages;
    QList<QtMsgType> m_types;
    QtMessageHandler m_previous;
};

} // namespace KestTest
