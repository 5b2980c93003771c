/*
 * Collects the order figures of the ST account, one instrument per reply, and notes which
 * instrument was filed last. ParseDatainJson takes the instrument from the request, reads the flat
 * keys and one nested figure into a new record, and only then stores it. The getter finds it by
 * the same joined key.
 */
#include "CRspPortfolioSymbolST.h"

#include "CReqPortfolioSymbolST.h"

namespace {

// initial has no row here because it sits one level deeper, inside "comex_info".
const CTradeResponse::TextKey<CRspPortfolioSymbolST::StPortfolIOSymbolST> kStPortfolIOSymbolSTKeys[] = {
    {"avail_sell_qty", &CRspPortfolioSymbolST::StPortfolIOSymbolST::avail_sell_qty},
    {"avail_cfd_qty", &CRspPortfolioSymbolST::StPortfolIOSymbolST::avail_cfd_qty},
    {"backhand_qty", &CRspPortfolioSymbolST::StPortfolIOSymbolST::backhand_qty},
    {"backhand_cfd_qty", &CRspPortfolioSymbolST::StPortfolIOSymbolST::backhand_cfd_qty},
    {"total_avail_cash", &CRspPortfolioSymbolST::StPortfolIOSymbolST::total_avail_cash},
    {"total_avail_margin", &CRspPortfolioSymbolST::StPortfolIOSymbolST::total_avail_margin},
    {"ccy", &CRspPortfolioSymbolST::StPortfolIOSymbolST::ccy},
    {"trade_as_cfd", &CRspPortfolioSymbolST::StPortfolIOSymbolST::trade_as_cfd},
    {"leverage_ratio", &CRspPortfolioSymbolST::StPortfolIOSymbolST::leverage_ratio},
    {"loan_percent", &CRspPortfolioSymbolST::StPortfolIOSymbolST::loan_percent},
    {"uic", &CRspPortfolioSymbolST::StPortfolIOSymbolST::uic},
    {"total_avail_margin_pp", &CRspPortfolioSymbolST::StPortfolIOSymbolST::total_avail_margin_pp},
    {"total_avail_margin_pp_cfd", &CRspPortfolioSymbolST::StPortfolIOSymbolST::total_avail_margin_pp_cfd},
    {"total_avail_cash_pp", &CRspPortfolioSymbolST::StPortfolIOSymbolST::total_avail_cash_pp},
    {"used_margin_value", &CRspPortfolioSymbolST::StPortfolIOSymbolST::used_margin_value},
    {"has_pending_order", &CRspPortfolioSymbolST::StPortfolIOSymbolST::has_pending_order},
    {"has_cfd_pending_order", &CRspPortfolioSymbolST::StPortfolIOSymbolST::has_cfd_pending_order},
    {"has_stop_limit", &CRspPortfolioSymbolST::StPortfolIOSymbolST::has_stop_limit},
    {"has_cfd_stop_limit", &CRspPortfolioSymbolST::StPortfolIOSymbolST::has_cfd_stop_limit},
};

} // namespace

CRspPortfolioSymbolST::StPortfolIOSymbolST CRspPortfolioSymbolST::GetStPortfolIOSymbolST(const std::string& symbol,
                                                                                         const std::string& exchange)
{
    // Symbol and exchange are joined without a separator, in the same order as when filing;
    // swapping them on one side would make every lookup miss unless both texts happen to join
    // alike.
    const auto it = symbol_records.find(symbol + exchange);
    return it == symbol_records.end() ? StPortfolIOSymbolST() : it->second;
}

void CRspPortfolioSymbolST::ResetForReply()
{
    // Only the map is named as kept; symbol and exchange describe the latest filing and are not
    // carried over.
    ResetKeeping(*this, &CRspPortfolioSymbolST::symbol_records);
}

void CRspPortfolioSymbolST::ParseDatainJson(const QJsonObject* data, const CHttpRequest* request)
{
    // Filed under the instrument that the call asked for.
    const auto* asked = dynamic_cast<const CReqPortfolioSymbolST*>(request);
    // Leaving before anything is written keeps the earlier record of the instrument when the call
    // failed or the request is of another type.
    if (!asked || status != 0.0)
        return;
    StPortfolIOSymbolST record;
    ReadTexts(data, record, kStPortfolIOSymbolSTKeys);
    // The nested object is optional: without it initial stays empty and the rest of the record is
    // still filed.
    if (const std::optional<QJsonObject> comex = ReadObject(data, "comex_info"))
        GetStr(&*comex, "initial", record.initial);
    // Replaces the whole record, so a key absent from this reply does not keep its older value.
    symbol_records[asked->symbol + asked->exchange] = std::move(record);
    symbol = asked->symbol;
    exchange = asked->exchange;
}
