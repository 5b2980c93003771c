#include "QtLockedFile.h"

#include <QLockFile>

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
    if (m_lockMode != NoLock)
        unlock();

    auto lock = std::make_unique<QLockFile>(fileName() + QStringLiteral(".lock"));
    // Never stale by age: only a holder that no longer runs gives the lock up.
    lock->setStaleLockTime(0);
    const bool locked = block ? lock->lock() : lock->tryLock(0);
    if (!locked) {
        if (lock->error() != QLockFile::LockFailedError)
            qWarning("QtLockedFile::lock(): cannot create %s", qUtf8Printable(fileName() + QStringLiteral(".lock")));
        return false;
    }
    m_lock = std::move(lock);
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
    m_lock.reset();  // removes the lock file
    m_lockMode = NoLock;
    return true;
}

} // namespace QtLP_Private
