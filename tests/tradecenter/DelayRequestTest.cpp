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

// A release takes the oldest request of the first lane holding one: the account's figures,
// then an instrument's, then the rest; the pause between releases stays.
TEST_F(DelayRequestTest, LanesAreReleasedAccountFirstThenInstrumentsThenTheRest)
{
    using Lane = DelayRequest::Lane;
    DelayRequest* sender = DelayRequest::getInstance();
    // Long enough that the first call has ended well within it on a loaded machine.
    sender->setPause(1500ms);
    const auto queue = [&](const char* token, Lane lane) {
        auto& request = m_registry->GetRequest<CReqPortfolIO>();
        request.token = token;
        auto watch = std::make_unique<CallWatch>(request);
        if (lane == Lane::Ordinary)
            sender->registerReqObj(&request);
        else
            EXPECT_EQ(sender->registerReqObj(&request, lane, {token}), &request);
        return watch;
    };
    // Released at once; the others wait through the pause that follows it.
    const std::unique_ptr<CallWatch> first = queue("first", Lane::Ordinary);
    ASSERT_TRUE(first->WaitEnded(15000));
    std::vector<std::unique_ptr<CallWatch>> watches;
    watches.push_back(queue("second", Lane::Ordinary));
    watches.push_back(queue("symbol1", Lane::Instrument));
    watches.push_back(queue("third", Lane::Ordinary));
    watches.push_back(queue("account", Lane::Account));
    watches.push_back(queue("symbol2", Lane::Instrument));
    for (const auto& watch : watches)
        ASSERT_TRUE(watch->WaitEnded(15000));

    QStringList order;
    for (const HttpRequestRecord& record : m_server.requests())
        order << record.form().value("token");
    EXPECT_EQ(order, QStringList({"first", "account", "symbol1", "symbol2", "second", "third"}));
    const auto arrivals = ArrivalsByToken();
    EXPECT_GE(arrivals.at("symbol1").receivedMs - arrivals.at("account").receivedMs, 1000);
    EXPECT_GE(arrivals.at("symbol2").receivedMs - arrivals.at("symbol1").receivedMs, 1000);
}

// Every order panel and stop observer asks again on each order push: a burst asks each
// question once. While a request of a class waits under a key, later ones of that class and
// key join it (made only when none waits), every asker hears the one answer, and a join from
// an earlier lane moves it up. Another class, another key, or a request already released is
// another question.
TEST_F(DelayRequestTest, ABurstOfPushesLeavesOneRequestPerKindAndKeyWaiting)
{
    using Lane = DelayRequest::Lane;
    DelayRequest* sender = DelayRequest::getInstance();
    sender->setPause(1500ms);
    std::map<QString, int> made;
    std::map<QString, int> heard;
    QObject listener;
    // A panel's question on one instrument, as the senders and the stop observer ask it.
    const auto askSymbol = [&](const char* panel, const char* token, const char* symbol) {
        CReqPortfolioSymbolST& request = sender->queueOnce<CReqPortfolioSymbolST>(
            Lane::Instrument, {token, symbol, "HKEX"}, [&]() -> CReqPortfolioSymbolST& {
                ++made[QString::fromLatin1(symbol)];
                auto& fresh = m_registry->GetRequest<CReqPortfolioSymbolST>();
                fresh.token = token;
                fresh.symbol = symbol;
                fresh.exchange = "HKEX";
                return fresh;
            });
        QObject::connect(&request, &CHttpRequest::SigResponse, &listener,
                         [&heard, who = QStringLiteral("%1/%2").arg(panel, symbol)] { ++heard[who]; });
    };
    // The account's question, made before asking, as the account observers make it.
    const auto askAccount = [&](Lane lane) {
        auto& request = m_registry->GetRequest<CReqPortfolioST>();
        request.token = "acct";
        CHttpRequest* asked = sender->registerReqObj(&request, lane, {"acct"});
        if (asked != &request)
            m_registry->RemoveRequest(&request);
        return asked;
    };

    // In flight while the burst comes: never joined.
    CHttpRequest* inFlight = askAccount(Lane::Account);
    CallWatch inFlightWatch(*qobject_cast<CTradeRequest*>(inFlight));
    ASSERT_TRUE(inFlightWatch.WaitEnded(15000));

    CHttpRequest* listed = askAccount(Lane::Ordinary); // a list asked first
    QPointer<CHttpRequest> account(listed);
    constexpr int kPushes = 5;
    for (int push = 0; push < kPushes; ++push) {
        for (const char* panel : {"page", "fast", "stop"}) {
            askSymbol(panel, "tok", "00700");
            askSymbol(panel, "tok", "00005");
        }
        EXPECT_EQ(askAccount(Lane::Account), listed);
    }
    askSymbol("other login", "tok2", "00700");
    auto& otherKind = m_registry->GetRequest<CReqPortfolIOSymbol>();
    otherKind.token = "tok";
    otherKind.symbol = "00700";
    otherKind.exchange = "HKEX";
    CallWatch otherKindWatch(otherKind);
    EXPECT_EQ(sender->registerReqObj(&otherKind, Lane::Instrument, {"tok", "00700", "HKEX"}), &otherKind);

    EXPECT_EQ(made, (std::map<QString, int>{{"00005", 1}, {"00700", 2}}));
    ASSERT_TRUE(otherKindWatch.WaitEnded(15000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return account.isNull(); }, 15000));
    QTest::qWait(300); // room for anything that should not come

    QStringList order;
    for (const HttpRequestRecord& record : m_server.requests())
        order << QStringLiteral("%1 %2 %3").arg(QString::fromLatin1(record.path), record.form().value("token"),
                                                record.form().value("symbol"));
    // The list's question went up with the account's; one per instrument followed.
    EXPECT_EQ(order, QStringList({"/portfolioST acct ", "/portfolioST acct ", "/portfolioSymbolST tok 00700",
                                  "/portfolioSymbolST tok 00005", "/portfolioSymbolST tok2 00700",
                                  "/portfolioSymbol tok 00700"}));
    for (const char* panel : {"page", "fast", "stop"})
        for (const char* symbol : {"00700", "00005"})
            EXPECT_EQ(heard[QStringLiteral("%1/%2").arg(panel, symbol)], kPushes) << panel << " " << symbol;
    EXPECT_EQ(heard[QStringLiteral("other login/00700")], 1);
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
