#pragma once

#include "kestwidget_export.h"

#include <QPointer>
#include <QTableView>

class CBaseItemDelegate;

// The table of the trading record pages: whole-row single selection, fixed column widths
// with the last column stretching, and the row under the mouse highlighted by the hover
// delegate (CBaseItemDelegate). Leaving the table clears the highlight.
class KESTWIDGET_EXPORT CTradeTableView : public QTableView
{
    Q_OBJECT

public:
    explicit CTradeTableView(QWidget* parent = nullptr);

    // The delegate that paints the hovered row; the view does not own it.
    void SetHoverHelper(CBaseItemDelegate* delegate);

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    // Repaints the cells of both rows, last column first.
    void RepaintRows(int oldRow, int newRow);
    void ClearHover();

    QPointer<CBaseItemDelegate> m_pHoverDelegate;
    int m_nHoverRow = -1;
};
