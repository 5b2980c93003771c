#pragma once

#include "vornqtdatamodulemarket_export.h"

#include <cstdint>
#include <memory>
#include <string>

namespace vexaproto {
class BaseHead;
}

namespace Tavrel::DataModule::Common {

class VexaDataModuleCommonBaseError;
class VexaDataModuleCommonExtensions;

// Read-only view of an envelope head. Getters of absent fields give 0 or the empty text,
// except MsgID (1) and ReplyTo (3), which give the values a receiver reads for them.
class VORNQTDATAMODULEMARKET_EXPORT VexaDataModuleCommonBaseHead
{
public:
    VexaDataModuleCommonBaseHead();
    explicit VexaDataModuleCommonBaseHead(const vexaproto::BaseHead& source);
    virtual ~VexaDataModuleCommonBaseHead();

    VexaDataModuleCommonBaseHead(const VexaDataModuleCommonBaseHead&) = delete;
    VexaDataModuleCommonBaseHead& operator=(const VexaDataModuleCommonBaseHead&) = delete;

    bool HasReqID() const;
    uint64_t GetReqID() const;
    bool HasPriority() const;
    uint32_t GetPriority() const;
    bool HasReplyMode() const;
    uint32_t GetReplyMode() const;
    bool HasReplyID() const;
    uint64_t GetReplyID() const;
    bool HasSender() const;
    std::string GetSender() const;
    bool HasReplyTo() const;
    int32_t GetReplyTo() const;
    bool HasTime() const;
    int64_t GetTime() const;
    bool HasToken() const;
    std::string GetToken() const;
    bool HasMsgID() const;
    int32_t GetMsgID() const;
    bool HasError() const;
    // Valid until the next call or the destruction of this object; empty when absent.
    VexaDataModuleCommonBaseError* GetError();
    bool HasRspCompress() const;
    std::string GetRspCompress() const;
    bool HasClient() const;
    int32_t GetClient() const;
    bool HasVersion() const;
    std::string GetVersion() const;
    bool HasExtensions() const;
    // Valid until the next call or the destruction of this object; empty when absent.
    const VexaDataModuleCommonExtensions* GetExtensions();

    const vexaproto::BaseHead& GetProto() const { return *m_message; }
    // Sets on `target` every field present in `source`; fields absent there stay as they are.
    static void CopyPresentFields(const vexaproto::BaseHead& source, vexaproto::BaseHead& target);
    void CopyPresentFieldsTo(vexaproto::BaseHead& target) const { CopyPresentFields(*m_message, target); }

protected:
    vexaproto::BaseHead& MutableProto() { return *m_message; }

private:
    std::unique_ptr<vexaproto::BaseHead> m_message;
    std::unique_ptr<VexaDataModuleCommonBaseError> m_error;
    std::unique_ptr<VexaDataModuleCommonExtensions> m_extensions;
};

// The head of a client request: exactly ReqID and MsgID are set.
class VORNQTDATAMODULEMARKET_EXPORT VexaDataModuleCommonRequestBaseHead : public VexaDataModuleCommonBaseHead
{
public:
    VexaDataModuleCommonRequestBaseHead(uint64_t reqID, int32_t msgID);
};

} // namespace Tavrel::DataModule::Common
