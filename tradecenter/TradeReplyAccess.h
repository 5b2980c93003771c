#pragma once

#include "CTradeResponse.h"

#include <string>

// Feeds a reply body to a response object without a transfer: the one way tests, fuzz
// targets and benchmarks reach CTradeResponse::Parse.
class TradeReplyAccess
{
public:
    static void Parse(CTradeResponse& response, const std::string& body, const CHttpRequest* request)
    {
        response.Parse(body, request);
    }

    // The Qt path every reply can take (QJsonDocument and ParseDatainJson), even for a
    // class that reads its large lists another way; tests compare both.
    static void ParseThroughQt(CTradeResponse& response, const std::string& body, const CHttpRequest* request)
    {
        response.CHttpResponse::Parse(body, request);
    }
};
