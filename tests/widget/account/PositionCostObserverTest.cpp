// The position-cost observers and their registry against the loopback trading back end: the
// shown instrument's position is found in the portfolio reply and its average cost emitted.
#include "AccountWorld.h"
#include "CBasePositionCostObserver.h"
#include "CGetTradeClientToken.h"
#include "CGlobalVar.h"
#include "CIBPositionCostObserver.h"
#include "CPositionCostCenter.h"
#include "CPositionCostIocMgr.h"
#include "CPositionCostObserver.h"
#include "CSTPositionCostObserver.h"
#include "DelayRequest.h"
#include "IocMatrix.h"
#include "TradeBackEnd.h"

#include <QJsonArray>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

using WidgetTrade::TradeBackEnd;

constexpr int kReplyMs = 300;

QJsonObject Product(const char* symbol, const char* exchange, const char* averageCost)
{
    return {{"symbol", symbol}, {"exchange", exchange}, {"avg_cost", averageCost}, {"qty", "100"}};
}

class PositionCostObserverTest : public ::testing::Test
{
protected:
    void SetUp() override { DelayRequest::getInstance()->setPause(std::chrono::milliseconds(50)); }
    void TearDown() override { CGlobalVar::GetInstance()->SetInstrument(instrument_key()); }

    // Shows the instrument, asks the observer and waits until the reply at the path has
    // been handled (a cost emitted, or for one that emits nothing a while); the costs it
    // emitted.
    QList<double> Ask(CBasePositionCostObserver& observer, const QByteArray& path, const QString& exchange,
                      const QString& code, bool emits = true)
    {
        CGlobalVar::GetInstance()->SetInstrument(instrument_key(exchange, code));
        QSignalSpy costs(&observer, &CBasePositionCostObserver::SigUpdatePositionCost);
        const int before = backEnd.At(path).size();
        observer.RequestData();
        EXPECT_TRUE(backEnd.WaitFor(path, before + 1));
        if (emits) {
            EXPECT_TRUE(QTest::qWaitFor([&] { return !costs.isEmpty(); }));
        }

        QTest::qWait(emits ? 50 : kReplyMs); // nothing (more) is emitted
        QList<double> seen;
        for (const QList<QVariant>& emitted : costs)
            seen << emitted.at(0).toDouble();
        return seen;
    }

    TradeBackEnd& backEnd = TradeBackEnd::Get();
};

TEST_F(PositionCostObserverTest, TheShownInstrumentsFirstPositionGivesTheCost)
{
    WidgetAccount::LogIn(backEnd, 0);
    backEnd.ServeJson("/portfolio", {{"products", QJsonArray{
                                         Product("0700", "HKEX", "1.5"),
                                         Product("00700", "HKEX", "388.2"),
                                         Product("80737", "HKEX", "5.25"),
                                         Product("080737", "HKEX", "9"),
                                         Product("AAPL", "US", "150.5"),
                                         Product("AAPL", "US", "160"),
                                         Product("00005", "hkex", "60"),
                                         Product("ODD", "US", "n/a"),
                                     }}});
    CPositionCostObserver observer;
    const struct
    {
        const char* exchange;
        const char* code;
        QList<double> costs;
    } cases[] = {
        {"HKSE", "0700", {388.2}},  // the five-digit trade form, never "0700"
        {"HKSE", "00700", {388.2}},
        {"HKSE", "80737", {5.25}},  // a five-digit code stays as it is
        {"hkse", "0700", {}},       // no trade market for a lower-case exchange
        {"NASDAQ", "AAPL", {150.5}}, // of two matches the first
        {"HKSE", "0005", {}},        // the back end's exchange is compared as it stands
        {"NYSE", "ODD", {0}},        // an average cost that is no number
        {"NYSE", "MSFT", {}},        // not held
        {"LSE", "AAPL", {}},         // an exchange without trade market
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.exchange) + " " + c.code);
        EXPECT_EQ(Ask(observer, "/portfolio", c.exchange, c.code, !c.costs.isEmpty()), c.costs);
    }
    // Asked with the login token alone, though the trade login gave a trade token.
    const QMap<QString, QString> form = backEnd.LastForm("/portfolio");
    EXPECT_EQ(form.value("token"), "login-tok");
    EXPECT_EQ(form.value("tradeToken"), "");
}

TEST_F(PositionCostObserverTest, EachReplyEmitsAtMostOnce)
{
    WidgetAccount::LogIn(backEnd, 1);
    backEnd.ServeJson("/portfolio", {{"products", QJsonArray{Product("00700", "HKEX", "388.2")}}});
    CPositionCostObserver observer;
    EXPECT_EQ(Ask(observer, "/portfolio", "HKSE", "0700"), QList<double>{388.2});
    EXPECT_EQ(Ask(observer, "/portfolio", "HKSE", "0700"), QList<double>{388.2});
}

TEST_F(PositionCostObserverTest, ARefusedOrFailedReplyEmitsNothing)
{
    WidgetAccount::LogIn(backEnd, 2);
    CIBPositionCostObserver observer;
    const QJsonObject data{{"products", QJsonArray{Product("00700", "HKEX", "388.2")}}};
    backEnd.ServeJson("/portfolioIB", data, 1, QStringLiteral("refused"));
    EXPECT_TRUE(Ask(observer, "/portfolioIB", "HKSE", "0700", false).isEmpty());
    backEnd.Serve("/portfolioIB", KestTest::HttpReply::json("{}", 500));
    EXPECT_TRUE(Ask(observer, "/portfolioIB", "HKSE", "0700", false).isEmpty());
    backEnd.ServeJson("/portfolioIB", data);
    EXPECT_EQ(Ask(observer, "/portfolioIB", "HKSE", "0700"), QList<double>{388.2});
    EXPECT_EQ(backEnd.LastForm("/portfolioIB").value("tradeToken"), "");
}

TEST_F(PositionCostObserverTest, TheSTObserverWaitsForTheTradeLogin)
{
    WidgetAccount::LogIn(backEnd, 3);
    backEnd.ServeJson("/portfolioST", {{"products", QJsonArray{Product("AAPL", "US", "150.5")}}});
    CSTPositionCostObserver observer;
    CGetTradeClientToken::GetInstance()->SetTradeClientToken(std::string());
    QSignalSpy costs(&observer, &CBasePositionCostObserver::SigUpdatePositionCost);
    observer.RequestData();
    QTest::qWait(300); // nothing is asked
    EXPECT_TRUE(backEnd.At("/portfolioST").isEmpty()) << "asked before the trade login";


    CGetTradeClientToken::GetInstance()->SetTradeClientToken("trade-tok");
    EXPECT_EQ(Ask(observer, "/portfolioST", "NASDAQ", "AAPL"), QList<double>{150.5});
    EXPECT_EQ(backEnd.LastForm("/portfolioST").value("token"), "login-tok");
}

TEST(PositionCostIocMgr, ResolvesExactlyItsRows)
{
    const CPositionCostIocMgr* mgr = CPositionCostIocMgr::GetInstance();
    ASSERT_EQ(mgr, CPositionCostIocMgr::GetInstance());
    ASSERT_EQ(CPositionCostIocMgr::SlotCount, 1);
    const std::vector<IocTest::SlotResolver> resolvers = {
        IocTest::ResolvesTo<CBasePositionCostObserver>(*mgr, PositionCost_Observer),
    };
    const IocTest::Matrix expected = {
        {{0, PositionCost_Observer}, "CPositionCostObserver"},
        {{1, PositionCost_Observer}, "CPositionCostObserver"},
        {{2, PositionCost_Observer}, "CIBPositionCostObserver"},
        {{3, PositionCost_Observer}, "CSTPositionCostObserver"},
    };
    IocTest::ExpectMatrix(CPositionCostIocMgr::Rows(), resolvers, expected);
}

// The center is made once per process: the account kind of its first use picks the
// observer, and a later change of broker keeps it. Other tests of this program may have made
// the center already, so the check runs in a fresh run of the program.
TEST(PositionCostCenterDeathTest, KeepsTheObserverOfTheFirstAccountKind)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            TradeBackEnd& backEnd = TradeBackEnd::Get();
            WidgetAccount::LogIn(backEnd, 3);
            CBasePositionCostObserver* observer = CPositionCostCenter::GetInstance()->GetPositionCostObserver();
            const bool made = qobject_cast<CSTPositionCostObserver*>(observer) && !observer->parent()
                              && observer->LoginReply().token == "login-tok";
            WidgetAccount::LogIn(backEnd, 0);
            const bool kept = CPositionCostCenter::GetInstance()->GetPositionCostObserver() == observer;
            std::fprintf(stderr, "made %d kept %d\n", int(made), int(kept));
            std::_Exit(made && kept ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "made 1 kept 1");
}

} // namespace
