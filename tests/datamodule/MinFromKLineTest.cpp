// Minute records and replies made from K-line records and replies.

#include "ReplyObjectFixtures.h"

#include <gtest/gtest.h>

#include <vector>

using namespace ReplyFixtures;

namespace {

TEST(MinFromKLine, RecordTakesCloseTotalsAndBarFigures)
{
    const VornQtDataModuleQuoteResponseKLineContent bar(FilledKLine());
    const VornQtDataModuleQuoteResponseMinContent minute(&bar);

    // The expected values restate those of FilledKLine, so a change to that fixture has to be made
    // here too.
    VornQtDataModuleQuoteResponseMinContent::Fields expected;
    expected.TradingDay = 20240102;
    expected.Time = 1704159000;
    expected.Price = 100.75;          // close
    expected.Volume = 135000;         // running total
    expected.VolumeThisMinute = 35000;
    expected.Amount = 13512345.5;     // running total
    expected.AmountThisMinute = 3512345.678;
    expected.TickCount = 812;
    EXPECT_EQ(Dump(minute), Dump(VornQtDataModuleQuoteResponseMinContent(expected)));

    // The cast picks the constructor that takes a K-line record; a null one gives the same record
    // as the default constructor.
    const VornQtDataModuleQuoteResponseMinContent fromNull(
        static_cast<const VornQtDataModuleQuoteResponseKLineContent*>(nullptr));
    EXPECT_EQ(Dump(fromNull), Dump(VornQtDataModuleQuoteResponseMinContent()));
}

struct Bar
{
    int64_t tradingDay;
    int64_t time;
};

struct MinFromKLineCase
{
    const char* name;
    std::vector<Bar> bars;
    std::vector<int64_t> expectedTimes;
};

// GoogleTest prints the parameter of a failing case through this; without it the struct would
// appear as raw bytes.
std::ostream& operator<<(std::ostream& out, const MinFromKLineCase& c)
{
    return out << c.name;
}

class MinFromKLineReply : public testing::TestWithParam<MinFromKLineCase>
{
};

// Only the bars at the end that share the last bar's trading day become minutes. In
// LastTwoOnDifferentDays the bar before the last belongs to another day, so the run is one bar
// long and only time 570 is left.
TEST_P(MinFromKLineReply, KeepsTheLastTradingDaysTrailingRun)
{
    VornQtDataModuleQuoteResponseKLine kline;
    SetHeader(kline);
    kline.SetMsgID(Share::Msg_Quotation_RspKline);
    int64_t total = 0;
    for (const Bar& b : GetParam().bars) {
        auto fields = FilledKLine();
        fields.TradingDay = b.tradingDay;
        fields.Time = b.time;
        // Close and volume follow from the time, so the bars of a case differ, and the totals run
        // on across days: in TwoDays the first bar of the second day has volume 570 and total 958
        // + 959 + 570 = 2487.
        fields.ClosePrice = static_cast<double>(b.time) / 100;
        fields.Volume = b.time % 1000;
        total += fields.Volume;
        fields.TotalVolume = total;
        kline.AddContentItem(new VornQtDataModuleQuoteResponseKLineContent(fields));
    }

    // The header dumps below are compared without their last semicolon-separated piece, which
    // section(';', 0, -2) cuts off.
    const VornQtDataModuleQuoteResponseMin minutes(&kline);

    // The K-line reply's header comes along, its message id included.
    EXPECT_EQ(DumpReplyHeader(minutes).section(';', 0, -2), DumpReplyHeader(kline).section(';', 0, -2));
    std::vector<int64_t> times;
    for (const auto* item : minutes.GetResponseContentList()) {
        const auto* minute = dynamic_cast<const VornQtDataModuleQuoteResponseMinContent*>(item);
        ASSERT_NE(minute, nullptr);
        times.push_back(minute->GetTime());
        // Each minute is the conversion of the bar with its time.
        for (const auto* barItem : kline.GetResponseContentList()) {
            const auto* bar = dynamic_cast<const VornQtDataModuleQuoteResponseKLineContent*>(barItem);
            // Pairs a minute with its bar by time alone, so the times within one case have to be
            // different, even across trading days.
            if (bar->GetTime() == minute->GetTime()) {
                EXPECT_EQ(Dump(*minute), Dump(VornQtDataModuleQuoteResponseMinContent(bar)));
            }
        }
    }
    // Compares the order as well, and catches bars that were dropped or wrongly kept, which the
    // loop above cannot see.
    EXPECT_EQ(times, GetParam().expectedTimes);
}

INSTANTIATE_TEST_SUITE_P(
    Table, MinFromKLineReply,
    testing::Values(
        MinFromKLineCase{"Empty", {}, {}},
        MinFromKLineCase{"OneBar", {{20240102, 570}}, {570}},
        MinFromKLineCase{"OneDay", {{20240102, 570}, {20240102, 571}, {20240102, 572}}, {570, 571, 572}},
        MinFromKLineCase{"TwoDays",
                         {{20240102, 958}, {20240102, 959}, {20240103, 570}, {20240103, 571}, {20240103, 572}},
                         {570, 571, 572}},
        MinFromKLineCase{"LastTwoOnDifferentDays", {{20240102, 958}, {20240102, 959}, {20240103, 570}}, {570}},
        // Only the run at the end counts, not earlier bars of the same day.
        MinFromKLineCase{"DayReappearsAfterAnother",
                         {{20240103, 570}, {20240102, 959}, {20240103, 571}, {20240103, 572}},
                         {571, 572}},
        // The bars keep their order, whatever it is.
        MinFromKLineCase{"DescendingTimes", {{20240102, 900}, {20240103, 572}, {20240103, 571}}, {572, 571}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MinFromKLine, NullReplyGivesAnEmptyReplyWithDefaults)
{
    const VornQtDataModuleQuoteResponseMin minutes(static_cast<const VornQtDataModuleQuoteResponseKLine*>(nullptr));
    EXPECT_EQ(DumpReplyHeader(minutes), DumpReplyHeader(VornQtDataModuleQuoteResponseMin()));
}

} // namespace
