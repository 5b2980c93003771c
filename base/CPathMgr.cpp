/*
 * Holds two process-wide paths that Init sets and the other functions read. Both are static, so
 * every user sees the same values, and Reset empties them again.
 */
#include "CPathMgr.h"

#include <QCoreApplication>
#include <QDir>

QString CPathMgr::m_cacheRootPath;
QString CPathMgr::m_configPath;

void CPathMgr::Init()
{
    Init(QDir::homePath(), QCoreApplication::applicationDirPath());
}

void CPathMgr::Init(const QString& homeDir, const QString& programDir)
{
    m_cacheRootPath = homeDir + QStringLiteral("/KestCache/");
    // Failure is not fatal here: the writers into the cache report their own errors.
    QDir().mkpath(m_cacheRootPath);
    m_configPath = programDir;
}

void CPathMgr::Reset()
{
    m_cacheRootPath.clear();
    m_configPath.clear();
}

const QString& CPathMgr::CacheRootPath()
{
    return m_cacheRootPath;
}

const QString& CPathMgr::ConfigPath()
{
    return m_configPath;
}

QString CPathMgr::ConfigFilePath(const QString& fileName)
{
    if (m_configPath.isEmpty())
        return QString();
    // After Init with program folder "/opt/k", the name "a.json" gives "/opt/k/a.json".
    return m_configPath + QLatin1Char('/') + fileName;
}

CPathMgr& CPathMgr::operator=(const CPathMgr&)
{
    // The paths are static, so an assignment has nothing to copy.
    return *this;
}
