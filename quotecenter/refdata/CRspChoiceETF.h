#pragma once

#include "CHttpResponse.h"
#include "kestquotecenter_export.h"

#include <map>
#include <string>
#include <vector>

// ETF choices, one list per exchange selector (-1, 0, 1, 2) that a request asked for.
// A later accepted reply replaces the selector's list (an empty one too); a refused one
// files nothing. Read through m_mapETF.
class KESTQUOTECENTER_EXPORT CRspChoiceETF : public CHttpResponse
{
public:
    struct StChoiceETF
    {
        std::string symbol;
        std::string name;
        std::string exchange;
        std::string market;
        std::string name_en;
        std::string level;
        std::string ei;
    };

    std::map<int, std::vector<StChoiceETF>> m_mapETF;

protected:
    void ParseDatainJson(const QJsonObject* data, const CHttpRequest* request) override;
};
