/*
 * Copies the order number from the reply as text and hands it out through a getter that returns a
 * copy.
 */
#include "CRspSwapIB.h"

namespace {

const CTradeResponse::TextKey<CRspSwapIB> kOwnKeys[] = {
    {"order_no", &CRspSwapIB::order_no},
};

} // namespace

const std::string CRspSwapIB::GetOrderNoIB() const
{
    return order_no;
}

void CRspSwapIB::ResetForReply()
{
    ResetKeeping(*this);
}

void CRspSwapIB::ParseDatainJson(const QJsonObject* data, const CHttpRequest*)
{
    ReadTexts(data, *this, kOwnKeys);
}
