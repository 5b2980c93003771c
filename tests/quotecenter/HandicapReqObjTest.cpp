// The two handicap request objects against the loopback quote server and back end: the
// staged subscriptions they make for the instrument CGlobalVar selects, the order book by
// the user's rights, the delayed mode of the quote page's handicap, instrument changes,
// the emptied ticks of each statistics reply and the one-shot tick request.
#include "CFollowQuoteObj.h"
#include "CGlobalVar.h"
#include "CInstrumentCache.h"
#include "CQuoteFactory.h"
#include "CRequestTask.h"
#include "ListQuoteLoopback.h"
#include "MarketTables.h"
#include "QStringPrint.h"
#include "QuoteView.h"

#include "msgid.pb.h"
#include "quote/service.pb.h"

#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

// Has to stay in the global namespace: gtest looks PrintTo up through the argument's own
// namespace, so a copy inside the unnamed namespace below would not be found. A failed comparison
// then shows the lines joined, such as [static HKSE | dyna HKSE].
inline void PrintTo(const QStringList& list, std::ostream* os)
{
    *os << '[' << list.join(QStringLiteral(" | ")).toStdString() << ']';
}

namespace {

using QuoteCenterTest::ListQuoteLoopback;
using View = QuoteCenterTest::QuoteView;
using Common = VornQtQuoteDataCenterCommonInfo;
using Level = std::optional<QByteArray>;

// Ids and prices rise together from 100 and 10, so Ticks(3) holds ids 100, 101, 102 at prices 10,
// 11, 12. Zero rows give an empty body.
quote::ResponseTick Ticks(int rows)
{
    quote::ResponseTick body;
    for (int i = 0; i < rows; ++i) {
        quote::Tick* tick = body.add_tickdata();
        tick->set_id(100 + i);
        tick->set_price(10 + i);
        tick->set_volume(100);
    }
    return body;
}

// One snapshot row marked SubOn. The delayed-mode test sends two of these with different prices,
// so the price a view ends up with tells which of them reached it.
quote::ResponseDyna Dyna(double price)
{
    quote::ResponseDyna body;
    body.set_sub(quote::SubOn);
    body.add_dynadata()->set_lastprice(price);
    return body;
}

// Builds expected lines in the form the view's log and Subscribes use: With({"tick"}, "HKSE")
// gives "tick HKSE". The order of the input is kept, which matters wherever the result is compared
// unsorted.
QStringList With(const QStringList& lines, const QString& exchange)
{
    QStringList out;
    for (const QString& line : lines)
        out << line + QLatin1Char(' ') + exchange;
    return out;
}

class HandicapReqObj : public ListQuoteLoopback
{
public:
    // The base set-up comes first because the answers below are registered on its quote server.
    // Both answers must be in place before a test selects an instrument, or the first level-2 and
    // tick replies would not be the ones the tests count on.
    void SetUp() override
    {
        ListQuoteLoopback::SetUp();
        StopSharedObjects();
        quote::ResponseLevel2 level2;
        level2.add_level2data()->add_buyprice(10.4);
        quotes->answerWith(vexaproto::Msg_Quotation_ReqLevel2, level2);
        // A subscription's first ticks (which the dispatcher leaves alone), three rows for a
        // one-shot request.
        quotes->setAnswer(vexaproto::Msg_Quotation_ReqTick, [](const KestTest::QuoteRequest& r) {
            // A cancel gets no reply at all. The three rows for SubNone against one for a
            // subscription let a test tell from the row count which of the two requests was
            // answered.
            if (r.sub() == quote::SubOff)
                return QList<QByteArray>{};
            return QList<QByteArray>{KestTest::QuoteTestServer::reply(r, Ticks(r.sub() == quote::SubNone ? 3 : 1))};
        });
    }

    void TearDown() override
    {
        // Lets requests still under way finish before the base class takes its part down. The
        // result is not checked, so running out of time here does not fail the test by itself.
        WaitFor([] { return CRequestTask::Outstanding() == 0; });
        ListQuoteLoopback::TearDown();
    }

    // Makes the object follow the key as views do: through CGlobalVar.
    static void Select(ERequestType kind, const instrument_key& key)
    {
        // Each object follows its own selection in CGlobalVar, so a test of one kind must set that
        // one: the handicap the quote instrument, the other kind the current trade instrument.
        if (kind == REQUEST_HANDICAP)
            CGlobalVar::GetInstance()->SetInstrument(key);
        else
            CGlobalVar::GetInstance()->SetCurTradeInstrument(key);
    }

    // Every subscription of the code made so far, in order, as "<kind> <market>".
    bool WaitSubscribes(const QString& code, int count)
    {
        // The returned flag only says that at least count subscriptions came. The pause after it
        // gives surplus ones time to arrive, so the caller's exact comparison of Subscribes can
        // catch them. Counting is by code, which is why each case takes a fresh one.
        const bool reached = WaitFor([&] { return Subscribes(code).size() >= count; });
        QTest::qWait(50); // no further subscription follows
        return reached;
    }
};

// The kinds each object subscribes, in the order of its stages; "book" is the order book
// the row's rights give.
QStringList StagedKinds(ERequestType kind, const QString& book)
{
    // Eight kinds for the handicap with the book in fifth place, four for the other object with
    // the book last. Tests also use the size of this list as the number of subscriptions to wait
    // for, so a stage added to an object must be added here.
    if (kind == REQUEST_HANDICAP)
        return {"static", "statistics", "dyna", "tick", book, "status", "pre", "post"};
    return {"static", "statistics", "dyna", book};
}

// Each row logs in with its rights, selects a fresh code and compares the subscriptions in their
// exact order. The level-2 book needs both level "2" and a Hong Kong market: NASDAQ gets "mmp"
// under either level.
TEST_F(HandicapReqObj, StagesSubscribeTheKindsWithTheBookTheRightsGiveAndTheHandicapAsksForDetails)
{
    struct Row
    {
        ERequestType kind;
        Level level;
        const char* exchange;
        bool levelTwoBook;
    };
    const QList<Row> rows = {
        {REQUEST_HANDICAP, Level("1"), "HKSE", false},   {REQUEST_HANDICAP, Level("1"), "GEM", false},
        {REQUEST_HANDICAP, Level("1"), "NASDAQ", false}, {REQUEST_HANDICAP, Level("2"), "HKSE", true},
        {REQUEST_HANDICAP, Level("2"), "GEM", true},     {REQUEST_HANDICAP, Level("2"), "NASDAQ", false},
        {REQUEST_TRADE_HANDICAP, Level("1"), "HKSE", false},   {REQUEST_TRADE_HANDICAP, Level("1"), "GEM", false},
        {REQUEST_TRADE_HANDICAP, Level("1"), "NASDAQ", false}, {REQUEST_TRADE_HANDICAP, Level("2"), "HKSE", true},
        {REQUEST_TRADE_HANDICAP, Level("2"), "GEM", true},     {REQUEST_TRADE_HANDICAP, Level("2"), "NASDAQ", false},
    };
    for (const Row& row : rows) {
        const QString ex = QLatin1String(row.exchange);
        const QString code = Fresh("H");
        SCOPED_TRACE(QStringLiteral("kind %1, level %2, %3").arg(row.kind).arg(QString::fromUtf8(*row.level), ex).toStdString());
        // Must come before the selection, because the book is chosen from the rights in force when
        // the instrument is set.
        LogIn(row.level);
        CRequestObj* object = CQuoteFactory::CreateObj(row.kind);
        ASSERT_NE(object, nullptr);
        // Turns null when the object is deleted, which is how the end of the loop sees that
        // DestroyObj really destroyed it.
        QPointer<CRequestObj> guard(object);
        View view;
        view.Attach(object);

        // Done only after the view is attached, so that the view's log holds the replies from the
        // first one on.
        Select(row.kind, {ex, code});
        const QString book = row.levelTwoBook ? QStringLiteral("level2") : QStringLiteral("mmp");
        const QStringList staged = With(StagedKinds(row.kind, book), ex);
        ASSERT_TRUE(WaitSubscribes(code, staged.size()));
        EXPECT_EQ(Subscribes(code), staged);

        // One order book only, the one the rights give.
        ASSERT_TRUE(WaitFor([&] { return view.log.contains(book + ' ' + ex); }));
        // The absence is checked after the expected book has been shown and after the pause in
        // WaitSubscribes, so the other book has had time to appear.
        EXPECT_FALSE(view.log.contains((row.levelTwoBook ? "mmp " : "level2 ") + ex));
        for (const char* shown : {"static", "statistics", "dyna"})
            EXPECT_TRUE(view.log.contains(QLatin1String(shown) + ' ' + ex)) << shown;

        // The handicap asks for the stock details with the market code and shows them; the
        // order entry's object asks for none.
        if (row.kind == REQUEST_HANDICAP) {
            ASSERT_TRUE(WaitFor([&] { return !DetailCalls(code).isEmpty(); }));
            // The form carries the value ExchangeMarketMap gives for the market, not the market's
            // name, while the code goes out unchanged.
            EXPECT_EQ(DetailCalls(code).first().form(),
                      (QMap<QString, QString>{{"exchange", ExchangeMarketMap.value(ex)}, {"symbol", code}, {"token", kToken}}));
            ASSERT_TRUE(WaitFor([&] { return view.log.contains("detail " + ex); }));
            EXPECT_EQ(view.detailName, "Name-" + code);
        } else {
            QTest::qWait(50); // no stock details are asked for
            EXPECT_TRUE(DetailCalls(code).isEmpty());
            EXPECT_FALSE(view.log.contains("detail " + ex));
        }
        // The fixture answers the handicap's tick subscription with one row, so for that kind the
        // missing line is not due to a missing reply. The other object subscribes no ticks at all.
        EXPECT_FALSE(view.log.contains("tick " + ex)) << "a subscription's first ticks are not shown";

        // Deletion and the cancels are waited for together, since neither has to be complete when
        // DestroyObj returns.
        CQuoteFactory::DestroyObj(object);
        EXPECT_TRUE(WaitFor([&] { return guard.isNull() && LiveSubscriptions(code).isEmpty(); }))
            << LiveSubscriptions(code).join(' ').toStdString();
    }
}

// Only HKSE without level two is held back, whether the level is "1" or not given at all. GEM and
// NASDAQ with level "1", and HKSE with level "2", serve as the live counterparts.
TEST_F(HandicapReqObj, WithoutLevelTwoHongKongMainBoardShowsEachFirstReplyAndTheRestOnRefresh)
{
    struct Row
    {
        Level level;
        const char* exchange;
        bool held;
        const char* book;
    };
    const QList<Row> rows = {
        {Level("1"), "HKSE", true, "mmp"},
        {std::nullopt, "HKSE", true, "mmp"},
        {Level("1"), "NASDAQ", false, "mmp"},
        {Level("1"), "GEM", false, "mmp"},
        {Level("2"), "HKSE", false, "level2"},
    };
    for (const Row& row : rows) {
        const QString ex = QLatin1String(row.exchange);
        const QString code = Fresh("D");
        SCOPED_TRACE(QStringLiteral("level %1, %2").arg(row.level ? QString::fromUtf8(*row.level) : "none", ex).toStdString());
        LogIn(row.level);
        std::unique_ptr<CRequestObj> object(CQuoteFactory::CreateObj(REQUEST_HANDICAP));
        View view;
        view.Attach(object.get());
        Select(REQUEST_HANDICAP, {ex, code});
        ASSERT_TRUE(WaitSubscribes(code, 8));
        // Status and details stand for the end of the first round of replies. The pause that
        // follows gives a wrongly repeated first reply time to show up in the counts below.
        ASSERT_TRUE(WaitFor([&] { return view.log.contains("status " + ex) && view.log.contains("detail " + ex); }));
        QTest::qWait(50); // no first reply is shown twice
        const QString book = QLatin1String(row.book);
        const bool levelTwo = book == QLatin1String("level2");
        // Take also empties the log, so the next Take holds only what the pushes below cause.
        const QStringList first = view.Take();
        for (const char* kind : {"static", "statistics", "dyna", "status"})
            EXPECT_EQ(first.count(QLatin1String(kind) + ' ' + ex), 1) << kind;
        // The book is the one kind here allowed to be shown more than once; the four kinds above
        // must appear exactly once.
        EXPECT_GE(first.count(book + ' ' + ex), 1);

        // Two pushes of every pushed kind: held after the first of each, or all shown.
        const CInstrumentInfo* entry = CInstrumentCache::GetInstance()->Find(ex, code);
        // The pointer is kept across the pushes: the cache updates this record in place, so it
        // shows when the last price has arrived even if the view is not told.
        ASSERT_NE(entry, nullptr);
        quote::ResponseMmp mmp;
        mmp.add_mmpdata()->add_buyprice(10.3);
        quote::ResponseLevel2 level2;
        level2.add_level2data()->add_buyprice(10.3);
        quote::ResponseInstStatus status;
        status.add_inststatusdata()->set_statustype(quote::TypeInst_Trade_Ing);
        // Four kinds are pushed in each of two rounds, so a live view gets eight lines. A held
        // view gets one: the first tick push is shown because the subscription's own first ticks
        // were not, and all the other pushes come after a first reply of their kind.
        for (double price : {12.0, 13.0}) {
            Push(ex, code, vexaproto::Msg_Quotation_ReqDyna, Dyna(price));
            Push(ex, code, vexaproto::Msg_Quotation_ReqTick, Ticks(1));
            if (levelTwo)
                Push(ex, code, vexaproto::Msg_Quotation_ReqLevel2, level2);
            else
                Push(ex, code, vexaproto::Msg_Quotation_ReqMMP, mmp);
            Push(ex, code, vexaproto::Msg_Quotation_ReqInstrumentStatus, status);
        }
        // Waits on the cache and not on the view, because a held view never shows 13.000 at this
        // point. It also proves that the pushes arrived and were held, not lost.
        ASSERT_TRUE(WaitFor([&] { return entry->m_dyna.m_items[CDynaShowInfo::LAST_PRICE].text == "13.000"; }));
        // The pushes after the last price: all shown, or only the tick.
        WaitFor([&] { return view.log.size() >= (row.held ? 1 : 8); });
        QTest::qWait(100); // nothing more is shown
        QStringList pushed = view.Take();
        // Both lists are sorted, so this compares how often each kind was shown, not the order
        // among kinds.
        pushed.sort();
        QStringList live = With({"dyna", "dyna", book, book, "status", "status", "tick", "tick"}, ex);
        live.sort();
        EXPECT_EQ(pushed, row.held ? With({"tick"}, ex) : live);
        // The held view still has 10.500 from the first snapshot reply, as neither 12 nor 13 was
        // passed on; a live view has the last push.
        EXPECT_EQ(view.dynaPrice, row.held ? "10.500" : "13.000");

        // A refresh shows the six held records, in this order, with the latest values in
        // the object's own records.
        emit CGlobalVar::GetInstance()->Signal_Refresh_Quote();
        if (row.held) {
            EXPECT_EQ(view.Take(), With({"static", "statistics", "dyna", "mmp", "tick", "status"}, ex));
            EXPECT_EQ(view.dynaPrice, "13.000");
            // The price is the latest, yet the record is not the cache's own. If the view were
            // handed the cache's record, later pushes would change what a delayed view shows.
            EXPECT_NE(view.dynaRecord, &entry->m_dyna);
        } else {
            // A live view has already shown everything, so a refresh must not show it again.
            EXPECT_EQ(view.Take(), QStringList());
        }

        // Destroying the object cancels.
        object.reset();
        EXPECT_TRUE(WaitFor([&] { return LiveSubscriptions(code).isEmpty(); }));
    }
}

TEST_F(HandicapReqObj, RefreshBeforeAnyReplyShowsTheSixEmptyRecords)
{
    LogIn(Level("1"));
    // The server never answers static data of these codes.
    const QString code = Fresh("SILENT");
    std::unique_ptr<CRequestObj> object(CQuoteFactory::CreateObj(REQUEST_HANDICAP));
    View view;
    view.Attach(object.get());
    Select(REQUEST_HANDICAP, {"HKSE", code});
    // Follows the selection with no wait in between, so no reply has been handled yet. The object
    // must then show its own empty records instead of skipping them.
    emit CGlobalVar::GetInstance()->Signal_Refresh_Quote();
    EXPECT_EQ(view.Take(), With({"static", "statistics", "dyna", "mmp", "tick", "status"}, "HKSE"));
    // The expected text comes from a freshly built record, so the test holds whatever placeholder
    // such a record starts with.
    EXPECT_EQ(view.dynaPrice, CDynaShowInfo().m_items[CDynaShowInfo::LAST_PRICE].text);
    EXPECT_EQ(view.tickRows, 0);
}

// A second object shares three kinds of the first instrument, so the change must cancel exactly
// what the tested object alone still needs, and no more.
TEST_F(HandicapReqObj, ChangingTheInstrumentLeavesNothingOfTheFirstAndAnEmptyCodeChangesNothing)
{
    for (ERequestType kind : {REQUEST_HANDICAP, REQUEST_TRADE_HANDICAP}) {
        SCOPED_TRACE(int(kind));
        // Level two on HKSE: the level-2 book.
        LogIn(Level("2"));
        const QString first = Fresh("C");
        const QString second = Fresh("C");
        const int staged = StagedKinds(kind, "level2").size();
        std::unique_ptr<CRequestObj> object(CQuoteFactory::CreateObj(kind));
        // Another holder of the first instrument's static data, statistics and snapshot.
        std::unique_ptr<CRequestObj> other(CQuoteFactory::CreateObj(REQUEST_RAISE_LIST));
        // Subscribed before the tested object joins. The three shared kinds plus five more for the
        // handicap, or one more for the other kind, make the 8 or 4 live subscriptions expected
        // below.
        other->Request("HKSE", first);
        ASSERT_TRUE(WaitSubscribes(first, 3));
        Select(kind, {"HKSE", first});
        ASSERT_TRUE(WaitSubscribes(first, staged));
        EXPECT_TRUE(WaitFor([&] { return LiveSubscriptions(first).size() == staged; }));

        // The rights drop before the change: the level-2 book goes all the same.
        LogIn(Level("1"));
        Select(kind, {"HKSE", second});
        ASSERT_TRUE(WaitSubscribes(second, staged));
        EXPECT_EQ(Subscribes(second), With(StagedKinds(kind, "mmp"), "HKSE"));
        EXPECT_TRUE(WaitFor([&] { return LiveSubscriptions(first).size() == 3; }))
            << LiveSubscriptions(first).join(' ').toStdString();
        QStringList kept = LiveSubscriptions(first);
        kept.sort();
        QStringList expected;
        // The three left must be exactly the ones the other holder uses; a count of three alone
        // would also pass with the wrong kinds. Both lists are sorted because the order of live
        // subscriptions does not matter.
        for (int msg : {vexaproto::Msg_Quotation_ReqStatic, vexaproto::Msg_Quotation_ReqStatistics, vexaproto::Msg_Quotation_ReqDyna})
            expected << QStringLiteral("%1:HKSE:%2:0").arg(msg).arg(first);
        expected.sort();
        EXPECT_EQ(kept, expected);

        // An empty code: no cancel, no registration; the later cancel still ends the second.
        const int before = quotes->requests([](const KestTest::QuoteRequest&) { return true; }).size();
        Select(kind, {"HKSE", ""});
        QTest::qWait(100); // nothing is asked

        EXPECT_EQ(quotes->requests([](const KestTest::QuoteRequest&) { return true; }).size(), before);
        EXPECT_EQ(LiveSubscriptions(second).size(), staged);
        // The object must still remember the second instrument here. Had the empty code
        // overwritten it, this cancel would have nothing to match and the second code's
        // subscriptions would stay.
        object->CancelRequest();
        EXPECT_TRUE(WaitFor([&] { return LiveSubscriptions(second).isEmpty(); }))
            << LiveSubscriptions(second).join(' ').toStdString();
        // With its last holder gone, the first instrument's three shared subscriptions must end as
        // well.
        other->CancelRequest();
        EXPECT_TRUE(WaitFor([&] { return LiveSubscriptions(first).isEmpty(); }));
    }
}

TEST_F(HandicapReqObj, EachStatisticsReplyEmptiesTheTicksAndTheOneShotRequestAnswersThroughTheDispatcher)
{
    LogIn(Level("2"));
    const QString code = Fresh("T");
    std::unique_ptr<CRequestObj> object(CQuoteFactory::CreateObj(REQUEST_HANDICAP));
    View view;
    view.Attach(object.get());
    // NASDAQ is not delayed, so each push below reaches the view at once.
    Select(REQUEST_HANDICAP, {"NASDAQ", code});
    ASSERT_TRUE(WaitSubscribes(code, 8));

    Push("NASDAQ", code, vexaproto::Msg_Quotation_ReqTick, Ticks(2));
    ASSERT_TRUE(WaitFor([&] { return view.tickRows > 0; }));
    // Saved because the statistics reply overwrites view.tickRows. The check that it was above
    // zero shows that the later zero comes from emptying and not from ticks that never came.
    const int rows = view.tickRows;
    view.Take();
    quote::ResponseStatistics statistics;
    statistics.add_statisticsdata()->set_precloseprice(11);
    Push("NASDAQ", code, vexaproto::Msg_Quotation_ReqStatistics, statistics);
    ASSERT_TRUE(WaitFor([&] { return view.log.contains("statistics NASDAQ"); }));
    EXPECT_GT(rows, 0);
    // The log was emptied before the statistics push, so this single line is the emptied tick
    // record being shown.
    EXPECT_EQ(view.log.count("tick NASDAQ"), 1);
    EXPECT_EQ(view.tickRows, 0);
    // The shared cache entry is emptied too, not just what the view was handed.
    EXPECT_EQ(CInstrumentCache::GetInstance()->Find("NASDAQ", code)->m_tick.Count(), 0);

    // The caller passes no instrument: the object fills in the one it follows and returns it with
    // a non-zero request id, by which the reply can be matched.
    const Common asked = object->ReqUnsubTick(0, 500, -20);
    EXPECT_NE(asked.reqID, 0u);
    EXPECT_EQ(asked.exchange, "NASDAQ");
    EXPECT_EQ(asked.code, code.toStdString());
    ASSERT_TRUE(WaitFor([&] { return view.log.contains("unsubtick NASDAQ"); }));
    // Three rows is the fixture's answer to SubNone, so these ticks belong to the one-shot request
    // and not to the subscription, which was answered with one.
    EXPECT_EQ(view.unsubTickRows, 3);
    EXPECT_EQ(Seen("NASDAQ", code, vexaproto::Msg_Quotation_ReqTick, quote::SubNone).size(), 1);
}

// CreateObj returns the base type, so the class is checked through the meta object. That gives the
// derived name only if the class has its own Q_OBJECT; without it the base's name would come back.
TEST_F(HandicapReqObj, FactoryMakesBothKinds)
{
    const QList<QPair<ERequestType, const char*>> kinds = {
        {REQUEST_HANDICAP, "CHandicapReqObj"},
        {REQUEST_TRADE_HANDICAP, "CTradeHandicapReqObj"},
    };
    for (const auto& kind : kinds) {
        std::unique_ptr<CRequestObj> object(CQuoteFactory::CreateObj(kind.first));
        ASSERT_NE(object, nullptr) << kind.second;
        EXPECT_STREQ(object->metaObject()->className(), kind.second);
    }
}

} // namespace
