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

} // namespace
