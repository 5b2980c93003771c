#include "LogMessageHandler.h"

#include "CPrivateFolder.h"

#include <QByteArray>
#include <QDateTime>
#include <QFile>
#include <QLocale>
#include <QLoggingCategory>
#include <QMutex>
#include <QString>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Trivially destructible, so messages from other static destructors still find it.
QBasicMutex s_mutex;

const char* LevelWord(QtMsgType type)
{
    switch (type) {
    case QtDebugMsg:
        return "Debug";
    case QtInfoMsg:
        return "Info";
    case QtWarningMsg:
        return "Warning";
    case QtCriticalMsg:
        return "Critical";
    case QtFatalMsg:
        return "Fatal";
    }
    return "Debug";
}

QByteArray FormatLine(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    // The C locale keeps the digits Western whatever the user's locale.
    const QString stamp =
        QLocale::c().toString(QDateTime::currentDateTime(), QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    QByteArray line;
    line.reserve(message.size() + 64);
    line += '[';
    line += stamp.toLatin1();
    line += ']';
    line += LevelWord(type);
    line += ": \"";
    line += message.toUtf8();
    line += "\", (";
    if (context.file)
        line += context.file;
    line += ": ";
    line += QByteArray::number(context.line);
    line += ")\r\n";
    return line;
}

bool WriteAll(int fd, const QByteArray& bytes)
{
    const char* data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, size_t(left));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += written;
        left -= written;
    }
    return true;
}

void ToStderr(const QByteArray& reason, const QByteArray& line)
{
    if (!reason.isEmpty())
        WriteAll(STDERR_FILENO, "KestLog: " + reason + '\n');
    WriteAll(STDERR_FILENO, line);
}

// Appends the line to the log file; an empty result, or the reason it could not.
QByteArray AppendToLog(const QByteArray& line)
{
    // The folder check may warn; Qt hands a message raised inside a handler to its
    // default output (stderr), so that never comes back here.
    const QString folder = CPrivateFolder::Ensure(QStringLiteral("KestLog"));
    if (folder.isEmpty())
        return "log folder refused";
    const QByteArray path = QFile::encodeName(folder + QStringLiteral("/KestLog.log"));
    // No link is followed, and no special file can stall the writer.
    const int fd = ::open(path.constData(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
    if (fd < 0)
        return "cannot open " + path + ": " + QByteArray(std::strerror(errno));
    QByteArray failure;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
        failure = path + " is not a regular file";
    else if (!WriteAll(fd, line))
        failure = "cannot write " + path + ": " + QByteArray(std::strerror(errno));
    ::close(fd);
    return failure;
}

} // namespace

void LogMessageHandler(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    QByteArray line;
    QByteArray failure;
    {
        // Stamped under the lock, so the lines of one process are in time order.
        QMutexLocker locker(&s_mutex);
        line = FormatLine(type, context, message);
        failure = AppendToLog(line);
    }
    if (!failure.isEmpty())
        ToStderr(failure, line);
}

void LogDebugLinesToo()
{
    QLoggingCategory::setFilterRules(QStringLiteral("kest.*.debug=true\nvorn.*.debug=true"));
}
