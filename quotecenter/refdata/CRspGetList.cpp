/*
 * Splits an instrument list by exchange and trade-able state and reads it back by the same two.
 * Writing and reading share one int key, exchange * 10 + state, so ParseDatainJson and Keys have
 * to change together. The key comes from the texts of each row; the request is not consulted.
 */
#include "CRspGetList.h"

#include "RefDataReader.h"

namespace {

using Row = CRspGetList::StHgtSgt;
using RefDataReader::TextKey;

const TextKey<Row> kRowKeys[] = {
    {"id", &Row::id},
    {"symbol", &Row::symbol},
    {"display", &Row::display},
    {"name", &Row::name},
    {"name_en", &Row::name_en},
    {"exchange", &Row::exchange},
    {"market", &Row::market},
    {"trade_able", &Row::trade_able},
    {"level", &Row::level},
    {"ei", &Row::ei},
    {"updated_time", &Row::updated_time},
};

int ExchangeCode(const std::string& exchange)
{
    if (exchange == "SHA")
        return GetList::SHA;
    if (exchange == "SZA")
        return GetList::SZA;
    return -1;
}

int TradeAbleCode(const std::string& tradeAble)
{
    if (tradeAble == "0")
        return GetList::NOT_TRADE_ABLE;
    if (tradeAble == "1")
        return GetList::TRADE_ABLE;
    return -1;
}

std::vector<int> Keys(GetList::Exchange exchange, GetList::TradeAble tradeAble)
{
    // ALL covers these four lists whatever tradeAble is; the literals have to match the enum
    // values that ParseDatainJson puts into its keys.
    if (exchange == GetList::ALL)
        return {0, 1, 10, 11};
    if (exchange != GetList::SHA && exchange != GetList::SZA)
        return {};
    if (tradeAble == GetList::NOT_TRADE_ABLE || tradeAble == GetList::TRADE_ABLE)
        return {exchange * 10 + tradeAble};
    // Any other state, such as the request's default of -1, selects both lists, the not-trade-able
    // one first.
    return {exchange * 10 + GetList::NOT_TRADE_ABLE, exchange * 10 + GetList::TRADE_ABLE};
}

} // namespace

std::vector<CRspGetList::StHgtSgt> CRspGetList::GetGetList(GetList::Exchange exchange,
                                                           GetList::TradeAble tradeAble) const
{
    std::vector<StHgtSgt> rows;
    for (const int key : Keys(exchange, tradeAble)) {
        const auto it = m_mapHgtSgt.find(key);
        if (it != m_mapHgtSgt.end())
            rows.insert(rows.end(), it->second.begin(), it->second.end());
    }
    return rows;
}

bool CRspGetList::HasGetList(GetList::Exchange exchange, GetList::TradeAble tradeAble) const
{
    const std::vector<int> keys = Keys(exchange, tradeAble);
    // Without this test an unknown exchange, which has no keys, would pass the loop and be
    // reported as present.
    if (keys.empty())
        return false;
    for (const int key : keys) {
        if (m_mapHgtSgt.count(key) == 0)
            return false;
    }
    return true;
}

void CRspGetList::ParseDatainJson(const QJsonObject* data, const CHttpRequest*)
{
    QJsonArray list;
    if (!data || !RefDataReader::Accepted(*this) || !RefDataReader::Array(*data, "list", list))
        return;
    std::vector<StHgtSgt> rows = RefDataReader::Rows(list, kRowKeys, [](const QJsonObject& object, StHgtSgt& row) {
        std::string active = "-0.1";
        RefDataReader::Text(object, "active", active);
        row.active = RefDataReader::LeadingNumber(active);
        row.is_etf = RefDataReader::Flag(object, "is_etf");
    });
    // Grouped here first, so that a filed list is replaced whole and not appended to; a key
    // without rows in this reply keeps its earlier list.
    std::map<int, std::vector<StHgtSgt>> lists;
    for (StHgtSgt& row : rows) {
        // With both texts unknown the key is -1 * 10 - 1 = -11, which is none of the keys that ALL
        // reads.
        const int key = ExchangeCode(row.exchange) * 10 + TradeAbleCode(row.trade_able);
        lists[key].push_back(std::move(row));
    }
    for (auto& [key, keyed] : lists)
        m_mapHgtSgt[key] = std::move(keyed);
}
