/*
 * Owns a private protobuf KeyValue, either empty or copied from a source, and reads the fields
 * straight from it, returning strings by value.
 */
#include "VexaDataModuleCommonKeyValue.h"

#include "base.pb.h"

namespace Tavrel::DataModule::Common {

VexaDataModuleCommonKeyValue::VexaDataModuleCommonKeyValue()
    : m_message(std::make_unique<vexaproto::KeyValue>())
{
}

VexaDataModuleCommonKeyValue::VexaDataModuleCommonKeyValue(const vexaproto::KeyValue& source)
    : m_message(std::make_unique<vexaproto::KeyValue>(source))
{
}

VexaDataModuleCommonKeyValue::~VexaDataModuleCommonKeyValue() = default;

bool VexaDataModuleCommonKeyValue::HasKey() const
{
    return m_message->has_key();
}

std::string VexaDataModuleCommonKeyValue::GetKey() const
{
    // An absent key also yields a string, the field's default, so only HasKey tells absent from
    // empty.
    return m_message->key();
}

bool VexaDataModuleCommonKeyValue::HasValue() const
{
    return m_message->has_value();
}

std::string VexaDataModuleCommonKeyValue::GetValue() const
{
    return m_message->value();
}

} // namespace Tavrel::DataModule::Common
