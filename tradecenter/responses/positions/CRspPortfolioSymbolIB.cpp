/*
 * Collects the order figures of the IB account, one instrument per reply. The reply's record is
 * filed under the symbol and exchange taken from the request, and the getter looks it up with the
 * same joined key.
 */
#include "CRspPortfolioSymbolIB.h"

#include "CReqPortfolioSymbolIB.h"

namespace {

const CTradeResponse::TextKey<CRspPortfolioSymbolIB::StPortfolIOSymbolIB> kStPortfolIOSymbolIBKeys[] = {
    {"ccy", &CRspPortfolioSymbolIB::StPortfolIOSymbolIB::ccy},
    {"avail_sell_qty", &CRspPortfolioSymbolIB::StPortfolIOSymbolIB::avail_sell_qty},
    {"total_avail_cash", &CRspPortfolioSymbolIB::StPortfolIOSymbolIB::total_avail_cash},
    {"total_cash", &CRspPortfolioSymbolIB::StPortfolIOSymbolIB::total_cash},
    {"avail_pp", &CRspPortfolioSymbolIB::StPortfolIOSymbolIB::avail_pp},
    {"t_plus_0", &CRspPortfolioSymbolIB::StPortfolIOSymbolIB::t_plus_0},
    {"avail_short_qty", &CRspPortfolioSymbolIB::StPortfolIOSymbolIB::avail_short_qty},
};

} // namespace

CRspPortfolioSymbolIB::StPortfolIOSymbolIB CRspPortfolioSymbolIB::GetStPortfolIOSymbolIB(const std::string& symbol,
                                                                                         const std::string& exchange)
{
    // The key is symbol then exchange with nothing between: "ABC" and "XY" give "ABCXY". Filing
    // and lookup must join them alike. Using find keeps a lookup from adding an empty record.
    const auto it = symbol_records.find(symbol + exchange);
    return it == symbol_records.end() ? StPortfolIOSymbolIB() : it->second;
}

void CRspPortfolioSymbolIB::ResetForReply()
{
    // symbol_records is named as kept so that replies for different instruments add up.
    ResetKeeping(*this, &CRspPortfolioSymbolIB::symbol_records);
}

void CRspPortfolioSymbolIB::ParseDatainJson(const QJsonObject* data, const CHttpRequest* request)
{
    // Filed under the instrument that the call asked for.
    const auto* asked = dynamic_cast<const CReqPortfolioSymbolIB*>(request);
    // A null or different request gives a null cast, and a non-zero status means failure; either
    // way the record filed earlier stays.
    if (!asked || status != 0.0)
        return;
    StPortfolIOSymbolIB record;
    ReadTexts(data, record, kStPortfolIOSymbolIBKeys);
    symbol_records[asked->symbol + asked->exchange] = std::move(record);
}
