/*
 * Drives the navigation tree of a real trade main window, by row clicks and by the signal hub, and
 * checks that each action reaches the right page. An action leaves traces in three places: the
 * navigation's SigShowSubWidget, the current step in the CTradeStep singleton and the queue of
 * analytics events. Open has to come first in a test, since it builds the window and finds the
 * tree and the navigation in it. Step and event queue outlive the window, so what one test leaves
 * there would show up in the next.
 */
#include "CGlobalSignal.h"
#include "CTradeNavigationWindow.h"
#include "CTradeStep.h"
#include "TradeWindowSupport.h"

#include <QJsonObject>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

using namespace TradeWindowTest;

// The navigation inside a shown trade main window, clicked as a user clicks.
class TradeNavigationTest : public ::testing::Test
{
protected:
    // Fatal gtest assertions only compile in a function returning void, so the results go into
    // members instead of being returned.
    void Open(int kind)
    {
        // The account comes before the window, because the menu the tests expect depends on the
        // account kind.
        StartAs(kind);
        m_window = std::make_unique<CTradeMainWindow>();
        m_window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_window.get()));
        m_tree = m_window->findChild<CNaviTreeView*>(QStringLiteral("treeView"));
        ASSERT_NE(m_tree, nullptr);
        m_navi = m_window->findChild<CTradeNavigationWindow*>();
        ASSERT_NE(m_navi, nullptr);
    }

    void TearDown() override
    {
        // The window goes before the step is reset, so it can no longer react to that change.
        m_window.reset();
        CTradeStep::GetInstance()->SetCurStep(SubMenu_Trade);
        // Taking the events empties the queue, so the next test's first Events() does not see this
        // test's clicks.
        WidgetTest::TakeAnalyticsEvents();
    }

    // The analytics events since the last call, as "name:property=value".
    static QStringList Events()
    {
        QStringList texts;
        // Taking also removes the events, so a second call returns only newer ones. An event
        // IB_left_trade_menu whose click_module is 交易 becomes
        // "IB_left_trade_menu:click_module=交易"; a property that is absent adds nothing to the
        // text.
        for (const QJsonObject& event : WidgetTest::TakeAnalyticsEvents()) {
            const QJsonObject properties = event.value(QStringLiteral("properties")).toObject();
            QString text = event.value(QStringLiteral("event")).toString();
            for (const char* key : {"click_module", "click_name"})
                if (properties.contains(QLatin1String(key)))
                    text += QStringLiteral(":%1=%2").arg(QLatin1String(key), properties.value(QLatin1String(key)).toString());
            texts << text;
        }
        return texts;
    }

    std::unique_ptr<CTradeMainWindow> m_window;
    // Tree and navigation belong to the window: both pointers are stale once m_window is reset,
    // until Open finds them anew.
    CNaviTreeView* m_tree = nullptr;
    CTradeNavigationWindow* m_navi = nullptr;
};

// A click on a page entry shows that page and emits its refresh through the trade step,
// also when the page is already shown; the IB account's events have their own name.
TEST_F(TradeNavigationTest, PageClicksShowThePageAndRefreshIt)
{
    Open(2);
    // The spies start after Open, so signals sent while the window was being built are not
    // counted.
    QSignalSpy shown(m_navi, &CTradeNavigationWindow::SigShowSubWidget);
    QSignalSpy tradeRefresh(CTradeStep::GetInstance(), &CTradeStep::Signal_Trade_Detail_Refresh);
    QSignalSpy exchangeRefresh(CTradeStep::GetInstance(), &CTradeStep::Signal_Currency_Exchange_Refresh);

    // Row 1 of group 0 goes first, so that of the two clicks on row 0 below one changes the page
    // and the other repeats it.
    ClickRow(m_tree, EntryIndex(m_tree, 0, 1)); // 历史委托
    EXPECT_EQ(CTradeStep::GetInstance()->GetCurStep(), SubMenu_HistoryEntrust);
    ClickRow(m_tree, EntryIndex(m_tree, 0, 0)); // 交易
    ClickRow(m_tree, EntryIndex(m_tree, 0, 0)); // 交易, already shown
    EXPECT_EQ(tradeRefresh.count(), 2);
    EXPECT_EQ(CTradeStep::GetInstance()->GetCurStep(), SubMenu_Trade);

    // The child row can only be clicked once its group is open. This click logs an event but shows
    // no page.
    ClickRow(m_tree, EntryIndex(m_tree, 2)); // 货币兑换 group opens
    ClickRow(m_tree, EntryIndex(m_tree, 2, 0)); // 货币兑换
    EXPECT_EQ(exchangeRefresh.count(), 1);
    EXPECT_EQ(CTradeStep::GetInstance()->GetCurStep(), SubMenu_CurrencyExchange);
    EXPECT_EQ(m_tree->currentIndex(), EntryIndex(m_tree, 2, 0));

    // Five clicks, four signals: the group row sends none. It is an ASSERT because the loop below
    // would otherwise index past the end of the spy.
    ASSERT_EQ(shown.count(), 4);
    const std::vector<ESubMenu> expected = {SubMenu_HistoryEntrust, SubMenu_Trade, SubMenu_Trade,
                                            SubMenu_CurrencyExchange};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(shown.at(i).at(0).value<ESubMenu>(), expected[i]) << i;
    // A group logs click_name and a page logs click_module, which is why 货币兑换 appears once in each
    // form.
    EXPECT_EQ(Events(), QStringList({"IB_left_trade_menu:click_module=历史委托", "IB_left_trade_menu:click_module=交易",
                                     "IB_left_trade_menu:click_module=交易", "IB_left_trade_menu:click_name=货币兑换",
                                     "IB_left_trade_menu:click_module=货币兑换"}));
}

// A group row only opens or closes its group: no page changes, no step.
TEST_F(TradeNavigationTest, GroupClicksOnlyToggle)
{
    Open(0);
    QSignalSpy shown(m_navi, &CTradeNavigationWindow::SigShowSubWidget);
    QWidget* page = m_window->GetCustomWidget(TradeMainLayout_Center);
    // The step is set by hand to a value that differs from the trade page's, so a group click that
    // wrote a step would be noticed.
    CTradeStep::GetInstance()->SetCurStep(SubMenu_HistoryDeal);
    // Plain indexes can be kept across the clicks: opening and closing is state of the view and
    // moves no rows in the model.
    const QModelIndex funds = EntryIndex(m_tree, 2); // 出入金
    const QModelIndex market = EntryIndex(m_tree, 0); // 证券市场

    // Group 2 starts closed and group 0 open. The clicks alternate to show that neither group
    // affects the other: had the click on the market row closed the funds group, the second funds
    // click would open it again and the check after it would fail.
    ClickRow(m_tree, funds);
    EXPECT_TRUE(m_tree->isExpanded(funds));
    ClickRow(m_tree, market);
    EXPECT_FALSE(m_tree->isExpanded(market));
    ClickRow(m_tree, funds);
    EXPECT_FALSE(m_tree->isExpanded(funds));
    ClickRow(m_tree, market);
    EXPECT_TRUE(m_tree->isExpanded(market));

    EXPECT_EQ(shown.count(), 0);
    EXPECT_EQ(m_window->GetCustomWidget(TradeMainLayout_Center), page);
    EXPECT_EQ(CTradeStep::GetInstance()->GetCurStep(), SubMenu_HistoryDeal);
    EXPECT_EQ(Events(), QStringList({"left_trade_menu:click_name=出入金", "left_trade_menu:click_name=证券市场",
                                     "left_trade_menu:click_name=出入金", "left_trade_menu:click_name=证券市场"}));
}

// The signal hub selects a page from outside as a click does; a page outside the
// account kind's menu selects and shows the trade page.
TEST_F(TradeNavigationTest, ChangeTradeMenuSelectsAPageOrFallsBackToTrade)
{
    const struct
    {
        int kind;
        ESubMenu asked;
        ESubMenu selected;
        // A function rather than an index, because the index exists only once the window of that
        // case is open. Lambdas without a capture convert to this pointer type.
        QModelIndex (*entry)(CNaviTreeView*);
        const char* event;
    } cases[] = {
        {2, SubMenu_AccountInfo, SubMenu_AccountInfo, [](CNaviTreeView* t) { return EntryIndex(t, 1, 0); },
         "IB_left_trade_menu:click_module=账户信息"},
        {3, SubMenu_InMoney, SubMenu_InMoney, [](CNaviTreeView* t) { return EntryIndex(t, 2, 0); },
         "left_trade_menu:click_module=存入资金"},
        {0, SubMenu_AccountInfo, SubMenu_Trade, [](CNaviTreeView* t) { return EntryIndex(t, 0, 0); },
         "left_trade_menu:click_module=交易"},
        {1, SubMenu_ResetPassword, SubMenu_Trade, [](CNaviTreeView* t) { return EntryIndex(t, 0, 0); },
         "left_trade_menu:click_module=交易"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        Open(c.kind);
        // Step and page start at one that no case asks for or selects, and group 0 is closed, so
        // the checks below cannot pass on what was there before.
        CTradeStep::GetInstance()->SetCurStep(SubMenu_ModifyPassword);
        m_window->SltShowSubWidget(SubMenu_ModifyPassword);
        m_tree->collapse(EntryIndex(m_tree, 0));
        // Created after the setup, so only the page change caused by the hub is counted.
        QSignalSpy shown(m_navi, &CTradeNavigationWindow::SigShowSubWidget);

        emit CGlobalSignal::GetInstance()->Signal_ChangeTradeMenu(c.asked);
        const QModelIndex entry = c.entry(m_tree);
        EXPECT_EQ(m_tree->currentIndex(), entry);
        EXPECT_TRUE(m_tree->isExpanded(entry.parent()));
        ASSERT_EQ(shown.count(), 1);
        EXPECT_EQ(shown.at(0).at(0).value<ESubMenu>(), c.selected);
        EXPECT_EQ(CTradeStep::GetInstance()->GetCurStep(), c.selected);
        // A page may have no widget of its own; the window's placeholder is then expected in the
        // centre.
        QWidget* page = m_window->GetSubWidget(c.selected);
        EXPECT_EQ(m_window->GetCustomWidget(TradeMainLayout_Center), page ? page : m_window->Placeholder());
        EXPECT_EQ(Events(), QStringList({QString::fromUtf8(c.event)}));
        // Closed here, because Open builds the new window before its assignment destroys the old
        // one, and two windows would then exist at once, the old one under the next case's
        // account.
        m_window.reset();
    }
}

} // namespace
