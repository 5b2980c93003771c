/*
 * Creates the document with its own pool allocator and an initial parse stack of 1024 bytes, not a
 * limit.
 */
#include "utils/VexaDataModuleJsonBase.h"

namespace Tavrel::DataModule::Utils {

namespace {
constexpr std::size_t kParseStackCapacity = 1024;
}

VexaDataModuleJsonBase::VexaDataModuleJsonBase()
    : m_document(std::make_unique<rapidjson::Document>(nullptr, kParseStackCapacity))
{
}

VexaDataModuleJsonBase::~VexaDataModuleJsonBase() = default;

} // namespace Tavrel::DataModule::Utils
