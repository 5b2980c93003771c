/*
 * Stacks widgets in a box layout on a content widget that the scroll area shows. The area is not
 * widget-resizable, Qt's default, so the content does not follow the viewport and takes its size
 * from Resize.
 */
#include "CScrollArea.h"

#include <QScrollBar>

#include <algorithm>

CScrollArea::CScrollArea(QWidget* parent, QBoxLayout::Direction direction)
    : QScrollArea(parent)
    , m_content(new QWidget(this))
    , m_layout(new QBoxLayout(direction, m_content))
{
    m_content->setObjectName(QStringLiteral("scroll"));
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    setObjectName(QStringLiteral("scroll"));
    // The content gets its layout before it is handed over, as QScrollArea requires.
    setWidget(m_content);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

void CScrollArea::AddWidget(QWidget* widget, Qt::Alignment alignment)
{
    if (widget)
        m_layout->addWidget(widget, 0, alignment);
}

int CScrollArea::GetSpacing() const
{
    return m_layout->spacing();
}

void CScrollArea::SetSpacing(int spacing)
{
    m_layout->setSpacing(spacing);
}

void CScrollArea::SetMargins(int left, int top, int right, int bottom)
{
    m_layout->setContentsMargins(left, top, right, bottom);
}

void CScrollArea::SetAligment(Qt::Alignment alignment)
{
    m_layout->setAlignment(alignment);
}

void CScrollArea::Resize(int width, int height)
{
    // With an area 300 high, content 500 high and a bar 12 wide, a width of 200 becomes 188; equal
    // heights leave the width alone. The clamp below stops a narrow width from going negative.
    if (this->height() < height)
        width -= verticalScrollBar()->sizeHint().width();
    m_content->resize(std::max(0, width), height);
}
