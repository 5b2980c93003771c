#pragma once

#include "CHttpResponse.h"
#include "kestquotecenter_export.h"

#include <map>
#include <string>

// Company base information, one record per symbol that a base-info request asked for.
// A later accepted reply for a symbol replaces its record; a refused one files nothing.
class KESTQUOTECENTER_EXPORT CRspStockBaseInfo : public CHttpResponse
{
public:
    struct StStockBaseInfo
    {
        struct StSummary
        {
            std::string company_name_en;
            std::string company_name_zh;
            std::string country;
            std::string company_summary;
            std::string chairman;
            std::string listing_date;
        };

        std::string industry;
        StSummary summary;
        std::string history;
        std::string prospect;
    };

    // A copy of the record filed for the symbol the request carried; a default record
    // when none is.
    StStockBaseInfo GetStockBaseInfo(const std::string& symbol) const;
    bool HasStockBaseInfo(const std::string& symbol) const;

protected:
    void ParseDatainJson(const QJsonObject* data, const CHttpRequest* request) override;

private:
    std::map<std::string, StStockBaseInfo> m_mapStockBaseInfo;
};
