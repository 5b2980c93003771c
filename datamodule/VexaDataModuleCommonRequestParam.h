#pragma once

namespace Tavrel::DataModule::Common {

// Base of the parameter records a request is built from; the request owns its record.
struct VexaDataModuleCommonRequestParam
{
    virtual ~VexaDataModuleCommonRequestParam() = default;
};

} // namespace Tavrel::DataModule::Common
