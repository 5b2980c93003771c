#pragma once

#include "CTradeResponse.h"

#include <map>
#include <string>

// The figures that bound an order, per instrument asked for, ST account; symbol and exchange name the last one filed.
class KESTTRADECENTER_EXPORT CRspPortfolioSymbolST : public CTradeResponse
{
public:
    struct StPortfolIOSymbolST
    {
        std::string avail_sell_qty;
        std::string avail_cfd_qty;
        std::string backhand_qty;
        std::string backhand_cfd_qty;
        std::string total_avail_cash;
        std::string total_avail_margin;
        std::string ccy;
        std::string trade_as_cfd;
        std::string leverage_ratio;
        std::string loan_percent;
        std::string uic;
        std::string total_avail_margin_pp;
        std::string total_avail_margin_pp_cfd;
        std::string initial;
        std::string total_avail_cash_pp;
        std::string used_margin_value;
        std::string has_pending_order;
        std::string has_cfd_pending_order;
        std::string has_stop_limit;
        std::string has_cfd_stop_limit;
    };

    // A copy of the record of this instrument; a default record when none was filed.
    StPortfolIOSymbolST GetStPortfolIOSymbolST(const std::string& symbol, const std::string& exchange);

    std::string symbol;
    std::string exchange;
    std::map<std::string, StPortfolIOSymbolST> symbol_records;

protected:
    void ResetForReply() override;
    void ParseDatainJson(const QJsonObject* data, const CHttpRequest* request) override;
};
