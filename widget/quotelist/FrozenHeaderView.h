#pragma once

#include "kestwidget_export.h"

#include <QHeaderView>
#include <QPixmap>
#include <QSet>

// The horizontal header of the quote lists. Only the sortable sections sort and show a
// sort icon; the user may resize only the resizable ones, which show a grip at their
// right edge while the mouse is over them. A click on the last clicked section while it
// sorts descending resets the sorting to column 0, ascending, instead of flipping it.
class KESTWIDGET_EXPORT FrozenHeaderView : public QHeaderView
{
    Q_OBJECT

public:
    explicit FrozenHeaderView(Qt::Orientation orientation = Qt::Horizontal, QWidget* parent = nullptr);

    void SetSortableSections(const QSet<int>& sections);
    QSet<int> SortableSections() const;
    // The listed sections become user-resizable (interactive), every other one fixed-size.
    void SetResizableSections(const QSet<int>& sections);
    QSet<int> ResizableSections() const;

    // The section under the mouse when it is resizable, else -1.
    int HoverSection() const;
    void ClearHoverSection();
    int LastClickedSection() const;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;

private:
    // Lets the base header end a press (a resize, a drag) without sorting.
    void ReleaseWithoutSorting(QMouseEvent* event);
    void SetHoverSection(int section);

    int m_lastClicked = -1;
    int m_hoverSection = -1;
    // The section a press landed on, outside any resize handle; -1 none.
    int m_pressedSection = -1;
    QSet<int> m_sortable;
    QSet<int> m_resizable;
    QPixmap m_sortNormal;
    QPixmap m_sortUp;
    QPixmap m_sortDown;
};
