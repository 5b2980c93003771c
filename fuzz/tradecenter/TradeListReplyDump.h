/*
 * Turns a parsed reply into text by walking its fields in a fixed order: the envelope, the reply's
 * own fields if listed, then one line per list element. Both readings pass through the same
 * overload, so equal objects give equal text. A field missing from these lists would be a
 * difference the comparison cannot see.
 */
#pragma once

// Every member of the large list replies as one text, so that two readings of a body
// can be compared whole (and a difference shown).
#include "CRspPortfolIO.h"
#include "CRspTodayOrderST.h"

#include <cstdio>
#include <initializer_list>
#include <string>

namespace TradeListReplyDump {

inline void Add(std::string& out, const std::string& text)
{
    // The byte count keeps neighbours apart even when a text holds '|' or ':': "ab" becomes
    // "2:ab|" and an empty text "0:|".
    out += std::to_string(text.size());
    out += ':';
    out += text;
    out += '|';
}

inline void AddAll(std::string& out, std::initializer_list<const std::string*> texts)
{
    // Pointers spare a copy of each string; none may be null.
    for (const std::string* text : texts)
        Add(out, *text);
}

inline std::string Envelope(const CHttpResponse& response)
{
    char status[64];
    // Hexadecimal floating point is exact, so statuses differing only in the last bit still print
    // differently.
    std::snprintf(status, sizeof status, "%a", response.status);
    return std::string(status) + (response.Accepted() ? " accepted|" : " refused|") + response.message + '\n';
}

inline std::string Of(const CRspTodayOrderST& r)
{
    std::string out = Envelope(r);
    for (const CRspTodayOrderST::StTodayOrderST& o : r.list) {
        out += std::to_string(o.link_role) + '|';
        AddAll(out, {&o.uic, &o.asset_type, &o.order_no, &o.bs_flag, &o.bs_desc, &o.order_type, &o.order_type_desc,
                     &o.order_status, &o.order_status_desc, &o.create_time, &o.updated_time, &o.price, &o.qty,
                     &o.exec_price, &o.exec_qty, &o.outstand_qty, &o.enable_cancel, &o.total_amount, &o.tif,
                     &o.reject_reason, &o.symbol, &o.exchange, &o.name, &o.market, &o.ei, &o.ccy, &o.ccy_name,
                     &o.future_type, &o.contract_unit, &o.loss_price});
        // No count is needed: another entry would start with a digit, so the line break ends the
        // run.
        for (const std::string& related : o.related_orders)
            Add(out, related);
        out += '\n';
    }
    return out;
}

inline std::string Of(const CRspPortfolIO& r)
{
    std::string out = Envelope(r);
    AddAll(out, {&r.account_type, &r.total_asset_cash, &r.total_cash, &r.total_avail_cash, &r.total_uncleared_cash,
                 &r.rate, &r.usd_cny_rate, &r.hkd_cny_rate, &r.avail_cash_hkd, &r.avail_cash_usd, &r.td_profit_loss,
                 &r.avail_pp, &r.used_pp, &r.os_buy, &r.ipo_hold, &r.total_mkt_value, &r.total_profit_loss,
                 &r.total_profit_loss_ratio, &r.ipo_pending, &r.first_threshold, &r.second_threshold,
                 &r.third_threshold, &r.safe_threshold, &r.used_margin_value, &r.total_margin_value});
    out += '\n';
    for (const CRspPortfolIO::StProduct& p : r.products) {
        // The icon's level and loan percent are written besides the product's own, so a mix-up
        // between them shows.
        AddAll(out, {&p.symbol, &p.name, &p.name_en, &p.exchange, &p.market, &p.level, &p.qty, &p.ccy, &p.rate,
                     &p.avg_cost, &p.avail_sell_qty, &p.loan_percent, &p.margin_value, &p.icon.level,
                     &p.icon.loan_percent});
        out += '\n';
    }
    return out;
}

} // namespace TradeListReplyDump
