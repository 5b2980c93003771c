/*
 * Builds minute-trend test data and reads back what a chart drew. MakeSource and AddHistoryDays
 * fill a data source through AppendDay, which stamps its items with TradingDay and MinuteTime.
 * Once a test has given a chart its data, Show or Paint makes it draw. Grab then returns pixels,
 * while Texts, Lines and Paths copy the scene's elements into plain structs that FindText and
 * LinesOf search.
 */
#include "MinuteTrendFixture.h"

#include "VornQtGDILayerLineElement.h"
#include "VornQtGDILayerPathElement.h"
#include "VornQtGDILayerTextElement.h"
#include "VornQtGDIScene.h"

#include <QCoreApplication>
#include <QPen>
#include <QTest>

#include <ctime>

namespace MinuteFixture {

long long TradingDay(int day)
{
    std::tm tm {};
    // mktime counts years from 1900 and months from 0, so 2 is March.
    tm.tm_year = 2024 - 1900;
    tm.tm_mon = 2;
    tm.tm_mday = day;
    // A negative value lets mktime work out daylight saving for that date itself.
    tm.tm_isdst = -1;
    return static_cast<long long>(std::mktime(&tm));
}

long long MinuteTime(int day, int n)
{
    // 120 morning minutes from 09:30, then the afternoon from 13:00.
    const int minutesAfterMidnight = n < 120 ? 9 * 60 + 30 + n : 13 * 60 + (n - 120);
    // Minute 119 gives 11:29, 120 jumps to 13:00 and 239 gives 14:59.
    return TradingDay(day) + minutesAfterMidnight * 60;
}

void AppendDay(std::list<VornQtUIComponentInstrumentMinuteDataItem>& items, int day,
               const std::vector<MinuteSpec>& minutes)
{
    // Both totals start at zero on each call, so one call should carry a whole day. Two minutes of
    // 100 at 10.0 store volumes 100 and 200, amounts 1000 and 2000.
    long long volume = 0;
    double amount = 0;
    for (size_t n = 0; n < minutes.size(); ++n) {
        volume += minutes[n].volume;
        amount += minutes[n].price * static_cast<double>(minutes[n].volume);
        VornQtUIComponentInstrumentMinuteDataItem item;
        item.tradingDay = TradingDay(day);
        item.time = MinuteTime(day, static_cast<int>(n));
        item.price = minutes[n].price;
        item.volume = volume;
        item.amount = amount;
        items.push_back(item);
    }
}

std::vector<MinuteSpec> FlatMinutes(int count, double price, long long volume)
{
    return std::vector<MinuteSpec>(static_cast<size_t>(count), MinuteSpec {price, volume});
}

std::unique_ptr<VornQtUIComponentMinuteTrendDataSource> MakeSource(const std::vector<MinuteSpec>& current)
{
    auto source = std::make_unique<VornQtUIComponentMinuteTrendDataSource>();
    VornQtUIComponentInstrumentStaticData& s = source->staticData;
    s.instrumentCode = "600000";
    s.instrumentName = "浦发银行";
    s.instrumentType = 2;
    s.priceDecimalCount = 2;
    s.preClosePrice = 10.0;
    // These sessions must agree with the lunch break built into MinuteTime.
    s.tradeTimeList = {930, 1130, 1300, 1500};
    // back() is undefined on an empty vector, so a source without minutes takes the pre-close
    // price.
    source->dynamicData.latestPrice = current.empty() ? 10.0 : current.back().price;
    source->dynamicData.tradingDay = TradingDay(8);
    AppendDay(source->minuteData.currentItems, 8, current);
    return source;
}

void AddHistoryDays(VornQtUIComponentMinuteTrendDataSource& source, int days, double price)
{
    // History starts on the 4th and MakeSource puts the current day on the 8th, so more than four
    // days would overlap it.
    for (int d = 0; d < days; ++d)
        AppendDay(source.minuteData.historyItems, 4 + d, FlatMinutes(240, price));
}

void Show(VornQtUIComponentMinuteTrend& chart, int width, int height)
{
    chart.resize(width, height);
    chart.show();
    // A timeout only warns, and the test carries on with an unexposed chart.
    if (!QTest::qWaitForWindowExposed(&chart))
        qWarning("chart not exposed");
    QCoreApplication::processEvents();
}

void Paint(VornQtUIComponentMinuteTrend& chart)
{
    chart.repaint();
    QCoreApplication::processEvents();
}

QImage Grab(VornQtUIComponentMinuteTrend& chart)
{
    // One fixed pixel format keeps images comparable whatever format the platform's pixmap has.
    return chart.grab().toImage().convertToFormat(QImage::Format_ARGB32);
}

std::vector<DrawnText> Texts(const MinuteTrendProbe& chart)
{
    return Texts(chart.scene);
}

std::vector<DrawnLine> Lines(const MinuteTrendProbe& chart)
{
    return Lines(chart.scene);
}

std::vector<DrawnPath> Paths(const MinuteTrendProbe& chart)
{
    return Paths(chart.scene);
}

std::vector<DrawnText> Texts(const QGraphicsScene* scene)
{
    std::vector<DrawnText> texts;
    // Ascending order lists the bottom item first, and the cast skips other element types.
    for (QGraphicsItem* item : scene->items(Qt::AscendingOrder))
        if (auto* text = dynamic_cast<VornQtGDILayerTextElement*>(item))
            texts.push_back({text->text, text->rect, text->appearance.textColor, text->appearance.alignment});
    return texts;
}

std::vector<DrawnLine> Lines(const QGraphicsScene* scene)
{
    std::vector<DrawnLine> lines;
    for (QGraphicsItem* item : scene->items(Qt::AscendingOrder))
        if (auto* line = dynamic_cast<VornQtGDILayerLineElement*>(item))
            lines.push_back({line->line(), line->pen().color(), line->pen().style()});
    return lines;
}

std::vector<DrawnPath> Paths(const QGraphicsScene* scene)
{
    std::vector<DrawnPath> paths;
    for (QGraphicsItem* item : scene->items(Qt::AscendingOrder))
        if (auto* path = dynamic_cast<VornQtGDILayerPathElement*>(item))
            paths.push_back({path->path(), path->pen().color(), path->brush()});
    return paths;
}

const DrawnText* FindText(const std::vector<DrawnText>& texts, const std::string& prefix)
{
    for (const DrawnText& text : texts)
        if (text.text.compare(0, prefix.size(), prefix) == 0)
            return &text;
    return nullptr;
}

std::vector<DrawnLine> LinesOf(const std::vector<DrawnLine>& lines, const QColor& color)
{
    std::vector<DrawnLine> found;
    for (const DrawnLine& line : lines)
        if (line.color == color)
            found.push_back(line);
    return found;
}

} // namespace MinuteFixture
