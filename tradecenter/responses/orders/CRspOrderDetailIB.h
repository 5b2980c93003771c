/*
 * Declares a response whose public text members are the order record. Each has a row of the same
 * name in the key table of the implementation, through which it is filled. Numbers and times stay
 * text, so callers convert them before they calculate, and the values belong to a single order.
 */
#pragma once

#include "CTradeResponse.h"

#include <string>

// Details of one IB order, as members of the response itself.
class KESTTRADECENTER_EXPORT CRspOrderDetailIB : public CTradeResponse
{
public:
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
    std::string price;
    std::string qty;
    std::string enable_cancel;
    std::string exec_price;
    std::string exec_qty;
    std::string outstand_qty;
    std::string tif;
    std::string symbol;
    std::string name;
    std::string market;
    std::string level;
    std::string ei;
    std::string ccy;
    std::string ccy_name;

protected:
    void ResetForReply() override;
    void ParseDatainJson(const QJsonObject* data, const CHttpRequest* request) override;
};
