// What the demo adds for the stock header: the trading states of its markets' clocks, and the
// detail fields of instruments.json laid over the computed ones.
#include "DemoData.h"
#include "DemoStockHeader.h"

#include <QJsonDocument>
#include <QTimeZone>

#include <gtest/gtest.h>

namespace {

using KestDemo::DemoStockHeader;
using KestDemo::Instrument;

// Builds an instrument with only the fields these tests read. timezone is in whole hours from UTC,
// and sessions is a flat list of opening and closing times as HHMM numbers, so {930, 1200, 1300,
// 1600} means 09:30 to 12:00 and 13:00 to 16:00. A closing number smaller than its opening one, as
// in 1715, 300, runs past midnight.
Instrument Make(const char* exchange, const char* code, int timezone, QList<int> sessions = {})
{
    Instrument instrument;
    instrument.exchange = QLatin1String(exchange);
    instrument.code = QLatin1String(code);
    instrument.name = QLatin1String(code);
    instrument.timezone = timezone;
    instrument.decimals = 3;
    instrument.sessions = std::move(sessions);
    return instrument;
}

// Hour and minute are wall-clock time in zone, so the same arguments with another zone name
// another instant.
QDateTime At(const QDate& date, int hour, int minute, const QTimeZone& zone)
{
    return QDateTime(QDate(date), QTime(hour, minute), zone);
}

// Each market reads its state on its own clock: trading in its sessions, at rest between
// them, not open before and closed after, the US with its pre- and post-market phases, the
// index futures in their night session too; whatever the zone the moment is seen from.
TEST(DemoStockHeader, EachMarketsStateFollowsItsSessionsOnItsOwnClock)
{
    // In December New York is five hours behind UTC, so this -5 and the named zone below give the
    // same wall clock. On a summer date they would lie an hour apart, and the rows at the edges of
    // a phase would no longer fit.
    const Instrument apple = Make("NASDAQ", "AAPL", -5, {930, 1600});
    const Instrument tencent = Make("HKSE", "0700", 8, {930, 1200, 1300, 1600});
    const Instrument moutai = Make("SH", "600519", 8, {930, 1130, 1300, 1500});
    // The night session of a trading day runs on the evening before it (a Friday's for a Monday).
    const Instrument future = Make("HKEX", "HSI2612", 8, {1715, 300, 915, 1200, 1300, 1630});
    // This constructor takes seconds, here 28800 for UTC+8. A fixed offset is enough for Hong
    // Kong, while New York is looked up by its IANA name.
    const QTimeZone hongKong(8 * 3600);
    const QTimeZone newYork(QByteArrayLiteral("America/New_York"));
    // The weekday matters: the rows count on two days later being a Friday and three days later a
    // Saturday. Another date has to be a Wednesday too.
    const QDate wednesday(2026, 12, 16);
    // The rows sit in pairs around the edges of the phases: an opening minute belongs to its
    // session and a closing minute no longer does, so 15:59 is trading and 16:00 is closed for the
    // Hong Kong stock. The third row crosses zones: 20:42 in Hong Kong is 07:42 in New York,
    // inside the pre-market that runs from 04:00 to 09:30.
    const struct
    {
        // Refers to one of the instruments above, which must outlive the table.
        const Instrument& instrument;
        QDateTime moment;
        quote::TypeInstStatus state;
    } rows[] = {
        {tencent, At(wednesday, 20, 42, hongKong), quote::TypeInst_Trade_Close},
        {moutai, At(wednesday, 20, 42, hongKong), quote::TypeInst_Trade_Close},
        {apple, At(wednesday, 20, 42, hongKong), quote::TypeInst_Trade_PreMarket},
        {tencent, At(wednesday, 9, 29, hongKong), quote::TypeInst_Trade_NoActiveSession},
        {tencent, At(wednesday, 9, 30, hongKong), quote::TypeInst_Trade_Ing},
        {moutai, At(wednesday, 11, 45, hongKong), quote::TypeInst_Trade_Rest},
        {tencent, At(wednesday, 11, 45, hongKong), quote::TypeInst_Trade_Ing},
        {tencent, At(wednesday, 12, 30, hongKong), quote::TypeInst_Trade_Rest},
        {moutai, At(wednesday, 15, 30, hongKong), quote::TypeInst_Trade_Close},
        {tencent, At(wednesday, 15, 59, hongKong), quote::TypeInst_Trade_Ing},
        {tencent, At(wednesday, 16, 0, hongKong), quote::TypeInst_Trade_Close},
        {tencent, At(wednesday.addDays(3), 10, 30, hongKong), quote::TypeInst_Trade_Close}, // a Saturday
        {apple, At(wednesday, 3, 59, newYork), quote::TypeInst_Trade_NoActiveSession},
        {apple, At(wednesday, 4, 0, newYork), quote::TypeInst_Trade_PreMarket},
        {apple, At(wednesday, 9, 29, newYork), quote::TypeInst_Trade_PreMarket},
        {apple, At(wednesday, 9, 30, newYork), quote::TypeInst_Trade_Ing},
        {apple, At(wednesday, 15, 59, newYork), quote::TypeInst_Trade_Ing},
        {apple, At(wednesday, 16, 0, newYork), quote::TypeInst_Trade_PostMarket},
        {apple, At(wednesday, 19, 59, newYork), quote::TypeInst_Trade_PostMarket},
        {apple, At(wednesday, 20, 0, newYork), quote::TypeInst_Trade_Close},
        {future, At(wednesday, 9, 14, hongKong), quote::TypeInst_Trade_NoActiveSession},
        {future, At(wednesday, 9, 15, hongKong), quote::TypeInst_Trade_Ing},
        {future, At(wednesday, 12, 30, hongKong), quote::TypeInst_Trade_Rest},
        {future, At(wednesday, 16, 29, hongKong), quote::TypeInst_Trade_Ing},
        {future, At(wednesday, 16, 30, hongKong), quote::TypeInst_Trade_Close},
        {future, At(wednesday, 17, 15, hongKong), quote::TypeInst_Trade_Ing},
        {future, At(wednesday, 20, 40, hongKong), quote::TypeInst_Trade_Ing},
        {future, At(wednesday.addDays(1), 2, 59, hongKong), quote::TypeInst_Trade_Ing},
        {future, At(wednesday.addDays(1), 3, 0, hongKong), quote::TypeInst_Trade_NoActiveSession},
        {future, At(wednesday.addDays(2), 23, 0, hongKong), quote::TypeInst_Trade_Ing},                // Friday night
        {future, At(wednesday.addDays(3), 2, 30, hongKong), quote::TypeInst_Trade_Ing},                // for Monday
        {future, At(wednesday.addDays(3), 10, 30, hongKong), quote::TypeInst_Trade_NoActiveSession},   // Saturday
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.instrument.code.toStdString() + " at " + row.moment.toString(Qt::ISODate).toStdString());
        // Seconds since the epoch carry no zone, so Status has to find the local time from the
        // instrument alone. That is how rows written in Hong Kong time can test a US stock.
        EXPECT_EQ(DemoStockHeader::Status(row.instrument, row.moment.toSecsSinceEpoch()), row.state);
    }
}

// Overlays a small detail object on a computed one that shares some of its keys. The nested
// mortgage object shows that the merge goes into objects instead of replacing them whole.
TEST(DemoStockHeader, TheInstrumentsDetailFieldsLieOverTheComputedOnesFieldByField)
{
    Instrument tencent = Make("HKSE", "0700", 8);
    tencent.detail = QJsonDocument::fromJson(R"({"loan_rate": "3", "mortgage": {"is_mortgage": "1"}})").object();
    const QJsonObject computed =
        QJsonDocument::fromJson(R"({"name": "腾讯控股", "loan_rate": "0.6", "mortgage": {"rate": "70"}})").object();
    // Expected result: name stays because only the computed side has it, loan_rate changes from
    // 0.6 to 3, and mortgage keeps its rate of 70 while gaining is_mortgage.
    const QJsonObject detail = DemoStockHeader::CompleteDetail(computed, tencent);
    EXPECT_EQ(detail.value("name").toString(), QStringLiteral("腾讯控股"));
    EXPECT_EQ(detail.value("loan_rate").toString(), "3");
    // The extra parentheses keep the commas inside the braces from being read by the preprocessor
    // as further macro arguments.
    EXPECT_EQ(detail.value("mortgage").toObject(), (QJsonObject{{"rate", "70"}, {"is_mortgage", "1"}}));
    // Neither input holds the two currency rates, so CompleteDetail has to supply them. Only their
    // presence is checked, which leaves the values free to change.
    EXPECT_FALSE(detail.value("usd_cny_rate").toString().isEmpty());
    EXPECT_FALSE(detail.value("hkd_cny_rate").toString().isEmpty());
}

TEST(DemoStockHeader, DemoDataGiveOneHongKongStockThreeTimesFinancingAndTheFuturesTheirMargins)
{
    QString error;
    // Load returns no value on failure and the reason goes to error. The assertion below must stop
    // the test then, since the loop dereferences data.
    const std::optional<KestDemo::DemoData> data = KestDemo::DemoData::Load(QStringLiteral(KEST_DEMO_DATA_DIR), &error);
    ASSERT_TRUE(data) << error.toStdString();
    int financed = 0;
    int futures = 0;
    for (const Instrument& instrument : data->instruments) {
        // The comparison adds 1 when it holds and 0 otherwise. An instrument without the field
        // reads as an empty string, and one without basic_deposit as an empty object, so neither
        // is counted.
        financed += instrument.detail.value("loan_rate").toString() == QLatin1String("3");
        futures += instrument.detail.value("basic_deposit").toObject().contains(QLatin1String("initial"));
    }
    // The count runs over the instruments of all markets, so giving a second one a loan_rate of
    // "3" in the data files fails this test.
    EXPECT_EQ(financed, 1);
    EXPECT_GE(futures, 1);
}

} // namespace
