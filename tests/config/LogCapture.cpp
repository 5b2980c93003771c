/*
 * Collects Qt log messages through a static handler that finds the list in a global pointer, so
 * one capture is served at a time.
 */
#include "LogCapture.h"

namespace {
QStringList* g_messages = nullptr;
} // namespace

LogCapture::LogCapture()
{
    g_messages = &m_messages;
    m_previous = qInstallMessageHandler(&LogCapture::Handler);
}

LogCapture::~LogCapture()
{
    qInstallMessageHandler(m_previous);
    g_messages = nullptr;
}

void LogCapture::Handler(QtMsgType, const QMessageLogContext&, const QString& message)
{
    if (g_messages)
        g_messages->append(message);
}
