/*
 * Supplies cell text and alignment for two variants of one order list. Both take the right-aligned
 * columns from the same helper, so header and cells stay in step on columns 2 to 5.
 */
#include "FastTodayEntrustModes.h"

namespace {

constexpr int kLeftColumn = 6;

bool RightAligned(int column)
{
    return column >= 2 && column <= 5;
}

} // namespace

FastTodayEntrustModeST::FastTodayEntrustModeST(QObject* parent) : CBaseTradeMode(parent) {}

QVariant FastTodayEntrustModeST::cellText(int row, int column) const
{
    return CellText(row, column, EEmptyCells::Blank);
}

int FastTodayEntrustModeST::Alignment(int column) const
{
    if (RightAligned(column))
        return kAlignRight;
    return column == kLeftColumn ? kAlignLeft : kAlignCenter;
}

FastTodayEntrustModeWorld::FastTodayEntrustModeWorld(QObject* parent) : FastTodayEntrustModeST(parent) {}

QVariant FastTodayEntrustModeWorld::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Only the alignment role is answered here; the other roles go on to the base class.
    if (role == Qt::TextAlignmentRole)
        return RightAligned(section) ? kAlignRight : kAlignCenter;
    return FastTodayEntrustModeST::headerData(section, orientation, role);
}
