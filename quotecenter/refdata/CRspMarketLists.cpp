/*
 * Rebuilds the market list from each accepted reply; the request plays no part, as there is a
 * single list.
 */
#include "CRspMarketLists.h"

#include "RefDataReader.h"

namespace {

using Row = CRspMarketLists::StMarket;

const RefDataReader::TextKey<Row> kRowKeys[] = {
    {"exchange", &Row::exchange},
    {"name", &Row::name},
};

} // namespace

void CRspMarketLists::ParseDatainJson(const QJsonObject* data, const CHttpRequest*)
{
    if (!data || !RefDataReader::Accepted(*this))
        return;
    RefDataReader::Text(*data, "updated_time", m_updatedTime);
    // Cleared before the array is looked for, so old markets cannot outlive an accepted reply
    // without one.
    m_vecMarket.clear();
    QJsonArray list;
    if (RefDataReader::Array(*data, "list", list))
        m_vecMarket = RefDataReader::Rows(list, kRowKeys);
}
