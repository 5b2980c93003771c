/*
 * Draws and explains a text that may not fit. Painting and tooltip both ask IsElided, so the
 * automatic tip appears only when the text is cut; otherwise QLabel does the work.
 */
#include "FigureLabel.h"

#include <QHelpEvent>
#include <QPainter>
#include <QStyle>
#include <QToolTip>

FigureLabel::FigureLabel(QWidget* parent)
    : QLabel(parent)
{
}

int FigureLabel::Room() const
{
    // A negative indent, QLabel's default, counts as 0. A contents width of 60 with an indent of 4
    // leaves 56.
    return contentsRect().width() - qMax(indent(), 0);
}

bool FigureLabel::IsElided() const
{
    return !text().isEmpty() && fontMetrics().horizontalAdvance(text()) > Room();
}

bool FigureLabel::event(QEvent* event)
{
    // A tooltip set on the label takes precedence over the full text.
    if (event->type() == QEvent::ToolTip && toolTip().isEmpty() && IsElided()) {
        QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), text(), this);
        return true;
    }
    return QLabel::event(event);
}

void FigureLabel::paintEvent(QPaintEvent* event)
{
    if (!IsElided()) {
        QLabel::paintEvent(event);
        return;
    }
    // A right-aligned label would lose the start of the text (the sign): show the start.
    QPainter painter(this);
    QRect room = contentsRect();
    if (indent() > 0)
        room.setLeft(room.left() + indent());
    const QString shown = fontMetrics().elidedText(text(), Qt::ElideRight, room.width());
    style()->drawItemText(&painter, room, int(Qt::AlignLeft | (alignment() & Qt::AlignVertical_Mask)), palette(),
                          isEnabled(), shown, foregroundRole());
}
