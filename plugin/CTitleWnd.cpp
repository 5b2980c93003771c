/*
 * Lays out three horizontal parts in one row and forwards the window buttons' clicks as its own
 * signals. The constructor creates a layout for each part and keeps it in m_parts, where AddWidget
 * finds it again. The values of ETitleLayout serve both as keys of that map and as positions in
 * the main layout, so the two must agree. Button flags and the expand state are handed straight to
 * CTitleButtons.
 */
#include "CTitleWnd.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QStyleOption>

CTitleWnd::CTitleWnd(QWidget* parent)
    : QWidget(parent)
    , m_mainLayout(new QHBoxLayout(this))
    , m_buttons(new CTitleButtons(this))
{
    m_mainLayout->setContentsMargins(10, 0, 10, 0);
    m_mainLayout->setSpacing(0);

    // The order must follow the enum values 0, 1 and 2, because SetStretchs uses them as layout
    // indexes.
    const std::pair<ETitleLayout, Qt::Alignment> parts[] = {
        {ETitleLayout_Left, Qt::AlignLeft | Qt::AlignVCenter},
        {ETitleLayout_Middle, Qt::AlignCenter},
        {ETitleLayout_Right, Qt::AlignRight | Qt::AlignVCenter},
    };
    for (const auto& [part, alignment] : parts) {
        auto* layout = new QHBoxLayout;
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(6);
        layout->setAlignment(alignment);
        m_parts[part] = layout;
        if (part == ETitleLayout_Right)
            layout->addWidget(m_buttons);
        m_mainLayout->addLayout(layout);
    }
    // Called after the three layouts are in place, since a stretch needs an existing item at its
    // index.
    SetStretchs(4, 2, 4);

    connect(m_buttons, &CTitleButtons::SigMinimized, this, &CTitleWnd::SigMinimized);
    connect(m_buttons, &CTitleButtons::SigMaximized, this, &CTitleWnd::SigMaximized);
    connect(m_buttons, &CTitleButtons::SigClose, this, &CTitleWnd::SigClose);
}

void CTitleWnd::AddWidget(ETitleLayout part, QWidget* widget)
{
    const auto found = m_parts.find(part);
    if (!widget || found == m_parts.end())
        return;
    // Adding A and then B on the right gives B, A, buttons; on the left the same calls give A, B.
    if (part == ETitleLayout_Right)
        found->second->insertWidget(0, widget);
    else
        found->second->addWidget(widget);
}

void CTitleWnd::SetButtonFlags(EButtonFlags flags)
{
    m_buttons->SetButtonFlags(flags);
}

void CTitleWnd::SetMargins(int left, int top, int right, int bottom)
{
    m_mainLayout->setContentsMargins(left, top, right, bottom);
}

void CTitleWnd::SetStretchs(int left, int middle, int right)
{
    // Only the ratio counts: 4, 2, 4 shares the width as 40, 20 and 40 percent where the contents'
    // size limits allow it.
    m_mainLayout->setStretch(ETitleLayout_Left, left);
    m_mainLayout->setStretch(ETitleLayout_Middle, middle);
    m_mainLayout->setStretch(ETitleLayout_Right, right);
}

void CTitleWnd::SwitchExpandOrNarrow(bool expand)
{
    m_buttons->SwitchExpandOrNarrow(expand);
}

void CTitleWnd::paintEvent(QPaintEvent* event)
{
    // A plain QWidget ignores style-sheet backgrounds unless it draws them itself.
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
    QWidget::paintEvent(event);
}
