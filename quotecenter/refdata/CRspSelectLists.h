#pragma once

#include "CHttpResponse.h"
#include "kestquotecenter_export.h"

#include <map>
#include <string>
#include <vector>

// Selection lists, one per list type that a selection-list request asked for. A later
// accepted reply replaces the type's list (an empty one too); a refused one files nothing.
class KESTQUOTECENTER_EXPORT CRspSelectLists : public CHttpResponse
{
public:
    // The "icon" object of a row; left empty when the row's "icon" is not an object.
    struct StIcon
    {
        std::string level;
        std::string loan_percent;
    };

    struct StSelectStock
    {
        std::string symbol;
        std::string name;
        std::string exchange;
        std::string market;
        std::string level;
        StIcon icon;
        std::string ei;
        std::string trade_able;
    };

    // A copy of the list filed for type; empty when none is.
    std::vector<StSelectStock> GetSelectLists(int type) const;

    // The "hash" text of the last accepted reply that carried one.
    std::string m_hash;

protected:
    void ParseDatainJson(const QJsonObject* data, const CHttpRequest* request) override;

private:
    std::map<int, std::vector<StSelectStock>> m_mapSelect;
};
