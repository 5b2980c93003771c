#pragma once

#include "CTradeResponse.h"

#include <map>
#include <string>

// The figures that bound an order, per instrument asked for, standard and global accounts.
class KESTTRADECENTER_EXPORT CRspPortfolIOSymbol : public CTradeResponse
{
public:
    struct StPortfolIOSymbol
    {
        std::string avail_sell_qty;
        double total_avail_cash = 0.0;
        std::string avail_pp;
        std::string usd_hkd_rate;
        std::string avail_cash_usd;
        std::string avail_cash_hkd;
    };

    // A copy of the record of this instrument; a default record when none was filed.
    StPortfolIOSymbol GetStPortfolIOSymbol(const std::string& symbol, const std::string& exchange);

    std::map<std::string, StPortfolIOSymbol> symbol_records;

protected:
    void ResetForReply() override;
    void ParseDatainJson(const QJsonObject* data, const CHttpRequest* request) override;
};
