#pragma once

#include <QtGlobal>

class QMessageLogContext;
class QString;

// Qt message handler of the companion programs (install it with qInstallMessageHandler).
// Every message becomes one line appended to "KestLog/KestLog.log" in the per-user private
// cache folder, in UTF-8:
//   [yyyy-MM-dd hh:mm:ss]Level: "message", (file: line)\r\n
// with Level one of Debug, Info, Warning, Critical, Fatal. The file is created with mode
// 0600 and never written through a link; a line that cannot reach it goes to stderr.
void LogMessageHandler(QtMsgType type, const QMessageLogContext& context, const QString& message);

// Lets the libraries' debug lines through as well, which are off by default: the log is a
// file, not the terminal. QT_LOGGING_RULES still has the last word.
void LogDebugLinesToo();
