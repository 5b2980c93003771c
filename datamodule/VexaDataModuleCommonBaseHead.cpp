/*
 * Wraps a private copy of an envelope head and offers it field by field, each value paired with a
 * presence test. Scalar getters check presence themselves and substitute a fallback, while text
 * getters rely on what protobuf returns for an unset string. Error and extensions are nested
 * messages, so they are handed out as separate view objects that the head owns and rebuilds on
 * request. The head can also be laid over another one, and the request variant fills its message
 * through the envelope builder.
 */
#include "VexaDataModuleCommonBaseHead.h"

#include "VexaDataModuleCommonBaseError.h"
#include "VexaDataModuleCommonEnvelope.h"
#include "VexaDataModuleCommonExtensions.h"

#include "base.pb.h"

namespace Tavrel::DataModule::Common {

namespace {
// Fallback for a missing message id. GetMsgID then reports an ordinary request, so only HasMsgID
// reveals that none was sent.
constexpr int32_t kAbsentMsgID = vexaproto::Msg_Request;
// Fallback for a missing ReplyTo; it is an enum value of the schema and not 0, unlike the fallback
// of the plain numeric fields.
constexpr int32_t kAbsentReplyTo = vexaproto::DEFAULT;
} // namespace

VexaDataModuleCommonBaseHead::VexaDataModuleCommonBaseHead()
    : m_message(std::make_unique<vexaproto::BaseHead>())
{
}

VexaDataModuleCommonBaseHead::VexaDataModuleCommonBaseHead(const vexaproto::BaseHead& source)
    : m_message(std::make_unique<vexaproto::BaseHead>(source))
{
}

VexaDataModuleCommonBaseHead::~VexaDataModuleCommonBaseHead() = default;

bool VexaDataModuleCommonBaseHead::HasReqID() const { return m_message->has_reqid(); }
// A result of 0 is ambiguous, since a request may carry id 0 explicitly; HasReqID tells the cases
// apart.
uint64_t VexaDataModuleCommonBaseHead::GetReqID() const { return m_message->has_reqid() ? m_message->reqid() : 0; }
bool VexaDataModuleCommonBaseHead::HasPriority() const { return m_message->has_priority(); }
uint32_t VexaDataModuleCommonBaseHead::GetPriority() const { return m_message->has_priority() ? m_message->priority() : 0; }
bool VexaDataModuleCommonBaseHead::HasReplyMode() const { return m_message->has_replymode(); }
uint32_t VexaDataModuleCommonBaseHead::GetReplyMode() const { return m_message->has_replymode() ? m_message->replymode() : 0; }
bool VexaDataModuleCommonBaseHead::HasReplyID() const { return m_message->has_replyid(); }
uint64_t VexaDataModuleCommonBaseHead::GetReplyID() const { return m_message->has_replyid() ? m_message->replyid() : 0; }
bool VexaDataModuleCommonBaseHead::HasSender() const { return m_message->has_sender(); }
std::string VexaDataModuleCommonBaseHead::GetSender() const { return m_message->sender(); }
bool VexaDataModuleCommonBaseHead::HasReplyTo() const { return m_message->has_replyto(); }
int32_t VexaDataModuleCommonBaseHead::GetReplyTo() const { return m_message->has_replyto() ? m_message->replyto() : kAbsentReplyTo; }
bool VexaDataModuleCommonBaseHead::HasTime() const { return m_message->has_time(); }
int64_t VexaDataModuleCommonBaseHead::GetTime() const { return m_message->has_time() ? m_message->time() : 0; }
bool VexaDataModuleCommonBaseHead::HasToken() const { return m_message->has_token(); }
std::string VexaDataModuleCommonBaseHead::GetToken() const { return m_message->token(); }
bool VexaDataModuleCommonBaseHead::HasMsgID() const { return m_message->has_msgid(); }
int32_t VexaDataModuleCommonBaseHead::GetMsgID() const { return m_message->has_msgid() ? m_message->msgid() : kAbsentMsgID; }
bool VexaDataModuleCommonBaseHead::HasError() const { return m_message->has_error(); }
bool VexaDataModuleCommonBaseHead::HasRspCompress() const { return m_message->has_rspcompress(); }
std::string VexaDataModuleCommonBaseHead::GetRspCompress() const { return m_message->rspcompress(); }
bool VexaDataModuleCommonBaseHead::HasClient() const { return m_message->has_client(); }
int32_t VexaDataModuleCommonBaseHead::GetClient() const { return m_message->has_client() ? m_message->client() : 0; }
bool VexaDataModuleCommonBaseHead::HasVersion() const { return m_message->has_version(); }
std::string VexaDataModuleCommonBaseHead::GetVersion() const { return m_message->version(); }
bool VexaDataModuleCommonBaseHead::HasExtensions() const { return m_message->has_extensions(); }

// Builds a new view from the current message each time and frees the previous one, so a caller
// must not keep the pointer across calls. Without an error the view is empty, never null, so test
// HasError first.
VexaDataModuleCommonBaseError* VexaDataModuleCommonBaseHead::GetError()
{
    m_error = m_message->has_error() ? std::make_unique<VexaDataModuleCommonBaseError>(m_message->error())
                                     : std::make_unique<VexaDataModuleCommonBaseError>();
    return m_error.get();
}

// Follows the same pattern as GetError: a new view on each call, which replaces the one returned
// before.
const VexaDataModuleCommonExtensions* VexaDataModuleCommonBaseHead::GetExtensions()
{
    m_extensions = m_message->has_extensions()
        ? std::make_unique<VexaDataModuleCommonExtensions>(m_message->extensions())
        : std::make_unique<VexaDataModuleCommonExtensions>();
    return m_extensions.get();
}

// Overlays one head on another. For example, a source with ReqID 7 and no Token, laid over a
// target with ReqID 3 and Token "a", leaves ReqID 7 and Token "a". A field added to the schema
// must be added here too, or it won't be copied.
void VexaDataModuleCommonBaseHead::CopyPresentFields(const vexaproto::BaseHead& source, vexaproto::BaseHead& target)
{
    // Field by field rather than MergeFrom: unknown fields (such as a message id the schema
    // does not list) must not travel, and extension lists are replaced, not appended.
    if (source.has_reqid())
        target.set_reqid(source.reqid());
    if (source.has_priority())
        target.set_priority(source.priority());
    if (source.has_replymode())
        target.set_replymode(source.replymode());
    if (source.has_replyid())
        target.set_replyid(source.replyid());
    if (source.has_sender())
        target.set_sender(source.sender());
    if (source.has_replyto())
        target.set_replyto(source.replyto());
    if (source.has_time())
        target.set_time(source.time());
    if (source.has_token())
        target.set_token(source.token());
    // An id that ended up among the unknown fields counts as absent here, so the target keeps the
    // id it already had.
    if (source.has_msgid())
        target.set_msgid(source.msgid());
    // The nested error is replaced as a whole: a target error with a code and a source error with
    // only a message end up with no code.
    if (source.has_error()) {
        target.mutable_error()->CopyFrom(source.error());
        // CopyFrom brings the unknown fields along, so they are dropped afterwards; the call also
        // reaches messages nested inside the error.
        target.mutable_error()->DiscardUnknownFields();
    }
    if (source.has_rspcompress())
        target.set_rspcompress(source.rspcompress());
    if (source.has_client())
        target.set_client(source.client());
    if (source.has_version())
        target.set_version(source.version());
    // Replacement means that a source list of one element laid over a target list of three leaves
    // one. A list that is present but empty clears the target's elements.
    if (source.has_extensions()) {
        target.mutable_extensions()->CopyFrom(source.extensions());
        target.mutable_extensions()->DiscardUnknownFields();
    }
}

// The base constructor has already created an empty head. Assignment copies the head out of the
// temporary envelope, so nothing refers to it afterwards. With an unlisted id only ReqID is set,
// and GetMsgID falls back to its default.
VexaDataModuleCommonRequestBaseHead::VexaDataModuleCommonRequestBaseHead(uint64_t reqID, int32_t msgID)
{
    // A message id the schema does not list cannot be stored in the enum field; it stays absent.
    if (vexaproto::EnumMsgID_IsValid(msgID))
        MutableProto() = VexaDataModuleCommonEnvelope::MakeRequest(reqID, static_cast<vexaproto::EnumMsgID>(msgID)).head();
    else
        MutableProto().set_reqid(reqID);
}

} // namespace Tavrel::DataModule::Common
