#pragma once

#include "CTradeResponse.h"
#include "TradePageInfo.h"

#include <map>
#include <string>
#include <vector>

// Finished new-share offers, kept under the id of the request that asked.
class KESTTRADECENTER_EXPORT CRspIPOFinishLists : public CTradeResponse
{
public:
    using StPageInfo = TradePageInfo;

    struct StElement
    {
        std::string id;
        std::string ipo_id;
        std::string exchange_code;
        std::string product_code;
        std::string broker;
        std::string name;
        std::string ccy;
        std::string price;
        std::string max_margin_ratio;
        std::string start_time;
        std::string close_time;
        std::string allot_date;
        std::string listing_date;
        std::string charge;
        std::string loan_charge;
        std::string interest_rate;
        std::string interest_day;
        std::string info_url;
        std::string remark;
        std::string created_time;
        std::string allow_web_cancel;
        std::string true_listing_date;
        std::string true_price_range;
        std::string stock_level;
        std::string market;
    };

    // The list of the call with this id, handed over once together with its page record.
    std::vector<StElement> GetIPOFinishList(unsigned int id);
    // The page record of the call with this id, or zeros; take it before the list.
    StPageInfo GetPageInfo(unsigned int id);

    std::map<unsigned int, StPageInfo> page_info;
    std::map<unsigned int, std::vector<StElement>> list;

protected:
    void ResetForReply() override;
    void ParseDatainJson(const QJsonObject* data, const CHttpRequest* request) override;
};
