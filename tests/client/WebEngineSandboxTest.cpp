#include "CWebEngineSandbox.h"

#include <QByteArray>
#include <QtGlobal>

#include <gtest/gtest.h>

namespace {

// Restores the variable the engine reads, whatever the test did to it.
class SandboxVariable
{
public:
    SandboxVariable()
        : m_wasSet(qEnvironmentVariableIsSet(kName))
        , m_value(qgetenv(kName))
    {
        qunsetenv(kName);
    }
    ~SandboxVariable()
    {
        if (m_wasSet)
            qputenv(kName, m_value);
        else
            qunsetenv(kName);
    }
    static constexpr const char* kName = "QTWEBENGINE_DISABLE_SANDBOX";

private:
    bool m_wasSet;
    QByteArray m_value;
};

TEST(WebEngineSandboxTest, RootStartsTheEngineWithoutItsSandboxAndOtherUsersKeepIt)
{
    SandboxVariable guard;
    EXPECT_FALSE(CWebEngineSandbox::ApplyForUser(1000));
    EXPECT_FALSE(qEnvironmentVariableIsSet(SandboxVariable::kName));

    EXPECT_TRUE(CWebEngineSandbox::ApplyForUser(0));
    EXPECT_EQ(qgetenv(SandboxVariable::kName), QByteArray("1"));
    // A second call (a restarted start-up) changes nothing.
    EXPECT_TRUE(CWebEngineSandbox::ApplyForUser(0));
    EXPECT_EQ(qgetenv(SandboxVariable::kName), QByteArray("1"));
}

} // namespace
