/*
 * Drives a whole quote centre through its tab buttons, as a user would, and checks which page
 * shows, what is requested from the quote server, which quotes stay subscribed, and how the
 * handicap area and the notice react. A test sets the login level and the watch list, builds the
 * centre with Make, moves with Go and reads the result from visible widgets, the centre's page
 * records and the server's request log. The order matters, because construction already chooses a
 * start tab from the watch list. The watch list and the current step live in singletons that
 * outlast a test, so the fixture resets the step before each test and takes its own watch-list
 * entries out afterwards.
 */
#include "CInstrumentListCenter.h"
#include "CLayoutDispatchCenter.h"
#include "CLevelNotice.h"
#include "CMainMarketTab.h"
#include "CMarketList.h"
#include "CMarketListModel.h"
#include "CMarketWidget.h"
#include "CQuoteCenter.h"
#include "CStepManager.h"
#include "CSubMarketTab.h"
#include "FrozenTabView.h"
#include "MarketListWorld.h"

#include "msgid.pb.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QPushButton>
#include <QStackedLayout>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace {

using KestTest::QuoteRequest;
using QuoteListTest::MarketListWorld;

// The centre's tree as a user sees it: main tab, sub-market, its caption, the list types of
// its page in order and the titles above them (hot-stock pages only).
struct SubMarket
{
    int main;
    int id;
    const char* caption;
    std::vector<int> types;
    QStringList titles;
};

// Rows are walked in this order by the test of all tabs. List types and titles are compared in
// order too, and title i belongs to list i, so a page whose lists are rearranged needs both
// columns changed.
const std::vector<SubMarket> kTree = {
    {0, 0, "全部", {25}, {}},
    {0, 1, "美股", {26}, {}},
    {0, 2, "港股", {27}, {}},
    {0, 3, "沪深港通", {28}, {}},
    {0, 4, "期货", {29}, {}},
    {1, 5, "中概股", {31}, {}},
    {1, 6, "美股", {32}, {}},
    {1, 7, "港股", {33}, {}},
    {2, 8, "热点股票", {13, 14, 15}, {"纽交所涨幅榜", "纳斯达克涨幅榜", "美交所涨幅榜"}},
    {2, 9, "概念板块", {34}, {}},
    {2, 10, "纽交所", {0}, {}},
    {2, 11, "纳斯达克", {1}, {}},
    {2, 12, "美交所", {2}, {}},
    {3, 13, "热点股票", {16, 20, 17, 21}, {"主板涨幅榜", "主板跌幅榜", "创业板涨幅榜", "创业板跌涨幅榜"}},
    {3, 14, "概念板块", {35}, {}},
    {3, 15, "主板", {3}, {}},
    {3, 16, "创业板", {4}, {}},
    {4, 17, "热点股票", {18, 23, 19, 22}, {"沪股通涨幅榜", "沪股通跌幅榜", "深股通涨幅榜", "深股通跌幅榜"}},
    {4, 18, "沪港通", {6}, {}},
    {4, 19, "深港通", {5}, {}},
    {5, 20, "恒指合约", {7}, {}},
};

// Sub-market ids, not list types: the pages that show the notice to a user of level "1".
const QSet<int> kHongKong = {2, 7, 13, 15, 16};
// Sub-market ids of the pages that hide the handicap area; they are the same three rows that have
// titles in kTree.
const QSet<int> kHotStocks = {8, 13, 17};

// Matches on the id within the button's group, as captions repeat between bars and the watch-list
// captions change with their counts. Callers use the result unchecked, so the id must exist in the
// bar.
QAbstractButton* Button(CBaseTabBar* bar, int id)
{
    for (QAbstractButton* button : bar->findChildren<QAbstractButton*>())
        if (button->group() && button->group()->id(button) == id)
            return button;
    return nullptr;
}

// The quote server's instrument-list requests for (market, industry) from request `first` on.
int ListRequests(const char* market, const char* industry, int first)
{
    // Counting from an index lets a test note requestCount() first and then ignore whatever
    // earlier tests asked for.
    int found = 0;
    const QList<QuoteRequest> all = MarketListWorld::quotes().requests();
    for (int i = first; i < all.size(); ++i)
        if (all[i].msgId == vexaproto::Msg_Quotation_ReqInstrumentList && all[i].market() == market
            && all[i].text("Industry") == industry)
            ++found;
    return found;
}

// "MARKET:CODE" of every live subscription of any kind at the quote server.
QSet<QString> LiveInstruments()
{
    QSet<QString> live;
    // Heartbeats are left out so that the last request is a real one; its connection is the one
    // whose subscriptions count. With no such request there is no connection to look up and the
    // set stays empty.
    const QList<QuoteRequest> all = MarketListWorld::quotes().requests([](const QuoteRequest& r) { return !r.isHeartbeat(); });
    if (all.isEmpty())
        return live;
    const QMap<QString, int> subscriptions = MarketListWorld::quotes().liveSubscriptions(all.last().connectionId);
    // Drops the first part of the key and keeps the next two, so "a:b:c" becomes "b:c". Different
    // kinds of subscription to one instrument thus fall together in the set.
    for (auto it = subscriptions.begin(); it != subscriptions.end(); ++it)
        live << it.key().section(QLatin1Char(':'), 1, 2);
    return live;
}

// Owns the centre under test, the watch-list entries a test added and the last state signalled for
// the handicap area.
class QuoteCenterTest : public MarketListWorld
{
protected:
    // The connection is made before any test calls Make, so a state signalled while the centre is
    // being built is recorded as well.
    void SetUp() override
    {
        MarketListWorld::SetUp();
        CStepManager::GetInstance()->ResetStep();
        QObject::connect(CLayoutDispatchCenter::GetInstance(), &CLayoutDispatchCenter::Signal_Widget_State_Change,
                         &m_context, [this](EWidgetType type, EVisibleState state) {
                             // The signal serves all widget types; without this filter another
                             // widget's change would overwrite the recorded state.
                             if (type == EWidgetType_HandicapRight)
                                 m_handicap = state;
                         });
    }

    // The centre goes first, so that none of its widgets is left to follow the removals or the
    // base teardown.
    void TearDown() override
    {
        m_centre.reset();
        // Calls the manager directly instead of Unwatch, which would change m_watched while this
        // loop walks it.
        for (const instrument_key& key : m_watched)
            CInstrumentListCenter::GetInstance()->DelOneOptional(key);
        MarketListWorld::TearDown();
    }

    // The new centre is built before the assignment destroys an old one. A test that wants a
    // second centre therefore resets m_centre first, or two would exist at once. The centre must
    // be shown, because isVisible() is false for every child of a hidden window.
    CQuoteCenter& Make()
    {
        m_centre = std::make_unique<CQuoteCenter>();
        m_centre->resize(1200, 700);
        m_centre->show();
        return *m_centre;
    }

    // Clicks the main tab, then the sub-market's tab, as a user does.
    void Go(int main, int subMarket)
    {
        // click() runs directly connected slots before it returns, which is why the tests can
        // check the page right after Go without waiting.
        Button(m_centre->MainTab(), main)->click();
        Button(m_centre->SubTab(main), subMarket)->click();
    }

    // The one page on screen.
    QWidget* ShownPage() const
    {
        // Returns null when no page is visible. A second visible page is recorded as a failure but
        // does not stop the search, so the last one found is returned.
        QWidget* shown = nullptr;
        for (CMarketWidget* page : m_centre->findChildren<CMarketWidget*>()) {
            if (!page->isVisible())
                continue;
            EXPECT_EQ(shown, nullptr) << "two pages on screen";
            shown = page;
        }
        return shown;
    }

    bool NoticeShown() const { return m_centre->Notice()->Bar()->isVisible(); }

    // Adds through the singleton and notes the key, so TearDown can undo it even when an assertion
    // ends the test early.
    void Watch(const instrument_key& key)
    {
        CInstrumentListCenter::GetInstance()->AddOneOptional(key);
        m_watched << key;
    }

    // Forgets the key as well, so TearDown does not remove it a second time.
    void Unwatch(const instrument_key& key)
    {
        CInstrumentListCenter::GetInstance()->DelOneOptional(key);
        m_watched.removeAll(key);
    }

    // An empty watch list that the instrument-list manager holds.
    void EmptyWatchList()
    {
        // Adding an entry first makes the manager hold a list even when nothing was watched
        // before. The loop then removes that entry together with any that were already there; it
        // runs over a separate vector, so the removals cannot disturb it.
        Watch({"NYSE", "N0199"});
        std::vector<instrument_key> keys;
        CInstrumentListCenter::GetInstance()->GetInstrument(Market::OPTIONAL_ALL, keys);
        for (const instrument_key& key : keys)
            Unwatch(key);
    }

    // Context of the lambda connection: when it is destroyed with the fixture, the connection ends
    // and no later signal can reach a dead `this`.
    QObject m_context;
    // Empty until a signal arrives. Tests reset it to tell "nothing was signalled" from "the same
    // state was signalled again".
    std::optional<EVisibleState> m_handicap;
    std::unique_ptr<CQuoteCenter> m_centre;
    // Keys added by Watch and not yet taken out again.
    QList<instrument_key> m_watched;
};

// First in the file: it needs a list type that no test of the process asked for yet.
TEST_F(QuoteCenterTest, AListIsAskedForOnlyTheFirstTimeItsPageShowsAndLetsItsQuotesGoWhenLeft)
{
    // The manager keeps its lists for the whole process, so a filled list would mean that no
    // request can be expected below.
    ASSERT_EQ(CInstrumentListCenter::GetInstance()->GetInstrumentListSize(Market::HSI_CONTRACTS), 0)
        << "the index futures list was asked for before this test";
    // Taken before the centre is built, so that a request made during construction would be
    // counted.
    const int mark = quotes().requestCount();
    Make();
    // The absence of a request cannot be waited for, hence a fixed pause.
    QTest::qWait(200); // nothing is asked
    EXPECT_EQ(ListRequests("HKEX", "HKEX_ST", mark), 0) << "asked for before its page was shown";


    Go(5, 20);
    const CMarketList* list = m_centre->Pages().value(20).lists.front();
    ASSERT_TRUE(WaitFor([&] { return list->Model()->rowCount() == 40; }));
    EXPECT_EQ(ListRequests("HKEX", "HKEX_ST", mark), 1);
    int start = -1;
    int end = -1;
    // Live quotes are required for the rows on screen only; contains() accepts further rows around
    // them. After leaving, all 40 rows must be gone.
    list->Table()->GetVisualRange(start, end);
    ASSERT_TRUE(WaitFor([&] { return LiveDyna().contains(RowsOf(*list, start, end)); }));

    // Away to another main tab, then to a sub-market of a third: no quote of the page stays.
    const QSet<QString> rows = RowsOf(*list, 0, 40);
    for (const auto& [main, subMarket] : std::vector<std::pair<int, int>>{{2, 10}, {4, 18}}) {
        Go(main, subMarket);
        // Waits, because giving up a subscription reaches the server with a delay.
        EXPECT_TRUE(WaitFor([&] { return !LiveInstruments().intersects(rows); }))
            << "sub-market " << subMarket << ": " << (LiveInstruments() & rows).size() << " live";
        Go(5, 20);
        // Coming back must subscribe the rows again, yet the count after the loop is still one:
        // the list itself is kept, only its quotes are renewed.
        ASSERT_TRUE(WaitFor([&] { return LiveDyna().contains(RowsOf(*list, start, end)); }));
    }
    EXPECT_EQ(ListRequests("HKEX", "HKEX_ST", mark), 1) << "a page shown again asked again";
}

// Every main tab and sub-market, for a basic-quote user and for another: the page shown,
// its lists and titles, the handicap area and the notice.
TEST_F(QuoteCenterTest, EveryTabShowsItsPageHandicapAreaAndNotice)
{
    // Each level gets its own login before a fresh centre, so no tab choice carries over from the
    // round before.
    for (const char* level : {"1", "2"}) {
        SCOPED_TRACE(level);
        LogInLevel(level);
        Make();
        for (const SubMarket& expected : kTree) {
            SCOPED_TRACE(expected.id);
            // The first sub-market is shown by the construction, every other one by the clicks.
            if (expected.id != 0)
                m_handicap.reset();
            Go(expected.main, expected.id);
            EXPECT_EQ(m_centre->CurrentSubMarket(), expected.id);
            EXPECT_EQ(m_centre->SubTab(expected.main)->isVisible(), true);
            // Only the bar of main tab 0 shows counts. Its sub-markets 0 to 4 belong to list types
            // 25 to 29, so sub-market 2 takes the size of list 27 and reads "港股(n)".
            EXPECT_EQ(Button(m_centre->SubTab(expected.main), expected.id)->text(),
                      expected.main == 0 ? QString::fromUtf8(expected.caption) + QStringLiteral("(%1)").arg(
                                               CInstrumentListCenter::GetInstance()->GetInstrumentListSize(
                                                   static_cast<Market::EMarketType>(25 + expected.id)))
                                         : QString::fromUtf8(expected.caption));

            const CQuoteCenter::PageRecord record = m_centre->Pages().value(expected.id);
            ASSERT_EQ(ShownPage(), record.page);
            std::vector<int> types;
            for (const CMarketList* list : record.lists) {
                types.push_back(list->MarketType());
                EXPECT_TRUE(list->isVisible());
                EXPECT_EQ(list->parentWidget(), record.page);
            }
            EXPECT_EQ(types, expected.types);
            QStringList titles;
            // findChildren follows the order of the page's children, so this check and the pairing
            // by index below rely on titles being added in list order.
            for (const QPushButton* title : record.page->findChildren<QPushButton*>(QStringLiteral("markettitle"))) {
                EXPECT_TRUE(title->isVisible());
                titles << title->text();
            }
            EXPECT_EQ(titles, expected.titles);
            if (!expected.titles.isEmpty()) {
                // Each title sits right above its list.
                for (std::size_t i = 0; i < record.lists.size(); ++i) {
                    const auto* title = record.page->findChildren<QPushButton*>(QStringLiteral("markettitle"))[int(i)];
                    EXPECT_EQ(title->geometry().left(), record.lists[i]->geometry().left());
                    // bottom() is the last pixel row inside the title: one at top 0 with height 24
                    // ends at 23, so a list starting at 24 touches it and passes.
                    EXPECT_LE(title->geometry().bottom(), record.lists[i]->geometry().top());
                }
            }

            // Stops here when nothing was signalled, since reading an empty optional is undefined.
            ASSERT_TRUE(m_handicap.has_value());
            EXPECT_EQ(*m_handicap, kHotStocks.contains(expected.id) ? EVisibleState_Hide : EVisibleState_Show);
            // The notice needs both conditions: a level "1" login and a Hong Kong page.
            EXPECT_EQ(NoticeShown(), *level == '1' && kHongKong.contains(expected.id));
        }
        m_centre.reset();
    }
    LogInLevel("2");
}

// The level is read when the sub-market changes, so each login below takes effect with the next
// Go. A closed notice is remembered by the centre object and ends with it.
TEST_F(QuoteCenterTest, AClosedNoticeStaysHiddenAndTheLevelIsReadAtEachChange)
{
    LogInLevel("2");
    Make();
    // A Hong Kong page, so the level alone keeps the notice away here.
    Go(3, 15);
    EXPECT_FALSE(NoticeShown());

    // Level one after the centre was built: the next Hong Kong page shows the notice.
    LogInLevel("1");
    Go(3, 16);
    EXPECT_TRUE(NoticeShown());
    EXPECT_TRUE(m_centre->Notice()->Bar()->findChild<QWidget*>(QStringLiteral("notice_left"))->isVisible());
    // Leaving for a US page hides the notice without closing it; it is back on the next Hong Kong
    // page.
    Go(2, 10);
    EXPECT_FALSE(NoticeShown());
    Go(3, 15);
    ASSERT_TRUE(NoticeShown());

    m_centre->Notice()->Bar()->findChild<QPushButton*>(QStringLiteral("notice_close"))->click();
    EXPECT_FALSE(NoticeShown());
    // Covers the other Hong Kong pages, in another main tab and among the hot stocks too, and ends
    // on the page where the notice was closed.
    for (const auto& [main, subMarket] : std::vector<std::pair<int, int>>{{3, 16}, {1, 7}, {3, 13}, {3, 15}}) {
        Go(main, subMarket);
        EXPECT_FALSE(NoticeShown()) << "sub-market " << subMarket;
    }

    // A level that is no longer one hides it on a fresh centre too.
    m_centre.reset();
    Make();
    Go(3, 15);
    EXPECT_TRUE(NoticeShown());
    LogInLevel("2");
    Go(3, 16);
    EXPECT_FALSE(NoticeShown());
}

// The start tab is main tab 0 when the watch list has entries and main tab 1 when it is empty,
// both at construction and at each later update.
TEST_F(QuoteCenterTest, TheStartTabFollowsTheWatchListAndAQuoteListRequestKeepsTheBarsOwnSubTab)
{
    EmptyWatchList();
    CQuoteCenter& centre = Make();
    EXPECT_EQ(centre.MainTab()->CurrentId(), 1);
    EXPECT_TRUE(Button(centre.MainTab(), 1)->isChecked());
    EXPECT_TRUE(centre.SubTab(1)->isVisible());
    EXPECT_EQ(ShownPage(), centre.Pages().value(5).page);

    // Every update of the watch list chooses again.
    Watch({"NYSE", "N0007"});
    // Checked without waiting: the centre switches tabs within the call that changes the watch
    // list.
    EXPECT_EQ(centre.MainTab()->CurrentId(), 0);
    EXPECT_TRUE(Button(centre.MainTab(), 0)->isChecked());
    EXPECT_EQ(ShownPage(), centre.Pages().value(0).page);
    Unwatch({"NYSE", "N0007"});
    EXPECT_EQ(centre.MainTab()->CurrentId(), 1);

    // The featured bar keeps its 美股; a request for its 港股 shows the bar as it was.
    Go(1, 6);
    // Moves away from main tab 1, so the request below really has to switch back.
    Go(0, 1);
    emit CStepManager::GetInstance()->Signal_Goto_QuoteList(1, 2);
    EXPECT_EQ(centre.MainTab()->CurrentId(), 1);
    EXPECT_TRUE(Button(centre.MainTab(), 1)->isChecked());
    EXPECT_TRUE(centre.SubTab(1)->isVisible());
    EXPECT_FALSE(centre.SubTab(0)->isVisible());
    EXPECT_TRUE(Button(centre.SubTab(1), 6)->isChecked());
    EXPECT_EQ(ShownPage(), centre.Pages().value(6).page);
    EXPECT_EQ(centre.CurrentSubMarket(), 6);

    // A non-empty watch list at construction starts on 自选.
    m_centre.reset();
    // Added before Make, so the construction itself and not an update makes the choice.
    Watch({"HKSE", "0009"});
    EXPECT_EQ(Make().MainTab()->CurrentId(), 0);
    EXPECT_EQ(ShownPage(), m_centre->Pages().value(0).page);
}

TEST_F(QuoteCenterTest, TheWatchListBarCountsFollowAdditionsAndRemovals)
{
    EmptyWatchList();
    CQuoteCenter& centre = Make();
    CSubMarketTab* bar = centre.SubTab(0);
    // Reads the buttons anew at each call, so later calls see the changed counts.
    const auto captions = [bar] {
        QStringList texts;
        for (int id = 0; id < 5; ++id)
            texts << Button(bar, id)->text();
        return texts;
    };
    EXPECT_EQ(captions(), QStringList({"全部(0)", "美股(0)", "港股(0)", "沪深港通(0)", "期货(0)"}));

    Watch({"NASDAQ", "Q00011"});
    Watch({"NYSE", "N0012"});
    Watch({"HKSE", "0013"});
    // NASDAQ and NYSE entries both count as 美股: three additions give 3 in total, 2 for the US and
    // 1 for Hong Kong.
    EXPECT_EQ(captions(), QStringList({"全部(3)", "美股(2)", "港股(1)", "沪深港通(0)", "期货(0)"}));
    Unwatch({"NASDAQ", "Q00011"});
    EXPECT_EQ(captions(), QStringList({"全部(2)", "美股(1)", "港股(1)", "沪深港通(0)", "期货(0)"}));

    // The other bars carry no counts.
    EXPECT_EQ(Button(centre.SubTab(1), 6)->text(), "美股");
    EXPECT_EQ(Button(centre.SubTab(3), 15)->text(), "主板");
}

// The first number of PageConf selects the page: 0 is the quote lists, 1 the stock page. A step to
// 0 must signal the handicap state of the sub-market still shown, without a click on a tab.
TEST_F(QuoteCenterTest, ReturningToTheQuoteListsRestoresTheHandicapAreaOfTheShownPage)
{
    Make();
    Go(3, 13);
    // Comparing the optional itself also fails when it is empty, so no has_value() check is
    // needed.
    ASSERT_EQ(m_handicap, EVisibleState_Hide);
    CStepManager::GetInstance()->GoStep(PageConf{1, 0, 2, 2, 3, 5});
    m_handicap = EVisibleState_Show; // the stock page shows it
    CStepManager::GetInstance()->GoStep(PageConf{0, 10, 2, 2, 3, 5});
    EXPECT_EQ(m_handicap, EVisibleState_Hide);

    Go(3, 15);
    // Cleared so that any signal caused by the step to page 2 would be noticed, even one that
    // repeats the present state.
    m_handicap.reset();
    CStepManager::GetInstance()->GoStep(PageConf{2, 10, 2, 2, 3, 5});
    EXPECT_FALSE(m_handicap.has_value()) << "another page's step changed the handicap area";
    CStepManager::GetInstance()->GoStep(PageConf{0, 10, 2, 2, 3, 5});
    EXPECT_EQ(m_handicap, EVisibleState_Show);
}

} // namespace
