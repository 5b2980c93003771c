/*
 * Checks the paths CPathMgr hands out before Init, after Init with given folders and after Init
 * with its defaults. CPathMgr keeps them in static state shared by the tests, so the fixture
 * resets it after each one and gives each its own temporary folder.
 */
#include "CPathMgr.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class PathMgrTest : public ::testing::Test
{
protected:
    void TearDown() override { CPathMgr::Reset(); }
    QTemporaryDir m_dir;
};

TEST_F(PathMgrTest, PathsAreEmptyBeforeInitSoNoFileResolvesAgainstTheRoot)
{
    // Start from the state before Init, whatever ran earlier in this process.
    CPathMgr::Reset();
    EXPECT_TRUE(CPathMgr::CacheRootPath().isEmpty());
    EXPECT_TRUE(CPathMgr::ConfigPath().isEmpty());
    EXPECT_TRUE(CPathMgr::ConfigFilePath(QStringLiteral("apiurlcfg.json")).isEmpty());
}

TEST_F(PathMgrTest, InitCreatesTheCacheRootUnderHomeAndNamesFilesBesideTheProgram)
{
    // Neither folder exists yet, so Init has to create the missing parent "u" together with
    // KestCache. The root ends in a slash, while the program folder is kept as given and gets its
    // slash when a file name is joined.
    const QString home = m_dir.filePath(QStringLiteral("u"));
    const QString program = m_dir.filePath(QStringLiteral("Apps/Client"));
    CPathMgr::Init(home, program);

    EXPECT_EQ(CPathMgr::CacheRootPath(), home + QStringLiteral("/KestCache/"));
    EXPECT_TRUE(QFileInfo(CPathMgr::CacheRootPath()).isDir());
    EXPECT_EQ(CPathMgr::ConfigPath(), program);
    EXPECT_EQ(CPathMgr::ConfigFilePath(QStringLiteral("addresscfg.json")), program + QStringLiteral("/addresscfg.json"));

    // A second start finds the cache root already there.
    CPathMgr::Init(home, program);
    EXPECT_TRUE(QFileInfo(CPathMgr::CacheRootPath()).isDir());
}

TEST_F(PathMgrTest, DefaultInitUsesTheHomeDirectoryAndTheProgramDirectory)
{
    // On Unix Qt takes the home directory from HOME, so the variable is redirected just for the
    // call of Init; otherwise the cache root would land in the real home.
    const QByteArray savedHome = qgetenv("HOME");
    qputenv("HOME", m_dir.path().toUtf8());
    CPathMgr::Init();
    qputenv("HOME", savedHome);

    EXPECT_EQ(CPathMgr::CacheRootPath(), m_dir.path() + QStringLiteral("/KestCache/"));
    EXPECT_TRUE(QFileInfo(CPathMgr::CacheRootPath()).isDir());
    EXPECT_EQ(CPathMgr::ConfigPath(), QCoreApplication::applicationDirPath());
}

} // namespace
