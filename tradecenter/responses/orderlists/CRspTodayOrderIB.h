/*
 * Holds the IB orders of the latest reply as a list of plain records. ResetForReply and
 * ParseDatainJson are the hooks through which the base class CTradeResponse drives it, and callers
 * read the public list afterwards.
 */
#pragma once

#include "CTradeResponse.h"

#include <string>
#include <vector>

// Today's orders or deals of the IB account, replaced by every reply.
class KESTTRADECENTER_EXPORT CRspTodayOrderIB : public CTradeResponse
{
public:
    // Each value stays text, prices, quantities and times included, so a caller has to convert
    // before it calculates or compares.
    struct StTodayOrderIB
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

    std::vector<StTodayOrderIB> list;

protected:
    void ResetForReply() override;
    void ParseDatainJson(const QJsonObject* data, const CHttpRequest* request) override;
};
