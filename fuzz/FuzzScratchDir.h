#pragma once

// A folder for fuzz targets whose code must go through real files. It lies on the memory
// file system (/dev/shm) when there is one: on a disk every input pays for creating,
// syncing and removing files, and the target explores next to nothing. The folder goes
// with the object; a run that crashes leaves it behind.
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <string>

class FuzzScratchDir
{
public:
    FuzzScratchDir()
        : m_dir(Base() + QStringLiteral("/kest-fuzz-XXXXXX"))
    {
        // A target that cannot write its files would run fast and test nothing.
        if (!m_dir.isValid()) {
            std::fprintf(stderr, "cannot create a scratch folder in %s: %s\n", qPrintable(Base()),
                         qPrintable(m_dir.errorString()));
            std::abort();
        }
    }

    QString path() const { return m_dir.path(); }
    std::string stdPath() const { return m_dir.path().toStdString(); }
    QString filePath(const QString& name) const { return m_dir.filePath(name); }

private:
    static QString Base()
    {
        const QFileInfo memory(QStringLiteral("/dev/shm"));
        return memory.isDir() && memory.isWritable() ? memory.filePath() : QDir::tempPath();
    }

    QTemporaryDir m_dir;
};
