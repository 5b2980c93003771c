#pragma once

#include "vornqtdatamodulemarket_export.h"

#include <string>

struct VornQtDataModuleDataBuffer;
class VornQtDataModuleWarningResponseBase;

namespace Tavrel::DataModule::Warning {
class VexaDataModuleWarningRequestBase;
}

// Codec of the price-alert push socket: frames client messages and decodes the
// server's. Each frame is a 4-byte big-endian length followed by compact JSON.
// Holds no state; every buffer and reply it hands out belongs to the caller.
class VORNQTDATAMODULEMARKET_EXPORT VornQtDataModuleWarning
{
public:
    VornQtDataModuleDataBuffer* SerializeWarningRequestHeartbeat();
    VornQtDataModuleDataBuffer* SerializeWarningRequestSubscribeWarning(std::string uid, std::string deviceId,
                                                                        std::string deviceType);
    VornQtDataModuleDataBuffer* SerializeWarningRequestUnsubscribeWarning(std::string uid, std::string deviceId,
                                                                          std::string deviceType);

    // Decodes one whole frame, length prefix included. Whatever *out held is
    // deleted first; on success *out is a new reply of the message's kind.
    bool DeserializeWarningResponse(const void* data, unsigned int length, VornQtDataModuleWarningResponseBase** out);
    // Decodes a bare JSON text, without the length prefix.
    bool DeserializeWarningResponseContent(const void* data, unsigned int length,
                                           VornQtDataModuleWarningResponseBase** out);

private:
    VornQtDataModuleDataBuffer* SerializeRequest(Tavrel::DataModule::Warning::VexaDataModuleWarningRequestBase* request);
};
