/*
 * Wraps one protobuf KeyValue behind a forward declaration, so code that includes this needs no
 * generated protobuf header.
 */
#pragma once

#include "vornqtdatamodulemarket_export.h"

#include <memory>
#include <string>

namespace vexaproto {
class KeyValue;
}

namespace Tavrel::DataModule::Common {

// Read-only view of one envelope extension element.
class VORNQTDATAMODULEMARKET_EXPORT VexaDataModuleCommonKeyValue
{
public:
    VexaDataModuleCommonKeyValue();
    explicit VexaDataModuleCommonKeyValue(const vexaproto::KeyValue& source);
    // Defined in the .cpp, because deleting m_message needs the complete KeyValue type.
    ~VexaDataModuleCommonKeyValue();

    VexaDataModuleCommonKeyValue(const VexaDataModuleCommonKeyValue&) = delete;
    VexaDataModuleCommonKeyValue& operator=(const VexaDataModuleCommonKeyValue&) = delete;

    bool HasKey() const;
    std::string GetKey() const;
    bool HasValue() const;
    std::string GetValue() const;

    // The reference points into m_message and is valid only while this object lives.
    const vexaproto::KeyValue& GetProto() const { return *m_message; }

private:
    std::unique_ptr<vexaproto::KeyValue> m_message;
};

} // namespace Tavrel::DataModule::Common
