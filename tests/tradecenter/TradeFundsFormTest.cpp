// Forms of the cash, currency, new-share and settings calls, as a standard form decoder
// on the loopback server reads them back.
#include "CHttpDataComponent.h"
#include "HttpTestServer.h"
#include "TradeCallTable.h"
#include "TradeLoopback.h"
#include "TradeTestSupport.h"

#include "CReqAccountsST.h"
#include "CReqCashIO.h"
#include "CReqCashIOST.h"
#include "CReqCashIn.h"
#include "CReqCashInfo.h"
#include "CReqCashInfoST.h"
#include "CReqCashOut.h"
#include "CReqCashPosition.h"
#include "CReqCcyexchangesIB.h"
#include "CReqCcyordersIB.h"
#include "CReqCcyrateIB.h"
#include "CReqIPOAdd.h"
#include "CReqIPOCancel.h"
#include "CReqIPOFinishLists.h"
#include "CReqIPOLists.h"
#include "CReqIPOOrders.h"
#include "CReqInApply.h"
#include "CReqIndexIB.h"
#include "CReqInfoST.h"
#include "CReqInstantRepayIB.h"
#include "CReqMessageListsST.h"
#include "CReqPayRechargeAuth.h"
#include "CReqReadST.h"
#include "CReqSwapIB.h"
#include "CReqTradeSetting.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <string>

using KestTest::HttpReply;
using KestTest::HttpRequestRecord;
using KestTest::HttpTestServer;
using TradeTest::CallWatch;

namespace {

using Fields = std::map<std::string, std::string>; // byte-wise key order, as on the wire
using Fill = std::function<CTradeRequest&(CHttpDataComponent&)>;

// Turns a setter for one request class into a Fill for the table. Req has to be named at the call,
// since a lambda does not let the compiler deduce it through std::function.
template <class Req>
Fill Filled(std::function<void(Req&)> set)
{
    // The setter is captured by value because the row runs it long after this function has
    // returned. The request is made only then, as the registry does not exist while the table is
    // built.
    return [set](CHttpDataComponent& registry) -> CTradeRequest& {
        Req& request = registry.GetRequest<Req>();
        set(request);
        return request;
    };
}

// Leaves the new request untouched, so the expected fields of such a row are the class's own
// initial values. This relies on GetRequest giving a fresh object: the second /swapIB row expects
// USD although the first one set HKD.
template <class Req>
Fill Defaults()
{
    return [](CHttpDataComponent& registry) -> CTradeRequest& { return registry.GetRequest<Req>(); };
}

struct FormCase
{
    const char* label;
    const char* path; // the API key the call goes to
    Fill fill;
    // The complete form, not a selection: a key that is missing here but sent, or the reverse,
    // fails the case.
    Fields expected;
};

} // namespace

TEST(TradeFundsForms, EachCallSendsExactlyItsFieldsToItsAddress)
{
    // Most texts go out even when empty, as key and empty value. The exceptions have rows of their
    // own: an empty remark, a currency selector without a currency, and page numbers below 1 leave
    // their key out altogether.
    const FormCase cases[] = {
        // Fund history.
        {"fund history at its defaults asks for every record", "/cashIo", Defaults<CReqCashIO>(),
         {{"from_trade_date", ""}, {"to_trade_date", ""}, {"token", ""}, {"tradeToken", ""}, {"type", "0"}}},
        {"ST fund history of withdrawals", "/cashIoST", Filled<CReqCashIOST>([](CReqCashIOST& q) {
             q.token = "T";
             q.tradeToken = "TT";
             q.from_trade_date = "2024-02-29";
             q.to_trade_date = "2024-05-29";
             q.type = 2;
         }),
         {{"from_trade_date", "2024-02-29"}, {"to_trade_date", "2024-05-29"}, {"token", "T"}, {"tradeToken", "TT"},
          {"type", "2"}}},
        // Money movements: currency selector, three decimals, conditional keys.
        {"deposit notice at its defaults: HKD, mode 0 with an empty paying bank", "/cashIn", Defaults<CReqCashIn>(),
         {{"accept_bank", ""}, {"amount", "0.000"}, {"bank_name", ""}, {"bank_no", ""}, {"cash_time", ""},
          {"ccy", "HKD"}, {"image_id", ""}, {"mode", "0"}, {"token", ""}}},
        {"deposit notice in CNY with every text", "/cashIn", Filled<CReqCashIn>([](CReqCashIn& q) {
             // A selector, not a code: 1 goes out as CNY, and the untouched default in the row
             // above goes out as HKD.
             q.ccy = 1;
             q.amount = 1500;
             q.bank_name = "中国银行";
             q.bank_no = "6217 0000";
             q.cash_time = "2024-05-29 10:00:00";
             q.image_id = "img-1";
             q.accept_bank = "HSBC";
             // With text the key appears; the default row above has no remark key at all, unlike
             // the other empty texts.
             q.remark = "first";
         }),
         {{"accept_bank", "HSBC"}, {"amount", "1500.000"}, {"bank_name", "中国银行"}, {"bank_no", "6217 0000"},
          {"cash_time", "2024-05-29 10:00:00"}, {"ccy", "CNY"}, {"image_id", "img-1"}, {"mode", "0"},
          {"remark", "first"}, {"token", ""}}},
        {"withdrawal of a negative amount, no currency for 0, no empty remark", "/cashOut",
         Filled<CReqCashOut>([](CReqCashOut& q) {
             // No currency belongs to 0, so the ccy key is missing from the expected form instead
             // of being empty.
             q.ccy = 0;
             // The sign is kept and the amount padded to three places, giving "-5.000".
             q.amount = -5;
         }),
         {{"amount", "-5.000"}, {"token", ""}, {"tradeToken", ""}}},
        {"deposit application in three places, no currency for -1", "/in_apply",
         Filled<CReqInApply>([](CReqInApply& q) {
             q.ccy = -1;
             // Uses all three places. The double nearest 12.345 is not exactly that number, yet
             // the text must be, with no stray digits and no refusal.
             q.amount = 12.345;
         }),
         {{"amount", "12.345"}, {"token", ""}}},
        {"cash information", "/cashinfo", Filled<CReqCashInfo>([](CReqCashInfo& q) {
             q.token = "T";
             q.tradeToken = "TT";
         }),
         {{"token", "T"}, {"tradeToken", "TT"}}},
        {"cash per currency", "/position", Defaults<CReqCashPosition>(), {{"token", ""}, {"tradeToken", ""}}},
        {"recharge authorisation", "/PayRechargeAuth", Filled<CReqPayRechargeAuth>([](CReqPayRechargeAuth& q) {
             // Characters with a meaning in form encoding: an unescaped '+' would be decoded as a
             // space, and an unescaped '=' looks like a separator.
             q.payCode = "P+1/2=3";
         }),
         {{"payCode", "P+1/2=3"}, {"token", ""}}},
        {"ST funding state", "/cashInfoST", Filled<CReqCashInfoST>([](CReqCashInfoST& q) { q.token = "T"; }),
         {{"token", "T"}}},
        {"ST bank details", "/infoST", Defaults<CReqInfoST>(), {{"token", ""}}},
        {"ST accounts", "/accountsST", Defaults<CReqAccountsST>(), {{"token", ""}}},
        // Currency calls of the IB account.
        {"currency page", "/ccy_exchangesIB", Defaults<CReqCcyexchangesIB>(), {{"token", ""}}},
        {"exchange records with empty dates", "/ccy_ordersIB", Defaults<CReqCcyordersIB>(),
         {{"from_date", ""}, {"to_date", ""}, {"token", ""}}},
        {"rate at its defaults asks USD to USD", "/ccy_rateIB", Defaults<CReqCcyrateIB>(),
         {{"from_ccy", "USD"}, {"to_ccy", "USD"}, {"token", ""}}},
        {"exchange of a thousandth", "/swapIB", Filled<CReqSwapIB>([](CReqSwapIB& q) {
             q.from_ccy = "HKD";
             q.to_ccy = "CNH";
             // The smallest step that fits three places; a tenth of it is refused in the next
             // test.
             q.qty = 0.001;
         }),
         {{"from_ccy", "HKD"}, {"qty", "0.001"}, {"to_ccy", "CNH"}, {"token", ""}, {"tradeToken", ""}}},
        {"exchange of a negative amount", "/swapIB", Filled<CReqSwapIB>([](CReqSwapIB& q) { q.qty = -12.25; }),
         {{"from_ccy", "USD"}, {"qty", "-12.250"}, {"to_ccy", "USD"}, {"token", ""}, {"tradeToken", ""}}},
        {"repayment terms at their defaults", "/instant_repayIB", Defaults<CReqInstantRepayIB>(),
         {{"ccy", "USD"}, {"token", ""}, {"tradeToken", ""}}},
        {"IB index", "/indexIB", Filled<CReqIndexIB>([](CReqIndexIB& q) {
             q.amount = 12.25;
             q.ccy = "HKD";
         }),
         {{"amount", "12.250"}, {"ccy", "HKD"}, {"token", ""}, {"tradeToken", ""}}},
        // New shares.
        {"offer list", "/ipolists", Filled<CReqIPOLists>([](CReqIPOLists& q) { q.token = "T"; }), {{"token", "T"}}},
        {"finished offers at their defaults", "/ipofinish_lists", Defaults<CReqIPOFinishLists>(),
         {{"token", ""}, {"type", "0"}}},
        {"application sends zero and negative numbers", "/ipoadd", Filled<CReqIPOAdd>([](CReqIPOAdd& q) {
             q.exchange = "HKEX";
             // Symbols are text, so the leading zero has to survive.
             q.symbol = "09988";
             // Goes out as "-10", and the untouched qty as "0". Numbers of this call are not
             // dropped for being zero or negative, unlike the page numbers of /ipoorders.
             q.loan_ratio = -10;
         }),
         {{"exchange", "HKEX"}, {"loan_ratio", "-10"}, {"qty", "0"}, {"symbol", "09988"}, {"token", ""},
          {"tradeToken", ""}}},
        {"cancellation", "/ipocancel", Filled<CReqIPOCancel>([](CReqIPOCancel& q) {
             q.exchange = "HKEX";
             q.symbol = "09988";
         }),
         {{"exchange", "HKEX"}, {"symbol", "09988"}, {"token", ""}, {"tradeToken", ""}}},
        {"cancelled applications, first page of 100", "/ipoorders", Filled<CReqIPOOrders>([](CReqIPOOrders& q) {
             q.page = 1;
             q.page_size = 100;
             q.type = 2;
         }),
         {{"page", "1"}, {"page_size", "100"}, {"token", ""}, {"type", "2"}}},
        {"applications: no page numbers below 1, type always", "/ipoorders",
         Filled<CReqIPOOrders>([](CReqIPOOrders& q) {
             // Both paging values are below 1 and vanish from the form, while type 0 is a real
             // choice and is sent.
             q.page = -1;
             q.page_size = 0;
             q.type = 0;
         }),
         {{"token", ""}, {"type", "0"}}},
        // Settings and messages.
        {"trade settings", "/get_trade_setting", Defaults<CReqTradeSetting>(), {{"token", ""}}},
        {"ST messages", "/messageListsST", Defaults<CReqMessageListsST>(), {{"token", ""}}},
        {"marking messages read with no ids", "/readST", Defaults<CReqReadST>(), {{"message_ids", ""}, {"token", ""}}},
        {"marking messages read", "/readST", Filled<CReqReadST>([](CReqReadST& q) { q.message_ids = "7,9&x=1"; }),
         {{"message_ids", "7,9&x=1"}, {"token", ""}}},
    };

    // Declared before the registry because the address function below holds a reference to it.
    HttpTestServer server;
    server.setFallback([](const HttpRequestRecord&) { return HttpReply::json(R"({"status":0})"); });
    auto registry = std::make_shared<CHttpDataComponent>();
    // Using the key as the path lets the server's record show which API key the call looked up.
    TradeCalls::RegisterAll(*registry, [&server](ApiUrlCfg::ApiUrlSection, const std::string& key) {
        return server.url("/" + QString::fromStdString(key)).toStdString();
    });
    for (const FormCase& c : cases) {
        SCOPED_TRACE(c.label);
        // Without this the count and the last request below could belong to an earlier case.
        server.clearRequests();
        CTradeRequest& request = c.fill(*registry);
        // Set up before the request is sent, so that its end cannot be missed.
        CallWatch watch(request);
        request.Request();
        // Stops the whole test, later cases included, since the checks below need a finished call.
        ASSERT_TRUE(watch.WaitEnded());
        EXPECT_EQ(watch.code, 0) << watch.message;
        ASSERT_EQ(server.requestCount(), 1);
        const HttpRequestRecord got = server.lastRequest();
        EXPECT_EQ(got.method, "POST");
        EXPECT_EQ(got.path, c.path);
        // Built from a sorted map, so the pairs come out in byte order of their keys.
        QList<QPair<QString, QString>> expected;
        for (const auto& [key, value] : c.expected)
            expected.append({QString::fromStdString(key), QString::fromStdString(value)});
        // Comparing whole lists checks order and repeated keys as well as values; a map comparison
        // would hide both.
        EXPECT_EQ(got.formItems(), expected);
    }
}

TEST(TradeFundsForms, AnAmountThatCannotGoOutAsGivenIsNotSent)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // The last member is the form key of the offending number, qty for an exchange and amount
    // elsewhere. The values sit just past the limit: -12.25 is sent as "-12.250" in the table
    // above, but -12.2505 needs a fourth place and -12.25051 a fifth.
    const TradeTest::RefusalCase cases[] = {
        {"deposit notice, not a number", Filled<CReqCashIn>([nan](CReqCashIn& q) { q.amount = nan; }), "amount"},
        {"withdrawal, a fourth decimal", Filled<CReqCashOut>([](CReqCashOut& q) { q.amount = 12.3456; }), "amount"},
        {"deposit application, infinity", Filled<CReqInApply>([inf](CReqInApply& q) { q.amount = inf; }), "amount"},
        {"exchange, below a thousandth", Filled<CReqSwapIB>([](CReqSwapIB& q) { q.qty = 0.0001; }), "qty"},
        {"exchange, half a thousandth", Filled<CReqSwapIB>([](CReqSwapIB& q) { q.qty = -12.2505; }), "qty"},
        {"exchange, minus infinity", Filled<CReqSwapIB>([inf](CReqSwapIB& q) { q.qty = -inf; }), "qty"},
        {"IB index, a fifth decimal", Filled<CReqIndexIB>([](CReqIndexIB& q) { q.amount = -12.25051; }), "amount"},
    };
    TradeTest::Loopback loopback;
    TradeTest::ExpectRefused(loopback, cases);
}
