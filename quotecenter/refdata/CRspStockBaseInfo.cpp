/*
 * Builds one company record from an accepted reply and files it under the symbol of the request,
 * which is therefore the text to look it up by.
 */
#include "CRspStockBaseInfo.h"

#include "CReqStockBaseInfo.h"
#include "RefDataReader.h"

namespace {

using Info = CRspStockBaseInfo::StStockBaseInfo;
using RefDataReader::TextKey;

const TextKey<Info::StSummary> kSummaryKeys[] = {
    {"company_name_en", &Info::StSummary::company_name_en},
    {"company_name_zh", &Info::StSummary::company_name_zh},
    {"country", &Info::StSummary::country},
    {"company_summary", &Info::StSummary::company_summary},
    {"chairman", &Info::StSummary::chairman},
    {"listing_date", &Info::StSummary::listing_date},
};

// These stand at the top level of the data, beside the summary object rather than inside it.
const TextKey<Info> kTrailingKeys[] = {
    {"history", &Info::history},
    {"prospect", &Info::prospect},
};

} // namespace

CRspStockBaseInfo::StStockBaseInfo CRspStockBaseInfo::GetStockBaseInfo(const std::string& symbol) const
{
    const auto it = m_mapStockBaseInfo.find(symbol);
    return it == m_mapStockBaseInfo.end() ? StStockBaseInfo() : it->second;
}

bool CRspStockBaseInfo::HasStockBaseInfo(const std::string& symbol) const
{
    // Tells a filed record with blank fields from no record at all, which the result of
    // GetStockBaseInfo alone does not.
    return m_mapStockBaseInfo.count(symbol) != 0;
}

void CRspStockBaseInfo::ParseDatainJson(const QJsonObject* data, const CHttpRequest* request)
{
    const auto* asked = dynamic_cast<const CReqStockBaseInfo*>(request);
    if (!asked || !data || !RefDataReader::Accepted(*this))
        return;
    // A fresh record, so a text missing from this reply is not carried over from the symbol's
    // earlier one.
    StStockBaseInfo info;
    RefDataReader::Text(*data, "industry", info.industry);
    RefDataReader::NestedTexts(*data, "summary", info.summary, kSummaryKeys);
    RefDataReader::Texts(*data, info, kTrailingKeys);
    m_mapStockBaseInfo[asked->m_strSymbol] = std::move(info);
}
