#pragma once

#include "VexaDataModuleCommonBaseMsg.h"
#include "VexaDataModuleCommonRequestParam.h"

#include <google/protobuf/message.h>

#include <cstdint>
#include <memory>
#include <string>

namespace Tavrel::DataModule::Common {

// A client request: a head with a fresh request id and the kind's message id, and a body whose
// MsgData is the kind's content message built from the parameter record.
class VORNQTDATAMODULEMARKET_EXPORT VexaDataModuleCommonRequestBase : public VexaDataModuleCommonBaseMsg
{
public:
    VexaDataModuleCommonRequestBase(int32_t msgID, std::unique_ptr<VexaDataModuleCommonRequestParam> param);
    ~VexaDataModuleCommonRequestBase() override;

    std::string ToString() override;

    // Fills the body and encodes the envelope; valid until the next Pack/Serialize or destruction.
    virtual const Utils::VexaDataModuleByteBuffer* Pack();
    virtual uint64_t GetReqID();
    virtual int32_t GetMsgID();
    virtual void FillHead();
    virtual void FillBody();
    virtual void FillHeadAndBody();
    // The kind's content message, or null when the kind has none or there is no parameter record.
    virtual std::unique_ptr<google::protobuf::Message> CreateBodyMessage();
    // Encodes CreateBodyMessage(); null when there is no message. Valid until the next call.
    virtual const Utils::VexaDataModuleByteBuffer* SerializeContent();
    virtual void OnContentSerialized(const Utils::VexaDataModuleByteBuffer* content);
    virtual uint64_t GenerateReqID() = 0;

    // Replaces the head's request id, for callers that choose the id themselves.
    void SetReqID(uint64_t reqID);
    int32_t GetConstructedMsgID() const { return m_msgID; }

protected:
    const VexaDataModuleCommonRequestParam* GetParam() const { return m_param.get(); }

private:
    int32_t m_msgID;
    std::unique_ptr<Utils::VexaDataModuleByteBuffer> m_content;
    std::unique_ptr<VexaDataModuleCommonRequestParam> m_param;
};

} // namespace Tavrel::DataModule::Common
