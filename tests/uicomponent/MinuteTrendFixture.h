#pragma once

#include "VornQtUIComponentMinuteTrend.h"
#include "VornQtUIComponentMinuteTrendDataSource.h"

#include <QColor>
#include <QGraphicsScene>
#include <QImage>
#include <QLineF>
#include <QPainterPath>

#include <memory>
#include <vector>

// The chart with the state its redraws derive made readable.
class MinuteTrendProbe : public VornQtUIComponentMinuteTrend
{
public:
    using VornQtUIComponentMinuteTrend::VornQtUIComponentMinuteTrend;

    using VornQtUIComponentMinuteTrend::axisMaxPrice;
    using VornQtUIComponentMinuteTrend::axisMinPrice;
    using VornQtUIComponentMinuteTrend::contentLayer;
    using VornQtUIComponentMinuteTrend::crossLineLayer;
    using VornQtUIComponentMinuteTrend::currentItems;
    using VornQtUIComponentMinuteTrend::drawWidth;
    using VornQtUIComponentMinuteTrend::firstSlotX;
    using VornQtUIComponentMinuteTrend::frameLayer;
    using VornQtUIComponentMinuteTrend::historyDayCount;
    using VornQtUIComponentMinuteTrend::historyDayKeys;
    using VornQtUIComponentMinuteTrend::historyDayStarts;
    using VornQtUIComponentMinuteTrend::historyItems;
    using VornQtUIComponentMinuteTrend::historySlotCount;
    using VornQtUIComponentMinuteTrend::maxDeviation;
    using VornQtUIComponentMinuteTrend::maxHistoryDayCount;
    using VornQtUIComponentMinuteTrend::maxMinuteVolume;
    using VornQtUIComponentMinuteTrend::priceFrame;
    using VornQtUIComponentMinuteTrend::referencePrice;
    using VornQtUIComponentMinuteTrend::shownSlotCount;
    using VornQtUIComponentMinuteTrend::slotStep;
    using VornQtUIComponentMinuteTrend::totalSlotCount;
    using VornQtUIComponentMinuteTrend::volumeFrame;
    using VornQtUIComponentMinuteTrend::mousePoint;
    using VornQtUIComponentMinuteTrend::hoverActive;
    using VornQtUIComponentMinuteTrend::clickActive;
    using VornQtUIComponentMinuteTrend::crossFixed;
    using VornQtUIComponentMinuteTrend::crossIndex;
    using VornQtUIComponentMinuteTrend::keyStepLeftPending;
    using VornQtUIComponentMinuteTrend::keyStepRightPending;
    using VornQtUIComponentMinuteTrend::snapToPrice;
    using VornQtUIComponentBase::focusOnHover;
    using VornQtUIComponentBase::scene;
};

namespace MinuteFixture {

// Local midnight of 2024-03-<day> (the test main pins the zone).
long long TradingDay(int day);
// The time stamp of the n-th trading minute of that day, counted from 09:30.
long long MinuteTime(int day, int n);

// One minute whose running totals grow by volume and price x volume.
struct MinuteSpec
{
    double price;
    long long volume = 100;
};

// Appends minutes of one day, continuing the day's running totals.
void AppendDay(std::list<VornQtUIComponentInstrumentMinuteDataItem>& items, int day,
               const std::vector<MinuteSpec>& minutes);
// A whole day of `count` minutes at one price.
std::vector<MinuteSpec> FlatMinutes(int count, double price, long long volume = 100);

// A valid source: "600000" / "浦发银行", sessions 09:30-11:30 and 13:00-15:00 (240
// minutes), two decimals, pre-close 10.00, latest 10.00, the given current minutes
// on 2024-03-08.
std::unique_ptr<VornQtUIComponentMinuteTrendDataSource> MakeSource(const std::vector<MinuteSpec>& current);
// `days` earlier days of 240 minutes each (2024-03-04 onwards), oldest first.
void AddHistoryDays(VornQtUIComponentMinuteTrendDataSource& source, int days, double price = 10.0);

// Shows the chart at the size and lets it paint (widget mode) or draw (scene mode).
void Show(VornQtUIComponentMinuteTrend& chart, int width, int height);
// Paints a widget-mode chart now.
void Paint(VornQtUIComponentMinuteTrend& chart);
// What the chart shows.
QImage Grab(VornQtUIComponentMinuteTrend& chart);

// What a scene-mode chart drew in its last redraw, in drawing order.
struct DrawnText
{
    std::string text;
    VornQtGDIRect rect;
    VornQtGDIColor color;
    int alignment;
};
struct DrawnLine
{
    QLineF line;
    QColor color;
    Qt::PenStyle style;
};
struct DrawnPath
{
    QPainterPath path;
    QColor stroke;
    QBrush fill;
};
std::vector<DrawnText> Texts(const MinuteTrendProbe& chart);
std::vector<DrawnLine> Lines(const MinuteTrendProbe& chart);
std::vector<DrawnPath> Paths(const MinuteTrendProbe& chart);
// The same for any chart's scene.
std::vector<DrawnText> Texts(const QGraphicsScene* scene);
std::vector<DrawnLine> Lines(const QGraphicsScene* scene);
std::vector<DrawnPath> Paths(const QGraphicsScene* scene);
// The first drawn text that starts with the prefix (null when none). It points into
// `texts`, which must outlive it: a temporary list is refused.
const DrawnText* FindText(const std::vector<DrawnText>& texts, const std::string& prefix);
const DrawnText* FindText(std::vector<DrawnText>&& texts, const std::string& prefix) = delete;
std::vector<DrawnLine> LinesOf(const std::vector<DrawnLine>& lines, const QColor& color);

} // namespace MinuteFixture
