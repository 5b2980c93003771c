/*
 * Holds the IB account as one flat set of totals plus two lists, which ParseDatainJson fills from
 * a single reply after ResetForReply has prepared the object.
 */
#pragma once

#include "CTradeResponse.h"

#include <string>
#include <vector>

// Totals, positions and cash per currency of the IB account.
class KESTTRADECENTER_EXPORT CRspPortfolioIB : public CTradeResponse
{
public:
    // One item of the "products" list. Quantities and prices are kept as text, so a caller that
    // calculates must convert them and allow for empty text.
    struct StProductIB
    {
        std::string exchange;
        std::string ccy;
        std::string rate;
        std::string pl;
        std::string qty;
        std::string symbol;
        std::string avg_cost;
        std::string last_price;
        std::string name;
        std::string market;
        std::string ei;
    };

    struct StCashIB
    {
        std::string currency;
        std::string name;
        std::string value;
    };

    std::string first_threshold;
    std::string second_threshold;
    std::string safe_grade;
    std::string accrued_cash;
    std::string arrears_amount;
    std::string base_ccy;
    std::string limit;
    // Text like the figures around it, not a bool: compare its content, since a non-empty string
    // says nothing by itself.
    std::string is_summer_time;
    std::string total_asset_cash;
    std::string total_avail_cash;
    std::string avail_pp;
    std::string day_wind;
    std::string night_wind;
    std::string t_plus_0;
    std::string margin;
    std::string min_margin_amount;
    std::string total_mkt_value;
    std::string total_mkt_value_s;
    std::string arrears;
    std::string total_pl;
    std::vector<StProductIB> products;
    std::vector<StCashIB> cash;

protected:
    void ResetForReply() override;
    void ParseDatainJson(const QJsonObject* data, const CHttpRequest* request) override;
};
