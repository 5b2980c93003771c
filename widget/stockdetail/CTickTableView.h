#pragma once

#include "CBaseTableView.h"
#include "kestwidget_export.h"

class CTableColumnFit;

// A table of the latest trades: time, price and volume, newest at the bottom, with as many
// rows as the instrument type shows (the tick window makes it as many as its height holds).
// The time and volume columns are as wide as their texts, the price takes the rest. The
// tick-detail page derives its table from this one.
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
    int Capacity() const { return m_nCapacity; }
    int RowHeight() const { return m_nRowHeight; }
    // The height the column header takes, as the view lays it out; the height of the
    // frame and header together; where the first row starts.
    int HeaderHeight() const;
    int ChromeHeight() const { return 2 * frameWidth() + HeaderHeight(); }
    // The height the table is fixed at: its chrome and every row.
    int FixedHeight() const { return ChromeHeight() + m_nCapacity * m_nRowHeight; }
    int RowsTop() const { return frameWidth() + HeaderHeight(); }
    // Shows or hides the column header; the height follows.
    void SetHeaderShown(bool shown);
    // The width that writes every row's texts and every caption whole, each column as its
    // painter asks.
    int NeededWidth() const;

    // Hands out the rows that hold ticks, oldest first (the caller then owns them), and
    // leaves the table without rows.
    TableRowList TakeTicks();
    // Makes room for `rows` rows: the ticks (oldest first, at most `rows`, taken over by
    // the table) fill it from the top and "--" rows the rest; the height follows.
    void Refill(int rows, const TableRowList& ticks);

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

private:
    void FixHeight();

    CTableColumnFit* m_columnFit = nullptr;
};
