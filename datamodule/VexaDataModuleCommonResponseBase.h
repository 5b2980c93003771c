#pragma once

#include "VexaDataModuleCommonBaseMsg.h"

#include <cstddef>
#include <functional>
#include <memory>

namespace Tavrel::DataModule::Common {

// Base of every content record of a response (one record per data row).
class VORNQTDATAMODULEMARKET_EXPORT VexaDataModuleCommonResponseContentBase
{
public:
    virtual ~VexaDataModuleCommonResponseContentBase();
};

// A server reply. A plain instance also serves as the reply factory (CreateFromText) and as the
// reply of message ids that have no reply class: it then carries the head only.
class VORNQTDATAMODULEMARKET_EXPORT VexaDataModuleCommonResponseBase : public VexaDataModuleCommonBaseMsg
{
public:
    VexaDataModuleCommonResponseBase();
    ~VexaDataModuleCommonResponseBase() override;

    // Decodes an envelope and returns the reply object of its message id with the head's present
    // fields and the decoded body; null (and `created` false) for no input or undecodable bytes.
    virtual std::unique_ptr<VexaDataModuleCommonResponseBase> CreateFromText(
        const Utils::VexaDataModuleByteBuffer* buffer, bool& created);
    // The same over bytes the caller keeps; `beforeContent`, when given, sees the new reply
    // (head already filled) before its body is read.
    std::unique_ptr<VexaDataModuleCommonResponseBase> CreateFromBytes(const char* data, std::size_t size,
        const std::function<void(VexaDataModuleCommonResponseBase&)>& beforeContent = {});
    // Reads the kind's reply message from the body's MsgData; false for no buffer.
    bool ParseContent(const Utils::VexaDataModuleByteBuffer* buffer);

    // False for a missing or empty buffer, otherwise ParseContent's result.
    bool ParseContentText(const Utils::VexaDataModuleByteBuffer* buffer);

    // True when the envelope carried MsgData that the kind could not read; the factory still
    // returns the object, so callers that must not treat it as a good reply can tell.
    bool ContentParseFailed() const { return m_contentParseFailed; }

protected:
    // What ParseContent reads, over the caller's bytes; `data` is null for no buffer.
    virtual bool ParseContentBytes(const char* data, std::size_t size);

private:
    bool m_contentParseFailed = false;
};

} // namespace Tavrel::DataModule::Common
