/*
 * Collects log lines in memory and appends them to a file in batches. setHeadLog leaves time,
 * thread and source position in a thread-local head, pushToVecMsg joins it with the text and
 * queues the result, and a timer in run() has slotTimerOut take the queue and write it. m_lock
 * guards the queue and the settings and is held briefly, while m_fileMutex is held for a whole
 * flush; a flush takes m_fileMutex first, then m_lock. init_log applies the settings and starts
 * the thread.
 */
#include "ZuLog.h"

#include <QDateTime>
#include <QFile>
#include <QReadLocker>
#include <QTimer>
#include <QWriteLocker>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace {

constexpr int kFlushIntervalMs = 60000;
constexpr size_t kMessageBuffer = 10240;
constexpr size_t kHeadBuffer = 1024;

// The head of the next message, one per thread so that concurrent callers cannot
// pair their text with another thread's source position.
struct PendingHead
{
    bool set = false;
    ZuLog::stuMsg head;
};
thread_local PendingHead t_head;

// Length of s without a UTF-8 sequence cut off at its end.
size_t completeUtf8(const char* s, size_t len)
{
    size_t i = len;
    size_t continuation = 0;
    while (i > 0 && continuation < 3 && (static_cast<unsigned char>(s[i - 1]) & 0xC0) == 0x80) {
        --i;
        ++continuation;
    }
    if (i == 0)
        return len;
    const unsigned char lead = static_cast<unsigned char>(s[i - 1]);
    // The lead byte tells how many continuation bytes must follow. For "abc" plus E4 BD, the lead
    // E4 needs 2 and has 1, so the length drops from 5 to 3.
    const size_t needed = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
    return continuation < needed ? i - 1 : len;
}

// Cuts the text to N - 1 bytes, or a little less so as not to split a character, and always ends
// it with a zero byte. A module name thus keeps at most 19 bytes and a file name 39.
template <size_t N>
void copyField(char (&field)[N], const char* text, size_t len)
{
    const size_t n = completeUtf8(text, std::min(len, N - 1));
    std::memcpy(field, text, n);
    field[n] = '\0';
}

// What follows the last "\" and then the last "/".
std::string baseName(std::string name)
{
    // Both separators are handled in turn, so a mixed path works: "C:\src/a.cpp" becomes
    // "src/a.cpp" and then "a.cpp".
    const size_t backslash = name.find_last_of('\\');
    if (backslash != std::string::npos)
        name.erase(0, backslash + 1);
    const size_t slash = name.find_last_of('/');
    if (slash != std::string::npos)
        name.erase(0, slash + 1);
    return name;
}

void stampNow(ZuLog::stuMsg& head)
{
    const QDateTime now = QDateTime::currentDateTime();
    const QDate date = now.date();
    const QTime time = now.time();
    head.threadId = QThread::currentThreadId();
    head.year = date.year();
    head.month = date.month();
    head.day = date.day();
    head.hour = time.hour();
    head.minute = time.minute();
    head.second = time.second();
}

QByteArray formatLine(const ZuLog::stuMsg& msg)
{
    char head[kHeadBuffer];
    const int n = std::snprintf(head, sizeof head, "%04d-%02d-%02d %02d:%02d:%02d[%p] %s@%s@%s(line:%d):\t",
                                msg.year, msg.month, msg.day, msg.hour, msg.minute, msg.second,
                                msg.threadId, "log", msg.module, msg.file, msg.line);
    // snprintf returns the length it wanted, which may exceed the buffer, or a negative value on
    // error; the bound keeps the count within what head holds.
    QByteArray line(head, qBound(0, n, int(sizeof head) - 1));
    line += msg.msg.toUtf8();
    line += "\r\n";
    return line;
}

} // namespace

ZuLog::ZuLog() = default;

ZuLog::~ZuLog()
{
    // The thread is stopped before the last flush, which then runs on the thread destroying the
    // logger.
    if (isRunning()) {
        quit();
        wait();
    }
    // Lines queued since the last timer flush would otherwise be lost.
    slotTimerOut();
    std::fputs("ZuLog  log exit\n", stdout);
    std::fflush(stdout);
}

ZuLog* ZuLog::getLog()
{
    // Built on the first call and destroyed at normal program exit, which is when the last queued
    // lines are written.
    static ZuLog log;
    return &log;
}

void ZuLog::setHeadLog(short level, const char* file, int line)
{
    stuMsg& head = t_head.head;
    stampNow(head);
    head.level = static_cast<char>(level & 0xFF);
    const std::string name = baseName(file ? file : "");
    copyField(head.file, name.data(), name.size());
    head.line = line;
    {
        QReadLocker locker(&m_lock);
        copyField(head.module, m_module.data(), m_module.size());
    }
    t_head.set = true;
}

void ZuLog::pushToVecMsg(const char* format, ...)
{
    char buffer[kMessageBuffer];
    va_list args;
    va_start(args, format);
    const int written = std::vsnprintf(buffer, sizeof buffer, format ? format : "", args);
    va_end(args);
    // vsnprintf reports the untruncated length, so it is limited to the 10239 text bytes that fit;
    // a failed call gives an empty message.
    const size_t length = written < 0 ? 0 : completeUtf8(buffer, std::min(size_t(written), kMessageBuffer - 1));

    if (!t_head.set) {
        // No position was given on this thread: the line still gets its own time and thread.
        t_head.head = stuMsg();
        stampNow(t_head.head);
        // This lock ends with the if block. It must be released before the write lock below, since
        // m_lock is not recursive and the thread would block itself.
        QReadLocker locker(&m_lock);
        copyField(t_head.head.module, m_module.data(), m_module.size());
    }
    stuMsg msg = t_head.head;
    // The head serves one message. Without this reset, a later call with no setHeadLog would
    // repeat the old time and source position.
    t_head.set = false;
    msg.msg = QString::fromUtf8(buffer, int(length));

    QWriteLocker locker(&m_lock);
    m_messages.append(std::move(msg));
}

bool ZuLog::startLogToFile(std::string path)
{
    ZuLog* log = getLog();
    QWriteLocker locker(&log->m_lock);
    // Just stores the path, so true is returned before any open is tried; mlogFile opens the file
    // when lines are flushed.
    log->m_path = std::move(path);
    log->m_fileOutput = true;
    return true;
}

void ZuLog::setLogFileMaxSize(int bytes)
{
    ZuLog* log = getLog();
    QWriteLocker locker(&log->m_lock);
    log->m_maxSize = bytes;
}

void ZuLog::setLogLevel(LOG_LEVEL level)
{
    ZuLog* log = getLog();
    QWriteLocker locker(&log->m_lock);
    log->m_level = level;
}

void ZuLog::setModuleName(std::string module)
{
    module = baseName(std::move(module));
    static const std::string exe = ".exe";
    // "C:\app\Client.exe" ends up as "Client". The minimum of 5 keeps a name that is just ".exe"
    // from becoming empty.
    if (module.size() >= 5 && module.compare(module.size() - exe.size(), exe.size(), exe) == 0)
        module.erase(module.size() - exe.size());

    ZuLog* log = getLog();
    QWriteLocker locker(&log->m_lock);
    log->m_module = std::move(module);
}

void ZuLog::init()
{
    // Resets the module name and the output switch; queued lines, path, level and size limit stay
    // as they are.
    QWriteLocker locker(&m_lock);
    m_module.clear();
    m_fileOutput = false;
}

void ZuLog::EndLogtoFile()
{
}

void ZuLog::run()
{
    // The flush runs here, on the logger's own thread, so it does not depend on the
    // event loop of whichever thread created the logger.
    QTimer timer;
    timer.setInterval(kFlushIntervalMs);
    // The direct connection runs the flush on the thread where the timer fires, which is this one,
    // while the ZuLog object itself belongs to the thread that created it.
    connect(&timer, &QTimer::timeout, &timer, [this] { slotTimerOut(); }, Qt::DirectConnection);
    timer.start();
    exec();
}

void ZuLog::slotTimerOut()
{
    // Taken before the queue is emptied, so that two flushes cannot write their batches in the
    // wrong order. m_lock is held just for the swap, and callers do not wait for the disk.
    QMutexLocker fileLocker(&m_fileMutex);
    QVector<stuMsg> taken;
    {
        QWriteLocker locker(&m_lock);
        taken.swap(m_messages);
    }
    writeToFile(taken);
}

void ZuLog::slotthreadend()
{
}

void ZuLog::writeToFile(const QVector<stuMsg>& messages)
{
    bool fileOutput;
    QString path;
    qint64 maxSize;
    {
        QReadLocker locker(&m_lock);
        fileOutput = m_fileOutput;
        path = QString::fromStdString(m_path);
        maxSize = m_maxSize;
    }
    // The batch has already left the queue, so lines flushed while output is off or the path is
    // empty are dropped.
    if (!fileOutput || path.isEmpty())
        return;
    for (const stuMsg& msg : messages)
        mlogFile(path, formatLine(msg), maxSize);
}

void ZuLog::mlogFile(const QString& path, const QByteArray& text, qint64 maxSize)
{
    qint64 size;
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
            return;
        file.write(text);
        file.flush();
        size = file.size();
    }
    // The size is checked after the write, so a file may pass the limit by its last line. The
    // block above has closed the file before it is renamed.
    if (size <= maxSize)
        return;

    // Past the limit: the whole file becomes the ".back" copy and the next line starts a new file.
    const QByteArray from = QFile::encodeName(path);
    const QByteArray to = QFile::encodeName(path + QStringLiteral(".back"));
    if (std::rename(from.constData(), to.constData()) != 0) {
        std::fputs("@@@@@@@@@@ 创建交换文件失败，清除日志文件!\n", stdout);
        std::fflush(stdout);
        QFile::remove(path);
    }
}

void init_log(int maxSize, std::string module, std::string path, int level)
{
    ZuLog* log = ZuLog::getLog();
    // Must come before the setters, because it clears the module name and switches off the output
    // that startLogToFile turns on.
    log->init();
    ZuLog::setLogLevel(static_cast<ZuLog::LOG_LEVEL>(level));
    ZuLog::setLogFileMaxSize(maxSize);
    ZuLog::setModuleName(std::move(module));
    ZuLog::startLogToFile(std::move(path));
    log->start();
}
