/*
 * Leaves mouse moves unhandled, so dragging over rows selects nothing either.
 */
#include "CNaviTreeView.h"

#include <QMouseEvent>

CNaviTreeView::CNaviTreeView(QWidget* parent)
    : QTreeView(parent)
{
}

void CNaviTreeView::mouseMoveEvent(QMouseEvent* event)
{
    event->ignore();
}
