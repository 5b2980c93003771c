/*
 * Reads a board's description and its stocks from one reply and files both under the id of the
 * request that asked. The two key tables tie JSON member names to struct fields, so a new text
 * field needs a member in the struct and a line in its table.
 */
#include "CRspBoardStocks.h"

#include "CReqBoardStocks.h"
#include "RefDataReader.h"

namespace {

using Info = CRspBoardStocks::StBoardInfo;
using Stock = CRspBoardStocks::StBoardStock;
using RefDataReader::TextKey;

const TextKey<Info> kInfoKeys[] = {
    {"id", &Info::id},
    {"code", &Info::code},
    {"type", &Info::type},
    {"tag", &Info::tag},
    {"status", &Info::status},
    {"name", &Info::name},
    {"desc", &Info::desc},
    {"base_value", &Info::base_value},
    {"base_date", &Info::base_date},
    {"created_time", &Info::created_time},
    {"updated_time", &Info::updated_time},
};

const TextKey<Stock> kStockKeys[] = {
    {"symbol", &Stock::symbol},
    {"name", &Stock::name},
    {"exchange", &Stock::exchange},
    {"market", &Stock::market},
    {"name_en", &Stock::name_en},
    {"level", &Stock::level},
    {"ei", &Stock::ei},
    {"display", &Stock::display},
    {"id", &Stock::id},
    {"trade_able", &Stock::trade_able},
    {"active", &Stock::active},
    {"is_cn", &Stock::is_cn},
    {"is_etf", &Stock::is_etf},
    {"currency_type", &Stock::currency_type},
};

} // namespace

void CRspBoardStocks::ParseDatainJson(const QJsonObject* data, const CHttpRequest* request)
{
    const auto* asked = dynamic_cast<const CReqBoardStocks*>(request);
    if (!asked || !data || !RefDataReader::Accepted(*this))
        return;
    // Both maps use this id, which lets a caller pair a board with its stocks.
    const long long id = asked->GetReqID();
    QJsonObject board;
    // Each part is filed on its own: a reply with a "list" but no "board_info" adds stocks and
    // leaves m_mapBoardInfo without an entry for this id.
    if (RefDataReader::Nested(*data, "board_info", board)) {
        Info info;
        RefDataReader::Texts(board, info, kInfoKeys);
        m_mapBoardInfo[id] = std::move(info);
    }
    QJsonArray list;
    if (RefDataReader::Array(*data, "list", list))
        m_mapStocks[id] = RefDataReader::Rows(list, kStockKeys);
}
