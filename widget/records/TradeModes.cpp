/*
 * Generates the constructor, cell text and alignment of each record-table model from one macro
 * line, so the models differ just in their empty-cell rule and column lists.
 */
#include "TradeModes.h"

// Each model's rules, as one line per model.
#define KEST_TRADE_MODE(Class, EmptyRule, ...) \
    Class::Class(QObject* parent) : CBaseTradeMode(parent) {} \
    QVariant Class::cellText(int row, int column) const { return CellText(row, column, EmptyRule); } \
    int Class::Alignment(int column) const \
    { \
        static const SAlignRule rule = __VA_ARGS__; \
        return AlignmentBy(rule, column); \
    }

// The first list counts left-aligned columns from the end, so 2 is n-2; the others are left and
// right indexes from 0. Their commas are why the macro takes __VA_ARGS__.
KEST_TRADE_MODE(NewSharesMode, EEmptyCells::DashesLastBlank, {{2}, {1}, {2, 3, 4}})
KEST_TRADE_MODE(RecordMode, EEmptyCells::DashesLastBlank, {{2, 3}, {1}, {2, 3, 4, 6, 7}})
KEST_TRADE_MODE(RevokeMode, EEmptyCells::Dashes, {{1}, {1}, {2, 3, 4}})
KEST_TRADE_MODE(OrderMode, EEmptyCells::Dashes, {{1}, {1, 2, 6}, {3, 4}})
KEST_TRADE_MODE(OrderModeST, EEmptyCells::Dashes, {{1}, {2, 3, 7}, {4, 5}})
KEST_TRADE_MODE(TodayEntrustMode, EEmptyCells::DashesLastBlank, {{2}, {1, 2, 6}, {3, 4}})
KEST_TRADE_MODE(TodayEntrustModeST, EEmptyCells::Blank, {{2}, {2, 3, 7}, {4, 5}})

#undef KEST_TRADE_MODE
