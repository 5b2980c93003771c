#pragma once

#include <cstdint>
#include <memory>

namespace Tavrel::DataModule::Common {
class VexaDataModuleCommonResponseBase;
}

namespace Tavrel::DataModule::Other {

// The reply class of a message id of the other range; null for ids without one.
std::unique_ptr<Common::VexaDataModuleCommonResponseBase> CreateOtherResponse(int32_t msgID);

} // namespace Tavrel::DataModule::Other
