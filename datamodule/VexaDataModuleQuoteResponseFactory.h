#pragma once

#include "vornqtdatamodulemarket_export.h"

#include <cstdint>
#include <memory>

namespace Tavrel::DataModule::Quote {

class VexaDataModuleQuoteResponseBase;

// The quote reply object of a reply message id; null for any other id.
VORNQTDATAMODULEMARKET_EXPORT std::unique_ptr<VexaDataModuleQuoteResponseBase> CreateQuoteResponse(int32_t msgID);

} // namespace Tavrel::DataModule::Quote
