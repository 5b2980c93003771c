/*
 * Sends trade requests to a local HTTP server and checks the exact form fields and headers that
 * arrive, then checks that password calls refuse to go out over an unsuitable address or without a
 * password prefix. In the form test a case fills a request taken from the registry, CallWatch
 * records its report and deletion, and the server's last request is compared with the expected
 * map. The refusal tests walk the call table and pick the classes named in kPasswordCalls. A
 * CallWatch has to be attached before Request(), since the request is deleted after it has
 * reported.
 */
#include "CFailureText.h"
#include "CGetKestorInfo.h"
#include "CHardWareInfo.h"
#include "CHttpDataComponent.h"
#include "CReqCashIn.h"
#include "CReqCashOut.h"
#include "CReqChgPwd.h"
#include "CReqClientAuth.h"
#include "CReqForgetPwd.h"
#include "CReqHistOrder.h"
#include "CReqHistoryOrderST.h"
#include "CReqIPOLists.h"
#include "CReqIPOOrders.h"
#include "CReqOrderActionUpdate.h"
#include "CReqOrderAdd.h"
#include "CReqOrderAddIB.h"
#include "CReqOrderAddST.h"
#include "CReqOrderCharge.h"
#include "CReqPlOrderAddST.h"
#include "CReqSwapIB.h"
#include "HttpTestServer.h"
#include "LogRecorder.h"
#include "TradeCallTable.h"
#include "TradeReplyJson.h"
#include "TradeTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>

using KestTest::HttpReply;
using KestTest::HttpRequestRecord;
using KestTest::HttpTestServer;
using TradeTest::CallWatch;
using TradeTest::RegistryAt;

namespace {

using Fields = std::map<std::string, std::string>; // byte-wise key order, as on the wire

// Prefix and password are joined as bytes first and encoded together, so the result is one Base64
// text and not two encoded parts put side by side.
std::string Salted(const std::string& password)
{
    return QByteArray::fromStdString(TradeTest::kPrefix + password).toBase64().toStdString();
}

// Matched by name against the call table. A password call that is not listed here is skipped by
// both refusal tests, so a new one has to be added by hand.
const std::set<std::string> kPasswordCalls{"CReqClientAuth", "CReqClientAuthIB", "CReqClientAuthST",
                                           "CReqInitialPwdIB", "CReqInitialPwdST", "CReqChgPwd",
                                           "CReqChgPwdIB", "CReqChgPwdST", "CReqForgetPwd"};

// Gives each test its own server, whose fallback answers with status 0, so a call that does go out
// ends with code 0 whatever its path.
class TradeWire : public ::testing::Test
{
protected:
    TradeWire() { m_server.setFallback([](const HttpRequestRecord&) { return HttpReply::json(R"({"status":0})"); }); }

    HttpTestServer m_server;
};

} // namespace

// The cases run one after another on one registry and one server. An expected map has to name the
// empty fields too, because the whole decoded form is compared and not just the fields a case
// sets.
TEST_F(TradeWire, FormsArriveWithTheHeadersAndDecodeToExactlyTheFieldsSent)
{
    // Must be in place before the password cases are sent; its destructor resets the deployment
    // settings for the tests that follow.
    TradeTest::PasswordPrefix prefix;
    struct Case
    {
        const char* label;
        // Creates the request and sets only the fields the case is about, so the others show their
        // defaults on the wire.
        std::function<CTradeRequest&(CHttpDataComponent&)> fill;
        Fields expected;
    };
    const Case cases[] = {
        {"a value cannot add a field", [](CHttpDataComponent& r) -> CTradeRequest& {
             auto& q = r.GetRequest<CReqIPOLists>();
             // Sent without escaping, the & would end the token and start a second field named
             // tradeToken.
             q.token = "tok&tradeToken=forged";
             return q;
         }, {{"token", "tok&tradeToken=forged"}}},
        {"standard order", [](CHttpDataComponent& r) -> CTradeRequest& {
             auto& q = r.GetRequest<CReqOrderAdd>();
             q.token = "T";
             q.tradeToken = "TT";
             q.exchange = "HKEX";
             q.symbol = "00700";
             q.order_type = OrderAdd::HkLimit;
             q.qty = 500;
             // Written with three decimals, so 12.34 arrives as 12.340.
             q.price = 12.34;
             // In the order calls 1 is a sell and 0 a buy.
             q.bs_flag = 1;
             return q;
         }, {{"bs_flag", "S"}, {"exchange", "HKEX"}, {"order_type", "L"}, {"price", "12.340"}, {"qty", "500"},
             {"symbol", "00700"}, {"token", "T"}, {"tradeToken", "TT"}}},
        {"standard order at its defaults with side 0 buys", [](CHttpDataComponent& r) -> CTradeRequest& {
             auto& q = r.GetRequest<CReqOrderAdd>();
             // Only the side is set; the other fields still go out, as empty text or zero, and are
             // not left out.
             q.bs_flag = 0;
             return q;
         }, {{"bs_flag", "B"}, {"exchange", ""}, {"order_type", ""}, {"price", "0.000"}, {"qty", "0"}, {"symbol", ""},
             {"token", ""}, {"tradeToken", ""}}},
        {"IB order: plain shortest price", [](CHttpDataComponent& r) -> CTradeRequest& {
             auto& q = r.GetRequest<CReqOrderAddIB>();
             q.order_type = OrderAdd::HkAuctionLimitIB;
             // The quantity is passed on as given, even when it is negative.
             q.qty = -1;
             // Common shortest formatting would turn this into 1e+06; the wire must carry 1000000,
             // without an exponent and without added decimals.
             q.price = 1e6;
             q.bs_flag = 1;
             return q;
         }, {{"bs_flag", "S"}, {"exchange", ""}, {"order_type", "LOO"}, {"price", "1000000"}, {"qty", "-1"}, {"symbol", ""},
             {"token", ""}, {"tradeToken", ""}}},
        {"ST order: the price keeps its own decimals", [](CHttpDataComponent& r) -> CTradeRequest& {
             auto& q = r.GetRequest<CReqOrderAddST>();
             // This order type arrives as empty text in this call, yet the field itself stays in
             // the form.
             q.order_type = OrderAdd::HkEnhancedLimit;
             // Six significant digits would round this to 100000; it has to arrive as 99999.990.
             q.price = 99999.99;
             q.bs_flag = 0;
             q.asset_type = "CfdOnStock";
             return q;
         }, {{"asset_type", "CfdOnStock"}, {"bs_flag", "B"}, {"exchange", ""}, {"order_type", ""},
             {"price", "99999.990"}, {"qty", "0"}, {"symbol", ""}, {"token", ""}, {"tradeToken", ""}}},
        {"ST stop order", [](CHttpDataComponent& r) -> CTradeRequest& {
             auto& q = r.GetRequest<CReqPlOrderAddST>();
             q.qty = 3;
             q.profit_price = 10.5;
             q.loss_price = 9.75;
             q.stop_limit_price = 9.7;
             q.order_type = "OCO";
             // The stop order takes its side as ready text, not as the number the other order
             // calls use.
             q.bs_flag = "S";
             q.duration_type = "GoodTillCancel";
             return q;
         }, {{"asset_type", ""}, {"bs_flag", "S"}, {"duration_type", "GoodTillCancel"}, {"exchange", ""},
             {"loss_price", "9.750"}, {"order_type", "OCO"}, {"profit_price", "10.500"}, {"qty", "3"},
             {"stop_limit_price", "9.700"}, {"symbol", ""}, {"token", ""}, {"tradeToken", ""}}},
        {"amendment keys without blanks", [](CHttpDataComponent& r) -> CTradeRequest& {
             auto& q = r.GetRequest<CReqOrderActionUpdate>();
             q.order_no = "N1";
             // Price and quantity are text here and pass unchanged: 12.5 stays 12.5, where the
             // standard order would send 12.500.
             q.price = "12.5";
             q.qty = "100";
             return q;
         }, {{"order_no", "N1"}, {"price", "12.5"}, {"qty", "100"}, {"token", ""}, {"tradeToken", ""}}},
        {"charge query: side 2 sells, no trade token", [](CHttpDataComponent& r) -> CTradeRequest& {
             auto& q = r.GetRequest<CReqOrderCharge>();
             // Sides count from 1 in this call, so a sell is 2, while the standard order uses 1
             // for it.
             q.bs_flag = 2;
             q.price = "1.5";
             return q;
         }, {{"bs_flag", "S"}, {"exchange", ""}, {"price", "1.5"}, {"qty", ""}, {"symbol", ""}, {"token", ""}}},
        {"history numbers only when positive", [](CHttpDataComponent& r) -> CTradeRequest& {
             auto& q = r.GetRequest<CReqHistOrder>();
             // A category that is not positive leaves the form altogether, whereas the empty dates
             // still go out.
             q.category = -1;
             return q;
         }, {{"from_trade_date", ""}, {"to_trade_date", ""}, {"token", ""}}},
        {"ST history pages by skip id", [](CHttpDataComponent& r) -> CTradeRequest& {
             auto& q = r.GetRequest<CReqHistoryOrderST>();
             q.category = 1;
             // Positive, so it is sent; skip_order_id is not set here and goes out as 0 all the
             // same.
             q.page_size = 100;
             q.from_trade_date = "2024-05-01";
             return q;
         }, {{"category", "1"}, {"from_trade_date", "2024-05-01"}, {"page_size", "100"}, {"skip_order_id", "0"},
             {"to_trade_date", ""}, {"token", ""}}},
        {"deposit notice: bank only for mode 0, no currency for 3", [](CHttpDataComponent& r) -> CTradeRequest& {
             auto& q = r.GetRequest<CReqCashIn>();
             q.ccy = 3;
             q.amount = 1234.567;
             // Mode 1 drops bank_name and bank_no although both are set below, while accept_bank
             // still goes out empty.
             q.mode = 1;
             q.bank_name = "Bank";
             q.bank_no = "123";
             return q;
         }, {{"accept_bank", ""}, {"amount", "1234.567"}, {"cash_time", ""}, {"image_id", ""}, {"mode", "1"},
             {"token", ""}}},
        {"withdrawal remark under its plain key", [](CHttpDataComponent& r) -> CTradeRequest& {
             auto& q = r.GetRequest<CReqCashOut>();
             q.ccy = 1;
             q.amount = 0.5;
             // Separators, a plus, a percent sign, a blank and non-ASCII text must all survive the
             // escaping; a raw plus would be decoded as a blank.
             q.remark = "a&b=c+d% 备注";
             return q;
         }, {{"amount", "0.500"}, {"ccy", "CNY"}, {"remark", "a&b=c+d% 备注"}, {"token", ""}, {"tradeToken", ""}}},
        {"IPO records at their defaults", [](CHttpDataComponent& r) -> CTradeRequest& {
             return r.GetRequest<CReqIPOOrders>();
         }, {{"token", ""}, {"type", "1"}}},
        {"currency swap", [](CHttpDataComponent& r) -> CTradeRequest& {
             auto& q = r.GetRequest<CReqSwapIB>();
             // Both currencies are left unset and go out as USD.
             q.qty = 2.5;
             return q;
         }, {{"from_ccy", "USD"}, {"qty", "2.500"}, {"to_ccy", "USD"}, {"token", ""}, {"tradeToken", ""}}},
        {"password change encodes both passwords", [](CHttpDataComponent& r) -> CTradeRequest& {
             auto& q = r.GetRequest<CReqChgPwd>();
             // With the 15-byte prefix this makes 23 bytes, so the Base64 text ends in one "=",
             // which has to be escaped in a form value.
             q.old_pwd = "12345678";
             q.new_pwd = "密码";
             return q;
         }, {{"new_pwd", Salted("密码")}, {"old_pwd", Salted("12345678")}, {"token", ""}, {"tradeToken", ""}}},
        {"forgotten password", [](CHttpDataComponent& r) -> CTradeRequest& {
             auto& q = r.GetRequest<CReqForgetPwd>();
             q.type = 1;
             // The 15-byte prefix fills whole Base64 groups, so these three bytes become a group
             // of their own, Pz8/, whose slash has to survive the form encoding.
             q.password = "???";
             return q;
         }, {{"mobile", ""}, {"password", Salted("???")}, {"region", ""}, {"token", ""}, {"type", "1"}}},
    };

    const auto registry = RegistryAt(m_server.baseUrl().toStdString());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Without this the count checked below would include the requests of earlier cases.
        m_server.clearRequests();
        CTradeRequest& request = c.fill(*registry);
        CallWatch watch(request);
        request.Request();
        // Ended means reported and deleted, so request must not be touched after this line.
        ASSERT_TRUE(watch.WaitEnded());
        // The watch starts at -12345, so a 0 can only come from a report.
        EXPECT_EQ(watch.code, 0);
        ASSERT_EQ(m_server.requestCount(), 1);
        const HttpRequestRecord got = m_server.lastRequest();
        EXPECT_EQ(got.method, "POST");
        EXPECT_EQ(got.header("content-type"), "application/x-www-form-urlencoded");
        EXPECT_EQ(got.header("version").toStdString(), CGetKestorInfo::GetInstance()->Getm_version());
        EXPECT_EQ(got.header("agent"), "pc_client");
        EXPECT_EQ(got.header("accept-language"), "zh-CN");
        EXPECT_EQ(got.header("device-id").toStdString(), CHardWareInfo::GetUUID());
        // A list of pairs makes the comparison cover the order of the fields, repeated keys and
        // unexpected extras, not only the values of known keys.
        QList<QPair<QString, QString>> expected;
        for (const auto& [key, value] : c.expected)
            expected.append({QString::fromStdString(key), QString::fromStdString(value)});
        EXPECT_EQ(got.formItems(), expected);
    }
}

TEST_F(TradeWire, PasswordCallsRefuseAPlainHttpAddressOfAnotherHost)
{
    // With a prefix configured, a missing one cannot be the reason for the refusal.
    TradeTest::PasswordPrefix prefix;
    // TEST-NET-1: a transfer that started would hang until its time-out.
    const auto registry = RegistryAt("http://192.0.2.1:9");
    for (const TradeCall& call : TradeCalls::All()) {
        if (!kPasswordCalls.count(call.requestClass))
            continue;
        SCOPED_TRACE(call.requestClass);
        CTradeRequest& request = call.newRequest(*registry);
        CallWatch watch(request);
        // Has to exist before Request(), so that the warning written on refusal is recorded.
        KestTest::LogRecorder log;
        request.Request();
        EXPECT_EQ(watch.responses, 0); // reported from the event loop, never from inside Request()
        // Far below the default budget of 30 seconds, so a call that waited for a connection would
        // fail here.
        ASSERT_TRUE(watch.WaitEnded(2000));
        // A refused call still gives each signal exactly once, so a caller waiting for either one
        // is released.
        EXPECT_EQ(watch.replies, 1);
        EXPECT_EQ(watch.responses, 1);
        EXPECT_EQ(watch.code, CTradeRequest::kInsecurePasswordUrl);
        // The user reads why in the client's language; the log keeps the reason.
        EXPECT_EQ(watch.message, CFailureText::ForUnsentCall());
        EXPECT_TRUE(log.Messages(QtWarningMsg).join('\n').contains(QLatin1String("https")));
        const std::shared_ptr<CTradeResponse> response = call.response(*registry);
        // The response object carries the failure as well, for code that reads it instead of
        // listening to the signal.
        EXPECT_EQ(response->status, double(CTradeRequest::kInsecurePasswordUrl));
        EXPECT_EQ(response->message, watch.message);
    }
}

// The address is that of the local server here, so a password call that slipped through would
// arrive and be noticed.
TEST_F(TradeWire, PasswordCallsSendNothingWithoutAPasswordPrefix)
{
    TradeTest::PasswordPrefix none("");
    const auto registry = RegistryAt(m_server.baseUrl().toStdString());
    int refused = 0;
    for (const TradeCall& call : TradeCalls::All()) {
        if (!kPasswordCalls.count(call.requestClass))
            continue;
        SCOPED_TRACE(call.requestClass);
        CTradeRequest& request = call.newRequest(*registry);
        CallWatch watch(request);
        KestTest::LogRecorder log;
        request.Request();
        ASSERT_TRUE(watch.WaitEnded());
        EXPECT_EQ(watch.code, CTradeRequest::kNoPasswordPrefix);
        EXPECT_EQ(watch.message, CFailureText::ForUnsentCall());
        EXPECT_TRUE(log.Messages(QtWarningMsg).join('\n').contains(QLatin1String("password prefix")));
        ++refused;
    }
    // Fails when a listed name is no longer in the call table; otherwise the loop would skip it
    // and still pass.
    EXPECT_EQ(refused, int(kPasswordCalls.size()));
    // Waits 300 ms for a first request and expects none, so a send that comes late is caught too.
    EXPECT_FALSE(m_server.waitForRequests(1, 300));

    // The check belongs to the framework's send, so a base-class pointer cannot skip it.
    auto& login = registry->GetRequest<CReqClientAuth>();
    login.token = "T";
    login.password = "12345678";
    CallWatch watch(login);
    // Calling through the base type picks CHttpRequest's Request() even where a derived class
    // hides it with a function of the same name.
    static_cast<CHttpRequest&>(login).Request();
    ASSERT_TRUE(watch.WaitEnded());
    EXPECT_EQ(watch.code, CTradeRequest::kNoPasswordPrefix);
    EXPECT_FALSE(m_server.waitForRequests(1, 300));
}
