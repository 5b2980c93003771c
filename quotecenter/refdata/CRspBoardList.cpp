/*
 * Files the board rows of a reply by board type and hands out copies of them. The key is the type
 * held by the request, not the board_type text of the rows, so ParseDatainJson needs the
 * CReqBoardList that was sent.
 */
#include "CRspBoardList.h"

#include "CReqBoardList.h"
#include "RefDataReader.h"

namespace {

using Row = CRspBoardList::StBoard;

const RefDataReader::TextKey<Row> kRowKeys[] = {
    {"board_tag", &Row::board_tag},       {"board_status", &Row::board_status},
    {"board_name", &Row::board_name},     {"board_desc", &Row::board_desc},
    {"updated_time", &Row::updated_time}, {"board_code", &Row::board_code},
    {"board_type", &Row::board_type},     {"market", &Row::market},
    {"exchange", &Row::exchange},         {"symbol", &Row::symbol},
};

} // namespace

std::vector<CRspBoardList::StBoard> CRspBoardList::GetBoardList(int type) const
{
    const auto it = m_mapBoard.find(type);
    return it == m_mapBoard.end() ? std::vector<StBoard>() : it->second;
}

void CRspBoardList::ParseDatainJson(const QJsonObject* data, const CHttpRequest* request)
{
    // Null for a request of another class as well as for no request; either way nothing is filed.
    const auto* asked = dynamic_cast<const CReqBoardList*>(request);
    QJsonArray list;
    if (!asked || !data || !RefDataReader::Accepted(*this) || !RefDataReader::Array(*data, "list", list))
        return;
    m_mapBoard[asked->m_nType] = RefDataReader::Rows(list, kRowKeys);
}
