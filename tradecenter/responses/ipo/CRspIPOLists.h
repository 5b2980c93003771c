/*
 * Declares a reply that doubles as a store of the current offers, looked up one instrument at a
 * time. Each offer is a flat record of texts plus a nested list of quantities. The map outlives
 * single replies, so it can hold offers from an earlier reply than the latest one.
 */
#pragma once

#include "CTradeResponse.h"

#include <map>
#include <string>
#include <vector>

// New-share offers open for subscription, by instrument code followed by exchange code; a successful reply with a list
// replaces them.
class KESTTRADECENTER_EXPORT CRspIPOLists : public CTradeResponse
{
public:
    struct StElement
    {
        struct StQty
        {
            std::string id;
            std::string qty;
            std::string amount;
        };

        // exchange_code and product_code together form the offer's key in list, with the product
        // code first; id plays no part in it.
        std::string exchange_code;
        std::string product_code;
        std::string id;
        std::string name;
        std::string ccy;
        std::string info_url;
        std::string interest_rate;
        std::string interest_day;
        std::string charge;
        std::string loan_charge;
        std::string issued_shares;
        std::string issue_price_range;
        std::string listing_date;
        std::string allot_date;
        std::string allot_price;
        std::string max_margin_ratio;
        std::string remark;
        std::string start_time;
        std::string close_time;
        std::string margin_close_time;
        std::string other_loan_ratio;
        std::string allow_web_cancel;
        std::string waive_web_charge;
        std::string other_info_url;
        std::string eipo;
        std::string close_time_eipo;
        std::string app_start_time;
        std::string app_close_time;
        std::string app_listing_date;
        std::string app_true_listing_date;
        std::string app_allot_date;
        std::string app_margin_close_time;
        std::string remaining_days;
        std::string remaining;
        std::string company_url;
        // Filled from a nested array of the offer, apart from the text members above.
        std::vector<StQty> qty_list;
    };

    // A copy of the offer of this instrument; a default record when none is listed.
    StElement GetStElement(const std::string& symbol, const std::string& exchange);

    // Keyed by text, so iteration follows the order of the joined codes, not the order of the
    // reply.
    std::map<std::string, StElement> list;

protected:
    void ResetForReply() override;
    void ParseDatainJson(const QJsonObject* data, const CHttpRequest* request) override;
};
