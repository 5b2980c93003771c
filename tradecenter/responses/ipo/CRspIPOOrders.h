#pragma once

#include "CTradeResponse.h"
#include "TradePageInfo.h"

#include <map>
#include <string>
#include <vector>

// The account's new-share applications, kept under the id of the request that asked.
class KESTTRADECENTER_EXPORT CRspIPOOrders : public CTradeResponse
{
public:
    using StPageInfo = TradePageInfo;

    struct StIPOOrder
    {
        std::string ipo_id;
        std::string name;
        std::string symbol;
        std::string exchange_code;
        std::string apply_qty;
        std::string actual_qty;
        std::string price;
        std::string apply_amt;
        std::string loan_amt;
        std::string listing_date;
        std::string allot_date;
        std::string status;
        std::string refund_amt;
        std::string close_time;
        std::string apply_date;
        std::string interest;
        std::string frozen_date;
        std::string ipo_status;
        std::string process_status;
        std::string created_time;
        std::string true_listing_date;
        std::string allow_web_cancel;
        std::string updated_time;
        std::string cancel_time;
    };

    // The list of the call with this id, handed over once together with its page record.
    std::vector<StIPOOrder> GetIPOOrder(unsigned int id);
    // The page record of the call with this id, or zeros; take it before the list.
    StPageInfo GetPageInfo(unsigned int id);

    std::map<unsigned int, StPageInfo> page_info;
    std::map<unsigned int, std::vector<StIPOOrder>> list;

protected:
    void ResetForReply() override;
    void ParseDatainJson(const QJsonObject* data, const CHttpRequest* request) override;
};
