/*
 * Completes an event in two steps that work on the same bag. AddDefaultProperties has to run
 * first: it moves whatever the bag holds under "properties", so envelope members added earlier
 * would end up nested there. AddEnvelope then puts its members at the top level, beside
 * "properties".
 */
#include "SensorsEvent.h"

#include "CDeployCfg.h"
#include "CPCSystemInfo.h"
#include "CSensorsFixedInfo.h"

#include <QDateTime>
#include <QDebug>

#include <atomic>

namespace {

// An empty token is returned as it is and the event is still built with it; the warning appears
// once per process.
std::string AnalyticsToken()
{
    std::string token = CDeployCfg::GetInstance()->GetAnalyticsToken();
    if (token.empty()) {
        static std::atomic<bool> warned{false};
        if (!warned.exchange(true))
            qWarning("analytics token is not configured; the collector cannot attribute events");
    }
    return token;
}

} // namespace

namespace SensorsEvent {

void AddDefaultProperties(CSerializeDataToJson& data, const CPCSystemInfo& info, const CSensorsFixedInfo& fixed,
                          const std::string& publicIp, const QJsonObject& extraDefaults)
{
    CSerializeDataToJson defaults;
    defaults.AddData("$app_version", info.GetAppVersion());
    defaults.AddData("$ip", publicIp);
    defaults.AddData("$mac", info.GetMacAddress());
    defaults.AddData("$manufacturer", fixed.GetManufacturer());
    defaults.AddData("$model", fixed.GetModel());
    defaults.AddData("$os", info.GetOsType());
    defaults.AddData("$os_version", info.GetOsVersion());
    defaults.AddData("$wifi", false);
    defaults.AddData("$screen_width", info.GetScreenWidth());
    defaults.AddData("$screen_height", info.GetScreenHeight());
    defaults.AddData("original_id", info.GetOriginalId());
    defaults.AddData("type", fixed.GetEventType());

    QJsonObject properties = defaults.getMjsonobj();
    // A later insert replaces an earlier one of the same key, so the layers run from weakest to
    // strongest. If the caller's bag holds "$wifi" as true, that replaces the false set above.
    for (const QJsonObject& layer : {extraDefaults, data.getMjsonobj()}) {
        for (auto it = layer.constBegin(); it != layer.constEnd(); ++it)
            properties.insert(it.key(), it.value());
    }
    // The caller's pairs are already copied into properties; left in the bag, they would also show
    // up at the top level.
    data.setMjsonobj_Empty();
    data.AddData("properties", properties);
}

void AddEnvelope(CSerializeDataToJson& data, const CPCSystemInfo& info, const CSensorsFixedInfo& fixed,
                 const std::string& distinctId, const std::string& project)
{
    data.AddData("distinct_id", distinctId);
    data.AddData("project", project);
    data.AddData("type", fixed.GetEventType());
    // Whole seconds since 1970 in UTC, taken when the envelope is added and not when the event is
    // uploaded.
    data.AddData("time", QDateTime::currentSecsSinceEpoch());
    data.AddData("original_id", info.GetOriginalId());
    data.AddData("token", AnalyticsToken());
}

} // namespace SensorsEvent
