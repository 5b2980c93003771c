/*
 * Fills the ST account reply: the totals by a key table, then the positions by a second table plus
 * one value worked out here. Each position's asset_type text is read first and then classified by
 * AssetKind into the number callers can switch on. The totals and the list come from the same JSON
 * object.
 */
#include "CRspPortfolioST.h"

namespace {

// Top-level keys of the reply; products is left out because it is a list with its own table.
const CTradeResponse::TextKey<CRspPortfolioST> kOwnKeys[] = {
    {"unrealized_margin_pl", &CRspPortfolioST::unrealized_margin_pl},
    {"unrealized_margin_open_pl", &CRspPortfolioST::unrealized_margin_open_pl},
    {"unrealized_margin_close_pl", &CRspPortfolioST::unrealized_margin_close_pl},
    {"first_threshold", &CRspPortfolioST::first_threshold},
    {"second_threshold", &CRspPortfolioST::second_threshold},
    {"base_ccy", &CRspPortfolioST::base_ccy},
    {"base_ccy_name", &CRspPortfolioST::base_ccy_name},
    {"total_asset_cash", &CRspPortfolioST::total_asset_cash},
    {"total_cash", &CRspPortfolioST::total_cash},
    {"total_avail_cash", &CRspPortfolioST::total_avail_cash},
    {"total_uncleared_cash", &CRspPortfolioST::total_uncleared_cash},
    {"total_avail_margin", &CRspPortfolioST::total_avail_margin},
    {"cost_to_close", &CRspPortfolioST::cost_to_close},
    {"margin_pct", &CRspPortfolioST::margin_pct},
    {"used_margin_value", &CRspPortfolioST::used_margin_value},
    {"margin_available_for_trading", &CRspPortfolioST::margin_available_for_trading},
    {"total_mkt_value", &CRspPortfolioST::total_mkt_value},
    {"is_summer_time", &CRspPortfolioST::is_summer_time},
};

// asset_kind has no row: it is no JSON key but is derived from asset_type once the texts are read.
const CTradeResponse::TextKey<CRspPortfolioST::StProductST> kStProductSTKeys[] = {
    {"uic", &CRspPortfolioST::StProductST::uic},
    {"asset_type", &CRspPortfolioST::StProductST::asset_type},
    {"exchange", &CRspPortfolioST::StProductST::exchange},
    {"pl", &CRspPortfolioST::StProductST::pl},
    {"qty", &CRspPortfolioST::StProductST::qty},
    {"symbol", &CRspPortfolioST::StProductST::symbol},
    {"avg_cost", &CRspPortfolioST::StProductST::avg_cost},
    {"last_price", &CRspPortfolioST::StProductST::last_price},
    {"name", &CRspPortfolioST::StProductST::name},
    {"market", &CRspPortfolioST::StProductST::market},
    {"ei", &CRspPortfolioST::StProductST::ei},
    {"ccy", &CRspPortfolioST::StProductST::ccy},
    {"rate", &CRspPortfolioST::StProductST::rate},
    {"contract_unit", &CRspPortfolioST::StProductST::contract_unit},
    {"future_type", &CRspPortfolioST::StProductST::future_type},
    {"future_initial", &CRspPortfolioST::StProductST::future_initial},
};

// 1 a CFD position, 2 a futures position, 0 anything else.
int AssetKind(const std::string& assetType)
{
    // The match is exact and case-sensitive: "CfdOnStock" gives 1, while "cfdonstock", "Stock" or
    // an empty text falls through to 0.
    if (assetType == "CfdOnStock")
        return 1;
    if (assetType == "ContractFutures")
        return 2;
    return 0;
}

} // namespace

void CRspPortfolioST::ResetForReply()
{
    ResetKeeping(*this);
}

void CRspPortfolioST::ParseDatainJson(const QJsonObject* data, const CHttpRequest*)
{
    ReadTexts(data, *this, kOwnKeys);
    // The callback form of ReadList is used because a key table alone cannot set asset_kind. The
    // record type is spelled out since a lambda gives the template nothing to deduce it from.
    products = ReadList<StProductST>(data, "products", [this](const QJsonObject* item, StProductST& record) {
        ReadTexts(item, record, kStProductSTKeys);
        // Must follow ReadTexts: before it asset_type is still empty and every position would be
        // classed as 0.
        record.asset_kind = AssetKind(record.asset_type);
    });
}
