/*
 * Reads order number and status from a reply and stores them under the id of its request, from
 * where GetOrderStatus takes them.
 */
#include "CRspOrderAdd.h"

namespace {

const CTradeResponse::TextKey<CRspOrderAdd::StOrderStatus> kStOrderStatusKeys[] = {
    {"order_no", &CRspOrderAdd::StOrderStatus::order_no},
    {"order_status", &CRspOrderAdd::StOrderStatus::order_status},
};

} // namespace

CRspOrderAdd::StOrderStatus CRspOrderAdd::GetOrderStatus(unsigned int id)
{
    return TakeForCall(order_statuses, id);
}

void CRspOrderAdd::ResetForReply()
{
    // order_statuses is kept, so results not yet fetched outlast the next reply.
    ResetKeeping(*this, &CRspOrderAdd::order_statuses);
}

void CRspOrderAdd::ParseDatainJson(const QJsonObject* data, const CHttpRequest* request)
{
    StOrderStatus result;
    ReadTexts(data, result, kStOrderStatusKeys);
    StoreForCall(order_statuses, request, std::move(result));
}
