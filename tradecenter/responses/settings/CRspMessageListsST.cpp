/*
 * Turns the "list" array of the reply into message records through one key table. The array is the
 * only part of the data read here, and assigning the result replaces the messages of an earlier
 * reply.
 */
#include "CRspMessageListsST.h"

namespace {

const CTradeResponse::TextKey<CRspMessageListsST::StMessageListST> kStMessageListSTKeys[] = {
    {"id", &CRspMessageListsST::StMessageListST::id},
    {"title", &CRspMessageListsST::StMessageListST::title},
    {"content", &CRspMessageListsST::StMessageListST::content},
    {"created_time", &CRspMessageListsST::StMessageListST::created_time},
    {"type", &CRspMessageListsST::StMessageListST::type},
};

} // namespace

void CRspMessageListsST::ResetForReply()
{
    ResetKeeping(*this);
}

void CRspMessageListsST::ParseDatainJson(const QJsonObject* data, const CHttpRequest*)
{
    list = ReadList(data, "list", kStMessageListSTKeys);
}
