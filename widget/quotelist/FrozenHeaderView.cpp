/*
 * Adds click filtering, a three-step sort cycle and its own sort icons and resize grip to Qt's
 * header. A press records its section through the base class's signal, and the release compares
 * that with the section under the mouse to decide whether the base may sort. The sort state stays
 * in the base header's indicator, which painting reads to pick an icon. Mouse moves keep the
 * hovered section, which painting turns into the grip.
 */
#include "FrozenHeaderView.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyle>

FrozenHeaderView::FrozenHeaderView(Qt::Orientation orientation, QWidget* parent)
    : QHeaderView(orientation, parent)
    , m_sortNormal(QStringLiteral(":/skin/default/img/quotelist/sort_normal.png"))
    , m_sortUp(QStringLiteral(":/skin/default/img/quotelist/sort_up.png"))
    , m_sortDown(QStringLiteral(":/skin/default/img/quotelist/sort_down.png"))
{
    setSectionsClickable(true);
    // The base header announces a press outside any resize handle: only such a press,
    // released over the same section, is a click.
    connect(this, &QHeaderView::sectionPressed, this, [this](int section) { m_pressedSection = section; });
}

void FrozenHeaderView::SetSortableSections(const QSet<int>& sections)
{
    m_sortable = sections;
    viewport()->update();
}

QSet<int> FrozenHeaderView::SortableSections() const
{
    return m_sortable;
}

// Sections dropped from the old set are fixed again before the new ones open: going from {4, 5} to
// {5, 6} fixes 4 and opens 6. Sections never listed keep their mode, so the owner must fix the
// whole header first.
void FrozenHeaderView::SetResizableSections(const QSet<int>& sections)
{
    for (const int section : qAsConst(m_resizable)) {
        if (!sections.contains(section) && section < count())
            setSectionResizeMode(section, QHeaderView::Fixed);
    }
    m_resizable = sections;
    for (const int section : qAsConst(m_resizable)) {
        if (section >= 0 && section < count())
            setSectionResizeMode(section, QHeaderView::Interactive);
    }
}

QSet<int> FrozenHeaderView::ResizableSections() const
{
    return m_resizable;
}

int FrozenHeaderView::HoverSection() const
{
    return m_hoverSection;
}

void FrozenHeaderView::ClearHoverSection()
{
    SetHoverSection(-1);
}

int FrozenHeaderView::LastClickedSection() const
{
    return m_lastClicked;
}

void FrozenHeaderView::mousePressEvent(QMouseEvent* event)
{
    // Cleared before the base call, which sets it again through sectionPressed; a press on a
    // resize handle therefore leaves -1.
    m_pressedSection = -1;
    QHeaderView::mousePressEvent(event);
}

void FrozenHeaderView::mouseReleaseEvent(QMouseEvent* event)
{
    const int section = logicalIndexAt(event->pos());
    const bool click = event->button() == Qt::LeftButton && section != -1 && section == m_pressedSection;
    m_pressedSection = -1;
    if (!click || !m_sortable.contains(section)) {
        ReleaseWithoutSorting(event);
        return;
    }
    // Third step of the cycle: clicks on column 6 normally sort ascending, then descending, and
    // then return to column 0. The base release ends first, so that listeners to the new indicator
    // find the press finished.
    if (section == m_lastClicked && sortIndicatorSection() == section && sortIndicatorOrder() == Qt::DescendingOrder) {
        ReleaseWithoutSorting(event);
        m_lastClicked = 0;
        setSortIndicator(0, Qt::AscendingOrder);
        return;
    }
    QHeaderView::mouseReleaseEvent(event);
    m_lastClicked = section;
}

void FrozenHeaderView::ReleaseWithoutSorting(QMouseEvent* event)
{
    // The base header flips the indicator and reports a click only while sections are clickable;
    // its other release work still runs.
    setSectionsClickable(false);
    QHeaderView::mouseReleaseEvent(event);
    setSectionsClickable(true);
}

void FrozenHeaderView::mouseMoveEvent(QMouseEvent* event)
{
    // While a button is held the hover stays put, so the grip does not jump during a resize.
    if (event->buttons() == Qt::NoButton) {
        const int section = logicalIndexAt(event->pos());
        SetHoverSection(m_resizable.contains(section) ? section : -1);
    }
    QHeaderView::mouseMoveEvent(event);
}

void FrozenHeaderView::SetHoverSection(int section)
{
    if (section == m_hoverSection)
        return;
    m_hoverSection = section;
    viewport()->update();
}

void FrozenHeaderView::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const
{
    QRect text(rect);
    // Leaves the two rightmost pixels to the grip, which the base painting would otherwise cover.
    text.setRight(rect.right() - 2);

    if (logicalIndex == m_hoverSection)
        painter->fillRect(QRect(QPoint(rect.right() - 1, rect.top()), QPoint(rect.right(), rect.bottom())), Qt::black);

    if (m_sortable.contains(logicalIndex)) {
        QRect icon(rect);
        // With a right edge at 179, the icon is centred between 162 and 179 and the caption ends
        // at 164.
        icon.setLeft(rect.right() - 17);
        text.setRight(rect.right() - 15);
        const QPixmap& pixmap = sortIndicatorSection() != logicalIndex ? m_sortNormal
                                : sortIndicatorOrder() == Qt::DescendingOrder ? m_sortDown
                                                                              : m_sortUp;
        // In logical pixels: a 32-pixel image with a ratio of 2 takes 16.
        const QSize size = pixmap.size() / pixmap.devicePixelRatio();
        painter->drawPixmap(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size, icon), pixmap);
    }

    painter->save();
    QHeaderView::paintSection(painter, text, logicalIndex);
    painter->restore();
}
