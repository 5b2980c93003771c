#pragma once

#include "CHttpResponse.h"
#include "kestquotecenter_export.h"

#include <map>
#include <string>
#include <vector>

// Boards (groups of instruments), one list per board type that a board-list request
// asked for. A later accepted reply replaces the type's list (an empty one too); a
// refused one files nothing.
class KESTQUOTECENTER_EXPORT CRspBoardList : public CHttpResponse
{
public:
    struct StBoard
    {
        std::string board_tag;
        std::string board_status;
        std::string board_name;
        std::string board_desc;
        std::string updated_time;
        std::string board_code;
        std::string board_type;
        std::string market;
        std::string exchange;
        std::string symbol;
    };

    // A copy of the list filed for type; empty when none is.
    std::vector<StBoard> GetBoardList(int type) const;

protected:
    void ParseDatainJson(const QJsonObject* data, const CHttpRequest* request) override;

private:
    std::map<int, std::vector<StBoard>> m_mapBoard;
};
