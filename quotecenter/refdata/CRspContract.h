#pragma once

#include "CHttpResponse.h"
#include "kestquotecenter_export.h"

#include <map>
#include <string>
#include <utility>

// Futures contract terms, one record per (symbol, exchange) that a contract
// request asked for. A later accepted reply replaces the record; a refused one files
// nothing.
class KESTQUOTECENTER_EXPORT CRspContract : public CHttpResponse
{
public:
    struct StContract
    {
        std::string market_name;
        std::string currency_type;
        std::string relate_stock_name;
        std::string type;
        std::string contract_unit;
        std::string min_num;
        std::string value;
        std::string trade_time;
        std::string utc;
        std::string last_sale_date;
        std::string first_notice_date;
    };

    // A copy of the record filed for the texts the request carried; eleven empty texts
    // when none is.
    StContract GetContract(const std::string& symbol, const std::string& exchange) const;
    bool HasContract(const std::string& symbol, const std::string& exchange) const;

protected:
    void ParseDatainJson(const QJsonObject* data, const CHttpRequest* request) override;

private:
    // (symbol, exchange) as two texts, so that ("AB", "C") and ("A", "BC") stay apart.
    std::map<std::pair<std::string, std::string>, StContract> m_mapContract;
};
