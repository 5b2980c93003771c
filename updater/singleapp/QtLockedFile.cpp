/*
 * Wraps flock() around an open QFile and mirrors the lock held in m_lockMode, which lock() and
 * unlock() change only after the system call succeeds.
 */
#include "QtLockedFile.h"

#include <cerrno>
#include <cstring>
#include <sys/file.h>

namespace QtLP_Private {

QtLockedFile::QtLockedFile() = default;

QtLockedFile::QtLockedFile(const QString& name)
    : QFile(name)
{
}

QtLockedFile::~QtLockedFile()
{
    if (isOpen())
        unlock();
}

bool QtLockedFile::open(OpenMode mode)
{
    // Truncating happens at open, before a lock can be taken, and would wipe a file another
    // process has locked.
    if (mode & QIODevice::Truncate) {
        qWarning("QtLockedFile::open(): Truncate mode not allowed.");
        return false;
    }
    return QFile::open(mode);
}

bool QtLockedFile::lock(LockMode mode, bool block)
{
    if (!isOpen()) {
        qWarning("QtLockedFile::lock(): file is not opened");
        return false;
    }
    if (mode == NoLock)
        return unlock();
    if (mode == m_lockMode)
        return true;
    // Switching modes is not atomic: another process can take the lock in between, and a failed
    // attempt does not bring the old lock back.
    if (m_lockMode != NoLock)
        unlock();

    const int operation = (mode == ReadLock ? LOCK_SH : LOCK_EX) | (block ? 0 : LOCK_NB);
    int rv = 0;
    do {
        rv = ::flock(handle(), operation);
    } while (rv != 0 && errno == EINTR);
    if (rv != 0) {
        // With LOCK_NB a lock held elsewhere gives EWOULDBLOCK, an expected answer that needs no
        // warning.
        if (errno != EWOULDBLOCK)
            qWarning("QtLockedFile::lock(): flock failed, %s", std::strerror(errno));
        return false;
    }
    m_lockMode = mode;
    return true;
}

bool QtLockedFile::unlock()
{
    if (!isOpen()) {
        qWarning("QtLockedFile::unlock(): file is not opened");
        return false;
    }
    if (m_lockMode == NoLock)
        return true;
    if (::flock(handle(), LOCK_UN) != 0) {
        qWarning("QtLockedFile::unlock(): flock failed, %s", std::strerror(errno));
        return false;
    }
    m_lockMode = NoLock;
    return true;
}

} // namespace QtLP_Private
