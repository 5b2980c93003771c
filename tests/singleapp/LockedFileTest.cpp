/*
 * Checks how QtLockedFile opens a file and takes, shares, changes and gives up its lock, all
 * within one process. Each test works on a lock file in its own temporary folder, so the tests
 * can't disturb each other. Two objects opened on the same path play the competing parties, and a
 * log recorder catches the warnings where a refusal has to explain itself.
 */
#include "LogRecorder.h"
#include "QtLockedFile.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

using QtLP_Private::QtLockedFile;

namespace {

TEST(LockedFileTest, OpenRefusesTruncationWithItsWarning)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("lockfile"));
    struct Case
    {
        QIODevice::OpenMode mode;
        bool opens;
    };
    // Opening with truncation would empty the file before a lock on it could be taken, since
    // locking needs an open file. The last case shows that the same mode without truncation
    // passes.
    const Case cases[] = {
        {QIODevice::ReadWrite | QIODevice::Truncate, false},
        {QIODevice::WriteOnly | QIODevice::Truncate, false},
        {QIODevice::ReadWrite, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.mode));
        // A new recorder for each case, so that a warning of one case isn't counted in the next.
        KestTest::LogRecorder log;
        QtLockedFile file(path);
        EXPECT_EQ(file.open(c.mode), c.opens);
        EXPECT_EQ(file.isOpen(), c.opens);
        EXPECT_EQ(log.Messages(QtWarningMsg),
                  c.opens ? QStringList() : QStringList{QStringLiteral("QtLockedFile::open(): Truncate mode not allowed.")});
    }
}

TEST(LockedFileTest, LockingNeedsAnOpenFile)
{
    QTemporaryDir dir;
    QtLockedFile file(dir.filePath(QStringLiteral("lockfile")));
    KestTest::LogRecorder log;
    EXPECT_FALSE(file.lock(QtLockedFile::WriteLock, false));
    EXPECT_FALSE(file.unlock());
    EXPECT_EQ(log.Messages(QtWarningMsg), (QStringList{QStringLiteral("QtLockedFile::lock(): file is not opened"),
                                                      QStringLiteral("QtLockedFile::unlock(): file is not opened")}));
    EXPECT_EQ(file.lockMode(), QtLockedFile::NoLock);
}

TEST(LockedFileTest, ReadersShareTheLockAWriterHasItAlone)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("lockfile"));
    QtLockedFile first(path);
    QtLockedFile second(path);
    ASSERT_TRUE(first.open(QIODevice::ReadWrite));
    ASSERT_TRUE(second.open(QIODevice::ReadWrite));

    ASSERT_TRUE(first.lock(QtLockedFile::WriteLock, false));
    EXPECT_EQ(first.lockMode(), QtLockedFile::WriteLock);
    EXPECT_TRUE(first.lock(QtLockedFile::WriteLock, false));  // held already
    EXPECT_FALSE(second.lock(QtLockedFile::WriteLock, false));
    EXPECT_FALSE(second.lock(QtLockedFile::ReadLock, false));
    EXPECT_EQ(second.lockMode(), QtLockedFile::NoLock);

    // A change of mode gives the lock up and takes it again; readers share it.
    EXPECT_TRUE(first.lock(QtLockedFile::ReadLock, false));
    EXPECT_EQ(first.lockMode(), QtLockedFile::ReadLock);
    EXPECT_TRUE(second.lock(QtLockedFile::ReadLock, false));
    // Asking for the write lock first gives up the read lock, and the attempt then fails against
    // the other reader. The object ends with no lock at all, not with its old one.
    EXPECT_FALSE(second.lock(QtLockedFile::WriteLock, false));
    EXPECT_EQ(second.lockMode(), QtLockedFile::NoLock);

    // A blocking write lock waits for the reader to let go.
    std::atomic<bool> secondGotIt{false};
    // Only the waiter uses `second` until the join; this thread looks at the atomic flag alone.
    std::thread waiter([&] { secondGotIt = second.lock(QtLockedFile::WriteLock, true); });
    std::this_thread::sleep_for(std::chrono::milliseconds(200)); // the waiter stays blocked meanwhile
    EXPECT_FALSE(secondGotIt);
    // Has to come before the join, which would otherwise wait forever for the blocked writer.
    EXPECT_TRUE(first.lock(QtLockedFile::NoLock));
    waiter.join();
    EXPECT_TRUE(secondGotIt);
    EXPECT_EQ(first.lockMode(), QtLockedFile::NoLock);
    EXPECT_FALSE(first.lock(QtLockedFile::ReadLock, false));
}

} // namespace
