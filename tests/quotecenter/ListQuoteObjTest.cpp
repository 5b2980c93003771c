// The list-quote request objects against the loopback quote server and back end: staged
// subscriptions, live, held and gated delivery, refreshes, the delayed feed, stock details
// and cancelling.
#include "CGlobalVar.h"
#include "CInstrumentCache.h"
#include "CInstrumentListCenter.h"
#include "CListQuoteObj.h"
#include "CQuoteFactory.h"
#include "CRequestTask.h"
#include "CUserMngCenter.h"
#include "ListQuoteLoopback.h"
#include "LogRecorder.h"
#include "MarketTables.h"
#include "QStringPrint.h"
#include "QuoteView.h"

#include "msgid.pb.h"
#include "quote/service.pb.h"

#include <QPointer>
#include <QRegularExpression>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

inline void PrintTo(const QStringList& list, std::ostream* os)
{
    *os << '[' << list.join(QStringLiteral(" | ")).toStdString() << ']';
}

namespace {

using QuoteCenterTest::ListQuoteLoopback;
using View = QuoteCenterTest::QuoteView;
using Common = VornQtQuoteDataCenterCommonInfo;
using Level = std::optional<QByteArray>;

const Level kNoLogin = std::nullopt;

quote::ResponseDyna Dyna(double price)
{
    quote::ResponseDyna body;
    body.set_sub(quote::SubOn);
    body.add_dynadata()->set_lastprice(price);
    return body;
}

// One row of a kind table: the object's kind, the user's level text (none: not logged in)
// and the row's exchange; then what the view and the servers show at each stage, with
// "X" for the row's exchange.
struct Row
{
    ERequestType kind;
    Level level;
    const char* exchange;
    QStringList subscribes;  // subscriptions made by Request and the two stages, in order
    QStringList shown;       // signals of the answers to them
    bool live;               // later snapshots shown at once
    QStringList refreshed;   // signals of a refresh
    QStringList afterCancel; // signals of a refresh after CancelRequest
    QStringList again;       // signals of a second Request after CancelRequest
    bool detail;             // asks for stock details
    bool detailShown;        // and shows them
};

// The lines with the exchange for "X", sorted unless told otherwise.
QStringList WithExchange(QStringList lines, const QString& exchange, bool sorted = true)
{
    lines.replaceInStrings(QRegularExpression(QStringLiteral(" X$")), QLatin1Char(' ') + exchange);
    if (sorted)
        lines.sort();
    return lines;
}

class ListQuoteObj : public ListQuoteLoopback
{
public:
    void Run(const Row& row)
    {
        const QString ex = QLatin1String(row.exchange);
        const QString code = Fresh();
        SCOPED_TRACE(QStringLiteral("kind %1, level %2, %3 %4")
                         .arg(row.kind)
                         .arg(row.level ? QString::fromUtf8(*row.level).prepend('"').append('"') : QStringLiteral("none"))
                         .arg(ex, code)
                         .toStdString());
        LogIn(row.level);
        const bool delayed = row.kind == REQUEST_LIST_QUOTE_DELAY || row.kind == REQUEST_RAISE_LIST_DELAY;
        const QString feed = delayed ? QStringLiteral("DELAY_") + ex : ex;

        CRequestObj* object = CQuoteFactory::CreateObj(row.kind);
        ASSERT_NE(object, nullptr);
        QPointer<CRequestObj> guard(object);
        View view;
        view.Attach(object);

        // Request, then the stages the answers drive; the view sees no prefix.
        object->Request(ex, code);
        const QStringList subscribes = WithExchange(row.subscribes, feed, false);
        const QStringList shown = WithExchange(row.shown, ex);
        EXPECT_TRUE(WaitFor([&] { return Subscribes(code).size() >= row.subscribes.size() && view.log.size() >= shown.size(); }));
        QTest::qWait(50); // nothing more is subscribed or shown
        EXPECT_EQ(Subscribes(code), subscribes);
        // The stock-detail answer may come in between.
        QStringList first = view.TakeSorted();
        const bool detailFirst = first.removeAll("detail " + ex) > 0;
        EXPECT_EQ(first, shown);
        EXPECT_EQ(view.dynaPrice, "10.500");

        // Stock details: asked with the market code of the exchange without the prefix.
        if (row.detail) {
            ASSERT_TRUE(WaitFor([&] { return !DetailCalls(code).isEmpty(); }));
            const QMap<QString, QString> form = DetailCalls(code).first().form();
            EXPECT_EQ(form, (QMap<QString, QString>{{"exchange", ExchangeMarketMap.value(ex)},
                                                    {"symbol", code},
                                                    {"token", row.level ? kToken : ""}}));
            if (row.detailShown) {
                EXPECT_TRUE(detailFirst || WaitFor([&] { return !view.log.isEmpty(); }));
                EXPECT_EQ(view.TakeSorted(), detailFirst ? QStringList() : QStringList{"detail " + ex});
                EXPECT_EQ(view.detailName, "Name-" + code);
            }
        }
        QTest::qWait(50); // no further stock-detail call or record
        EXPECT_EQ(DetailCalls(code).size(), row.detail ? 1 : 0);
        EXPECT_EQ(view.TakeSorted(), QStringList());

        // Two later snapshots: shown at once, or only held.
        const CInstrumentInfo* entry = CInstrumentCache::GetInstance()->Find(feed, code);
        ASSERT_NE(entry, nullptr);
        for (double price : {12.0, 13.0})
            Push(feed, code, vexaproto::Msg_Quotation_ReqDyna, Dyna(price));
        ASSERT_TRUE(WaitFor([&] { return entry->m_dyna.m_items[CDynaShowInfo::LAST_PRICE].text == "13.000"; }));
        EXPECT_EQ(view.TakeSorted(), row.live ? WithExchange({"dyna X", "dyna X"}, ex) : QStringList());
        EXPECT_EQ(view.dynaPrice, row.live ? "13.000" : "10.500");

        // A refresh shows the held copies: the latest values, in records of the object's own.
        emit CGlobalVar::GetInstance()->Signal_Refresh_Quote();
        EXPECT_EQ(view.TakeSorted(), WithExchange(row.refreshed, feed));
        if (!row.refreshed.isEmpty()) {
            EXPECT_EQ(view.dynaPrice, "13.000");
            EXPECT_NE(view.dynaRecord, &entry->m_dyna);
        }

        // Cancelling leaves no subscription of the instrument at the server.
        object->CancelRequest();
        EXPECT_TRUE(WaitFor([&] { return LiveSubscriptions(code).isEmpty(); })) << LiveSubscriptions(code).join(' ').toStdString();
        emit CGlobalVar::GetInstance()->Signal_Refresh_Quote();
        EXPECT_EQ(view.TakeSorted(), WithExchange(row.afterCancel, feed));

        // Held copies are the object's own: a push that another row's object receives
        // after the cancel leaves them as they were.
        if (!row.afterCancel.isEmpty()) {
            std::unique_ptr<CRequestObj> other(CQuoteFactory::CreateObj(REQUEST_RAISE_LIST));
            other->Request(feed, code);
            ASSERT_TRUE(WaitFor([&] { return Seen(feed, code, vexaproto::Msg_Quotation_ReqDyna, quote::SubOn).size() == 2; }));
            Push(feed, code, vexaproto::Msg_Quotation_ReqDyna, Dyna(14));
            ASSERT_TRUE(WaitFor([&] { return entry->m_dyna.m_items[CDynaShowInfo::LAST_PRICE].text == "14.000"; }));
            emit CGlobalVar::GetInstance()->Signal_Refresh_Quote();
            EXPECT_EQ(view.dynaPrice, "13.000");
            view.TakeSorted();
            other->CancelRequest();
            ASSERT_TRUE(WaitFor([&] { return LiveSubscriptions(code).isEmpty(); }));
        }

        // A second Request: the re-arming kinds show their first answers again.
        object->Request(ex, code);
        const QStringList again = WithExchange(row.again, ex);
        WaitFor([&] { return view.log.size() >= again.size() && Subscribes(code).size() >= 2 * row.subscribes.size(); }, 5000);
        QTest::qWait(100); // nothing more is shown

        QStringList seenAgain = view.TakeSorted();
        seenAgain.removeAll("detail " + ex);
        EXPECT_EQ(seenAgain, again);

        CQuoteFactory::DestroyObj(object);
        EXPECT_TRUE(WaitFor([&] { return guard.isNull() && LiveSubscriptions(code).isEmpty(); }));
        WaitFor([&] { return CRequestTask::Outstanding() == 0; });
    }
};

const QStringList kListQuoteAll{"static X", "statistics X", "dyna X", "mmp X", "pre X", "post X", "status X"};
const QStringList kListQuoteSubscribes{"static X", "statistics X", "dyna X", "mmp X", "pre X", "post X", "status X"};
const QStringList kThree{"static X", "statistics X", "dyna X"};
const QStringList kFour{"static X", "statistics X", "dyna X", "mmp X"};
const QStringList kDetailAll{"static X", "statistics X", "dyna X", "pre X", "post X", "status X"};

TEST_F(ListQuoteObj, LiveKindsShowEveryAnswerAtOnce)
{
    const QList<Row> rows = {
        {REQUEST_LIST_QUOTE, Level("1"), "HKSE", kListQuoteSubscribes, kListQuoteAll, true, {}, {}, kListQuoteAll, true, true},
        {REQUEST_LIST_QUOTE, kNoLogin, "NASDAQ", kListQuoteSubscribes, kListQuoteAll, true, {}, {}, kListQuoteAll, true, true},
        {REQUEST_RAISE_LIST, Level("2"), "GEM", kThree, kThree, true, {}, {}, kThree, false, false},
        {REQUEST_RAISE_LIST, Level(""), "HKSE", kThree, kThree, true, {}, {}, kThree, false, false},
    };
    for (const Row& row : rows)
        Run(row);
}

TEST_F(ListQuoteObj, HeldKindsShowTheFirstAnswersAtOnceAndTheRestOnRefresh)
{
    const QList<Row> rows = {
        // The delayed feed: subscribed under "DELAY_", shown without it, never re-armed;
        // its stock details have no plain cache entry to go to.
        {REQUEST_LIST_QUOTE_DELAY, Level("1"), "HKSE", kFour, kFour, false, kFour, {}, {}, true, false},
        {REQUEST_LIST_QUOTE_DELAY, Level("2"), "NASDAQ", kFour, kFour, false, kFour, {}, {}, true, false},
        {REQUEST_RAISE_LIST_DELAY, kNoLogin, "GEM", kThree, kThree, false, kThree, {}, {}, false, false},
        {REQUEST_RAISE_LIST_LEVEL_ONE, Level("1"), "HKSE", kThree, kThree, false, kThree, {}, kThree, false, false},
        {REQUEST_RAISE_LIST_LEVEL_ONE, Level(""), "NASDAQ", kThree, kThree, false, kThree, {}, kThree, false, false},
        {REQUEST_LIST_QUOTE_LEVEL_ONE, Level("2"), "GEM", kFour, kFour, false, kFour, {}, kFour, true, true},
        {REQUEST_LIST_QUOTE_LEVEL_ONE, kNoLogin, "HKSE", kFour, kFour, false, kFour, {}, kFour, true, true},
    };
    for (const Row& row : rows)
        Run(row);
}

TEST_F(ListQuoteObj, StockDetailListHoldsHongKongStocksOnlyWithoutLevelTwo)
{
    const QStringList gatedAgain{"static X", "statistics X", "dyna X", "pre X", "post X", "status X"};
    const QList<Row> rows = {
        // Level one (the text "1", or no login): held, and refreshed even after a cancel.
        {REQUEST_STOCK_DETAIL_LIST, Level("1"), "HKSE", kDetailAll, kDetailAll, false, kThree, kThree, gatedAgain, false, false},
        {REQUEST_STOCK_DETAIL_LIST, kNoLogin, "HKSE", kDetailAll, kDetailAll, false, kThree, kThree, gatedAgain, false, false},
        // Level two, and other exchanges whatever the level: live, refresh shows nothing.
        {REQUEST_STOCK_DETAIL_LIST, Level("2"), "HKSE", kDetailAll, kDetailAll, true, {}, {}, gatedAgain, false, false},
        {REQUEST_STOCK_DETAIL_LIST, Level(""), "HKSE", kDetailAll, kDetailAll, true, {}, {}, gatedAgain, false, false},
        {REQUEST_STOCK_DETAIL_LIST, Level("1"), "GEM", kDetailAll, kDetailAll, true, {}, {}, gatedAgain, false, false},
        {REQUEST_STOCK_DETAIL_LIST, Level("1"), "NASDAQ", kDetailAll, kDetailAll, true, {}, {}, gatedAgain, false, false},
    };
    for (const Row& row : rows)
        Run(row);
}

TEST_F(ListQuoteObj, FactoryMakesEachListKind)
{
    const QList<QPair<ERequestType, const char*>> kinds = {
        {REQUEST_LIST_QUOTE, "CInstrumentListQuoteObj"},
        {REQUEST_RAISE_LIST, "CInstrumentRaiseListObj"},
        {REQUEST_LIST_QUOTE_DELAY, "CInstrumentListQuoteDelayObj"},
        {REQUEST_RAISE_LIST_DELAY, "CInstrumentRaiseListDelayObj"},
        {REQUEST_RAISE_LIST_LEVEL_ONE, "CInstrumentRaiseListLevelOneObj"},
        {REQUEST_LIST_QUOTE_LEVEL_ONE, "CInstrumentListQuoteLevelOneObj"},
        {REQUEST_STOCK_DETAIL_LIST, "CStockDetailListQuoteObj"},
    };
    for (const auto& kind : kinds) {
        std::unique_ptr<CRequestObj> object(CQuoteFactory::CreateObj(kind.first));
        ASSERT_NE(object, nullptr) << kind.second;
        EXPECT_STREQ(object->metaObject()->className(), kind.second);
    }
}

TEST_F(ListQuoteObj, CancelBeforeTheFirstStaticAnswerLeavesNoSubscription)
{
    for (ERequestType kind : {REQUEST_LIST_QUOTE, REQUEST_RAISE_LIST, REQUEST_LIST_QUOTE_DELAY, REQUEST_RAISE_LIST_DELAY,
                              REQUEST_RAISE_LIST_LEVEL_ONE, REQUEST_LIST_QUOTE_LEVEL_ONE, REQUEST_STOCK_DETAIL_LIST}) {
        SCOPED_TRACE(int(kind));
        // The server never answers static data of these codes.
        const QString code = Fresh("SILENT");
        std::unique_ptr<CRequestObj> object(CQuoteFactory::CreateObj(kind));
        object->Request("HKSE", code);
        ASSERT_TRUE(WaitFor([&] { return LiveSubscriptions(code).size() == 1; }));
        object->CancelRequest();
        EXPECT_TRUE(WaitFor([&] { return LiveSubscriptions(code).isEmpty(); }));

        // Destroying an object that is still waiting cancels too.
        std::unique_ptr<CRequestObj> destroyed(CQuoteFactory::CreateObj(kind));
        destroyed->Request("HKSE", code);
        ASSERT_TRUE(WaitFor([&] { return LiveSubscriptions(code).size() == 1; }));
        destroyed.reset();
        EXPECT_TRUE(WaitFor([&] { return LiveSubscriptions(code).isEmpty(); }));
    }
}

TEST_F(ListQuoteObj, StatisticsStartNoSecondStockDetailCallWhileOneIsOutstanding)
{
    LogIn(Level("2"));
    backEnd.route("POST", kDetailPath, [](const KestTest::HttpRequestRecord& r) {
        KestTest::HttpReply reply = KestTest::HttpReply::json(
            QByteArray(R"({"status":0,"data":{"name":"Name-)") + r.form().value("symbol").toUtf8() + "\"}}");
        reply.delayMs = 1500;
        return reply;
    });
    const QString code = Fresh();
    std::unique_ptr<CRequestObj> object(CQuoteFactory::CreateObj(REQUEST_LIST_QUOTE));
    View view;
    view.Attach(object.get());
    object->Request("HKSE", code);
    ASSERT_TRUE(WaitFor([&] { return DetailCalls(code).size() == 1; }));

    quote::ResponseStatistics statistics;
    statistics.add_statisticsdata()->set_precloseprice(11);
    for (int i = 0; i < 2; ++i)
        Push("HKSE", code, vexaproto::Msg_Quotation_ReqStatistics, statistics);
    ASSERT_TRUE(WaitFor([&] { return view.log.count("statistics HKSE") == 3; }));
    // The answer shows; a statistics reply after it asks again.
    ASSERT_TRUE(WaitFor([&] { return view.log.contains("detail HKSE"); }));
    EXPECT_EQ(DetailCalls(code).size(), 1);
    Push("HKSE", code, vexaproto::Msg_Quotation_ReqStatistics, statistics);
    EXPECT_TRUE(WaitFor([&] { return DetailCalls(code).size() == 2; }));
    object.reset();
    EXPECT_TRUE(WaitFor([&] { return CRequestTask::Outstanding() == 0; }));
}

TEST_F(ListQuoteObj, LevelTwoUnlessTheLoginSaysOneAndLevelOneBeforeLogin)
{
    KestTest::LogRecorder messages;
    const QList<QPair<Level, bool>> cases = {
        {Level("1"), false}, {Level("2"), true}, {Level("10"), true}, {Level(""), true}, {kNoLogin, false},
    };
    for (const auto& c : cases) {
        LogIn(c.first);
        EXPECT_EQ(CInstrumentListCenter::IsUserLevelTwo(), c.second)
            << (c.first ? c.first->toStdString() : std::string("no login"));
    }
    // The missing login is told once in the process, not on every quote.
    CUserMngCenter::GetInstance()->Reset();
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(CInstrumentListCenter::IsUserLevelTwo());
    EXPECT_LE(messages.Messages().filter("no login reply").size(), 1);
}

} // namespace
