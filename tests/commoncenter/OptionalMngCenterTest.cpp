/*
 * Runs the watch-list requests against a loopback server and checks both what goes over the wire
 * and what lands in the reply objects. A request is taken from the registry, filled in and passed
 * to Send, which spins the event loop until the request is deleted. The results are then read from
 * reply objects that later requests fill again. So a test has to inspect a reply before sending
 * the next request, and must not touch a request after Send.
 */
#include "BackEndFixture.h"
#include "CHttpDataComponent.h"
#include "COptionalMngCenter.h"
#include "CReqOptional.h"
#include "CRspOptional.h"

#include <QNetworkReply>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using KestTest::HttpReply;
using KestTest::HttpRequestRecord;

namespace {

using Strings = std::vector<std::string>;
using FormItems = QList<QPair<QString, QString>>;

// Asked of the centre at each call instead of being kept, so it is the component the centre holds
// at that moment, also after UseBackEnds has reloaded it.
std::shared_ptr<CHttpDataComponent> Registry()
{
    return COptionalMngCenter::GetInstance()->m_component;
}

// Sends the request and waits until the registry has deleted it; gives SigResponse's code.
int Send(CHttpRequest& request)
{
    // A start value that no case expects, so a missing report cannot pass for the success code 0.
    int code = -12345;
    int reports = 0;
    // The lambda writes to locals of this function, which relies on the request being deleted
    // before Send returns.
    QObject::connect(&request, &CHttpRequest::SigResponse, [&](int c, const std::string&) {
        code = c;
        ++reports;
    });
    // Becomes null when the request is destroyed. It is set before Request(), so that even an
    // immediate deletion is noticed; from then on the reference is dangling.
    QPointer<CHttpRequest> alive = &request;
    request.Request();
    EXPECT_TRUE(QTest::qWaitFor([&] { return alive.isNull(); }, 10000)) << "request never finished";
    EXPECT_EQ(reports, 1);
    return code;
}

// Joins ten fields with nine bars, so entries compare as one readable string. An entry with just
// symbol AAPL and exchange US gives "AAPL||US|||||||".
std::string Describe(const StOptional& entry)
{
    return entry.symbol + "|" + entry.name + "|" + entry.exchange + "|" + entry.market + "|" + entry.level + "|"
           + entry.ei + "|" + entry.trade_able + "|" + entry.icon.level + "|" + entry.icon.loan_percent + "|"
           + entry.is_top;
}

Strings Describe(const std::vector<StOptional>& entries)
{
    Strings described;
    for (const StOptional& entry : entries)
        described.push_back(Describe(entry));
    return described;
}

class OptionalMngCenterTest : public BackEndFixture
{
};

} // namespace

TEST_F(OptionalMngCenterTest, ChangingCallsPostTheirFieldsAndShareOneReply)
{
    // Fetched once, before any request is made. Finding each case's result in this one object
    // shows that the three request types share it.
    const std::shared_ptr<CRspOptional> reply = Registry()->GetResponse<CRspOptional>().lock();
    ASSERT_TRUE(reply);

    struct Case
    {
        const char* label;
        QByteArray path;
        // A function pointer, so a request is taken from the registry only when its case is run
        // and not while the table is built.
        CReqOptional& (*take)();
        Strings symbols;
        Strings tops;
        QByteArray body;
        FormItems form;
        double status;
        std::string message;
        std::string updatedTime;
    };
    // These characters have a meaning in form encoding: '+' stands for a space, '&' and '='
    // separate fields and '%' starts an escape. The token must still arrive unchanged.
    const std::string token = "tok+/=&%";
    // The replies also vary in form: the text may come as "info" or "message", and an updated_time
    // that is missing or a number has to read as empty. Empty symbol and top lists are still sent,
    // as empty fields.
    const Case cases[] = {
        {"add two", "/optional/add", [] () -> CReqOptional& { return Registry()->GetRequest<CReqOptionalAdd>(); },
         {"00700.HKEX", "AAPL.US"}, {},
         R"({"status":0,"info":"添加成功","data":{"updated_time":"2024-05-06 10:00:00"}})",
         {{"symbol", "00700.HKEX,AAPL.US"}, {"token", "tok+/=&%"}, {"top", ""}}, 0, "添加成功",
         "2024-05-06 10:00:00"},
        {"delete none", "/optional/del", [] () -> CReqOptional& { return Registry()->GetRequest<CReqOptionalDel>(); },
         {}, {}, R"({"status":0,"info":"删除成功"})", {{"symbol", ""}, {"token", "tok+/=&%"}, {"top", ""}}, 0,
         "删除成功", ""},
        {"modify order and tops", "/optional/modify",
         [] () -> CReqOptional& { return Registry()->GetRequest<CReqOptionalModify>(); },
         {"AAPL.US", "00700.HKEX", "600000.SH"}, {"00700.HKEX", "AAPL.US"},
         R"({"status":7,"message":"列表已变化","data":{"updated_time":12}})",
         {{"symbol", "AAPL.US,00700.HKEX,600000.SH"}, {"token", "tok+/=&%"}, {"top", "00700.HKEX,AAPL.US"}}, 7,
         "列表已变化", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        m_server->clearRequests();
        m_server->route("POST", c.path, HttpReply::json(c.body));
        // Planted so that a reply without a usable updated_time is seen to clear the old value.
        reply->updated_time = "stale";

        CReqOptional& request = c.take();
        request.token = token;
        request.symbols = c.symbols;
        request.tops = c.tops;
        // This is the code of the transfer, so it is 0 even where the back end answers status 7;
        // that number is checked in reply->status.
        EXPECT_EQ(Send(request), 0);

        ASSERT_EQ(m_server->requestCount(), 1);
        const HttpRequestRecord got = m_server->lastRequest();
        EXPECT_EQ(got.method, "POST");
        EXPECT_EQ(got.path, c.path);
        EXPECT_EQ(got.formItems(), c.form);
        EXPECT_EQ(reply->status, c.status);
        EXPECT_EQ(reply->message, c.message);
        EXPECT_EQ(reply->updated_time, c.updatedTime);
    }
}

TEST_F(OptionalMngCenterTest, ListsGetsWithTheTokenAndReplacesTheWholeList)
{
    const std::shared_ptr<CRspOptionalLists> lists = Registry()->GetResponse<CRspOptionalLists>().lock();
    ASSERT_TRUE(lists);
    EXPECT_FALSE(lists->HasOptional("00700", "HKEX"));

    struct Step
    {
        const char* label;
        QByteArray body;
        std::string updatedTime;
        std::string hash;
        Strings entries;
        Strings present; // "symbol/exchange" pairs HasOptional must find
        // Holds pairs from earlier lists, which must be gone, and pairs that split the same
        // letters elsewhere: "X/YZ" must not match the entry "XY/Z".
        Strings absent;
        int httpStatus = 200;
        int code = 0; // of SigResponse
    };
    // The order matters, as the steps fill the same reply object. Each step that should leave no
    // list follows one that left entries, so an empty result proves they were cleared. In the
    // first list the string and the 5 are dropped, while an object with wrongly typed members
    // stays: symbol 9 reads as empty and the entry is found as "/US".
    const Step steps[] = {
        {"first list",
         R"({"status":0,"data":{"updated_time":"t1","hash":"h1","list":[
              {"symbol":"00700","name":"腾讯控股","exchange":"HKEX","market":"HK","level":"2","ei":"100",
               "trade_able":"1","icon":{"level":"L","loan_percent":"70%"},"is_top":"1"},
              "not an object", 5,
              {"symbol":"XY","exchange":"Z","icon":"not an object","name":3},
              {"symbol":9,"exchange":"US","market":null}]}})",
         "t1", "h1",
         {"00700|腾讯控股|HKEX|HK|2|100|1|L|70%|1", "XY||Z|||||||", "||US|||||||"},
         {"00700/HKEX", "XY/Z", "/US"},
         {"X/YZ", "00700/HK", "0070/0HKEX", "AAPL/US"}},
        {"second list without updated_time replaces the first",
         R"({"status":0,"info":"ok","data":{"hash":"h2","list":[{"symbol":"AAPL","exchange":"US"}]}})", "", "h2",
         {"AAPL||US|||||||"}, {"AAPL/US"}, {"00700/HKEX", "XY/Z", "/US"}},
        {"list that is not an array", R"({"status":0,"data":{"updated_time":"t3","list":{"symbol":"AAPL"}}})", "t3",
         "", {}, {}, {"AAPL/US"}},
        {"third list", R"({"status":0,"data":{"list":[{"symbol":"MSFT","exchange":"US"}]}})", "", "",
         {"MSFT||US|||||||"}, {"MSFT/US"}, {}},
        {"failed reply leaves no list", R"({"status":5,"info":"系统繁忙"})", "", "", {}, {}, {"MSFT/US"}},
        {"fourth list", R"({"status":0,"data":{"updated_time":"t4","hash":"h4","list":[{"symbol":"TSLA","exchange":"US"}]}})",
         "t4", "h4", {"TSLA||US|||||||"}, {"TSLA/US"}, {}},
        {"failed transfer leaves no list either", R"({"status":0,"data":{"list":[{"symbol":"NVDA","exchange":"US"}]}})",
         "", "", {}, {}, {"TSLA/US", "NVDA/US"}, 500, QNetworkReply::InternalServerError},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.label);
        m_server->clearRequests();
        m_server->route("GET", "/optional/lists", HttpReply::json(step.body, step.httpStatus));

        CReqOptionalLists& request = Registry()->GetRequest<CReqOptionalLists>();
        request.token = "tok en+1";
        EXPECT_EQ(Send(request), step.code);
        // A failed transfer also puts its code into status. A refusal by the back end, such as
        // status 5, leaves SigResponse's code at 0 and is not checked here.
        if (step.code != 0) {
            EXPECT_EQ(lists->status, step.code);
        }

        ASSERT_EQ(m_server->requestCount(), 1);
        const HttpRequestRecord got = m_server->lastRequest();
        EXPECT_EQ(got.method, "GET");
        EXPECT_EQ(got.path, "/optional/lists");
        EXPECT_TRUE(got.body.isEmpty());
        // The body is empty, so the token travels in the query, where its space and plus sign must
        // survive.
        EXPECT_EQ(got.formItems(), FormItems({{"token", "tok en+1"}}));

        EXPECT_EQ(lists->updated_time, step.updatedTime);
        EXPECT_EQ(lists->hash, step.hash);
        EXPECT_EQ(Describe(lists->optionals), step.entries);
        // The count reveals keys left over from an earlier list that the absent pairs do not name.
        EXPECT_EQ(lists->optional_keys.size(), step.present.size());
        for (const std::string& pair : step.present) {
            // Splits at the first slash; "/US" gives an empty symbol and the exchange "US".
            const auto slash = pair.find('/');
            EXPECT_TRUE(lists->HasOptional(pair.substr(0, slash), pair.substr(slash + 1))) << pair;
        }
        for (const std::string& pair : step.absent) {
            const auto slash = pair.find('/');
            EXPECT_FALSE(lists->HasOptional(pair.substr(0, slash), pair.substr(slash + 1))) << pair;
        }
    }
}

TEST_F(OptionalMngCenterTest, CallWithoutAConfiguredUrlReportsAnErrorAndIsDeleted)
{
    // Leaves out the watch-list section but keeps the server running, so a request sent there by
    // mistake would show in the count below.
    UseBackEnds(m_server->baseUrl(), "");
    CReqOptionalLists& lists = Registry()->GetRequest<CReqOptionalLists>();
    EXPECT_EQ(Send(lists), QNetworkReply::ProtocolUnknownError);
    CReqOptionalAdd& add = Registry()->GetRequest<CReqOptionalAdd>();
    EXPECT_EQ(Send(add), QNetworkReply::ProtocolUnknownError);
    EXPECT_EQ(m_server->requestCount(), 0);
}
