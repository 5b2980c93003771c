#pragma once

#include "CHttpResponse.h"
#include "kestquotecenter_export.h"

#include <map>
#include <string>

// Instrument names by code, from the reply's "list" object (code -> name text; members
// whose value is not a string are skipped). A later accepted reply replaces the names
// of the codes it carries; a refused one files nothing. Read through m_mapNames.
class KESTQUOTECENTER_EXPORT CRspStockNames : public CHttpResponse
{
public:
    std::map<std::string, std::string> m_mapNames;

protected:
    void ParseDatainJson(const QJsonObject* data, const CHttpRequest* request) override;
};
