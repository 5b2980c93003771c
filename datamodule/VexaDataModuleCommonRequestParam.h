#pragma once

#include "vornqtdatamodulemarket_export.h"

namespace Tavrel::DataModule::Common {

// Base of the parameter records a request is built from; the request owns its record.
struct VORNQTDATAMODULEMARKET_EXPORT VexaDataModuleCommonRequestParam
{
    virtual ~VexaDataModuleCommonRequestParam() = default;
};

} // namespace Tavrel::DataModule::Common
