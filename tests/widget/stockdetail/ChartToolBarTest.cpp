/*
 * Drives the chart tool bar and the indicator tabs with real mouse clicks and checks what they
 * send out: page steps, area visibility changes, signals and analytics events. The tool bar tests
 * share a fixture that connects the quote API, sets a known page step and only then builds and
 * shows the widgets. Signal spies are created before the action they watch, and taking the
 * analytics events empties the queue, so a check sees just what happened since the last take.
 * Several tests run their actions in sequence on one bar, so the order of the actions is part of
 * the test.
 */
#include "AnalyticsQueueTest.h"
#include "CGlobalSignal.h"
#include "CGlobalVar.h"
#include "CKlineIndicateTabBar.h"
#include "CLayoutDispatchCenter.h"
#include "CMultiMinKLineWidget.h"
#include "CStepManager.h"
#include "CStockDetailHeadToolBar.h"
#include "ChartTabBars.h"
#include "QuoteApiLoopback.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using WidgetTest::AnalyticsQueueTest;
using WidgetTest::TakeAnalyticsEvents;

// The tabs share one object name, so they are told apart by their text. A missing tab is recorded
// as a failure and gives null, which Click then reports again.
QAbstractButton* Tab(CBaseTabBar* bar, const QString& text)
{
    for (QAbstractButton* button : bar->findChildren<QAbstractButton*>(QStringLiteral("tab_button")))
        if (button->text() == text)
            return button;
    ADD_FAILURE() << "no tab " << text.toStdString();
    return nullptr;
}

void Click(QAbstractButton* button)
{
    // A fatal assertion leaves only this helper; the calling test goes on.
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton);
}

// Puts a step into a plain vector that can be compared and printed; the order here must match the
// number order in the expected rows.
std::vector<int> Fields(const PageConf& c)
{
    return {c.pageType, c.period, c.contentType, c.columnPeriodType, c.columnType, c.extra};
}

// The tool bar and the multi-chart view over the quote library's entry object, as the
// chart area holds them, with the page history and the hub in a known state.
class ChartToolBar : public AnalyticsQueueTest
{
public:
    // The step and the multi-chart content type live in singletons and may be left over from
    // another test, so they are set before the widgets are built. The bar must really be on
    // screen, because isVisible is false for the children of a hidden window.
    void SetUp() override
    {
        AnalyticsQueueTest::SetUp();
        QuoteCenterTest::QuoteApiLoopback::Instance();
        ASSERT_TRUE(QuoteCenterTest::QuoteApiLoopback::WaitConnected());
        CGlobalSignal::GetInstance()->SetMultiContentType(MultiContent_None);
        CStepManager::GetInstance()->GoStep(PageConf{1, 0, 2, 2, 3, 5});
        bar = std::make_unique<CStockDetailHeadToolBar>();
        multi = std::make_unique<CMultiMinKLineWidget>();
        bar->resize(1000, 32);
        bar->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(bar.get()));
    }

    QPushButton* Button(const char* name) const { return bar->findChild<QPushButton*>(QLatin1String(name)); }

    // Members are destroyed in reverse order, so the multi-chart view goes before the bar.
    std::unique_ptr<CStockDetailHeadToolBar> bar;
    std::unique_ptr<CMultiMinKLineWidget> multi;
};

TEST_F(ChartToolBar, TabsAndTheMultiPeriodButtonRecordTheirStepsAndReportPeriods)
{
    struct Case
    {
        const char* what;
        std::function<void(ChartToolBar&)> act;
        std::vector<int> step; // empty: no step
        QString period;        // the reported "select_method"; empty: no event
    };
    // The rows run in order on the same widgets, each starting from the state the last one left:
    // clicking "日K" again counts as no change only because the first row chose it, and "年K" gives
    // page type 3 only because the view was entered before.
    const std::vector<Case> cases = {
        {"day tab", [](ChartToolBar& t) { Click(Tab(t.bar->PeriodTabs(), "日K")); }, {1, 6, 2, 1, 3, 5}, "日K"},
        {"the current tab again", [](ChartToolBar& t) { Click(Tab(t.bar->PeriodTabs(), "日K")); }, {}, {}},
        {"multi-period button",
         [](ChartToolBar& t) {
             // After the click the row itself makes the calls that bring the bar into multi-chart
             // mode, all under the same spy.
             Click(t.Button("cycle_column"));
             t.bar->EnterMultiChartMode();
             t.bar->SelectPeriodTab(0);
             t.bar->CountTabs()->SetMultiColumn(MultiColumn_Four);
         },
         {3, 0, 1, 0, 0, 5},
         {}},
        {"six charts",
         [](ChartToolBar& t) {
             Click(Tab(t.bar->CountTabs(), "6图"));
             t.bar->CountTabs()->SetMultiColumn(MultiColumn_Six);
         },
         {3, 0, 1, 0, 1, 5},
         {}},
        {"a period inside the view", [](ChartToolBar& t) { Click(Tab(t.bar->PeriodTabs(), "年K")); },
         {3, 9, 1, 1, 1, 5}, "年K"},
        {"back to the single chart",
         [](ChartToolBar& t) {
             t.bar->LeaveMultiChartMode();
             // This can record a step of its own with period 9; the row expects the later one from
             // the "5分" click, with period 2.
             CStepManager::GetInstance()->GoStep(PageConf{1, 9, 2, 2, 3, 5});
             CGlobalSignal::GetInstance()->SetMultiContentType(MultiContent_None);
             Click(Tab(t.bar->PeriodTabs(), "5分"));
         },
         {1, 2, 2, 1, 3, 5}, "5分"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new spy for each row, so steps of earlier rows are not counted.
        QSignalSpy steps(CStepManager::GetInstance(), &CStepManager::Signal_StepChange);
        c.act(*this);
        if (c.step.empty()) {
            EXPECT_EQ(steps.size(), 0);
        } else {
            // An action may record several steps; the last one is where the page ends up.
            ASSERT_GE(steps.size(), 1);
            EXPECT_EQ(Fields(steps.last().first().value<PageConf>()), c.step);
        }
        std::vector<QJsonObject> events = WidgetTest::TakeAnalyticsEvents();
        if (c.period.isEmpty()) {
            EXPECT_TRUE(events.empty());
            // Switching to several charts or changing their number records a step but reports no
            // event; only choosing a period does.
            continue;
        }
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].value("event").toString(), "contact_graph");
        const QJsonObject properties = Properties(events[0]);
        EXPECT_EQ(properties.value("select_method").toString(), c.period);
        EXPECT_EQ(properties.value("select_parameter"), QJsonValue(""));
        EXPECT_EQ(properties.value("select_parameter1"), QJsonValue(""));
    }
}

TEST_F(ChartToolBar, MultiChartModeHidesTheRightAreasAndLeavingShowsThemAgain)
{
    CLayoutDispatchCenter* dispatch = CLayoutDispatchCenter::GetInstance();
    QPushButton* right = Button("hide_right");
    QPushButton* left = Button("hide_left");
    auto* title = bar->PeriodTabs()->findChild<QLabel*>("title");
    ASSERT_TRUE(right && left && title);
    EXPECT_FALSE(right->property("ishide").toBool());
    EXPECT_FALSE(title->isVisible());
    EXPECT_FALSE(bar->CountTabs()->isVisible());

    // "ishide" mirrors the dispatcher: true while the area is shown.
    dispatch->SetWidgetState(EWidgetType_HandicapRight, EVisibleState_Show);
    dispatch->SetWidgetState(EWidgetType_StockNaviLeft, EVisibleState_Show);
    EXPECT_TRUE(right->property("ishide").toBool());
    EXPECT_TRUE(left->property("ishide").toBool());

    using State = std::pair<int, int>;
    // Returns the state changes sent while the action runs, in order, as pairs of area and state.
    // Area 0 is the right panel and 1 the left list; state 1 means shown and 0 hidden.
    auto record = [&](const std::function<void()>& act) {
        QSignalSpy spy(dispatch, &CLayoutDispatchCenter::Signal_Widget_State_Change);
        act();
        std::vector<State> states;
        for (const QList<QVariant>& args : spy)
            states.emplace_back(args[0].toInt(), args[1].toInt());
        return states;
    };

    // Both areas are reported as hidden, in this order.
    EXPECT_EQ(record([&] { bar->EnterMultiChartMode(); }), (std::vector<State>{{0, 0}, {2, 0}}));
    EXPECT_TRUE(title->isVisible());
    EXPECT_TRUE(bar->CountTabs()->isVisible());
    EXPECT_FALSE(Button("cycle_column")->isVisible());
    EXPECT_FALSE(right->isVisible());
    EXPECT_FALSE(right->property("ishide").toBool());

    // Set to a real count first, so that the return to MultiColumn_None on leaving can be seen.
    bar->CountTabs()->SetMultiColumn(MultiColumn_Nine);
    // The panel was hidden by the view: the page's own step brings it back, not the tool bar.
    EXPECT_EQ(record([&] { bar->LeaveMultiChartMode(); }), (std::vector<State>{{2, 1}}));
    EXPECT_EQ(bar->CountTabs()->GetMultiColumn(), MultiColumn_None);
    EXPECT_FALSE(title->isVisible());
    EXPECT_FALSE(bar->CountTabs()->isVisible());
    EXPECT_TRUE(Button("cycle_column")->isVisible());
    EXPECT_TRUE(right->isVisible());

    // Shown again while in the view: leaving asks for it.
    bar->EnterMultiChartMode();
    dispatch->SetWidgetState(EWidgetType_HandicapRight, EVisibleState_Show);
    // Unlike the first leave, area 0 is reported too, because the panel was shown again in
    // between.
    EXPECT_EQ(record([&] { bar->LeaveMultiChartMode(); }), (std::vector<State>{{0, 1}, {2, 1}}));

    // The side buttons toggle their areas; the left one reports its choice.
    EXPECT_EQ(record([&] { Click(right); }), (std::vector<State>{{0, 0}}));
    EXPECT_EQ(record([&] { Click(right); }), (std::vector<State>{{0, 1}}));
    // Drops whatever the steps above have queued, so exactly the two clicks on the left button are
    // counted below.
    TakeAnalyticsEvents();
    EXPECT_EQ(record([&] { Click(left); }), (std::vector<State>{{1, 0}}));
    EXPECT_EQ(record([&] { Click(left); }), (std::vector<State>{{1, 1}}));
    std::vector<QJsonObject> events = TakeAnalyticsEvents();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].value("event").toString(), "Linformationlist");
    EXPECT_EQ(Properties(events[0]).value("click_module").toString(), "列表隐藏");
    EXPECT_EQ(Properties(events[1]).value("click_module").toString(), "列表展开");
}

TEST_F(ChartToolBar, ThirtyMinutesAndYearAreHiddenForMainlandExchangesOnly)
{
    // The rows alternate between hidden and shown on one bar, so the tabs must also come back
    // after a mainland exchange. The code stays 600000 throughout, which leaves the exchange as
    // the only difference.
    const struct
    {
        const char* exchange;
        bool shown;
    } cases[] = {{"SH", false}, {"HKSE", true}, {"SZ", false}, {"NASDAQ", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.exchange);
        CGlobalVar::GetInstance()->SetInstrument(instrument_key(c.exchange, "600000"));
        EXPECT_EQ(Tab(bar->PeriodTabs(), "30分")->isVisible(), c.shown);
        EXPECT_EQ(Tab(bar->PeriodTabs(), "年K")->isVisible(), c.shown);
        // The neighbouring periods stay visible for all four exchanges.
        EXPECT_TRUE(Tab(bar->PeriodTabs(), "60分")->isVisible());
        EXPECT_TRUE(Tab(bar->PeriodTabs(), "月K")->isVisible());
    }
}

// Needs only the analytics queue, without the quote connection that the tool bar fixture waits
// for.
class IndicatorTabs : public AnalyticsQueueTest
{
};

TEST_F(IndicatorTabs, ChoicesArePassedOnAndReportedAndResetIsSilent)
{
    CKlineIndicateTabBar bar;
    bar.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&bar));
    QSignalSpy main(&bar, &CKlineIndicateTabBar::SignalMainIndicateChange);
    QSignalSpy second(&bar, &CKlineIndicateTabBar::SignalSecondndicateChange);

    Click(Tab(bar.SecondTabs(), "KDJ"));
    Click(Tab(bar.MainTabs(), "BOLL"));
    // The second click on the tab already chosen must neither signal nor report, so one main
    // signal and two events in all are expected.
    Click(Tab(bar.MainTabs(), "BOLL"));
    ASSERT_EQ(second.size(), 1);
    // The signal carries the choice as a number: 2 for KDJ here and 1 for BOLL below.
    EXPECT_EQ(second[0][0].toInt(), 2);
    ASSERT_EQ(main.size(), 1);
    EXPECT_EQ(main[0][0].toInt(), 1);

    std::vector<QJsonObject> events = TakeAnalyticsEvents();
    ASSERT_EQ(events.size(), 2u);
    // Events come in click order, so the first is KDJ from the second group and the next is BOLL
    // from the main group.
    const QJsonObject first = Properties(events[0]);
    const QJsonObject next = Properties(events[1]);
    EXPECT_EQ(first.value("select_parameter1").toString(), "KDJ");
    EXPECT_EQ(first.value("select_parameter").toString(), "");
    EXPECT_EQ(next.value("select_parameter").toString(), "BOLL");
    EXPECT_EQ(next.value("select_parameter1").toString(), "") << "every choice is a fresh record";
    EXPECT_EQ(next.value("select_method").toString(), "");

    // The reset moves the checks back to VOL and MA while both signal counts stay at 1.
    bar.ResetTabs();
    EXPECT_TRUE(Tab(bar.SecondTabs(), "VOL")->isChecked());
    EXPECT_TRUE(Tab(bar.MainTabs(), "MA")->isChecked());
    EXPECT_EQ(second.size(), 1);
    EXPECT_EQ(main.size(), 1);
    // After a reset the former choice counts as a change again.
    Click(Tab(bar.SecondTabs(), "KDJ"));
    EXPECT_EQ(second.size(), 2);
    // The queue was emptied before the reset, so a single event also proves that the reset
    // reported nothing.
    EXPECT_EQ(TakeAnalyticsEvents().size(), 1u);
}

} // namespace
