#pragma once

#include "vornqtdatamodulemarket_export.h"

#include <memory>
#include <vector>

namespace vexaproto {
class ExtensionsData;
}

namespace Tavrel::DataModule::Common {

class VexaDataModuleCommonKeyValue;

// Read-only view of an envelope's extension list; one key-value view per element, in order.
class VORNQTDATAMODULEMARKET_EXPORT VexaDataModuleCommonExtensions
{
public:
    VexaDataModuleCommonExtensions();
    explicit VexaDataModuleCommonExtensions(const vexaproto::ExtensionsData& source);
    ~VexaDataModuleCommonExtensions();

    VexaDataModuleCommonExtensions(const VexaDataModuleCommonExtensions&) = delete;
    VexaDataModuleCommonExtensions& operator=(const VexaDataModuleCommonExtensions&) = delete;

    int GetElementsCount() const;
    // Null for an index outside [0, GetElementsCount()).
    const VexaDataModuleCommonKeyValue* GetElement(int index) const;

    const vexaproto::ExtensionsData& GetProto() const { return *m_message; }

private:
    std::unique_ptr<vexaproto::ExtensionsData> m_message;
    std::vector<std::unique_ptr<VexaDataModuleCommonKeyValue>> m_elements;
};

} // namespace Tavrel::DataModule::Common
