#pragma once

#include "CTradeResponse.h"
#include "TradeIcon.h"

#include <string>
#include <vector>

namespace TradeReplyDom {
class Document;
}

// Totals, risk thresholds and positions of the standard and global accounts.
class KESTTRADECENTER_EXPORT CRspPortfolIO : public CTradeResponse
{
public:
    struct StProduct
    {
        using StIcon = TradeIcon;

        std::string symbol;
        std::string name;
        std::string name_en;
        std::string exchange;
        std::string market;
        std::string level;
        std::string qty;
        std::string ccy; // the currency's display name (see CCY2Str)
        std::string rate;
        std::string avg_cost;
        std::string avail_sell_qty;
        std::string loan_percent;
        std::string margin_value;
        StIcon icon;
    };

    std::string account_type;
    std::string total_asset_cash;
    std::string total_cash;
    std::string total_avail_cash;
    std::string total_uncleared_cash;
    std::string rate;
    std::string usd_cny_rate;
    std::string hkd_cny_rate;
    std::string avail_cash_hkd;
    std::string avail_cash_usd;
    std::string td_profit_loss;
    std::string avail_pp;
    std::string used_pp;
    std::string os_buy;
    std::string ipo_hold;
    std::string total_mkt_value;
    std::string total_profit_loss;
    std::string total_profit_loss_ratio;
    std::string ipo_pending;
    std::string first_threshold;
    std::string second_threshold;
    std::string third_threshold;
    std::string safe_threshold;
    std::string used_margin_value;
    std::string total_margin_value;
    std::vector<StProduct> products;

protected:
    friend class TradeReplyDom::Document;

    // The display name of a currency code, in UTF-8; "-" for a code it does not know.
    static std::string CCY2Str(const std::string& code);

    void ResetForReply() override;
    // Large lists: read in one pass where the body allows, else as every reply is.
    void Parse(const std::string& body, const CHttpRequest* request) override;
    void ParseDatainJson(const QJsonObject* data, const CHttpRequest* request) override;
};
