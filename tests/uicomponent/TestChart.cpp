/*
 * Draws a small candlestick chart from closing prices alone: a frame with a grid, a title holding
 * the number of values, and one candle per value spread evenly over the frame's inner width. The
 * prices come from a copy that outlives the redraw, so a redraw without a data change draws the
 * earlier values again.
 */
#include "TestChart.h"

#include <algorithm>
#include <string>

TestChart::TestChart(bool useGraphics, QWidget* parent)
    : VornQtUIComponentMarketTrend(VornQtGDIColor(13, 14, 20, 255), useGraphics, parent)
{
}

void TestChart::Redraw(VornQtGDIPainter& painter, VornQtGDIRect area, bool full)
{
    // Recorded first, so that the early return for an empty series still leaves a record.
    redraws.push_back({full, IsDataChangeRedraw(), area});
    if (IsDataChangeRedraw()) {
        auto* source = qobject_cast<TestSource*>(dataSource.data());
        // A missing source, one of another type or an invalid one empties the series, and this
        // still counts as a copy.
        series = source && source->IsValid() ? source->closes : std::vector<double>();
        ++seriesCopies;
    }

    const VornQtGDIRect bounds = GetRect();
    VornQtGDIFrameElementAppearance frameLook;
    for (auto* line : {&frameLook.topLine, &frameLook.bottomLine, &frameLook.leftLine, &frameLook.rightLine})
        line->lineColor = VornQtGDIColor(60, 64, 78, 255);
    frameLook.horizontalGridLine.lineColor = VornQtGDIColor(40, 44, 56, 255);
    frameLook.verticalGridLine = frameLook.horizontalGridLine;
    frameLook.rowCount = 4;
    frameLook.columnCount = 4;
    VornQtGDIFrameElement frame(VornQtGDIPointF(10, 30), bounds.GetWidth() - 20, bounds.GetHeight() - 40);
    frame.appearance = frameLook;
    painter.DrawFrame(frame);

    VornQtGDITextElementAppearance title;
    title.font.setFamily("WenQuanYi Micro Hei");
    title.font.setPixelSize(13);
    title.textColor = VornQtGDIColor(220, 220, 220, 255);
    title.encodedType = VornQtGDITextEncodedUtf8;
    if (series.empty()) {
        painter.DrawText("无数据", VornQtGDIPointF(14, 20), title);
        return;
    }
    painter.DrawText("测试 " + std::to_string(series.size()) + " 根", VornQtGDIPointF(14, 20), title);

    const auto [low, high] = std::minmax_element(series.begin(), series.end());
    // The margin of 1 keeps top above bottom when all closes are equal, so the division for
    // pixelPerValue never meets zero, and it leaves room for the wicks of 0.5.
    const double top = *high + 1;
    const double bottom = *low - 1;
    const double step = frame.GetInnerRect().GetWidth() / static_cast<double>(series.size());
    for (size_t i = 0; i < series.size(); ++i) {
        // A candle opens at the previous close, and the first at its own. Closes 10 and 12 give a
        // second candle from 10 to 12 with high 12.5 and low 9.5.
        const double open = i == 0 ? series[i] : series[i - 1];
        VornQtGDICandlestickElement candle;
        candle.openPrice = open;
        candle.closePrice = series[i];
        candle.highPrice = std::max(open, series[i]) + 0.5;
        candle.lowPrice = std::min(open, series[i]) - 0.5;
        candle.referencePrice = open;
        // Leaves a gap of 3 between bodies but never less than 1 of width: a step of 10 gives 7, a
        // step of 3 gives 1.
        candle.appearance.bodyWidth = std::max(1.0, step - 3);
        candle.pixelPerValue = frame.GetInnerRect().GetHeight() / (top - bottom);
        candle.position = VornQtGDIPointF(frame.GetInnerRect().GetLeft() + i * step + 1,
                                          frame.CalculatePositionY(candle.highPrice, top, bottom));
        painter.DrawCandlestickElement(candle);
    }
}
