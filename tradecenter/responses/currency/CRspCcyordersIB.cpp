/*
 * Fills three separate lists from the reply: the exchange records and the currencies listed as in
 * and out. Each is read through a key table and assigned whole, so none depends on another.
 */
#include "CRspCcyordersIB.h"

namespace {

// Serves both the in and the out list, because StOutIB is an alias of StInIB; if StOutIB became a
// struct of its own, it would need its own table.
const CTradeResponse::TextKey<CRspCcyordersIB::StInIB> kStInIBKeys[] = {
    {"ccy", &CRspCcyordersIB::StInIB::ccy},
    {"name", &CRspCcyordersIB::StInIB::name},
};

const CTradeResponse::TextKey<CRspCcyordersIB::StCcyordersIB> kStCcyordersIBKeys[] = {
    {"order_no", &CRspCcyordersIB::StCcyordersIB::order_no},
    {"from_ccy", &CRspCcyordersIB::StCcyordersIB::from_ccy},
    {"from_ccy_name", &CRspCcyordersIB::StCcyordersIB::from_ccy_name},
    {"to_ccy", &CRspCcyordersIB::StCcyordersIB::to_ccy},
    {"to_ccy_name", &CRspCcyordersIB::StCcyordersIB::to_ccy_name},
    {"from_amount", &CRspCcyordersIB::StCcyordersIB::from_amount},
    {"to_amount", &CRspCcyordersIB::StCcyordersIB::to_amount},
    {"created_time", &CRspCcyordersIB::StCcyordersIB::created_time},
    {"updated_time", &CRspCcyordersIB::StCcyordersIB::updated_time},
    {"rate", &CRspCcyordersIB::StCcyordersIB::rate},
    {"direction", &CRspCcyordersIB::StCcyordersIB::direction},
};

} // namespace

void CRspCcyordersIB::ResetForReply()
{
    ResetKeeping(*this);
}

void CRspCcyordersIB::ParseDatainJson(const QJsonObject* data, const CHttpRequest*)
{
    list = ReadList(data, "list", kStCcyordersIBKeys);
    in = ReadList(data, "in", kStInIBKeys);
    out = ReadList(data, "out", kStInIBKeys);
}
