#include "AnalyticsTestEnv.h"
#include "CGetKestorInfo.h"
#include "CPCSystemInfo.h"
#include "HttpTestServer.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QScreen>
#include <QSysInfo>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <thread>

using KestTest::HttpReply;
using KestTest::HttpTestServer;
using Flags = QNetworkInterface::InterfaceFlags;

namespace {

// An interface has to be both up and running to count; one case below offers each flag alone.
const Flags kActive = Flags(QNetworkInterface::IsUp) | QNetworkInterface::IsRunning;

struct InterfacesCase
{
    const char* name;
    QList<CHardWareInfo::NetInterface> interfaces;
    std::string expected;
};

// gtest finds this by argument-dependent lookup and prints the case's name instead of the struct's
// raw bytes, so it must stay in the namespace of the type.
void PrintTo(const InterfacesCase& c, std::ostream* os) { *os << c.name; }

class HardwareAddressTest : public ::testing::TestWithParam<InterfacesCase>
{
};

TEST_P(HardwareAddressTest, FirstActiveInterfaceWins)
{
    EXPECT_EQ(CPCSystemInfo(GetParam().interfaces).GetMacAddress(), GetParam().expected);
}

// The order of the list decides between usable interfaces. Passed over are loopback, even when
// active, those lacking one of the two flags, and those with an empty address. The case names
// become part of the test names, where gtest accepts only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Interfaces, HardwareAddressTest,
    ::testing::Values(
        InterfacesCase{"None", {}, ""},
        InterfacesCase{"OnlyLoopback", {{"00:00:00:00:00:00", kActive | QNetworkInterface::IsLoopBack}}, ""},
        InterfacesCase{"FirstOfTwoActive",
                       {{"02:00:00:00:00:0A", kActive}, {"02:00:00:00:00:0B", kActive}},
                       "02:00:00:00:00:0A"},
        InterfacesCase{"SkipsDownAndNotRunning",
                       {{"02:00:00:00:00:01", Flags(QNetworkInterface::IsRunning)},
                        {"02:00:00:00:00:02", Flags(QNetworkInterface::IsUp)},
                        {"02:00:00:00:00:03", kActive}},
                       "02:00:00:00:00:03"},
        InterfacesCase{"SkipsTunnelWithoutAddress", {{"", kActive}, {"02:00:00:00:00:04", kActive}},
                       "02:00:00:00:00:04"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PCSystemInfo, FixedFactsOfTheInstallation)
{
    const CPCSystemInfo first;
    const CPCSystemInfo second;

    const QRegularExpression braced(QStringLiteral("^\\{[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}\\}$"));
    EXPECT_TRUE(braced.match(QString::fromStdString(first.GetRandomId())).hasMatch()) << first.GetRandomId();
    // The random id has 38 characters: 32 hex digits, 4 hyphens and 2 braces. Taking 36 from index
    // 1 drops the braces.
    EXPECT_EQ(first.GetOriginalId(), first.GetRandomId().substr(1, 36));
    // Each object draws its own id, so two objects in one process differ.
    EXPECT_NE(first.GetOriginalId(), second.GetOriginalId());

    EXPECT_EQ(first.GetOsType(), QSysInfo::productType().toStdString());
    EXPECT_EQ(first.GetOsVersion(),
              (QSysInfo::prettyProductName() + ' ' + QSysInfo::currentCpuArchitecture()).toStdString());
    EXPECT_EQ(first.GetAppVersion(), CGetKestorInfo::GetInstance()->Getm_version());
    // The constructor neither looks up the address nor measures the screen; these stay empty and 0
    // until asked for.
    EXPECT_EQ(first.GetPublicIp(), "");
    EXPECT_EQ(first.GetScreenWidth(), 0);
    EXPECT_EQ(first.GetScreenHeight(), 0);
}

TEST(PCSystemInfo, ScreenSizeComesFromTheDesktopOnTheGuiThreadOnly)
{
    CPCSystemInfo info;
    std::thread worker([&info] {
        info.UpdateScreenWidth();
        info.UpdateScreenHeight();
    });
    // Joining first means the worker has finished with info before this thread reads it.
    worker.join();
    EXPECT_EQ(info.GetScreenWidth(), 0);
    EXPECT_EQ(info.GetScreenHeight(), 0);

    info.UpdateScreenWidth();
    info.UpdateScreenHeight();
    // The virtual geometry spans the whole desktop, not just the primary screen: two screens 1920
    // wide side by side give 3840.
    const QRect desktop = QGuiApplication::primaryScreen()->virtualGeometry();
    // Rules out that the comparison below passes with 0 on both sides.
    EXPECT_GT(info.GetScreenWidth(), 0);
    EXPECT_EQ(info.GetScreenWidth(), desktop.width());
    EXPECT_EQ(info.GetScreenHeight(), desktop.height());
}

struct ReplyCase
{
    const char* name;
    QByteArray reply;
    std::string expected;
};

void PrintTo(const ReplyCase& c, std::ostream* os) { *os << c.name; }

class PublicIpReplyTest : public ::testing::TestWithParam<ReplyCase>
{
};

TEST_P(PublicIpReplyTest, OnlyAnAddressIsTaken)
{
    EXPECT_EQ(CPCSystemInfo::ParsePublicIpReply(GetParam().reply), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Replies, PublicIpReplyTest,
    ::testing::Values(ReplyCase{"Address", R"({"result":"203.0.113.7","code":0})", "203.0.113.7"},
                      ReplyCase{"Ipv6", R"({"result":"2001:db8::1"})", "2001:db8::1"},
                      ReplyCase{"Ipv6InCapitals", R"({"result":"2001:DB8::A"})", "2001:db8::a"},
                      // Empty: not known yet, asked again with the next event.
                      ReplyCase{"EmptyResult", R"({"result":""})", ""},
                      ReplyCase{"Markup", R"({"result":"<b>203.0.113.7</b>"})", "0.0.0.0"},
                      ReplyCase{"Hostname", R"({"result":"proxy.example.com"})", "0.0.0.0"},
                      ReplyCase{"ShortenedIpv4", R"({"result":"203.7"})", "0.0.0.0"},
                      ReplyCase{"PaddedIpv4", R"({"result":" 203.0.113.7"})", "0.0.0.0"},
                      ReplyCase{"OutOfRangeIpv4", R"({"result":"203.0.113.256"})", "0.0.0.0"},
                      ReplyCase{"ScopedIpv6", R"({"result":"fe80::1%eth0"})", "0.0.0.0"},
                      ReplyCase{"NumberResult", R"({"result":203})", "0.0.0.0"},
                      ReplyCase{"NoResult", R"({"ip":"203.0.113.7"})", "0.0.0.0"},
                      ReplyCase{"Array", R"(["203.0.113.7"])", "0.0.0.0"},
                      ReplyCase{"Truncated", R"({"result":"203.0.11)", "0.0.0.0"},
                      ReplyCase{"Html", "<html>502 Bad Gateway</html>", "0.0.0.0"},
                      ReplyCase{"Empty", "", "0.0.0.0"}),
    [](const auto& info) { return std::string(info.param.name); });

// The lookup over loopback: what the service answers, how long the caller waits.
struct LookupCase
{
    const char* name;
    HttpReply reply;
    std::string expected;
    int requests = 1;
};

void PrintTo(const LookupCase& c, std::ostream* os) { *os << c.name; }

class PublicIpLookupTest : public ::testing::TestWithParam<LookupCase>
{
protected:
    // Must stay declared before m_env, whose initialiser asks the server for its addresses;
    // members are built in order of declaration.
    HttpTestServer m_server;
    AnalyticsTestEnv m_env{m_server.baseUrl(), m_server.url(QStringLiteral("/ip"))};
};

TEST_P(PublicIpLookupTest, StoresTheAnswerOrUnknownWithinTheWait)
{
    HttpReply reply = GetParam().reply;
    m_server.route("GET", "/ip", reply);
    CPCSystemInfo info;

    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(info.QueryPublicIp(), GetParam().expected);
    // Read before the other checks, so that their time does not count as waiting.
    const qint64 waited = clock.elapsed();

    EXPECT_EQ(info.GetPublicIp(), GetParam().expected);
    EXPECT_EQ(RequestsTo(m_server, "/ip").size(), GetParam().requests);
    // A slow service holds the caller for the lookup's wait, not for its own delay.
    EXPECT_LT(waited, CPCSystemInfo::kPublicIpWaitMs + 1500);
}

// With an error status the body is ignored, even when it holds a valid address.
INSTANTIATE_TEST_SUITE_P(
    Service, PublicIpLookupTest,
    ::testing::Values(
        LookupCase{"Answers", HttpReply::json(R"({"result":"198.51.100.23"})"), "198.51.100.23"},
        LookupCase{"ErrorStatusWithAnswer", HttpReply::json(R"({"result":"198.51.100.24"})", 500), "0.0.0.0"},
        LookupCase{"NotFoundWithAnswer", HttpReply::json(R"({"result":"198.51.100.28"})", 404), "0.0.0.0"},
        LookupCase{"NotAnObject", HttpReply::json("198.51.100.25"), "0.0.0.0"},
        // Qt's transport resends once on a connection closed unanswered.
        LookupCase{"Dropped", HttpReply::dropped(), "0.0.0.0", 2},
        LookupCase{"SlowerThanTheWait", [] {
                       HttpReply r = HttpReply::json(R"({"result":"198.51.100.26"})");
                       r.delayMs = 4000;
                       return r;
                   }(), "0.0.0.0"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PublicIpLookup, UnsetOrUnusableAddressGivesUnknownAtOnce)
{
    for (const QString& address : {QString(), QStringLiteral("file:///etc/hostname"), QStringLiteral("not a url")}) {
        // Lives for one pass of the loop, so its settings are undone before the next address is
        // set. The collector address is empty because nothing is uploaded here.
        AnalyticsTestEnv env(QString(), address);
        CPCSystemInfo info;
        EXPECT_EQ(info.QueryPublicIp(), "0.0.0.0") << address.toStdString();
        EXPECT_EQ(info.GetPublicIp(), "0.0.0.0");
    }
}

TEST(PublicIpLookup, OneLookupInFlightAndReentrantCallersDoNotWait)
{
    HttpTestServer server;
    AnalyticsTestEnv env(server.baseUrl(), server.url(QStringLiteral("/ip")));
    HttpReply slow = HttpReply::json(R"({"result":"198.51.100.27"})");
    slow.delayMs = 600;
    server.route("GET", "/ip", slow);
    CPCSystemInfo info;

    std::optional<std::string> nested;
    // Stays at -1 if the timer never fires, which the limit of 400 below would let through; the
    // check that nested has a value catches that.
    qint64 nestedWait = -1;
    // Fires 20 ms into the 600 ms reply, while the outer call is still waiting. It can run at all
    // because that wait spins an event loop in this thread.
    QTimer::singleShot(20, [&] {
        QElapsedTimer clock;
        clock.start();
        nested = info.QueryPublicIp();
        nestedWait = clock.elapsed();
    });
    EXPECT_EQ(info.QueryPublicIp(), "198.51.100.27");

    ASSERT_TRUE(nested.has_value());
    // The nested call gets the unknown address for now, and the outer call still stores the real
    // one.
    EXPECT_EQ(*nested, "0.0.0.0");
    // Some 580 ms of the reply are left when the nested call starts, so one that waited for it
    // would exceed 400.
    EXPECT_LT(nestedWait, 400);
    EXPECT_EQ(info.GetPublicIp(), "198.51.100.27");
    // A single request shows that the nested call did not start a lookup of its own.
    EXPECT_EQ(RequestsTo(server, "/ip").size(), 1);
}

} // namespace
