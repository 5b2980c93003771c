#pragma once

#include "CBaseTableView.h"
#include "kestwidget_export.h"

// A table of the latest trades: time, price and volume, newest at the bottom, with as many
// rows as the instrument type shows. The tick-detail page derives its table from this one.
class KESTWIDGET_EXPORT CTickTableView : public CBaseTableView
{
    Q_OBJECT

public:
    // Rows per table by instrument type (0 for a type without ticks).
    static int RowsOf(int type);

    explicit CTickTableView(QWidget* parent = nullptr);
    ~CTickTableView() override;

    const TableRowList& Rows() const { return *m_pRowList; }
    int FilledRows() const { return m_filled; }

    bool IsFull() const override;
    void InitRows() override;
    // Copies the row into the next prepared row while there is one.
    void AppendRow(const TableRow& row) override;
    // Appends the row (the table takes its cells) and, beyond the capacity, gives back the
    // oldest row, whose cells then belong to the caller.
    TableRow InsertRows(const TableRow& cells, int position) override;
    void InitColumns() override;
    void SetType(int type) override;

protected:
    int m_filled = 0;
};
