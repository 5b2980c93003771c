/*
 * Formats the stored field texts anew on each call through FormatIndexValue, so the record itself
 * keeps them as received.
 */
#include "Index.h"

#include "FormatIndexValue.h"

namespace Index {

std::string StIndex::GetLastPrice(int decimals) const
{
    return FormatIndexValue(lastPrice, decimals);
}

std::string StIndex::GetChange(int decimals) const
{
    return FormatIndexValue(change, decimals);
}

std::string StIndex::GetChangeRate(int decimals) const
{
    return FormatIndexValue(changeRate, decimals);
}

} // namespace Index
