/*
 * Flattens the groups of a margin reply into one list and files it under the exchange text of the
 * request, the same text by which the getters find it.
 */
#include "CRspMarginList.h"

#include "CReqMarginList.h"
#include "RefDataReader.h"

#include <iterator>

namespace {

using Row = CRspMarginList::StMargin;
using RefDataReader::TextKey;

const TextKey<Row> kRowKeys[] = {
    {"symbol", &Row::symbol},
    {"exchange", &Row::exchange},
    {"market", &Row::market},
    {"name", &Row::name},
    {"level", &Row::level},
    {"loan_percent", &Row::loan_percent},
    {"ei", &Row::ei},
};

} // namespace

std::vector<CRspMarginList::StMargin> CRspMarginList::GetMarginList(const std::string& exchange) const
{
    const auto it = m_mapMargin.find(exchange);
    return it == m_mapMargin.end() ? std::vector<StMargin>() : it->second;
}

bool CRspMarginList::HasMarginList(const std::string& exchange) const
{
    return m_mapMargin.count(exchange) != 0;
}

void CRspMarginList::ParseDatainJson(const QJsonObject* data, const CHttpRequest* request)
{
    // Null for a request of another type as well as for no request; without it there is no
    // exchange to file under, so nothing is stored.
    const auto* asked = dynamic_cast<const CReqMarginList*>(request);
    QJsonArray groups;
    if (!asked || !data || !RefDataReader::Accepted(*this) || !RefDataReader::Array(*data, "list", groups))
        return;
    // Only a group's own "list" is read; groups that are not objects add nothing.
    std::vector<StMargin> rows;
    for (const QJsonValue& group : groups) {
        QJsonArray groupRows;
        if (!group.isObject() || !RefDataReader::Array(group.toObject(), "list", groupRows))
            continue;
        // Collected rather than filed at once, because filing each group under the exchange would
        // replace the rows of the group before.
        std::vector<StMargin> read = RefDataReader::Rows(groupRows, kRowKeys);
        rows.insert(rows.end(), std::make_move_iterator(read.begin()), std::make_move_iterator(read.end()));
    }
    m_mapMargin[asked->m_strExchange] = std::move(rows);
}
