#pragma once

#include "CHttpResponse.h"
#include "kestquotecenter_export.h"

#include <map>
#include <string>
#include <vector>

// Margin-financing instruments, one list per exchange text that a margin-list request
// asked for: the rows of all groups of the reply, in order. A later accepted reply
// replaces the exchange's list (an empty one too); a refused one files nothing.
class KESTQUOTECENTER_EXPORT CRspMarginList : public CHttpResponse
{
public:
    struct StMargin
    {
        std::string symbol;
        std::string exchange;
        std::string market;
        std::string name;
        std::string level;
        std::string loan_percent;
        std::string ei;
    };

    // A copy of the list filed for exchange; empty when none is.
    std::vector<StMargin> GetMarginList(const std::string& exchange) const;
    // Whether a list is filed for exchange, also an empty one.
    bool HasMarginList(const std::string& exchange) const;

protected:
    void ParseDatainJson(const QJsonObject* data, const CHttpRequest* request) override;

private:
    std::map<std::string, std::vector<StMargin>> m_mapMargin;
};
