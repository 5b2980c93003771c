// The stock-detail task: what it sends, where the answer goes, how it ends, and that the
// GUI thread keeps running while many are outstanding.
#include "CInstrumentCache.h"
#include "CInstrumentListQuoteObj.h"
#include "CRequestTask.h"
#include "CTradeHandicapReqObj.h"
#include "ListQuoteLoopback.h"
#include "MarketTables.h"
#include "QStringPrint.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace {

using KestTest::HttpReply;
using KestTest::HttpRequestRecord;
using QuoteCenterTest::ListQuoteLoopback;

// What the owners of the tasks were told, kept apart from them so that it outlives them.
struct Answers
{
    int calls = 0;
    bool allOnGuiThread = true;
    QStringList shown; // "<exchange> <code> <detail name>" of quote_signal_stock_detail
};

// A list-quote object serving a chosen instrument, that writes its stock-detail calls down.
class Owner : public CInstrumentListQuoteObj
{
public:
    Owner(Answers* answers, const instrument_key& served) : m_answers(answers)
    {
        m_servedKey = served;
        connect(this, &CRequestObj::quote_signal_stock_detail, [answers](CStockShowInfo* info, const VornQtQuoteDataCenterCommonInfo& c) {
            answers->shown << QStringLiteral("%1 %2 %3").arg(QString::fromStdString(c.exchange), QString::fromStdString(c.code),
                                                             QString::fromStdString(info->m_detail.name));
        });
    }
    void SltStokDetail() override
    {
        ++m_answers->calls;
        m_answers->allOnGuiThread = m_answers->allOnGuiThread && QThread::currentThread() == qApp->thread();
        CInstrumentListQuoteObj::SltStokDetail();
    }

    // Starts a task for the key, as the statistics stage does.
    void Ask(const instrument_key& key, int timeoutMs = CRequestTask::kDefaultTimeoutMs)
    {
        (new CRequestTask(this, key, timeoutMs))->run();
    }

private:
    Answers* m_answers;
};

// A handicap-like object following a chosen instrument, writing down what it shows.
class FollowOwner : public CTradeHandicapReqObj
{
public:
    FollowOwner(Answers* answers, const instrument_key& followed)
    {
        m_strExchange = followed.exchange;
        m_strCode = followed.code;
        connect(this, &CRequestObj::quote_signal_stock_detail, [answers](CStockShowInfo* info, const VornQtQuoteDataCenterCommonInfo& c) {
            answers->shown << QStringLiteral("%1 %2 %3").arg(QString::fromStdString(c.exchange), QString::fromStdString(c.code),
                                                             QString::fromStdString(info->m_detail.name));
        });
    }
    void Ask(const instrument_key& key) { (new CRequestTask(this, key))->run(); }
};

class RequestTask : public ListQuoteLoopback
{
public:
    void SetUp() override
    {
        ListQuoteLoopback::SetUp();
        LogIn(QByteArray("2"));
    }
    void TearDown() override
    {
        EXPECT_TRUE(WaitFor([] { return CRequestTask::Outstanding() == 0; }));
        ListQuoteLoopback::TearDown();
    }

    // The back end answers stock-detail calls with body after delayMs.
    void AnswerDetail(const QByteArray& body, int delayMs = 0)
    {
        backEnd.route("POST", kDetailPath, [body, delayMs](const HttpRequestRecord&) {
            HttpReply reply = HttpReply::json(body);
            reply.delayMs = delayMs;
            return reply;
        });
    }

    Answers answers;
};

TEST_F(RequestTask, PostsTheMarketCodeAndShowsTheAnswerOnTheGuiThread)
{
    const instrument_key key("HKSE", "0700");
    CInstrumentCache::GetInstance()->Create(key);
    const std::size_t tableSize = ExchangeMarketMap.size();
    Owner owner(&answers, key);
    owner.Ask(key);
    EXPECT_EQ(CRequestTask::Outstanding(), 1);
    ASSERT_TRUE(WaitFor([&] { return answers.calls == 1 && CRequestTask::Outstanding() == 0; }));
    EXPECT_TRUE(answers.allOnGuiThread);
    EXPECT_EQ(answers.shown, QStringList{"HKSE 0700 Name-0700"});
    const CInstrumentInfo* entry = CInstrumentCache::GetInstance()->Find("HKSE", "0700");
    EXPECT_TRUE(entry->m_hasStockDetail);
    EXPECT_EQ(entry->m_stockDetail.m_detail.name, "Name-0700");

    // Read back by a standard form decoder: the token's "&", "=", "+" and "%" stay its own.
    const QList<HttpRequestRecord> calls = DetailCalls("0700");
    ASSERT_EQ(calls.size(), 1);
    EXPECT_EQ(calls[0].method, "POST");
    EXPECT_EQ(calls[0].form(), (QMap<QString, QString>{{"exchange", "HKEX"}, {"symbol", "0700"}, {"token", kToken}}));

    // An exchange the table lacks sends the empty market code and adds no row.
    const instrument_key unknown("XETRA", "SAP");
    CInstrumentCache::GetInstance()->Create(unknown);
    Owner other(&answers, unknown);
    other.Ask(unknown);
    ASSERT_TRUE(WaitFor([&] { return answers.calls == 2; }));
    ASSERT_EQ(DetailCalls("SAP").size(), 1);
    EXPECT_EQ(DetailCalls("SAP")[0].form().value("exchange", "absent"), "");
    EXPECT_EQ(ExchangeMarketMap.size(), tableSize);
    EXPECT_FALSE(ExchangeMarketMap.contains("XETRA"));
}

// The cache entry an instrument's views share keeps its good record, and no view is told,
// when an answer fails or belongs to an instrument the object no longer shows.
TEST_F(RequestTask, AFailedOrStaleAnswerLeavesTheSharedRecordAndTellsNoView)
{
    struct Case
    {
        const char* name;
        std::optional<HttpReply> reply; // none: the usual accepted answer
        bool stale;                     // the object shows another instrument when it comes
        bool follow;                    // a handicap-like object instead of a list row
    };
    const QList<Case> cases = {
        {"refused status", HttpReply::json(R"({"status":5,"info":"busy"})"), false, false},
        {"server error", HttpReply::json(R"({"status":0,"data":{"name":"x"}})", 500), false, false},
        {"not JSON", HttpReply::json("<html>"), false, false},
        {"dropped connection", HttpReply::dropped(), false, false},
        {"accepted, for an instrument no longer shown", std::nullopt, true, false},
        {"refused status, followed instrument", HttpReply::json(R"({"status":5,"info":"busy"})"), false, true},
        {"accepted, for an instrument no longer followed", std::nullopt, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A good record first, as an earlier answer left it.
        AnswerDetailsByName();
        const instrument_key kept("HKSE", Fresh("K"));
        CInstrumentCache::GetInstance()->Create(kept);
        {
            Answers first;
            Owner owner(&first, kept);
            owner.Ask(kept);
            ASSERT_TRUE(WaitFor([&] { return first.shown.size() == 1; }));
        }
        ASSERT_EQ(CInstrumentCache::GetInstance()->Find(kept.exchange, kept.code)->m_stockDetail.m_detail.name,
                  ("Name-" + kept.code).toStdString());

        if (c.reply)
            backEnd.route("POST", kDetailPath, [reply = *c.reply](const HttpRequestRecord&) { return reply; });
        const instrument_key asked = c.stale ? instrument_key("HKSE", Fresh("A")) : kept;
        CInstrumentCache::GetInstance()->Create(asked);
        answers = Answers();
        if (c.follow) {
            FollowOwner owner(&answers, kept);
            owner.Ask(asked);
            ASSERT_TRUE(WaitFor([&] { return DetailCalls(asked.code).size() == (c.stale ? 1 : 2); }));
            EXPECT_TRUE(WaitFor([] { return CRequestTask::Outstanding() == 0; }));
            QTest::qWait(50); // nothing is shown late

            EXPECT_TRUE(answers.shown.isEmpty()) << answers.shown.join('|').toStdString();
        } else {
            Owner owner(&answers, kept);
            owner.Ask(asked);
            ASSERT_TRUE(WaitFor([&] { return answers.calls == 1; }));
            EXPECT_TRUE(answers.shown.isEmpty()) << answers.shown.join('|').toStdString();
        }
        EXPECT_EQ(CInstrumentCache::GetInstance()->Find(kept.exchange, kept.code)->m_stockDetail.m_detail.name,
                  ("Name-" + kept.code).toStdString());
        if (c.stale) {
            EXPECT_FALSE(CInstrumentCache::GetInstance()->Find(asked.exchange, asked.code)->m_hasStockDetail);
        }
    }
}

TEST_F(RequestTask, EndsWithoutAnAnswerOnAnInvalidTokenASilentServerOrAGoneOwner)
{
    struct Case
    {
        const char* name;
        QByteArray body;
        int delayMs;
        int guardMs;
        bool destroyOwner;
    };
    const QList<Case> cases = {
        {"invalid token (1001): no reply, the request is deleted", R"({"status":1001,"info":"token expired"})", 0, 30000, false},
        {"a server that never answers: the guard ends the task", R"({"status":0,"data":{}})", 60000, 300, false},
        {"the owner destroyed mid-flight gets nothing", R"({"status":0,"data":{"name":"late"}})", 500, 30000, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AnswerDetail(c.body, c.delayMs);
        const instrument_key key("HKSE", Fresh("T"));
        CInstrumentCache::GetInstance()->Create(key);
        answers = Answers();
        auto* owner = new Owner(&answers, key);
        owner->Ask(key, c.guardMs);
        ASSERT_TRUE(WaitFor([&] { return DetailCalls(key.code).size() == 1; }));
        if (c.destroyOwner)
            delete owner;
        EXPECT_TRUE(WaitFor([] { return CRequestTask::Outstanding() == 0; }, 10000));
        // Nothing arrives later either.
        QTest::qWait(c.destroyOwner ? 700 : 100);
        EXPECT_EQ(answers.calls, 0);
        EXPECT_TRUE(answers.shown.isEmpty());
        if (!c.destroyOwner)
            delete owner;
    }
}

TEST_F(RequestTask, SixtyOutstandingTasksLeaveTheGuiThreadRunning)
{
    AnswerDetail(R"({"status":0,"data":{"name":"n"}})", 1000);
    const instrument_key key("NASDAQ", Fresh("S"));
    CInstrumentCache::GetInstance()->Create(key);
    Owner owner(&answers, key);

    int ticks = 0;
    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer, &QTimer::timeout, [&ticks] { ++ticks; });
    timer.start(50);
    for (int i = 0; i < 60; ++i)
        owner.Ask(instrument_key("NASDAQ", QStringLiteral("%1-%2").arg(key.code).arg(i)));
    EXPECT_EQ(CRequestTask::Outstanding(), 60);

    // All sixty are outstanding for the server's second; the timer runs meanwhile.
    ASSERT_TRUE(WaitFor([&] { return backEnd.requestCount() >= 61; }));
    const int ticksWhileOutstanding = ticks;
    ASSERT_TRUE(WaitFor([&] { return answers.calls == 60 && CRequestTask::Outstanding() == 0; }));
    // At least a second passes between the last call's arrival and its answer: about twenty
    // ticks when nothing blocks.
    EXPECT_GE(ticks - ticksWhileOutstanding, 10);
    EXPECT_TRUE(answers.allOnGuiThread);
}

} // namespace
