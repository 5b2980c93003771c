#pragma once

#include "vornqtdatamodulemarket_export.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace vexaproto {
class BaseMsg;
class BaseHead;
}

namespace Tavrel::DataModule::Utils {
class VexaDataModuleByteBuffer;
}

namespace Tavrel::DataModule::Common {

class VexaDataModuleCommonBaseHead;
class VexaDataModuleCommonBaseBody;

// Owns one envelope and knows how to encode, decode and print it.
class VORNQTDATAMODULEMARKET_EXPORT VexaDataModuleCommonBaseMsg
{
public:
    VexaDataModuleCommonBaseMsg();
    virtual ~VexaDataModuleCommonBaseMsg();

    VexaDataModuleCommonBaseMsg(const VexaDataModuleCommonBaseMsg&) = delete;
    VexaDataModuleCommonBaseMsg& operator=(const VexaDataModuleCommonBaseMsg&) = delete;

    // Encodes the envelope; the buffer stays valid until the next call or destruction.
    virtual const Utils::VexaDataModuleByteBuffer* Serialize();
    // Replaces the envelope with the decoded bytes. False (and a console line when the bytes
    // are not an envelope) for null or empty input and for undecodable bytes.
    virtual bool Parse(const void* data, std::size_t size);
    virtual std::string ToString();

    // Fresh views of the current head and body, valid until the next call or destruction.
    VexaDataModuleCommonBaseHead* GetHead();
    VexaDataModuleCommonBaseBody* GetBody();

    // The head as decoded, without the copy GetHead makes.
    const vexaproto::BaseHead& GetHeadProto() const;

    // Whether the head's message id lies in the quote or the other range.
    bool IsQuote() const;
    bool IsOther() const;

protected:
    vexaproto::BaseMsg& Envelope() { return *m_envelope; }
    const vexaproto::BaseMsg& Envelope() const { return *m_envelope; }
    std::string EnvelopeText() const;
    // The head's message id, 1 when absent.
    int32_t HeadMsgID() const;

private:

    std::unique_ptr<vexaproto::BaseMsg> m_envelope;
    std::unique_ptr<Utils::VexaDataModuleByteBuffer> m_encoded;
    std::unique_ptr<VexaDataModuleCommonBaseHead> m_head;
    std::unique_ptr<VexaDataModuleCommonBaseBody> m_body;
};

} // namespace Tavrel::DataModule::Common
