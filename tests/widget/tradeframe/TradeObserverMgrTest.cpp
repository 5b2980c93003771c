/*
 * Exercises the registry that ties a current observer to the panels refreshed on Notify. Panels
 * count their calls, while observers are bare addresses, since only their identity matters here.
 * Without an observer a Notify reaches no panel, a newly set observer becomes current, and
 * clearing it brings back one set earlier. The registry outlives each test, so a panel on type 0
 * that is still alive at the end is unregistered by its test, and the fixture clears the observer.
 */
#include "CTradeObserverMgr.h"

#include "CUIInterface.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

class CountingPanel : public QWidget, public CUIInterface
{
public:
    void UpdateUI() override
    {
        // Counted before the hook runs, so the count is right whatever the hook does. An empty
        // std::function tests false and must not be called, as that would throw.
        ++updates;
        if (onUpdate)
            onUpdate();
    }

    int updates = 0;
    std::function<void()> onUpdate;
};

// Stand-ins for observers: distinct addresses that the registry must never dereference.
struct ObserverAddresses
{
    // The alignment gives each char an address that would suit a real object. The pointers may be
    // compared, nothing more.
    alignas(8) char older = 0;
    alignas(8) char newer = 0;

    CBaseTradeObserver* Older() { return reinterpret_cast<CBaseTradeObserver*>(&older); }
    CBaseTradeObserver* Newer() { return reinterpret_cast<CBaseTradeObserver*>(&newer); }
};

// The registry lives once per process: each test leaves type 0 without observer.
class TradeObserverMgrTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        // Some tests arrive with no observer left, so this may pass null. One clear is enough for
        // a single observer; with two left the other would become current again and the ASSERT
        // would fail.
        mgr->ClearObserver(0, mgr->GetObserver(0));
        ASSERT_EQ(mgr->GetObserver(0), nullptr);
    }

    CTradeObserverMgr* mgr = CTradeObserverMgr::GetInstance();
    ObserverAddresses observers;
};

} // namespace

TEST_F(TradeObserverMgrTest, WithoutObserverNothingIsRefreshed)
{
    ASSERT_EQ(mgr, CTradeObserverMgr::GetInstance());
    CountingPanel panel;
    mgr->RegisterPanel(0, &panel);
    EXPECT_EQ(mgr->GetObserver(0), nullptr);
    mgr->Notify(0);
    EXPECT_EQ(panel.updates, 0);

    // Setting the observer refreshes nothing by itself: the count of 2 comes from Notify and
    // NotifyPanels, one each.
    mgr->SetObserver(0, observers.Older());
    mgr->Notify(0);
    mgr->NotifyPanels(0);
    EXPECT_EQ(panel.updates, 2);
    mgr->UnregisterPanel(0, &panel);
    mgr->Notify(0);
    EXPECT_EQ(panel.updates, 2);
}

TEST_F(TradeObserverMgrTest, OnlyTypeZeroExists)
{
    CountingPanel panel;
    mgr->SetObserver(1, observers.Older());
    mgr->RegisterPanel(1, &panel);
    EXPECT_EQ(mgr->GetObserver(1), nullptr);

    // Type 0 now has both observer and panel, so a Notify for 1 or -1 that strayed to type 0 would
    // raise the count.
    mgr->SetObserver(0, observers.Newer());
    mgr->RegisterPanel(0, &panel);
    mgr->Notify(1);
    mgr->Notify(-1);
    EXPECT_EQ(panel.updates, 0);
    mgr->Notify(0);
    EXPECT_EQ(panel.updates, 1);
    mgr->UnregisterPanel(0, &panel);
}

TEST_F(TradeObserverMgrTest, TheEndOfAReplacedObserverLeavesItsSuccessor)
{
    mgr->SetObserver(0, observers.Older());
    mgr->SetObserver(0, observers.Newer());
    EXPECT_EQ(mgr->GetObserver(0), observers.Newer());

    // Clearing an observer that is not current leaves the current one in place but still forgets
    // the cleared one: after Newer is cleared too, the result is null and not Older.
    mgr->ClearObserver(0, observers.Older());
    EXPECT_EQ(mgr->GetObserver(0), observers.Newer());

    mgr->ClearObserver(0, observers.Newer());
    EXPECT_EQ(mgr->GetObserver(0), nullptr);
}

// The fast-trade window's observer replaced the trade page's as current and ends first:
// the trade page's, still alive, serves the panels again and they are refreshed from it.
TEST_F(TradeObserverMgrTest, TheEndOfTheCurrentObserverFallsBackToALivingOne)
{
    CountingPanel panel;
    mgr->RegisterPanel(0, &panel);
    mgr->SetObserver(0, observers.Older());
    mgr->SetObserver(0, observers.Newer());
    EXPECT_EQ(mgr->GetObserver(0), observers.Newer());

    // No Notify is called here; the one update comes from ClearObserver changing the current
    // observer.
    mgr->ClearObserver(0, observers.Newer());
    EXPECT_EQ(mgr->GetObserver(0), observers.Older());
    EXPECT_EQ(panel.updates, 1) << "the panels show the observer now current";
    mgr->Notify(0);
    EXPECT_EQ(panel.updates, 2) << "not quiet";

    // Set again, an observer is current once, not twice.
    mgr->SetObserver(0, observers.Newer());
    // Older was set before Newer and now moves to the front. Clearing it makes Newer current, and
    // clearing Newer leaves none; had Older been kept twice, it would come back here.
    mgr->SetObserver(0, observers.Older());
    mgr->ClearObserver(0, observers.Older());
    EXPECT_EQ(mgr->GetObserver(0), observers.Newer());
    mgr->ClearObserver(0, observers.Newer());
    EXPECT_EQ(mgr->GetObserver(0), nullptr);
    // Only the change to Newer added an update; the last clear left no observer to show.
    EXPECT_EQ(panel.updates, 3);
    mgr->UnregisterPanel(0, &panel);
}

TEST_F(TradeObserverMgrTest, APanelIsCalledOnceHoweverOftenItRegisters)
{
    CountingPanel panel;
    mgr->RegisterPanel(0, &panel);
    mgr->RegisterPanel(0, &panel);
    mgr->SetObserver(0, observers.Older());
    mgr->Notify(0);
    EXPECT_EQ(panel.updates, 1);
    mgr->UnregisterPanel(0, &panel);
}

TEST_F(TradeObserverMgrTest, ADestroyedPanelIsNeverCalled)
{
    CountingPanel survivor;
    auto forgetful = std::make_unique<CountingPanel>();
    mgr->RegisterPanel(0, &survivor);
    mgr->RegisterPanel(0, forgetful.get());
    mgr->SetObserver(0, observers.Older());

    // Destroyed without removing itself.
    forgetful.reset();
    // A pointer still kept for the destroyed panel would be called here.
    mgr->Notify(0);
    EXPECT_EQ(survivor.updates, 1);
    mgr->UnregisterPanel(0, &survivor);
}

TEST_F(TradeObserverMgrTest, APanelDestroyedDuringANotifyIsNotCalled)
{
    auto one = std::make_unique<CountingPanel>();
    auto other = std::make_unique<CountingPanel>();
    // Panels are called in address order: the first one called destroys the other.
    const bool oneFirst = static_cast<CUIInterface*>(one.get()) < static_cast<CUIInterface*>(other.get());
    std::unique_ptr<CountingPanel>& first = oneFirst ? one : other;
    std::unique_ptr<CountingPanel>& last = oneFirst ? other : one;
    // Captures the owning pointer by reference, so the panel is destroyed in the middle of Notify,
    // while its own turn is still to come. A Notify that walked a plain copy of the list would
    // call it after its end.
    first->onUpdate = [&last] { last.reset(); };
    mgr->RegisterPanel(0, first.get());
    mgr->RegisterPanel(0, last.get());
    mgr->SetObserver(0, observers.Older());

    mgr->Notify(0);
    EXPECT_EQ(first->updates, 1);
    // Shows that the hook did run, so the test did not pass merely because nothing was destroyed.
    EXPECT_EQ(last, nullptr);
    mgr->UnregisterPanel(0, first.get());
}
