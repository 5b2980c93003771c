#pragma once

#include "CHttpResponse.h"
#include "kestquotecenter_export.h"

#include <map>
#include <string>
#include <vector>

// The description of a board and its constituent stocks, filed under the id of the
// request that asked (CHttpRequest::GetReqID): ids are never reused, unlike addresses
// of requests that are deleted after their reply. Within an accepted reply the board
// record and the list are each filed when present; a refused reply files nothing.
class KESTQUOTECENTER_EXPORT CRspBoardStocks : public CHttpResponse
{
public:
    struct StBoardInfo
    {
        std::string id;
        std::string code;
        std::string type;
        std::string tag;
        std::string status;
        std::string name;
        std::string desc;
        std::string base_value;
        std::string base_date;
        std::string created_time;
        std::string updated_time;
    };

    // "active", "is_cn" and "is_etf" stay texts here.
    struct StBoardStock
    {
        std::string symbol;
        std::string name;
        std::string exchange;
        std::string market;
        std::string name_en;
        std::string level;
        std::string ei;
        std::string display;
        std::string id;
        std::string trade_able;
        std::string active;
        std::string is_cn;
        std::string is_etf;
        std::string currency_type;
    };

    std::map<long long, StBoardInfo> m_mapBoardInfo;
    std::map<long long, std::vector<StBoardStock>> m_mapStocks;

protected:
    void ParseDatainJson(const QJsonObject* data, const CHttpRequest* request) override;
};
