/*
 * Keeps the finished offers and the page record of each request in two maps under the request's
 * id, so replies to several calls can wait side by side. Parsing stores both; a caller reads the
 * page record first and then takes the list, which removes both.
 */
#include "CRspIPOFinishLists.h"

namespace {

const CTradeResponse::TextKey<CRspIPOFinishLists::StElement> kStElementKeys[] = {
    {"id", &CRspIPOFinishLists::StElement::id},
    {"ipo_id", &CRspIPOFinishLists::StElement::ipo_id},
    {"exchange_code", &CRspIPOFinishLists::StElement::exchange_code},
    {"product_code", &CRspIPOFinishLists::StElement::product_code},
    {"broker", &CRspIPOFinishLists::StElement::broker},
    {"name", &CRspIPOFinishLists::StElement::name},
    {"ccy", &CRspIPOFinishLists::StElement::ccy},
    {"price", &CRspIPOFinishLists::StElement::price},
    {"max_margin_ratio", &CRspIPOFinishLists::StElement::max_margin_ratio},
    {"start_time", &CRspIPOFinishLists::StElement::start_time},
    {"close_time", &CRspIPOFinishLists::StElement::close_time},
    {"allot_date", &CRspIPOFinishLists::StElement::allot_date},
    {"listing_date", &CRspIPOFinishLists::StElement::listing_date},
    {"charge", &CRspIPOFinishLists::StElement::charge},
    {"loan_charge", &CRspIPOFinishLists::StElement::loan_charge},
    {"interest_rate", &CRspIPOFinishLists::StElement::interest_rate},
    {"interest_day", &CRspIPOFinishLists::StElement::interest_day},
    {"info_url", &CRspIPOFinishLists::StElement::info_url},
    {"remark", &CRspIPOFinishLists::StElement::remark},
    {"created_time", &CRspIPOFinishLists::StElement::created_time},
    {"allow_web_cancel", &CRspIPOFinishLists::StElement::allow_web_cancel},
    {"true_listing_date", &CRspIPOFinishLists::StElement::true_listing_date},
    {"true_price_range", &CRspIPOFinishLists::StElement::true_price_range},
    {"stock_level", &CRspIPOFinishLists::StElement::stock_level},
    {"market", &CRspIPOFinishLists::StElement::market},
};

} // namespace

std::vector<CRspIPOFinishLists::StElement> CRspIPOFinishLists::GetIPOFinishList(unsigned int id)
{
    // An unknown id, or one whose list was already taken, gives an empty result and leaves
    // page_info alone.
    if (list.find(id) == list.end())
        return {};
    // Removed with the list so that page_info does not pile up; after this, GetPageInfo gives
    // zeros for the id.
    page_info.erase(id);
    return TakeForCall(list, id);
}

CRspIPOFinishLists::StPageInfo CRspIPOFinishLists::GetPageInfo(unsigned int id)
{
    return PeekForCall(page_info, id);
}

void CRspIPOFinishLists::ResetForReply()
{
    // Both maps outlive the reset, because they may hold results of other calls that have not been
    // taken yet.
    ResetKeeping(*this, &CRspIPOFinishLists::page_info, &CRspIPOFinishLists::list);
}

// data must not be null, as it is used unchecked.
void CRspIPOFinishLists::ParseDatainJson(const QJsonObject* data, const CHttpRequest* request)
{
    // The page record is taken with its list: without one, nobody would take it.
    if (!data->value(QLatin1String("list")).isArray())
        return;
    // The page record is optional: without one the list is still stored.
    if (std::optional<TradePageInfo> page = ReadPageInfo(data))
        StoreForCall(page_info, request, *page);
    StoreForCall(list, request, ReadList(data, "list", kStElementKeys));
}
