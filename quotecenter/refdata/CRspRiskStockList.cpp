/*
 * Merges risk-warning rows into a map that outlives the single reply, so a key that a later reply
 * leaves out keeps its record.
 */
#include "CRspRiskStockList.h"

#include "RefDataReader.h"

namespace {

using Row = CRspRiskStockList::StRiskStock;
using RefDataReader::TextKey;

const TextKey<Row> kRowKeys[] = {
    {"symbol", &Row::symbol},   {"name", &Row::name},   {"exchange", &Row::exchange}, {"market", &Row::market},
    {"name_en", &Row::name_en}, {"level", &Row::level}, {"ei", &Row::ei},
};

} // namespace

std::map<std::string, CRspRiskStockList::StRiskStock> CRspRiskStockList::GetRiskStockList() const
{
    return m_mapRisk;
}

void CRspRiskStockList::ParseDatainJson(const QJsonObject* data, const CHttpRequest*)
{
    QJsonArray list;
    if (!data || !RefDataReader::Accepted(*this) || !RefDataReader::Array(*data, "list", list))
        return;
    std::map<std::string, StRiskStock> rows;
    // try_emplace leaves the row alone when the key is already there, so the first of two equal
    // keys wins. The separate map limits that rule to this reply; the loop below overwrites
    // records of earlier ones.
    for (StRiskStock& row : RefDataReader::Rows(list, kRowKeys))
        rows.try_emplace(row.market + row.symbol, std::move(row));
    for (auto& [key, row] : rows)
        m_mapRisk[key] = std::move(row);
}
