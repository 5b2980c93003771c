// The stock-detail task: what it sends, where the answer goes, how it ends, and that the
// GUI thread keeps running while many are outstanding.
#include "CInstrumentCache.h"
#include "CInstrumentListQuoteObj.h"
#include "CRequestTask.h"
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
