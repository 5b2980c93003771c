// The ST account's stop-order observer against the loopback trading back end: the flags of
// the chosen symbol's waiting and stop-limit orders, and the record kept in place.
#include "AccountWorld.h"
#include "CGlobalSignal.h"
#include "CSTStopPlObserver.h"
#include "CTradeOperIocMgr.h"
#include "DelayRequest.h"
#include "GlobalSignalTypes.h"
#include "TradeBackEnd.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

using WidgetTrade::TradeBackEnd;

class STStopPlFlagsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        DelayRequest::getInstance()->setPause(std::chrono::milliseconds(50));
        WidgetAccount::LogIn(backEnd, 3);
        observer.reset(qobject_cast<CSTStopPlObserver*>(
            CTradeOperIocMgr::GetInstance()->Resolve<CBaseTradeObserver>(3, TradeOper_Observer)));
        ASSERT_NE(observer, nullptr);
        record = observer->PayloadAs<SStopProfitLoss>();
    }

    // Asks for the position's flags and waits until the reply has been handled: an accepted
    // one announces the flags; a refused one changes nothing, which a while shows.
    void Ask(int kind, bool tip, bool accepted = true)
    {
        QSignalSpy flags(CGlobalSignal::GetInstance(), &CGlobalSignal::Signal_PortfolIOSymbolST);
        const int before = backEnd.At("/portfolioSymbolST").size();
        observer->RequestPosition(instrument_key(QStringLiteral("HKSE"), QStringLiteral("00700")), kind, tip);
        ASSERT_TRUE(backEnd.WaitFor("/portfolioSymbolST", before + 1));
        if (accepted) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return !flags.isEmpty(); }));
        } else {
            QTest::qWait(300); // a refusal changes nothing
        }
 // a refusal changes nothing
    }

    void Choose(const char* exchange, const char* code, const char* quantity)
    {
        PostionInfo position;
        position.quantity = QLatin1String(quantity);
        emit CGlobalSignal::GetInstance()->Signal_TradePositionInfo(
            instrument_key(QLatin1String(exchange), QLatin1String(code)), position);
    }

    TradeBackEnd& backEnd = TradeBackEnd::Get();
    std::unique_ptr<CSTStopPlObserver> observer;
    SStopProfitLoss* record = nullptr;
};

TEST_F(STStopPlFlagsTest, PendingAndStopLimitFollowTheInstrumentKind)
{
    QSignalSpy symbolReplies(CGlobalSignal::GetInstance(), &CGlobalSignal::Signal_PortfolIOSymbolST);
    QSignalSpy tips(CGlobalSignal::GetInstance(), &CGlobalSignal::Signal_OrderAddTip);
    backEnd.ServeJson("/portfolioSymbolST", {{"has_pending_order", "0"},
                                             {"has_cfd_pending_order", "1"},
                                             {"has_stop_limit", "1"},
                                             {"has_cfd_stop_limit", "0"}});
    Ask(1, true);
    const QMap<QString, QString> form = backEnd.LastForm("/portfolioSymbolST");
    EXPECT_EQ(form.value("token"), "login-tok");
    EXPECT_EQ(form.value("symbol"), "00700");
    EXPECT_EQ(form.value("exchange"), "HKEX");
    EXPECT_TRUE(observer->HasPendingOrder());
    EXPECT_FALSE(observer->HasStopLimit());
    EXPECT_EQ(symbolReplies.count(), 1);
    EXPECT_EQ(tips.count(), 1);

    Ask(0, false);
    EXPECT_FALSE(observer->HasPendingOrder());
    EXPECT_TRUE(observer->HasStopLimitOrder());
    EXPECT_EQ(symbolReplies.count(), 2);
    EXPECT_EQ(tips.count(), 1) << "no tip was asked for";

    // A refused reply and a failed call leave the flags and send nothing.
    backEnd.ServeJson("/portfolioSymbolST", {{"has_stop_limit", "0"}}, 1, QStringLiteral("refused"));
    Ask(0, true, false);
    backEnd.Serve("/portfolioSymbolST", KestTest::HttpReply::json("{}", 500));
    Ask(0, true, false);

    EXPECT_TRUE(observer->HasStopLimit());
    EXPECT_EQ(symbolReplies.count(), 2);
    EXPECT_EQ(tips.count(), 1);

    // The tip still asked for comes with the next reply that arrives, once.
    backEnd.ServeJson("/portfolioSymbolST", {{"has_pending_order", "1"}});
    Ask(0, true);
    EXPECT_TRUE(observer->HasPendingOrder());
    EXPECT_FALSE(observer->HasStopLimit());
    EXPECT_EQ(symbolReplies.count(), 3);
    EXPECT_EQ(tips.count(), 2);
}

// The panels keep a pointer to the record: replies, positions and resets change it in place.
TEST_F(STStopPlFlagsTest, TheRecordKeepsItsAddress)
{
    backEnd.ServeJson("/portfolioSymbolST", {{"has_pending_order", "1"}});
    const SStopProfitLoss* const address = record;
    observer->ResetData();
    Ask(0, true);
    Choose("HKSE", "00700", "100");
    observer->SetQuantity(QStringLiteral("50"));
    observer->ResetData();
    Choose("NASDAQ", "AAPL", "-3");
    EXPECT_EQ(observer->PayloadAs<SStopProfitLoss>(), address);
    EXPECT_EQ(address->instrumentId, "AAPL.US");
    EXPECT_EQ(address->quantity, "3");
}

} // namespace
