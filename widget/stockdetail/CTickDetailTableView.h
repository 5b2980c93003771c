#pragma once

#include "CTickTableView.h"
#include "kestwidget_export.h"

// One of the tick-detail page's four tables. Its rows are not prepared per instrument
// type: it holds as many ticks as the height of the area it sits in allows, and starts
// empty rather than with placeholder rows.
class KESTWIDGET_EXPORT CTickDetailTableView : public CTickTableView
{
    Q_OBJECT

public:
    static constexpr int kRowHeight = 20;
    // What the page keeps above the tables (its title bar).
    static constexpr int kReserved = 30;
    // Space between the outer columns' texts and the table's edges, as the header keeps.
    static constexpr int kCellPadding = 10;

    explicit CTickDetailTableView(QWidget* parent = nullptr);
    ~CTickDetailTableView() override;

    int Capacity() const { return m_nCapacity; }

    void InitRows() override;
    // Takes a copy of the row while the table holds fewer rows than its capacity.
    void AppendRow(const TableRow& row) override;
    void InitColumns() override;
    // Chooses the columns' look for the type and empties the table; the capacity stays.
    void SetType(int type) override;

    // Fits the rows to an area `areaHeight` px high: as many whole rows as fit below the
    // header and the page's title bar, the table padded by the remainder, so that it is
    // exactly areaHeight - kReserved px high. Empties the table.
    void FitRowsToHeight(int areaHeight);
};
