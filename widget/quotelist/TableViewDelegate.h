#pragma once

#include "QuoteCenterTypes.h"
#include "kestwidget_export.h"

#include <QPointer>
#include <QStyledItemDelegate>

class QAbstractItemModel;

// The cell painter of the quote lists: a selected row keeps the rise and fall colours of
// its cells, no cell draws a focus frame, a pinned watch-list row is drawn on its own
// background, and the row under a dragged row shows where the drop will land.
//
// The rows' key text "EXCH.CODE" is read from column 0 of the model it is given.
class KESTWIDGET_EXPORT TableViewDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit TableViewDelegate(QObject* parent = nullptr);

    // The list's type and model. Only the watch-list types (25 to 29) paint pinned rows;
    // a delegate that is never told a type has none.
    void SetMarketType(Market::EMarketType type, QAbstractItemModel* model);
    Market::EMarketType MarketType() const;

    // The row last pressed with the mouse; -1 none.
    void SetPressedRow(int row);
    int PressedRow() const;
    // The row under a dragged row, -1 outside a drag. Its cells get a 1 px white line on
    // the side the dragged row will land: the top edge when it lies above the pressed
    // row, else the bottom edge.
    void SetDropIndicatorRow(int row);
    int DropIndicatorRow() const;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    bool IsPinnedRow(int row) const;

    int m_pressedRow = -1;
    int m_dropIndicatorRow = -1;
    Market::EMarketType m_marketType = Market::EMarketType(0);
    QPointer<QAbstractItemModel> m_model;
};
