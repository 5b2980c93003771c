#pragma once

#include "CHttpResponse.h"
#include "kestquotecenter_export.h"

#include <string>
#include <vector>

// One page of the user's price alerts. An accepted reply (status 0) replaces the list;
// a refused one leaves the previous page in place.
class KESTQUOTECENTER_EXPORT CRspWarningLists : public CHttpResponse
{
public:
    // Texts as the service sends them; a value that is not a JSON string reads as empty.
    struct StWarning
    {
        std::string symbol;
        std::string name;
        std::string exchange;
        std::string market;
        std::string ei;
        std::string level;
        std::string trade_able;
        std::string frequency; // "ONLY_ONE" or "EVERYDAY_ONE_TIME"
        std::string zd;        // the four conditions of the alert
        std::string dd;
        std::string zf;
        std::string df;
    };

    std::vector<StWarning> list;

protected:
    void ParseDatainJson(const QJsonObject* data, const CHttpRequest* request) override;
};
