/*
 * Reads the two lists of a home page reply through one shared reader, each into its own map under
 * the selector the request carried.
 */
#include "CRspMarketHome.h"

#include "CReqMarketHome.h"
#include "RefDataReader.h"

namespace {

using Row = CRspMarketHome::StHome;

const RefDataReader::TextKey<Row> kRowKeys[] = {
    {"symbol", &Row::symbol},
    {"name", &Row::name},
};

void ReadList(const QJsonObject& data, const char* key, int selector, std::map<int, std::vector<Row>>& store)
{
    QJsonArray list;
    // A reply without this array leaves the selector's earlier list in place, while the other list
    // may still be replaced.
    if (!RefDataReader::Array(data, key, list))
        return;
    store[selector] = RefDataReader::Rows(list, kRowKeys, [](const QJsonObject& object, Row& row) {
        // This preset is what gets compared below when the row has no text, so it has to equal the
        // up value.
        std::string upDown = "1";
        RefDataReader::Text(object, "upDown", upDown);
        row.upDown = upDown == "1";
    });
}

} // namespace

void CRspMarketHome::ParseDatainJson(const QJsonObject* data, const CHttpRequest* request)
{
    const auto* asked = dynamic_cast<const CReqMarketHome*>(request);
    if (!asked || !data || !RefDataReader::Accepted(*this))
        return;
    ReadList(*data, "index_list", asked->m_nExchange, m_mapIndex);
    ReadList(*data, "market_list", asked->m_nExchange, m_mapMarket);
}
