/*
 * Checks the texts the bridge adds to the chart's head row, in the pre-market view and in the view
 * of one past day. Each test feeds prices through the loopback servers, lists the expected items
 * from left to right and hands them to ExpectHeadRow, which compares them with the last texts in
 * the scene. Gaps and fonts are read from the bridge itself, so the tests pin the order, wording,
 * colours and joins of the items rather than fixed pixel positions.
 */
#include "BridgeFixture.h"
#include "MachineZone.h"

#include <QTimeZone>

using namespace BridgeTesting;
using KestTest::HttpRequestRecord;

namespace {

// Red and green mark values above and below the reference, and swap when the chart's rising-red
// setting is off. Grey marks a value equal to the reference and the pre-market labels; white is
// for the one-day labels, date and volume.
const VornQtGDIColor kRed(252, 68, 48, 255);
const VornQtGDIColor kGreen(0, 255, 0, 255);
const VornQtGDIColor kGrey(165, 166, 166, 255);
const VornQtGDIColor kWhite(244, 244, 245, 255);

// Measures with the item's own font and encoding, so the expected width follows whatever font the
// machine provides.
double WidthOf(const std::string& text, const VornQtGDITextElementAppearance& look)
{
    return look.font.GetStringWidth(text, look.encodedType);
}

// One head item as it should be drawn: its text, the space before it and its look.
struct Item
{
    std::string text;
    double gapBefore;
    // Points into the live bridge, so an item list must not be used after its bridge is gone.
    const VornQtGDITextElementAppearance* look;
    VornQtGDIColor color;
};

// The last texts the chart drew are the bridge's: each where the one before ends plus its gap,
// in the head row, in its colour.
void ExpectHeadRow(const ChartProbe& chart, double left, const std::vector<Item>& items)
{
    const std::vector<DrawnText> texts = Texts(chart);
    // Must stop here when too few texts were drawn: the index below is unsigned and would wrap
    // round.
    ASSERT_GE(texts.size(), items.size());
    double x = left;
    for (size_t i = 0; i < items.size(); ++i) {
        // Compares the tail of the list only: with 20 texts and 4 items, texts 16 to 19. The
        // chart's own texts before them are ignored.
        const DrawnText& drawn = texts[texts.size() - items.size() + i];
        const Item& item = items[i];
        SCOPED_TRACE(item.text);
        x += item.gapBefore;
        EXPECT_EQ(drawn.text, item.text);
        EXPECT_NEAR(drawn.rect.GetLeft(), x, 1e-9);
        EXPECT_NEAR(drawn.rect.GetWidth(), WidthOf(item.text, *item.look), 1e-9);
        EXPECT_EQ(drawn.rect.GetTop(), 0);
        EXPECT_EQ(drawn.rect.GetHeight(), chart.appearance.headHeight);
        EXPECT_EQ(drawn.color, item.color);
        // Advances by the drawn width, so each item is checked against where its neighbour really
        // ends.
        x += drawn.rect.GetWidth();
    }
}

} // namespace

TEST_F(BridgeTest, ThePreMarketHeadShowsTheDayHighAndLowInTheirColours)
{
    connectCenter();
    bridge = makeBridge(VornQtBridgeMinuteType_Intraday);
    // No Subscribe call is made here. The switch has to leave live subscriptions for both the
    // regular and the pre-market snapshot, since push fails for one that was never made.
    bridge->ChangeMinuteType(VornQtBridgeMinuteType_PreMarket);
    barrier();
    // The regular session's last price is the reference.
    push(vexaproto::Msg_Quotation_ReqDyna, "00700", vexaproto::Msg_Quotation_RspDyna, DynaBody(10));
    push(vexaproto::Msg_Quotation_ReqDynaPre, "00700", vexaproto::Msg_Quotation_RspDynaPre, DynaBody(10.1));

    struct Case
    {
        const char* name;
        bool risingRed;
        std::vector<double> prices;
        std::string high, low;
        VornQtGDIColor highColor, lowColor;
    };
    // In the last case the minutes hold only 10, so the high of 10.100 has to come from the
    // pre-market snapshot's last price, 10.1. The low of 10.000 equals the regular last price and
    // is therefore grey.
    const Case cases[] = {
        {"rising red", true, {9.8, 10.3, 10.1}, "10.300", "9.800", kRed, kGreen},
        {"rising green", false, {9.8, 10.3, 10.1}, "10.300", "9.800", kGreen, kRed},
        {"at the reference", true, {10, 10, 10}, "10.100", "10.000", kRed, kGrey},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        chart->SetIsChineseSpecial(c.risingRed);
        std::vector<ServerMinute> minutes;
        for (size_t n = 0; n < c.prices.size(); ++n)
            minutes.push_back({kToday, MinuteOf(kToday, int(n)) - 5 * 3600, c.prices[n]});
        // Every case sends the same three times, so its prices must take the place of the earlier
        // ones: the last case expects a low of 10.000, not the 9.800 from before.
        push(vexaproto::Msg_Quotation_ReqMinPre, "00700", vexaproto::Msg_Quotation_RspMinPre, MinuteBody(minutes));
        barrier();
        ASSERT_TRUE(bridge->dataSource->IsValid());
        const auto texts = Texts(*chart);
        EXPECT_NE(FindText(texts, "[盘前]"), nullptr);
        ExpectHeadRow(*chart, chart->GetHeadCustomizedDrawLeft(),
                      {{"最高", bridge->headStartGap, &bridge->highLabelText, kGrey},
                       {c.high, bridge->highValueGap, &bridge->riseValueText, c.highColor},
                       {"最低", bridge->lowBlockGap, &bridge->lowLabelText, kGrey},
                       {c.low, bridge->lowValueGap, &bridge->riseValueText, c.lowColor}});
    }

    // A taller head row, then none: the items follow the row and go with it.
    bridge->ShowHead(40);
    // The figures are still those of the last case. Nothing calls UpdateUI here, so ShowHead has
    // to bring about the redraw itself.
    ExpectHeadRow(*chart, chart->GetHeadCustomizedDrawLeft(),
                  {{"最高", bridge->headStartGap, &bridge->highLabelText, kGrey},
                   {"10.100", bridge->highValueGap, &bridge->riseValueText, kRed},
                   {"最低", bridge->lowBlockGap, &bridge->lowLabelText, kGrey},
                   {"10.000", bridge->lowValueGap, &bridge->riseValueText, kGrey}});
    bridge->HideHead();
    const auto hidden = Texts(*chart);
    EXPECT_EQ(FindText(hidden, "最高"), nullptr);

    // The intraday head has neither item.
    bridge->ShowHead(30);
    bridge->ChangeMinuteType(VornQtBridgeMinuteType_Intraday);
    // The regular minute subscription made by the switch must be at the server before push looks
    // for it.
    barrier();
    push(vexaproto::Msg_Quotation_ReqMin, "00700", vexaproto::Msg_Quotation_RspMin,
         MinuteBody(DayMinutes(kToday, 3)));
    barrier();
    ASSERT_TRUE(bridge->dataSource->IsValid());
    const std::vector<DrawnText> texts = Texts(*chart);
    EXPECT_EQ(FindText(texts, "最高"), nullptr);
    EXPECT_EQ(FindText(texts, "最低"), nullptr);
    EXPECT_EQ(FindText(texts, "[盘前]"), nullptr);
}

TEST_F(BridgeTest, TheOneDayHeadReadsDateCloseChangeHighLowAndVolume)
{
    const qint64 day = kToday - 10 * kDay; // 2024-02-27
    http.route("GET", "/v1/http", [](const HttpRequestRecord& r) {
        // Replies are dated with the day the bridge asks for, so a request for a wrong day would
        // show up as a wrong date in the head.
        const qint64 asked = QueryNumber(r, "starttime");
        if (QueryText(r, "servicetype") == "STATISTICS")
            return HistoryReply(StatisticsBody(asked, 10));
        // 241 minutes run from 10.00 to 12.40, and the volume adds up to 241 * 100 = 24100, drawn
        // as 2.41万 (万 is ten thousand).
        return HistoryReply(MinuteBody(DayMinutes(asked, 241, 10)));
    });
    connectCenter();
    bridge = std::make_unique<BridgeProbe>(chart.get(), center.get(), "HKSE", "00700", quint64(day));
    bridge->SetTimeZone(QTimeZone("Asia/Hong_Kong"));
    // The day is loaded without a Subscribe call; the chart getting its source is the sign that
    // the data is in.
    ASSERT_TRUE(waitFor([&] { return chart->GetDataSource() != nullptr; }));
    EXPECT_FALSE(chart->appearance.head.showName);
    EXPECT_FALSE(chart->multiDayEnabled);

    // Close 12.40 over the previous close 10: rising, so red; the low equals the reference.
    const BridgeProbe& b = *bridge;
    const std::vector<Item> withoutDate = {
        {"收盘:", 0, &b.labelText, kWhite},        {"12.40", b.labelGap, &b.riseValueText, kRed},
        {"涨跌幅:", b.itemGap, &b.labelText, kWhite}, {"24.00%", b.labelGap, &b.riseValueText, kRed},
        {"最高:", b.itemGap, &b.labelText, kWhite},  {"12.40", b.labelGap, &b.riseValueText, kRed},
        {"最低:", b.itemGap, &b.labelText, kWhite},  {"10.00", b.labelGap, &b.riseValueText, kGrey},
        {"成交:", b.itemGap, &b.labelText, kWhite},  {"2.41万", b.labelGap, &b.volumeValueText, kWhite},
    };
    std::vector<Item> withDate = {{"2024-02-27", 0, &b.dateText, kWhite}};
    withDate.insert(withDate.end(), withoutDate.begin(), withoutDate.end());
    // Without a date the close label opens the row at gap 0; behind the date it needs the usual
    // space between items.
    withDate[1].gapBefore = b.itemGap;
    ExpectHeadRow(*chart, chart->GetHeadCustomizedDrawLeft(), withDate);
    // The day is the market's date on a machine in any zone (Hong Kong's midnight is the
    // afternoon before in Los Angeles).
    for (const char* machine : {"America/Los_Angeles", "UTC"}) {
        SCOPED_TRACE(machine);
        MachineZone here(machine);
        // The scene keeps the texts of the last redraw, so the chart must draw again under the new
        // zone. In UTC this day starts at 16:00 on the 26th, and a date taken in the machine's
        // zone would read 2024-02-26.
        chart->UpdateUI(false);
        ExpectHeadRow(*chart, chart->GetHeadCustomizedDrawLeft(), withDate);
    }

    // Takes effect with the next redraw. The close label must then move to the left edge and leave
    // no space where the date was.
    bridge->showDate = false;
    chart->UpdateUI(false);
    ExpectHeadRow(*chart, chart->GetHeadCustomizedDrawLeft(), withoutDate);
}
