#pragma once

#include "CHttpResponse.h"
#include "kestquotecenter_export.h"

#include <map>
#include <string>

// Risk-warning instruments, one record per market text followed directly by the symbol
// text. Within one reply the first row of a key counts; a later accepted reply replaces
// the records of the keys it carries. A refused reply files nothing.
class KESTQUOTECENTER_EXPORT CRspRiskStockList : public CHttpResponse
{
public:
    struct StRiskStock
    {
        std::string symbol;
        std::string name;
        std::string exchange;
        std::string market;
        std::string name_en;
        std::string level;
        std::string ei;
    };

    // A copy of every filed record by market + symbol; empty before the first list.
    std::map<std::string, StRiskStock> GetRiskStockList() const;

protected:
    void ParseDatainJson(const QJsonObject* data, const CHttpRequest* request) override;

private:
    std::map<std::string, StRiskStock> m_mapRisk;
};
