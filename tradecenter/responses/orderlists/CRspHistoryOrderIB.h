#pragma once

#include "CTradeResponse.h"
#include "TradePageInfo.h"

#include <map>
#include <string>
#include <vector>

// History orders or deals of the IB account, kept under the id of the request that asked.
class KESTTRADECENTER_EXPORT CRspHistoryOrderIB : public CTradeResponse
{
public:
    using StPageInfoIB = TradePageInfo;

    struct StHistOrderIB
    {
        std::string order_no;
        std::string bs_flag;
        std::string bs_desc;
        std::string order_type;
        std::string order_type_desc;
        std::string exchange;
        std::string order_status;
        std::string order_status_desc;
        std::string create_time;
        std::string updated_time;
        std::string ccy;
        std::string price;
        std::string qty;
        std::string exec_price;
        std::string exec_qty;
        std::string outstand_qty;
        std::string enable_cancel;
        std::string symbol;
        std::string name;
        std::string market;
        std::string level;
        std::string ei;
    };

    // The list of the call with this id, handed over once together with its page record.
    std::vector<StHistOrderIB> GetHistOrders(unsigned int id);
    // The page record of the call with this id, or zeros; take it before the list.
    StPageInfoIB GetPageInfo(unsigned int id);

    std::map<unsigned int, StPageInfoIB> page_info;
    std::map<unsigned int, std::vector<StHistOrderIB>> list;

protected:
    void ResetForReply() override;
    void ParseDatainJson(const QJsonObject* data, const CHttpRequest* request) override;
};
