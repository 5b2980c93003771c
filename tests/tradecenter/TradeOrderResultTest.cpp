/*
 * Runs two kinds of trade call against a loopback server and checks that each result is kept under
 * the id of the request that asked for it. The callbacks in Kinds() build replies, create requests
 * and take stored results, so both tests run the same steps over both kinds. A test sets the route
 * with AnswerBySymbol, creates and sends its requests, waits until the request objects are gone,
 * and compares what was taken with Expected. Taking a result removes it, so the order of the take
 * and untaken calls matters.
 */
#include "CReqOrderAdd.h"
#include "CReqOrderCharge.h"
#include "CRspOrderAdd.h"
#include "CRspOrderCharge.h"
#include "TradeLoopback.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using KestTest::HttpReply;
using KestTest::HttpRequestRecord;
using TradeTest::Loopback;

namespace {

// A call whose result the response keeps under the id of the request that asked.
struct PerCallKind
{
    // Shown through SCOPED_TRACE, so a failure inside the shared loop tells which kind it belongs
    // to.
    const char* label;
    // Must equal the path the request class posts to, since AnswerBySymbol sets its route under
    // it.
    QByteArray path;
    // data of the reply to the order of symbol
    std::function<QJsonObject(const QString& symbol)> replyData;
    // a new request for symbol, and its id
    std::function<CTradeRequest&(CHttpDataComponent&, const std::string& symbol, unsigned int& id)> newCall;
    // the result kept for id, taken out of the response, summed up as text ("" when none)
    std::function<std::string(CHttpDataComponent&, unsigned int id)> take;
    // Number of results still stored in the response; both tests expect 0 once the ids have been
    // taken.
    std::function<std::size_t(CHttpDataComponent&)> untaken;
};

// Built once, on first use, and returned by reference, so handlers in the tests can hold
// references to the entries.
const std::vector<PerCallKind>& Kinds()
{
    static const std::vector<PerCallKind> kinds = {
        {"order add", "/orderAdd",
         [](const QString& symbol) {
             // The symbol goes into both fields, so a result handed to the wrong request shows:
             // FAST gives NO-FAST and queued FAST.
             return QJsonObject{{"order_no", "NO-" + symbol}, {"order_status", "queued " + symbol}};
         },
         [](CHttpDataComponent& r, const std::string& symbol, unsigned int& id) -> CTradeRequest& {
             auto& q = r.GetRequest<CReqOrderAdd>();
             q.symbol = symbol;
             // The side starts unset and has to be given before the order can go out; 0 is a buy.
             q.bs_flag = 0;
             id = q.GetReqId();
             return q;
         },
         [](CHttpDataComponent& r, unsigned int id) {
             // lock() yields a temporary that lasts only for this statement, so the result is
             // copied into a local value.
             const CRspOrderAdd::StOrderStatus s = r.GetResponse<CRspOrderAdd>().lock()->GetOrderStatus(id);
             // Nothing stored for the id must give an empty text and not a lone "|", because the
             // tests compare with "".
             return s.order_no.empty() && s.order_status.empty() ? std::string() : s.order_no + "|" + s.order_status;
         },
         [](CHttpDataComponent& r) { return r.GetResponse<CRspOrderAdd>().lock()->order_statuses.size(); }},
        {"order charge", "/orderCharge",
         [](const QString& symbol) {
             // The nested amount carries the symbol too, so the list is checked per request as
             // well: FAST sums up to C-FAST|fee=FAST.
             return QJsonObject{{"charge", "C-" + symbol},
                                {"charges", QJsonArray{QJsonObject{{"name", "fee"}, {"amt", symbol}}}}};
         },
         [](CHttpDataComponent& r, const std::string& symbol, unsigned int& id) -> CTradeRequest& {
             auto& q = r.GetRequest<CReqOrderCharge>();
             q.symbol = symbol;
             // Sides count from 1 in this call: 1 is a buy here, where the order call takes 0.
             q.bs_flag = 1;
             id = q.GetReqId();
             return q;
         },
         [](CHttpDataComponent& r, unsigned int id) {
             const CRspOrderCharge::StOrderCharge c = r.GetResponse<CRspOrderCharge>().lock()->GetOrderCharge(id);
             std::string text = c.charge;
             for (const auto& [name, item] : c.charges)
                 text += "|" + name + "=" + item.amt;
             return text;
         },
         [](CHttpDataComponent& r) { return r.GetResponse<CRspOrderCharge>().lock()->order_charges.size(); }},
    };
    return kinds;
}

// Answers each call with the data for its symbol; the order of "SLOW" waits a while.
void AnswerBySymbol(Loopback& loopback, const PerCallKind& kind)
{
    // replyData is copied into the handler, which runs after this function has returned.
    loopback.server.route("POST", kind.path, [replyData = kind.replyData](const HttpRequestRecord& request) {
        const QString symbol = request.form().value("symbol");
        const QJsonObject reply{{"status", 0}, {"data", replyData(symbol)}};
        HttpReply answer = HttpReply::json(QJsonDocument(reply).toJson(QJsonDocument::Compact));
        // The delay lets the reply to a request sent later be handled before the one to SLOW.
        answer.delayMs = symbol == "SLOW" ? 400 : 0;
        return answer;
    });
}

// Builds the text that take should give, from the same replyData as the server's answer, and tells
// the kinds apart by the presence of order_no.
std::string Expected(const PerCallKind& kind, const QString& symbol)
{
    const QJsonObject data = kind.replyData(symbol);
    if (data.contains("order_no"))
        return (data["order_no"].toString() + "|" + data["order_status"].toString()).toStdString();
    return (data["charge"].toString() + "|fee=" + symbol).toStdString();
}

} // namespace

TEST(TradeOrderResult, TwoCallsInFlightAnsweredInReverseOrderEachGetTheirOwnResult)
{
    for (const PerCallKind& kind : Kinds()) {
        SCOPED_TRACE(kind.label);
        Loopback loopback;
        AnswerBySymbol(loopback, kind);
        CHttpDataComponent& registry = *loopback.registry;

        std::vector<std::string> finished; // symbol: result, in the order the replies were handled
        unsigned int slowId = 0;
        unsigned int fastId = 0;
        CTradeRequest& slow = kind.newCall(registry, "SLOW", slowId);
        CTradeRequest& fast = kind.newCall(registry, "FAST", fastId);
        // With equal ids the two stored results could not be told apart, so the rest of the test
        // would mean nothing.
        ASSERT_NE(slowId, fastId);
        const struct
        {
            // Used only to connect the handler before sending; the request is gone once its call
            // has ended.
            CTradeRequest* request;
            unsigned int id;
            std::string symbol;
        } calls[] = {{&slow, slowId, "SLOW"}, {&fast, fastId, "FAST"}};
        for (const auto& call : calls) {
            // call is copied into the handler, while registry, kind and finished are held by
            // reference and outlive the waits below.
            QObject::connect(call.request, &CHttpRequest::SigResponse,
                             [&registry, &kind, &finished, call](int code, const std::string&) {
                                 EXPECT_EQ(code, 0);
                                 finished.push_back(call.symbol + ": " + kind.take(registry, call.id));
                             });
        }
        // Taken before sending, because the requests are destroyed after reporting and the plain
        // references dangle from then on.
        const QPointer<CTradeRequest> slowWatched(&slow);
        const QPointer<CTradeRequest> fastWatched(&fast);
        slow.Request();
        fast.Request();
        ASSERT_TRUE(Loopback::WaitGone(slowWatched));
        ASSERT_TRUE(Loopback::WaitGone(fastWatched));

        // The order is part of the check: FAST was sent second and must still be handled first.
        EXPECT_EQ(finished, (std::vector<std::string>{"FAST: " + Expected(kind, "FAST"),
                                                      "SLOW: " + Expected(kind, "SLOW")}));
        // Handed over once.
        EXPECT_EQ(kind.take(registry, slowId), "");
        EXPECT_EQ(kind.take(registry, fastId), "");
        // Taking must remove the entry, not just blank it, and asking again for a taken id must
        // not add one.
        EXPECT_EQ(kind.untaken(registry), 0u);
    }
}

TEST(TradeOrderResult, ANewRequestNeverSeesTheResultOfADestroyedOne)
{
    for (const PerCallKind& kind : Kinds()) {
        SCOPED_TRACE(kind.label);
        Loopback loopback;
        AnswerBySymbol(loopback, kind);
        CHttpDataComponent& registry = *loopback.registry;

        // The first caller leaves its result untaken; its request is then destroyed.
        unsigned int firstId = 0;
        CTradeRequest& first = kind.newCall(registry, "FIRST", firstId);
        // Kept for comparison only and never dereferenced, as the object is gone when it is used.
        const void* firstAddress = &first;
        const QPointer<CTradeRequest> firstWatched(&first);
        first.Request();
        ASSERT_TRUE(Loopback::WaitGone(firstWatched));

        // The next request may well take the same memory; it must not take the same result.
        unsigned int secondId = 0;
        CTradeRequest& second = kind.newCall(registry, "SECOND", secondId);
        // Whether the memory is reused depends on the allocator, so the address is only reported;
        // the ids must differ either way.
        EXPECT_NE(secondId, firstId) << (static_cast<const void*>(&second) == firstAddress ? "(same address)" : "");
        // If the second id repeated the first, FIRST's result would already come out here.
        EXPECT_EQ(kind.take(registry, secondId), ""); // nothing before its own reply
        std::string seen;
        QObject::connect(&second, &CHttpRequest::SigResponse, [&, id = secondId](int, const std::string&) {
            seen = kind.take(registry, id);
        });
        const QPointer<CTradeRequest> secondWatched(&second);
        second.Request();
        ASSERT_TRUE(Loopback::WaitGone(secondWatched));
        EXPECT_EQ(seen, Expected(kind, "SECOND"));

        // The untaken result is still the first caller's, and only its.
        EXPECT_EQ(kind.take(registry, firstId), Expected(kind, "FIRST"));
        EXPECT_EQ(kind.untaken(registry), 0u);
    }
}
