/*
 * Holds the hovered row as a plain value; setting it repaints nothing.
 */
#include "CBaseItemDelegate.h"

CBaseItemDelegate::CBaseItemDelegate(QObject* parent)
    : QItemDelegate(parent)
{
}

void CBaseItemDelegate::SetHoverRow(int row)
{
    m_nHoverRow = row;
}

int CBaseItemDelegate::GetHoverRow() const
{
    return m_nHoverRow;
}
