/*
 * Checks how order replies become records, how page records are kept for each call, and which
 * fields the requests send. Many tests hand reply texts straight to TradeReplyAccess::Parse; the
 * paging and form tests run against a local HttpTestServer. The today lists and the ST history
 * list overwrite one list in the response object. The history replies instead store page and list
 * under the request's id until the caller takes them, and the page has to be read before the list,
 * because taking the list drops both.
 */
#include "CHttpDataComponent.h"
#include "CReqHistOrder.h"
#include "CReqHistoryOrderIB.h"
#include "CReqIPOFinishLists.h"
#include "CReqIPOOrders.h"
#include "CReqTodayOrder.h"
#include "CReqTodayOrderIB.h"
#include "CReqTodayOrderST.h"
#include "CRspHistOrder.h"
#include "CRspHistoryOrderIB.h"
#include "CRspHistoryOrderST.h"
#include "CRspIPOFinishLists.h"
#include "CRspIPOOrders.h"
#include "CRspTodayOrder.h"
#include "CRspTodayOrderIB.h"
#include "CRspTodayOrderST.h"
#include "HttpTestServer.h"
#include "TradeReplyJson.h"
#include "TradeTestSupport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <climits>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

using KestTest::HttpReply;
using KestTest::HttpRequestRecord;
using KestTest::HttpTestServer;
using TradeTest::CallWatch;

namespace {

using TradeTest::ElementsWith;
using TradeTest::RegistryAt;
using TradeTest::Reply;

// One order of an ST reply: its number and, when given, its "related_orders" value.
struct StOrder
{
    const char* order_no;
    // Undefined stands for an absent key, which keeps that case apart from an empty or malformed
    // value.
    QJsonValue related = QJsonValue::Undefined;
};

// Keeps the order given, which matters because a leader is matched only with records after it.
QJsonArray StList(const std::vector<StOrder>& orders)
{
    QJsonArray list;
    for (const StOrder& order : orders) {
        QJsonObject element{{"order_no", order.order_no}};
        if (!order.related.isUndefined())
            element.insert("related_orders", order.related);
        list.append(element);
    }
    return list;
}

} // namespace

// The roles are 0 for the leader of a pair, 1 for its follower and 2 for a record in no pair. One
// leader at most is pending: a record whose first related text names another order waits for a
// later record with that number. With 1 waiting for 2, then 4 waiting for 5, the second takes the
// first one's place, so the following record 2 finds no leader and all three get role 2.
TEST(TodayOrderST, MarksLinkedPairsFromTheFirstRelatedOrderOfAnEarlierRecord)
{
    struct Case
    {
        const char* label;
        std::vector<StOrder> orders;
        // The link_role expected of each record, by its position in the reply.
        std::vector<int> roles;
    };
    const QJsonArray two{"2"};
    const Case cases[] = {
        {"leader then follower", {{"1", two}, {"2"}}, {0, 1}},
        {"an unrelated record between them", {{"1", two}, {"3"}, {"2"}}, {0, 2, 1}},
        {"only the first related number counts", {{"1", QJsonArray{"2", "3"}}, {"3"}}, {2, 2}},
        {"a leader is matched only with later records", {{"2"}, {"1", two}}, {2, 2}},
        {"a newer candidate replaces the pending leader", {{"1", two}, {"4", QJsonArray{"5"}}, {"2"}}, {2, 2, 2}},
        {"non-text related numbers are skipped", {{"1", QJsonArray{2, QJsonValue::Null, "2"}}, {"2"}}, {0, 1}},
        {"a follower never leads", {{"1", two}, {"2", QJsonArray{"3"}}, {"3"}}, {0, 1, 2}},
        {"a leader is matched once", {{"1", two}, {"2"}, {"2"}}, {0, 1, 2}},
        {"related orders that are not a list", {{"1", "2"}, {"2"}}, {2, 2}},
        {"an empty related list leads nothing", {{"1", QJsonArray()}, {""}}, {2, 2}},
    };
    // One response object serves all cases, so state left over from one reply could show in the
    // next.
    CRspTodayOrderST response;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        TradeReplyAccess::Parse(response, Reply({{"list", StList(c.orders)}}), nullptr);
        // Stops the test on a wrong size, since the loop below indexes the list by the expected
        // roles.
        ASSERT_EQ(response.list.size(), c.roles.size());
        for (std::size_t i = 0; i < c.roles.size(); ++i)
            EXPECT_EQ(response.list[i].link_role, c.roles[i]) << "record " << i;
    }

    // Elements that are not objects are no records and break no pair.
    TradeReplyAccess::Parse(response, Reply({{"list", QJsonArray{StList({{"1", two}})[0], 7, "x", StList({{"2"}})[0]}}}),
                            nullptr);
    ASSERT_EQ(response.list.size(), 2u);
    EXPECT_EQ(response.list[0].related_orders, std::vector<std::string>{"2"});
    // The pair still forms although 7 and "x" stand between its two records.
    EXPECT_EQ(response.list[0].link_role, 0);
    EXPECT_EQ(response.list[1].link_role, 1);

    // A leader left pending by one reply is not matched by the next.
    TradeReplyAccess::Parse(response, Reply({{"list", StList({{"1", two}})}}), nullptr);
    TradeReplyAccess::Parse(response, Reply({{"list", StList({{"2"}})}}), nullptr);
    ASSERT_EQ(response.list.size(), 1u);
    // Role 2 and not 1: order 1 was waiting for this number, but in the reply before.
    EXPECT_EQ(response.list[0].link_role, 2);
}

// The today lists and the ST history list: every reply replaces the whole list.
template <class Rsp>
class ReplacedOrderList : public ::testing::Test
{
};
using ReplacedListResponses = ::testing::Types<CRspTodayOrder, CRspTodayOrderIB, CRspTodayOrderST, CRspHistoryOrderST>;
// Each class listed must offer a `list` whose records have order_no, qty and price, as the test
// body is compiled once for each of them.
TYPED_TEST_SUITE(ReplacedOrderList, ReplacedListResponses);

TYPED_TEST(ReplacedOrderList, HoldsTheObjectsOfTheLastReplyWithTextsOnly)
{
    const std::string full = Reply({{"list", QJsonArray{1, QJsonObject{{"order_no", "7"}, {"qty", 100}, {"price", "1.5"}},
                                                        "x", QJsonObject{{"order_no", "8"}, {"qty", "100"}}}}});
    TypeParam response;
    TradeReplyAccess::Parse(response, full, nullptr);
    ASSERT_EQ(response.list.size(), 2u);
    EXPECT_EQ(response.list[0].order_no, "7");
    // The JSON number 100 is not turned into a text: qty stays empty here, while the text "100" of
    // the second record is kept.
    EXPECT_EQ(response.list[0].qty, "");
    EXPECT_EQ(response.list[0].price, "1.5");
    EXPECT_EQ(response.list[1].order_no, "8");
    EXPECT_EQ(response.list[1].qty, "100");
    EXPECT_EQ(response.list[1].price, "");

    // The list is empty, missing, an object and a text in turn.
    const QJsonObject emptied[] = {{{"list", QJsonArray()}}, {}, {{"list", QJsonObject()}}, {{"list", "text"}}};
    for (const QJsonObject& data : emptied) {
        // Filled again in each round, so that an empty list afterwards proves that the second
        // reply cleared it.
        TradeReplyAccess::Parse(response, full, nullptr);
        TradeReplyAccess::Parse(response, Reply(data), nullptr);
        EXPECT_TRUE(response.list.empty()) << Reply(data);
    }
}

// An icon of another type costs the record only its icon fields; the record itself stays in the
// list.
TEST(TodayOrder, ReadsTheIconOnlyFromAnObject)
{
    CRspTodayOrder response;
    TradeReplyAccess::Parse(response, Reply({{"list", QJsonArray{
        QJsonObject{{"order_no", "1"}, {"icon", QJsonObject{{"level", "A"}, {"loan_percent", "50"}}}},
        QJsonObject{{"order_no", "2"}, {"icon", "A"}},
    }}}), nullptr);
    ASSERT_EQ(response.list.size(), 2u);
    EXPECT_EQ(response.list[0].icon.level, "A");
    EXPECT_EQ(response.list[0].icon.loan_percent, "50");
    EXPECT_EQ(response.list[1].icon.level, "");
    EXPECT_EQ(response.list[1].icon.loan_percent, "");
}

TEST(HistOrder, ReadsPageNumbersFromTextAndCancellabilityFromOne)
{
    // No request is sent in this test. The requests only lend their ids to Parse, so the address
    // needs no server behind it.
    auto registry = RegistryAt("http://127.0.0.1:9");
    // The registry hands out a weak pointer; locking it keeps the response alive while the test
    // uses it.
    auto response = registry->GetResponse<CRspHistOrder>().lock();
    ASSERT_TRUE(response);

    struct PageCase
    {
        const char* label;
        QJsonObject pageInfo;
        TradePageInfo expected;
    };
    // Texts are read much as atoi reads them: leading blanks and a sign are accepted and reading
    // stops at the first other character, so "12abc" gives 12 and "1.9" gives 1. Without digits,
    // or without the key, the value is 0. Values past the int range stop at its ends, as
    // 99999999999 does at INT_MAX. A JSON number is not a text and gives 0.
    const PageCase pages[] = {
        {"texts", {{"total", "250"}, {"page_sum", "3"}, {"page", "1"}, {"page_size", "100"}}, {250, 3, 1, 100}},
        {"numbers", {{"total", 250}, {"page_sum", 3}, {"page", 1}, {"page_size", 100}}, {0, 0, 0, 0}},
        {"leading digits, blanks and signs", {{"total", "12abc"}, {"page_sum", " 7"}, {"page", "-2"}, {"page_size", "+5"}},
         {12, 7, -2, 5}},
        {"no digits, and a missing key", {{"total", "abc"}, {"page", ""}, {"page_size", "1.9"}}, {0, 0, 0, 1}},
        {"past the int range", {{"total", "99999999999"}, {"page_sum", "-99999999999"}}, {INT_MAX, INT_MIN, 0, 0}},
    };
    for (const PageCase& c : pages) {
        SCOPED_TRACE(c.label);
        auto& request = registry->GetRequest<CReqHistOrder>();
        TradeReplyAccess::Parse(*response, Reply({{"page_info", c.pageInfo}, {"list", QJsonArray()}}), &request);
        const TradePageInfo page = response->GetPageInfo(request.GetReqId());
        EXPECT_EQ(page.total, c.expected.total);
        EXPECT_EQ(page.page_sum, c.expected.page_sum);
        EXPECT_EQ(page.page, c.expected.page);
        EXPECT_EQ(page.page_size, c.expected.page_size);
        // Removed last, because the id used for the lookup is read from the request.
        registry->RemoveRequest(&request);
    }

    struct CancelCase
    {
        QJsonValue value;
        bool expected;
    };
    // Only the exact text "1" allows cancelling. The number 1 and true do not, and neither does "
    // 1", although a leading blank is skipped in the page numbers above.
    const CancelCase cancels[] = {{"1", true}, {"0", false}, {"", false}, {QJsonValue::Undefined, false},
                                  {1, false}, {" 1", false}, {true, false}};
    std::vector<QJsonValue> values;
    for (const CancelCase& c : cancels)
        values.push_back(c.value);
    auto& request = registry->GetRequest<CReqHistOrder>();
    TradeReplyAccess::Parse(*response, Reply({{"list", ElementsWith("enable_cancel", values)}}), &request);
    const std::vector<CRspHistOrder::StHistOrder> orders = response->GetHistOrders(request.GetReqId());
    // The reply holds one record per case in the same order, so the index i serves both lists.
    ASSERT_EQ(orders.size(), std::size(cancels));
    for (std::size_t i = 0; i < orders.size(); ++i)
        EXPECT_EQ(orders[i].enable_cancel, cancels[i].expected) << "case " << i;
    registry->RemoveRequest(&request);
}

// Orders and deals asked for together, answered in the other order: each caller takes
// its own page and list once.
template <class Pair>
class HistoryPaging : public ::testing::Test
{
};
// Ties a request class to the response class that reads its replies, so that a single type
// parameter of a typed test names both.
template <class Req, class Rsp>
struct HistoryCall
{
    using Request = Req;
    using Response = Rsp;
};
using HistoryCalls = ::testing::Types<HistoryCall<CReqHistOrder, CRspHistOrder>,
                                      HistoryCall<CReqHistoryOrderIB, CRspHistoryOrderIB>>;
TYPED_TEST_SUITE(HistoryPaging, HistoryCalls);

TYPED_TEST(HistoryPaging, TwoCallsInFlightEachTakeTheirOwnPageAndList)
{
    using Req = typename TypeParam::Request;
    using Rsp = typename TypeParam::Response;
    HttpTestServer server;
    server.setFallback([](const HttpRequestRecord& record) {
        // Orders send no category at all; the missing key reads as an empty text and so falls on
        // the orders' side.
        const bool deals = record.form().value("category") == "1";
        // The totals differ, 1 for deals and 3 for orders, so a page given to the wrong caller is
        // noticed.
        const QJsonObject page{{"total", deals ? "1" : "3"}, {"page_sum", "1"}, {"page", "1"}, {"page_size", "100"}};
        QJsonArray list;
        for (const char* number : deals ? std::vector<const char*>{"D1"} : std::vector<const char*>{"O1", "O2", "O3"})
            list.append(QJsonObject{{"order_no", number}});
        HttpReply reply = HttpReply::json(QByteArray::fromStdString(Reply({{"page_info", page}, {"list", list}})));
        // The orders are asked for first but held back 400 ms, which makes the deals' reply
        // overtake theirs.
        reply.delayMs = deals ? 0 : 400;
        return reply;
    });
    auto registry = RegistryAt(server.baseUrl().toStdString());
    auto response = registry->template GetResponse<Rsp>().lock();
    ASSERT_TRUE(response);

    // Fills a request without sending it, so that ids can be noted and signals connected before an
    // answer can come.
    auto ask = [&registry](int category) -> Req& {
        Req& request = registry->template GetRequest<Req>();
        request.token = "T";
        request.from_trade_date = "2024-05-01";
        request.to_trade_date = "2024-05-08";
        request.category = category;
        request.page = 1;
        request.page_size = 100;
        return request;
    };
    Req& orders = ask(0);
    Req& deals = ask(1);
    // Copied before sending: everything read from the response later needs only the ids, not the
    // request objects.
    const unsigned int ordersId = orders.GetReqId();
    const unsigned int dealsId = deals.GetReqId();
    ASSERT_NE(ordersId, dealsId);
    std::vector<std::string> answered;
    QObject::connect(&orders, &CHttpRequest::SigResponse, [&answered] { answered.push_back("orders"); });
    QObject::connect(&deals, &CHttpRequest::SigResponse, [&answered] { answered.push_back("deals"); });
    orders.Request();
    deals.Request();
    // qWaitFor processes events while it waits, which lets the replies be handled on this thread.
    ASSERT_TRUE(QTest::qWaitFor([&answered] { return answered.size() == 2; }, 15000));
    EXPECT_EQ(answered, (std::vector<std::string>{"deals", "orders"}));

    // The orders' form has no category, since 0 is not sent; the deals' form is the same plus
    // category 1.
    QMap<QString, QString> ordersForm{{"token", "T"}, {"from_trade_date", "2024-05-01"},
                                      {"to_trade_date", "2024-05-08"}, {"page", "1"}, {"page_size", "100"}};
    QMap<QString, QString> dealsForm = ordersForm;
    dealsForm.insert("category", "1");
    ASSERT_EQ(server.requestCount(), 2);
    // The two requests may reach the server in either order, so each is compared with the form
    // that its own category key, present or absent, calls for.
    for (const HttpRequestRecord& record : server.requests())
        EXPECT_EQ(record.form(), record.form().contains("category") ? dealsForm : ordersForm);

    // Generic, because the record types of the two response classes differ; only order_no is
    // needed of them.
    const auto numbers = [](const auto& list) {
        std::vector<std::string> out;
        for (const auto& record : list)
            out.push_back(record.order_no);
        return out;
    };
    // Reading a page does not take it, so its fields can be asked for in separate calls.
    EXPECT_EQ(response->GetPageInfo(ordersId).total, 3);
    EXPECT_EQ(response->GetPageInfo(ordersId).page_size, 100);
    EXPECT_EQ(response->GetPageInfo(dealsId).total, 1);
    EXPECT_EQ(numbers(response->GetHistOrders(ordersId)), (std::vector<std::string>{"O1", "O2", "O3"}));
    EXPECT_EQ(response->GetPageInfo(ordersId).total, 0) << "the page goes with the list";
    // A second take of the same id finds an empty list, not the old records.
    EXPECT_TRUE(response->GetHistOrders(ordersId).empty());
    // Taking the orders left the other call's page in place.
    EXPECT_EQ(response->GetPageInfo(dealsId).total, 1);
    EXPECT_EQ(numbers(response->GetHistOrders(dealsId)), std::vector<std::string>{"D1"});
    // With both calls taken, nothing may remain stored, or the response would grow with each call.
    EXPECT_TRUE(response->list.empty());
    EXPECT_TRUE(response->page_info.empty());
}

// The four replies that keep a page record and a list per call.
template <class Pair>
class PagedReply : public ::testing::Test
{
};
using PagedCalls = ::testing::Types<HistoryCall<CReqHistOrder, CRspHistOrder>,
                                    HistoryCall<CReqHistoryOrderIB, CRspHistoryOrderIB>,
                                    HistoryCall<CReqIPOFinishLists, CRspIPOFinishLists>,
                                    HistoryCall<CReqIPOOrders, CRspIPOOrders>>;
TYPED_TEST_SUITE(PagedReply, PagedCalls);

// A page record leaves together with its list when the caller takes that list. A reply whose list
// is absent, a text or a number has nothing to take, so its page must not be stored at all.
TYPED_TEST(PagedReply, APageRecordWithoutAListIsDroppedWithItsReply)
{
    using Req = typename TypeParam::Request;
    using Rsp = typename TypeParam::Response;
    auto registry = RegistryAt("http://127.0.0.1:1");
    auto response = registry->template GetResponse<Rsp>().lock();
    ASSERT_TRUE(response);
    const QJsonObject page{{"total", "7"}, {"page_sum", "1"}, {"page", "1"}, {"page_size", "100"}};
    for (const QJsonValue& list : {QJsonValue(QJsonValue::Undefined), QJsonValue("not a list"), QJsonValue(3)}) {
        Req& request = registry->template GetRequest<Req>();
        QJsonObject data{{"page_info", page}};
        // Undefined stands for a reply without the key, so nothing is inserted for it.
        if (!list.isUndefined())
            data.insert("list", list);
        TradeReplyAccess::Parse(*response, Reply(data), &request);
        EXPECT_EQ(response->GetPageInfo(request.GetReqId()).total, 0);
        // A total of 0 is also what an unknown id yields, so the container itself is checked for a
        // leftover entry.
        EXPECT_TRUE(response->page_info.empty()) << "nobody would ever take it";
        registry->RemoveRequest(&request);
    }
    // With its list the record waits to be taken, as before.
    Req& request = registry->template GetRequest<Req>();
    // An empty array still counts as a list: the page with its total of 7 is kept, and a call that
    // found no orders can report its page numbers.
    TradeReplyAccess::Parse(*response, Reply({{"page_info", page}, {"list", QJsonArray()}}), &request);
    EXPECT_EQ(response->GetPageInfo(request.GetReqId()).total, 7);
    registry->RemoveRequest(&request);
}

namespace {

// Sends one request of the class given and returns the form the server received. The watch is made
// before sending so that it cannot miss the answer, and the wait comes before lastRequest() so
// that the form read is the one of this request. Calls must therefore follow one another and not
// overlap.
template <class Req>
QMap<QString, QString> TodayForm(HttpTestServer& server, CHttpDataComponent& registry, int category)
{
    Req& request = registry.GetRequest<Req>();
    request.token = "T";
    request.category = category;
    CallWatch watch(request);
    request.Request();
    // EXPECT and not ASSERT, because a fatal assertion can only be used in a function returning
    // void.
    EXPECT_TRUE(watch.WaitEnded());
    return server.lastRequest().form();
}

} // namespace

// The whole form is compared, so a category sent for 0 or -1 fails the test just as a missing one
// for 1 does.
TEST(TodayOrderForms, NameTheCategoryOnlyForDeals)
{
    HttpTestServer server;
    // Empty data will do for all three classes, as only what they send is checked here.
    server.setFallback([](const HttpRequestRecord&) { return HttpReply::json(R"({"status":0,"data":{}})"); });
    auto registry = RegistryAt(server.baseUrl().toStdString());
    const struct
    {
        int category;
        QMap<QString, QString> form;
    } cases[] = {{0, {{"token", "T"}}}, {-1, {{"token", "T"}}}, {1, {{"token", "T"}, {"category", "1"}}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.category);
        EXPECT_EQ(TodayForm<CReqTodayOrder>(server, *registry, c.category), c.form);
        EXPECT_EQ(TodayForm<CReqTodayOrderIB>(server, *registry, c.category), c.form);
        EXPECT_EQ(TodayForm<CReqTodayOrderST>(server, *registry, c.category), c.form);
    }
}
