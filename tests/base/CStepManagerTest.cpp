/*
 * Drives the step history of the process-wide CStepManager and checks the current step, the
 * previous step and the signals after each action. The fixture resets the shared instance before
 * each test, and a recorder on Signal_StepChange notes each announced step with what GetPreStep
 * answers at that moment. A table of histories and actions feeds the main test. Others let a
 * receiver change the history during the signal, check the market value and the relayed signals,
 * or look at the initial state in a new process.
 */
#include "CStepManager.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

// The three stock steps differ only in the second number, the period, which GoFurther moves on.
// kMulti and kMulti2 are the steps GoBack passes over.
const PageConf kQuotes{0, 10, 2, 2, 3, 0};
const PageConf kStockMin{1, 0, 2, 2, 3, 5};
const PageConf kStockDay{1, 6, 2, 2, 3, 5};
const PageConf kStockYear{1, 9, 2, 2, 3, 5};
const PageConf kMulti{3, 4, 1, 0, 1, 5};
const PageConf kMulti2{3, 2, 0, 1, 2, 5};
const PageConf kTick{2, 10, 2, 2, 3, 5};

std::string show(const PageConf& c)
{
    // Six 32-bit numbers of at most 11 characters, five commas, two braces and the final zero need
    // 74 bytes.
    char text[96];
    std::snprintf(text, sizeof text, "{%d,%d,%d,%d,%d,%d}", c.pageType, c.period, c.contentType,
                  c.columnPeriodType, c.columnType, c.extra);
    return text;
}

std::string show(const std::optional<PageConf>& c)
{
    return c ? show(*c) : std::string("none");
}

std::optional<PageConf> preStep(CStepManager* m)
{
    // If GetPreStep answered true without filling its argument, the -7s would match no expected
    // step and the comparison would fail.
    PageConf pre{-7, -7, -7, -7, -7, -7};
    if (!m->GetPreStep(pre))
        return std::nullopt;
    return pre;
}

// One delivery of Signal_StepChange with what a receiver could see at that moment.
struct Emitted
{
    PageConf step;
    std::optional<PageConf> preDuringSignal;
    bool operator==(const Emitted& o) const { return step == o.step && preDuringSignal == o.preDuringSignal; }
};

// GoogleTest finds this overload through the argument's namespace and uses it in failure messages
// for the emitted lists.
void PrintTo(const Emitted& e, std::ostream* os)
{
    *os << show(e.step) << " pre " << show(e.preDuringSignal);
}

enum class Action { GoBack, GoFurther, GoFirstStep, ResetStep };

class StepManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m = CStepManager::GetInstance();
        // ResetStep drops the history but keeps the current step, so a test has to record its own
        // steps before it checks GetCurStep.
        m->ResetStep();
        m->SetCurMarket(EMarkeType_None);
    }

    void record()
    {
        // The receiver lives in the thread that emits, so the lambda runs inside the emission,
        // before GoStep or GoBack returns. That is why preStep sees the history as it stands in
        // the middle of the change.
        QObject::connect(m, &CStepManager::Signal_StepChange, &receiver,
                         [this](const PageConf& step) { emitted.push_back({step, preStep(m)}); });
    }

    void run(Action a)
    {
        switch (a) {
        case Action::GoBack: m->GoBack(); break;
        case Action::GoFurther: m->GoFurther(); break;
        case Action::GoFirstStep: m->GoFirstStep(); break;
        case Action::ResetStep: m->ResetStep(); break;
        }
    }

    CStepManager* m = nullptr;
    QObject receiver;   // disconnects the recorder when the test ends
    std::vector<Emitted> emitted;
};

struct HistoryCase
{
    const char* name;
    std::vector<PageConf> history;       // recorded with GoStep, oldest first
    std::vector<Action> actions;
    std::vector<Emitted> expectEmitted;  // in order
    PageConf expectCurrent;
    std::optional<PageConf> expectPre;   // GetPreStep afterwards; none = false
};

// Each emitted pair holds the announced step and the previous step seen during the signal. In the
// first case GoBack leaves kStockDay: while it is still recorded last, kStockMin is both announced
// and previous; once GoBack returns, the previous step is kQuotes. After GoFirstStep the history
// still ends in kStockMin, so kQuotes is both current and previous.
const HistoryCase kHistoryCases[] = {
    {"back to the previous step, announced while the left step is still recorded",
     {kQuotes, kStockMin, kStockDay}, {Action::GoBack},
     {{kStockMin, kStockMin}}, kStockMin, kQuotes},
    {"back passes over multi-period steps without announcing them",
     {kQuotes, kMulti, kStockDay}, {Action::GoBack},
     {{kQuotes, kQuotes}}, kQuotes, std::nullopt},
    {"back passes over several multi-period steps in a row",
     {kQuotes, kStockMin, kMulti, kMulti2, kTick}, {Action::GoBack},
     {{kStockMin, kStockMin}}, kStockMin, kQuotes},
    {"back with one step does nothing",
     {kQuotes}, {Action::GoBack}, {}, kQuotes, std::nullopt},
    {"back twice walks the history down to its first step",
     {kQuotes, kStockMin, kTick}, {Action::GoBack, Action::GoBack, Action::GoBack},
     {{kStockMin, kStockMin}, {kQuotes, kQuotes}}, kQuotes, std::nullopt},
    {"forward on a stock page steps the period and records the step",
     {kQuotes, kStockDay}, {Action::GoFurther},
     {{PageConf{1, 7, 2, 2, 3, 5}, kStockDay}}, PageConf{1, 7, 2, 2, 3, 5}, kStockDay},
    {"forward after the last period wraps to the minute chart",
     {kQuotes, kStockYear}, {Action::GoFurther},
     {{kStockMin, kStockYear}}, kStockMin, kStockYear},
    {"forward then back returns to the period left",
     {kQuotes, kStockDay}, {Action::GoFurther, Action::GoBack},
     {{PageConf{1, 7, 2, 2, 3, 5}, kStockDay}, {kStockDay, kStockDay}}, kStockDay, kQuotes},
    {"forward on the quote lists does nothing",
     {kStockMin, kQuotes}, {Action::GoFurther}, {}, kQuotes, kStockMin},
    {"forward on the multi-period view does nothing",
     {kQuotes, kMulti}, {Action::GoFurther}, {}, kMulti, kQuotes},
    {"first step is announced and the history kept",
     {kQuotes, kStockMin}, {Action::GoFirstStep},
     {{kQuotes, kQuotes}}, kQuotes, kQuotes},
    {"reset forgets the history but not the current step",
     {kQuotes, kStockMin}, {Action::ResetStep}, {}, kStockMin, std::nullopt},
    {"back and first step after a reset do nothing",
     {kQuotes, kStockMin}, {Action::ResetStep, Action::GoBack, Action::GoFirstStep}, {}, kStockMin,
     std::nullopt},
};

TEST_F(StepManagerTest, HistoryTable)
{
    for (const HistoryCase& c : kHistoryCases) {
        SCOPED_TRACE(c.name);
        m->ResetStep();
        emitted.clear();
        // Without this, each case would add one more recorder and every announcement would be
        // noted several times.
        QObject::disconnect(m, nullptr, &receiver, nullptr);
        for (const PageConf& step : c.history)
            m->GoStep(step);
        // Connected only after the history is laid down, so that the signals of those GoStep calls
        // stay out of the emitted list.
        record();
        for (Action a : c.actions)
            run(a);

        EXPECT_EQ(emitted, c.expectEmitted);
        EXPECT_EQ(show(m->GetCurStep()), show(c.expectCurrent));
        EXPECT_EQ(show(preStep(m)), show(c.expectPre));
        // CanGoBack has to agree with GetPreStep: true exactly when a previous step exists.
        EXPECT_EQ(m->CanGoBack(), c.expectPre.has_value());
    }
}

TEST_F(StepManagerTest, GoStepAnnouncesTheNewStepWithThePreviousOneRecorded)
{
    // Connected before the first GoStep, unlike in the table test, because here the announcements
    // of GoStep itself are checked.
    record();
    m->GoStep(kQuotes);
    m->GoStep(kStockMin);
    m->GoStep(kTick);
    const std::vector<Emitted> expected{{kQuotes, std::nullopt}, {kStockMin, kQuotes}, {kTick, kStockMin}};
    EXPECT_EQ(emitted, expected);
    EXPECT_EQ(m->GetCurStep(), kTick);
}

// A page reacting to the step change may record or reset steps itself; going back
// must neither crash nor remove the receiver's step.
TEST_F(StepManagerTest, ReceiversMayChangeTheHistoryDuringBack)
{
    const struct
    {
        const char* name;
        std::function<void()> react;
        PageConf expectCurrent;
        std::optional<PageConf> expectPre;
    } cases[] = {
        {"receiver resets the history", [this] { m->ResetStep(); }, kStockMin, std::nullopt},
        {"receiver records a step of its own", [this] { m->GoStep(kStockDay); }, kStockDay, kStockMin},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The lambda of the case before refers to locals that no longer exist, so it must be
        // disconnected before GoStep emits again.
        QObject::disconnect(m, nullptr, &receiver, nullptr);
        m->ResetStep();
        for (const PageConf& step : {kQuotes, kStockMin, kTick})
            m->GoStep(step);
        bool reacted = false;
        QObject::connect(m, &CStepManager::Signal_StepChange, &receiver, [&](const PageConf&) {
            // A GoStep made by the reaction emits the same signal and re-enters this lambda;
            // without the flag it would recurse without end.
            if (!reacted) {
                reacted = true;
                c.react();
            }
        });
        m->GoBack();
        EXPECT_EQ(show(m->GetCurStep()), show(c.expectCurrent));
        EXPECT_EQ(show(preStep(m)), show(c.expectPre));
    }
}

TEST_F(StepManagerTest, CurrentMarketIsStoredWithoutASignal)
{
    QSignalSpy marketSpy(m, &CStepManager::Signal_Market_Change);
    QSignalSpy stepSpy(m, &CStepManager::Signal_StepChange);
    // Each market differs from the one set before it, starting from the None of SetUp, so every
    // call is a real change that could have emitted.
    for (EMarkeType market : {EMarkeType_FeaturedUS, EMarkeType_Optional, EMarkeType_None}) {
        m->SetCurMarket(market);
        EXPECT_EQ(m->GetCurMarket(), market);
    }
    EXPECT_EQ(marketSpy.count(), 0);
    EXPECT_EQ(stepSpy.count(), 0);
}

// The GUI parts relay these through the manager; receivers get the arguments as sent.
TEST_F(StepManagerTest, RelaysQuoteListAndMarketSignals)
{
    QSignalSpy gotoSpy(m, &CStepManager::Signal_Goto_QuoteList);
    QSignalSpy marketSpy(m, &CStepManager::Signal_Market_Change);
    emit m->Signal_Goto_QuoteList(5, 20);
    emit m->Signal_Market_Change(EMarkeType_ChinaConcept);
    ASSERT_EQ(gotoSpy.count(), 1);
    EXPECT_EQ(gotoSpy.at(0), (QList<QVariant>{5, 20}));
    ASSERT_EQ(marketSpy.count(), 1);
    EXPECT_EQ(marketSpy.at(0).at(0).value<EMarkeType>(), EMarkeType_ChinaConcept);
}

// Runs in the child process and turns its checks into an exit code, 0 for success. GoBack and
// GoFirstStep must leave the initial step alone while there is no history. The step goes to stderr
// because the death test matches its pattern against that stream.
int checkFreshInstance()
{
    // Differs from kQuotes in the last number, 5 against 0, so the two are not interchangeable.
    const PageConf initial{0, 10, 2, 2, 3, 5};
    CStepManager* m = CStepManager::GetInstance();
    const bool ok = m->GetCurStep() == initial && m->GetCurMarket() == EMarkeType_None && !m->CanGoBack();
    m->GoBack();
    m->GoFirstStep();
    std::fprintf(stderr, "current %s\n", show(m->GetCurStep()).c_str());
    return ok && m->GetCurStep() == initial ? 0 : 1;
}

TEST(StepManagerFresh, StartsOnTheQuoteListsWithNoMarketAndNoHistory)
{
    // Run in a new process: the instance of this one may already have moved on.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The threadsafe style starts the test program again for this statement, so GetInstance
    // creates its object there for the first time. Both the exit code and the printed step have to
    // match.
    EXPECT_EXIT(std::exit(checkFreshInstance()), ::testing::ExitedWithCode(0), "current \\{0,10,2,2,3,5\\}");
}

} // namespace
