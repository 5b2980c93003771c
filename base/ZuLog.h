#pragma once

#include "kestbase_export.h"

#include <QMutex>
#include <QReadWriteLock>
#include <QString>
#include <QThread>
#include <QVector>

#include <string>

// Process-wide file logger for the host program. Callers queue lines from any thread;
// a timer on the logger's own thread appends the queue to the log file once a minute,
// and whatever is still queued is written when the logger stops.
//
// One line is "yyyy-mm-dd hh:mm:ss[thread] log@module@file(line:N):\t" + message + "\r\n".
// When the file grows past the size limit it becomes "<path>.back" and a new file starts.
class KESTBASE_EXPORT ZuLog : public QThread
{
    Q_OBJECT

public:
    enum LOG_LEVEL
    {
        LOG_ERROR = 0,
        LOG_WARN = 1,
        LOG_INFO = 2,
        LOG_DEBUG = 3,
    };

    struct stuMsg
    {
        Qt::HANDLE threadId = nullptr;
        char level = 0;
        int year = 0;
        int month = 0;
        int day = 0;
        int hour = 0;
        int minute = 0;
        int second = 0;
        char module[20] = {};
        char file[40] = {};
        int line = 0;
        QString msg;
    };

    ZuLog();
    ~ZuLog() override;

    static ZuLog* getLog();

    // Records the source position of the calling thread's next message; the
    // pushToVecMsg that follows on the same thread queues head and text together.
    void setHeadLog(short level, const char* file, int line);
    // printf-style: pass outside text as an argument of "%s", never as the format.
    void pushToVecMsg(const char* format, ...) Q_ATTRIBUTE_FORMAT_PRINTF(2, 3);

    static bool startLogToFile(std::string path);
    static void setLogFileMaxSize(int bytes);
    static void setLogLevel(LOG_LEVEL level);
    static void setModuleName(std::string module);

    void init();
    void EndLogtoFile();

private slots:
    void slotTimerOut();
    void slotthreadend();

private:
    void run() override;
    void writeToFile(const QVector<stuMsg>& messages);
    void mlogFile(const QString& path, const QByteArray& text, qint64 maxSize);

    QVector<stuMsg> m_messages;
    QReadWriteLock m_lock;       // guards the queue and the settings below
    bool m_fileOutput = false;
    std::string m_path;
    int m_level = LOG_DEBUG;
    int m_maxSize = 1024 * 1024;
    std::string m_module;
    QMutex m_fileMutex;          // one flush writes at a time
};

KESTBASE_EXPORT void init_log(int maxSize, std::string module, std::string path, int level);
