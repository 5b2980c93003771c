#pragma once

#include "kestwidget_export.h"

#include <QString>

// One chart choice as a usage event ("contact_graph"): the chart period, the main-chart
// indicator and the secondary indicator. Each setter stores its field and reports the
// record; a fresh record per choice leaves the other fields empty.
class KESTWIDGET_EXPORT CChartSelectEvent
{
public:
    void SetSelectMethod(const QString& text);
    void SetSelectParameter(const QString& text);
    void SetSelectParameter1(const QString& text);
    void Report() const;

private:
    QString select_method;
    QString select_parameter;
    QString select_parameter1;
};
