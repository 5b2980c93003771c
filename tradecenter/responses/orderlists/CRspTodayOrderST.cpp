/*
 * Turns the orders of an ST reply into records and marks which of them form linked pairs. Two
 * routes fill the same list: Parse works from the raw body through TradeReplyDom, ParseDatainJson
 * from a QJsonObject. Both share one key table, read related_orders separately and end with
 * MarkLinkedPairs, so a change to one route has to be made in the other as well.
 */
#include "CRspTodayOrderST.h"

#include "TradeReplyDom.h"

namespace {

// Pairs each JSON key with the text member it fills. link_role and related_orders are not in it:
// the first is worked out from the finished list, the second holds several texts.
const CTradeResponse::TextKey<CRspTodayOrderST::StTodayOrderST> kStTodayOrderSTKeys[] = {
    {"uic", &CRspTodayOrderST::StTodayOrderST::uic},
    {"asset_type", &CRspTodayOrderST::StTodayOrderST::asset_type},
    {"order_no", &CRspTodayOrderST::StTodayOrderST::order_no},
    {"bs_flag", &CRspTodayOrderST::StTodayOrderST::bs_flag},
    {"bs_desc", &CRspTodayOrderST::StTodayOrderST::bs_desc},
    {"order_type", &CRspTodayOrderST::StTodayOrderST::order_type},
    {"order_type_desc", &CRspTodayOrderST::StTodayOrderST::order_type_desc},
    {"order_status", &CRspTodayOrderST::StTodayOrderST::order_status},
    {"order_status_desc", &CRspTodayOrderST::StTodayOrderST::order_status_desc},
    {"create_time", &CRspTodayOrderST::StTodayOrderST::create_time},
    {"updated_time", &CRspTodayOrderST::StTodayOrderST::updated_time},
    {"price", &CRspTodayOrderST::StTodayOrderST::price},
    {"qty", &CRspTodayOrderST::StTodayOrderST::qty},
    {"exec_price", &CRspTodayOrderST::StTodayOrderST::exec_price},
    {"exec_qty", &CRspTodayOrderST::StTodayOrderST::exec_qty},
    {"outstand_qty", &CRspTodayOrderST::StTodayOrderST::outstand_qty},
    {"enable_cancel", &CRspTodayOrderST::StTodayOrderST::enable_cancel},
    {"total_amount", &CRspTodayOrderST::StTodayOrderST::total_amount},
    {"tif", &CRspTodayOrderST::StTodayOrderST::tif},
    {"reject_reason", &CRspTodayOrderST::StTodayOrderST::reject_reason},
    {"symbol", &CRspTodayOrderST::StTodayOrderST::symbol},
    {"exchange", &CRspTodayOrderST::StTodayOrderST::exchange},
    {"name", &CRspTodayOrderST::StTodayOrderST::name},
    {"market", &CRspTodayOrderST::StTodayOrderST::market},
    {"ei", &CRspTodayOrderST::StTodayOrderST::ei},
    {"ccy", &CRspTodayOrderST::StTodayOrderST::ccy},
    {"ccy_name", &CRspTodayOrderST::StTodayOrderST::ccy_name},
    {"future_type", &CRspTodayOrderST::StTodayOrderST::future_type},
    {"contract_unit", &CRspTodayOrderST::StTodayOrderST::contract_unit},
    {"loss_price", &CRspTodayOrderST::StTodayOrderST::loss_price},
};

// Places in a linked pair.
constexpr int kLeader = 0;
constexpr int kFollower = 1;
// Must equal the default of link_role in the header, because a record can become a leader only
// while it still has this value.
constexpr int kUnlinked = 2;

// A record that lists related orders waits as the leader of a pair until a later record
// carries its first related order number; a newer candidate takes its place, and a
// follower never leads.
void MarkLinkedPairs(std::vector<CRspTodayOrderST::StTodayOrderST>& orders)
{
    // Points into the vector, so the vector must not change size during the walk. If order 101
    // lists 102 first and 102 comes later, 101 waits here, then 101 gets role 0 and 102 gets role
    // 1.
    CRspTodayOrderST::StTodayOrderST* leader = nullptr;
    for (CRspTodayOrderST::StTodayOrderST& order : orders) {
        // This test comes before the record can become a candidate itself, or it would overwrite
        // the waiting leader. front() has an element to return, since only records with related
        // orders are put in leader.
        if (leader && leader->related_orders.front() == order.order_no) {
            leader->link_role = kLeader;
            order.link_role = kFollower;
            leader = nullptr;
        }
        // The role test keeps a record that was just marked as a follower from leading the next
        // pair.
        if (!order.related_orders.empty() && order.link_role == kUnlinked)
            leader = &order;
    }
}

} // namespace

void CRspTodayOrderST::ResetForReply()
{
    ResetKeeping(*this);
}

void CRspTodayOrderST::ParseDatainJson(const QJsonObject* data, const CHttpRequest*)
{
    list = ReadList<StTodayOrderST>(data, "list", [this](const QJsonObject* item, StTodayOrderST& record) {
        ReadTexts(item, record, kStTodayOrderSTKeys);
        record.related_orders = ReadTextList(item, "related_orders");
    });
    // Runs on the complete list in reply order, since a follower is only found after its leader.
    MarkLinkedPairs(list);
}

void CRspTodayOrderST::Parse(const std::string& body, const CHttpRequest* request)
{
    TradeReplyDom::Document::Read(*this, body, request, [this](const TradeReplyDom::Value& data) {
        list = TradeReplyDom::ReadList<StTodayOrderST>(data, "list", [](const TradeReplyDom::Value& item,
                                                                         StTodayOrderST& record) {
            TradeReplyDom::ReadTexts(item, record, kStTodayOrderSTKeys);
            record.related_orders = TradeReplyDom::ReadTextList(item, "related_orders");
        });
        MarkLinkedPairs(list);
    });
}
