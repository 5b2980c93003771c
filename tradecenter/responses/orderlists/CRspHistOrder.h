#pragma once

#include "CTradeResponse.h"
#include "TradeIcon.h"
#include "TradePageInfo.h"

#include <map>
#include <string>
#include <vector>

// History orders or deals of the standard and global accounts, kept under the id of the request that asked.
class KESTTRADECENTER_EXPORT CRspHistOrder : public CTradeResponse
{
public:
    using StPageInfo = TradePageInfo;

    struct StHistOrder
    {
        using StIcon = TradeIcon;

        std::string order_no;
        std::string bs_flag;
        std::string bs_desc;
        std::string order_type;
        std::string order_type_desc;
        std::string input_channel;
        std::string order_status;
        std::string order_status_desc;
        std::string order_sub_status;
        std::string reject_reason;
        std::string create_time;
        std::string updated_time;
        std::string symbol;
        std::string name;
        std::string exchange;
        std::string market;
        std::string level;
        std::string ei;
        std::string ccy;
        std::string price;
        std::string qty;
        std::string exec_price;
        std::string exec_qty;
        std::string outstand_qty;
        std::string avail_sell_qty;
        bool enable_cancel = false;
        StIcon icon;
    };

    // The list of the call with this id, handed over once together with its page record.
    std::vector<StHistOrder> GetHistOrders(unsigned int id);
    // The page record of the call with this id, or zeros; take it before the list.
    StPageInfo GetPageInfo(unsigned int id);

    std::map<unsigned int, StPageInfo> page_info;
    std::map<unsigned int, std::vector<StHistOrder>> list;

protected:
    void ResetForReply() override;
    void ParseDatainJson(const QJsonObject* data, const CHttpRequest* request) override;
};
