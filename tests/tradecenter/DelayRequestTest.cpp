#include "CHttpDataComponent.h"
#include "CReqPortfolIO.h"
#include "CReqPortfolIOSymbol.h"
#include "CReqPortfolioIB.h"
#include "CReqPortfolioST.h"
#include "CReqPortfolioSymbolST.h"
#include "CReqTodayOrder.h"
#include "DelayRequest.h"
#include "HttpTestServer.h"
#include "TradeReplyJson.h"
#include "TradeTestSupport.h"

#include <QCoreApplication>
#include <QPointer>
#include <QProcess>
#include <QTest>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <vector>

using KestTest::HttpReply;
using KestTest::HttpRequestRecord;
using KestTest::HttpTestServer;
using TradeTest::CallWatch;
using namespace std::chrono_literals;

namespace {

using Form = QMap<QString, QString>;

std::shared_ptr<CHttpDataComponent> RegistryAt(const HttpTestServer& server)
{
    return TradeTest::RegistryAt(server.baseUrl().toStdString());
}

class DelayRequestTest : public ::testing::Test
{
protected:
    DelayRequestTest()
    {
        m_server.setFallback([](const HttpRequestRecord&) { return HttpReply::json(R"({"status":0,"data":{}})"); });
    }
    ~DelayRequestTest() override { DelayRequest::getInstance()->setPause(DelayRequest::kDefaultPause); }

    // The arrivals so far, by the token each carried.
    std::map<QString, HttpRequestRecord> ArrivalsByToken() const
    {
        std::map<QString, HttpRequestRecord> arrivals;
        for (const HttpRequestRecord& record : m_server.requests())
            arrivals.emplace(record.form().value("token"), record);
        return arrivals;
    }

    HttpTestServer m_server;
    std::shared_ptr<CHttpDataComponent> m_registry = RegistryAt(m_server);
};

} // namespace

TEST_F(DelayRequestTest, QueuedRequestsGoOneSecondApartInOrderAndADirectCallDoesNotWait)
{
    DelayRequest* sender = DelayRequest::getInstance();
    ASSERT_EQ(sender, DelayRequest::getInstance());
    ASSERT_TRUE(sender->isRunning());

    auto& first = m_registry->GetRequest<CReqPortfolIO>();
    first.token = "first";
    auto& second = m_registry->GetRequest<CReqPortfolioST>();
    second.token = "second";
    auto& third = m_registry->GetRequest<CReqPortfolIOSymbol>();
    third.token = "third";
    third.symbol = "00700";
    auto& direct = m_registry->GetRequest<CReqPortfolioSymbolST>();
    direct.token = "direct";
    CallWatch watches[] = {CallWatch(first), CallWatch(second), CallWatch(third), CallWatch(direct)};

    sender->registerReqObj(&first);
    sender->registerReqObj(&second);
    sender->registerReqObj(&third);
    third.exchange = "HKEX"; // the form is made when the request leaves the queue
    direct.Request();

    for (const CallWatch& watch : watches) {
        ASSERT_TRUE(watch.WaitEnded(15000));
        EXPECT_EQ(watch.code, 0) << watch.message;
    }
    ASSERT_EQ(m_server.requestCount(), 4);
    const auto arrivals = ArrivalsByToken();
    EXPECT_EQ(arrivals.at("first").path, "/portfolio");
    EXPECT_EQ(arrivals.at("first").form(), (Form{{"token", "first"}, {"tradeToken", ""}}));
    EXPECT_EQ(arrivals.at("second").form(), (Form{{"token", "second"}}));
    EXPECT_EQ(arrivals.at("third").form(), (Form{{"token", "third"}, {"symbol", "00700"}, {"exchange", "HKEX"}}));

    // The machine is shared: a release may come late, but never a whole pause early.
    const qint64 firstGap = arrivals.at("second").receivedMs - arrivals.at("first").receivedMs;
    const qint64 secondGap = arrivals.at("third").receivedMs - arrivals.at("second").receivedMs;
    EXPECT_GE(firstGap, 700);
    EXPECT_LE(firstGap, 3000);
    EXPECT_GE(secondGap, 700);
    EXPECT_LE(secondGap, 3000);
    EXPECT_LT(arrivals.at("direct").receivedMs, arrivals.at("second").receivedMs);
    EXPECT_LE(arrivals.at("direct").receivedMs, arrivals.at("first").receivedMs + 700);
}

// An urgent request goes with the next release, ahead of the ordinary ones waiting and
// behind the urgent ones queued before it; the pause between releases stays.
TEST_F(DelayRequestTest, UrgentRequestsGoAheadOfTheOrdinaryOnesWaiting)
{
    DelayRequest* sender = DelayRequest::getInstance();
    // Long enough that the first call has ended well within it on a loaded machine.
    sender->setPause(1500ms);
    const auto queue = [&](const char* token, bool urgent) {
        auto& request = m_registry->GetRequest<CReqPortfolIO>();
        request.token = token;
        auto watch = std::make_unique<CallWatch>(request);
        if (urgent)
            sender->registerUrgentReqObj(&request);
        else
            sender->registerReqObj(&request);
        return watch;
    };
    // Released at once; the others wait through the pause that follows it.
    const std::unique_ptr<CallWatch> first = queue("first", false);
    ASSERT_TRUE(first->WaitEnded(15000));
    std::vector<std::unique_ptr<CallWatch>> watches;
    watches.push_back(queue("second", false));
    watches.push_back(queue("third", false));
    watches.push_back(queue("urgent1", true));
    watches.push_back(queue("urgent2", true));
    for (const auto& watch : watches)
        ASSERT_TRUE(watch->WaitEnded(15000));

    QStringList order;
    for (const HttpRequestRecord& record : m_server.requests())
        order << record.form().value("token");
    EXPECT_EQ(order, QStringList({"first", "urgent1", "urgent2", "second", "third"}));
    const auto arrivals = ArrivalsByToken();
    EXPECT_GE(arrivals.at("urgent2").receivedMs - arrivals.at("urgent1").receivedMs, 1000);
    EXPECT_GE(arrivals.at("second").receivedMs - arrivals.at("urgent2").receivedMs, 1000);
}

TEST_F(DelayRequestTest, DeletedRepeatedAndForeignRequestsCauseNothing)
{
    DelayRequest* sender = DelayRequest::getInstance();
    sender->setPause(300ms);
    // The first answer is held back, so that the first request is still in flight when
    // it is queued once more.
    m_server.route("POST", "/portfolio", [](const HttpRequestRecord&) {
        HttpReply reply = HttpReply::json(R"({"status":0,"data":{}})");
        reply.delayMs = 1500;
        return reply;
    });

    auto& kept = m_registry->GetRequest<CReqPortfolIO>();
    kept.token = "kept";
    auto& deleted = m_registry->GetRequest<CReqPortfolioIB>();
    deleted.token = "deleted";
    auto& foreign = m_registry->GetRequest<CReqTodayOrder>(); // cannot send itself on release
    foreign.token = "foreign";
    auto& last = m_registry->GetRequest<CReqPortfolioST>();
    last.token = "last";
    CallWatch keptWatch(kept);
    CallWatch lastWatch(last);
    QPointer<CHttpRequest> deletedGuard(&deleted);

    sender->registerReqObj(&kept);
    sender->registerReqObj(&kept);
    sender->registerReqObj(&deleted);
    sender->registerReqObj(&foreign);
    sender->registerReqObj(&last);
    sender->registerReqObj(nullptr);
    m_registry->RemoveRequest(&deleted);
    ASSERT_TRUE(QTest::qWaitFor([&deletedGuard] { return deletedGuard.isNull(); }, 5000));

    ASSERT_TRUE(m_server.waitForRequests(1, 5000));
    sender->registerReqObj(&kept); // released again while its reply is awaited
    ASSERT_TRUE(keptWatch.WaitEnded(15000));
    ASSERT_TRUE(lastWatch.WaitEnded(15000));
    QTest::qWait(1000); // room for anything that should not come

    const auto arrivals = ArrivalsByToken();
    EXPECT_EQ(m_server.requestCount(), 2);
    EXPECT_EQ(arrivals.count("kept"), 1u);
    EXPECT_EQ(arrivals.count("last"), 1u);
    EXPECT_EQ(keptWatch.responses, 1);
    EXPECT_LT(arrivals.at("kept").receivedMs, arrivals.at("last").receivedMs);
    m_registry->RemoveRequest(&foreign);
}

// The sender's thread ends with the application object, even in the middle of a pause.
// Checked in a child run of this program, which leaves with a request just released.
TEST(DelayRequestAtExit, TheSenderThreadEndsWithTheApplication)
{
    static const char* const kChildVariable = "KEST_DELAY_REQUEST_EXIT_CHILD";
    if (qEnvironmentVariableIsSet(kChildVariable)) {
        // Runs after the sender's own clean-up, which the application calls in reverse order.
        qAddPostRoutine([] {
            std::printf("sender finished: %d\n", DelayRequest::getInstance()->isFinished() ? 1 : 0);
            std::fflush(stdout);
        });
        HttpTestServer server;
        server.setFallback([](const HttpRequestRecord&) { return HttpReply::json(R"({"status":0})"); });
        auto registry = RegistryAt(server);
        DelayRequest* sender = DelayRequest::getInstance();
        sender->setPause(60s);
        auto& request = registry->GetRequest<CReqPortfolioST>();
        CallWatch watch(request);
        sender->registerReqObj(&request);
        ASSERT_TRUE(watch.WaitEnded(10000));
        return;
    }

    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(kChildVariable, "1");
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {"--gtest_filter=DelayRequestAtExit.TheSenderThreadEndsWithTheApplication"});
    ASSERT_TRUE(child.waitForFinished(30000)) << "the child did not end";
    const QByteArray output = child.readAll();
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(child.exitCode(), 0) << output.constData();
    EXPECT_TRUE(output.contains("sender finished: 1")) << output.constData();
}
