// The price-alert calls of the alert manager's registry, as a standard form decoder on
// the back end reads them, and what their replies leave readable.
#include "AlertBackEnd.h"
#include "CFailureText.h"
#include "CHttpDataComponent.h"
#include "CReqWarningDel.h"
#include "CReqWarningHistory.h"
#include "CReqWarningLists.h"
#include "CReqWarningModify.h"
#include "CRspWarningDel.h"
#include "CRspWarningHistory.h"
#include "CRspWarningLists.h"
#include "CRspWarningModify.h"
#include "CWarningMngCenter.h"
#include "LogRecorder.h"

#include <QNetworkReply>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using Items = QList<QPair<QString, QString>>;
using KestTest::HttpReply;
using QuoteCenterTest::AlertBackEnd;

// Brings the back end up before it touches the manager, so every test that goes through here has a
// server to talk to.
CHttpDataComponent& Registry()
{
    AlertBackEnd::Get();
    return *CWarningMngCenter::GetInstance()->m_pDataComponent;
}

// Sends request and waits until it is gone; the code its one report carried.
int Send(CHttpRequest& request)
{
    // Shared with the slot, which holds its own copy: should the wait below run out, a late report
    // still finds a live list after this function has returned.
    auto codes = std::make_shared<QList<int>>();
    QObject::connect(&request, &CHttpRequest::SigResponse,
                     [codes](int code, const std::string&) { codes->append(code); });
    // Turns null when the request is destroyed. The request goes away by itself after its report,
    // so callers must not use the reference once Send returns.
    const QPointer<CHttpRequest> watched(&request);
    request.Request();
    EXPECT_TRUE(QTest::qWaitFor([&watched] { return watched.isNull(); }, 30000));
    EXPECT_EQ(codes->size(), 1);
    // If no report came, the fallback -12345 is returned; it matches none of the expected codes,
    // so the caller's check fails too instead of reading past the list.
    return codes->value(0, -12345);
}

// Delays creating the request until the case runs. Because requests vanish after being sent, a
// table of ready-made ones would not do; the table holds recipes instead.
template <class TReq>
std::function<CHttpRequest&()> Make(std::function<void(TReq&)> set)
{
    return [set]() -> CHttpRequest& {
        TReq& request = Registry().GetRequest<TReq>();
        set(request);
        return request;
    };
}

// An alert saved without its frequency would remind as the service pleases: a value
// outside the table is refused before anything is sent; the caller hears it in the
// client's language and the log keeps why.
TEST(PriceAlertCalls, AFrequencyOutsideTheTableIsRefusedWithAnError)
{
    KestTest::HttpTestServer& server = AlertBackEnd::Get().server;
    // The server would accept anything, so a request that got through would end with code 0 and be
    // counted, and both checks below would fail.
    server.setFallback([](const KestTest::HttpRequestRecord&) { return HttpReply::json(R"({"status":0,"data":{}})"); });
    // 1 is a known frequency, sent as EVERYDAY_ONE_TIME in the next test. 2 lies just above it and
    // -1 below zero, so both ends of the table are tried.
    for (const int frequency : {2, -1}) {
        SCOPED_TRACE(frequency);
        server.clearRequests();
        CReqWarningModify& request = Registry().GetRequest<CReqWarningModify>();
        request.m_strSymbol = "00700";
        request.m_nFrequency = frequency;
        // Must exist before the request is sent, as the warning is written during the call.
        KestTest::LogRecorder log;
        EXPECT_EQ(Send(request), QNetworkReply::ProtocolInvalidOperationError);
        EXPECT_EQ(server.requestCount(), 0);
        const std::shared_ptr<CRspWarningModify> saved = Registry().GetResponse<CRspWarningModify>().lock();
        ASSERT_TRUE(saved);
        // The refusal is also filed in the response object, so code that reads the reply instead
        // of the signal sees the same error.
        EXPECT_EQ(saved->status, double(QNetworkReply::ProtocolInvalidOperationError));
        EXPECT_EQ(saved->message, CFailureText::ForUnsentCall());
        EXPECT_TRUE(log.Messages(QtWarningMsg).join('\n').contains(QLatin1String("frequency")));
    }
}

// Each case is compared with the form as the server decodes it, so the checks cover names, values,
// escaping and order together.
TEST(PriceAlertCalls, EachCallGoesToItsKeyWithItsMethodAndForm)
{
    struct Case
    {
        const char* label;
        // Called once, inside the loop, after the server's records are cleared.
        std::function<CHttpRequest&()> make;
        const char* method;
        const char* path;
        Items items; // decoded, in wire order
    };
    const Case cases[] = {
        {"new alert, only the stock set",
         Make<CReqWarningModify>([](CReqWarningModify& r) {
             // Thresholds and frequency are left alone: the four thresholds still go out, as empty
             // fields, and the frequency goes out as ONLY_ONE.
             r.m_strToken = "T0K";
             r.m_strExchange = "HKEX";
             r.m_strSymbol = "00700";
         }),
         "POST", "/warning/add",
         {{"dd", ""}, {"df", ""}, {"exchange", "HKEX"}, {"frequency", "ONLY_ONE"}, {"symbol", "00700"},
          {"token", "T0K"}, {"zd", ""}, {"zf", ""}}},
        {"changed alert, every day",
         Make<CReqWarningModify>([](CReqWarningModify& r) {
             r.m_strToken = "T0K";
             r.m_strExchange = "US";
             // The & and = belong to the value. Sent unescaped, the symbol would end at BRK.A and
             // a second token field would follow it; decoded properly it is one item.
             r.m_strSymbol = "BRK.A&token=stolen";
             r.m_strZd = "10.5";
             r.m_strDd = "9.8";
             r.m_strZf = "5";
             r.m_strDf = "3.25";
             r.m_nFrequency = 1;
         }),
         "POST", "/warning/add",
         {{"dd", "9.8"}, {"df", "3.25"}, {"exchange", "US"}, {"frequency", "EVERYDAY_ONE_TIME"},
          {"symbol", "BRK.A&token=stolen"}, {"token", "T0K"}, {"zd", "10.5"}, {"zf", "5"}}},
        {"delete two alerts",
         Make<CReqWarningDel>([](CReqWarningDel& r) {
             r.m_strToken = "T0K";
             // One call deletes several alerts: each is written as symbol, dot, exchange, and
             // commas separate them.
             r.m_strSymbol = "00700.HKEX,AAPL.US";
         }),
         "POST", "/warning/del", {{"symbol", "00700.HKEX,AAPL.US"}, {"token", "T0K"}}},
        {"alert list, defaults", Make<CReqWarningLists>([](CReqWarningLists& r) { r.m_strToken = "T0K"; }), "GET",
         "/warning/lists", {{"page", "1"}, {"page_size", "20"}, {"token", "T0K"}}},
        {"history, page of 100",
         Make<CReqWarningHistory>([](CReqWarningHistory& r) {
             r.m_strToken = "T0K";
             // Page and size differ from the 1 and 20 that the alert list sends by default, so a
             // value that was set but not used would show.
             r.m_nPage = 3;
             r.m_nPageSize = 100;
         }),
         "GET", "/warning/history", {{"page", "3"}, {"page_size", "100"}, {"token", "T0K"}}},
    };
    KestTest::HttpTestServer& server = AlertBackEnd::Get().server;
    // Answers on any path, so a call sent to the wrong one fails at the path check and not for
    // want of an answer.
    server.setFallback([](const KestTest::HttpRequestRecord&) { return HttpReply::json(R"({"status":0,"data":{}})"); });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        server.clearRequests();
        EXPECT_EQ(Send(c.make()), 0);
        // Has to stop the test on failure, because the next line reads the last recorded request.
        ASSERT_EQ(server.requestCount(), 1);
        const KestTest::HttpRequestRecord sent = server.lastRequest();
        EXPECT_EQ(sent.method, QByteArray(c.method));
        EXPECT_EQ(sent.path, QByteArray(c.path));
        EXPECT_EQ(sent.formItems(), c.items);
    }
    // Read after the loop: the later cases use other response types, so the results of the add and
    // delete calls are still there.
    const std::shared_ptr<CRspWarningModify> saved = Registry().GetResponse<CRspWarningModify>().lock();
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->status, 0.0);
    const std::shared_ptr<CRspWarningDel> deleted = Registry().GetResponse<CRspWarningDel>().lock();
    ASSERT_TRUE(deleted);
    EXPECT_EQ(deleted->status, 0.0);
}

// The records as "field|field|..." texts, so that a table can spell them.
QStringList Texts(const std::vector<CRspWarningLists::StWarning>& list)
{
    // Empty fields keep their separators, so a value that slips into a neighbouring field changes
    // the text. An alert with only a symbol is that symbol followed by eleven bars, for twelve
    // fields.
    QStringList texts;
    for (const auto& w : list)
        texts << QString::fromStdString(w.symbol + "|" + w.name + "|" + w.exchange + "|" + w.market + "|" + w.ei
                                        + "|" + w.level + "|" + w.trade_able + "|" + w.frequency + "|" + w.zd + "|"
                                        + w.dd + "|" + w.zf + "|" + w.df);
    return texts;
}

// The overload for fired alerts, with nine fields. A record whose id could not be read begins with
// a bar.
QStringList Texts(const std::vector<CRspWarningHistory::StWarningHistory>& list)
{
    QStringList texts;
    for (const auto& h : list)
        texts << QString::fromStdString(h.id + "|" + h.symbol + "|" + h.name + "|" + h.exchange + "|" + h.market + "|"
                                        + h.ei + "|" + h.level + "|" + h.created_time + "|" + h.title);
    return texts;
}

struct ReplyStep
{
    const char* label;
    HttpReply reply;
    // Steps that are refused repeat the previous step's list here.
    QStringList expected; // the list afterwards
};

// Plays the steps against the registry's one response of type TRsp, so each step starts with the
// list left by the one before. The type of that list picks the matching Texts overload.
template <class TReq, class TRsp>
void ExpectListSteps(const char* path, const std::vector<ReplyStep>& steps)
{
    KestTest::HttpTestServer& server = AlertBackEnd::Get().server;
    for (const ReplyStep& step : steps) {
        SCOPED_TRACE(step.label);
        // Replaces the answer of the previous step on this path.
        server.route("GET", path, step.reply);
        // The code is not compared, as some steps are meant to fail. Send still checks that the
        // request reported exactly once and went away.
        Send(Registry().GetRequest<TReq>());
        const std::shared_ptr<TRsp> reply = Registry().GetResponse<TRsp>().lock();
        ASSERT_TRUE(reply);
        EXPECT_EQ(Texts(reply->list), step.expected);
    }
}

TEST(PriceAlertCalls, AnAcceptedListReplyReplacesTheListAndAnyOtherKeepsIt)
{
    // Only JSON strings are read as values: the second alert's zd 10, zf null and df false all
    // come out empty, while its dd "150.5" stays. Elements that are not objects, such as 7,
    // "text", null and [], give no record.
    const QStringList two = {"00700|腾讯控股|HKEX|HK|700|2|1|ONLY_ONE|400|350|5|5",
                             "AAPL|Apple|US|US|1|1|1|EVERYDAY_ONE_TIME||150.5||"};
    // The failing steps carry a different or an empty list where they can, so taking it by mistake
    // would show. The last two kinds of malformed data differ: data that is no object keeps the
    // list, while a data object whose list is no array counts as accepted and empties it.
    ExpectListSteps<CReqWarningLists, CRspWarningLists>(
        "/warning/lists",
        {
            {"two alerts among other elements",
             HttpReply::json(R"({"status":0,"data":{"list":[
                 {"symbol":"00700","name":"腾讯控股","exchange":"HKEX","market":"HK","ei":"700","level":"2",
                  "trade_able":"1","frequency":"ONLY_ONE","zd":"400","dd":"350","zf":"5","df":"5"},
                 7, "text", null, [],
                 {"symbol":"AAPL","name":"Apple","exchange":"US","market":"US","ei":"1","level":"1",
                  "trade_able":"1","frequency":"EVERYDAY_ONE_TIME","zd":10,"dd":"150.5","zf":null,"df":false}]}})"),
             two},
            {"refused", HttpReply::json(R"({"status":1,"message":"busy","data":{"list":[{"symbol":"X"}]}})"), two},
            {"not JSON", HttpReply::json("<html></html>"), two},
            {"server error", HttpReply{500, {}, R"({"status":0,"data":{"list":[]}})"}, two},
            {"no data object", HttpReply::json(R"({"status":0,"data":[]})"), two},
            {"one alert replaces both", HttpReply::json(R"({"status":0,"data":{"list":[{"symbol":"0005"}]}})"),
             {"0005|||||||||||"}},
            {"no list", HttpReply::json(R"({"status":0,"data":{"list":{"symbol":"X"}}})"), {}},
        });

    // The second record has a numeric id and no title, so its text is empty at both ends. The
    // refused reply carries an empty list, which would clear the two records if it were taken; the
    // accepted empty page after it does clear them.
    ExpectListSteps<CReqWarningHistory, CRspWarningHistory>(
        "/warning/history",
        {
            {"fired alerts",
             HttpReply::json(R"({"status":0,"data":{"list":[
                 {"id":"9","symbol":"00700","name":"腾讯控股","exchange":"HKEX","market":"HK","ei":"700",
                  "level":"2","created_time":"2023-05-02 10:15:00","title":"腾讯控股涨到400.000"},
                 {"id":10,"symbol":"AAPL","name":"Apple","exchange":"US","market":"US","ei":"1","level":"1",
                  "created_time":"2023-05-02 22:31:07"}]}})"),
             {"9|00700|腾讯控股|HKEX|HK|700|2|2023-05-02 10:15:00|腾讯控股涨到400.000",
              "|AAPL|Apple|US|US|1|1|2023-05-02 22:31:07|"}},
            {"refused", HttpReply::json(R"({"status":2,"message":"no such page","data":{"list":[]}})"),
             {"9|00700|腾讯控股|HKEX|HK|700|2|2023-05-02 10:15:00|腾讯控股涨到400.000",
              "|AAPL|Apple|US|US|1|1|2023-05-02 22:31:07|"}},
            {"empty page", HttpReply::json(R"({"status":0,"data":{"list":[]}})"), {}},
        });
}

} // namespace
