/*
 * Hands out request ids by message id: quote requests advance a shared atomic counter, the rest
 * get constants.
 */
#include "VexaDataModuleCommonReqIDGenerator.h"

#include "VexaDataModuleCommonMsgID.h"
#include "msgid.pb.h"

namespace Tavrel {
namespace DataModule {
namespace Common {

VexaDataModuleCommonReqIDGenerator& VexaDataModuleCommonReqIDGenerator::GetInstance()
{
    static VexaDataModuleCommonReqIDGenerator instance;
    return instance;
}

uint64_t VexaDataModuleCommonReqIDGenerator::Generate(int32_t msgId)
{
    if (VexaDataModuleCommonMsgID::IsQuoteRequest(msgId))
        return NextQuoteReqID();
    if (msgId == vexaproto::Msg_Heartbeat)
        return HeartbeatReqID;
    if (msgId == vexaproto::Msg_ClientInfoSetReq)
        return ClientInfoReqID;
    return OtherReqID;
}

uint64_t VexaDataModuleCommonReqIDGenerator::NextQuoteReqID()
{
    uint64_t last = m_last.load(std::memory_order_relaxed);
    uint64_t next;
    // A failed exchange reloads `last`, so `next` is worked out again and two threads never take
    // the same step.
    do {
        // After all-ones the next id is 10000, then 10001.
        next = last == ~uint64_t(0) ? CounterStart : last + 1;
    } while (!m_last.compare_exchange_weak(last, next, std::memory_order_relaxed));
    return next;
}

void VexaDataModuleCommonReqIDGenerator::Reset(uint64_t last)
{
    // Reset(10000) makes the next quote id 10001.
    m_last.store(last, std::memory_order_relaxed);
}

} // namespace Common
} // namespace DataModule
} // namespace Tavrel
