#pragma once

#include "VornQtMultiMinKLineComponentTypes.h"
#include "vornqtmultiminklinecomponent_export.h"

#include <QPointer>
#include <QTimeZone>
#include <QWidget>

#include <cstdint>
#include <memory>
#include <vector>

class QVBoxLayout;
class VornQtBridgeDataAndMinuteUI;
class VornQtMultiMinKLineComponentKLineFeeder;
class VornQtQuoteDataCenter;
class VornQtUIComponentMarketTrend;

// One place of the multi-chart grid: empty, or one minute or K-line chart with what feeds it
// (the minute-chart bridge, or the component's K-line feeder). It draws the grid line around
// the chart, a highlight frame while selected, and reports clicks and double clicks on its
// chart.
//
// A chart that is replaced or dropped gives its subscriptions back at once; the widget itself
// goes with deleteLater, since the change may come from inside one of its own events.
class VORNQTMULTIMINKLINECOMPONENT_EXPORT VornQtMultiMinKLineComponentCell : public QWidget
{
    Q_OBJECT
public:
    // Width of the frame around the chart.
    static constexpr int kFrameWidth = 2;

    explicit VornQtMultiMinKLineComponentCell(QWidget* parent = nullptr);
    ~VornQtMultiMinKLineComponentCell() override;

    // Shows the item's chart fed from the data center, replacing what the cell showed; the
    // same item again changes nothing. An item without exchange or code, of a kind other
    // than minute or K-line, or with a period outside 1..15 leaves the cell empty. The chart
    // shows its times in `zone`, the zone of the item's market.
    void ShowItem(const VornQtMultiMinKLineComponentItemInfo& item, VornQtQuoteDataCenter* dataCenter,
                  bool isChineseSpecial, const QTimeZone& zone = QTimeZone());
    // Drops the chart and what fed it; the cell is empty afterwards.
    void Clear();
    bool IsEmpty() const;
    // The item shown; a default item while empty.
    VornQtMultiMinKLineComponentItemInfo GetItemInfo() const;
    VornQtUIComponentMarketTrend* GetChart() const;

    void SetSelected(bool selected);
    bool IsSelected() const;
    void SetIsChineseSpecial(bool isChineseSpecial);

signals:
    void Signal_Clicked();
    void Signal_DoubleClicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Fewer grid rows than at full size where the place is too low for all their labels.
    void FitAxes();

    QVBoxLayout* layout = nullptr;
    VornQtMultiMinKLineComponentItemInfo item;
    QPointer<VornQtUIComponentMarketTrend> chart;
    std::unique_ptr<VornQtBridgeDataAndMinuteUI> minuteFeeder;
    std::unique_ptr<VornQtMultiMinKLineComponentKLineFeeder> kLineFeeder;
    bool selected = false;
    // The chart's own row counts of its two panes.
    std::vector<uint32_t> fullSizeRows;
};
