/*
 * Holds one current set of offers, shared by all calls and looked up by product code plus exchange
 * code. A reply replaces the set only when its status is zero and it carries a list array;
 * otherwise the earlier offers remain. The reset therefore spares the map, and the parser alone
 * decides when to empty it.
 */
#include "CRspIPOLists.h"

namespace {

const CTradeResponse::TextKey<CRspIPOLists::StElement::StQty> kStQtyKeys[] = {
    {"id", &CRspIPOLists::StElement::StQty::id},
    {"qty", &CRspIPOLists::StElement::StQty::qty},
    {"amount", &CRspIPOLists::StElement::StQty::amount},
};

const CTradeResponse::TextKey<CRspIPOLists::StElement> kStElementKeys[] = {
    {"exchange_code", &CRspIPOLists::StElement::exchange_code},
    {"product_code", &CRspIPOLists::StElement::product_code},
    {"id", &CRspIPOLists::StElement::id},
    {"name", &CRspIPOLists::StElement::name},
    {"ccy", &CRspIPOLists::StElement::ccy},
    {"info_url", &CRspIPOLists::StElement::info_url},
    {"interest_rate", &CRspIPOLists::StElement::interest_rate},
    {"interest_day", &CRspIPOLists::StElement::interest_day},
    {"charge", &CRspIPOLists::StElement::charge},
    {"loan_charge", &CRspIPOLists::StElement::loan_charge},
    {"issued_shares", &CRspIPOLists::StElement::issued_shares},
    {"issue_price_range", &CRspIPOLists::StElement::issue_price_range},
    {"listing_date", &CRspIPOLists::StElement::listing_date},
    {"allot_date", &CRspIPOLists::StElement::allot_date},
    {"allot_price", &CRspIPOLists::StElement::allot_price},
    {"max_margin_ratio", &CRspIPOLists::StElement::max_margin_ratio},
    {"remark", &CRspIPOLists::StElement::remark},
    {"start_time", &CRspIPOLists::StElement::start_time},
    {"close_time", &CRspIPOLists::StElement::close_time},
    {"margin_close_time", &CRspIPOLists::StElement::margin_close_time},
    {"other_loan_ratio", &CRspIPOLists::StElement::other_loan_ratio},
    {"allow_web_cancel", &CRspIPOLists::StElement::allow_web_cancel},
    {"waive_web_charge", &CRspIPOLists::StElement::waive_web_charge},
    {"other_info_url", &CRspIPOLists::StElement::other_info_url},
    {"eipo", &CRspIPOLists::StElement::eipo},
    {"close_time_eipo", &CRspIPOLists::StElement::close_time_eipo},
    {"app_start_time", &CRspIPOLists::StElement::app_start_time},
    {"app_close_time", &CRspIPOLists::StElement::app_close_time},
    {"app_listing_date", &CRspIPOLists::StElement::app_listing_date},
    {"app_true_listing_date", &CRspIPOLists::StElement::app_true_listing_date},
    {"app_allot_date", &CRspIPOLists::StElement::app_allot_date},
    {"app_margin_close_time", &CRspIPOLists::StElement::app_margin_close_time},
    {"remaining_days", &CRspIPOLists::StElement::remaining_days},
    {"remaining", &CRspIPOLists::StElement::remaining},
    {"company_url", &CRspIPOLists::StElement::company_url},
};

} // namespace

CRspIPOLists::StElement CRspIPOLists::GetStElement(const std::string& symbol, const std::string& exchange)
{
    // The key is the two codes joined with no separator, in the same order as in the parser:
    // "00700" and "HK" look up "00700HK". Change both places together.
    const auto it = list.find(symbol + exchange);
    // Returned by value, so the caller's record is unaffected when a later reply replaces the map.
    return it == list.end() ? StElement() : it->second;
}

void CRspIPOLists::ResetForReply()
{
    // list is kept because the parser may still reject the reply, and the old offers must then be
    // available.
    ResetKeeping(*this, &CRspIPOLists::list);
}

void CRspIPOLists::ParseDatainJson(const QJsonObject* data, const CHttpRequest*)
{
    // status must already hold this reply's value when parsing starts. An empty array passes this
    // test and so clears the offers, while a missing list does not.
    if (status != 0.0 || !data->value(QLatin1String("list")).isArray())
        return; // the offers of the last good reply stay
    std::vector<StElement> offers =
        ReadList<StElement>(data, "list", [this](const QJsonObject* item, StElement& offer) {
            ReadTexts(item, offer, kStElementKeys);
            // The quantity steps are an array inside each offer, which the table of text keys
            // cannot cover, so they are read separately.
            offer.qty_list = ReadList(item, "qty_list", kStQtyKeys);
        });
    // Needed before the refill: emplace never overwrites, so old offers would otherwise win over
    // updated ones, and offers gone from the reply would stay.
    list.clear();
    // Within one reply the first offer of an instrument wins.
    for (StElement& offer : offers)
        list.emplace(offer.product_code + offer.exchange_code, std::move(offer));
}
