/*
 * Sends chart choices to the sensors data manager as soon as they are made. Setters report at once
 * and keep earlier values, so two different setters called on one object send two events, the
 * second carrying both values.
 */
#include "CChartSelectEvent.h"

#include "CSensorsDataManager.h"
#include "CSerializeDataToJson.h"

void CChartSelectEvent::SetSelectMethod(const QString& text)
{
    select_method = text;
    Report();
}

void CChartSelectEvent::SetSelectParameter(const QString& text)
{
    select_parameter = text;
    Report();
}

void CChartSelectEvent::SetSelectParameter1(const QString& text)
{
    select_parameter1 = text;
    Report();
}

void CChartSelectEvent::Report() const
{
    CSerializeDataToJson properties;
    properties.AddData("select_method", select_method);
    properties.AddData("select_parameter", select_parameter);
    properties.AddData("select_parameter1", select_parameter1);
    CSensorsDataManager::GetInstance()->AddEvent("contact_graph", properties);
}
