#pragma once

#include "CTradeResponse.h"

#include <map>
#include <string>

// The figures that bound an order, per instrument asked for, IB account.
class KESTTRADECENTER_EXPORT CRspPortfolioSymbolIB : public CTradeResponse
{
public:
    struct StPortfolIOSymbolIB
    {
        std::string ccy;
        std::string avail_sell_qty;
        std::string total_avail_cash;
        std::string total_cash;
        std::string avail_pp;
        std::string t_plus_0;
        std::string avail_short_qty;
    };

    // A copy of the record of this instrument; a default record when none was filed.
    StPortfolIOSymbolIB GetStPortfolIOSymbolIB(const std::string& symbol, const std::string& exchange);

    std::map<std::string, StPortfolIOSymbolIB> symbol_records;

protected:
    void ResetForReply() override;
    void ParseDatainJson(const QJsonObject* data, const CHttpRequest* request) override;
};
