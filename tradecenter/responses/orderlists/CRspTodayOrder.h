/*
 * Declares the record and the list for today's orders. The parse step assigns the list as a whole,
 * so references or iterators into it must not be kept across replies.
 */
#pragma once

#include "CTradeResponse.h"
#include "TradeIcon.h"

#include <string>
#include <vector>

// Today's orders or deals of the standard and global accounts, replaced by every reply.
class KESTTRADECENTER_EXPORT CRspTodayOrder : public CTradeResponse
{
public:
    // Values are stored as the text read from the reply; convert prices and quantities before
    // calculating with them.
    struct StTodayOrder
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
        std::string ccy_name;
        std::string price;
        std::string qty;
        std::string exec_price;
        std::string exec_qty;
        std::string outstand_qty;
        std::string avail_sell_qty;
        // Text here, while the history order of the same accounts holds a bool, so compare it with
        // a string.
        std::string enable_cancel;
        std::string tif;
        // Read from a nested object of the element, not from the flat keys.
        StIcon icon;
    };

    std::vector<StTodayOrder> list;

protected:
    void ResetForReply() override;
    void ParseDatainJson(const QJsonObject* data, const CHttpRequest* request) override;
};
