#pragma once

#include "CHttpResponse.h"
#include "kestquotecenter_export.h"

#include <map>
#include <string>
#include <vector>

// The instruments of a market's home page, keyed by the market selector (0, 1, 2) that
// the request asked for: its index list and its market list. Each list of an accepted
// reply that carries it replaces the selector's list (an empty one too); a refused reply
// files nothing.
class KESTQUOTECENTER_EXPORT CRspMarketHome : public CHttpResponse
{
public:
    struct StHome
    {
        std::string symbol;
        std::string name;
        // False only for an "upDown" text other than "1"; a row without a text is up.
        bool upDown = true;
    };

    std::map<int, std::vector<StHome>> m_mapIndex;  // "index_list"
    std::map<int, std::vector<StHome>> m_mapMarket; // "market_list"

protected:
    void ParseDatainJson(const QJsonObject* data, const CHttpRequest* request) override;
};
