#pragma once

#include "vornqtdatamodulemarket_export.h"

#include <memory>

namespace vexaproto {
class BaseBody;
}

namespace Tavrel::DataModule::Utils {
class VexaDataModuleByteBuffer;
}

namespace Tavrel::DataModule::Common {

class VexaDataModuleCommonExtensions;

// Read-only view of an envelope body; MsgData is copied into a byte buffer once, when present.
class VORNQTDATAMODULEMARKET_EXPORT VexaDataModuleCommonBaseBody
{
public:
    VexaDataModuleCommonBaseBody();
    explicit VexaDataModuleCommonBaseBody(const vexaproto::BaseBody& source);
    virtual ~VexaDataModuleCommonBaseBody();

    VexaDataModuleCommonBaseBody(const VexaDataModuleCommonBaseBody&) = delete;
    VexaDataModuleCommonBaseBody& operator=(const VexaDataModuleCommonBaseBody&) = delete;

    bool HasMsgData() const;
    // Null when the body carries no MsgData; a present but empty MsgData gives an empty buffer.
    const Utils::VexaDataModuleByteBuffer* GetMsgData() const { return m_msgData.get(); }
    bool HasExtensions() const;
    // Valid until the next call or the destruction of this object; empty when absent.
    const VexaDataModuleCommonExtensions* GetExtensions();

    const vexaproto::BaseBody& GetProto() const { return *m_message; }

protected:
    vexaproto::BaseBody& MutableProto() { return *m_message; }
    // Refreshes the byte-buffer copy of MsgData after the body message changed.
    void CopyMsgData();

private:

    std::unique_ptr<vexaproto::BaseBody> m_message;
    std::unique_ptr<Utils::VexaDataModuleByteBuffer> m_msgData;
    std::unique_ptr<VexaDataModuleCommonExtensions> m_extensions;
};

// The body of a client request: MsgData holds the encoded content message, or stays absent.
class VORNQTDATAMODULEMARKET_EXPORT VexaDataModuleCommonRequestBaseBody : public VexaDataModuleCommonBaseBody
{
public:
    explicit VexaDataModuleCommonRequestBaseBody(const Utils::VexaDataModuleByteBuffer* content = nullptr);
};

} // namespace Tavrel::DataModule::Common
