#pragma once

#include "CTradeResponse.h"

#include <map>
#include <string>

// Details of each order asked for, filed by order number; a later successful reply for an order replaces its record.
class KESTTRADECENTER_EXPORT CRspOrderDetail : public CTradeResponse
{
public:
    struct StChargeInfo
    {
        std::string name;
        std::string name_en;
        std::string amt;
    };

    struct StOrderDetail
    {
        std::string order_no;
        std::string bs_flag;
        std::string bs_desc;
        std::string order_type;
        std::string order_type_desc;
        std::string input_channel;
        std::string exchange;
        std::string order_status;
        std::string order_status_desc;
        std::string order_sub_status;
        std::string reject_reason;
        std::string create_time;
        std::string updated_time;
        std::string name;
        std::string ccy;
        std::string price;
        std::string qty;
        std::string exec_price;
        std::string exec_qty;
        std::string outstand_qty;
        std::string symbol;
        std::string market;
        std::map<std::string, StChargeInfo> charge_info;
        std::string charge;
    };

    // A copy of the record of this order; a default record when none was filed.
    StOrderDetail GetOrderDetail(const std::string& orderNo);

    std::map<std::string, StOrderDetail> order_details;

protected:
    void ResetForReply() override;
    void ParseDatainJson(const QJsonObject* data, const CHttpRequest* request) override;
};
