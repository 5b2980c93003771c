#pragma once

#include "kestbase_export.h"

#include <QString>

// The two directories the client works in: the configuration directory (where the
// program and its JSON configuration files lie) and the per-user cache root.
// Both are empty until Init runs; the host program calls it once at start-up.
class KESTBASE_EXPORT CPathMgr
{
public:
    // Cache root = home + "/KestCache/" (created when missing), configuration
    // directory = the running program's directory.
    static void Init();
    // Same rule over the given directories; lets tests and tools place both roots.
    static void Init(const QString& homeDir, const QString& programDir);
    // Back to the state before Init (both paths empty).
    static void Reset();

    static const QString& CacheRootPath();
    static const QString& ConfigPath();

    // Full path of a file in the configuration directory, or empty while that
    // directory is unknown: a file name must never resolve against the filesystem root.
    static QString ConfigFilePath(const QString& fileName);

    CPathMgr& operator=(const CPathMgr& other);

private:
    static QString m_cacheRootPath;
    static QString m_configPath;
};
