/*
 * Keeps buying power, sellable quantity and cash figures for each instrument asked about. The
 * instrument is taken from the request and not from the reply data, so a reply can be filed only
 * together with its CReqPortfolIOSymbol.
 */
#include "CRspPortfolIOSymbol.h"

#include "CReqPortfolIOSymbol.h"

namespace {

const CTradeResponse::TextKey<CRspPortfolIOSymbol::StPortfolIOSymbol> kStPortfolIOSymbolKeys[] = {
    {"avail_sell_qty", &CRspPortfolIOSymbol::StPortfolIOSymbol::avail_sell_qty},
    {"avail_pp", &CRspPortfolIOSymbol::StPortfolIOSymbol::avail_pp},
    {"usd_hkd_rate", &CRspPortfolIOSymbol::StPortfolIOSymbol::usd_hkd_rate},
    {"avail_cash_usd", &CRspPortfolIOSymbol::StPortfolIOSymbol::avail_cash_usd},
    {"avail_cash_hkd", &CRspPortfolIOSymbol::StPortfolIOSymbol::avail_cash_hkd},
};

} // namespace

CRspPortfolIOSymbol::StPortfolIOSymbol CRspPortfolIOSymbol::GetStPortfolIOSymbol(const std::string& symbol,
                                                                                 const std::string& exchange)
{
    // The key is symbol followed by exchange, built in the same order as in ParseDatainJson. An
    // unknown pair gives a default record and adds nothing.
    const auto it = symbol_records.find(symbol + exchange);
    return it == symbol_records.end() ? StPortfolIOSymbol() : it->second;
}

void CRspPortfolIOSymbol::ResetForReply()
{
    ResetKeeping(*this, &CRspPortfolIOSymbol::symbol_records);
}

void CRspPortfolIOSymbol::ParseDatainJson(const QJsonObject* data, const CHttpRequest* request)
{
    // Filed under the instrument that the call asked for.
    const auto* asked = dynamic_cast<const CReqPortfolIOSymbol*>(request);
    // dynamic_cast gives null for a null request as well as for one of another type, so both end
    // here.
    if (!asked || status != 0.0)
        return;
    StPortfolIOSymbol record;
    ReadTexts(data, record, kStPortfolIOSymbolKeys);
    // total_avail_cash is stored as a number, so it is read as text first and then converted.
    std::string availableCash;
    GetStr(data, "total_avail_cash", availableCash);
    record.total_avail_cash = LeadingDouble(availableCash);
    symbol_records[asked->symbol + asked->exchange] = std::move(record);
}
