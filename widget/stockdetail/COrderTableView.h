#pragma once

#include "CBaseTableView.h"
#include "kestwidget_export.h"

#include <QString>

// One side of the handicap's order book: a level name, price and volume per level, as
// many levels as the instrument type shows. The sell side reads from its deepest level
// down to "卖一" at the bottom, next to the buy side's "买一" at the top. The trade
// handicap derives its own table from this one.
class CTableColumnFit;

class KESTWIDGET_EXPORT COrderTableView : public CBaseTableView
{
    Q_OBJECT

public:
    enum Side : int { Buy = 0, Sell = 1 };

    // Levels per side and the order book's title by instrument type (0 levels, empty title
    // for a type without an order book).
    static int LevelsOf(int type);
    static QString TitleOf(int type);

    COrderTableView(QWidget* parent, int side);
    ~COrderTableView() override;

    int Side() const { return m_side; }
    const TableRowList& Rows() const { return *m_pRowList; }

    void InitRows() override;
    void ResetRows() override;
    // Writes the row's price and volume (cells 1 and 2) into level `position`; other
    // positions change nothing. The table takes the given cells.
    TableRow InsertRows(const TableRow& cells, int position) override;
    void InitColumns() override;
    void SetType(int type) override;

private:
    int m_side;
    CTableColumnFit* m_columnFit = nullptr;
};
