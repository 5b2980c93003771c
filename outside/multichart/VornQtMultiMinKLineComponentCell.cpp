/*
 * Holds one chart at a time together with the feeder that fills it, and paints the lines around
 * it. ShowItem checks the item, clears what was there, builds chart and feeder, fits the axes and
 * subscribes last; Clear undoes this, feeders first. At most one of the two feeders is set, the
 * one that matches the stored item's kind. A resize runs FitAxes again, which works from the row
 * counts the chart had when new. The chart's mouse signals go out as the cell's own.
 */
#include "VornQtMultiMinKLineComponentCell.h"

#include "VornQtBridgeDataAndMinuteUI.h"
#include "VornQtMultiMinKLineComponentKLineFeeder.h"
#include "VornQtUIComponentKLineTrend.h"
#include "VornQtUIComponentMinuteTrend.h"

#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdint>

namespace {

const QColor kBackground(13, 14, 20);
const QColor kGridLine(45, 47, 56);
// The colour the charts' own selection frame has.
const QColor kSelectionFrame(66, 191, 254);
// The most earlier days a cell's minute chart shows in its multi-day view.
constexpr int kMaxHistoryDays = 4;
// Axis labels closer than this overlap in the charts' fonts.
constexpr double kLabelSpacing = 24;

// Rows of a pane whose axis labels stay kLabelSpacing apart: a multiple of `step`, at least
// `step`, at most what the chart draws at full size.
uint32_t RowsFor(double paneHeight, uint32_t most, uint32_t step = 1)
{
    // The division to whole rows rounds down, then again to a multiple of `step`: a pane 130 high
    // gives 130 / 24 = 5 rows, and with a step of 2 that becomes 4.
    const auto fit = static_cast<uint32_t>(std::max(0.0, paneHeight / kLabelSpacing)) / step * step;
    // std::clamp needs a lower bound that is not above the upper one, hence the max for a `most`
    // below `step`.
    return std::clamp(fit, step, std::max(most, step));
}

// Panes of a chart of the given height share what the margins leave, by weight.
double PaneHeight(double height, double margins, unsigned weight, unsigned otherWeight)
{
    const unsigned total = weight + otherWeight;
    // With a height of 300, margins of 60 and weights 3 and 1, the first pane gets 240 * 3 / 4 =
    // 180. Two zero weights give 0 instead of a division by zero.
    return total == 0 ? 0 : std::max(0.0, height - margins) * weight / total;
}

bool IsShowable(const VornQtMultiMinKLineComponentItemInfo& item)
{
    if (item.exchange.empty() || item.code.empty())
        return false;
    // The period of a minute item is not looked at.
    if (item.itemType == VornQtMultiMinKLineComponentItemType_Minute)
        return true;
    return item.itemType == VornQtMultiMinKLineComponentItemType_KLine
        && item.period >= Tavrel::DataModule::Quote::Min1 && item.period <= Tavrel::DataModule::Quote::Year;
}

} // namespace

VornQtMultiMinKLineComponentCell::VornQtMultiMinKLineComponentCell(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("VornQtMultiMinKLineComponentCell"));
    layout = new QVBoxLayout(this);
    // The margin keeps the chart off the strip in which paintEvent draws the frame and the grid
    // lines.
    layout->setContentsMargins(kFrameWidth, kFrameWidth, kFrameWidth, kFrameWidth);
    layout->setSpacing(0);
}

VornQtMultiMinKLineComponentCell::~VornQtMultiMinKLineComponentCell()
{
    // The feeders let go of the chart while it still lives.
    minuteFeeder.reset();
    kLineFeeder.reset();
}

void VornQtMultiMinKLineComponentCell::ShowItem(const VornQtMultiMinKLineComponentItemInfo& newItem,
                                                VornQtQuoteDataCenter* dataCenter, bool isChineseSpecial,
                                                const QTimeZone& zone)
{
    if (!IsShowable(newItem)) {
        Clear();
        return;
    }
    // Only the item is compared, so a new zone or colour scheme alone does not rebuild the chart.
    // The chart is tested as well, because the pointer turns null if the widget is destroyed
    // elsewhere.
    if (chart && newItem == item)
        return;
    // Has to come before the assignment, since Clear resets the stored item.
    Clear();
    item = newItem;
    if (item.itemType == VornQtMultiMinKLineComponentItemType_Minute) {
        auto* minuteChart = new VornQtUIComponentMinuteTrend(kMaxHistoryDays, VornQtGDIColor(13, 14, 20, 255), false,
                                                             false, this);
        minuteChart->SetIsChineseSpecial(isChineseSpecial);
        // The head's price and average fit beside the name in a narrow place: the name's own
        // gap is gap enough.
        minuteChart->appearance.head.crossPriceGap = 0;
        minuteChart->appearance.head.crossAverageGap = 8;
        chart = minuteChart;
        minuteFeeder = std::make_unique<VornQtBridgeDataAndMinuteUI>(minuteChart, dataCenter, item.exchange,
                                                                     item.code, VornQtBridgeMinuteType_Intraday);
        // Set before Subscribe, so that an answer delivered inside that call already finds the
        // zone.
        minuteFeeder->SetTimeZone(zone);
    } else {
        auto* kLineChart = new VornQtUIComponentKLineTrend(VornQtGDIColor(13, 14, 20, 255), false, false, this);
        kLineChart->SetIsChineseSpecial(isChineseSpecial);
        // Side by side, only the head tells the periods apart.
        kLineChart->appearance.head.showPeriodTag = true;
        kLineChart->appearance.kLineArea.fitShortSeries = true;
        chart = kLineChart;
        // IsShowable has confined the number to Min1 to Year, so the cast below gives a real
        // period.
        kLineFeeder = std::make_unique<VornQtMultiMinKLineComponentKLineFeeder>(
            kLineChart, dataCenter, item.exchange, item.code,
            static_cast<Tavrel::DataModule::Quote::VexaDataModuleQuotePeriodType>(item.period));
        kLineFeeder->SetTimeZone(zone);
    }
    chart->setObjectName(item.itemType == VornQtMultiMinKLineComponentItemType_Minute
                             ? QStringLiteral("VornQtMultiMinKLineComponentMinuteChart")
                             : QStringLiteral("VornQtMultiMinKLineComponentKLineChart"));
    layout->addWidget(chart);
    connect(chart, &VornQtUIComponentBase::Signal_Vorn_UIComponent_MouseClicked, this,
            &VornQtMultiMinKLineComponentCell::Signal_Clicked);
    connect(chart, &VornQtUIComponentBase::Signal_Vorn_UIComponent_MouseDoubleClicked, this,
            &VornQtMultiMinKLineComponentCell::Signal_DoubleClicked);
    // Must be emptied before FitAxes, or the new chart would be held to the row counts of the one
    // before it, perhaps of the other kind.
    fullSizeRows = {};
    FitAxes();
    chart->show();
    // Subscribed last: an answer from the cache arrives inside the call.
    if (minuteFeeder)
        minuteFeeder->Subscribe();
    if (kLineFeeder)
        kLineFeeder->Subscribe();
}

void VornQtMultiMinKLineComponentCell::Clear()
{
    // The feeders go while the chart is still there, so the K-line feeder can take its data source
    // off it.
    minuteFeeder.reset();
    kLineFeeder.reset();
    item = VornQtMultiMinKLineComponentItemInfo();
    if (chart) {
        // The chart lives on until the event loop deletes it. Without this cut, a late click on it
        // would be reported as a click on whatever the cell shows next.
        disconnect(chart, nullptr, this, nullptr);
        layout->removeWidget(chart);
        chart->hide();
        chart->deleteLater();
        // Nulled now, not when the widget is finally deleted, so that IsEmpty is right at once and
        // ShowItem can build the next chart.
        chart = nullptr;
    }
}

bool VornQtMultiMinKLineComponentCell::IsEmpty() const
{
    return !chart;
}

VornQtMultiMinKLineComponentItemInfo VornQtMultiMinKLineComponentCell::GetItemInfo() const
{
    return item;
}

VornQtUIComponentMarketTrend* VornQtMultiMinKLineComponentCell::GetChart() const
{
    return chart.data();
}

void VornQtMultiMinKLineComponentCell::SetSelected(bool isSelected)
{
    // The component calls this on all its cells for one selection; the early return spares the
    // unchanged ones a repaint.
    if (selected == isSelected)
        return;
    selected = isSelected;
    update();
}

bool VornQtMultiMinKLineComponentCell::IsSelected() const
{
    return selected;
}

void VornQtMultiMinKLineComponentCell::SetIsChineseSpecial(bool isChineseSpecial)
{
    // Both casts give null for an empty cell, and nothing happens; ShowItem is told the colour
    // scheme again for the next chart.
    if (auto* minuteChart = qobject_cast<VornQtUIComponentMinuteTrend*>(chart.data()))
        minuteChart->SetIsChineseSpecial(isChineseSpecial);
    else if (auto* kLineChart = qobject_cast<VornQtUIComponentKLineTrend*>(chart.data()))
        kLineChart->SetIsChineseSpecial(isChineseSpecial);
}

void VornQtMultiMinKLineComponentCell::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    FitAxes();
}

void VornQtMultiMinKLineComponentCell::FitAxes()
{
    // Negative for a cell less than 4 high; PaneHeight cuts negative room off at zero.
    const double height = this->height() - 2 * kFrameWidth;
    if (auto* minute = qobject_cast<VornQtUIComponentMinuteTrend*>(chart.data())) {
        auto& a = minute->appearance;
        // Saved on the first run for a chart, before the counts are overwritten. Later runs fit
        // against these, so rows lost in a low cell come back when it grows.
        if (fullSizeRows.empty())
            fullSizeRows = {a.infoArea.frame.rowCount, a.volumeInfoArea.frame.rowCount};
        const double margins = a.headHeight + a.timeAxisHeight + a.volumeAreaGap;
        // An even count keeps the previous close on the middle line.
        a.infoArea.frame.rowCount =
            RowsFor(PaneHeight(height, margins, a.priceAreaWeight, a.volumeAreaWeight), fullSizeRows[0], 2);
        // The weights change places because PaneHeight gives the share of the first one. Volume
        // has no middle line to keep, so any count from 1 up will do.
        a.volumeInfoArea.frame.rowCount =
            RowsFor(PaneHeight(height, margins, a.volumeAreaWeight, a.priceAreaWeight), fullSizeRows[1]);
        minute->UpdateUI(false);
    } else if (auto* kLine = qobject_cast<VornQtUIComponentKLineTrend*>(chart.data())) {
        auto& a = kLine->appearance;
        // The main pane is stored first and the index pane second, the order in which the two
        // calls below read them.
        if (fullSizeRows.empty())
            fullSizeRows = {a.kLineArea.frame.rowCount, a.indexArea.frame.rowCount};
        const double margins = a.topMargin + a.bottomMargin + a.paneGap;
        a.kLineArea.frame.rowCount =
            RowsFor(PaneHeight(height, margins, a.kLinePaneShare, a.indexPaneShare), fullSizeRows[0]);
        a.indexArea.frame.rowCount =
            RowsFor(PaneHeight(height, margins, a.indexPaneShare, a.kLinePaneShare), fullSizeRows[1]);
        kLine->UpdateUI(false);
    }
}

void VornQtMultiMinKLineComponentCell::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect area = rect();
    painter.fillRect(area, kBackground);
    if (selected) {
        const int w = kFrameWidth;
        // The four strips are as wide as the layout's margin, so the chart covers none of them.
        painter.fillRect(QRect(0, 0, area.width(), w), kSelectionFrame);
        painter.fillRect(QRect(0, area.height() - w, area.width(), w), kSelectionFrame);
        painter.fillRect(QRect(0, 0, w, area.height()), kSelectionFrame);
        painter.fillRect(QRect(area.width() - w, 0, w, area.height()), kSelectionFrame);
        // The grid lines would be painted over the frame's right and bottom strips.
        return;
    }
    // One line between neighbours: each cell draws its right and bottom edge.
    painter.fillRect(QRect(area.width() - 1, 0, 1, area.height()), kGridLine);
    painter.fillRect(QRect(0, area.height() - 1, area.width(), 1), kGridLine);
}
