/*
 * Drives the market side bar against a test quote server and compares three views of it: the rows
 * the bar holds, what Qt's geometry lets the user see, and the snapshot subscriptions live at the
 * server. A typical test fills the watch list, shows a bar, waits for the rows, then acts and
 * waits for the server to agree, since requests travel asynchronously. Other tests build a single
 * row and measure its labels or grabbed pixels. The list centre, step manager and global phase are
 * process-wide singletons, so what a test leaves in them reaches the next one.
 */
#include "CGlobalVar.h"
#include "CInstrumentListCenter.h"
#include "CQuoteCenterAPI.h"
#include "CRequestObj.h"
#include "CStepManager.h"
#include "CStyleSheet.h"
#include "FrameTestSupport.h"
#include "KestConfig.h"
#include "MachineZone.h"
#include "MaketBarGroupButton.h"
#include "MarketBarItemButton.h"
#include "MarketBarItemGroup.h"
#include "QuoteHandler.h"
#include "QuoteShowInfo.h"
#include "SideBarWorld.h"

#include "msgid.pb.h"
#include "quote/service.pb.h"

#include <QApplication>
#include <QFontInfo>
#include <QLabel>
#include <QProcess>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTabBar>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

using KestTest::QuoteRequest;
using QuoteListTest::SideBarWorld;

// Snapshot requests of the sub type the server saw from `first` on.
QSet<QString> DynaChanges(int sub, int first)
{
    // A set, so a row asked for twice counts once and the order of the requests does not matter.
    QSet<QString> keys;
    const QList<QuoteRequest> all = SideBarWorld::quotes().requests();
    // `first` is a RequestCount() taken before the action under test: with 40 requests seen by
    // then, index 40 is the first new one. If nothing was sent since, the loop does not run and
    // the result is empty.
    for (int i = first; i < all.size(); ++i)
        if (all[i].msgId == vexaproto::Msg_Quotation_ReqDyna && all[i].sub() == sub)
            keys << QString::fromStdString(all[i].market()) + QLatin1Char(':')
                    + QString::fromStdString(all[i].instrument());
    return keys;
}

int RequestCount()
{
    // The size doubles as the index of the next request to arrive, which is how DynaChanges uses
    // it.
    return SideBarWorld::quotes().requests().size();
}

void ScrollTo(const MarketSideBar& bar, int value)
{
    // QScrollBar clamps the value to its range and emits valueChanged before returning, so the bar
    // has heard of the scroll when this returns.
    bar.scrollAreaOf(bar.currentIndex())->verticalScrollBar()->setValue(value);
}

// Adds nothing; it gives the tests their suite name and inherits the world's set-up and tear-down.
class SideBar : public SideBarWorld
{
};

// --- Only the rows that can be seen hold quotes ---------------------------------------

TEST_F(SideBar, EachTabSubscribesTheRowsQtShowsAndAScrollOnlyWhatEnteredAndLeft)
{
    // The last two arguments are the first number and the count, so this adds Q0001 to Q0008.
    // Together the three calls must give the first tab more rows than fit, as the loop below needs
    // a tab that scrolls.
    Watch("NASDAQ", "Q%1", 1, 8);
    Watch("HKSE", "%1", 2, 8);
    Watch("SH", "60%1", 1, 4);
    auto bar = Shown(300);
    // The mainland codes were added last, so their four rows are the ones waited for.
    ASSERT_TRUE(WaitFor([&] { return bar->rowsOfType(Market::OPTIONAL_OTHER).size() == 4; }));
    for (int tab : {0, 1, 2, 3}) {
        bar->setCurrentIndex(tab);
        QScrollArea* area = bar->scrollAreaOf(tab);
        // An assertion that stops the test: in a tab without a scroll range the scrolls below
        // would move nothing, and the comparisons would hold without testing anything.
        ASSERT_GT(area->verticalScrollBar()->maximum(), 0) << "tab " << tab << " does not scroll";
        ScrollTo(*bar, 0);
        // The server has to settle on the tab's first window before the scrolls start, or late
        // requests of the tab change would be counted as the first scroll's.
        ASSERT_TRUE(WaitLiveDyna(SeenRows(*bar))) << "tab " << tab;

        // Scrolling by part of a row and by several rows: the window follows Qt's geometry,
        // and the server sees subscriptions only for rows that entered.
        for (const int value : {17, 150, area->verticalScrollBar()->maximum()}) {
            // The old window and the request count are both read before the scroll; read after it,
            // they could already include the requests to be checked.
            const QSet<QString> before = LiveDyna();
            const int first = RequestCount();
            ScrollTo(*bar, value);
            const QSet<QString> after = SeenRows(*bar);
            ASSERT_TRUE(WaitLiveDyna(after)) << "tab " << tab << " at " << value;
            // Waiting for the right final set is not enough, because dropping and asking again for
            // every row would reach it too. If rows A to F were seen and C to H are now, the new
            // subscriptions must be exactly G and H; a repeated one for C fails here.
            EXPECT_EQ(DynaChanges(quote::SubOn, first), after - before) << "tab " << tab << " at " << value;
        }
    }
}

TEST_F(SideBar, ALevelOneUsersHongKongRowsFromTheTwentyFirstAskForDelayedQuotes)
{
    // The level is set before the bar is made, so the rows are built under it.
    LogInLevel("1");
    Watch("HKSE", "%1", 2, 25);
    auto bar = Shown(400);
    const QList<MarketBarItemButton*> featured = bar->rowsOfType(Market::SELECT_HK);
    // The world serves 30 featured Hong Kong codes, so rows 0 to 19 ask for live quotes and rows
    // 20 to 29 for delayed ones.
    for (int i = 0; i < featured.size(); ++i)
        EXPECT_EQ(featured[i]->isDelay(), i >= 20) << "row " << i;
    // Twenty-five watched rows pass the limit of twenty on purpose: none of them may turn delayed,
    // which shows that the limit belongs to the featured list.
    ASSERT_TRUE(WaitFor([&] { return bar->rowsOfType(Market::OPTIONAL_HK).size() == 25; }));
    for (const MarketBarItemButton* row : bar->rowsOfType(Market::OPTIONAL_HK))
        EXPECT_FALSE(row->isDelay()) << qPrintable(row->key().code);
    // The key's code has four digits, "1000"; the label pads it to five.
    EXPECT_EQ(featured.first()->findChild<QLabel*>("label_code")->text(), "01000");

    bar->setCurrentIndex(3);
    ScrollTo(*bar, bar->scrollAreaOf(3)->verticalScrollBar()->maximum());
    const QSet<QString> seen = SeenRows(*bar);
    // Code 1029 is the last featured row, index 29, so it is past the limit and is subscribed
    // under the delayed exchange name instead of HKSE.
    EXPECT_TRUE(seen.contains("DELAY_HKSE:1029"));
    ASSERT_TRUE(WaitLiveDyna(seen));

    // A delayed answer reaches its row by the plain exchange.
    ASSERT_TRUE(WaitFor([&] { return featured.last()->findChild<QLabel*>("label_price")->text() != "--"; }));
}

// --- Selection ------------------------------------------------------------------------------

TEST_F(SideBar, AClickShowsTheRowsInstrumentAndTheBarFollowsSelectionsElsewhere)
{
    auto bar = Shown(300);
    bar->setCurrentIndex(2);
    const QList<MarketBarItemButton*> rows = bar->rowsOfType(Market::SELECT_US);
    // Starts from a page whose first field is 3, so that the click has a page to change. It runs
    // before the spy exists, which keeps its own signal out of the count.
    CStepManager::GetInstance()->GoStep(PageConf{3, 0, 2, 2, 3, 5});
    QSignalSpy steps(CStepManager::GetInstance(), &CStepManager::Signal_StepChange);
    QTest::mouseClick(rows[2], Qt::LeftButton);
    EXPECT_EQ(CGlobalVar::GetInstance()->GetInstrument(), rows[2]->key());
    EXPECT_TRUE(rows[2]->isChecked());
    EXPECT_EQ(CStepManager::GetInstance()->GetCurMarket(), EMarkeType_FeaturedUS);
    ASSERT_EQ(steps.size(), 1);
    // The click changes the first field from 3 to 1 and keeps the other five.
    EXPECT_EQ(steps[0][0].value<PageConf>(), (PageConf{1, 0, 2, 2, 3, 5}));

    // A press on the checked row does nothing, also from the multi-chart page.
    CStepManager::GetInstance()->GoStep(PageConf{3, 0, 2, 2, 3, 5});
    // GoStep has just signalled its own change; without clearing, the emptiness check below would
    // see that one.
    steps.clear();
    QTest::mouseClick(rows[2], Qt::LeftButton);
    EXPECT_TRUE(steps.isEmpty());

    // A selection elsewhere checks the row and scrolls it into view.
    CGlobalVar::GetInstance()->SetInstrument(rows.last()->key());
    EXPECT_TRUE(rows.last()->isChecked());
    EXPECT_FALSE(rows[2]->isChecked());
    // A row scrolled out of the viewport is clipped away completely and has an empty visible
    // region, so a non-empty one means that at least part of the row shows.
    EXPECT_FALSE(rows.last()->visibleRegion().isEmpty());
    // The market of a quote list picks the tab.
    const std::pair<EMarkeType, int> markets[] = {
        {EMarkeType_FeaturedHK, 3}, {EMarkeType_ChinaConcept, 1}, {EMarkeType_Optional, 0}, {EMarkeType_FeaturedUS, 2}};
    // The bar stands on tab 2 here and the pairs lead to 3, 1, 0 and 2. Each step differs from the
    // one before, so no check can pass on a tab left over from the last round.
    for (const auto& [market, tab] : markets) {
        emit CStepManager::GetInstance()->Signal_Market_Change(market);
        EXPECT_EQ(bar->currentIndex(), tab);
    }
}

TEST_F(SideBar, ATabChangeRecordsItsCaptionAndAHideRecordsNothing)
{
    auto bar = Shown(300);
    // Takes away whatever showing the bar recorded, so that the count below covers the tab change
    // alone.
    WidgetTest::TakeAnalyticsEvents();
    bar->setCurrentIndex(3);
    std::vector<QJsonObject> events = WidgetTest::TakeAnalyticsEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].value("event").toString(), "Linformationlist");
    EXPECT_EQ(events[0].value("properties").toObject().value("click_module").toString(), "港股");
    // The tab's first row became the shown instrument.
    EXPECT_EQ(CGlobalVar::GetInstance()->GetInstrument(), bar->rowsOfType(Market::SELECT_HK).first()->key());

    bar->hide();
    EXPECT_TRUE(WidgetTest::TakeAnalyticsEvents().empty());
    // A hidden bar holds no quotes; showing it again asks for what can be seen.
    ASSERT_TRUE(WaitLiveDyna({}));
    // Showing the bar again has to rebuild the subscriptions from the geometry, as the hide has
    // emptied them.
    bar->show();
    EXPECT_TRUE(WaitLiveDyna(SeenRows(*bar)));
}

TEST_F(SideBar, ARepeatedListUpdateReplacesTheRowsAndKeepsTheirQuotes)
{
    Watch("NASDAQ", "Q%1", 1, 3);
    auto bar = Shown(300);
    ASSERT_TRUE(WaitFor([&] { return bar->rowsOfType(Market::OPTIONAL_US).size() == 3; }));
    // New entries go to the top of the list, so before[0] is Q0003, before[1] is Q0002 and
    // before[2] is Q0001, the reverse of m_watched.
    const QList<MarketBarItemButton*> before = bar->rowsOfType(Market::OPTIONAL_US);
    ASSERT_TRUE(WaitFor([&] { return before[1]->findChild<QLabel*>("label_name")->text() != "--"; }));

    // Each addition tells the group's list again; a removal too.
    Watch("NYSE", "N%1", 7, 1);
    // Removes Q0002, the middle row, so the rows on both sides of it have to survive the update.
    CInstrumentListCenter::GetInstance()->DelOneOptional(m_watched[1]);
    QStringList codes;
    for (const MarketBarItemButton* row : bar->rowsOfType(Market::OPTIONAL_US))
        codes << row->key().code;
    EXPECT_EQ(codes, QStringList({"N0007", "Q0003", "Q0001"}));
    EXPECT_TRUE(bar->rowsOf(m_watched[1]).isEmpty());
    EXPECT_EQ(bar->rowsOf(m_watched[0]).size(), 1);
    // Compares pointers: Q0001 must still be the same widget, not a new row with the same key.
    // Keeping the widget is what keeps its name and price on screen.
    EXPECT_EQ(bar->rowsOf(m_watched[0]).first(), before[2]);
    EXPECT_NE(before[0]->findChild<QLabel*>("label_name")->text(), "--");
}

// Codes in the order the bar shows them, to compare with the list centre's order from ListedCodes.
QStringList CodesOf(const QList<MarketBarItemButton*>& rows)
{
    QStringList codes;
    for (const MarketBarItemButton* row : rows)
        codes << row->key().code;
    return codes;
}

// Codes in the order the list centre holds them for this list; the expected side of the
// comparisons with CodesOf.
QStringList ListedCodes(Market::EMarketType type)
{
    std::vector<instrument_key> keys;
    CInstrumentListCenter::GetInstance()->GetInstrument(type, keys);
    QStringList codes;
    for (const instrument_key& key : keys)
        codes << key.code;
    return codes;
}

TEST_F(SideBar, AGroupShowsItsOwnListsOrderAndOneRowPerListing)
{
    Watch("HKSE", "%1", 2, 2);
    Watch("NASDAQ", "Q%1", 1, 2);
    auto bar = Shown(400);
    ASSERT_TRUE(WaitFor([&] { return bar->rowsOfType(Market::OPTIONAL_US).size() == 2; }));
    CInstrumentListCenter* center = CInstrumentListCenter::GetInstance();
    // Pins the starting order, newest first. In m_watched the order is that of adding: 0 and 1 are
    // 0002 and 0003, 2 and 3 are Q0001 and Q0002.
    ASSERT_EQ(ListedCodes(Market::OPTIONAL_ALL), QStringList({"Q0002", "Q0001", "0003", "0002"}));

    // A drag in the whole list moves no group row to its whole-list place; a drag inside
    // the group moves the row there.
    center->DragSort(Market::OPTIONAL_ALL, m_watched[3], m_watched[2], 0, 1);
    // The expected order is read from the group's own list, not written out, so the check is that
    // the bar follows that list whatever the drag in the whole list did to it.
    EXPECT_EQ(CodesOf(bar->rowsOfType(Market::OPTIONAL_US)), ListedCodes(Market::OPTIONAL_US));
    center->DragSort(Market::OPTIONAL_US, m_watched[3], m_watched[2], 0, 1);
    // Here the result is fixed: Q0002 was dragged from place 0 to place 1 of the group's list, so
    // Q0001 comes first.
    EXPECT_EQ(CodesOf(bar->rowsOfType(Market::OPTIONAL_US)), QStringList({"Q0001", "Q0002"}));

    // A second row of one instrument: the next update leaves one row per listing, each
    // read before it goes.
    emit bar->prependItem(m_watched[2], Market::OPTIONAL_US, false);
    // Makes sure the duplicate exists; otherwise the update below would have nothing to drop and
    // the check after it would prove nothing.
    ASSERT_EQ(bar->rowsOf(m_watched[2]).size(), 2);
    // Adding any US listing makes the group take its list again, and that update is what drops the
    // surplus row.
    Watch("NYSE", "N%1", 5, 1);
    EXPECT_EQ(CodesOf(bar->rowsOfType(Market::OPTIONAL_US)), ListedCodes(Market::OPTIONAL_US));
    EXPECT_EQ(bar->rowsOf(m_watched[2]).size(), 1);
    // With one row added at each end, Q0002 now has three rows. Removing the listing must take all
    // of them, not just the first one found.
    emit bar->appendItem(m_watched[3], Market::OPTIONAL_US, true);
    emit bar->prependItem(m_watched[3], Market::OPTIONAL_US, false);
    center->DelOneOptional(m_watched[3]);
    EXPECT_TRUE(bar->rowsOf(m_watched[3]).isEmpty());
    EXPECT_EQ(CodesOf(bar->rowsOfType(Market::OPTIONAL_US)), ListedCodes(Market::OPTIONAL_US));
}

TEST_F(SideBar, APhaseChangeReachesEveryRowOfAnInstrumentShownTwice)
{
    // A featured US stock that is also in the watch list has a row in each tab.
    const instrument_key featured("NASDAQ", "F001");
    CInstrumentListCenter::GetInstance()->AddOneOptional(featured);
    // Watch enters what it adds in m_watched; an instrument added directly is entered by hand.
    m_watched << featured;
    auto bar = Shown(300);
    // One row comes from the featured US list and one from the watch list's US group.
    ASSERT_TRUE(WaitFor([&] { return bar->rowsOf(featured).size() == 2; }));
    const QColor red("#E84D4D");
    // The pre-market round shows the line first, so the second round tests that it goes away
    // again. Ending on BIDDING_NONE also leaves the global phase neutral.
    for (const EBidding phase : {BIDDING_PRE_MARKET, BIDDING_NONE}) {
        CGlobalVar::GetInstance()->setFieldDishState(phase);
        bar->updateItemPreValue(featured, "12.340", "0.1", "1%", red);
        // The two rows sit in different tabs, so one of them is always off screen.
        // isVisibleTo(row) asks whether the label would show if its row did, where isVisible()
        // would be false for the hidden tab.
        for (MarketBarItemButton* row : bar->rowsOf(featured))
            EXPECT_EQ(row->findChild<QLabel*>("label_Dishstate")->isVisibleTo(row), phase == BIDDING_PRE_MARKET)
                << "phase " << phase << ", list " << row->marketType();
    }
}

TEST_F(SideBar, AHiddenBarSubscribesNoWatchListAddition)
{
    auto bar = Shown(300);
    ASSERT_TRUE(WaitLiveDyna(SeenRows(*bar)));
    bar->hide();
    // The old subscriptions have to be gone before the addition, or the emptiness check further
    // down could fail on one of them.
    ASSERT_TRUE(WaitLiveDyna({}));
    Watch("NYSE", "N%1", 9, 1);
    // The row is made even while the bar is hidden; what must wait for the show is its
    // subscription.
    ASSERT_EQ(bar->rowsOf(m_watched[0]).size(), 1);
    // There is no event to wait for when the point is that nothing happens, so a fixed pause gives
    // a wrong request time to arrive.
    QTest::qWait(300); // nothing is subscribed
    EXPECT_TRUE(LiveDyna().isEmpty());
    bar->show();
    EXPECT_TRUE(WaitLiveDyna(SeenRows(*bar)));
    EXPECT_TRUE(LiveDyna().contains("NYSE:N0009"));
}

// --- Market clocks and status ---------------------------------------------------------------

QString DateAt(qint64 seconds, const QByteArray& zone)
{
    // The expected time comes from the system's date program in a process of its own, so it
    // depends neither on Qt's zone handling nor on the zone set in this process.
    QProcess date;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // With an empty zone the child keeps the TZ of this process's environment.
    if (!zone.isEmpty())
        environment.insert(QStringLiteral("TZ"), QString::fromLatin1(zone));
    date.setProcessEnvironment(environment);
    // The @ form makes date read the number as seconds since the epoch, so the instant itself has
    // no zone and TZ decides just how it is printed.
    date.start(QStringLiteral("date"), {QStringLiteral("-d"), QStringLiteral("@%1").arg(seconds), QStringLiteral("+%H:%M:%S")});
    date.waitForFinished();
    // The output ends in a line break, which would spoil the comparison. If the program could not
    // run, the result is empty and the comparison fails.
    return QString::fromLatin1(date.readAllStandardOutput()).trimmed();
}

// Each group keeps its market's clock on a machine in any zone: New York for the US group
// across both summer-time changes, Hong Kong's for the Hong Kong, mainland and futures groups.
TEST_F(SideBar, EachGroupsClockKeepsItsMarketsTimeWhateverTheMachinesZone)
{
    auto bar = Shown(300);
    // Gives the US group alone a state text; the other groups keep "--", which is why the two
    // expectations below end differently.
    bar->updateGroupInfo(Market::OPTIONAL_US, QStringLiteral("盘前交易"));
    const qint64 instants[] = {
        1710053999, 1710054000, // 2024-03-10 01:59:59 EST, then 03:00:00 EDT
        1730613599, 1730613600, // 2024-11-03 01:59:59 EDT, then 01:00:00 EST
        1719835200,             // 2024-07-01, summer
    };
    for (const char* machine : {"America/Los_Angeles", "UTC", "Asia/Hong_Kong"}) {
        // Lives for one round of the outer loop, so all five instants are read under this zone.
        MachineZone here(machine);
        for (const qint64 at : instants) {
            // Captures the instant by value, because the bar keeps the clock beyond the loop round
            // in which the variable lives.
            bar->SetClock([at] { return QDateTime::fromSecsSinceEpoch(at, Qt::UTC); });
            // The slot is called by name, so a renamed slot shows up as a false return and not as
            // a compile error. The direct call updates the headers at once, without waiting for a
            // timer.
            ASSERT_TRUE(QMetaObject::invokeMethod(bar.get(), "updateGroupButtonTime"));
            EXPECT_EQ(bar->group(Market::OPTIONAL_US)->header()->infoText(),
                      DateAt(at, "America/New_York") + " 盘前交易")
                << machine << " " << at;
            // Hong Kong keeps no summer time. Between the first two instants New York jumps from
            // 01:59:59 to 03:00:00, while these groups move one second, from 14:59:59 to 15:00:00.
            for (const Market::EMarketType type :
                 {Market::OPTIONAL_HK, Market::OPTIONAL_OTHER, Market::OPTIONAL_FUTURES})
                EXPECT_EQ(bar->group(type)->header()->infoText(), DateAt(at, "Asia/Hong_Kong") + " --")
                    << machine << " " << at << " " << type;
        }
    }
}

// Each group reads its own market's state, as that market's instruments do in their
// headers: the US, Hong Kong and mainland groups their default instruments', the futures
// group the index futures market's (its first contract's), which trades in the evening while
// Hong Kong's stocks are closed. A bar made after those states came shows them as well, and
// the states of the shared status object decide nothing here.
TEST_F(SideBar, EachGroupReadsItsOwnMarketsStateFromTheStart)
{
    const QMap<QString, quote::TypeInstStatus> states = {
        {"NASDAQ:AAPL", quote::TypeInst_Trade_PreMarket},
        {"HKSE:0700", quote::TypeInst_Trade_Close},
        {"SH:000001", quote::TypeInst_Trade_NoActiveSession},
        {"HKEX:HK000", quote::TypeInst_Trade_Ing}, // the first index futures contract
    };
    // Installed before the first bar is made, so that its first status requests already get these
    // answers. The handler holds its own copy of the map and does not depend on this scope.
    quotes().setAnswer(vexaproto::Msg_Quotation_ReqInstrumentStatus, [states](const QuoteRequest& r) {
        quote::ResponseInstStatus body;
        const QString key = QString::fromStdString(r.market() + ":" + r.instrument());
        // Unsubscriptions and instruments outside the map still get a reply, but an empty one, so
        // a group that asked for the wrong instrument would not show its expected state.
        if (r.sub() == quote::SubOn && states.contains(key))
            body.add_inststatusdata()->set_statustype(states.value(key));
        return QList<QByteArray>{KestTest::QuoteTestServer::reply(r, body)};
    });
    // The four texts all differ, so a group that reads another group's market cannot pass by
    // chance.
    const struct
    {
        Market::EMarketType group;
        const char* state;
    } expected[] = {
        {Market::OPTIONAL_US, "盘前交易"},
        {Market::OPTIONAL_HK, "已收盘"},
        {Market::OPTIONAL_OTHER, "未开盘"},
        {Market::OPTIONAL_FUTURES, "交易中"},
    };
    const auto reads = [&](const MarketSideBar& bar) {
        // The headers are refreshed before they are read. EXPECT is used because gtest's ASSERT
        // macros return without a value and cannot stand in a lambda that returns bool.
        EXPECT_TRUE(QMetaObject::invokeMethod(const_cast<MarketSideBar*>(&bar), "updateGroupButtonTime"));
        // Compares the end of the text alone, as the clock in front of the state keeps moving.
        for (const auto& e : expected)
            if (!bar.group(e.group)->header()->infoText().endsWith(QLatin1Char(' ') + QString::fromUtf8(e.state)))
                return false;
        return true;
    };
    auto first = Shown(300);
    EXPECT_TRUE(WaitFor([&] { return reads(*first); }));
    EXPECT_EQ(CGlobalVar::GetInstance()->getFieldDishState(), BIDDING_PRE_MARKET) << "the US phase of the rows";

    auto second = Shown(300);
    // No waiting here, unlike for the first bar: the states already known must be in the headers
    // as soon as the bar is shown.
    EXPECT_TRUE(reads(*second)) << "at once, from what is known";

    // The shared status object now claims that 0700 is trading, while the server said closed. The
    // Hong Kong group must go on showing closed.
    CInstrumentStatusShowInfo info;
    info.m_strStatus = QStringLiteral("交易中");
    VornQtQuoteDataCenterCommonInfo common;
    common.exchange = "HKSE";
    common.code = "0700";
    emit GetQuoteAPI()->GetStatusObj()->quote_signal_status(&info, common);
    EXPECT_TRUE(reads(*second));
    // The US state has set the global phase; it is put back so that later tests start without one.
    CGlobalVar::GetInstance()->setFieldDishState(BIDDING_NONE);
}

TEST_F(SideBar, PrePostValuesReachUsRowsInTheirPhaseOnly)
{
    Watch("NASDAQ", "Q%1", 1, 1);
    Watch("HKSE", "%1", 2, 1);
    auto bar = Shown(300);
    // The Hong Kong instrument was added last. Its row is waited for before first() is called,
    // which needs a list that is not empty.
    ASSERT_TRUE(WaitFor([&] { return bar->rowsOf(m_watched[1]).size() == 1; }));
    MarketBarItemButton* us = bar->rowsOf(m_watched[0]).first();
    MarketBarItemButton* hk = bar->rowsOf(m_watched[1]).first();
    auto* dishPrice = us->findChild<QLabel*>("label_Dishprice");
    auto* mark = us->findChild<QLabel*>("label_Dishstate");
    const QColor red("#E84D4D");
    struct Case
    {
        EBidding phase;
        bool pre; // a pre-market value arrives, else an after-hours one
        QString price;
        bool shown;
        QString shownPrice;
    };
    // The cases run in order on the same row and build on each other: the second expects the
    // 12.340 of the first, because its after-hours value is dropped. In the third a zero price
    // reads "--", and the fourth still expects that text, its 14.000 being ignored.
    const Case cases[] = {
        {BIDDING_PRE_MARKET, true, "12.340", true, "12.340"},
        {BIDDING_PRE_MARKET, false, "13.000", true, "12.340"}, // after-hours value outside its phase
        {BIDDING_AFTER_HOURS, false, "0.000", true, "--"},
        {BIDDING_NONE, true, "14.000", false, "--"},
    };
    for (const Case& c : cases) {
        CGlobalVar::GetInstance()->setFieldDishState(c.phase);
        if (c.pre)
            bar->updateItemPreValue(m_watched[0], c.price, "0.1", "1%", red);
        else
            bar->updateItemPostValue(m_watched[0], c.price, "0.1", "1%", red);
        EXPECT_EQ(mark->isVisibleTo(us), c.shown) << qPrintable(c.price);
        EXPECT_EQ(dishPrice->isVisibleTo(us), c.shown);
        EXPECT_EQ(dishPrice->text(), c.shownPrice);
        if (c.shown) {
            EXPECT_EQ(mark->property("state").toString(), QString::number(c.phase));
            EXPECT_EQ(mark->text(), c.phase == BIDDING_PRE_MARKET ? "盘前" : "盘后");
        }
        // The Hong Kong row is given the same value in each phase and must never show the line.
        bar->updateItemPreValue(m_watched[1], c.price, "0.1", "1%", red);
        EXPECT_FALSE(hk->findChild<QLabel*>("label_Dishstate")->isVisibleTo(hk));
    }
    // The values arrived with red, but the label ends on "--", which takes the neutral text
    // colour.
    EXPECT_EQ(dishPrice->palette().color(QPalette::WindowText), QColor("#F7FBFF"));
}

// --- The flash -----------------------------------------------------------------------------

QColor Blend(const QColor& over, int alpha, const QColor& under)
{
    // Ordinary source-over blending in whole numbers: 200 over 50 at alpha 51 gives (200 * 51 + 50
    // * 204) / 255 = 80. Alpha 0 leaves the lower colour, 255 the upper one.
    auto mix = [alpha](int a, int b) { return (a * alpha + b * (255 - alpha)) / 255; };
    return QColor(mix(over.red(), under.red()), mix(over.green(), under.green()), mix(over.blue(), under.blue()));
}

// Allows three steps per channel for rounding, and for the flash being a gradient that need not
// have its full strength at the very pixel probed.
bool Near(const QColor& a, const QColor& b)
{
    return qAbs(a.red() - b.red()) <= 3 && qAbs(a.green() - b.green()) <= 3 && qAbs(a.blue() - b.blue()) <= 3;
}

TEST_F(SideBar, APriceMoveFlashesTheRiseOrFallColourForOneSecond)
{
    MarketBarItemButton row(instrument_key("NASDAQ", "AAPL"), Market::SELECT_US);
    row.resize(SideBarWorld::kWidth, 44);
    row.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&row));
    auto* area = row.findChild<MarketBarPriceArea*>("stateWidget");
    auto* price = row.findChild<QLabel*>("label_price");
    // The right edge of the price area, in the row, above the text.
    const QPoint probe = area->mapTo(&row, QPoint(area->width() - 1, 1));
    // Taken before any price is set, so it is the plain background that the flash is blended over
    // and must return to.
    const QColor background = row.grab().toImage().pixelColor(probe);
    // The two colours are read from the configuration, so the test holds whichever way round the
    // user has rise and fall coloured.
    const QColor up = KestConfig::getInstance()->getColor(COLOR_UP);
    const QColor down = KestConfig::getInstance()->getColor(COLOR_DOWN);

    row.setPrice("10.00", up); // the first price only colours the text
    EXPECT_FALSE(area->flashColor().isValid());
    EXPECT_EQ(price->palette().color(QPalette::WindowText), up);
    row.setPrice("10.0", down); // the same value in another form: no flash
    EXPECT_FALSE(area->flashColor().isValid());
    EXPECT_EQ(price->palette().color(QPalette::WindowText), down);

    // From 10.0 the first move rises and the second falls. The second follows without waiting for
    // the first flash to end, so it has to replace its colour.
    const std::pair<const char*, QColor> moves[] = {{"10.50", up}, {"9.80", down}};
    for (const auto& [text, role] : moves) {
        row.setPrice(text, role);
        EXPECT_EQ(price->text(), text);
        const QImage flashing = row.grab().toImage();
        EXPECT_TRUE(Near(flashing.pixelColor(probe), Blend(role, MarketBarItemButton::kFlashAlpha, background)))
            << text << ": " << qPrintable(flashing.pixelColor(probe).name());
        // Transparent at the left edge of the area.
        EXPECT_TRUE(Near(flashing.pixelColor(area->mapTo(&row, QPoint(0, 1))), background));
    }
    // Returns as soon as the flash is over; the extra five seconds are slack for a slow machine.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !area->flashColor().isValid(); }, MarketBarItemButton::kFlashMs + 5000));
    EXPECT_FALSE(area->flashColor().isValid());

    EXPECT_TRUE(Near(row.grab().toImage().pixelColor(probe), background));
    EXPECT_EQ(price->palette().color(QPalette::WindowText), down);
}

TEST_F(SideBar, RowsShowPaddedCodesElidedNamesAndChangeText)
{
    MarketBarItemButton row(instrument_key("HKSE", "0700"), Market::SELECT_HK);
    row.resize(SideBarWorld::kWidth, 44);
    row.show();
    row.setName(QStringLiteral("一个非常非常非常非常非常长的名字控股有限公司"));
    const QLabel* label = row.findChild<QLabel*>("label_name");
    const QString name = label->text();
    // 0x2026 is the single ellipsis character that ends an elided text.
    EXPECT_TRUE(name.endsWith(QChar(0x2026))) << qPrintable(name);
    // Whole names and elided ones end inside the label, a gap before the price, whatever the
    // width the row leaves them.
    row.setPrice(QStringLiteral("262.262"), Qt::red);
    // Small steps of three pixels try many different remainders of space, where a cut that is
    // wrong by a few pixels would show.
    for (int width = 140; width <= SideBarWorld::kWidth; width += 3) {
        row.resize(width, 44);
        for (const QString& full : {QStringLiteral("香港交易所"), QStringLiteral("香港中华煤气"), QStringLiteral("阿里巴巴-SW")}) {
            row.setName(full);
            // A resize or a new text posts its layout request. Delivering it here makes the label
            // take its final width before it is measured.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            const int end = label->indent() + label->fontMetrics().horizontalAdvance(label->text());
            EXPECT_LE(end + MarketBarItemButton::kNameGap, label->contentsRect().width())
                << qPrintable(full) << " shown as " << qPrintable(label->text()) << " in a row " << width << " wide";
        }
    }
    row.resize(SideBarWorld::kWidth, 44);
    // A name set before the style sheet's font came (a tab not shown yet) is cut again to it.
    row.resize(170, 44);
    row.setName(QStringLiteral("香港中华煤气"));
    QFont larger = label->font();
    // QFontInfo gives the pixel size really used; QFont::pixelSize() is -1 for a font that was set
    // in points.
    larger.setPixelSize(2 * QFontInfo(label->font()).pixelSize());
    row.findChild<QLabel*>("label_name")->setFont(larger);
    // The name was fitted to the old font, so doubling the size makes it too wide unless the row
    // cuts it again on the font change.
    EXPECT_LE(label->indent() + label->fontMetrics().horizontalAdvance(label->text()) + MarketBarItemButton::kNameGap,
              label->contentsRect().width())
        << qPrintable(label->text());
    row.resize(SideBarWorld::kWidth, 44);
    row.setChange("+1.20", "+2.50%", Qt::red);
    // The percentage is shown first, although setChange takes the absolute change as its first
    // argument.
    EXPECT_EQ(row.findChild<QLabel*>("label_change")->text(), "+2.50%   +1.20");
    row.setDelay(true);
    EXPECT_TRUE(row.findChild<QLabel*>("label_delay")->isVisibleTo(&row));
    row.setDelay(false);
    EXPECT_FALSE(row.findChild<QLabel*>("label_delay")->isVisibleTo(&row));
    // Hong Kong rows never show the pre/post line.
    CGlobalVar::GetInstance()->setFieldDishState(BIDDING_PRE_MARKET);
    row.setDishState(BIDDING_PRE_MARKET);
    EXPECT_FALSE(row.findChild<QLabel*>("label_Dishstate")->isVisibleTo(&row));
    CGlobalVar::GetInstance()->setFieldDishState(BIDDING_NONE);
}

// Where a label's text starts and ends in the row, as the label paints it.
std::pair<int, int> TextSpan(const QLabel* label, const QWidget* row)
{
    const int advance = label->fontMetrics().horizontalAdvance(label->text());
    const QRect box = label->contentsRect();
    // QRect::right() is the last pixel inside the box, hence the + 1. With a box from 0 to 99,
    // indent 4 and a 30-pixel text aligned right, the text starts at 100 - 4 - 30 = 66. A negative
    // indent, QLabel's default, counts as 0 here.
    const int left = (label->alignment() & Qt::AlignRight) ? box.right() + 1 - qMax(0, label->indent()) - advance
                                                           : box.left() + qMax(0, label->indent());
    // Mapped into the row, so that spans of labels with different parents can be compared.
    const int x = label->mapTo(row, QPoint(left, 0)).x();
    return {x, x + advance};
}

// With the client's style sheet, in rows as narrow as the side bar gets, a name ends a gap
// before the price and the change beside it begin: a name set while the row was still unshown
// (a side-bar tab not opened yet, its labels not given the sheet's fonts) as well as one set
// on a shown row.
TEST_F(SideBar, WithTheStyleSheetNamesEndBeforeThePrice)
{
    CStyleSheet::GetInstance()->SetStyle(EStyleSheet_Default);
    // Clears the application's style sheet when the test ends by whatever path, as it would
    // otherwise restyle the widgets of later tests.
    struct SheetOff
    {
        ~SheetOff() { qApp->setStyleSheet(QString()); }
    } sheetOff;
    struct Case
    {
        const char* name;
        const char* price;
        const char* change;
        const char* percent;
    };
    const Case cases[] = {
        {"香港交易所", "369.161", "+0.761", "+0.21%"},
        {"阿里巴巴-SW", "80.746", "-0.504", "-0.62%"},
        {"贵州茅台", "1672.620", "-15.380", "-0.91%"},
    };
    for (const bool setBeforeShown : {true, false}) {
        for (int width = 200; width <= SideBarWorld::kWidth; width += 4) {
            for (const Case& c : cases) {
                const QString what = QStringLiteral("%1 in a row %2 wide, set %3 it was shown")
                                         .arg(QString::fromUtf8(c.name))
                                         .arg(width)
                                         .arg(setBeforeShown ? QStringLiteral("before") : QStringLiteral("after"));
                // A fresh parent and row for each case, so that no font, width or elided text is
                // carried over from the one before.
                QWidget bar;
                bar.setObjectName(QStringLiteral("group_content"));
                bar.resize(width, 44);
                // Declared after its parent, so it is destroyed first and takes itself out of the
                // parent's children. The other way round, the parent would delete an object on the
                // stack.
                MarketBarItemButton row(instrument_key("HKSE", "0388"), Market::SELECT_HK, &bar);
                row.setGeometry(0, 0, width, 44);
                // Runs exactly once per case, on one side or the other of the show below.
                const auto fill = [&] {
                    row.setName(QString::fromUtf8(c.name));
                    row.setPrice(QLatin1String(c.price), Qt::red);
                    row.setChange(QLatin1String(c.change), QLatin1String(c.percent), Qt::red);
                };
                if (setBeforeShown)
                    fill();
                bar.show();
                if (!setBeforeShown)
                    fill();
                QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
                const auto* name = row.findChild<QLabel*>("label_name");
                const auto* price = row.findChild<QLabel*>("label_price");
                const auto* change = row.findChild<QLabel*>("label_change");
                const int nameEnd = TextSpan(name, &row).second;
                // Price and change stand beside the name with different widths, so the one that
                // starts further left sets the limit.
                const int priceStart = qMin(TextSpan(price, &row).first, TextSpan(change, &row).first);
                EXPECT_LE(nameEnd + MarketBarItemButton::kNameGap, priceStart)
                    << qPrintable(what) << ", shown as " << qPrintable(name->text());
                EXPECT_LE(TextSpan(change, &row).second, row.width()) << qPrintable(what);
            }
        }
    }
}

// In the side bar as the stock page shows it, with the client's style sheet: a name reads
// whole beside its price and change, and a US row's pre-market line shows whole figures.
TEST_F(SideBar, NamesReadWholeBesideTheirFiguresAndTheUsPhaseLine)
{
    CGlobalVar::GetInstance()->setFieldDishState(BIDDING_PRE_MARKET);
    // Puts the phase back at the end, also when an assertion leaves the test early. It is declared
    // before the bar, so the bar is gone by the time the phase changes.
    struct PhaseBack
    {
        ~PhaseBack() { CGlobalVar::GetInstance()->setFieldDishState(BIDDING_NONE); }
    } phaseBack;
    const std::unique_ptr<MarketSideBar> bar = Shown(600);
    struct Case
    {
        int tab;
        Market::EMarketType type;
        const char* name;
        const char* price;
        const char* change;
        const char* percent;
        bool phaseLine;
    };
    const Case cases[] = {
        {2, Market::SELECT_US, "英伟达", "1880.080", "+112.340", "+16.42%", true},
        {1, Market::SELECT_CHINA, "阿里巴巴", "73.460", "-10.540", "-12.73%", true},
        {3, Market::SELECT_HK, "中国石油化工股份", "1672.620", "-15.380", "-0.91%", false},
        {3, Market::SELECT_HK, "贵州茅台", "1672.620", "-115.380", "-10.91%", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bar->setCurrentIndex(c.tab);
        const QList<MarketBarItemButton*> rows = bar->rowsOfType(c.type);
        // first() needs a list that is not empty, so the test stops here if the tab has no rows.
        ASSERT_FALSE(rows.isEmpty());
        MarketBarItemButton* row = rows.first();
        const auto* price = row->findChild<QLabel*>("label_price");
        // The row's own quote has come (or will not): what is set below stays.
        static_cast<void>(QTest::qWaitFor([price] { return price->text() != "--"; }, 2000));
        row->setName(QString::fromUtf8(c.name));
        row->setPrice(QLatin1String(c.price), Qt::red);
        row->setChange(QLatin1String(c.change), QLatin1String(c.percent), Qt::red);
        // The pre-market values are set on the Hong Kong rows too; the last check of the loop
        // expects them to stay hidden there.
        row->setDishState(BIDDING_PRE_MARKET);
        row->setDishPrice(QLatin1String(c.price), Qt::red);
        row->setDishChange(QLatin1String(c.change), QLatin1String(c.percent), Qt::red);
        // One layout pass can post events for another, so several rounds run before anything is
        // measured.
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);

        const auto* name = row->findChild<QLabel*>("label_name");
        // An elided name would differ from the full one in its text, so equality means that
        // nothing was cut.
        EXPECT_EQ(name->text(), QString::fromUtf8(c.name));
        const auto* change = row->findChild<QLabel*>("label_change");
        EXPECT_LE(TextSpan(name, row).second + MarketBarItemButton::kNameGap,
                  qMin(TextSpan(price, row).first, TextSpan(change, row).first));
        QList<const QLabel*> figures{price, change};
        if (c.phaseLine)
            for (const char* label : {"label_Dishprice", "label_Dishchange", "label_Dishstate"})
                figures << row->findChild<QLabel*>(label);
        // The row's rectangle in the bar's coordinates, to catch a row that is wider than the bar
        // and would have its right-hand figures cut off.
        const QRect seen(row->mapTo(bar.get(), QPoint(0, 0)), row->size());
        EXPECT_LE(seen.right(), bar->width()) << "the row within the bar";
        for (const QLabel* figure : figures) {
            EXPECT_TRUE(figure->isVisibleTo(row)) << qPrintable(figure->objectName());
            const auto [left, right] = TextSpan(figure, row);
            EXPECT_GE(left, 0) << qPrintable(figure->objectName()) << " " << qPrintable(figure->text());
            EXPECT_LE(right, row->width()) << qPrintable(figure->objectName()) << " " << qPrintable(figure->text());
            // Lying inside the row is not enough: a label narrower than its text clips it. The
            // content width must therefore hold the indent and the whole text.
            EXPECT_GE(figure->contentsRect().width(),
                      qMax(0, figure->indent()) + figure->fontMetrics().horizontalAdvance(figure->text()))
                << qPrintable(figure->objectName()) << " " << qPrintable(figure->text()) << " cut";
        }
        EXPECT_EQ(row->findChild<QLabel*>("label_Dishprice")->isVisibleTo(row), c.phaseLine);
    }
}

TEST_F(SideBar, AClosedGroupHidesItsRowsClockAndStatusAndAsksNoQuotesForThem)
{
    Watch("NASDAQ", "Q%1", 1, 3);
    auto bar = Shown(400);
    ASSERT_TRUE(WaitFor([&] { return bar->rowsOfType(Market::OPTIONAL_US).size() == 3; }));
    MarketBarItemGroup* us = bar->group(Market::OPTIONAL_US);
    auto* info = us->header()->findChild<QLabel*>("label_info");
    ASSERT_TRUE(WaitLiveDyna(SeenRows(*bar)));
    EXPECT_TRUE(info->isVisible());
    QTest::mouseClick(us->header(), Qt::LeftButton);
    EXPECT_FALSE(us->isExpanded());
    EXPECT_FALSE(info->isVisible());
    EXPECT_FALSE(bar->rowsOfType(Market::OPTIONAL_US).first()->isVisible());
    // The set can be empty because just US instruments are watched; a row in another open group of
    // this tab would keep its subscription.
    EXPECT_TRUE(WaitLiveDyna({}));
    QTest::mouseClick(us->header(), Qt::LeftButton);
    EXPECT_TRUE(info->isVisible());
    // Opening the group again must bring back the subscriptions of the rows that can now be seen.
    EXPECT_TRUE(WaitLiveDyna(SeenRows(*bar)));
}

} // namespace
