/*
 * Tests how CClientOptions turns command-line arguments into a configuration folder, an instance
 * ID and a cache folder. The first test runs a table of argument lists through Parse; the second
 * compares parsed options with each other and applies their cache folders to the process
 * environment, which it then restores.
 */
#include "CClientOptions.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

struct OptionsCase
{
    QStringList arguments;
    QString configDir;
    bool reportsUnknown;
};

TEST(ClientOptionsTest, ReadsTheConfigurationFolderAndReportsTheRest)
{
    const QString here = QDir::currentPath();
    // A relative folder is resolved against the current one: "demo" becomes here + "/demo". A
    // missing value is reported, yet the empty value in "--config-dir=" is not. An unknown flag
    // sets the error without stopping the parse, so "/a" is still read.
    const OptionsCase cases[] = {
        {{}, QString(), false},
        {{"--config-dir", "/tmp/kest-demo"}, "/tmp/kest-demo", false},
        {{"--config-dir=/tmp/kest-demo"}, "/tmp/kest-demo", false},
        {{"--config-dir", "demo"}, here + "/demo", false},
        {{"--config-dir"}, QString(), true},
        {{"--config-dir="}, QString(), false},
        {{"--verbose", "--config-dir", "/a"}, "/a", true},
    };
    for (const OptionsCase& c : cases) {
        QString error;
        const CClientOptions options = CClientOptions::Parse(c.arguments, &error);
        const std::string label = c.arguments.join(' ').toStdString();
        EXPECT_EQ(options.configDir, c.configDir) << label;
        EXPECT_EQ(!error.isEmpty(), c.reportsUnknown) << label;
    }
}

// A run with a configuration folder is an instance of its own, whatever other clients of
// the user run, and its caches lie in the folder.
TEST(ClientOptionsTest, AConfigurationFolderHasAnInstanceAndCachesOfItsOwn)
{
    const CClientOptions installed = CClientOptions::Parse({});
    const CClientOptions demo = CClientOptions::Parse({"--config-dir", "/tmp/kest-demo"});
    const CClientOptions other = CClientOptions::Parse({"--config-dir=/tmp/kest-other"});
    EXPECT_EQ(installed.InstanceId(), QStringLiteral("KestClient"));
    EXPECT_NE(demo.InstanceId(), installed.InstanceId());
    EXPECT_NE(demo.InstanceId(), other.InstanceId());
    EXPECT_EQ(demo.InstanceId(), CClientOptions::Parse({"--config-dir", "/tmp/kest-demo"}).InstanceId());

    EXPECT_EQ(installed.CacheHome(), QString());
    EXPECT_EQ(demo.CacheHome(), QStringLiteral("/tmp/kest-demo/cache"));
    // qgetenv returns an empty array for an unset variable as well as for an empty one, so the set
    // state is kept separately to restore it exactly.
    const bool wasSet = qEnvironmentVariableIsSet("XDG_CACHE_HOME");
    const QByteArray before = qgetenv("XDG_CACHE_HOME");
    // An empty CacheHome() must leave the variable as it was.
    installed.ApplyCacheHome();
    EXPECT_EQ(qgetenv("XDG_CACHE_HOME"), before);
    demo.ApplyCacheHome();
    EXPECT_EQ(qgetenv("XDG_CACHE_HOME"), QByteArray("/tmp/kest-demo/cache"));
    if (wasSet)
        qputenv("XDG_CACHE_HOME", before);
    else
        qunsetenv("XDG_CACHE_HOME");
}

} // namespace
