#pragma once

#include "CUpdateManager.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

// Reaches the manager's state and private steps for the tests.
class UpdateManagerTestPeer
{
public:
    static const TUpdateInfo& Info() { return CUpdateManager::GetInstance()->m_updateInfo; }
    static bool GetUpdatePath() { return CUpdateManager::GetInstance()->GetUpdatePath(); }
    static bool CopyDirectory(const QString& source, const QString& destination)
    {
        return CUpdateManager::GetInstance()->CopyDirectory(source, destination);
    }
    static bool DeleteDirectory(const QString& path) { return CUpdateManager::GetInstance()->DeleteDirectory(path); }
};

namespace KestTest {

// Sets an environment variable for the life of the object.
class ScopedEnv
{
public:
    ScopedEnv(const char* name, const QByteArray& value);
    ~ScopedEnv();
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* m_name;
    std::optional<QByteArray> m_old;
};

// A fresh manager over a private temporary world: the cache base (and so the update
// folder "<cache>/kest/"), the configuration folder with "addresscfg.json", the version
// file and the deployment settings.
class UpdateManagerTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes addresscfg.json with this update address (none when empty) and reloads it.
    void SetUpdateAddress(const QString& url);
    void SetCheckTimeoutMs(int msecs);

    QString CacheBase() const { return m_dir.filePath(QStringLiteral("cache")); }
    QString UpdateFolder() const { return CacheBase() + QStringLiteral("/kest/"); }
    QString ConfigFolder() const { return m_dir.filePath(QStringLiteral("prog")); }
    QString Path(const QString& relative) const { return m_dir.filePath(relative); }

    static CUpdateManager* Manager() { return CUpdateManager::GetInstance(); }

    QTemporaryDir m_dir;
    std::optional<ScopedEnv> m_cacheEnv;
};

void WriteFile(const QString& path, const QByteArray& content);
QByteArray ReadFile(const QString& path);  // empty when unreadable

} // namespace KestTest
