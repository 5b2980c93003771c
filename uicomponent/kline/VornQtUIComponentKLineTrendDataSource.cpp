/*
 * Tells whether the chart has an instrument with bars and empties those bars when asked.
 */
#include "VornQtUIComponentKLineTrendDataSource.h"

VornQtUIComponentKLineTrendDataSource::VornQtUIComponentKLineTrendDataSource() = default;

VornQtUIComponentKLineTrendDataSource::~VornQtUIComponentKLineTrendDataSource() = default;

bool VornQtUIComponentKLineTrendDataSource::IsValid() const
{
    return staticData.IsValid() && !kLineData.items.empty();
}

bool VornQtUIComponentKLineTrendDataSource::IsMinutePeriodType() const
{
    // A range test: it relies on the minute periods keeping consecutive enumerator values.
    return periodType >= KLinePeriodMin1 && periodType <= KLinePeriodMin240;
}

void VornQtUIComponentKLineTrendDataSource::Clear()
{
    kLineData.items.clear();
    kLineData.startShowIndex = 0;
    kLineData.maxShowCount = 0;
}
