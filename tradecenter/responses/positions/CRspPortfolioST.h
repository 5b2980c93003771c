/*
 * Holds the ST account's totals and its positions from one reply. The figures stay as text; the
 * one number is a position's kind, set during parsing so that callers need not compare asset type
 * names.
 */
#pragma once

#include "CTradeResponse.h"

#include <string>
#include <vector>

// Totals, margin figures and positions of the ST account.
class KESTTRADECENTER_EXPORT CRspPortfolioST : public CTradeResponse
{
public:
    // One item of the "products" list. asset_type and asset_kind belong together: code that
    // changes the text by hand must also set the number, as nothing recomputes it later.
    struct StProductST
    {
        std::string uic;
        std::string asset_type;
        int asset_kind = 0; // from asset_type: 1 CfdOnStock, 2 ContractFutures, 0 other
        std::string exchange;
        std::string pl;
        std::string qty;
        std::string symbol;
        std::string avg_cost;
        std::string last_price;
        std::string name;
        std::string market;
        std::string ei;
        std::string ccy;
        std::string rate;
        std::string contract_unit;
        std::string future_type;
        std::string future_initial;
    };

    std::string unrealized_margin_pl;
    std::string unrealized_margin_open_pl;
    std::string unrealized_margin_close_pl;
    std::string first_threshold;
    std::string second_threshold;
    std::string base_ccy;
    std::string base_ccy_name;
    std::string total_asset_cash;
    std::string total_cash;
    std::string total_avail_cash;
    std::string total_uncleared_cash;
    std::string total_avail_margin;
    std::string cost_to_close;
    std::string margin_pct;
    std::string used_margin_value;
    std::string margin_available_for_trading;
    std::string total_mkt_value;
    std::string is_summer_time;
    // Replaced as a whole by ParseDatainJson, so pointers or references to its elements must not
    // be held across replies.
    std::vector<StProductST> products;

protected:
    void ResetForReply() override;
    void ParseDatainJson(const QJsonObject* data, const CHttpRequest* request) override;
};
