/*
 * Prepares the process-wide singletons for one test and clears them afterwards, so tests in one
 * process do not see each other's state. SetUp fixes the paths, loads the deployment settings and
 * then resets the cache and the configuration. It does not initialise the cache, so a test can
 * first write a data file and then call Init or Restart to have it read.
 */
#pragma once

#include "CDeployCfg.h"
#include "CPathMgr.h"
#include "CUserCache.h"
#include "KestConfig.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

// A private home and program directory for the user cache and the configuration
// singleton, with the deployment's scrambling key of earlier clients set to 90.
class UserCacheFixture : public ::testing::Test
{
protected:
    // Must equal the xorKey number in the JSON that SetUp loads.
    static constexpr char kXorKey = 90;

    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        QDir().mkpath(ProgramDir());
        CPathMgr::Init(m_dir.filePath(QStringLiteral("home")), ProgramDir());
        ASSERT_TRUE(CDeployCfg::GetInstance()->LoadFromData(R"({"xorKey": 90})"));
        CUserCache::GetInstance()->Reset();
        KestConfig::release();
    }

    void TearDown() override
    {
        KestConfig::release();
        CPathMgr::Reset();
        CUserCache::GetInstance()->Reset();
        CDeployCfg::GetInstance()->Reset();
    }

    QString ProgramDir() const { return m_dir.filePath(QStringLiteral("prog")); }
    static QString CachePath(const QString& name) { return CPathMgr::CacheRootPath() + name; }
    static QString DataPath() { return CachePath(QStringLiteral("account.data")); }
    static QString KeyPath() { return CachePath(QStringLiteral("account.key")); }

    static void WriteFile(const QString& path, const QByteArray& content)
    {
        QFile file(path);
        // A failed ASSERT leaves only this helper; the calling test goes on.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
    }
    static QByteArray ReadFile(const QString& path)
    {
        QFile file(path);
        // A file that cannot be opened gives the same result as an empty one.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    static QJsonObject ReadDataObject() { return QJsonDocument::fromJson(ReadFile(DataPath())).object(); }
    static QJsonObject Object(const char* json) { return QJsonDocument::fromJson(json).object(); }

    // Mode 0600 exactly.
    static bool OwnerOnly(const QString& path)
    {
        // The mask keeps the set-id and sticky bits too, so a file with one of them set does not
        // pass.
        struct stat info{};
        return ::stat(QFile::encodeName(path).constData(), &info) == 0 && (info.st_mode & 07777) == 0600;
    }

    static CUserCache* Cache() { return CUserCache::GetInstance(); }
    // A new process start: the cache forgets everything and reads the file again.
    static void Restart()
    {
        Cache()->Reset();
        Cache()->Init();
    }

    QTemporaryDir m_dir;
};
