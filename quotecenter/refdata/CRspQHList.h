#pragma once

#include "CHttpResponse.h"
#include "kestquotecenter_export.h"

#include <string>
#include <vector>

// The futures related to an instrument. Every accepted reply replaces the whole list,
// a reply without a list array leaving it empty; a refused one keeps it. Read through
// m_vecQH.
class KESTQUOTECENTER_EXPORT CRspQHList : public CHttpResponse
{
public:
    struct StQH
    {
        std::string symbol;
        std::string name;
        std::string market;
        std::string exchange;
        std::string derivative_type;
        std::string future_type;
    };

    std::vector<StQH> m_vecQH;

protected:
    void ParseDatainJson(const QJsonObject* data, const CHttpRequest* request) override;
};
