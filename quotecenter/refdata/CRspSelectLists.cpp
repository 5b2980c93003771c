/*
 * Files the rows of a selection reply under the list type of its request, each row carrying the
 * texts of its nested icon object, and keeps the reply's hash beside the lists.
 */
#include "CRspSelectLists.h"

#include "CReqSelectLists.h"
#include "RefDataReader.h"

namespace {

using Row = CRspSelectLists::StSelectStock;
using RefDataReader::TextKey;

const TextKey<Row> kRowKeys[] = {
    {"symbol", &Row::symbol},
    {"name", &Row::name},
    {"exchange", &Row::exchange},
    {"market", &Row::market},
    {"level", &Row::level},
    {"ei", &Row::ei},
    {"trade_able", &Row::trade_able},
};

const TextKey<CRspSelectLists::StIcon> kIconKeys[] = {
    {"level", &CRspSelectLists::StIcon::level},
    {"loan_percent", &CRspSelectLists::StIcon::loan_percent},
};

} // namespace

std::vector<CRspSelectLists::StSelectStock> CRspSelectLists::GetSelectLists(int type) const
{
    const auto it = m_mapSelect.find(type);
    return it == m_mapSelect.end() ? std::vector<StSelectStock>() : it->second;
}

void CRspSelectLists::ParseDatainJson(const QJsonObject* data, const CHttpRequest* request)
{
    const auto* asked = dynamic_cast<const CReqSelectLists*>(request);
    if (!asked || !data || !RefDataReader::Accepted(*this))
        return;
    // Read before the array check, so an accepted reply without a list can still change the hash
    // while the stored lists stay.
    RefDataReader::Text(*data, "hash", m_hash);
    QJsonArray list;
    if (!RefDataReader::Array(*data, "list", list))
        return;
    // The callback adds to a row what the flat key table cannot reach, the texts inside its icon
    // object.
    m_mapSelect[asked->m_nType] = RefDataReader::Rows(list, kRowKeys, [](const QJsonObject& object, Row& row) {
        RefDataReader::NestedTexts(object, "icon", row.icon, kIconKeys);
    });
}
