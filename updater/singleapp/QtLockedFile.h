#pragma once

#include <QFile>

#include <memory>

class QLockFile;

namespace QtLP_Private {

// A file with a lock that works across processes. The lock is a QLockFile beside the file
// ("<file name>.lock") that only counts as abandoned once its holder has died, so a
// crashed instance never blocks the next start. Read and write locks are the same
// exclusive lock here; the mode asked for is what lockMode() reports.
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

    // Takes the lock; without `block` only when it is free now. The file must be open.
    bool lock(LockMode mode, bool block = true);
    bool unlock();

    bool isLocked() const { return m_lockMode != NoLock; }
    LockMode lockMode() const { return m_lockMode; }

private:
    std::unique_ptr<QLockFile> m_lock;
    LockMode m_lockMode = NoLock;
};

} // namespace QtLP_Private
