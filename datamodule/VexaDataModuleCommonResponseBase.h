#pragma once

#include "VexaDataModuleCommonBaseMsg.h"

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
    // Reads the kind's reply message from the body's MsgData.
    virtual bool ParseContent(const Utils::VexaDataModuleByteBuffer* buffer);

    // False for a missing or empty buffer, otherwise ParseContent's result.
    bool ParseContentText(const Utils::VexaDataModuleByteBuffer* buffer);

    // True when the envelope carried MsgData that the kind could not read; the factory still
    // returns the object, so callers that must not treat it as a good reply can tell.
    bool ContentParseFailed() const { return m_contentParseFailed; }

private:
    bool m_contentParseFailed = false;
};

} // namespace Tavrel::DataModule::Common
