#pragma once

#include "CTradeResponse.h"

#include <string>
#include <vector>

namespace TradeReplyDom {
class Document;
}

// Today's orders or deals of the ST account, replaced by every reply.
class KESTTRADECENTER_EXPORT CRspTodayOrderST : public CTradeResponse
{
public:
    struct StTodayOrderST
    {
        std::string uic;
        std::string asset_type;
        // 0 leads a linked pair, 1 follows the leader before it, 2 is in no pair.
        int link_role = 2;
        std::string order_no;
        std::string bs_flag;
        std::string bs_desc;
        std::string order_type;
        std::string order_type_desc;
        std::string order_status;
        std::string order_status_desc;
        std::string create_time;
        std::string updated_time;
        std::string price;
        std::string qty;
        std::string exec_price;
        std::string exec_qty;
        std::string outstand_qty;
        std::string enable_cancel;
        std::string total_amount;
        std::string tif;
        std::string reject_reason;
        std::string symbol;
        std::string exchange;
        std::string name;
        std::string market;
        std::string ei;
        std::string ccy;
        std::string ccy_name;
        std::string future_type;
        std::string contract_unit;
        std::string loss_price;
        std::vector<std::string> related_orders;
    };

    std::vector<StTodayOrderST> list;

protected:
    friend class TradeReplyDom::Document;

    void ResetForReply() override;
    // Large lists: read in one pass where the body allows, else as every reply is.
    void Parse(const std::string& body, const CHttpRequest* request) override;
    void ParseDatainJson(const QJsonObject* data, const CHttpRequest* request) override;
};
