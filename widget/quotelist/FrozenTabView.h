#pragma once

#include "COwerTableView.h"
#include "QuoteCenterTypes.h"
#include "kestwidget_export.h"

#include <QSet>
#include <QVector>

class FrozenHeaderView;
class TableViewDelegate;

// The table of a market quote list: the first columns stay frozen at the left while the
// others scroll, the rows on screen are reported so that only they are subscribed, and
// the user may drag a row to a new place.
//
// The frozen block is a second table on the same model and selection model, laid over the
// left edge of this one with a header of its own over the left end of this header; it
// takes no mouse events, so clicks, hover and drops reach this view. Rows scroll together
// and have the same heights in both.
//
// Up and Down move the current row; every other key goes to the main window, which runs
// the application's shortcuts (typing a code starts a search).
class KESTWIDGET_EXPORT FrozenTabView : public COwerTableView
{
    Q_OBJECT

public:
    FrozenTabView(QAbstractItemModel* model, Market::EMarketType marketType, QWidget* parent = nullptr);
    ~FrozenTabView() override;

    // The frozen table's model, selection, headers, scroll bars and scroll modes.
    void InitFrozenView();
    // Freezes the first n columns (0: no frozen block); ignored when n is not below the
    // column count.
    void SetFrozenColumnCount(int n);
    int FrozenColumnCount() const;
    void SetColumnHidden(int column, bool hide);
    // The listed columns that exist and are shown become user-resizable, in the frozen
    // header for frozen columns, else in this view's header; all others are fixed-size.
    void SetResizableColumns(const QVector<int>& columns);
    void SetSortableColumns(const QSet<int>& columns);
    // Whether a change of the header's sort indicator sorts the model (by that column, in
    // that order, before signalSortIndexChanged goes out, so that the page's own sorting
    // has the last word). Switching it on leaves the rows as they are. The header's own
    // sort arrow stays hidden: the sort icons of FrozenHeaderView take its place.
    void SetSortEnabled(bool enabled);
    bool IsSortEnabled() const;
    // Whether rows may be dragged; they can only while the list is sorted by column 0.
    void SetRowDragEnabled(bool enabled);
    void SetHeaderObjectName(const QString& name);
    void SetFrozenViewObjectName(const QString& name);
    void SetHorizontalScrollMode(QAbstractItemView::ScrollMode mode);
    void SetVerticalScrollMode(QAbstractItemView::ScrollMode mode);

    // The rows to keep subscribed: from one row above the first row on screen (inclusive)
    // to one row below the last (exclusive), within the model; both -1 when the model is
    // empty. Costs the same for any number of rows.
    void GetVisualRange(int& start, int& end) const;
    // Emits VisualRangeChange with the range unless the scroll-bar thumb is held, there
    // is no range or it is the one reported last.
    void ReportVisualRange();
    void UpdateFrozenTableGeometry();

    QTableView* FrozenView() const;
    FrozenHeaderView* FrozenHeader() const;
    TableViewDelegate* Delegate() const;
    int MouseOverRow() const;

    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;

signals:
    void currentRowChange(const QModelIndex& current, const QModelIndex& previous);
    // [start, end): the rows on screen and one more on each side.
    void VisualRangeChange(int start, int end);
    // A row was dragged from fromPos to toPos; the texts are the column-0 keys of the
    // moved row and of the row that stood at toPos before.
    void MoveRow(const QString& fromStr, const QString& toStr, int fromPos, int toPos);

public slots:
    void updateSectionWidth(int logicalIndex, int oldSize, int newSize);
    void updateSectionHeight(int logicalIndex, int oldSize, int newSize);
    void onMousePress(const QModelIndex& index);
    void setMouseOver(const QModelIndex& index);
    void OnVSliderChanged(int value);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    void updateGeometries() override;

private:
    void OnSortIndicatorChanged(int index, Qt::SortOrder order);
    void OnFrozenSectionResized(int logicalIndex, int oldSize, int newSize);
    void SyncFrozenScroll();
    void StepCurrentRow(int step);
    // A column of this view that lies wholly inside the viewport, not column 0; -1 none.
    int FullyVisibleColumn() const;
    bool MoveModelRow(int source, int target);
    int FrozenWidth() const;

    QTableView* m_frozenView = nullptr;
    FrozenHeaderView* m_header = nullptr;
    FrozenHeaderView* m_frozenHeader = nullptr;
    TableViewDelegate* m_delegate = nullptr;
    bool m_rowDragEnabled = true;
    bool m_sortEnabled = false;
    int m_frozenColumnCount = 0;
    int m_mouseOverRow = -1;
    bool m_sliderPressed = false;
    bool m_syncingScroll = false;
    int m_reportedStart = -1;
    int m_reportedEnd = -1;
};
