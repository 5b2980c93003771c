#pragma once

#include "CHttpResponse.h"
#include "GetList.h"
#include "kestquotecenter_export.h"

#include <map>
#include <string>
#include <vector>

// Instruments of the mainland exchanges, grouped by exchange and trade-able state under
// exchange code * 10 + trade-able code: 0 "SHA"/"0", 1 "SHA"/"1", 10 "SZA"/"0",
// 11 "SZA"/"1". A text outside these gives code -1, so such rows land under keys that
// no getter asks for (-11, -10, -9, -1, 9). A later accepted reply replaces the lists of
// the keys it carries; a refused one files nothing.
class KESTQUOTECENTER_EXPORT CRspGetList : public CHttpResponse
{
public:
    struct StHgtSgt
    {
        std::string id;
        std::string symbol;
        std::string display;
        std::string name;
        std::string name_en;
        std::string exchange;
        std::string market;
        // The leading decimal number of the "active" text; -0.1 for a reply that sends
        // no text, 0.0 for a text that does not begin with a number.
        double active = -1.0;
        std::string trade_able;
        bool is_etf = false; // the text "1" only
        std::string level;
        std::string ei;
        std::string updated_time;
    };

    // The lists filed under the keys of (exchange, tradeAble), joined in key order; a
    // key without a list adds nothing. For ALL the keys are 0, 1, 10 and 11, whatever
    // tradeAble says. For SHA or SZA the key is exchange * 10 + tradeAble, and a
    // tradeAble outside NOT_TRADE_ABLE and TRADE_ABLE (-1, "either", as a request
    // may send it) takes both keys of that exchange. Another exchange has no keys.
    std::vector<StHgtSgt> GetGetList(GetList::Exchange exchange, GetList::TradeAble tradeAble) const;
    // Whether every key of (exchange, tradeAble) has a list; false when there are no keys.
    bool HasGetList(GetList::Exchange exchange, GetList::TradeAble tradeAble) const;

protected:
    void ParseDatainJson(const QJsonObject* data, const CHttpRequest* request) override;

private:
    std::map<int, std::vector<StHgtSgt>> m_mapHgtSgt;
};
