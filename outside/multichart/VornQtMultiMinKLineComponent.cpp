/*
 * Keeps a fixed pool of nine chart cells and lays the first few of them out in a grid. The two
 * public construct calls turn their arguments into a list of items; Construct puts item i into
 * cell i and empties the rest. Later changes of kind or period rewrite the items of the shown
 * cells in place. Clicks come back from the cells, are turned into a row and column by the cell's
 * position in the pool, and go out as signals. Layout and click handling share the shown count and
 * column count, so Construct changes both together.
 */
#include "VornQtMultiMinKLineComponent.h"

#include "VornQtMultiMinKLineComponentCell.h"
#include "VornQtQuoteDataCenter.h"

#include <QGridLayout>
#include <QPalette>
#include <QtDebug>

#include <algorithm>

namespace {

namespace Quote = Tavrel::DataModule::Quote;

// Construct indexes the cells up to the style's number of places without a further check, so a
// style with more places needs a higher value here.
constexpr int kMostCells = 9;

// Both ends belong to the range. An enum value can be cast from any number, so periods are checked
// before an item is made of them.
bool IsKLinePeriod(int period)
{
    return period >= Quote::Min1 && period <= Quote::Year;
}

} // namespace

VornQtMultiMinKLineComponent::VornQtMultiMinKLineComponent(VornQtQuoteDataCenter* dataCenter, QWidget* parent)
    : QWidget(parent), dataCenter(dataCenter)
{
    // A queued connection can carry the item info of the signals only when its type is registered.
    VornQtMultiMinKLineComponentRegisterMetaTypes();
    setObjectName(QStringLiteral("VornQtMultiMinKLineComponent"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(13, 14, 20));
    setPalette(pal);

    grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    // The cells are made once, as children of this widget, and afterwards only hidden, shown or
    // moved. The pointers in the pool and in the lambdas below therefore stay good while the
    // widget lives.
    for (int i = 0; i < kMostCells; ++i) {
        auto* cell = new VornQtMultiMinKLineComponentCell(this);
        cell->hide();
        // The cell's signal carries no argument, so the lambda adds which cell it came from.
        connect(cell, &VornQtMultiMinKLineComponentCell::Signal_Clicked, this, [this, cell] { CellClicked(cell); });
        connect(cell, &VornQtMultiMinKLineComponentCell::Signal_DoubleClicked, this,
                [this, cell] { CellDoubleClicked(cell); });
        cells.push_back(cell);
    }
}

// Each place gives its subscriptions back as it goes with the widget.
VornQtMultiMinKLineComponent::~VornQtMultiMinKLineComponent() = default;

void VornQtMultiMinKLineComponent::ConstructMultiPeriods(std::string exchange, std::string code,
                                                         std::vector<PeriodType> periods,
                                                         VornQtMultiMinKLineComponentDisplayStyle newStyle)
{
    std::vector<VornQtMultiMinKLineComponentItemInfo> items;
    if (exchange.empty() || code.empty()) {
        qWarning("VornQtMultiMinKLineComponent: multi-period charts without an instrument (\"%s\", \"%s\")",
                 exchange.c_str(), code.c_str());
    } else {
        // The minute chart takes the first place, so a style of four places has room for three
        // periods; with five periods given, Construct leaves the last two unshown.
        items.push_back({VornQtMultiMinKLineComponentItemType_Minute, exchange, code, Quote::Min1});
        for (const PeriodType period : periods) {
            if (IsKLinePeriod(period))
                items.push_back({VornQtMultiMinKLineComponentItemType_KLine, exchange, code, period});
            else
                qWarning("VornQtMultiMinKLineComponent: period %d of %s.%s is no K-line period; left out",
                         int(period), exchange.c_str(), code.c_str());
        }
    }
    // Reached without items too: the style's grid then stands empty instead of keeping the earlier
    // instrument's charts.
    Construct(newStyle, Content::Periods, items);
}

void VornQtMultiMinKLineComponent::ConstructMultiInstruments(std::vector<std::string> exchanges,
                                                             std::vector<std::string> codes,
                                                             VornQtMultiMinKLineComponentDisplayStyle newStyle)
{
    if (exchanges.size() != codes.size())
        qWarning("VornQtMultiMinKLineComponent: %zu exchanges for %zu codes; the entries past the shorter list are "
                 "left out",
                 exchanges.size(), codes.size());
    std::vector<VornQtMultiMinKLineComponentItemInfo> items;
    const size_t count = std::min(exchanges.size(), codes.size());
    for (size_t i = 0; i < count; ++i) {
        // A skipped entry leaves no gap, since items are appended: if the second of three
        // instruments is incomplete, the third takes the second place.
        if (exchanges[i].empty() || codes[i].empty())
            qWarning("VornQtMultiMinKLineComponent: instrument %zu (\"%s\", \"%s\") is incomplete; left out", i,
                     exchanges[i].c_str(), codes[i].c_str());
        else
            items.push_back({VornQtMultiMinKLineComponentItemType_Minute, exchanges[i], codes[i], Quote::Min1});
    }
    Construct(newStyle, Content::Instruments, items);
}

void VornQtMultiMinKLineComponent::ChangeMultiPeriodsSelectedItem(VornQtMultiMinKLineComponentItemType itemType,
                                                                  PeriodType period)
{
    if (content != Content::Periods)
        return;
    // Stays null when no chart fits, and Select then takes the frame off every cell.
    VornQtMultiMinKLineComponentCell* match = nullptr;
    for (int i = 0; i < shownCount && !match; ++i) {
        const VornQtMultiMinKLineComponentItemInfo item = cells[size_t(i)]->GetItemInfo();
        if (cells[size_t(i)]->IsEmpty() || item.itemType != itemType)
            continue;
        // The kind was compared first, so a minute chart and a one-minute K-line chart are not
        // mistaken for each other although both items carry Min1.
        if (itemType == VornQtMultiMinKLineComponentItemType_Minute || item.period == period)
            match = cells[size_t(i)];
    }
    Select(match);
}

void VornQtMultiMinKLineComponent::ChangeMultiInstrumentsItems(VornQtMultiMinKLineComponentItemType itemType,
                                                               PeriodType period)
{
    if (content != Content::Instruments)
        return;
    const bool minute = itemType == VornQtMultiMinKLineComponentItemType_Minute;
    // Tested before any cell is touched, so a refused request cannot leave the charts half
    // changed.
    if (!minute && !(itemType == VornQtMultiMinKLineComponentItemType_KLine && IsKLinePeriod(period))) {
        qWarning("VornQtMultiMinKLineComponent: no chart of kind %d and period %d; the charts stay as they are",
                 int(itemType), int(period));
        return;
    }
    for (int i = 0; i < shownCount; ++i) {
        VornQtMultiMinKLineComponentCell* cell = cells[size_t(i)];
        // An empty cell has no instrument to keep; an item made from it would only be refused by
        // the cell.
        if (cell->IsEmpty())
            continue;
        // This must be a copy: the cell resets its own item before it stores the new one, and a
        // reference to it would be wiped on the way.
        VornQtMultiMinKLineComponentItemInfo item = cell->GetItemInfo();
        item.itemType = itemType;
        // Minute items carry Min1 whatever period was asked for, the same as those the construct
        // calls make, so a repeated request finds an equal item and keeps the chart.
        item.period = minute ? int(Quote::Min1) : int(period);
        ShowItem(i, item);
    }
}

void VornQtMultiMinKLineComponent::Release(bool)
{
    // A style without places makes Construct empty every cell, which gives the subscriptions back,
    // and take the cells out of the grid.
    Construct(VornQtMultiMinKLineComponentDisplayStyle_None, Content::None, {});
}

void VornQtMultiMinKLineComponent::SetIsChineseSpecial(bool value)
{
    isChineseSpecial = value;
    // Recolours the charts already there; those built later get the stored value through ShowItem.
    for (VornQtMultiMinKLineComponentCell* cell : cells)
        cell->SetIsChineseSpecial(value);
}

void VornQtMultiMinKLineComponent::SetTimeZoneOf(TimeZoneOf zoneOf)
{
    timeZoneOf = std::move(zoneOf);
}

bool VornQtMultiMinKLineComponent::GetIsChineseSpecial() const
{
    return isChineseSpecial;
}

VornQtMultiMinKLineComponentDisplayStyle VornQtMultiMinKLineComponent::GetDisplayStyle() const
{
    return style;
}

QList<VornQtMultiMinKLineComponentCell*> VornQtMultiMinKLineComponent::GetCells() const
{
    QList<VornQtMultiMinKLineComponentCell*> shown;
    for (int i = 0; i < shownCount; ++i)
        shown << cells[size_t(i)];
    return shown;
}

void VornQtMultiMinKLineComponent::Construct(VornQtMultiMinKLineComponentDisplayStyle newStyle, Content newContent,
                                             const std::vector<VornQtMultiMinKLineComponentItemInfo>& items)
{
    VornQtMultiMinKLineComponentGrid shape = VornQtMultiMinKLineComponentGridOf(newStyle);
    if (shape.Count() == 0 && newStyle != VornQtMultiMinKLineComponentDisplayStyle_None)
        qWarning("VornQtMultiMinKLineComponent: display style %d is unknown; no charts are shown", int(newStyle));
    // An unknown style is stored as None, so GetDisplayStyle agrees with what is on screen.
    style = shape.Count() == 0 ? VornQtMultiMinKLineComponentDisplayStyle_None : newStyle;
    // With Content::None both Change methods return at once.
    content = shape.Count() == 0 ? Content::None : newContent;
    // A cell that keeps its chart would otherwise also keep the frame from the earlier selection.
    Select(nullptr);
    // A place that shows the same item as before keeps its chart and subscriptions.
    for (size_t i = 0; i < cells.size(); ++i) {
        if (int(i) < shape.Count() && i < items.size())
            ShowItem(int(i), items[i]);
        else
            cells[i]->Clear();
    }
    // The grid has the same shape, so the cells are already in place and need no hiding and
    // showing again.
    if (shape.Count() == shownCount && shape.columns == columns)
        return;
    // Every cell leaves the layout before any goes back, because places move with the shape: cell
    // 2 is at row 0, column 2 in a 3 x 3 grid but at row 1, column 0 in a 2 x 2 one.
    for (VornQtMultiMinKLineComponentCell* cell : cells) {
        cell->hide();
        grid->removeWidget(cell);
    }
    // Stretches of a larger grid before would otherwise keep their share of the room.
    for (int i = 0; i < 3; ++i) {
        grid->setRowStretch(i, 0);
        grid->setColumnStretch(i, 0);
    }
    shownCount = shape.Count();
    columns = shape.columns;
    for (int i = 0; i < shownCount; ++i) {
        // Filled row by row: with three columns, index 4 goes to row 4 / 3 = 1 and column 4 % 3 =
        // 1. The click handlers use the same sum, so both must change together.
        grid->addWidget(cells[size_t(i)], i / columns, i % columns);
        cells[size_t(i)]->show();
    }
    for (int r = 0; r < shape.rows; ++r)
        grid->setRowStretch(r, 1);
    for (int c = 0; c < shape.columns; ++c)
        grid->setColumnStretch(c, 1);
}

void VornQtMultiMinKLineComponent::ShowItem(int index, const VornQtMultiMinKLineComponentItemInfo& item)
{
    // Null is passed on once the data center has been destroyed, and a default QTimeZone when no
    // lookup was set.
    cells[size_t(index)]->ShowItem(item, dataCenter.data(), isChineseSpecial,
                                   timeZoneOf ? timeZoneOf(item.exchange) : QTimeZone());
}

void VornQtMultiMinKLineComponent::Select(VornQtMultiMinKLineComponentCell* chosen)
{
    // Setting every cell anew keeps at most one framed; null matches none of them.
    for (VornQtMultiMinKLineComponentCell* cell : cells)
        cell->SetSelected(cell == chosen);
}

void VornQtMultiMinKLineComponent::CellClicked(VornQtMultiMinKLineComponentCell* cell)
{
    // Only the shown cells are searched, so a signal from a cell outside the grid is dropped. With
    // no grid the search also ends here, before a division by zero columns.
    const auto at = std::find(cells.begin(), cells.begin() + shownCount, cell);
    if (at == cells.begin() + shownCount || cell->IsEmpty())
        return;
    // Framed before the signal goes out, so a slot that looks at the cells finds the new
    // selection.
    Select(cell);
    const int index = int(at - cells.begin());
    emit Signal_VornQtMultiMinKLineComponent_ItemSelected(cell->GetItemInfo(), index / columns, index % columns);
}

void VornQtMultiMinKLineComponent::CellDoubleClicked(VornQtMultiMinKLineComponentCell* cell)
{
    // The same test as for a click, but the frame is left as it is.
    const auto at = std::find(cells.begin(), cells.begin() + shownCount, cell);
    if (at == cells.begin() + shownCount || cell->IsEmpty())
        return;
    const int index = int(at - cells.begin());
    emit Signal_VornQtMultiMinKLineComponent_ItemMouseDoubleClicked(cell->GetItemInfo(), index / columns,
                                                                    index % columns);
}
