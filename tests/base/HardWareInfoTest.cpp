/*
 * Feeds made-up lists of network interfaces to CHardWareInfo and checks which hardware address it
 * reports as the device id. Passing the list in keeps the results independent of the machine
 * running the tests. Init stores the address in static state, GetUUID reads it and Reset clears
 * it, so the order of calls matters within a test and between tests.
 */
#include "CHardWareInfo.h"

#include <gtest/gtest.h>

namespace {

using Flags = QNetworkInterface::InterfaceFlags;
const Flags kUpRunning = Flags(QNetworkInterface::IsUp) | QNetworkInterface::IsRunning;
const Flags kLoopback = kUpRunning | QNetworkInterface::IsLoopBack;
// This and kRunningOnly each lack one of the two needed flags, which shows that neither flag is
// enough alone.
const Flags kUpOnly = Flags(QNetworkInterface::IsUp);
const Flags kRunningOnly = Flags(QNetworkInterface::IsRunning);

struct DeviceIdCase
{
    const char* name;
    QList<CHardWareInfo::NetInterface> interfaces;
    std::string expected;
};

void PrintTo(const DeviceIdCase& c, std::ostream* os)
{
    *os << c.name;
}

class DeviceIdTest : public ::testing::TestWithParam<DeviceIdCase>
{
protected:
    // Needed before each case as well, because an Init that finds nothing keeps the earlier
    // address, and the cases expecting empty text would then see it.
    void SetUp() override { CHardWareInfo::Reset(); }
    void TearDown() override { CHardWareInfo::Reset(); }
};

TEST_P(DeviceIdTest, IsTheAddressOfTheFirstUpRunningNonLoopbackInterface)
{
    CHardWareInfo::Init(GetParam().interfaces);
    EXPECT_EQ(CHardWareInfo::GetUUID(), GetParam().expected);
}

// Unsuitable interfaces stand ahead of the suitable one, so simply taking the first entry would
// fail.
INSTANTIATE_TEST_SUITE_P(
    Interfaces, DeviceIdTest,
    ::testing::Values(
        DeviceIdCase{"LoopbackAndNotRunningAreSkipped",
                     {{"00:00:00:00:00:00", kLoopback},
                      {"11:11:11:11:11:11", kUpOnly},
                      {"22:22:22:22:22:22", kUpRunning}},
                     "22:22:22:22:22:22"},
        DeviceIdCase{"FirstOfTwoQualifyingWins",
                     {{"AA:BB:CC:DD:EE:01", kUpRunning}, {"AA:BB:CC:DD:EE:02", kUpRunning}},
                     "AA:BB:CC:DD:EE:01"},
        DeviceIdCase{"RunningButDownIsSkipped",
                     {{"33:33:33:33:33:33", kRunningOnly}, {"44:44:44:44:44:44", kUpRunning}},
                     "44:44:44:44:44:44"},
        DeviceIdCase{"LinkWithoutHardwareAddressIsSkipped",
                     {{"", kUpRunning}, {"55:55:55:55:55:55", kUpRunning}},
                     "55:55:55:55:55:55"},
        DeviceIdCase{"OnlyLoopbackGivesEmpty", {{"00:00:00:00:00:00", kLoopback}}, ""},
        DeviceIdCase{"NoInterfacesGivesEmpty", {}, ""}),
    [](const ::testing::TestParamInfo<DeviceIdCase>& info) { return std::string(info.param.name); });

TEST(DeviceId, IsEmptyBeforeInitAndKeptWhenALaterInitFindsNothing)
{
    CHardWareInfo::Reset();
    EXPECT_EQ(CHardWareInfo::GetUUID(), "");

    CHardWareInfo::Init({{"AA:BB:CC:DD:EE:FF", kUpRunning}});
    // Loopback does not qualify, so this call finds no address and must leave the one from the
    // call above.
    CHardWareInfo::Init({{"00:00:00:00:00:00", kLoopback}});
    EXPECT_EQ(CHardWareInfo::GetUUID(), "AA:BB:CC:DD:EE:FF");
    CHardWareInfo::Reset();
}

} // namespace
