#pragma once

#include "CHttpResponse.h"
#include "kestquotecenter_export.h"

#include <string>
#include <vector>

// The markets of the quote back end. Every accepted reply replaces m_vecMarket, a reply
// without a list array leaving it empty; a refused one keeps it.
class KESTQUOTECENTER_EXPORT CRspMarketLists : public CHttpResponse
{
public:
    struct StMarket
    {
        std::string exchange;
        std::string name;
    };

    // The "updated_time" text of the last accepted reply that carried one.
    std::string m_updatedTime;
    std::vector<StMarket> m_vecMarket;

protected:
    void ParseDatainJson(const QJsonObject* data, const CHttpRequest* request) override;
};
