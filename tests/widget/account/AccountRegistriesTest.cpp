/*
 * Checks how account panels and observers find each other, how a detail panel lays out its fields,
 * and which tables the account names come from. An observer becomes current for its key when
 * constructed and gives the key up when destroyed; panels are registered under a key, and the
 * current observer's NotifyPanels refreshes them. The fixture logs in as account kind 0 so that
 * account observers take that key, and the layout test logs in again as another kind before
 * building its panel.
 */
#include "AccountTables.h"
#include "CAccountObserver.h"
#include "CAccountObserverCenter.h"
#include "CBaseDetailWnd.h"
#include "CBaseTradeObserver.h"
#include "CTradeObserverMgr.h"
#include "TradeBackEnd.h"

#include <QChar>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

class CountingPanel : public QWidget, public CUIInterface
{
public:
    void UpdateUI() override { ++refreshes; }
    int refreshes = 0;
};

// The two observer registries behind one face, with a real observer of each.
struct RegistryCase
{
    const char* name;
    int key;
    std::function<std::unique_ptr<QObject>()> makeObserver;
    std::function<QObject*(int)> current;
    std::function<void(int, CUIInterface*)> registerPanel;
    std::function<void(int, CUIInterface*)> unregisterPanel;
    std::function<void(QObject*)> notify; // the observer's own NotifyPanels
};

// Lists both registries with the same operations, so one test body covers them. The casts from
// QObject are valid because notify gets just what makeObserver of the same entry built.
std::vector<RegistryCase> Registries()
{
    return {
        {"account center", 0, [] { return std::make_unique<CAccountObserver>(); },
         [](int key) -> QObject* { return CAccountObserverCenter::GetInstance()->GetObserver(key); },
         [](int key, CUIInterface* p) { CAccountObserverCenter::GetInstance()->RegisterPanel(key, p); },
         [](int key, CUIInterface* p) { CAccountObserverCenter::GetInstance()->UnregisterPanel(key, p); },
         [](QObject* o) { static_cast<CBaseObserver*>(o)->NotifyPanels(); }},
        {"trade observers", 0, [] { return std::make_unique<CBaseTradeObserver>(0); },
         [](int key) -> QObject* { return CTradeObserverMgr::GetInstance()->GetObserver(key); },
         [](int key, CUIInterface* p) { CTradeObserverMgr::GetInstance()->RegisterPanel(key, p); },
         [](int key, CUIInterface* p) { CTradeObserverMgr::GetInstance()->UnregisterPanel(key, p); },
         [](QObject* o) { static_cast<CBaseObserver*>(o)->NotifyPanels(); }},
    };
}

class AccountRegistries : public ::testing::Test
{
protected:
    // The standard account is the current one, so that account observers take key 0.
    void SetUp() override { WidgetTrade::TradeBackEnd::Get().StartTest(WidgetTrade::Account(0, "tok-reg")); }
};

TEST_F(AccountRegistries, PanelsAndObserversInBothRegistries)
{
    for (const RegistryCase& c : Registries()) {
        SCOPED_TRACE(c.name);
        // The test relies on an empty slot: an observer still alive from elsewhere would upset the
        // checks on who is current.
        ASSERT_EQ(c.current(c.key), nullptr);
        CountingPanel twice;
        CountingPanel stays;
        c.registerPanel(c.key, &twice);
        // Registering the same panel again adds nothing: a notification refreshes it once, and one
        // unregistering removes it.
        c.registerPanel(c.key, &twice);
        c.registerPanel(c.key, &stays);

        // Without observer nobody is called; keys without entry hold nothing.
        c.registerPanel(7, &stays);
        EXPECT_EQ(c.current(7), nullptr);

        std::unique_ptr<QObject> older = c.makeObserver();
        EXPECT_EQ(c.current(c.key), older.get());
        c.notify(older.get());
        EXPECT_EQ(twice.refreshes, 1);
        EXPECT_EQ(stays.refreshes, 1);

        c.unregisterPanel(c.key, &twice);
        // The older observer is still alive here, yet the newer one takes over the key: the last
        // one constructed is current.
        std::unique_ptr<QObject> newer = c.makeObserver();
        EXPECT_EQ(c.current(c.key), newer.get());
        // The end of the replaced observer leaves the newer one current and refreshing.
        older.reset();
        EXPECT_EQ(c.current(c.key), newer.get());
        // This second notification brings stays to 2, while twice, removed before it, keeps its 1.
        c.notify(newer.get());
        EXPECT_EQ(twice.refreshes, 1);
        EXPECT_EQ(stays.refreshes, 2);

        newer.reset();
        EXPECT_EQ(c.current(c.key), nullptr);
        c.unregisterPanel(c.key, &stays);
    }
    // The account center notifies nobody for a kind without observer.
    CountingPanel panel;
    CAccountObserverCenter::GetInstance()->RegisterPanel(1, &panel);
    CAccountObserverCenter::GetInstance()->NotifyPanels(1);
    CAccountObserverCenter::GetInstance()->NotifyPanels(-1);
    EXPECT_EQ(panel.refreshes, 0);
    CAccountObserverCenter::GetInstance()->UnregisterPanel(1, &panel);
}

TEST_F(AccountRegistries, TheTradeObserverBaseAnswersNo)
{
    // The base accepts the setters and the position request, answers the queries with false and,
    // after ResetPayload, returns an invalid payload.
    CBaseTradeObserver observer(0);
    CBaseTradeObserver& base = observer;
    EXPECT_FALSE(base.HasPendingOrder());
    EXPECT_FALSE(base.HasStopLimit());
    EXPECT_FALSE(base.HasStopLimitOrder());
    base.SetValidity(1);
    base.SetStopType(0);
    base.SetQuantity("10");
    base.RequestPosition(instrument_key("HKEX", "00700"), 0, true);
    base.ResetPayload();
    EXPECT_FALSE(base.Payload().isValid());
}

class DetailPanel : public CBaseDetailWnd
{
public:
    void UpdateUI() override {}
};

// Three name/value pairs to a grid row, under a horizontal line.
TEST_F(AccountRegistries, DetailLayoutOfTheIBAccount)
{
    // The panel's kind comes from the account that is current when it is built, so the login has
    // to come first.
    WidgetTrade::TradeBackEnd::Get().StartTest(WidgetTrade::Account(2, "tok-ib"));
    DetailPanel panel;
    EXPECT_EQ(panel.Kind(), 2);
    // Without a box to fill, the call leaves the panel without a layout, so the real call can
    // still follow.
    panel.InitDetailLayout(nullptr);
    EXPECT_EQ(panel.layout(), nullptr);

    auto* box = new QVBoxLayout;
    panel.InitDetailLayout(box);
    ASSERT_EQ(panel.layout(), box);
    EXPECT_EQ(box->contentsMargins(), QMargins(10, 0, 10, 0));
    ASSERT_EQ(box->count(), 2);
    EXPECT_EQ(box->itemAt(0)->widget()->objectName(), "horLine");
    auto* grid = qobject_cast<QGridLayout*>(box->itemAt(1)->layout());
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->horizontalSpacing(), 20);
    EXPECT_EQ(grid->verticalSpacing(), 5);

    QStringList captions;
    QList<int> pairsPerRow;
    // Reads the grid row by row. A cell holds a small layout with the caption first and the value
    // second; cells without one are skipped, so the 8 pairs of this kind count as 3, 3 and 2.
    for (int row = 0; row < grid->rowCount(); ++row) {
        int pairs = 0;
        for (int column = 0; column < grid->columnCount(); ++column) {
            QLayoutItem* item = grid->itemAtPosition(row, column);
            if (!item || !item->layout())
                continue;
            ++pairs;
            auto* name = qobject_cast<QLabel*>(item->layout()->itemAt(0)->widget());
            auto* value = qobject_cast<QLabel*>(item->layout()->itemAt(1)->widget());
            ASSERT_TRUE(name && value);
            EXPECT_EQ(name->objectName(), "name");
            EXPECT_EQ(value->objectName(), "value");
            EXPECT_TRUE(value->text().isEmpty());
            captions << name->text();
        }
        pairsPerRow << pairs;
    }
    EXPECT_EQ(pairsPerRow, (QList<int>{3, 3, 2}));
    EXPECT_EQ(captions, (QStringList{"平仓风险：", "净资产：", "证券市值(多头)：", "证券市值(空头)：",
                                     QString::fromUtf8("现\u3000\u3000金："), "购 买 力：", "持仓盈亏：",
                                     "是否有欠款："}));
}

TEST_F(AccountRegistries, ADetailPanelIsRegisteredWhileItLives)
{
    struct CountingDetailPanel : DetailPanel
    {
        // The count is kept outside the panel so that it can still be read once the panel is gone.
        explicit CountingDetailPanel(int& count) : refreshes(count) {}
        void UpdateUI() override { ++refreshes; }
        int& refreshes;
    };
    int refreshes = 0;
    // No RegisterPanel call is made: the panel enters the center itself when built, under the kind
    // of the current account.
    auto panel = std::make_unique<CountingDetailPanel>(refreshes);
    CAccountObserver observer;
    observer.NotifyPanels();
    EXPECT_EQ(refreshes, 1);
    // Gone from the center with the panel (the sanitizer build reports any later call).
    panel.reset();
    observer.NotifyPanels();
    EXPECT_EQ(refreshes, 1);
}

// The account panels' names are the trade text tables themselves.
TEST(AccountTables, NamesAreTheTradeTextTables)
{
    // Comparing addresses shows that both names refer to one object, so a change to a table is
    // seen through either name.
    EXPECT_EQ(&AccountFieldCaptions, &AccountFieldNames);
    EXPECT_EQ(&DetailFieldsByBroker, &AccountFieldsByBroker);
    EXPECT_EQ(&SafeGradeNames, &RiskLevelNames);
    EXPECT_EQ(&IBSafeGradeTips, &RiskTipsIB);
    EXPECT_EQ(&STSafeGradeTips, &RiskTipsST);
    EXPECT_EQ(&SafeGradeTipsByBroker, &RiskTipsByBroker);

    const QChar ideographic(0x3000);
    EXPECT_EQ(AccountFieldCaptions.at(AccountField_Cash), QStringLiteral("现") + ideographic + ideographic + "金：");
    EXPECT_EQ(AccountFieldCaptions.at(AccountField_Arrears), QStringLiteral("欠") + ideographic + ideographic + "款：");
    EXPECT_EQ(AccountFieldCaptions.at(AccountField_BuyingPower), QStringLiteral("购 买 力："));
    // Ties the table size to AccountField_HasArrears as the last index; a field added after it
    // needs a change here too.
    EXPECT_EQ(AccountFieldCaptions.size(), size_t(AccountField_HasArrears + 1));
    EXPECT_EQ(SafeGradeNames.at(1), QStringLiteral("安全(隔夜有风险)"));
    EXPECT_EQ(STSafeGradeTips.at(1), QString());
    // Kind 0 has no entry at all, so a lookup by kind must allow for none. ST grade 1 above is
    // different: its entry exists but has no text.
    EXPECT_EQ(SafeGradeTipsByBroker.count(0), 0U);
}

} // namespace
