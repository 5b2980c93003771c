#pragma once

#include "CHttpResponse.h"
#include "kestquotecenter_export.h"

#include <string>
#include <vector>

// One page of the price alerts that fired. An accepted reply (status 0) replaces the
// list; a refused one leaves the previous page in place.
class KESTQUOTECENTER_EXPORT CRspWarningHistory : public CHttpResponse
{
public:
    // Texts as the service sends them; a value that is not a JSON string reads as empty.
    struct StWarningHistory
    {
        std::string id;
        std::string symbol;
        std::string name;
        std::string exchange;
        std::string market;
        std::string ei;
        std::string level;
        std::string created_time;
        std::string title; // the text of the fired alert
    };

    std::vector<StWarningHistory> list;

protected:
    void ParseDatainJson(const QJsonObject* data, const CHttpRequest* request) override;
};
