#pragma once

#include <QFile>

namespace QtLP_Private {

// A file with a lock that works across processes: any number of read locks, or one write
// lock and no read lock. The lock is the system's lock on the open file (flock), which
// the system gives up when its holder dies, so a crashed instance never blocks the next
// start. Each open QtLockedFile holds its own lock, also within one process.
class Q_DECL_EXPORT QtLockedFile : public QFile
{
public:
    enum LockMode
    {
        NoLock = 0,
        ReadLock,
        WriteLock,
    };

    QtLockedFile();
    explicit QtLockedFile(const QString& name);
    ~QtLockedFile() override;

    // Opens as QFile does; a mode with Truncate is refused with a warning.
    bool open(OpenMode mode) override;

    // Takes the lock; without `block` only when it can be had now. A different mode held
    // is given up first. The file must be open.
    bool lock(LockMode mode, bool block = true);
    bool unlock();

    bool isLocked() const { return m_lockMode != NoLock; }
    LockMode lockMode() const { return m_lockMode; }

private:
    LockMode m_lockMode = NoLock;
};

} // namespace QtLP_Private
