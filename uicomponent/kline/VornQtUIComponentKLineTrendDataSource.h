#pragma once

#include "VornQtUIComponentDataSourceBase.h"
#include "VornQtUIComponentInstrumentKLineData.h"
#include "VornQtUIComponentInstrumentStaticData.h"
#include "VornQtUIComponentKLinePeriodType.h"
#include "vornqtuicomponent_export.h"

// What a K-line chart draws: the instrument, its bars of one period and the user's position
// cost. The owner fills it and keeps it; the chart only reads it, except that changing the
// chart's instrument or period empties the bars.
class VORNQTUICOMPONENT_EXPORT VornQtUIComponentKLineTrendDataSource : public VornQtUIComponentDataSourceBase
{
    Q_OBJECT
public:
    VornQtUIComponentKLineTrendDataSource();
    ~VornQtUIComponentKLineTrendDataSource() override;

    // Valid static data and at least one bar.
    bool IsValid() const override;
    // Periods 1..9 are built from minutes.
    bool IsMinutePeriodType() const;
    // Removes the bars and resets the show fields; period, static data and cost stay.
    void Clear();

    VornQtUIComponentKLinePeriodType periodType = KLinePeriodDay;
    VornQtUIComponentInstrumentStaticData staticData;
    VornQtUIComponentInstrumentKLineData kLineData;
    bool hasPositionCost = false;
    double positionCost = 0;
};
