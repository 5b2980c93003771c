#pragma once

#include "CHttpResponse.h"
#include "CRspSelectLists.h"
#include "kestquotecenter_export.h"

#include <map>
#include <string>

// Instrument information by code, from the reply's "list" object (code -> row object;
// members whose value is not an object are skipped). A later accepted reply replaces
// the rows of the codes it carries; a refused one files nothing. Read through m_mapInfo.
class KESTQUOTECENTER_EXPORT CRspGetInfo : public CHttpResponse
{
public:
    using StIcon = CRspSelectLists::StIcon;

    struct StInfo
    {
        std::string symbol;
        std::string name;
        std::string exchange;
        std::string market;
        std::string level;
        std::string ei;
        std::string trade_able;
        StIcon icon;
    };

    std::map<std::string, StInfo> m_mapInfo;

protected:
    void ParseDatainJson(const QJsonObject* data, const CHttpRequest* request) override;
};
