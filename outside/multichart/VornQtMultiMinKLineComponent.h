#pragma once

#include "VexaDataModuleQuoteDefine.h"
#include "VornQtMultiMinKLineComponentTypes.h"
#include "vornqtmultiminklinecomponent_export.h"

#include <QList>
#include <QPointer>
#include <QTimeZone>
#include <QWidget>

#include <functional>
#include <string>
#include <vector>

class QGridLayout;
class VornQtMultiMinKLineComponentCell;
class VornQtQuoteDataCenter;

// Several small minute or K-line charts side by side, each fed from the quote data center:
// the periods of one instrument (the intraday minute chart first, then K-lines of the given
// periods in order) or one chart per instrument of a list, in a grid of four (2 x 2), six
// (3 columns x 2 rows) or nine (3 x 3) places filled row by row. Places without a chart stay
// empty; style 0 shows no grid at all.
//
// A click on a chart frames it and emits ItemSelected, a double click emits
// ItemMouseDoubleClicked; both carry the chart's item and its row and column. Every chart
// holds only the subscriptions its own feeder took, and gives them back, once, when it is
// replaced, released or destroyed; a construct that puts the same item in the same place
// keeps that chart as it is. Derivable. GUI thread only.
class VORNQTMULTIMINKLINECOMPONENT_EXPORT VornQtMultiMinKLineComponent : public QWidget
{
    Q_OBJECT
public:
    using PeriodType = Tavrel::DataModule::Quote::VexaDataModuleQuotePeriodType;

    // The data center is not owned and may go first; the charts then stop being fed.
    explicit VornQtMultiMinKLineComponent(VornQtQuoteDataCenter* dataCenter, QWidget* parent = nullptr);
    ~VornQtMultiMinKLineComponent() override;

    // Replaces all charts: the minute chart of the instrument, then one K-line chart per period
    // (1..15) of the list in order, as many as the style has places. Periods outside 1..15 are
    // left out with a log line.
    void ConstructMultiPeriods(std::string exchange, std::string code, std::vector<PeriodType> periods,
                               VornQtMultiMinKLineComponentDisplayStyle style);
    // Replaces all charts: one minute chart per instrument, in list order, as many as the style
    // has places. Entries without exchange or code, and those past the shorter list, are left
    // out with a log line.
    void ConstructMultiInstruments(std::vector<std::string> exchanges, std::vector<std::string> codes,
                                   VornQtMultiMinKLineComponentDisplayStyle style);
    // Multi-period charts: frames the chart of that kind (a minute chart whatever the period,
    // or the K-line chart of that period) and no other; none when there is no such chart.
    void ChangeMultiPeriodsSelectedItem(VornQtMultiMinKLineComponentItemType itemType, PeriodType period);
    // Multi-instrument charts: every chart becomes that kind (and, for K-lines, that period) of
    // its own instrument. A kind or period the charts cannot show changes nothing.
    void ChangeMultiInstrumentsItems(VornQtMultiMinKLineComponentItemType itemType, PeriodType period);
    // Drops every chart and gives back every subscription; the argument changes nothing.
    void Release(bool reserved);
    // True: rising prices red and falling green; false swaps them. Kept for later charts.
    void SetIsChineseSpecial(bool isChineseSpecial);
    bool GetIsChineseSpecial() const;
    // The zone of an exchange's market, in which a chart of its instrument shows its times;
    // without it, the machine's zone. Applies to the charts built after the call.
    using TimeZoneOf = std::function<QTimeZone(const std::string& exchange)>;
    void SetTimeZoneOf(TimeZoneOf zoneOf);

    VornQtMultiMinKLineComponentDisplayStyle GetDisplayStyle() const;
    // The places of the grid, row by row, empty ones included; none while no grid is shown.
    QList<VornQtMultiMinKLineComponentCell*> GetCells() const;

signals:
    // The two numbers are the chart's row and column in the grid.
    void Signal_VornQtMultiMinKLineComponent_ItemSelected(VornQtMultiMinKLineComponentItemInfo info, int row,
                                                          int column);
    void Signal_VornQtMultiMinKLineComponent_ItemMouseDoubleClicked(VornQtMultiMinKLineComponentItemInfo info,
                                                                    int row, int column);

private:
    enum class Content { None, Periods, Instruments };

    // Lays out the style's places and shows the items in them, in order, as far as they go;
    // the other places are emptied.
    void Construct(VornQtMultiMinKLineComponentDisplayStyle style, Content content,
                   const std::vector<VornQtMultiMinKLineComponentItemInfo>& items);
    void ShowItem(int index, const VornQtMultiMinKLineComponentItemInfo& item);
    void Select(VornQtMultiMinKLineComponentCell* cell);
    void CellClicked(VornQtMultiMinKLineComponentCell* cell);
    void CellDoubleClicked(VornQtMultiMinKLineComponentCell* cell);

    QPointer<VornQtQuoteDataCenter> dataCenter;
    QGridLayout* grid = nullptr;
    // Every place the largest grid has; the shown ones come first.
    std::vector<VornQtMultiMinKLineComponentCell*> cells;
    int shownCount = 0;
    int columns = 0;
    VornQtMultiMinKLineComponentDisplayStyle style = VornQtMultiMinKLineComponentDisplayStyle_None;
    Content content = Content::None;
    bool isChineseSpecial = true;
    TimeZoneOf timeZoneOf;
};
