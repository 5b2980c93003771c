/*
 * Draws the K-line chart over generated bars and checks the outcome in two ways: by single pixels
 * of a grabbed image, or by the texts and lines held in the chart's scene when it is built with
 * useGraphics. ChartOn does the common set-up, and a test then changes the probe's fields
 * directly. Such a change shows only after a redraw, so UpdateUI, Paint or a method that redraws
 * by itself must run before the image or scene is read again. Texts and lines already taken from a
 * scene keep describing the earlier drawing.
 */
#include "KLineTrendFixture.h"
#include "MachineZone.h"
#include "MinuteTrendFixture.h"
#include "VornQtFinanceValueConvertor.h"
#include "VornQtMinuteTrendDrawHelpers.h"

#include <QDateTime>
#include <QSignalSpy>
#include <QTimeZone>
#include <gtest/gtest.h>

#include <memory>

using namespace KLineFixture;
using MinuteFixture::DrawnText;
using MinuteFixture::FindText;

namespace {

// Must stay equal to the colour ChartOn gives the chart, because gaps and hollow bodies are
// recognised by it.
const QColor Background(13, 14, 20);
const QColor RiseRed(252, 68, 48);
const QColor FallGreen(22, 168, 50);

// Returns a chart that is already shown at 620 x 370 and painted once. setUp runs before the chart
// is shown or has its source, so the first layout and drawing already follow what it changes. The
// source is passed as a bare pointer and stays owned by the caller, who must keep it alive while
// the chart draws.
std::unique_ptr<KLineTrendProbe> ChartOn(VornQtUIComponentKLineTrendDataSource* source, bool useGraphics = false,
                                         const std::function<void(KLineTrendProbe&)>& setUp = {})
{
    auto chart = std::make_unique<KLineTrendProbe>(VornQtGDIColor(13, 14, 20, 255), false, useGraphics);
    if (setUp)
        setUp(*chart);
    Show(*chart, 620, 370);
    chart->SetDataSource(source);
    Paint(*chart);
    return chart;
}

// Candles alone: no lines, marks or legends over them.
void CandlesOnly(KLineTrendProbe& chart)
{
    // The pixel tests compare exact colours, so anything drawn across a candle would make them
    // fail.
    chart.appearance.showIndexLines = false;
    chart.appearance.kLineArea.showHighestPriceMark = false;
    chart.appearance.kLineArea.showLowestPriceMark = false;
}

// Expected prices go through the convertor, so a comparison checks which value is shown and not
// how it is rounded.
std::string Price(double value, int decimals = 2)
{
    return VornQtFinanceValueConvertor::GetDoubleStringFromDoubleValue(value, decimals, false);
}

// Rising bars 0, 2, 4 … and falling bars 1, 3, 5 … between 10 and 11.
Bars AlternatingBars(int count)
{
    // All bars share the range 9.5 to 11.5 and a body from 10 to 11. One pixel row at 10.5
    // therefore crosses every body, and one at 11.3 crosses every upper shadow.
    Bars bars;
    for (int n = 0; n < count; ++n) {
        const bool rise = n % 2 == 0;
        bars.push_back(Bar(n, rise ? 10.0 : 11.0, 11.5, 9.5, rise ? 11.0 : 10.0));
    }
    return bars;
}

} // namespace

// Reads four pixels per candle: body edge, body middle, upper shadow and the gap to the next one.
// Only the body middle tells a hollow candle from a solid one, as both have a coloured edge.
TEST(KLineTrendDrawing, CandlesSitAtTheirSlotsHollowWhenRisingSolidWhenFalling)
{
    auto source = MakeSource(AlternatingBars(6));
    auto chart = ChartOn(source.get(), false, CandlesOnly);
    const QImage image = Grab(*chart);
    // The columns below are counted from a literal 66, so a moved origin has to stop the test
    // here.
    ASSERT_EQ(chart->xOrigin, 66);
    const int bodyMiddle = static_cast<int>((chart->kLineFrame.CalculatePositionY(10.5, chart->priceMax,
                                                                                  chart->priceMin)));
    const int shadow = static_cast<int>(chart->kLineFrame.CalculatePositionY(11.3, chart->priceMax, chart->priceMin));
    for (int k = 0; k < 6; ++k) {
        // Slots are 8 pixels apart: bar 3 starts at 66 + 24 = 90, has its middle and shadow at 92
        // and its gap at 96.
        const int left = 66 + 8 * k;
        const QColor colour = k % 2 == 0 ? RiseRed : FallGreen;
        EXPECT_EQ(image.pixelColor(left, bodyMiddle), colour) << "body edge of bar " << k;
        EXPECT_EQ(image.pixelColor(left + 2, bodyMiddle), k % 2 == 0 ? Background : FallGreen)
            << "body middle of bar " << k;
        EXPECT_EQ(image.pixelColor(left + 2, shadow), colour) << "upper shadow of bar " << k;
        EXPECT_EQ(image.pixelColor(left + 6, bodyMiddle), Background) << "gap after bar " << k;
    }
    // Column 116 is where the middle of a seventh candle would be.
    EXPECT_EQ(image.pixelColor(66 + 8 * 6 + 2, bodyMiddle), Background) << "no seventh bar";
}

TEST(KLineTrendDrawing, OnePixelCandlesAndMergedSlotsAreLines)
{
    // One pixel a bar, no gap: each bar a line in its own column.
    auto source = MakeSource(AlternatingBars(6));
    auto chart = ChartOn(source.get(), false, [](KLineTrendProbe& c) {
        CandlesOnly(c);
        c._SetScaleParameterIndex(6);
    });
    // Set once more after ChartOn has shown the chart and given it its source, so the checks do
    // not rely on the level surviving those steps.
    chart->_SetScaleParameterIndex(6);
    Paint(*chart);
    QImage image = Grab(*chart);
    // The row is used again for the merged bars further down. That works because those bars span
    // the same prices as these.
    const int bodyMiddle = static_cast<int>(chart->kLineFrame.CalculatePositionY(10.5, chart->priceMax, chart->priceMin));
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ(image.pixelColor(66 + k, bodyMiddle), k % 2 == 0 ? RiseRed : FallGreen) << "bar " << k;
    // Six bars fill columns 66 to 71, so 72 is the first empty one.
    EXPECT_EQ(image.pixelColor(72, bodyMiddle), Background);

    // Four bars a slot: bars 0 .. 3 rise, 4 .. 7 fall, 8 .. 9 rise.
    Bars bars;
    for (int n = 0; n < 10; ++n) {
        // Integer division groups the bars by four: bar 5 gives 5 / 4 = 1, which is odd, so it
        // falls. All bars of a slot go the same way, which leaves no doubt about the slot's
        // colour.
        const bool rise = (n / 4) % 2 == 0;
        bars.push_back(Bar(n, rise ? 10.0 : 11.0, 11.5, 9.5, rise ? 11.0 : 10.0));
    }
    auto merged = MakeSource(bars);
    chart->SetDataSource(merged.get());
    chart->_SetScaleParameterIndex(3);
    Paint(*chart);
    image = Grab(*chart);
    EXPECT_EQ(image.pixelColor(66, bodyMiddle), RiseRed);
    EXPECT_EQ(image.pixelColor(67, bodyMiddle), FallGreen);
    // The third slot holds only bars 8 and 9; an incomplete slot is still drawn.
    EXPECT_EQ(image.pixelColor(68, bodyMiddle), RiseRed);
    EXPECT_EQ(image.pixelColor(69, bodyMiddle), Background);
}

// Checks the mapping from x to bar at chosen points, including points outside the panes, and then
// the round trip from each shown bar to its x and back.
TEST(KLineTrendDrawing, PositionsAndBarsMapBothWays)
{
    auto source = MakeSource(WaveBars(300));
    auto chart = ChartOn(source.get());
    struct Case
    {
        const char* name;
        int level;
        double x; // from xOrigin
        // Offset of the expected bar from the first one shown. In a merged slot this is the slot's
        // newest bar, so slot 0 of four bars gives 3.
        long long fromStart;
    };
    // Level 12: slots 8 apart; level 3: slots 1 apart holding four bars each.
    const Case cases[] = {
        {"left of the panes", 12, -40, 0},
        {"left edge", 12, 0, 0},
        {"gap after the first candle", 12, 7.5, 0},
        {"end of the first slot", 12, 8, 0},
        {"second slot", 12, 8.1, 1},
        {"eleventh slot, candle middle", 12, 82.5, 10},
        {"last slot", 12, 8 * 68 + 2, 68},
        {"right edge", 12, 552, 68},
        {"far right", 12, 5000, 68},
        {"merged: first slot", 3, 0.5, 3},
        {"merged: second slot", 3, 1.5, 7},
        {"merged: last slot", 3, 551.5, 299},
    };
    // A slot owns its right edge: 8 still belongs to slot 0, while 8.1 belongs to slot 1.
    // Positions outside are held to the first or last slot, so -40 gives slot 0 and 5000 gives
    // slot 68.
    for (const Case& c : cases) {
        chart->_SetScaleParameterIndex(c.level);
        Paint(*chart);
        const long long index = chart->start + c.fromStart;
        // The newest slot may hold fewer bars than the others, so the expected index is capped at
        // the last bar.
        EXPECT_EQ(chart->_GetKLineDataIndexFromXPos(chart->xOrigin + c.x), std::min(index, chart->end)) << c.name;
    }
    // Every shown bar's centre maps back to it (merged: to its slot's newest bar).
    for (int level : {12, 3}) {
        chart->_SetScaleParameterIndex(level);
        Paint(*chart);
        // At least 1, because the count is used as a divisor below.
        const long long n = std::max(1, chart->appearance.kLineArea.mergeCount);
        for (long long i = chart->start; i <= chart->end; ++i) {
            // With four bars a slot and start 0, bar 5 gives (5 / 4 + 1) * 4 - 1 = 7, the newest
            // bar of the second slot. Without merging the result is the bar itself.
            const long long newest = std::min(chart->start + ((i - chart->start) / n + 1) * n - 1, chart->end);
            ASSERT_EQ(chart->_GetKLineDataIndexFromXPos(chart->_GetKLineXPosFromKLineIndex(i)), newest) << i;
        }
    }
}

TEST(KLineTrendDrawing, AxisTextsOfBothPanes)
{
    Bars bars = WaveBars(100);
    for (auto& bar : bars)
        bar.volume *= 10000; // 1000 .. 1370 hundreds of thousands: unit words
    auto source = MakeSource(bars);
    auto chart = ChartOn(source.get(), true);
    const std::vector<DrawnText> texts = MinuteFixture::Texts(chart->scene);
    // Looks a text up by where it stands, not by what it says, so a wrong value is reported as
    // such. The centre is compared with a small tolerance because it comes from floating point
    // sums.
    auto find = [&](double left, double centreY, int alignment) -> const DrawnText* {
        for (const DrawnText& t : texts)
            if (t.rect.GetLeft() == left && t.alignment == alignment
                && std::abs((t.rect.GetTop() + t.rect.GetBottom()) / 2 - centreY) < 1e-9)
                return &t;
        return nullptr;
    };
    // Price pane: range ends at top and bottom of the margin column, nine rows between.
    const VornQtGDIRect& outer = chart->kLineFrame.outerRect;
    const VornQtGDIRect& inner = chart->kLineFrame.innerRect;
    // The texts for the two range ends have rectangles centred on the middle of the pane, so only
    // the top or bottom alignment tells them apart.
    const DrawnText* top = find(0, outer.GetTop() + outer.GetHeight() / 2, Qt::AlignRight | Qt::AlignTop);
    ASSERT_TRUE(top);
    EXPECT_EQ(top->text, Price(chart->priceMax));
    EXPECT_EQ(top->rect.GetWidth(), 65);
    // The first, middle and last of the nine rows. Row k stands k tenths down the pane and shows
    // the highest price less k tenths of the range, so row 5 shows the middle price.
    for (int k : {1, 5, 9}) {
        const DrawnText* row = find(0, inner.GetTop() + k * (inner.GetHeight() / 10), Qt::AlignRight | Qt::AlignVCenter);
        ASSERT_TRUE(row) << k;
        EXPECT_EQ(row->text, Price(chart->priceMax - k * (chart->priceMax - chart->priceMin) / 10)) << k;
    }
    // Volume pane: from 0 to the highest volume, in 万 above 10,000.
    const VornQtGDIRect& volumeOuter = chart->indexFrame.outerRect;
    const VornQtGDIRect& volumeInner = chart->indexFrame.innerRect;
    const DrawnText* volumeTop =
        find(0, volumeOuter.GetTop() + volumeOuter.GetHeight() / 2, Qt::AlignRight | Qt::AlignTop);
    const DrawnText* volumeBottom =
        find(0, volumeOuter.GetTop() + volumeOuter.GetHeight() / 2, Qt::AlignRight | Qt::AlignBottom);
    ASSERT_TRUE(volumeTop && volumeBottom);
    // The highest volume is cut to a whole number before formatting, so the expected text needs
    // the same cast.
    EXPECT_EQ(volumeTop->text, VornQtFinanceValueConvertor::GetVolumeString(static_cast<long long>(chart->indexMax), 2));
    EXPECT_NE(volumeTop->text.find("万"), std::string::npos);
    EXPECT_EQ(volumeBottom->text, "0");
    // The lower pane is split into quarters. Two quarters down is its middle, and because the axis
    // starts at 0 the value there is half the maximum.
    const DrawnText* middle = find(0, volumeInner.GetTop() + 2 * (volumeInner.GetHeight() / 4), Qt::AlignRight | Qt::AlignVCenter);
    ASSERT_TRUE(middle);
    EXPECT_EQ(middle->text, VornQtFinanceValueConvertor::GetVolumeString(static_cast<long long>(chart->indexMax / 2), 2));

    // Other indicators: two decimals.
    chart->ChangeDecisionIndex(KLineDecisionIndexKDJ);
    // find still searches the texts taken before the indicator changed, so the new scene gets its
    // own list and its own loop.
    const std::vector<DrawnText> kdj = MinuteFixture::Texts(chart->scene);
    bool found = false;
    for (const DrawnText& t : kdj)
        found = found || (t.alignment == (Qt::AlignRight | Qt::AlignTop) && t.text == Price(chart->indexMax));
    EXPECT_TRUE(found);
}

// Without a cross line the legends show the newest bar's values; with one they show those of the
// crossed bar. The cross line is switched on by setting the probe's fields, with no mouse events
// involved.
TEST(KLineTrendDrawing, LegendsOfTheLastBarAndOfTheCrossedBar)
{
    auto source = MakeSource(WaveBars(100));
    // Wide enough for all six moving averages.
    auto chart = ChartOn(source.get(), true);
    // ChartOn shows the chart 620 wide, where the later averages are left out, so it is widened
    // and painted again before the texts are read.
    Show(*chart, 1200, 370);
    Paint(*chart);
    const auto& last = *chart->itemAt[99];
    std::vector<DrawnText> texts = MinuteFixture::Texts(chart->scene);
    const DrawnText* description = FindText(texts, "MA(5,10,20,30,60,120)");
    ASSERT_TRUE(description);
    // The legend starts after the 65 wide axis column, the instrument's name and a gap of 10.
    EXPECT_DOUBLE_EQ(description->rect.GetLeft(), 65 + chart->headNameWidth + 10);
    // FindText is given only the label and returns the whole text, so the value behind the label
    // can be compared.
    const DrawnText* ma5 = FindText(texts, "MA5:");
    ASSERT_TRUE(ma5);
    EXPECT_EQ(ma5->text, "MA5:" + Price(last.maValues.at(5).value));
    EXPECT_EQ(ma5->color, VornQtGDIColor(71, 164, 230, 255));
    EXPECT_EQ(FindText(texts, "MA120:")->text, "MA120:--"); // 100 bars: still warming up
    EXPECT_EQ(FindText(texts, "MA60:")->color, VornQtGDIColor(255, 51, 51, 255));
    ASSERT_TRUE(FindText(texts, "VOL(5,10,20)"));
    // The volume legend sits in the gap above its pane.
    const DrawnText* volume = FindText(texts, "VOL(5,10,20)");
    // The legend's rectangle starts 20 above the top of the lower pane.
    EXPECT_DOUBLE_EQ(volume->rect.GetTop(), chart->indexFrame.outerRect.GetTop() - 20);

    // Crossed on bar 33: its values; bars inside the warm-up read "--".
    chart->crossLineOn = true;
    chart->crossLinesVisible = true;
    chart->crossPoint = VornQtGDIPointF(200, 100);
    // Bar 33 has only 34 bars up to and including itself: enough for MA5, too few for MA60.
    chart->crossIndex = 33; // MA60 not yet valid
    chart->UpdateUI(false);
    texts = MinuteFixture::Texts(chart->scene);
    const auto& crossed = *chart->itemAt[33];
    EXPECT_EQ(FindText(texts, "MA5:")->text, "MA5:" + Price(crossed.maValues.at(5).value));
    EXPECT_EQ(FindText(texts, "MA60:")->text, "MA60:--");
    // The moving averages of price and of volume both have an MA5 legend, so two is the right
    // count. More would mean that the last bar's legend was drawn along with the crossed bar's.
    int ma5Legends = 0;
    for (const DrawnText& t : texts)
        ma5Legends += t.text.rfind("MA5:", 0) == 0;
    EXPECT_EQ(ma5Legends, 2) << "one in each pane, not the last bar's as well";

    // The cross line stays on through the change of indicator, so the new legend must again show
    // bar 33 and not the last bar.
    chart->ChangeDecisionIndex(KLineDecisionIndexMACD);
    texts = MinuteFixture::Texts(chart->scene);
    EXPECT_EQ(FindText(texts, "DIFF:")->text, "DIFF:" + Price(crossed.macdDiff.value));
    EXPECT_EQ(FindText(texts, "DEA:")->text, "DEA:" + Price(crossed.macdDea.value));
    EXPECT_EQ(FindText(texts, "MACD:")->text, "MACD:" + Price(crossed.macd.value));
    ASSERT_TRUE(FindText(texts, "MACD(12,26,9)"));
}

// Gives bar 60 prices at known distances from the previous close, so that the sign, colour and
// amount of each row are known beforehand. It runs for two markets because the label of the
// closing price depends on the market.
TEST(KLineTrendDrawing, DetailPanelRows)
{
    Bars bars = WaveBars(100);
    auto bar = std::next(bars.begin(), 60);
    // Bar 59's close is the reference for the panel's colours and for both change rows.
    const double preClose = std::prev(bar)->closePrice;
    bar->openPrice = preClose - 0.10;
    bar->closePrice = preClose + 0.25;
    bar->highestPrice = preClose + 0.30;
    bar->lowestPrice = preClose - 0.20;
    bar->volume = 2345678;
    for (const char* market : {"SH", "HKEX"}) {
        auto source = MakeSource(bars);
        // The instrument is set before the source is attached, so the first drawing already knows
        // the market.
        auto chart = ChartOn(source.get(), true, [&](KLineTrendProbe& c) { c.ChangeInstrument(market, "00700"); });
        chart->crossLineOn = true;
        chart->crossIndex = 60;
        chart->crossPoint = VornQtGDIPointF(200, 100);
        chart->UpdateUI(false);
        const std::vector<DrawnText> texts = MinuteFixture::Texts(chart->scene);
        // A label and its value are separate texts, the value drawn right after its label. Null
        // means that the label was not found.
        auto valueAfter = [&](const std::string& label) -> const DrawnText* {
            for (size_t i = 0; i + 1 < texts.size(); ++i)
                if (texts[i].text == label)
                    return &texts[i + 1];
            return nullptr;
        };
        const bool hongKong = std::string(market) == "HKEX";
        EXPECT_EQ(FindText(texts, "结算") != nullptr, hongKong) << market;
        EXPECT_EQ(FindText(texts, "收盘") != nullptr, !hongKong) << market;
        const DrawnText* close = valueAfter(hongKong ? "结算" : "收盘");
        ASSERT_TRUE(close) << market;
        EXPECT_EQ(close->text, Price(preClose + 0.25));
        EXPECT_EQ(close->color, VornQtGDIColor(252, 68, 48, 255)); // above the previous close
        // The open is 0.10 below the previous close. The panel's green is a brighter one than the
        // candles' FallGreen.
        EXPECT_EQ(valueAfter("开盘")->color, VornQtGDIColor(0, 255, 0, 255));
        EXPECT_EQ(valueAfter("涨跌额")->text, "+" + Price(0.25));
        // The percentage is the change divided by the previous close, not by the bar's own open.
        EXPECT_EQ(valueAfter("涨跌幅")->text,
                  VornQtFinanceValueConvertor::GetPercentageString(0.25 / preClose * 100, 2, true));
        // 2345678 / 10000 = 234.5678, rounded to two decimals.
        EXPECT_EQ(valueAfter("成交量")->text, "234.57万");
        EXPECT_EQ(valueAfter("最低")->text, Price(preClose - 0.20));
        // Bar 60 stands in the left half of the view (31 .. 99): the panel is on the right.
        EXPECT_GT(close->rect.GetLeft(), 300);
    }
}

// Bar 0 has no bar before it to take a close from. Its change is then counted from its own open:
// 10.20 - 10.00 = +0.20.
TEST(KLineTrendDrawing, FirstBarUsesItsOwnOpenAsPreviousClose)
{
    Bars bars = WaveBars(30);
    bars.front().openPrice = 10.00;
    bars.front().closePrice = 10.20;
    bars.front().highestPrice = 10.3;
    bars.front().lowestPrice = 9.9;
    auto source = MakeSource(bars);
    auto chart = ChartOn(source.get(), true);
    chart->crossLineOn = true;
    chart->crossIndex = 0;
    chart->crossPoint = VornQtGDIPointF(100, 100);
    chart->UpdateUI(false);
    const std::vector<DrawnText> texts = MinuteFixture::Texts(chart->scene);
    bool found = false;
    for (size_t i = 0; i + 1 < texts.size(); ++i)
        found = found || (texts[i].text == "涨跌额" && texts[i + 1].text == "+0.20");
    EXPECT_TRUE(found);
}

// A full redraw asks for earlier bars when the first bar shown has index 20 or less; a paint-only
// update does not ask, however far the chart is scrolled.
TEST(KLineTrendDrawing, EarlierHistoryIsAskedOnFullRedrawsNearTheOldestBar)
{
    struct Case
    {
        const char* name;
        int bars;
        // Bars scrolled back from the newest. With 300 bars and 69 slots the first bar shown is
        // 231 less the offset: 211 gives 20, which asks, and 210 gives 21, which does not.
        int scrollOffset;
        bool full;
        bool asked;
    };
    // 69 slots at 620 x 370.
    const Case cases[] = {
        {"all bars fit, full", 30, 0, true, true},
        {"all bars fit, paint only", 30, 0, false, false},
        {"newest of many, full", 300, 0, true, false},
        {"scrolled to start 20, full", 300, 211, true, true},
        {"scrolled to start 21, full", 300, 210, true, false},
        {"scrolled to the oldest, paint only", 300, 250, false, false},
    };
    for (const Case& c : cases) {
        auto source = MakeSource(WaveBars(c.bars));
        auto chart = ChartOn(source.get());
        chart->scrollOffset = c.scrollOffset;
        // Attached only after ChartOn, so a request sent during the first drawing is not counted.
        QSignalSpy asked(chart.get(), &VornQtUIComponentKLineTrend::Signal_Vorn_UIComponent_KLineTrend_GetEarlierHisKLine);
        chart->UpdateUI(c.full);
        Paint(*chart);
        // Exactly one request also means that the Paint after a full update adds no second one.
        EXPECT_EQ(asked.count(), c.asked ? 1 : 0) << c.name;
    }
}

TEST(KLineTrendDrawing, WithoutBarsOnlyTheFrames)
{
    auto empty = MakeSource({});
    auto chart = ChartOn(empty.get(), true);
    const std::vector<DrawnText> texts = MinuteFixture::Texts(chart->scene);
    // Not even the "0" at the foot of the volume axis is drawn when there are no bars.
    EXPECT_TRUE(texts.empty());
    // Four borders per pane plus the grid: nine rows and three rows.
    EXPECT_EQ(MinuteFixture::Lines(chart->scene).size(), 4u + 9u + 4u + 3u);
}

// The date row hangs under the lowest visible pane. With the lower pane gone it has to move up to
// the price pane's bottom edge, and the volume legend disappears with its pane.
TEST(KLineTrendDrawing, WithTheLowerPaneHiddenTheTimeRangeSitsUnderThePricePane)
{
    auto source = MakeSource(WaveBars(40));
    auto chart = ChartOn(source.get(), true, [](KLineTrendProbe& c) { c.appearance.showIndexPane = false; });
    // 370 - 30 - 20 for the pane alone.
    EXPECT_EQ(chart->kLineFrame.outerRect.GetHeight(), 320);
    const std::vector<DrawnText> texts = MinuteFixture::Texts(chart->scene);
    const DrawnText* first = FindText(texts, "2024-01-02");
    ASSERT_TRUE(first);
    EXPECT_EQ(first->rect.GetTop(), chart->kLineFrame.outerRect.GetBottom());
    EXPECT_FALSE(FindText(texts, "VOL("));
}

// Minute bars name their market's clock on a machine in any zone: Hong Kong's and New York's
// first bar of 2 January is 09:30, not 17:30 or 06:30 of the machine.
TEST(KLineTrendDrawing, MinuteBarsShowTheMarketsClockWhateverTheMachinesZone)
{
    for (const char* market : {"Asia/Hong_Kong", "America/New_York"}) {
        const QTimeZone zone(market);
        // The same wall clock time is a different timestamp in each market, so it is built in the
        // market's zone.
        const qint64 open = QDateTime(QDate(2024, 1, 2), QTime(9, 30), zone).toSecsSinceEpoch();
        Bars bars = WaveBars(40);
        qint64 minute = open;
        for (auto& bar : bars) {
            // The trading day is midnight in the market's zone. On a machine further west that
            // moment still falls on the day before.
            bar.tradingDay = QDateTime(QDate(2024, 1, 2), QTime(0, 0), zone).toSecsSinceEpoch();
            bar.time = minute;
            minute += 60;
        }
        auto source = MakeSource(bars);
        // Only minute periods are expected to show a time behind the date.
        source->periodType = KLinePeriodMin1;
        // The zone comes with the source's static data; the bars themselves carry plain
        // timestamps.
        source->staticData.timeZone = zone;
        for (const char* machine : {"America/Los_Angeles", "UTC", "Asia/Hong_Kong"}) {
            SCOPED_TRACE(std::string(market) + " on " + machine);
            // Created before the chart, so that the chart is both built and drawn under this zone.
            MachineZone here(machine);
            auto chart = ChartOn(source.get(), true);
            const std::vector<DrawnText> texts = MinuteFixture::Texts(chart->scene);
            // Bars are one minute apart, so the first one shown is chart->start minutes after
            // 09:30. The last of the 40 bars is 39 minutes after the open, at 10:09.
            const QString first = QTime(9, 30).addSecs(60 * int(chart->start)).toString("hh:mm");
            EXPECT_TRUE(FindText(texts, "2024-01-02 " + first.toStdString())) << first.toStdString();
            EXPECT_TRUE(FindText(texts, "2024-01-02 10:09"));
        }
    }
}

TEST(KLineTrendDrawing, PositionCostLineOnlyInsideTheRange)
{
    const QColor pink(232, 113, 219);
    // 10 lies within the prices of the generated bars and 30 far above them. A cost outside the
    // range must leave no line at all, not one held at the pane's edge.
    for (double cost : {10.0, 30.0}) {
        auto source = MakeSource(WaveBars(60));
        source->hasPositionCost = true;
        source->positionCost = cost;
        auto chart = ChartOn(source.get(), true);
        // The cost line is the only one expected in this pink, so its colour is enough to pick it
        // out.
        const auto lines = MinuteFixture::LinesOf(MinuteFixture::Lines(chart->scene), pink);
        if (cost == 10.0) {
            ASSERT_EQ(lines.size(), 1u);
            EXPECT_DOUBLE_EQ(lines[0].line.y1(),
                             chart->kLineFrame.CalculatePositionY(10.0, chart->priceMax, chart->priceMin));
            int labels = 0;
            for (const DrawnText& t : MinuteFixture::Texts(chart->scene))
                labels += t.color == VornQtGDIColor(232, 113, 219, 255) && t.text == "10.00";
            EXPECT_EQ(labels, 1);
        } else {
            EXPECT_TRUE(lines.empty());
        }
    }
}

// Finds the MACD bars in the scene by their shape and maps each back to its data, so colour and
// sign are compared bar by bar.
TEST(KLineTrendDrawing, MACDBarsFromTheZeroLineByTheirSign)
{
    auto source = MakeSource(WaveBars(60));
    auto chart = ChartOn(source.get(), true, [](KLineTrendProbe& c) { c.ChangeDecisionIndex(KLineDecisionIndexMACD); });
    const auto lines = MinuteFixture::Lines(chart->scene);
    const double zero = chart->indexFrame.CalculatePositionY(0, chart->indexMax, chart->indexMin);
    int rising = 0;
    int falling = 0;
    for (const auto& line : lines) {
        // A MACD bar is a vertical line whose first end lies exactly on the zero line. This skips
        // the grid, the borders and the indicator curves.
        if (line.line.y1() != zero || line.line.x1() != line.line.x2())
            continue;
        // The line's x leads back to its bar through the chart's own mapping, which ties the
        // colour found to the value it stands for.
        const long long index = chart->_GetKLineDataIndexFromXPos(line.line.x1());
        const double macd = chart->itemAt[index]->macd.value;
        if (line.color == RiseRed) {
            ++rising;
            EXPECT_GT(macd, 0) << index;
        } else if (line.color == FallGreen) {
            ++falling;
            EXPECT_LT(macd, 0) << index;
        }
    }
    // Both colours have to occur, otherwise one of the sign checks above would never have run.
    EXPECT_GT(rising, 0);
    EXPECT_GT(falling, 0);
    // Bar 0's MACD is exactly 0: no bar for it.
    EXPECT_EQ(rising + falling, 59);
}

TEST(KLineTrendDrawing, DividendMarksAreDrawnAndRemembered)
{
    auto source = MakeSource(WaveBars(60));
    // Flagged before ChartOn, so the first painting already finds the dividend.
    std::next(source->kLineData.items.begin(), 50)->hasDividend = true;
    // The test brings its own mark, a plain yellow square of 10 pixels, so it can be recognised by
    // colour in the image.
    auto chart = ChartOn(source.get(), false, [](KLineTrendProbe& c) {
        QPixmap mark(10, 10);
        mark.fill(Qt::yellow);
        c.dividendImage = mark;
        c.dividendImageWidth = 10;
    });
    ASSERT_EQ(chart->dividendMarks.size(), 1u);
    // A copy: the repaint below rebuilds the marks.
    const auto mark = chart->dividendMarks.at(Day(50));
    EXPECT_EQ(mark.index, 50);
    const double centre = chart->_GetKLineXPosFromKLineIndex(50);
    EXPECT_DOUBLE_EQ(mark.rect.GetLeft() + mark.rect.GetWidth() / 2, centre);
    // The mark hangs 15 below the chart's lowest price, not below the low of bar 50 itself.
    EXPECT_DOUBLE_EQ(mark.rect.GetTop(),
                     chart->kLineFrame.CalculatePositionY(chart->lowestPrice, chart->priceMax, chart->priceMin) + 15);
    const QImage image = Grab(*chart);
    // Five pixels down is the middle of the 10 pixel mark, well away from its edges.
    EXPECT_EQ(image.pixelColor(static_cast<int>(centre), static_cast<int>(mark.rect.GetTop()) + 5), QColor(Qt::yellow));
}

TEST(KLineTrendDrawing, LegendItemsThatWouldBeCutAtTheRightEdgeAreLeftOut)
{
    auto source = MakeSource(WaveBars(100));
    auto chart = ChartOn(source.get(), true); // 620 wide: room for a few moving averages only
    const std::vector<DrawnText> texts = MinuteFixture::Texts(chart->scene);
    ASSERT_TRUE(FindText(texts, "MA5:"));
    // MA120 is the last of the six averages, so it is the one certain to be missing when room runs
    // out.
    EXPECT_FALSE(FindText(texts, "MA120:"));
    for (const DrawnText& t : texts)
        EXPECT_LE(t.rect.GetRight(), 620) << t.text;
}

namespace {

// Counts texts equal to the whole string, unlike FindText, which is content with a label. A date
// followed by a time would not count.
int CountOf(const std::vector<DrawnText>& texts, const std::string& text)
{
    int n = 0;
    for (const DrawnText& t : texts)
        n += t.text == text;
    return n;
}

} // namespace

// A tag standing in the axis column (the position cost) and the cross line's date label stand
// over the texts they would cover: an axis value or a date of the time range under them is
// left out rather than drawn into them.
TEST(KLineTrendDrawing, TagsAndTheCrossDateLeaveOutTheTextsTheyWouldCover)
{
    auto source = MakeSource(WaveBars(60));
    auto chart = ChartOn(source.get(), true);
    // Counts the price axis rows between the range ends. The lower pane's rows have the same left
    // edge and alignment, so the limit at the price pane's bottom is what keeps them out.
    auto axisRows = [&](const std::vector<DrawnText>& texts) {
        int n = 0;
        for (const DrawnText& t : texts)
            n += t.rect.GetLeft() == 0 && t.alignment == (Qt::AlignRight | Qt::AlignVCenter)
                && t.rect.GetBottom() <= chart->kLineFrame.outerRect.GetBottom();
        return n;
    };
    // All nine rows must be there first, or the count of eight further down would prove nothing.
    ASSERT_EQ(axisRows(MinuteFixture::Texts(chart->scene)), 9);

    // The cost on the price of the third row.
    const double cost = chart->priceMax - 3 * (chart->priceMax - chart->priceMin) / 10;
    source->hasPositionCost = true;
    source->positionCost = cost;
    // The cost was added after the first drawing, so the source is handed over again and
    // everything is redrawn.
    chart->SetDataSource(source.get());
    chart->UpdateUI(true);
    Paint(*chart);
    std::vector<DrawnText> texts = MinuteFixture::Texts(chart->scene);
    const DrawnText* tag = nullptr;
    // The tag shares the axis column with the rows but is centred, and that alignment identifies
    // it.
    for (const DrawnText& t : texts)
        if (t.rect.GetLeft() == 0 && t.alignment == Qt::AlignCenter)
            tag = &t;
    ASSERT_TRUE(tag);
    EXPECT_EQ(tag->text, Price(cost));
    for (const DrawnText& t : texts) {
        if (t.alignment == (Qt::AlignRight | Qt::AlignVCenter)) {
            EXPECT_FALSE(VornQtMinuteTrendDraw::Overlap(t.rect, tag->rect)) << t.text << " under the tag";
        }
    }
    // Only the covered row goes; its neighbours must stay.
    EXPECT_EQ(axisRows(texts), 8);

    // The cross line on the first bar shown: its date label stands where the range's first date is.
    chart->crossLineOn = true;
    chart->crossLinesVisible = true;
    chart->crossIndex = chart->start;
    // The cross line's x is the centre of the first bar shown, which puts its date label at the
    // left end of the date row.
    chart->crossPoint = VornQtGDIPointF(chart->_GetKLineXPosFromKLineIndex(chart->start), 100);
    chart->UpdateUI(false);
    texts = MinuteFixture::Texts(chart->scene);
    // The time range's dates are drawn into the whole row under the panes.
    const double rowWidth = chart->indexFrame.outerRect.GetWidth();
    // Holds only the time range's own dates. The cross line's label shows the same date but does
    // not fill the row's width, so it stays out.
    std::vector<DrawnText> range;
    for (const DrawnText& t : texts)
        if (t.rect.GetWidth() == rowWidth && t.rect.GetTop() == chart->indexFrame.outerRect.GetBottom())
            range.push_back(t);
    const std::string first = VornQtFinanceValueConvertor::GetTimeStringFromTimeStamp(
        chart->itemAt[chart->start]->time, VornQtFinanceTimeFormatDate, VornQtFinanceDateSperatorFormatDash);
    const std::string last = VornQtFinanceValueConvertor::GetTimeStringFromTimeStamp(
        chart->itemAt[chart->end]->time, VornQtFinanceTimeFormatDate, VornQtFinanceDateSperatorFormatDash);
    EXPECT_EQ(CountOf(range, first), 0) << "under the cross line's date";
    EXPECT_EQ(CountOf(range, last), 1) << "the range's other end stays";
    // Counted over all texts: the date is gone from the time range but still appears twice
    // elsewhere.
    EXPECT_EQ(CountOf(texts, first), 2) << "the cross line's date and the detail panel's";
}
