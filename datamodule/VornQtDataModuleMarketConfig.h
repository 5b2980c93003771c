#pragma once

#include "vornqtdatamodulemarket_export.h"

#include <string>

// Addresses of the history services, each the full URL a request is sent to (or, for the two
// protobuf history services, the URL its query is appended to). Empty until set: a request for a
// service whose address is empty is not built. The setters take a deployment's
// scheme://host[:port] text and put the service's fixed path behind it.
struct VORNQTDATAMODULEMARKET_EXPORT VornQtDataModuleMarketConfig
{
    std::string instCodeUrl;     // code table of the second history provider
    std::string hisKLineUrl;     // its K-line history
    std::string hisNDayKLineUrl; // its minute history of N days
    std::string hisDayKLineUrl;  // its minute history of one day
    std::string historyUrl;      // base of the protobuf history requests of quote type 1
    std::string historyV2Url;    // base of those of quote types 2 and 3

    // Each takes "http://host[:port]" or "https://host[:port]" (a single trailing "/" is
    // allowed). Anything else, the empty text included, empties the URL, writes one debug line
    // naming the setting and gives false.
    bool SetHistoryHost(const std::string& host);
    bool SetHistoryV2Host(const std::string& host);
    bool SetInstCodeHost(const std::string& host);
    bool SetHisKLineHost(const std::string& host);
    bool SetHisNDayKLineHost(const std::string& host);
    bool SetHisDayKLineHost(const std::string& host);
};
