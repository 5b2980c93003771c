#pragma once

#include "CStepManager.h"
#include "GlobalSignalTypes.h"
#include "QuoteCenterTypes.h"
#include "VornQtMultiMinKLineComponent.h"
#include "kestwidget_export.h"

#include <vector>

// The multi-chart view of the stock page: several periods of the shown instrument, or one
// period of several instruments of the multi-chart list, in 4, 6 or 9 charts. It turns the
// hub's multi-chart requests into page steps, builds or changes its charts on those steps,
// and a double click on a chart into a single-chart step of that chart.
class KESTWIDGET_EXPORT CMultiMinKLineWidget : public VornQtMultiMinKLineComponent
{
    Q_OBJECT

public:
    using PeriodType = VornQtMultiMinKLineComponent::PeriodType;

    // Fed from the data center of the quote library's entry object.
    explicit CMultiMinKLineWidget(QWidget* parent = nullptr);

    // Acts on multi-chart steps (page type 3) that have a chart count.
    void ApplyPageConf(const PageConf& conf);
    void BuildCharts(int content, int columnType);
    void ChangeChartsPeriod(int content, int periodIndex);
    void ApplyColorMode();

    // Period index of the tool bar <-> quote period type; unknown values map to 0.
    static PeriodType PeriodTypeOfIndex(int index);
    static int IndexOfPeriodType(int period);
    // The charts of the multi-period view per instrument kind.
    static std::vector<PeriodType> PeriodsOf(EInstrumentType type);
    static VornQtMultiMinKLineComponentDisplayStyle StyleOf(int columnType);

public slots:
    void sltSwitchMultiColumn(EMultiContentType content, EColumnPeriodType change, EMultiColumnType columnType);
    void sltItemMouseDoubleClicked(VornQtMultiMinKLineComponentItemInfo info, int row, int column);

private:
    EInstrumentType m_instrumentType = INSTRUMENT_US;
};
