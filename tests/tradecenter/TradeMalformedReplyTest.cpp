/*
 * Feeds broken, oddly typed and outdated replies to the trade response classes and checks that
 * none of their data can be read afterwards. A table maps each class name to a check of what that
 * response holds, and the tests pick the check by the name given in the call table. One test sends
 * the calls over HTTP to a loopback server; the others hand reply texts straight to the parser
 * without a request. The checks read through the registry, so the calls have to be registered in
 * it before anything is sent or parsed.
 */
#include "CHttpDataComponent.h"
#include "CQtHttpClient.h"
#include "HttpTestServer.h"
#include "TradeCallTable.h"
#include "TradeTestSupport.h"

#include "CRspAccountsST.h"
#include "CRspCashIO.h"
#include "CRspCashIOST.h"
#include "CRspCashIn.h"
#include "CRspCashInfo.h"
#include "CRspCashInfoST.h"
#include "CRspCashOut.h"
#include "CRspCashPosition.h"
#include "CRspCcyexchangesIB.h"
#include "CRspCcyordersIB.h"
#include "CRspCcyrateIB.h"
#include "CRspChgPwd.h"
#include "CRspChgPwdIB.h"
#include "CRspChgPwdST.h"
#include "CRspClient2ndAuth.h"
#include "CRspClientAuth.h"
#include "CRspClientAuthIB.h"
#include "CRspClientAuthST.h"
#include "CRspForgetPwd.h"
#include "CRspHistOrder.h"
#include "CRspHistoryOrderIB.h"
#include "CRspHistoryOrderST.h"
#include "CRspHsgtUpgrade.h"
#include "CRspIPOAdd.h"
#include "CRspIPOCancel.h"
#include "CRspIPOFinishLists.h"
#include "CRspIPOLists.h"
#include "CRspIPOOrders.h"
#include "CRspImageCode.h"
#include "CRspInApply.h"
#include "CRspIndexIB.h"
#include "CRspInfoST.h"
#include "CRspInitialPwdIB.h"
#include "CRspInitialPwdST.h"
#include "CRspInstantRepayIB.h"
#include "CRspIsOpenIB.h"
#include "CRspMessageListsST.h"
#include "CRspOpenCount.h"
#include "CRspOrderActionCancel.h"
#include "CRspOrderActionCancelIB.h"
#include "CRspOrderActionCancelST.h"
#include "CRspOrderActionUpdate.h"
#include "CRspOrderAdd.h"
#include "CRspOrderAddIB.h"
#include "CRspOrderAddST.h"
#include "CRspOrderCharge.h"
#include "CRspOrderDetail.h"
#include "CRspOrderDetailIB.h"
#include "CRspOrderDetailST.h"
#include "CRspPayRechargeAuth.h"
#include "CRspPlOrderAddST.h"
#include "CRspPortfolIO.h"
#include "CRspPortfolIOSymbol.h"
#include "CRspPortfolioIB.h"
#include "CRspPortfolioST.h"
#include "CRspPortfolioSymbolIB.h"
#include "CRspPortfolioSymbolST.h"
#include "CRspReadST.h"
#include "CRspResetPwd.h"
#include "CRspSwapIB.h"
#include "CRspTodayOrder.h"
#include "CRspTodayOrderIB.h"
#include "CRspTodayOrderST.h"
#include "CRspTradeSetting.h"
#include "CRspUserIndexInfo.h"
#include "CRspVerify.h"
#include "CRspVerifySms.h"
#include "CRspvalidateIDCard.h"


#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkReply>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

using KestTest::HttpReply;
using KestTest::HttpRequestRecord;
using KestTest::HttpTestServer;
using TradeTest::CallWatch;

namespace {

// Every key that a trade reply is read from.
const char* const kReplyKeys[] = {
    "account", "account_id", "account_key", "account_lists", "account_type", "accrued_cash", "actual_qty",
    "address", "allot_date", "allot_price", "allow_web_cancel", "amount", "amt", "app_allot_date",
    "app_close_time", "app_listing_date", "app_margin_close_time", "app_start_time", "app_true_listing_date",
    "apply_amt", "apply_date", "apply_qty", "arrears", "arrears_amount", "asset_type", "avail_amt",
    "avail_cash_hkd", "avail_cash_usd", "avail_cfd_qty", "avail_pp", "avail_sell_qty", "avail_short_qty",
    "avg_cost", "backhand_cfd_qty", "backhand_qty", "bank", "bank_code", "base_ccy", "base_ccy_name", "bic",
    "broker", "broker_name", "bs_desc", "bs_flag", "cancel_time", "cash", "ccy", "ccy_name", "ccy_type",
    "charge", "charge_info", "charges", "city", "client_id", "close_time", "close_time_eipo", "code",
    "comex_info", "commission", "company_url", "content", "contract_unit", "cost_to_close", "country",
    "create_time", "created_time", "creation_date", "currency", "currency_list", "data", "day_wind",
    "direction", "ei", "eipo", "enable_cancel", "exchange", "exchange_code", "exec_price", "exec_qty",
    "first_login", "first_threshold", "from_amount", "from_ccy", "from_ccy_name", "frozen_date",
    "future_initial", "future_type", "has_cash_in", "has_cfd_pending_order", "has_cfd_stop_limit",
    "has_pending_order", "has_stop_limit", "hk_bank_no", "hkd_cny_rate", "iban", "icon", "id", "image_code",
    "in", "info", "info_url", "initial", "input_channel", "interest", "interest_day", "interest_rate",
    "ipo_hold", "ipo_id", "ipo_pending", "ipo_status", "is_summer_time", "issue_price_range", "issued_shares",
    "label", "last_price", "level", "leverage_ratio", "limit", "list", "listing_date", "loan_amt",
    "loan_charge", "loan_percent", "loss_price", "margin", "margin_available_for_trading", "margin_close_time",
    "margin_pct", "margin_value", "market", "max_margin_ratio", "min_com", "min_margin_amount", "min_other",
    "mode", "money", "name", "name_en", "night_wind", "notice", "open_url", "options", "order_no",
    "order_status", "order_status_desc", "order_sub_status", "order_type", "order_type_desc", "os_buy",
    "other_info_url", "other_loan_ratio", "out", "outstand_qty", "page", "page_info", "page_size", "page_sum",
    "pl", "price", "process_status", "product_code", "products", "qty", "qty_list", "random_code", "rate",
    "recommend_broker", "refund_amt", "reject_reason", "related_orders", "remaining", "remaining_days",
    "remark", "safe_grade", "safe_threshold", "saxo_login", "saxo_login_url", "second_threshold", "sections",
    "set_trade_pwd", "start_time", "status", "status_num", "stock_level", "symbol", "t_plus_0",
    "td_profit_loss", "third_threshold", "tif", "title", "to_amount", "to_ccy", "to_ccy_name", "total",
    "total_amount", "total_asset_cash", "total_avail_cash", "total_avail_cash_pp", "total_avail_margin",
    "total_avail_margin_pp", "total_avail_margin_pp_cfd", "total_cash", "total_margin_value", "total_mkt_value",
    "total_mkt_value_s", "total_pl", "total_profit_loss", "total_profit_loss_ratio", "total_uncleared_cash",
    "tradeToken", "trade_account", "trade_as_cfd", "true_listing_date", "true_price_range", "type", "uic",
    "uid", "unrealized_margin_close_pl", "unrealized_margin_open_pl", "unrealized_margin_pl", "updated_time",
    "us_bank_no", "usd_cny_rate", "usd_hkd_rate", "used_margin_value", "used_pp", "username", "value",
    "waive_web_charge",
};

// The Blank overloads are picked by record type, which lets AllBlank work on different stores.
// Each one looks only at the members it names, so a member added to a record is covered only once
// it is added here too. A new overload has to stand above AllBlank, because ordinary lookup from a
// template finds only functions declared before it.
bool Blank(const CRspOrderAdd::StOrderStatus& s) { return s.order_no.empty() && s.order_status.empty(); }
bool Blank(const CRspOrderCharge::StOrderCharge& c) { return c.charge.empty() && c.charges.empty(); }
bool Blank(const CRspOrderDetail::StOrderDetail& d)
{
    return d.order_no.empty() && d.symbol.empty() && d.price.empty() && d.charge.empty() && d.charge_info.empty();
}
bool Blank(const CRspPortfolIOSymbol::StPortfolIOSymbol& s)
{
    // total_avail_cash is a number, unlike the texts beside it, so blank means 0.0 here. If a
    // record is stored for the reply in which each key is 12345, this member must still be 0.0 and
    // not take the number over.
    return s.avail_sell_qty.empty() && s.total_avail_cash == 0.0 && s.avail_pp.empty() && s.avail_cash_hkd.empty();
}
bool Blank(const CRspPortfolioSymbolIB::StPortfolIOSymbolIB& s) { return s.ccy.empty() && s.avail_short_qty.empty(); }
bool Blank(const CRspPortfolioSymbolST::StPortfolIOSymbolST& s)
{
    return s.avail_sell_qty.empty() && s.initial.empty() && s.has_cfd_stop_limit.empty();
}
// The decltype removes this template from overload resolution for types without a page_sum member;
// the comma expression makes the return type bool. It therefore serves the page records of several
// classes without naming them, while the plain overloads above win for their own types.
template <class Page>
auto Blank(const Page& p) -> decltype(p.page_sum, bool())
{
    return p.total == 0 && p.page_sum == 0 && p.page == 0 && p.page_size == 0;
}

// A page record may stay without a list: the reply may carry one without the other.
template <class Map>
bool AllBlank(const Map& records)
{
    // An empty store passes too, as all_of is true for no elements. A check that must rule out
    // even blank records therefore has to test empty() as well.
    return std::all_of(records.begin(), records.end(), [](const auto& entry) { return Blank(entry.second); });
}

// Whether the response of a class holds nothing a caller could read, after the call
// with the given id; no check: the class holds status and message only.
using HoldsNothing = std::function<bool(CHttpDataComponent& registry, unsigned int id)>;

// Wraps a check on a concrete class into the common HoldsNothing form, which looks the response up
// by type in the registry. Rsp has to be named at each use, since it cannot be deduced from a
// lambda or from nullptr. The parameter is a plain function pointer, so the lambdas must not
// capture anything.
template <class Rsp>
HoldsNothing Holds(bool (*check)(Rsp& response, unsigned int id))
{
    return [check](CHttpDataComponent& registry, unsigned int id) {
        // The registry hands out a weak pointer. Locking keeps the response alive during the
        // check, and a class that is not registered gives false, so even an entry with nullptr for
        // its check still requires the response to exist.
        const std::shared_ptr<Rsp> response = registry.GetResponse<Rsp>().lock();
        return response && (!check || check(*response, id));
    };
}

// Keys must equal the responseClass texts of the call table, because the tests look entries up
// with at(), which throws for an unknown name. A class that gains a readable member needs that
// member in its check, and one that has nullptr here needs a real check from then on.
const std::map<std::string, HoldsNothing> kHoldsNothing = {
    {"CRspAccountsST", Holds<CRspAccountsST>([](CRspAccountsST& r, unsigned int) { return r.list.empty(); })},
    {"CRspCashIO", Holds<CRspCashIO>([](CRspCashIO& r, unsigned int) { return r.list.empty(); })},
    {"CRspCashIOST", Holds<CRspCashIOST>([](CRspCashIOST& r, unsigned int) { return r.list.empty(); })},
    {"CRspCashIn", Holds<CRspCashIn>(nullptr)},
    {"CRspCashInfo", Holds<CRspCashInfo>([](CRspCashInfo& r, unsigned int) { return r.list.empty(); })},
    {"CRspCashInfoST", Holds<CRspCashInfoST>([](CRspCashInfoST& r, unsigned int) {
         return r.info.empty() && r.first_login.empty() && r.has_cash_in.empty() && r.notice.empty();
     })},
    {"CRspCashOut", Holds<CRspCashOut>(nullptr)},
    {"CRspCashPosition", Holds<CRspCashPosition>([](CRspCashPosition& r, unsigned int) {
         return r.username.empty() && r.list.empty();
     })},
    {"CRspCcyexchangesIB", Holds<CRspCcyexchangesIB>([](CRspCcyexchangesIB& r, unsigned int) {
         return r.total_avail_cash.empty() && r.base_ccy.empty() && r.cash.empty() && r.sections.empty();
     })},
    {"CRspCcyordersIB", Holds<CRspCcyordersIB>([](CRspCcyordersIB& r, unsigned int) {
         return r.in.empty() && r.out.empty() && r.list.empty();
     })},
    {"CRspCcyrateIB", Holds<CRspCcyrateIB>([](CRspCcyrateIB& r, unsigned int) { return r.GetRate().empty(); })},
    {"CRspChgPwd", Holds<CRspChgPwd>(nullptr)},
    {"CRspChgPwdIB", Holds<CRspChgPwdIB>(nullptr)},
    {"CRspChgPwdST", Holds<CRspChgPwdST>(nullptr)},
    {"CRspClient2ndAuth", Holds<CRspClient2ndAuth>([](CRspClient2ndAuth& r, unsigned int) {
         return r.tradeToken.empty();
     })},
    {"CRspClientAuth", Holds<CRspClientAuth>([](CRspClientAuth& r, unsigned int) {
         return r.tradeToken.empty() && r.random_code.empty();
     })},
    {"CRspClientAuthIB", Holds<CRspClientAuthIB>([](CRspClientAuthIB& r, unsigned int) {
         return r.tradeToken.empty();
     })},
    {"CRspClientAuthST", Holds<CRspClientAuthST>([](CRspClientAuthST& r, unsigned int) {
         return r.tradeToken.empty();
     })},
    {"CRspForgetPwd", Holds<CRspForgetPwd>(nullptr)},
    {"CRspHistOrder", Holds<CRspHistOrder>([](CRspHistOrder& r, unsigned int id) {
         // The call's own view comes first, through the getters that take its id, then the stores
         // behind them. The order list has to be empty, but a page record may remain as long as
         // its four numbers are 0.
         return Blank(r.GetPageInfo(id)) && r.GetHistOrders(id).empty() && r.list.empty() && AllBlank(r.page_info);
     })},
    {"CRspHistoryOrderIB", Holds<CRspHistoryOrderIB>([](CRspHistoryOrderIB& r, unsigned int id) {
         return Blank(r.GetPageInfo(id)) && r.GetHistOrders(id).empty() && r.list.empty() && AllBlank(r.page_info);
     })},
    {"CRspHistoryOrderST", Holds<CRspHistoryOrderST>([](CRspHistoryOrderST& r, unsigned int) {
         return r.list.empty();
     })},
    {"CRspHsgtUpgrade", Holds<CRspHsgtUpgrade>(nullptr)},
    {"CRspIPOAdd", Holds<CRspIPOAdd>(nullptr)},
    {"CRspIPOCancel", Holds<CRspIPOCancel>(nullptr)},
    {"CRspIPOFinishLists", Holds<CRspIPOFinishLists>([](CRspIPOFinishLists& r, unsigned int id) {
         return Blank(r.GetPageInfo(id)) && r.GetIPOFinishList(id).empty() && r.list.empty() && AllBlank(r.page_info);
     })},
    {"CRspIPOLists", Holds<CRspIPOLists>([](CRspIPOLists& r, unsigned int) { return r.list.empty(); })},
    {"CRspIPOOrders", Holds<CRspIPOOrders>([](CRspIPOOrders& r, unsigned int id) {
         return Blank(r.GetPageInfo(id)) && r.GetIPOOrder(id).empty() && r.list.empty() && AllBlank(r.page_info);
     })},
    {"CRspImageCode", Holds<CRspImageCode>([](CRspImageCode& r, unsigned int) { return r.image_code.empty(); })},
    {"CRspInApply", Holds<CRspInApply>(nullptr)},
    {"CRspIndexIB", Holds<CRspIndexIB>(nullptr)},
    {"CRspInfoST", Holds<CRspInfoST>([](CRspInfoST& r, unsigned int) {
         return r.username.empty() && r.iban.empty() && r.bic.empty() && r.address.empty();
     })},
    {"CRspInitialPwdIB", Holds<CRspInitialPwdIB>([](CRspInitialPwdIB& r, unsigned int) {
         return r.tradeToken.empty();
     })},
    {"CRspInitialPwdST", Holds<CRspInitialPwdST>([](CRspInitialPwdST& r, unsigned int) {
         return r.tradeToken.empty();
     })},
    {"CRspInstantRepayIB", Holds<CRspInstantRepayIB>([](CRspInstantRepayIB& r, unsigned int) {
         return r.ccy.empty() && r.amount.empty() && r.rate.empty();
     })},
    {"CRspIsOpenIB", Holds<CRspIsOpenIB>(nullptr)},
    {"CRspMessageListsST", Holds<CRspMessageListsST>([](CRspMessageListsST& r, unsigned int) {
         return r.list.empty();
     })},
    {"CRspOpenCount", Holds<CRspOpenCount>([](CRspOpenCount& r, unsigned int) {
         // The broker has no empty value to test for, so Interactive counts as nothing read. A
         // reply whose recommend_broker is a number, a list or null has to end up there as well.
         return r.account_lists.empty() && r.GetRecomendBroker() == CRspOpenCount::Interactive;
     })},
    {"CRspOrderActionCancel", Holds<CRspOrderActionCancel>(nullptr)},
    {"CRspOrderActionCancelIB", Holds<CRspOrderActionCancelIB>(nullptr)},
    {"CRspOrderActionCancelST", Holds<CRspOrderActionCancelST>(nullptr)},
    {"CRspOrderActionUpdate", Holds<CRspOrderActionUpdate>(nullptr)},
    {"CRspOrderAdd", Holds<CRspOrderAdd>([](CRspOrderAdd& r, unsigned int id) {
         // The getter runs before the empty() test, so a lookup that added a blank record for an
         // id it does not know would make this check fail. Swapping the two operands would lose
         // that.
         return Blank(r.GetOrderStatus(id)) && r.order_statuses.empty();
     })},
    {"CRspOrderAddIB", Holds<CRspOrderAddIB>([](CRspOrderAddIB& r, unsigned int) { return r.order_no.empty(); })},
    {"CRspOrderAddST", Holds<CRspOrderAddST>([](CRspOrderAddST& r, unsigned int) { return r.order_no.empty(); })},
    {"CRspOrderCharge", Holds<CRspOrderCharge>([](CRspOrderCharge& r, unsigned int id) {
         return Blank(r.GetOrderCharge(id)) && r.order_charges.empty();
     })},
    {"CRspOrderDetail", Holds<CRspOrderDetail>([](CRspOrderDetail& r, unsigned int) {
         // Accepts an empty store or a single blank record under the empty key. With no records
         // both sides are 0; with one under "" both are 1; with one under "earlier" the count is 0
         // against a size of 1, so the check fails even if that record is blank.
         return AllBlank(r.order_details) && r.order_details.count("") == r.order_details.size();
     })},
    {"CRspOrderDetailIB", Holds<CRspOrderDetailIB>([](CRspOrderDetailIB& r, unsigned int) {
         return r.order_no.empty() && r.symbol.empty() && r.price.empty() && r.qty.empty() && r.tif.empty()
             && r.ccy_name.empty();
     })},
    {"CRspOrderDetailST", Holds<CRspOrderDetailST>([](CRspOrderDetailST& r, unsigned int) {
         return r.uic.empty() && r.order_no.empty() && r.symbol.empty() && r.total_amount.empty()
             && r.reject_reason.empty() && r.ccy_name.empty();
     })},
    {"CRspPayRechargeAuth", Holds<CRspPayRechargeAuth>(nullptr)},
    {"CRspPlOrderAddST", Holds<CRspPlOrderAddST>([](CRspPlOrderAddST& r, unsigned int) {
         return r.order_no.empty();
     })},
    {"CRspPortfolIO", Holds<CRspPortfolIO>([](CRspPortfolIO& r, unsigned int) {
         return r.products.empty() && r.account_type.empty() && r.total_asset_cash.empty()
             && r.total_margin_value.empty();
     })},
    {"CRspPortfolIOSymbol", Holds<CRspPortfolIOSymbol>([](CRspPortfolIOSymbol& r, unsigned int) {
         // A record may stay in the store after a malformed reply, provided the members tested by
         // its Blank overload are empty. The same holds for the two other classes with
         // symbol_records.
         return AllBlank(r.symbol_records);
     })},
    {"CRspPortfolioIB", Holds<CRspPortfolioIB>([](CRspPortfolioIB& r, unsigned int) {
         return r.products.empty() && r.cash.empty() && r.first_threshold.empty() && r.total_pl.empty();
     })},
    {"CRspPortfolioST", Holds<CRspPortfolioST>([](CRspPortfolioST& r, unsigned int) {
         return r.products.empty() && r.unrealized_margin_pl.empty() && r.is_summer_time.empty();
     })},
    {"CRspPortfolioSymbolIB", Holds<CRspPortfolioSymbolIB>([](CRspPortfolioSymbolIB& r, unsigned int) {
         return AllBlank(r.symbol_records);
     })},
    {"CRspPortfolioSymbolST", Holds<CRspPortfolioSymbolST>([](CRspPortfolioSymbolST& r, unsigned int) {
         // symbol and exchange are members of the response itself and not of a keyed record, so
         // they are tested apart from the store.
         return r.symbol.empty() && r.exchange.empty() && AllBlank(r.symbol_records);
     })},
    {"CRspReadST", Holds<CRspReadST>(nullptr)},
    {"CRspResetPwd", Holds<CRspResetPwd>(nullptr)},
    {"CRspSwapIB", Holds<CRspSwapIB>([](CRspSwapIB& r, unsigned int) { return r.GetOrderNoIB().empty(); })},
    {"CRspTodayOrder", Holds<CRspTodayOrder>([](CRspTodayOrder& r, unsigned int) { return r.list.empty(); })},
    {"CRspTodayOrderIB", Holds<CRspTodayOrderIB>([](CRspTodayOrderIB& r, unsigned int) { return r.list.empty(); })},
    {"CRspTodayOrderST", Holds<CRspTodayOrderST>([](CRspTodayOrderST& r, unsigned int) { return r.list.empty(); })},
    {"CRspTradeSetting", Holds<CRspTradeSetting>([](CRspTradeSetting& r, unsigned int) {
         // The two code and value maps, the two lists and the commissions are separate containers,
         // so each is tested by itself; one of them being empty says nothing about the others.
         return r.code_to_value.empty() && r.value_to_code.empty() && r.code_list.isEmpty() && r.value_list.isEmpty()
             && r.commission_by_key.empty();
     })},
    {"CRspUserIndexInfo", Holds<CRspUserIndexInfo>([](CRspUserIndexInfo& r, unsigned int) {
         return r.set_trade_pwd.empty() && r.saxo_login.empty() && r.trade_account.empty() && r.saxo_login_url.empty();
     })},
    {"CRspVerify", Holds<CRspVerify>(nullptr)},
    {"CRspVerifySms", Holds<CRspVerifySms>(nullptr)},
    {"CRspvalidateIDCard", Holds<CRspvalidateIDCard>([](CRspvalidateIDCard& r, unsigned int) {
         return r.tradeToken.empty();
     })},
};

// Builds a reply with status 0 whose data object has each key of kReplyKeys set to the same value.
// The list also contains "status", but that one lands inside data, so the outer status stays the
// number 0 and the reply counts as readable.
QByteArray EveryKeyAs(const QJsonValue& value)
{
    QJsonObject data;
    for (const char* key : kReplyKeys)
        data.insert(QLatin1String(key), value);
    return QJsonDocument(QJsonObject{{"status", 0}, {"data", data}}).toJson(QJsonDocument::Compact);
}

// Puts depth arrays inside each other under "list"; a depth of 2 gives
// {"status":0,"data":{"list":[[]]}}. The two objects around them add two more levels to what the
// parser has to descend.
QByteArray Nested(int depth)
{
    return QByteArray(R"({"status":0,"data":{"list":)") + QByteArray(depth, '[') + QByteArray(depth, ']') + "}}";
}

// One reply body and how far reading it should get. readableStatus selects what is expected of
// code, status and message; that nothing is held afterwards is expected in both cases.
struct Malformed
{
    const char* label;
    QByteArray body;
    bool readableStatus; // a JSON object with a numeric status: code 0 and status 0
};

std::vector<Malformed> MalformedReplies()
{
    // 1 << 20 is 1048576 bytes, one mebibyte. The row with huge texts uses it four times, as
    // message, as a key, as that key's value and as the list, so that body is about four mebibytes
    // long.
    const QByteArray huge(1 << 20, 'x');
    QByteArray cut = R"({"status":0})";
    // The NUL has to be appended as a single char: a C string added to a QByteArray ends at its
    // first NUL, so one literal holding all of it would lose the second object. The row expects
    // status 0 from the first object and no trace of the tradeToken behind the NUL.
    cut += '\0';
    cut += R"({"status":0,"data":{"tradeToken":"after the NUL"}})";
    // No element is an object, so a reader that expects a list of records finds none to take. The
    // last element hides an empty object one level deeper, which must not be mistaken for a record
    // either.
    const QJsonArray junk{1, "x", QJsonValue::Null, QJsonArray(), true, 2.5, QJsonArray{QJsonObject()}};
    // Several rows marked false carry a tradeToken that would be usable if only the data were
    // looked at: inside an outer array, or beside a status of "0" given as text. They show that
    // the whole reply is refused when its outer form is wrong. For nesting, 5000 levels must be
    // refused while 500 must still be read.
    return {
        {"not JSON", "<html>busy</html>", false},
        {"empty body", "", false},
        {"null", "null", false},
        {"an array", R"([{"status":0,"data":{"tradeToken":"t"}}])", false},
        {"a bare string", R"("status")", false},
        {"status as text", R"({"status":"0","data":{"tradeToken":"t","list":[{}]}})", false},
        {"invalid UTF-8", "{\"status\":0,\"data\":{\"tradeToken\":\"\xff\xfe\"}}", false},
        {"nested past the parser's limit", Nested(5000), false},
        {"data null", R"({"status":0,"data":null})", true},
        {"data an array", R"({"status":0,"data":[{"tradeToken":"t","list":[]}]})", true},
        {"data a huge text", R"({"status":0,"data":")" + huge + R"("})", true},
        {"every key a list of non-objects", EveryKeyAs(junk), true},
        {"every key a number", EveryKeyAs(12345), true},
        {"every key an empty object", EveryKeyAs(QJsonObject()), true},
        {"every key null", EveryKeyAs(QJsonValue::Null), true},
        {"deep nesting inside data", Nested(500), true},
        {"huge texts where no text is read", R"({"status":0,"message":")" + huge + R"(","data":{")" + huge + R"(":")"
             + huge + R"(","list":")" + huge + R"("}})", true},
        {"body cut at a NUL byte", cut, true},
    };
}

} // namespace

// Sends the whole call table once for each malformed body and compares the outcome reported to the
// caller, the status kept in the response and the data left in it.
TEST(TradeMalformedReply, EveryResponseClassKeepsNothingOfAMalformedReply)
{
    const std::vector<TradeCall>& calls = TradeCalls::All();
    // Stops the test at once when a call has no check, so a class newly added to the call table
    // cannot go unnoticed, and the at() further down cannot throw.
    for (const TradeCall& call : calls)
        ASSERT_TRUE(kHoldsNothing.count(call.responseClass)) << "no check for " << call.responseClass;

    TradeTest::PasswordPrefix prefix;
    // 68 megabyte replies at once queue behind a few connections; on a busy machine the
    // last ones would meet the transfer time-out, which is not what is tested here.
    struct LongTimeout
    {
        // The member initializer runs before the constructor body, so this holds the value from
        // before the change. Assigning it after SetTransferTimeout would save 120000 instead.
        const int old = CQtHttpClient::TransferTimeout();
        LongTimeout() { CQtHttpClient::SetTransferTimeout(120000); }
        // The time-out is set through a static function and would outlast this test. Restoring it
        // in a destructor also covers an early return or an exception.
        ~LongTimeout() { CQtHttpClient::SetTransferTimeout(old); }
    } longTimeout;
    HttpTestServer server;
    for (const Malformed& c : MalformedReplies()) {
        SCOPED_TRACE(c.label);
        // The body is copied into the handler. The server lives longer than the table of replies,
        // which is a temporary of the loop, so a reference to c would be left dangling in the
        // handler once the loop ends.
        server.setFallback([body = c.body](const HttpRequestRecord&) { return HttpReply::json(body); });
        // A new registry for each body gives new response objects, so what the checks find stems
        // from this body and not from the one before.
        auto registry = std::make_shared<CHttpDataComponent>();
        TradeCalls::RegisterAll(*registry, [&server](ApiUrlCfg::ApiUrlSection, const std::string& key) {
            return server.url("/" + QString::fromStdString(key)).toStdString();
        });

        // watches and ids run parallel to calls: index row means the same call in all three, so
        // the loop below has to add to both for each call.
        std::vector<std::unique_ptr<CallWatch>> watches;
        std::vector<unsigned int> ids;
        for (const TradeCall& call : calls) {
            CTradeRequest& request = TradeTest::NewSendable(call, *registry);
            // The id is noted before sending, because the request may be gone once it has ended,
            // while the stores kept per call are still looked up by it.
            ids.push_back(static_cast<unsigned int>(request.GetReqID()));
            // The watch is attached before Request(), so that it is in place for whatever the call
            // reports, however early.
            watches.push_back(std::make_unique<CallWatch>(request));
            request.Request();
        }
        // Waiting starts only after the last call has gone out, so the calls overlap. They may end
        // in a different order than they are awaited; a call that has already ended is simply
        // checked when its row comes up.
        for (std::size_t row = 0; row < calls.size(); ++row) {
            SCOPED_TRACE(calls[row].responseClass);
            watches[row]->WaitUntilEnded();
            const std::shared_ptr<CTradeResponse> response = calls[row].response(*registry);
            // With a readable status the call counts as a success although its data is useless, so
            // code and status are both 0. Otherwise the caller gets UnknownContentError, and the
            // response has status -1 and a message that is not empty.
            if (c.readableStatus) {
                EXPECT_EQ(watches[row]->code, 0) << watches[row]->message;
                EXPECT_EQ(response->status, 0.0);
            } else {
                EXPECT_EQ(watches[row]->code, QNetworkReply::UnknownContentError);
                EXPECT_EQ(response->status, -1.0);
                EXPECT_FALSE(response->message.empty());
            }
            // Applies to both kinds of reply: success with unusable data must leave as little
            // behind as a refused body. The id lets the check ask for the records of this very
            // call.
            EXPECT_TRUE(kHoldsNothing.at(calls[row].responseClass)(*registry, ids[row]));
        }
    }
}

// Parses a reply full of data, then two later ones without any, into the same response object and
// checks that the first one's values are gone. No server is needed, as the parser is called
// directly.
TEST(TradeReplyReset, ALaterReplyNeverShowsWhatAnEarlierOneCarried)
{
    // Keyed stores outlive a reply on purpose; this one keeps its record under "earlier".
    const std::set<std::string> keepsRecords{"CRspOrderDetail"};
    // Each key gets the text "earlier", so a value that survives can be told from one that a later
    // reply brought.
    QJsonObject earlier;
    for (const char* key : kReplyKeys)
        earlier.insert(QLatin1String(key), "earlier");
    const std::string first =
        QJsonDocument(QJsonObject{{"status", 0}, {"data", earlier}}).toJson(QJsonDocument::Compact).toStdString();
    auto registry = std::make_shared<CHttpDataComponent>();
    // Nothing is sent in this test, so the URL builder may return an empty string. Registration is
    // still needed, because it is what makes the response objects available.
    TradeCalls::RegisterAll(*registry, [](ApiUrlCfg::ApiUrlSection, const std::string&) { return std::string(); });
    for (const TradeCall& call : TradeCalls::All()) {
        SCOPED_TRACE(call.responseClass);
        // The parser writes through this pointer while the check looks the class up in the
        // registry. Both have to lead to the same object, or the check would inspect one that was
        // never filled.
        const std::shared_ptr<CTradeResponse> response = call.response(*registry);
        TradeReplyAccess::Parse(*response, first, nullptr);
        // One later reply is valid JSON with a status other than 0 and no data, the other is not
        // JSON at all. They cover a refusal by the back end and a body that cannot be parsed; both
        // follow a single parse of the first reply.
        for (const std::string& later : {std::string(R"({"status":3,"info":"refused"})"), std::string("<html>")}) {
            TradeReplyAccess::Parse(*response, later, nullptr);
            EXPECT_NE(response->message, "earlier");
            // For most classes the right side is true and the check must find nothing. For
            // CRspOrderDetail it is false, so the record under "earlier" must still be there, and
            // the test fails if that store is emptied. No request took part, hence the id 0.
            EXPECT_EQ(kHoldsNothing.at(call.responseClass)(*registry, 0), !keepsRecords.count(call.responseClass));
        }
    }
}

// Parses one well-formed reply into each response class with no request given. A store keyed by
// call or instrument then has no key to file the data under and must stay empty, while the status
// is read as usual.
TEST(TradeMalformedReply, AReplyWithoutItsRequestStoresNothingPerCallOrPerInstrument)
{
    auto registry = std::make_shared<CHttpDataComponent>();
    TradeCalls::RegisterAll(*registry, [](ApiUrlCfg::ApiUrlSection, const std::string&) { return std::string(); });
    // The body carries an order number, a charge, a sellable quantity, a currency, a page record
    // and a list together, so that the stores tested below each meet fields of their kind. The two
    // raw strings are joined into one text by the compiler.
    const std::string body = R"({"status":0,"data":{"order_no":"1","charge":"2","avail_sell_qty":"3","ccy":"HKD",)"
                             R"("page_info":{"total":"1"},"list":[{"order_no":"4"}]}})";
    for (const TradeCall& call : TradeCalls::All()) {
        const std::shared_ptr<CTradeResponse> response = call.response(*registry);
        TradeReplyAccess::Parse(*response, body, nullptr);
        // Shows that the reply was accepted, so the empty stores below come from the lack of a
        // request and not from a failed parse.
        EXPECT_EQ(response->status, 0.0) << call.responseClass;
    }
    // The argument serves only to name the type: tag is taken by value, so decltype(tag) is the
    // plain class. The result is dereferenced without a test, so a class asked for here has to be
    // registered.
    const auto held = [&registry](auto tag) { return registry->GetResponse<decltype(tag)>().lock(); };
    EXPECT_TRUE(held(CRspOrderAdd())->order_statuses.empty());
    EXPECT_TRUE(held(CRspOrderCharge())->order_charges.empty());
    // The body does contain a list with order 4; it must not be filed when there is no call to
    // file it under. The same goes for the page record with total 1 in the next line.
    EXPECT_TRUE(held(CRspHistOrder())->list.empty());
    EXPECT_TRUE(held(CRspHistoryOrderIB())->page_info.empty());
    EXPECT_TRUE(held(CRspIPOOrders())->list.empty());
    EXPECT_TRUE(held(CRspIPOFinishLists())->list.empty());
    // avail_sell_qty and ccy are present in the body, but without a request nothing says which
    // instrument they belong to, so no record may be made, not even a blank one. This is stricter
    // than AllBlank, which would let a blank record pass.
    EXPECT_TRUE(held(CRspPortfolIOSymbol())->symbol_records.empty());
    EXPECT_TRUE(held(CRspPortfolioSymbolIB())->symbol_records.empty());
    EXPECT_TRUE(held(CRspPortfolioSymbolST())->symbol_records.empty());
    // Replies that do not depend on their request are read all the same.
    EXPECT_EQ(held(CRspOrderAddIB())->order_no, "1");
}
