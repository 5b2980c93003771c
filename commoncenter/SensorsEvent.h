#pragma once

#include "CSerializeDataToJson.h"

#include <QJsonObject>

#include <string>

class CPCSystemInfo;
class CSensorsFixedInfo;

// The two completion steps shared by both recorders.
namespace SensorsEvent {

// Moves the bag's pairs under "properties", over the device defaults and the
// recorder's own extra defaults (a caller's pair wins over a default of its key).
void AddDefaultProperties(CSerializeDataToJson& data, const CPCSystemInfo& info, const CSensorsFixedInfo& fixed,
                          const std::string& publicIp, const QJsonObject& extraDefaults);
// Adds identity, project, type, time, original id and the collector's token.
void AddEnvelope(CSerializeDataToJson& data, const CPCSystemInfo& info, const CSensorsFixedInfo& fixed,
                 const std::string& distinctId, const std::string& project);

} // namespace SensorsEvent
