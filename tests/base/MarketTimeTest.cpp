/*
 * Checks how CMarketTime picks a zone from an exchange or market code, and how it turns epoch
 * seconds, epoch milliseconds or a date and time into that zone's clock. The conversions run under
 * several machine zones, since the result must depend on the zone passed in and not on the
 * computer's own setting.
 */
#include "CMarketTime.h"
#include "MachineZone.h"

#include <QtGlobal>

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

namespace {

TEST(MarketTimeTest, ExchangesAndMarketCodesFindTheirZone)
{
    // The market part decides, not the DELAY_ prefix: DELAY_NYSE gives NewYork and DELAY_HKSE
    // gives China. Lower-case "us" works like "US", and an empty code falls to China.
    const struct
    {
        const char* code;
        CMarketTime::Zone zone;
    } cases[] = {
        {"NASDAQ", CMarketTime::Zone::NewYork}, {"NYSE", CMarketTime::Zone::NewYork},
        {"AMEX", CMarketTime::Zone::NewYork},   {"US", CMarketTime::Zone::NewYork},
        {"us", CMarketTime::Zone::NewYork},     {"USSECTOR", CMarketTime::Zone::NewYork},
        {"USINDEX", CMarketTime::Zone::NewYork}, {"DELAY_NYSE", CMarketTime::Zone::NewYork},
        {"DELAY_HKSE", CMarketTime::Zone::China}, {"HKSECTOR", CMarketTime::Zone::China},
        {"HKSE", CMarketTime::Zone::China},     {"HKEX", CMarketTime::Zone::China},
        {"HK", CMarketTime::Zone::China},       {"SH", CMarketTime::Zone::China},
        {"SZA", CMarketTime::Zone::China},      {"FHSI", CMarketTime::Zone::China},
        {"", CMarketTime::Zone::China},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CMarketTime::ZoneOf(QString::fromLatin1(c.code)), c.zone) << c.code;
}

TEST(MarketTimeTest, AMomentReadsTheMarketsClockWhateverTheMachinesZone)
{
    // 2024-07-01 02:30:00 UTC: 10:30 in Hong Kong, 22:30 the evening before in New York (EDT),
    // and in winter (2024-01-02 14:30 UTC) New York is five hours behind.
    const qint64 summer = 1719801000;
    // Taken with the summer moment, this catches a fixed offset: 14:30 UTC minus five hours is
    // 09:30, while in July New York is only four hours behind.
    const qint64 winter = 1704205800;
    for (const char* machine : {"UTC", "America/Los_Angeles", "Asia/Shanghai", "Europe/Berlin"}) {
        // Set before the conversions below, so that each of them runs under this machine zone.
        MachineZone zone(machine);
        EXPECT_EQ(CMarketTime::FromSecsSinceEpoch(summer, CMarketTime::Zone::China).toString("yyyy-MM-dd hh:mm"),
                  QStringLiteral("2024-07-01 10:30")) << machine;
        EXPECT_EQ(CMarketTime::FromSecsSinceEpoch(summer, CMarketTime::Zone::NewYork).toString("yyyy-MM-dd hh:mm"),
                  QStringLiteral("2024-06-30 22:30")) << machine;
        EXPECT_EQ(CMarketTime::FromMSecsSinceEpoch(winter * 1000, CMarketTime::Zone::NewYork).toString("hh:mm"),
                  QStringLiteral("09:30")) << machine;
        // The way back: 09:30 on the New York clock must give the same epoch second that read as
        // 09:30 above.
        EXPECT_EQ(CMarketTime::At(QDate(2024, 1, 2), QTime(9, 30), CMarketTime::Zone::NewYork).toSecsSinceEpoch(),
                  winter) << machine;
        EXPECT_EQ(CMarketTime::Today(CMarketTime::Zone::China), CMarketTime::Now(CMarketTime::Zone::China).date());
    }
}

} // namespace
