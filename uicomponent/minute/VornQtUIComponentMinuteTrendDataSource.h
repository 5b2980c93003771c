#pragma once

#include "VornQtUIComponentDataSourceBase.h"
#include "VornQtUIComponentInstrumentDynamicData.h"
#include "VornQtUIComponentInstrumentMinuteData.h"
#include "VornQtUIComponentInstrumentStaticData.h"
#include "vornqtuicomponent_export.h"

// What a minute chart draws. Its owner fills the members and hands it to the chart
// with SetDataSource after every change; the chart only reads it.
class VORNQTUICOMPONENT_EXPORT VornQtUIComponentMinuteTrendDataSource : public VornQtUIComponentDataSourceBase
{
    Q_OBJECT
public:
    explicit VornQtUIComponentMinuteTrendDataSource(QObject* parent = nullptr);
    ~VornQtUIComponentMinuteTrendDataSource() override;

    // Empties both minute lists; the instrument data and the position cost stay.
    void Clear();
    // Minutes of one trading day over the complete (start, end) session pairs. Sessions
    // that run backwards, or more minutes than a day has, give 0: such a session list
    // cannot be laid out.
    unsigned GetTotalMinuteCount() const;
    // The instrument, its snapshot and sessions that can be laid out. A day without minutes
    // yet (before the open) is drawable too: its axes and reference stand on the snapshot.
    bool IsValid() const override;

    VornQtUIComponentInstrumentStaticData staticData;
    VornQtUIComponentInstrumentDynamicData dynamicData;
    VornQtUIComponentInstrumentMinuteData minuteData;
    bool hasPositionCost = false;
    double positionCost = 0;
};
