/*
 * Fills the IB account reply from its JSON object. Three tables pair a JSON key with the text
 * member that takes its value: one for the account totals, one for a position and one for a cash
 * line. ParseDatainJson runs the first over the object itself and the other two over the items of
 * its lists. A new text field needs a member in the header and a row here.
 */
#include "CRspPortfolioIB.h"

namespace {

// Top-level keys only; products and cash have no row because they are lists and are read
// separately.
const CTradeResponse::TextKey<CRspPortfolioIB> kOwnKeys[] = {
    {"first_threshold", &CRspPortfolioIB::first_threshold},
    {"second_threshold", &CRspPortfolioIB::second_threshold},
    {"safe_grade", &CRspPortfolioIB::safe_grade},
    {"accrued_cash", &CRspPortfolioIB::accrued_cash},
    {"arrears_amount", &CRspPortfolioIB::arrears_amount},
    {"base_ccy", &CRspPortfolioIB::base_ccy},
    {"limit", &CRspPortfolioIB::limit},
    {"is_summer_time", &CRspPortfolioIB::is_summer_time},
    {"total_asset_cash", &CRspPortfolioIB::total_asset_cash},
    {"total_avail_cash", &CRspPortfolioIB::total_avail_cash},
    {"avail_pp", &CRspPortfolioIB::avail_pp},
    {"day_wind", &CRspPortfolioIB::day_wind},
    {"night_wind", &CRspPortfolioIB::night_wind},
    {"t_plus_0", &CRspPortfolioIB::t_plus_0},
    {"margin", &CRspPortfolioIB::margin},
    {"min_margin_amount", &CRspPortfolioIB::min_margin_amount},
    {"total_mkt_value", &CRspPortfolioIB::total_mkt_value},
    {"total_mkt_value_s", &CRspPortfolioIB::total_mkt_value_s},
    {"arrears", &CRspPortfolioIB::arrears},
    {"total_pl", &CRspPortfolioIB::total_pl},
};

const CTradeResponse::TextKey<CRspPortfolioIB::StProductIB> kStProductIBKeys[] = {
    {"exchange", &CRspPortfolioIB::StProductIB::exchange},
    {"ccy", &CRspPortfolioIB::StProductIB::ccy},
    {"rate", &CRspPortfolioIB::StProductIB::rate},
    {"pl", &CRspPortfolioIB::StProductIB::pl},
    {"qty", &CRspPortfolioIB::StProductIB::qty},
    {"symbol", &CRspPortfolioIB::StProductIB::symbol},
    {"avg_cost", &CRspPortfolioIB::StProductIB::avg_cost},
    {"last_price", &CRspPortfolioIB::StProductIB::last_price},
    {"name", &CRspPortfolioIB::StProductIB::name},
    {"market", &CRspPortfolioIB::StProductIB::market},
    {"ei", &CRspPortfolioIB::StProductIB::ei},
};

const CTradeResponse::TextKey<CRspPortfolioIB::StCashIB> kStCashIBKeys[] = {
    {"currency", &CRspPortfolioIB::StCashIB::currency},
    {"name", &CRspPortfolioIB::StCashIB::name},
    {"value", &CRspPortfolioIB::StCashIB::value},
};

} // namespace

void CRspPortfolioIB::ResetForReply()
{
    ResetKeeping(*this);
}

void CRspPortfolioIB::ParseDatainJson(const QJsonObject* data, const CHttpRequest*)
{
    // The totals go straight into this object, so the table is typed on the response class itself.
    ReadTexts(data, *this, kOwnKeys);
    // Both lists are assigned rather than appended to, so the positions and cash of an earlier
    // reply never mix with these.
    products = ReadList(data, "products", kStProductIBKeys);
    cash = ReadList(data, "cash", kStCashIBKeys);
}
