/*
 * Checks where CPrivateFolder places its folders, that it creates them for the user alone, and
 * that it refuses one that someone else could have prepared. The fixture first saves HOME and the
 * XDG variables, then points HOME into a temporary folder, so each test starts from known
 * variables and leaves the real home untouched. The tests then read file modes and log messages to
 * see what Ensure did.
 */
#include "CPrivateFolder.h"
#include "LogRecorder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Points HOME and the XDG variables into a temporary folder and puts them back afterwards.
class PrivateFolderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Save before the first change below; whether a variable was set is kept apart, because
        // qgetenv returns an empty value both for an unset and for an empty one.
        for (const char* name : kVariables)
            m_saved.append({name, qgetenv(name), qEnvironmentVariableIsSet(name)});
        qputenv("HOME", m_dir.filePath(QStringLiteral("home")).toUtf8());
        qunsetenv("XDG_CACHE_HOME");
        qunsetenv("XDG_RUNTIME_DIR");
    }
    void TearDown() override
    {
        for (const Saved& saved : m_saved) {
            if (saved.wasSet)
                qputenv(saved.name, saved.value);
            else
                qunsetenv(saved.name);
        }
    }

    // Returns the permission bits, or 0 when the path cannot be read, so a missing folder fails a
    // comparison with 0700. lstat looks at a link itself and not at its target.
    static mode_t Mode(const QString& path)
    {
        struct stat st {};
        return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? (st.st_mode & 07777) : 0;
    }

    static constexpr const char* kVariables[] = {"HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"};
    struct Saved
    {
        const char* name;
        QByteArray value;
        bool wasSet;
    };
    QVector<Saved> m_saved;
    QTemporaryDir m_dir;
};

TEST_F(PrivateFolderTest, BaseFollowsTheXdgVariablesAndIgnoresRelativeValues)
{
    const QString home = m_dir.filePath(QStringLiteral("home"));
    const QString cache = m_dir.filePath(QStringLiteral("cache"));
    const QString runtime = m_dir.filePath(QStringLiteral("run"));
    // The runtime folder must exist to be accepted: the table's missing absolute path falls back
    // to the cache base. The cache folder is not created here and is still taken as the base.
    QDir().mkpath(runtime);

    struct Case
    {
        const char* cacheHome;   // null: unset
        const char* runtimeDir;  // null: unset
        QString cacheBase;
        QString runtimeBase;
    };
    // Unset, empty and relative values all lead to ~/.cache. CACHE and RUN are placeholders,
    // replaced below by the absolute paths of this run's temporary folder.
    const Case cases[] = {
        {nullptr, nullptr, home + "/.cache", home + "/.cache"},
        {"", "", home + "/.cache", home + "/.cache"},
        {"relative/cache", "relative/run", home + "/.cache", home + "/.cache"},
        {nullptr, "/no/such/runtime/folder", home + "/.cache", home + "/.cache"},
        {"CACHE", "RUN", cache, runtime},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cacheHome ? c.cacheHome : "(unset)");
        // Sets or unsets the variable in every row, so no value carries over from the row before.
        // CACHE gets a trailing slash, which BasePath must drop.
        auto set = [&](const char* name, const char* value) {
            if (!value)
                qunsetenv(name);
            else if (QByteArray(value) == "CACHE")
                qputenv(name, cache.toUtf8() + "/");
            else if (QByteArray(value) == "RUN")
                qputenv(name, runtime.toUtf8());
            else
                qputenv(name, value);
        };
        set("XDG_CACHE_HOME", c.cacheHome);
        set("XDG_RUNTIME_DIR", c.runtimeDir);
        EXPECT_EQ(CPrivateFolder::BasePath(), c.cacheBase);
        EXPECT_EQ(CPrivateFolder::BasePath(CPrivateFolder::Base::Runtime), c.runtimeBase);
    }
}

TEST_F(PrivateFolderTest, CreatesTheBaseAndTheFolderForTheUserAlone)
{
    // With an empty mask the mode asked for reaches the disk unchanged: a folder made with 0777
    // would show as 0777 here instead of being narrowed by the usual mask.
    const mode_t oldMask = ::umask(0);
    const QString path = CPrivateFolder::Ensure(QStringLiteral("kest"));
    ::umask(oldMask);

    const QString base = m_dir.filePath(QStringLiteral("home/.cache"));
    EXPECT_EQ(path, base + QStringLiteral("/kest"));
    EXPECT_EQ(Mode(path), 0700u);
    EXPECT_EQ(Mode(base), 0700u);
    // The home folder did not exist either, so Ensure made it too, and each level it makes has to
    // be private.
    EXPECT_EQ(Mode(m_dir.filePath(QStringLiteral("home"))), 0700u);

    // The next start finds its own folder and keeps it.
    QFile marker(path + QStringLiteral("/update.json"));
    // The marker shows that a second Ensure keeps the folder's contents and does not delete and
    // recreate it.
    ASSERT_TRUE(marker.open(QIODevice::WriteOnly));
    marker.close();
    EXPECT_EQ(CPrivateFolder::Ensure(QStringLiteral("kest")), path);
    EXPECT_TRUE(marker.exists());

    // A runtime folder falls back to the cache base when the session has none.
    EXPECT_EQ(CPrivateFolder::Ensure(QStringLiteral("lock"), CPrivateFolder::Base::Runtime),
              base + QStringLiteral("/lock"));
}

TEST_F(PrivateFolderTest, RefusesAPlantedFolderOrABadName)
{
    const QString base = m_dir.filePath(QStringLiteral("home/.cache"));
    ASSERT_TRUE(QDir().mkpath(base));
    // The target of the planted link is itself a private folder of this user, so the link is the
    // only reason left to refuse it.
    const QString ownPrivate = m_dir.filePath(QStringLiteral("elsewhere"));
    ASSERT_TRUE(QDir().mkpath(ownPrivate));
    ASSERT_EQ(::chmod(QFile::encodeName(ownPrivate).constData(), 0700), 0);

    struct Case
    {
        const char* name;
        // Prepares the path before Ensure sees it; null for the bad names, which are refused for
        // the name alone.
        std::function<void(const QByteArray& path)> plant;
        const char* reason;
    };
    // The modes are set with chmod because mkdir is narrowed by the process mask: 0777 under mask
    // 022 would become 0755. Access for the group alone, 0750, is already enough for a refusal.
    const Case cases[] = {
        {"other-user", [](const QByteArray& p) { ::mkdir(p, 0700); ASSERT_EQ(::chown(p, 65534, 65534), 0); },
         "belongs to another user"},
        {"open", [](const QByteArray& p) { ::mkdir(p, 0700); ::chmod(p, 0777); }, "is open to other users"},
        {"group", [](const QByteArray& p) { ::mkdir(p, 0700); ::chmod(p, 0750); }, "is open to other users"},
        {"link", [&](const QByteArray& p) { ASSERT_EQ(::symlink(QFile::encodeName(ownPrivate), p), 0); },
         "is a link"},
        {"file", [](const QByteArray& p) { QFile f(QFile::decodeName(p)); ASSERT_TRUE(f.open(QIODevice::WriteOnly)); },
         "is not a folder"},
        {"", nullptr, "is not a single folder name"},
        {"..", nullptr, "is not a single folder name"},
        {"kest/sub", nullptr, "is not a single folder name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.name == std::string("other-user") && ::geteuid() != 0)
            continue; // only root can hand a folder to another user
        const QString path = base + QLatin1Char('/') + QLatin1String(c.name);
        if (c.plant)
            c.plant(QFile::encodeName(path));
        // Created after planting, so that the one message expected below comes from Ensure.
        KestTest::LogRecorder log;
        EXPECT_TRUE(CPrivateFolder::Ensure(QLatin1String(c.name)).isNull());
        ASSERT_EQ(log.Messages().size(), 1);
        EXPECT_TRUE(log.Messages().first().contains(QLatin1String(c.reason))) << log.Messages().first().toStdString();
    }
    // Nothing was repaired behind the user's back.
    EXPECT_EQ(Mode(base + QStringLiteral("/open")), 0777u);
}

} // namespace
