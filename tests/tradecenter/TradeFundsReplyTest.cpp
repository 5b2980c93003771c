// Replies of the cash, currency, new-share and settings calls, answered by the loopback
// server and read through the response objects the GUI reads.
#include "CHttpDataComponent.h"
#include "HttpTestServer.h"
#include "TradeCallTable.h"
#include "TradeTestSupport.h"

#include "CReqCashIO.h"
#include "CReqCashIOST.h"
#include "CReqCcyexchangesIB.h"
#include "CReqCcyrateIB.h"
#include "CReqIPOFinishLists.h"
#include "CReqIPOLists.h"
#include "CReqIPOOrders.h"
#include "CReqInstantRepayIB.h"
#include "CReqSwapIB.h"
#include "CRspAccountsST.h"
#include "CRspCashIO.h"
#include "CRspCashIOST.h"
#include "CRspCashInfo.h"
#include "CRspCashInfoST.h"
#include "CRspCashOut.h"
#include "CRspCashPosition.h"
#include "CRspCcyexchangesIB.h"
#include "CRspCcyordersIB.h"
#include "CRspCcyrateIB.h"
#include "CRspIPOFinishLists.h"
#include "CRspIPOLists.h"
#include "CRspIPOOrders.h"
#include "CRspInfoST.h"
#include "CRspInstantRepayIB.h"
#include "CRspMessageListsST.h"
#include "CRspSwapIB.h"
#include "CRspTradeSetting.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

using KestTest::HttpReply;
using KestTest::HttpRequestRecord;
using KestTest::HttpTestServer;
using TradeTest::CallWatch;

namespace {

// A registry whose calls all go to the loopback server, each to "/" and its API key.
class TradeFundsReplies : public ::testing::Test
{
protected:
    // The lambda uses m_server through this, so the server has to live as long as the registry can
    // ask for an address. Both members are already constructed when this body runs.
    TradeFundsReplies()
    {
        TradeCalls::RegisterAll(*m_registry, [this](ApiUrlCfg::ApiUrlSection, const std::string& key) {
            return m_server.url("/" + QString::fromStdString(key)).toStdString();
        });
    }

    // The registry hands out a weak handle; locking it keeps the response alive while a test reads
    // it. The object belongs to the response class and not to one call, so a later reply of the
    // same class changes what an earlier pointer shows.
    template <class Rsp>
    std::shared_ptr<Rsp> Response()
    {
        return m_registry->GetResponse<Rsp>().lock();
    }

    // Sends request, which the server answers with body, and gives the code it reported.
    int Exchange(CTradeRequest& request, const QByteArray& body)
    {
        // Replaces the answer of the previous exchange. The body is copied into the handler, which
        // stays installed after this function returns.
        m_server.setFallback([body](const HttpRequestRecord&) { return HttpReply::json(body); });
        // Must exist before Request, or a quick end of the call could go unseen.
        CallWatch watch(request);
        request.Request();
        // An EXPECT, because gtest's ASSERT macros return without a value and cannot be used in a
        // function that returns int.
        EXPECT_TRUE(watch.WaitEnded());
        // Zero does not mean that the server agreed: a reply with status 3 also has to give 0 in
        // the table test below. The status is read from the response object.
        return watch.code;
    }

    // A call of class Req with its default fields.
    template <class Req>
    int Call(const QByteArray& body)
    {
        return Exchange(m_registry->GetRequest<Req>(), body);
    }

    // Declared before the registry and so destroyed after it, because the registry's address
    // function refers to the server.
    HttpTestServer m_server;
    std::shared_ptr<CHttpDataComponent> m_registry = std::make_shared<CHttpDataComponent>();
};

// One row of a reply table: the call, the server's body, and what the response then holds.
struct ReplyCase
{
    const char* label;
    // A class name as text, so rows for different classes fit one table; CallOf turns it into the
    // entry that can make the request.
    const char* requestClass;
    QByteArray body;
    // Runs after the exchange has ended and fetches its own response from the registry.
    std::function<void(CHttpDataComponent&)> check;
};

// Hides the response class behind one signature, so checks of different responses can share a
// table. Rsp is named explicitly at each use.
template <class Rsp>
std::function<void(CHttpDataComponent&)> Holds(std::function<void(Rsp&)> check)
{
    return [check](CHttpDataComponent& registry) {
        const std::shared_ptr<Rsp> response = registry.GetResponse<Rsp>().lock();
        // In a lambda a failed ASSERT leaves just that lambda. The same holds for the checks in
        // the rows, so one failing row does not stop those after it.
        ASSERT_TRUE(response);
        check(*response);
    };
}

// Finds a call by comparing the text of the names, not their pointers, as the row's literal and
// the table's need not be the same object.
const TradeCall& CallOf(const char* requestClass)
{
    for (const TradeCall& call : TradeCalls::All()) {
        if (std::string(call.requestClass) == requestClass)
            return call;
    }
    // A misspelt class name in a row ends the test with an error instead of passing without having
    // tested anything.
    throw std::invalid_argument(requestClass);
}

} // namespace

TEST_F(TradeFundsReplies, EachReplyIsReadIntoItsRecords)
{
    // Two reading rules run through these rows: a list element of the wrong JSON kind is skipped
    // without losing its neighbours, and a JSON number in a text field is read as empty, not
    // converted.
    const ReplyCase cases[] = {
        {"fund history records, a non-object element skipped", "CReqCashIO",
         R"({"status":0,"data":{"list":[{"id":"9","type":"1","title":"入金","money":"1,000.50","status":"y",)"
         R"("create_time":"2024-05-29 09:30","ccy":"HKD"},7,{"id":"10","type":2,"money":12}]}})",
         Holds<CRspCashIO>([](CRspCashIO& r) {
             std::vector<CRspCashIO::StCash> taken;
             r.GetCashs(taken);
             // Three elements were sent; the bare 7 between the two records is skipped.
             ASSERT_EQ(taken.size(), 2u);
             // Amounts stay as the server wrote them, thousands separator included.
             EXPECT_EQ(std::tie(taken[0].id, taken[0].title, taken[0].money, taken[0].create_time, taken[0].ccy),
                       std::make_tuple("9", "入金", "1,000.50", "2024-05-29 09:30", "HKD"));
             EXPECT_EQ(taken[0].type, CashIO::In);
             // The text is made from the lower-case "y" together with the direction In.
             EXPECT_EQ(taken[0].status, "已入金");
             // Numbers are not texts: no direction, no amount, and so no known status.
             EXPECT_EQ(taken[1].id, "10");
             // The type was sent as the number 2, and only the text "2" means Out.
             EXPECT_EQ(taken[1].type, CashIO::Other);
             EXPECT_EQ(taken[1].money, "");
             EXPECT_EQ(taken[1].status, "未知");
             // GetCashs hands the records over, so a second call finds nothing. A caller has to
             // keep what it took.
             std::vector<CRspCashIO::StCash> again;
             r.GetCashs(again);
             EXPECT_TRUE(again.empty());
         })},
        {"ST fund history records", "CReqCashIOST",
         R"({"status":0,"data":{"list":[{"id":"S1","type":"2","title":"出金","money":"20.00","ccy":"USD",)"
         R"("status":"D","create_time":"2024-05-28"}]}})",
         Holds<CRspCashIOST>([](CRspCashIOST& r) {
             // The ST response is read through its public list, which is not emptied by reading.
             ASSERT_EQ(r.list.size(), 1u);
             const CRspCashIOST::StCashST& cash = r.list[0];
             EXPECT_EQ(std::tie(cash.id, cash.title, cash.money, cash.ccy, cash.status, cash.create_time),
                       std::make_tuple("S1", "出金", "20.00", "USD", "审核通过", "2024-05-28"));
             EXPECT_EQ(cash.type, CashIO::Out);
         })},
        {"receiving accounts with their currencies and modes", "CReqCashInfo",
         R"({"status":0,"data":{"list":[{"username":"Kest Ltd","account":"012-345","bank":"HSBC","bank_code":"004",)"
         R"("address":"1 Queen's Road","us_bank_no":"U1","hk_bank_no":"H1",)"
         R"("ccy_type":[{"id":"1","name":"港币"},"x",{"id":"2","name":"美元"}],"mode":{"id":"1"}},[]]}})",
         Holds<CRspCashInfo>([](CRspCashInfo& r) {
             // The second element is an empty array, not an object, and gives no record.
             ASSERT_EQ(r.list.size(), 1u);
             const CRspCashInfo::StCashInfo& info = r.list[0];
             EXPECT_EQ(std::tie(info.username, info.account, info.bank, info.bank_code, info.address, info.us_bank_no,
                                info.hk_bank_no),
                       std::make_tuple("Kest Ltd", "012-345", "HSBC", "004", "1 Queen's Road", "U1", "H1"));
             // The stray "x" is dropped, which moves the second currency to index 1.
             ASSERT_EQ(info.ccy_type.size(), 2u);
             EXPECT_EQ(std::tie(info.ccy_type[1].id, info.ccy_type[1].name), std::make_tuple("2", "美元"));
             // The reply holds an object where a list belongs; that is read as an empty list and
             // leaves the rest of the record intact.
             EXPECT_TRUE(info.mode.empty());
         })},
        {"ST account not yet funded", "CReqCashInfoST",
         R"({"status":0,"data":{"first_login":"1","has_cash_in":"0","notice":"请先入金",)"
         R"("info":[{"label":"IBAN","name":"DK00 1234","remark":"必填"},null]}})",
         Holds<CRspCashInfoST>([](CRspCashInfoST& r) {
             EXPECT_EQ(std::tie(r.first_login, r.has_cash_in, r.notice), std::make_tuple("1", "0", "请先入金"));
             // The null beside the record is skipped like other elements that are not objects.
             ASSERT_EQ(r.info.size(), 1u);
             EXPECT_EQ(std::tie(r.info[0].label, r.info[0].name, r.info[0].remark),
                       std::make_tuple("IBAN", "DK00 1234", "必填"));
         })},
        {"cash per currency: code order, the first record of a code wins", "CReqCashPosition",
         R"({"status":0,"data":{"username":"chan","list":[{"ccy":"USD","ccy_name":"美元","avail_amt":"1.5"},)"
         R"({"ccy":"HKD","ccy_name":"港币","avail_amt":"100"},{"ccy":"USD","ccy_name":"again","avail_amt":"9"}]}})",
         Holds<CRspCashPosition>([](CRspCashPosition& r) {
             EXPECT_EQ(r.username, "chan");
             // Three records with two codes: the second USD record does not replace the first, so
             // the amount stays "1.5" and not "9".
             ASSERT_EQ(r.list.size(), 2u);
             // The map sorts by code, so HKD leads although USD came first in the reply.
             EXPECT_EQ(r.list.begin()->first, "HKD");
             EXPECT_EQ(std::tie(r.list.at("USD").ccy_name, r.list.at("USD").avail_amt), std::make_tuple("美元", "1.5"));
         })},
        {"ST bank details, a number left out", "CReqInfoST",
         R"({"status":0,"data":{"username":"Chan Tai Man","iban":"DK5000400440116243","country":"Denmark",)"
         R"("city":"Copenhagen","account":12345,"bank":"Saxo Bank","bic":"SAXODKKK","address":"Philip Heymans Alle 15"}})",
         Holds<CRspInfoST>([](CRspInfoST& r) {
             // The account was sent as the number 12345 and is therefore empty here, while the
             // texts around it are kept.
             EXPECT_EQ(std::tie(r.username, r.iban, r.country, r.city, r.account, r.bank, r.bic, r.address),
                       std::make_tuple("Chan Tai Man", "DK5000400440116243", "Denmark", "Copenhagen", "", "Saxo Bank",
                                       "SAXODKKK", "Philip Heymans Alle 15"));
         })},
        {"ST accounts", "CReqAccountsST",
         R"({"status":0,"data":{"list":[{"uid":"u","account_id":"a","account_key":"k","account_type":"Normal",)"
         R"("client_id":"c","creation_date":"2024-01-02","currency":"USD","created_time":"2024-01-02 03:04"}]}})",
         Holds<CRspAccountsST>([](CRspAccountsST& r) {
             ASSERT_EQ(r.list.size(), 1u);
             const CRspAccountsST::StAccountsListST& a = r.list[0];
             EXPECT_EQ(std::tie(a.uid, a.account_id, a.account_key, a.account_type, a.client_id, a.creation_date,
                                a.currency, a.created_time),
                       std::make_tuple("u", "a", "k", "Normal", "c", "2024-01-02", "USD", "2024-01-02 03:04"));
         })},
        {"a refusal carries its message", "CReqCashOut", R"({"status":3,"message":"可提金额不足","data":{}})",
         Holds<CRspCashOut>([](CRspCashOut& r) {
             // A refusal is still a complete reply: the call ends with code 0, and the reason is
             // found in status and message.
             EXPECT_EQ(r.status, 3.0);
             EXPECT_EQ(r.message, "可提金额不足");
         })},
        {"currency page: first section of a currency wins", "CReqCcyexchangesIB",
         R"({"status":0,"data":{"total_avail_cash":"1000.5","is_summer_time":"1","arrears":"-20","base_ccy":"HKD",)"
         R"("cash":[{"currency":"USD","value":12.5,"name":"美元"},{"currency":"HKD","value":"-20","name":"港币"}],)"
         R"("sections":[{"currency":"USD","name":"美元","options":[{"ccy":"HKD","ccy_name":"港币"}]},)"
         R"({"currency":"HKD","options":"none"},{"currency":"USD","options":[{"ccy":"CNH"}]}]}})",
         Holds<CRspCcyexchangesIB>([](CRspCcyexchangesIB& r) {
             EXPECT_EQ(std::tie(r.total_avail_cash, r.is_summer_time, r.arrears, r.base_ccy),
                       std::make_tuple("1000.5", "1", "-20", "HKD"));
             ASSERT_EQ(r.cash.size(), 2u);
             // The value 12.5 was a number, so it is empty, but the record stays in the list.
             EXPECT_EQ(std::tie(r.cash[0].currency, r.cash[0].value, r.cash[0].name), std::make_tuple("USD", "", "美元"));
             // Three sections name two currencies. The later USD section is ignored, so its CNH
             // option must not turn up below.
             ASSERT_EQ(r.sections.size(), 2u);
             // Options that are not a list still leave the currency's key in the map, with nothing
             // under it; at() would throw if the key were missing.
             EXPECT_TRUE(r.sections.at("HKD").empty());
             ASSERT_EQ(r.sections.at("USD").size(), 1u);
             EXPECT_EQ(std::tie(r.sections.at("USD")[0].ccy, r.sections.at("USD")[0].ccy_name),
                       std::make_tuple("HKD", "港币"));
         })},
        {"exchange records", "CReqCcyordersIB",
         R"({"status":0,"data":{"in":[{"ccy":"HKD","name":"港币"}],"out":[{"ccy":"USD","name":"美元"},"USD"],)"
         R"("list":[[],{"order_no":"X1","from_ccy":"USD","from_ccy_name":"美元","to_ccy":"HKD","to_ccy_name":"港币",)"
         R"("from_amount":"100","to_amount":"781.23","created_time":"t0","updated_time":"t1","rate":"7.8123",)"
         R"("direction":"sell"}]}})",
         Holds<CRspCcyordersIB>([](CRspCcyordersIB& r) {
             ASSERT_EQ(r.in.size(), 1u);
             // The plain text "USD" after the record is not an object and is skipped.
             ASSERT_EQ(r.out.size(), 1u);
             EXPECT_EQ(std::tie(r.out[0].ccy, r.out[0].name), std::make_tuple("USD", "美元"));
             // The empty array in front of the order is skipped, so the order is at index 0.
             ASSERT_EQ(r.list.size(), 1u);
             const CRspCcyordersIB::StCcyordersIB& o = r.list[0];
             EXPECT_EQ(std::tie(o.order_no, o.from_ccy, o.from_ccy_name, o.to_ccy, o.to_ccy_name, o.from_amount,
                                o.to_amount, o.created_time, o.updated_time, o.rate, o.direction),
                       std::make_tuple("X1", "USD", "美元", "HKD", "港币", "100", "781.23", "t0", "t1", "7.8123", "sell"));
         })},
        {"offers: levels, first offer of a key wins", "CReqIPOLists",
         R"({"status":0,"data":{"list":[{"product_code":"09988","exchange_code":"HKEX","name":"阿里","ccy":"HKD",)"
         R"("close_time":"2024-06-01 12:00","remaining_days":"3","company_url":"https://example.com/c",)"
         R"("qty_list":[{"id":"1","qty":"100","amount":"8,888.00"},5,{"id":"2","qty":"200","amount":"17,776.00"}]},)"
         R"({"product_code":"09988","exchange_code":"HKEX","name":"duplicate"},)"
         R"({"product_code":"P","exchange_code":"QR","name":"first of PQR"},)"
         R"({"product_code":"PQ","exchange_code":"R","name":"second of PQR"},{"name":"no codes"}]}})",
         Holds<CRspIPOLists>([](CRspIPOLists& r) {
             const CRspIPOLists::StElement offer = r.GetStElement("09988", "HKEX");
             EXPECT_EQ(std::tie(offer.name, offer.ccy, offer.close_time, offer.remaining_days, offer.company_url),
                       std::make_tuple("阿里", "HKD", "2024-06-01 12:00", "3", "https://example.com/c"));
             // The 5 between the two levels is dropped, which puts level "2" at index 1.
             ASSERT_EQ(offer.qty_list.size(), 2u);
             EXPECT_EQ(std::tie(offer.qty_list[1].id, offer.qty_list[1].qty, offer.qty_list[1].amount),
                       std::make_tuple("2", "200", "17,776.00"));
             // The key is product code and exchange code joined without a separator. "P" with "QR"
             // and "PQ" with "R" both give "PQR", so the second offer counts as a duplicate and
             // this lookup returns the first.
             EXPECT_EQ(r.GetStElement("PQ", "R").name, "first of PQR");
             // An offer without codes is kept under the empty key.
             EXPECT_EQ(r.GetStElement("", "").name, "no codes");
             // An unknown key gives an empty element, not an error, so a caller has to look at the
             // fields to tell.
             const CRspIPOLists::StElement absent = r.GetStElement("00700", "HKEX");
             EXPECT_TRUE(absent.name.empty() && absent.product_code.empty() && absent.qty_list.empty());
             // Five offers leave three keys: 09988HKEX, PQR and the empty one. The failed lookup
             // above has not added a fourth.
             EXPECT_EQ(r.list.size(), 3u);
         })},
        {"trade settings: the maps keep the first, the lists keep all", "CReqTradeSetting",
         R"({"status":0,"data":{"currency_list":[{"code":"HKD","value":"港币"},{"code":"USD","value":"美元"},)"
         R"({"code":"HKD","value":"港元"},{"code":"CNH","value":"美元"},"x"],)"
         R"("commission":[{"exchange":"Stock.HKEX","data":{"commission":"0.0003","min_other":"0","min_com":"3"}},)"
         R"({"exchange":"Stock.US","data":"none"},{"exchange":"Stock.HKEX","data":{"commission":"9"}},)"
         R"({"exchange":"ContractFutures.HSIndices","data":{"commission":12,"min_other":"10","min_com":"30"}}]}})",
         Holds<CRspTradeSetting>([](CRspTradeSetting& r) {
             // HKD is listed twice; the first name stays and the later one is ignored.
             EXPECT_EQ(r.getCCyValue("HKD"), "港币");
             // The reverse map follows the same rule: USD had this name before CNH did.
             EXPECT_EQ(r.getCCyCode("美元"), "USD");
             // Lookups are exact. Lower case here and a trailing blank on the next line both find
             // nothing and give an empty text.
             EXPECT_EQ(r.getCCyValue("hkd"), "");
             EXPECT_EQ(r.getCCyCode("港币 "), "");
             // Unlike the maps, the two lists keep repeated entries in reply order, so equal
             // positions in both belong to the same record. Only the "x" is left out.
             EXPECT_EQ(r.code_list, QStringList({"HKD", "USD", "HKD", "CNH"}));
             EXPECT_EQ(r.value_list, QStringList({"港币", "美元", "港元", "美元"}));
             const CRspTradeSetting::CommissionData hk = r.GetCommissionData("Stock.HKEX");
             // The second record of this exchange, with commission "9", is ignored.
             EXPECT_EQ(std::tie(hk.commission, hk.min_other, hk.min_com), std::make_tuple("0.0003", "0", "3"));
             const CRspTradeSetting::CommissionData us = r.GetCommissionData("Stock.US");
             EXPECT_TRUE(us.commission.empty() && us.min_other.empty() && us.min_com.empty());
             // Data of the wrong kind still registers the exchange, so the empty figures above
             // come from a stored record and not from a failed lookup.
             EXPECT_TRUE(r.commission_by_key.count("Stock.US"));
             const CRspTradeSetting::CommissionData hsi = r.GetCommissionData("ContractFutures.HSIndices");
             // The commission was the number 12 and is read as empty; its two neighbours were
             // texts and are kept.
             EXPECT_EQ(std::tie(hsi.commission, hsi.min_other, hsi.min_com), std::make_tuple("", "10", "30"));
             EXPECT_TRUE(r.GetCommissionData("stock.hkex").commission.empty());
         })},
        {"ST messages", "CReqMessageListsST",
         R"({"status":0,"data":{"list":[{"id":"7","title":"通知","content":"内容","created_time":"t","type":"1"},1]}})",
         Holds<CRspMessageListsST>([](CRspMessageListsST& r) {
             ASSERT_EQ(r.list.size(), 1u);
             const CRspMessageListsST::StMessageListST& m = r.list[0];
             EXPECT_EQ(std::tie(m.id, m.title, m.content, m.created_time, m.type),
                       std::make_tuple("7", "通知", "内容", "t", "1"));
         })},
        {"ST messages: a list that is an object", "CReqMessageListsST",
         R"({"status":0,"data":{"list":{"id":"7"}}})",
         Holds<CRspMessageListsST>([](CRspMessageListsST& r) { EXPECT_TRUE(r.list.empty()); })},
    };

    for (const ReplyCase& c : cases) {
        SCOPED_TRACE(c.label);
        // The exchange has to end before the check reads the response. A code other than 0 stops
        // the test here, rows after it included.
        ASSERT_EQ(Exchange(CallOf(c.requestClass).newRequest(*m_registry), c.body), 0);
        c.check(*m_registry);
    }
}

// Sends the same records to both fund history calls and expects the same direction and text from
// each, so a change to one reading that misses the other fails here.
TEST_F(TradeFundsReplies, StatusTextsFollowTheCodeInAnyCaseAndTheDirection)
{
    struct Row
    {
        const char* type; // JSON value of "type"
        const char* status; // JSON value of "status"
        CashIO::Type direction;
        const char* text;
    };
    // Y is the status whose text depends on the direction: "1" gives 已入金, "2" gives 已出金 and
    // anything else 未知. The other letters read the same either way. Codes match as a whole: " 1"
    // with a blank, "YES" and a full-width Ｙ are unknown.
    const Row rows[] = {
        {R"("1")", R"("Y")", CashIO::In, "已入金"},
        {R"("1")", R"("y")", CashIO::In, "已入金"},
        {R"("2")", R"("Y")", CashIO::Out, "已出金"},
        {R"("3")", R"("Y")", CashIO::Other, "未知"},
        {"1", R"("Y")", CashIO::Other, "未知"},
        {R"(" 1")", R"("Y")", CashIO::Other, "未知"},
        {R"("2")", R"("n")", CashIO::Out, "审核中"},
        {R"("1")", R"("ReJ")", CashIO::In, "已驳回"},
        {R"("0")", R"("W")", CashIO::Other, "待支付"},
        {R"("1")", R"("p")", CashIO::In, "待入账"},
        {R"("2")", R"("D")", CashIO::Out, "审核通过"},
        {R"("1")", R"("")", CashIO::In, "未知"},
        {R"("1")", R"("YES")", CashIO::In, "未知"},
        {R"("1")", R"("Ｙ")", CashIO::In, "未知"},
        {R"("1")", "null", CashIO::In, "未知"},
        {"null", R"("N")", CashIO::Other, "审核中"},
    };
    QByteArray records;
    for (const Row& row : rows) {
        // The row's values go in as raw JSON, which is why the texts carry their own quotes and a
        // row can also hold a bare 1 or null. The first row becomes {"type":"1","status":"Y"};
        // later ones get a comma in front.
        records += (records.isEmpty() ? "" : ",") + QByteArray(R"({"type":)") + row.type + R"(,"status":)"
                   + row.status + "}";
    }
    const QByteArray body = R"({"status":0,"data":{"list":[)" + records + "]}}";

    Call<CReqCashIO>(body);
    std::vector<CRspCashIO::StCash> standard;
    // Moves the records out of the response, whereas the ST list below is copied from its member.
    Response<CRspCashIO>()->GetCashs(standard);
    Call<CReqCashIOST>(body);
    const std::vector<CRspCashIOST::StCashST> st = Response<CRspCashIOST>()->list;
    // The loop below uses one index for rows and records, so a skipped record has to stop the test
    // before the texts are compared.
    ASSERT_EQ(standard.size(), std::size(rows));
    ASSERT_EQ(st.size(), std::size(rows));
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        // Names the row by its two JSON values, since the rows have no label.
        SCOPED_TRACE(std::string(rows[i].type) + " " + rows[i].status);
        EXPECT_EQ(standard[i].type, rows[i].direction);
        EXPECT_EQ(standard[i].status, rows[i].text);
        EXPECT_EQ(st[i].type, rows[i].direction);
        EXPECT_EQ(st[i].status, rows[i].text);
    }
}

// The responses are reused from call to call, so each reply has to clear what the one before it
// left. A figure kept from an older reply would be shown as if it belonged to the new one.
TEST_F(TradeFundsReplies, ExchangeAndRepaymentFiguresComeOnlyFromTheReplyThatCarriesThem)
{
    // Shared by both tables. The rate rows leave ccy and amount empty, and their loop looks at the
    // rate alone.
    struct Step
    {
        const char* label;
        QByteArray body;
        const char* ccy; // what the response holds afterwards
        const char* amount;
        const char* rate;
    };
    // The order matters: replies that lack figures come after replies that had them, so a leftover
    // would show. After "other terms", for example, the reply with just USD must leave amount and
    // rate empty, not "7,000" and "0.9201".
    const Step repayments[] = {
        {"terms", R"({"status":0,"data":{"ccy":"HKD","amount":"7812.30","rate":"7.8123"}})", "HKD", "7812.30",
         "7.8123"},
        {"other terms", R"({"status":0,"data":{"ccy":"CNH","amount":"7,000","rate":"0.9201"}})", "CNH", "7,000",
         "0.9201"},
        {"a currency without figures", R"({"status":0,"data":{"ccy":"USD"}})", "USD", "", ""},
        {"figures as numbers", R"({"status":0,"data":{"ccy":"HKD","amount":7812.3,"rate":7.8123}})", "HKD", "", ""},
        {"terms again", R"({"status":0,"data":{"ccy":"HKD","amount":"100","rate":"7.81"}})", "HKD", "100", "7.81"},
        {"a refusal", R"({"status":5,"message":"无欠款"})", "", "", ""},
        {"terms once more", R"({"status":0,"data":{"ccy":"USD","amount":"1","rate":"1"}})", "USD", "1", "1"},
        {"a body that is not JSON", "<html>gateway</html>", "", "", ""},
    };
    for (const Step& step : repayments) {
        SCOPED_TRACE(step.label);
        // The code is not compared, as the rows include a body that is not JSON; what counts is
        // what the response holds afterwards.
        Call<CReqInstantRepayIB>(step.body);
        const std::shared_ptr<CRspInstantRepayIB> terms = Response<CRspInstantRepayIB>();
        EXPECT_EQ(std::tie(terms->ccy, terms->amount, terms->rate), std::make_tuple(step.ccy, step.amount, step.rate));
    }

    // Again full and lacking replies alternate: 7.9 sent as a number must give an empty rate, not
    // the "7.8123" of the row before.
    const Step rates[] = {
        {"a rate", R"({"status":0,"data":{"rate":"7.8123"}})", "", "", "7.8123"},
        {"a rate as a number", R"({"status":0,"data":{"rate":7.9}})", "", "", ""},
        {"another rate", R"({"status":0,"data":{"rate":"0.128"}})", "", "", "0.128"},
        {"no rate", R"({"status":0,"data":{}})", "", "", ""},
        {"a rate again", R"({"status":0,"data":{"rate":"1.0"}})", "", "", "1.0"},
        {"no data", R"({"status":0})", "", "", ""},
    };
    for (const Step& step : rates) {
        SCOPED_TRACE(step.label);
        // All these replies end with code 0, even the one without data, so the code cannot tell a
        // caller whether a rate came; an empty GetRate can.
        ASSERT_EQ(Call<CReqCcyrateIB>(step.body), 0);
        EXPECT_EQ(Response<CRspCcyrateIB>()->GetRate(), step.rate);
    }

    // The exchange order number and the page's figures follow the same rule.
    Call<CReqSwapIB>(R"({"status":0,"data":{"order_no":"SW-1"}})");
    EXPECT_EQ(Response<CRspSwapIB>()->GetOrderNoIB(), "SW-1");
    // The refusal must also remove the order number of the exchange before it.
    Call<CReqSwapIB>(R"({"status":7,"message":"汇率已变"})");
    EXPECT_EQ(Response<CRspSwapIB>()->GetOrderNoIB(), "");

    // Fills the figures, the cash list and the sections, so that the next reply has something to
    // clear.
    Call<CReqCcyexchangesIB>(R"({"status":0,"data":{"total_avail_cash":"500","arrears":"-20","base_ccy":"HKD",)"
                             R"("cash":[{"currency":"HKD","value":"-20"}],"sections":[{"currency":"HKD"}]}})");
    // A good reply that carries just the base currency: the fields it leaves out become empty
    // instead of keeping "500" and "-20".
    Call<CReqCcyexchangesIB>(R"({"status":0,"data":{"base_ccy":"USD"}})");
    const std::shared_ptr<CRspCcyexchangesIB> page = Response<CRspCcyexchangesIB>();
    EXPECT_EQ(std::tie(page->total_avail_cash, page->arrears, page->base_ccy), std::make_tuple("", "", "USD"));
    EXPECT_TRUE(page->cash.empty());
    EXPECT_TRUE(page->sections.empty());
}

// Three calls are under way at once, two of them of the same class and so with one response
// object. Results are stored under the request id, and each caller takes its own.
TEST_F(TradeFundsReplies, PagedNewShareListsStayWithTheCallThatAskedForThem)
{
    auto& applied = m_registry->GetRequest<CReqIPOOrders>();
    applied.page = 1;
    applied.page_size = 100;
    auto& cancelled = m_registry->GetRequest<CReqIPOOrders>();
    // Besides selecting the cancelled applications, this type is how the server function below
    // tells the two /ipoorders calls apart.
    cancelled.type = 2;
    auto& finished = m_registry->GetRequest<CReqIPOFinishLists>();
    // The ids are read before sending, because from here on they are the sole link between a call
    // and its part of the response.
    const unsigned int appliedId = applied.GetReqId();
    const unsigned int cancelledId = cancelled.GetReqId();
    const unsigned int finishedId = finished.GetReqId();
    // With equal ids the two results would share one entry and the rest of the test would prove
    // nothing.
    ASSERT_NE(appliedId, cancelledId);

    // The first call is answered last.
    m_server.setFallback([](const HttpRequestRecord& request) {
        // Chooses the answer by path and then by type, not by order of arrival. What remains is
        // the applied call.
        const QMap<QString, QString> form = request.form();
        if (request.path == "/ipofinish_lists")
            return HttpReply::json(R"({"status":0,"data":{"page_info":{"total":" 12abc","page_sum":"-1",)"
                                   R"("page":1,"page_size":"99999999999"},"list":[{"id":"F1","market":"主板"}]}})");
        if (form.value("type") == "2")
            return HttpReply::json(R"({"status":0,"data":{"list":[]}})");
        HttpReply reply = HttpReply::json(
            R"({"status":0,"data":{"page_info":{"total":"2","page_sum":"1","page":"1","page_size":"100"},)"
            R"("list":[{"ipo_id":"1","symbol":"09988","exchange_code":"HKEX","apply_qty":"100"},)"
            R"({"ipo_id":"2","symbol":"02015","apply_qty":123},"x"]}})");
        // Holds this answer back so that the other /ipoorders reply is stored first; a response
        // that kept just the latest call would then mix up the two.
        reply.delayMs = 300;
        return reply;
    });
    // All three watches are in place before the first request goes out, as the calls may end in
    // any order.
    CallWatch appliedWatch(applied);
    CallWatch cancelledWatch(cancelled);
    CallWatch finishedWatch(finished);
    applied.Request();
    cancelled.Request();
    finished.Request();
    ASSERT_TRUE(appliedWatch.WaitEnded());
    ASSERT_TRUE(cancelledWatch.WaitEnded());
    ASSERT_TRUE(finishedWatch.WaitEnded());

    const std::shared_ptr<CRspIPOOrders> orders = Response<CRspIPOOrders>();
    // Page figures have to be read before the list, because taking the list removes them as well.
    const CRspIPOOrders::StPageInfo page = orders->GetPageInfo(appliedId);
    EXPECT_EQ(std::tie(page.total, page.page_sum, page.page, page.page_size), std::make_tuple(2, 1, 1, 100));
    const std::vector<CRspIPOOrders::StIPOOrder> mine = orders->GetIPOOrder(appliedId);
    // The "x" at the end of the list is skipped.
    ASSERT_EQ(mine.size(), 2u);
    EXPECT_EQ(std::tie(mine[0].ipo_id, mine[0].symbol, mine[0].exchange_code, mine[0].apply_qty),
              std::make_tuple("1", "09988", "HKEX", "100"));
    // The quantity 123 was a number, not a text, so it is empty.
    EXPECT_EQ(mine[1].apply_qty, "");
    EXPECT_EQ(orders->GetPageInfo(appliedId).total, 0); // handed over with the list
    EXPECT_TRUE(orders->GetIPOOrder(appliedId).empty());

    // An empty list is stored and taken as such; no page record came with it.
    EXPECT_EQ(orders->GetPageInfo(cancelledId).page_size, 0);
    // The entry exists although its list is empty. That separates a call answered with nothing
    // from one that has no stored answer; GetIPOOrder returns an empty vector for both.
    EXPECT_EQ(orders->list.count(cancelledId), 1u);
    EXPECT_TRUE(orders->GetIPOOrder(cancelledId).empty());
    // Taking the list removes the entry, even when there was nothing in it.
    EXPECT_EQ(orders->list.count(cancelledId), 0u);

    const std::shared_ptr<CRspIPOFinishLists> offers = Response<CRspIPOFinishLists>();
    const CRspIPOFinishLists::StPageInfo odd = offers->GetPageInfo(finishedId);
    // Page figures are read leniently from text: " 12abc" gives 12, skipping the blank and
    // stopping at the letter; "-1" stays negative; and "99999999999" is held at the largest int.
    // The page was sent as the number 1 and so reads as 0.
    EXPECT_EQ(std::tie(odd.total, odd.page_sum, odd.page, odd.page_size), std::make_tuple(12, -1, 0, 2147483647));
    const std::vector<CRspIPOFinishLists::StElement> done = offers->GetIPOFinishList(finishedId);
    ASSERT_EQ(done.size(), 1u);
    EXPECT_EQ(std::tie(done[0].id, done[0].market), std::make_tuple("F1", "主板"));
    // GetIPOFinishList took the page record away together with the list, and no other call of this
    // class was made.
    EXPECT_TRUE(offers->page_info.empty());
}

// Unlike the repayment terms and rates, the offers outlive a failed refresh: they are replaced
// when a successful reply brings a list and stay as they are otherwise.
TEST_F(TradeFundsReplies, TheOfferListIsRebuiltFromEachGoodReply)
{
    // Flattens the offers to "key=close_time" in map order, for example "09988HKEX=a", so one
    // comparison shows which offers are present and whether their content was renewed.
    const auto keys = [this] {
        std::vector<std::string> listed;
        for (const auto& [key, offer] : Response<CRspIPOLists>()->list)
            listed.push_back(key + "=" + offer.close_time);
        return listed;
    };
    struct Step
    {
        const char* label;
        QByteArray body;
        // Sorted by key and not by place in the reply, so 02015HKEX stands before 09988HKEX
        // although it was sent second.
        std::vector<std::string> listed;
    };
    // Each step starts from what the one before it left, so the rows cannot be reordered. The
    // second step drops 02015 because the new reply no longer lists it. The refusal carries an
    // offer of its own, which must not get in. A list that is the text "none" changes nothing,
    // while an empty list is a valid answer and clears the offers.
    const Step steps[] = {
        {"two offers", R"({"status":0,"data":{"list":[{"product_code":"09988","exchange_code":"HKEX","close_time":"a"},)"
                       R"({"product_code":"02015","exchange_code":"HKEX","close_time":"b"}]}})",
         {"02015HKEX=b", "09988HKEX=a"}},
        {"one closed, one changed, one new",
         R"({"status":0,"data":{"list":[{"product_code":"09988","exchange_code":"HKEX","close_time":"a2"},)"
         R"({"product_code":"01024","exchange_code":"HKEX","close_time":"c"}]}})",
         {"01024HKEX=c", "09988HKEX=a2"}},
        {"a refusal keeps the offers",
         R"({"status":1,"message":"busy","data":{"list":[{"product_code":"X","exchange_code":"Y"}]}})",
         {"01024HKEX=c", "09988HKEX=a2"}},
        {"a reply without a list keeps them", R"({"status":0,"data":{"list":"none"}})", {"01024HKEX=c", "09988HKEX=a2"}},
        {"a body that is not JSON keeps them", "<html>", {"01024HKEX=c", "09988HKEX=a2"}},
        {"an empty list empties them", R"({"status":0,"data":{"list":[]}})", {}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.label);
        // The code is ignored because some steps are meant to fail; the offers left behind are the
        // result.
        Call<CReqIPOLists>(step.body);
        EXPECT_EQ(keys(), step.listed);
    }
}
