/*
 * Copies an extension list and builds its element views once, in the constructor. Nothing changes
 * the list afterwards, so element pointers stay valid as long as this object lives.
 */
#include "VexaDataModuleCommonExtensions.h"

#include "VexaDataModuleCommonKeyValue.h"

#include "base.pb.h"

namespace Tavrel::DataModule::Common {

VexaDataModuleCommonExtensions::VexaDataModuleCommonExtensions()
    : m_message(std::make_unique<vexaproto::ExtensionsData>())
{
}

VexaDataModuleCommonExtensions::VexaDataModuleCommonExtensions(const vexaproto::ExtensionsData& source)
    : m_message(std::make_unique<vexaproto::ExtensionsData>(source))
{
    m_elements.reserve(static_cast<std::size_t>(m_message->elements_size()));
    // Iterates over the private copy, not over the source, whose lifetime is up to the caller.
    for (const vexaproto::KeyValue& element : m_message->elements())
        m_elements.push_back(std::make_unique<VexaDataModuleCommonKeyValue>(element));
}

VexaDataModuleCommonExtensions::~VexaDataModuleCommonExtensions() = default;

int VexaDataModuleCommonExtensions::GetElementsCount() const
{
    return static_cast<int>(m_elements.size());
}

const VexaDataModuleCommonKeyValue* VexaDataModuleCommonExtensions::GetElement(int index) const
{
    // The negative check must precede the cast, which would turn -1 into a huge index.
    if (index < 0 || index >= GetElementsCount())
        return nullptr;
    return m_elements[static_cast<std::size_t>(index)].get();
}

} // namespace Tavrel::DataModule::Common
