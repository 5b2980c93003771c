/*
 * Builds repeatable daily bars and a data source for K-line chart tests, then drives a chart by
 * showing it, repainting it, capturing it and sending it mouse events. Bars are dated by day
 * number, gathered into lists and moved into a fresh source that the caller owns. Positions come
 * from the chart's own geometry and can be passed on as mouse events.
 */
#include "KLineTrendFixture.h"

#include <QApplication>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QTest>

#include <cmath>
#include <ctime>

namespace KLineFixture {

long long Day(int n)
{
    std::tm tm {};
    tm.tm_year = 2024 - 1900;
    tm.tm_mon = 0;
    // mktime normalises days past the month's end: n = 30 gives 32 January, which becomes 1
    // February.
    tm.tm_mday = 2 + n;
    // A negative flag makes mktime work out daylight saving for that date itself.
    tm.tm_isdst = -1;
    return static_cast<long long>(std::mktime(&tm));
}

VornQtUIComponentInstrumentKLineDataItem Bar(int n, double open, double high, double low, double close,
                                             long long volume)
{
    VornQtUIComponentInstrumentKLineDataItem bar;
    bar.tradingDay = Day(n);
    bar.time = Day(n);
    bar.openPrice = open;
    bar.highestPrice = high;
    bar.lowestPrice = low;
    bar.closePrice = close;
    bar.volume = volume;
    bar.amount = static_cast<double>(volume) * close;
    return bar;
}

Bars WaveBars(int count, int first)
{
    Bars bars;
    for (int n = first; n < first + count; ++n) {
        const double open = std::round((10 + 0.8 * std::sin(n * 0.11) + 0.1 * std::sin(n * 0.9)) * 100) / 100;
        const double close = std::round((open + 0.12 * std::sin(n * 1.7)) * 100) / 100;
        // The wicks reach 0.05 to 0.08 above the body and 0.04 to 0.06 below it for n >= 0, so
        // high and low strictly enclose open and close.
        const double high = std::max(open, close) + 0.05 + 0.01 * (n % 4);
        const double low = std::min(open, close) - 0.04 - 0.01 * (n % 3);
        bars.push_back(Bar(n, open, high, low, close, 1000 + 37 * (n % 11)));
    }
    return bars;
}

Bars FlatBars(int count, double price, int first)
{
    Bars bars;
    for (int n = first; n < first + count; ++n)
        bars.push_back(Bar(n, price, price, price, price));
    return bars;
}

std::unique_ptr<VornQtUIComponentKLineTrendDataSource> MakeSource(Bars bars)
{
    auto source = std::make_unique<VornQtUIComponentKLineTrendDataSource>();
    VornQtUIComponentInstrumentStaticData& s = source->staticData;
    s.instrumentCode = "00700";
    s.instrumentName = "腾讯控股";
    s.instrumentType = 2;
    s.priceDecimalCount = 2;
    s.preClosePrice = 10.0;
    s.preSettlementPrice = 12.0;
    s.tradeTimeList = {930, 1200, 1300, 1600};
    source->kLineData.items = std::move(bars);
    return source;
}

void Show(VornQtUIComponentKLineTrend& chart, int width, int height)
{
    chart.resize(width, height);
    chart.show();
    // A timeout only warns; the test carries on with the unexposed chart.
    if (!QTest::qWaitForWindowExposed(&chart))
        qWarning("chart not exposed");
    QCoreApplication::processEvents();
}

void Paint(VornQtUIComponentKLineTrend& chart)
{
    // repaint() paints a visible widget at once, where update() would queue and merge requests.
    chart.repaint();
    QCoreApplication::processEvents();
}

QImage Grab(VornQtUIComponentKLineTrend& chart)
{
    // One fixed pixel format keeps image comparisons independent of the platform's pixmap format.
    return chart.grab().toImage().convertToFormat(QImage::Format_ARGB32);
}

void Mouse(QWidget& widget, QEvent::Type type, QPointF position, Qt::MouseButtons held)
{
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    // Following Qt's convention, a release no longer lists its own button among those held.
    const Qt::MouseButtons buttons = type == QEvent::MouseMove ? held
        : (type == QEvent::MouseButtonRelease ? Qt::MouseButtons(Qt::NoButton) : Qt::MouseButtons(Qt::LeftButton));
    QMouseEvent event(type, position, widget.mapToGlobal(position.toPoint()), button, buttons, Qt::NoModifier);
    // Delivery is synchronous, so the event can live on the stack.
    QApplication::sendEvent(&widget, &event);
}

QPointF AtBar(const KLineTrendProbe& chart, long long index, double below)
{
    return QPointF(chart._GetKLineXPosFromKLineIndex(index), chart.kLineFrame.innerRect.GetTop() + below);
}

} // namespace KLineFixture
