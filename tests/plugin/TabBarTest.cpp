/*
 * Checks CBaseTabBar through a subclass that fills it the way a real bar would, with access to the
 * protected button group, current id and title. Real clicks go in and a signal spy counts the
 * SwitchTab signals that come out. The common rule is that a click is compared with the current
 * id, and only a different tab emits.
 */
#include "CBaseTabBar.h"
#include "WidgetProbe.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// A tab bar as the program's derive theirs: tabs, names, a silent first tab.
class MarketTabs : public CBaseTabBar
{
public:
    MarketTabs()
    {
        // Given out of order: the bar orders by id.
        QMap<int, QString> tabs;
        tabs.insert(2, "沪深");
        tabs.insert(0, "港股");
        tabs.insert(1, "美股");
        CBaseTabBar::AddTabs(tabs);
        SetTabObjName("tab_button");
        // Id and checked button are set directly and together, so the first tab is current without
        // a SwitchTab signal.
        m_currentId = 0;
        m_buttonGroup->button(0)->setChecked(true);
    }

    QAbstractButton* Tab(int id) const { return m_buttonGroup->button(id); }
    int Current() const { return m_currentId; }
    QLabel* Title() const { return m_title; }
};

TEST(TabBar, ClicksEmitSwitchTabOncePerChange)
{
    MarketTabs bar;
    bar.show();
    EXPECT_EQ(PluginTest::VisibleButtons(&bar), QStringList({"港股|tab_button", "美股|tab_button", "沪深|tab_button"}));

    QSignalSpy switched(&bar, &CBaseTabBar::SwitchTab);
    // Tab 0 is current already and emits nothing; 1 emits, its repeat does not, then 2 and 0 emit
    // and the last 0 does not. That leaves 1, 2, 0.
    for (int id : {0, 1, 1, 2, 0, 0})
        QTest::mouseClick(bar.Tab(id), Qt::LeftButton);
    QList<int> ids;
    for (const QList<QVariant>& signal : switched)
        ids << signal.at(0).toInt();
    EXPECT_EQ(ids, QList<int>({1, 2, 0}));
    EXPECT_EQ(bar.Current(), 0);
    EXPECT_TRUE(bar.Tab(0)->isChecked());
    EXPECT_FALSE(bar.Tab(2)->isChecked()) << "exclusive";

    QMap<int, QString> again;
    again.insert(1, "重复");
    again.insert(5, "期货");
    bar.AddTabs(again);
    EXPECT_EQ(bar.Tab(1)->text(), "美股") << "an id present already is skipped";
    ASSERT_NE(bar.Tab(5), nullptr);
    QTest::mouseClick(bar.Tab(5), Qt::LeftButton);
    // Three signals from the clicks above and one from the new tab, which shows that tabs added
    // later are wired up too.
    EXPECT_EQ(switched.count(), 4);
    EXPECT_EQ(switched.last().at(0).toInt(), 5);
}

TEST(TabBar, TitleAndTabOperations)
{
    MarketTabs bar;
    bar.SetTitleObjName("tabTitle");
    bar.ShowTitle();
    bar.HideTitle();
    // No title exists until AddTitle(), so the three calls above must cope with a null label and
    // must not create one.
    EXPECT_EQ(bar.Title(), nullptr) << "title operations before a title change nothing";

    bar.AddTitle("市场");
    bar.SetTitleObjName("tabTitle");
    bar.SetSpacing(8);
    bar.show();
    EXPECT_EQ(bar.Title()->objectName(), "tabTitle");
    EXPECT_GT(bar.Title()->x(), bar.Tab(2)->geometry().right()) << "a title added after the tabs stands right";
    // The pixels strictly between two neighbouring tabs, equal to the spacing set above.
    EXPECT_EQ(bar.Tab(1)->x() - bar.Tab(0)->geometry().right() - 1, 8);

    bar.HideTitle();
    EXPECT_FALSE(bar.Title()->isVisible());
    bar.ShowTitle();
    EXPECT_TRUE(bar.Title()->isVisible());

    bar.ShowAllTab(false);
    EXPECT_TRUE(PluginTest::VisibleButtons(&bar).isEmpty());
    bar.ShowAllTab(true);
    EXPECT_EQ(PluginTest::VisibleButtons(&bar).size(), 3);

    bar.SetContentsMargins(1, 2, 3, 4);
    EXPECT_EQ(bar.layout()->contentsMargins(), QMargins(1, 2, 3, 4));
    // One value replaces all four margins set before.
    bar.SetMargin(5);
    EXPECT_EQ(bar.layout()->contentsMargins(), QMargins(5, 5, 5, 5));
}

TEST(TabBar, SelectingATabQuietlyChecksItAndLaterClicksCompareWithIt)
{
    MarketTabs bar;
    bar.show();
    QSignalSpy switched(&bar, &CBaseTabBar::SwitchTab);
    bar.SelectTab(2);
    EXPECT_EQ(bar.CurrentTab(), 2);
    EXPECT_TRUE(bar.TabButton(2)->isChecked());
    EXPECT_EQ(bar.TabButton(7), nullptr);
    // An unknown id is still stored as the current one, so CurrentTab() may name a tab that has no
    // button.
    bar.SelectTab(7); // no such tab: current, nothing checked anew
    EXPECT_EQ(bar.CurrentTab(), 7);
    bar.SelectTab(2);
    // The click matches the id stored by SelectTab(2), so it stays silent; only the click on tab 0
    // below emits.
    QTest::mouseClick(bar.TabButton(2), Qt::LeftButton);
    EXPECT_EQ(switched.count(), 0) << "the quietly selected tab counts as current";
    QTest::mouseClick(bar.TabButton(0), Qt::LeftButton);
    ASSERT_EQ(switched.count(), 1);
    EXPECT_EQ(switched.first().at(0).toInt(), 0);
}

} // namespace
