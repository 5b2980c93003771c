/*
 * Reads account totals into the response object and its positions into products. Parse works from
 * the raw body through TradeReplyDom, ParseDatainJson from a QJsonObject, and both have to give
 * the same result, so a change to one belongs in the other too. They share the key tables and
 * CCY2Str, while currency and icon are handled by hand for each product.
 */
#include "CRspPortfolIO.h"

#include "TradeReplyDom.h"

#include <map>

namespace {

// rate occurs here and again in the product table; this one is read from the data object, the
// other from each product item.
const CTradeResponse::TextKey<CRspPortfolIO> kOwnKeys[] = {
    {"account_type", &CRspPortfolIO::account_type},
    {"total_asset_cash", &CRspPortfolIO::total_asset_cash},
    {"total_cash", &CRspPortfolIO::total_cash},
    {"total_avail_cash", &CRspPortfolIO::total_avail_cash},
    {"total_uncleared_cash", &CRspPortfolIO::total_uncleared_cash},
    {"rate", &CRspPortfolIO::rate},
    {"usd_cny_rate", &CRspPortfolIO::usd_cny_rate},
    {"hkd_cny_rate", &CRspPortfolIO::hkd_cny_rate},
    {"avail_cash_hkd", &CRspPortfolIO::avail_cash_hkd},
    {"avail_cash_usd", &CRspPortfolIO::avail_cash_usd},
    {"td_profit_loss", &CRspPortfolIO::td_profit_loss},
    {"avail_pp", &CRspPortfolIO::avail_pp},
    {"used_pp", &CRspPortfolIO::used_pp},
    {"os_buy", &CRspPortfolIO::os_buy},
    {"ipo_hold", &CRspPortfolIO::ipo_hold},
    {"total_mkt_value", &CRspPortfolIO::total_mkt_value},
    {"total_profit_loss", &CRspPortfolIO::total_profit_loss},
    {"total_profit_loss_ratio", &CRspPortfolIO::total_profit_loss_ratio},
    {"ipo_pending", &CRspPortfolIO::ipo_pending},
    {"first_threshold", &CRspPortfolIO::first_threshold},
    {"second_threshold", &CRspPortfolIO::second_threshold},
    {"third_threshold", &CRspPortfolIO::third_threshold},
    {"safe_threshold", &CRspPortfolIO::safe_threshold},
    {"used_margin_value", &CRspPortfolIO::used_margin_value},
    {"total_margin_value", &CRspPortfolIO::total_margin_value},
};

// ccy and icon have no row here: the currency code is first turned into a name, and the icon is a
// nested object with a key table of its own.
const CTradeResponse::TextKey<CRspPortfolIO::StProduct> kStProductKeys[] = {
    {"symbol", &CRspPortfolIO::StProduct::symbol},
    {"name", &CRspPortfolIO::StProduct::name},
    {"name_en", &CRspPortfolIO::StProduct::name_en},
    {"exchange", &CRspPortfolIO::StProduct::exchange},
    {"market", &CRspPortfolIO::StProduct::market},
    {"level", &CRspPortfolIO::StProduct::level},
    {"qty", &CRspPortfolIO::StProduct::qty},
    {"rate", &CRspPortfolIO::StProduct::rate},
    {"avg_cost", &CRspPortfolIO::StProduct::avg_cost},
    {"avail_sell_qty", &CRspPortfolIO::StProduct::avail_sell_qty},
    {"loan_percent", &CRspPortfolIO::StProduct::loan_percent},
    {"margin_value", &CRspPortfolIO::StProduct::margin_value},
};

} // namespace

std::string CRspPortfolIO::CCY2Str(const std::string& code)
{
    // Built once, on the first call, and shared by the later ones. Codes are compared as whole
    // texts, so "2" finds a name while "02" gives "-".
    static const std::map<std::string, std::string> kNames = {
        {"1", "人民币"}, {"2", "美元"}, {"3", "港币"}, {"4", "台币"}, {"5", "欧元"},
    };
    const auto it = kNames.find(code);
    return it == kNames.end() ? std::string("-") : it->second;
}

void CRspPortfolIO::ResetForReply()
{
    // No member is named to be kept, so totals and positions of the previous reply do not linger.
    ResetKeeping(*this);
}

void CRspPortfolIO::ParseDatainJson(const QJsonObject* data, const CHttpRequest*)
{
    ReadTexts(data, *this, kOwnKeys);
    products = ReadList<StProduct>(data, "products", [this](const QJsonObject* item, StProduct& record) {
        ReadTexts(item, record, kStProductKeys);
        // The code goes into a local text because the record keeps only the display name. If the
        // code stays empty, CCY2Str finds no entry and the product shows "-".
        std::string currency;
        GetStr(item, "ccy", currency);
        record.ccy = CCY2Str(currency);
        // A product without an icon object stays in the list with its icon at the default.
        if (const std::optional<QJsonObject> icon = ReadObject(item, "icon"))
            ReadTexts(&*icon, record.icon, kTradeIconKeys);
    });
}

void CRspPortfolIO::Parse(const std::string& body, const CHttpRequest* request)
{
    TradeReplyDom::Document::Read(*this, body, request, [this](const TradeReplyDom::Value& data) {
        // The totals sit in the data object itself, next to the products array, so both are read
        // from the same value.
        TradeReplyDom::ReadTexts(data, *this, kOwnKeys);
        products = TradeReplyDom::ReadList<StProduct>(data, "products", [](const TradeReplyDom::Value& item,
                                                                          StProduct& record) {
            TradeReplyDom::ReadTexts(item, record, kStProductKeys);
            std::string currency;
            TradeReplyDom::ReadText(TradeReplyDom::Member(item, "ccy"), currency);
            // CCY2Str is static, which is why this lambda needs no capture.
            record.ccy = CCY2Str(currency);
            const TradeReplyDom::Value* const icon = TradeReplyDom::Member(item, "icon");
            // The pointer is tested before IsObject is called on it. An icon that is absent or of
            // another kind is passed over, as in ParseDatainJson.
            if (icon && icon->IsObject())
                TradeReplyDom::ReadTexts(*icon, record.icon, kTradeIconKeys);
        });
    });
}
