#pragma once

#include "COrderTableView.h"
#include "kestwidget_export.h"

#include <QModelIndex>

class CSelectableTableModel;

// One side of the trade page's order book. Unlike the stock page's table it has no header,
// shorter rows, as many rows as OrderBookDepth gives the instrument type, hover and press
// highlighting, and hands a clicked price or volume to the order panels through the signal
// hub (a "--" cell hands over nothing).
class KESTWIDGET_EXPORT CTradeOrderTableView : public COrderTableView
{
    Q_OBJECT

public:
    static constexpr int kRowHeight = 20;

    // side: 0 bid, 1 ask.
    CTradeOrderTableView(QWidget* parent, int side);
    ~CTradeOrderTableView() override;

    void InitColumns() override;
    void SetType(int type) override;
    // At most this many levels per side from the next SetType on (0: as many as the type
    // has), where the page has no room for the whole book.
    void SetLevelLimit(int levels) { m_levelLimit = levels; }
    int LevelCapacity() const { return m_nCapacity; }

    CSelectableTableModel* SelectableModel() const { return m_pSelectableModel; }

protected:
    void leaveEvent(QEvent* event) override;

private:
    void OnCellClicked(const QModelIndex& index);
    void OnCellEntered(const QModelIndex& index);
    void OnCellPressed(const QModelIndex& index);

    CSelectableTableModel* m_pSelectableModel = nullptr;
    int m_levelLimit = 0;
};
