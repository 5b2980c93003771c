/*
 * Drives the market list widget, with its model and data control, against a test quote server and
 * a test account back end, and compares what the table shows with what goes over the wire. A test
 * opens a list through Show, acts on the table by wheel, click, menu or drop, then checks the
 * model's codes and the server's live subscriptions. Replies arrive later, so checks that depend
 * on them wait on a condition; a check made straight after an action requires the action to finish
 * within the call. The watch list and global state are shared between tests, so the fixture takes
 * its watched entries out again.
 */
#include "CGlobalSignal.h"
#include "CGlobalVar.h"
#include "CInstrumentListCenter.h"
#include "CMarketList.h"
#include "CMarketListDataControl.h"
#include "CMarketListModel.h"
#include "CRequestObj.h"
#include "CSortListReq.h"
#include "CStepManager.h"
#include "CStyleSheet.h"
#include "FrozenTabView.h"
#include "LoginBackEnd.h"
#include "MarketListWorld.h"
#include "OptionalNullWidget.h"
#include "QuoteColumnTable.h"

#include "msgid.pb.h"
#include "quote/service.pb.h"

#include <QApplication>
#include <QHeaderView>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStackedLayout>
#include <QStandardItem>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <utility>

namespace {

using KestTest::QuoteRequest;
using KestTest::QuoteTestServer;
using QuoteListTest::MarketListWorld;

// Reads the codes in row order, so comparing two results compares the order of the rows as well as
// their content.
QStringList Codes(const CMarketListModel& model)
{
    QStringList codes;
    for (int row = 0; row < model.rowCount(); ++row) {
        instrument_key key;
        model.GetKeyByRow(row, key);
        codes << key.code;
    }
    return codes;
}

// Gives requests the "market:instrument" form that RowsOf uses, for example "HKSE:0002", so the
// two can be subtracted and compared. As a set it drops order and repeats: a row subscribed twice
// counts once.
QSet<QString> KeysOf(const QList<QuoteRequest>& requests)
{
    QSet<QString> keys;
    for (const QuoteRequest& r : requests)
        keys << QString::fromStdString(r.market()) + QLatin1Char(':') + QString::fromStdString(r.instrument());
    return keys;
}

// Snapshot requests of the sub type among the server's requests from `first` on.
QList<QuoteRequest> DynaRequests(int sub, int first)
{
    // `first` is an index into the server's request log, taken with requestCount() before the
    // action under test. Requests logged earlier are passed over without having to clear the log.
    QList<QuoteRequest> found;
    const QList<QuoteRequest> all = MarketListWorld::quotes().requests();
    for (int i = first; i < all.size(); ++i)
        if (all[i].msgId == vexaproto::Msg_Quotation_ReqDyna && all[i].sub() == sub)
            found << all[i];
    return found;
}

// Drops the list's current row on row `to`.
void Drop(CMarketList& list, int to)
{
    FrozenTabView* table = list.Table();
    // The mime data stays empty, so nothing in the event names the dragged row. The caller sets
    // the current index first, and the drop moves that row.
    QMimeData data;
    const QPoint at = table->visualRect(list.Model()->index(to, 5)).center();
    QDropEvent event(at, Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    // Qt routes drop events to widgets only during a drag of the window system; the view
    // takes this one as it would take a routed one.
    struct Routed : FrozenTabView
    {
        // viewportEvent is protected in the view. Naming it through a derived struct is allowed,
        // and the resulting member pointer can be applied to a plain FrozenTabView. The call is
        // still virtual, so the view's own handler runs.
        static void Deliver(FrozenTabView* view, QEvent* event) { (view->*&Routed::viewportEvent)(event); }
    };
    Routed::Deliver(table, &event);
}

instrument_key KeyAt(const CMarketList& list, int row)
{
    instrument_key key;
    list.Model()->GetKeyByRow(row, key);
    return key;
}

// Sends one wheel event to the middle of the viewport and returns once it is handled. The angle
// delta is in eighths of a degree: -120 is one ordinary notch towards the end of the list.
void Wheel(QWidget* viewport, int delta)
{
    const QPointF at(viewport->width() / 2.0, viewport->height() / 2.0);
    QWheelEvent event(at, viewport->mapToGlobal(at.toPoint()), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(viewport, &event);
}

// Fixture for tests that work on real list widgets. It remembers each instrument put on the watch
// list through Watch, because the list centre is shared and the entries would otherwise still be
// there for the next test.
class MarketListPage : public MarketListWorld
{
protected:
    // The watched entries go first, while the world set up by the base class still stands; the
    // base tears that down last.
    void TearDown() override
    {
        for (const instrument_key& key : m_watched)
            CInstrumentListCenter::GetInstance()->DelOneOptional(key);
        MarketListWorld::TearDown();
    }

    // A shown list of the type, 1000 x 600, with its instruments asked for.
    std::unique_ptr<CMarketList> Show(Market::EMarketType type, int rows)
    {
        auto list = std::make_unique<CMarketList>(type);
        list->resize(1000, 600);
        list->show();
        list->RequestList();
        // An EXPECT rather than an ASSERT, since ASSERT needs a function returning void. After a
        // timeout the failure is recorded and the caller still gets the list.
        EXPECT_TRUE(WaitRows(*list, rows)) << "rows: " << list->Model()->rowCount();
        return list;
    }

    // The keys of the rows visible at the moment of the call. Tests call it again after each
    // scroll or sort, because an earlier result does not follow the table.
    static QSet<QString> Window(const CMarketList& list)
    {
        int start = -1;
        int end = -1;
        list.Table()->GetVisualRange(start, end);
        return RowsOf(list, start, end);
    }

    // A test that removes an entry itself must also take it out of m_watched, or TearDown would
    // delete it a second time.
    void Watch(const instrument_key& key)
    {
        CInstrumentListCenter::GetInstance()->AddOneOptional(key);
        m_watched << key;
    }

    QList<instrument_key> m_watched;
};

// --- Rankings stand as the server ranked them when asked ------------------------------

// The growth board's losers as the server ranks them at each ask (the first ask's order, the
// second's reversed, and so on), and its rows' statistics of one trading day.
class RankingPage : public MarketListPage
{
protected:
    // The base class sets up first, then these handlers replace its answers for instrument lists
    // and statistics.
    void SetUp() override
    {
        MarketListPage::SetUp();
        // The handler holds its own copy of the shared pointer, so the counter lives as long as
        // the handler does, even if that is longer than the fixture.
        quotes().setAnswer(vexaproto::Msg_Quotation_ReqInstrumentList, [asks = m_asks](const QuoteRequest& r) {
            quote::ResponseInstrumentList body;
            if (r.market() == "HKSE" && r.text("Industry") == "GEM" && r.text("SortField") == "Updown")
                for (const QString& code : Ranking(++*asks))
                    body.add_instrumentdata(code.toStdString());
            return QList<QByteArray>{QuoteTestServer::reply(r, body)};
        });
        quotes().setAnswer(vexaproto::Msg_Quotation_ReqStatistics, [](const QuoteRequest& r) {
            quote::ResponseStatistics body;
            // Only a subscription gets a row with a trading day; the reply to an unsubscription
            // has no data in it.
            if (r.sub() == quote::SubOn)
                body.add_statisticsdata()->set_tradingday(kThursday);
            return QList<QByteArray>{QuoteTestServer::reply(r, body)};
        });
    }

    // The order of the n-th ask.
    static QStringList Ranking(int ask)
    {
        // Odd asks count up and even asks count down. Ranking(1) is 8000, 8001 and so on to 8029,
        // and Ranking(2) runs from 8029 to 8000. Two successive asks therefore never give the same
        // order, which makes a fresh ranking visible in the model.
        QStringList codes;
        for (int i = 0; i < kRows; ++i)
            codes << QStringLiteral("8%1").arg(ask % 2 == 1 ? i : kRows - 1 - i, 3, 10, QLatin1Char('0'));
        return codes;
    }

    // Ranking requests so far.
    static int RankingAsks()
    {
        // Counts from the server's request log by sort field, so it is independent of the counter
        // that the answer handler keeps.
        return quotes().requests([](const QuoteRequest& r) {
            return r.msgId == vexaproto::Msg_Quotation_ReqInstrumentList && r.text("SortField") == "Updown";
        }).size();
    }

    // Pushes the row's statistics of another trading day, as the server does when the row's
    // market begins its day.
    static void PushDay(const QString& code, qint64 day)
    {
        // Looks up the row's statistics subscriptions so the push can be built as a reply to the
        // latest one and sent on that connection. The row must already be subscribed; otherwise
        // the ASSERT ends this helper and nothing is pushed.
        const QList<QuoteRequest> subscribed = quotes().requests([&](const QuoteRequest& r) {
            return r.msgId == vexaproto::Msg_Quotation_ReqStatistics && r.sub() == quote::SubOn
                && r.instrument() == code.toStdString();
        });
        ASSERT_FALSE(subscribed.isEmpty()) << code.toStdString();
        quote::ResponseStatistics body;
        body.add_statisticsdata()->set_tradingday(day);
        quotes().send(QuoteTestServer::reply(subscribed.last(), body), subscribed.last().connectionId);
    }

    static constexpr int kRows = 30;
    // The day is written as year, month and day digits in one number, so adding 1 gives the
    // following day as long as the month does not change.
    static constexpr qint64 kThursday = 20261217;
    // Atomic, so the count stays correct even if the handler runs on another thread than the test.
    std::shared_ptr<std::atomic<int>> m_asks = std::make_shared<std::atomic<int>>(0);
};

// A ranking asked for before a market's day began holds the day before's order: shown again,
// or while shown once its rows begin a new day, the list is ranked anew and its rows follow
// the new order, subscribed as the rows on screen. The rows of one new day rank it once.
TEST_F(RankingPage, ARankingIsRankedAgainWhenShownAgainAndWhenItsRowsBeginANewDay)
{
    auto list = Show(Market::RANK_HK_GROWTH_FALL, kRows);
    EXPECT_EQ(Codes(*list->Model()), Ranking(1));
    EXPECT_EQ(RankingAsks(), 1);
    ASSERT_TRUE(WaitLiveDyna(Window(*list)));

    // Hiding and showing must cause a second ask. Since the server now answers in reverse, the
    // model can reach Ranking(2) only by taking the new reply.
    list->hide();
    list->show();
    ASSERT_TRUE(WaitFor([&] { return Codes(*list->Model()) == Ranking(2); })) << RankingAsks() << " asks";
    EXPECT_EQ(RankingAsks(), 2);
    const QuoteRequest asked = quotes().requests([](const QuoteRequest& r) {
        return r.msgId == vexaproto::Msg_Quotation_ReqInstrumentList;
    }).last();
    EXPECT_EQ(asked.number("OrderBy"), 0); // losers: the largest fall first
    ASSERT_TRUE(WaitLiveDyna(Window(*list)));

    // Friday's first statistics of two rows on screen: ranked again, once.
    const QStringList onScreen = Ranking(2).mid(0, 2);
    // PushDay needs an existing subscription, so this waits until both rows' statistics are live
    // on the list's connection. The lookup key joins message number, market, code and a final 0
    // with colons.
    ASSERT_TRUE(WaitFor([&] {
        const QMap<QString, int> live = quotes().liveSubscriptions(asked.connectionId);
        return std::all_of(onScreen.begin(), onScreen.end(), [&](const QString& code) {
            return live.value(QStringLiteral("%1:HKSE:%2:0").arg(vexaproto::Msg_Quotation_ReqStatistics).arg(code)) > 0;
        });
    }));
    // The server answered each subscription before it pushes.
    for (const QString& code : onScreen)
        PushDay(code, kThursday + 1);
    ASSERT_TRUE(WaitFor([&] { return Codes(*list->Model()) == Ranking(3); })) << RankingAsks() << " asks";
    // Two rows reported the new day, yet the count may rise only from 2 to 3. The count is needed
    // beside the order, because Ranking(3) is the same sequence as Ranking(1).
    EXPECT_EQ(RankingAsks(), 3);
    EXPECT_TRUE(WaitLiveDyna(Window(*list)));
}

// --- Subscriptions follow the rows on screen ----------------------------------------

TEST_F(MarketListPage, AnExchangeListSubscribesOnlyTheRowsOnScreenAndNothingWhileHidden)
{
    auto list = Show(Market::NASDAQ_LIST, kNasdaqRows);
    const QSet<QString> all = RowsOf(*list, 0, kNasdaqRows);
    // Integer division gives the rows that fit whole. A scrolled table can also show part of a row
    // at the top and at the bottom, hence the allowance of 2 below: a viewport 500 high with rows
    // of 30 gives 16, and up to 18 subscriptions.
    const int onScreen = list->Table()->viewport()->height() / list->Table()->rowHeight(0);
    ASSERT_TRUE(WaitLiveDyna(Window(*list))) << LiveDyna().size() << " live";
    EXPECT_LE(LiveDyna().size(), onScreen + 2);
    EXPECT_EQ(list->DataControl()->WindowStart(), 0);

    // One wheel step: the rows that entered are subscribed, those that left unsubscribed,
    // and nothing else is sent.
    for (int step = 0; step < 3; ++step) {
        const QSet<QString> before = Window(*list);
        // Taken before the wheel event, so that the two DynaRequests checks see this step's
        // traffic only.
        const int mark = quotes().requestCount();
        Wheel(list->Table()->viewport(), -120);
        const QSet<QString> after = Window(*list);
        // Guards the checks that follow: if the wheel moved nothing, both set differences would be
        // empty and would match an empty log. With rows 0 to 15 moving to 3 to 18, for example, 16
        // to 18 must be subscribed and 0 to 2 unsubscribed.
        ASSERT_NE(after, before);
        ASSERT_TRUE(WaitLiveDyna(after));
        EXPECT_EQ(KeysOf(DynaRequests(quote::SubOn, mark)), after - before);
        EXPECT_EQ(KeysOf(DynaRequests(quote::SubOff, mark)), before - after);
        EXPECT_LE(LiveDyna().size(), onScreen + 2);
    }

    // A jump far down moves the whole window.
    list->Table()->verticalScrollBar()->setValue(15000);
    ASSERT_TRUE(WaitLiveDyna(Window(*list)));
    // Only a lower bound, as the exact first row depends on the layout. It is enough to show that
    // the window left the top of the list.
    EXPECT_GE(list->DataControl()->WindowStart(), 14000);

    // Hidden: no subscription of the list is left; shown: the same window again.
    const QSet<QString> window = Window(*list);
    list->hide();
    QSet<QString> codes;
    // Cuts the market off each key, "NASDAQ:Q00001" becoming "Q00001", to compare with LiveCodes.
    // The set covers every row of the list, so a subscription left behind by an earlier window
    // would show up too.
    for (const QString& key : all)
        codes << key.section(QLatin1Char(':'), 1);
    EXPECT_TRUE(WaitFor([&] { return !LiveCodes().intersects(codes); })) << LiveCodes().size() << " live";
    EXPECT_TRUE(LiveDyna().isEmpty());
    list->show();
    EXPECT_TRUE(WaitLiveDyna(window));
}

// A watch list differs from an exchange list in that its subscriptions cover all its rows,
// whatever the viewport shows, and change only with its entries and with its being shown or
// hidden.
TEST_F(MarketListPage, AWatchListHoldsEveryRowWhileShownAndARemovedRowLetsGo)
{
    const QList<instrument_key> keys = {{"NASDAQ", "Q00001"}, {"HKSE", "0002"}, {"NYSE", "N0003"},
                                        {"NASDAQ", "Q00004"}};
    for (const instrument_key& key : keys)
        Watch(key);
    auto list = Show(Market::OPTIONAL_ALL, keys.size());
    list->resize(1000, 60); // fewer rows on screen than in the list
    const QSet<QString> all = RowsOf(*list, 0, keys.size());
    // All four keys are awaited although the table has just been made 60 high, so a window that
    // followed the viewport would fail here.
    ASSERT_TRUE(WaitLiveDyna(all));

    // A removed row's request object goes with it.
    CInstrumentListCenter::GetInstance()->DelOneOptional(keys[1]);
    // Already deleted above, so TearDown must not delete it again.
    m_watched.removeOne(keys[1]);
    EXPECT_EQ(list->Model()->rowCount(), keys.size() - 1);
    ASSERT_TRUE(WaitLiveDyna(all - QSet<QString>{"HKSE:0002"}));
    EXPECT_EQ(list->DataControl()->RequestObject(keys[1]), nullptr);

    // An addition while shown is subscribed at once, and hiding lets it go too.
    Watch({"NYSE", "N0005"});
    ASSERT_TRUE(WaitLiveDyna(RowsOf(*list, 0, list->Model()->rowCount())));
    list->hide();
    ASSERT_TRUE(WaitLiveDyna({}));
    // An addition while hidden waits for the next show.
    Watch({"NYSE", "N0006"});
    // There is no condition to wait for when a request is expected to stay away, so a fixed pause
    // gives a wrong one time to arrive.
    QTest::qWait(300); // nothing is subscribed
    EXPECT_TRUE(LiveDyna().isEmpty());
    list->show();
    EXPECT_TRUE(WaitLiveDyna(RowsOf(*list, 0, list->Model()->rowCount())));
    // Four entries at first, less the removed one, plus N0005 and N0006.
    EXPECT_EQ(list->Model()->rowCount(), 5);
}

// Builds the same list a second time by calling the update slot directly, after scrolling away
// from the top, so that anything left from the first build would stand out.
TEST_F(MarketListPage, ABuildAgainKeepsNoRowObjectOrSubscriptionOfTheEarlierOne)
{
    auto list = Show(Market::NYSE_LIST, 200);
    ASSERT_TRUE(WaitLiveDyna(Window(*list)));
    list->Table()->verticalScrollBar()->setValue(100);
    ASSERT_TRUE(WaitLiveDyna(Window(*list)));

    // Created after the first build, so it counts only the signal of the rebuild.
    QSignalSpy built(list->DataControl(), &CMarketListDataControl::Signal_Recv_list);
    list->DataControl()->OnInstrumentUpdate(Market::NYSE_LIST);
    // Checked without waiting: the rebuild has to be complete when the slot returns. Rows appended
    // to the old ones instead of replacing them would give 400.
    EXPECT_EQ(list->Model()->rowCount(), 200);
    // Serial numbers start at 1 and start afresh with the rebuild, so the last row, index 199,
    // reads 200.
    EXPECT_EQ(list->Model()->item(199, list->Model()->ColumnOf(FIELD_SERIAL))->text(), "200");
    EXPECT_EQ(built.size(), 1);
    // The new list starts at its top, with a window of its own.
    ASSERT_TRUE(WaitFor([&] { return list->DataControl()->WindowStart() == 0; }));
    EXPECT_TRUE(WaitLiveDyna(Window(*list)));
    // A list of another type changes nothing.
    list->DataControl()->OnInstrumentUpdate(Market::AMEX_LIST);
    EXPECT_EQ(list->Model()->rowCount(), 200);
}

TEST_F(MarketListPage, AStockDetailWithoutANameKeepsTheNameOfTheStaticData)
{
    // The back end's detail of a row: its P/E, but no name.
    users().route("POST", "/quote/detail", [](const KestTest::HttpRequestRecord& request) {
        // Echoes the requested symbol, so each row gets an answer for itself, and leaves the name
        // field out entirely.
        const QJsonObject data{{"symbol", request.form().value("symbol")}, {"peexclxor", "12.34"}};
        return KestTest::HttpReply::json(
            QJsonDocument(QJsonObject{{"status", 0}, {"info", "ok"}, {"data", data}}).toJson(QJsonDocument::Compact));
    });
    auto list = Show(Market::NYSE_LIST, 200);
    const CMarketListModel& model = *list->Model();
    // The P/E comes only from the detail reply, so seeing 12.34 proves that the reply has been
    // applied. Without this wait the name check could pass before the detail had a chance to
    // overwrite the name.
    ASSERT_TRUE(WaitFor([&] { return model.item(0, model.ColumnOf(FIELD_PE_RATIO))->text() == "12.34"; }));
    EXPECT_EQ(model.item(0, model.ColumnOf(FIELD_NAME))->text(), "名N0000");
}

// With the client's style sheet, the name column of the Hong Kong lists (精选's 港股, 主板)
// shows the longest short names whole, in the face and margins the table draws them with.
TEST_F(MarketListPage, HongKongNamesReadWhole)
{
    CStyleSheet::GetInstance()->SetStyle(EStyleSheet_Default);
    struct SheetOff
    {
        // The style sheet belongs to the whole application, so it is cleared when the test
        // function is left, even through a failed assertion, and later tests run without it.
        ~SheetOff() { qApp->setStyleSheet(QString()); }
    } sheetOff;
    for (const auto& [type, rows] : {std::pair{Market::SELECT_HK, 30}, std::pair{Market::HK_MAIN_BOARD, 60}}) {
        SCOPED_TRACE(type);
        auto list = Show(type, rows);
        CMarketListModel& model = *list->Model();
        const int column = model.ColumnOf(FIELD_NAME);
        for (const char* name : {"中国石油化工股份", "香港中华煤气", "阿里巴巴-SW"}) {
            QStandardItem* cell = model.item(0, column);
            cell->setText(QString::fromUtf8(name));
            // Rebuilds by hand the style option for painting this cell, so the style can be asked
            // for the text area without drawing anything.
            QStyleOptionViewItem option;
            option.initFrom(list->Table());
            // initFrom takes the font from the table. The cell has its own, and the metrics must
            // be made from that same font or the measured width would belong to another face.
            option.font = cell->font();
            option.fontMetrics = QFontMetrics(option.font);
            option.rect = list->Table()->visualRect(model.index(0, column));
            option.text = cell->text();
            // Tells the style that the item has text to lay out; the text rectangle asked for next
            // depends on it.
            option.features |= QStyleOptionViewItem::HasDisplay;
            const QRect text = list->Table()->style()->subElementRect(QStyle::SE_ItemViewItemText, &option, list->Table());
            // The style's rectangle still includes a margin on each side, the focus frame margin
            // plus 1. With a metric of 2, for example, a rectangle 120 wide leaves 120 - 2 * 3 =
            // 114 for the name.
            EXPECT_GE(text.width() - 2 * (list->Table()->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr,
                                                                             list->Table())
                                          + 1),
                      option.fontMetrics.horizontalAdvance(cell->text()))
                << name << " in a column " << list->Table()->columnWidth(column) << " wide";
        }
    }
}

// --- Request kinds ---------------------------------------------------------------------

TEST(MarketListRequestKinds, ByLevelTypeAndRow)
{
    // One row of the table below: a list type, whether the user is level one, a zero-based row,
    // and the request kind expected for them.
    struct Case
    {
        Market::EMarketType type;
        bool levelOne;
        int row;
        ERequestType kind;
    };
    // The limit lies between rows 19 and 20, so index 20, the twenty-first row, is the first
    // delayed one. It applies only to level-one users and to Hong Kong rows: US and Connect lists
    // keep the plain kind at any row given here. Rankings have their own three kinds. The whole
    // watch list uses the plain kind below the limit, unlike the Hong Kong watch list, and -1 also
    // gives the plain kind.
    const Case cases[] = {
        {Market::HK_MAIN_BOARD, true, 0, REQUEST_LIST_QUOTE_LEVEL_ONE},
        {Market::HK_MAIN_BOARD, true, 19, REQUEST_LIST_QUOTE_LEVEL_ONE},
        {Market::HK_MAIN_BOARD, true, 20, REQUEST_LIST_QUOTE_DELAY},
        {Market::HK_GROWTH_BOARD, true, 25, REQUEST_LIST_QUOTE_DELAY},
        {Market::OPTIONAL_HK, true, 3, REQUEST_LIST_QUOTE_LEVEL_ONE},
        {Market::SELECT_HK, true, 40, REQUEST_LIST_QUOTE_DELAY},
        {Market::HK_MAIN_BOARD, false, 20, REQUEST_LIST_QUOTE},
        {Market::NASDAQ_LIST, true, 30, REQUEST_LIST_QUOTE},
        {Market::SZ_HK_CONNECT, true, 30, REQUEST_LIST_QUOTE},
        {Market::RANK_HK_MAIN_RISE, true, 0, REQUEST_RAISE_LIST_LEVEL_ONE},
        {Market::RANK_HK_GROWTH_FALL, true, 19, REQUEST_RAISE_LIST_LEVEL_ONE},
        {Market::RANK_HK_MAIN_FALL, true, 20, REQUEST_RAISE_LIST_DELAY},
        {Market::RANK_HK_MAIN_RISE, false, 20, REQUEST_RAISE_LIST},
        {Market::RANK_NASDAQ_RISE, true, 25, REQUEST_RAISE_LIST},
        {Market::RANK_SH_CONNECT_FALL, true, 0, REQUEST_RAISE_LIST},
        // The whole watch list counts its Hong Kong rows only.
        {Market::OPTIONAL_ALL, true, 19, REQUEST_LIST_QUOTE},
        {Market::OPTIONAL_ALL, true, 20, REQUEST_LIST_QUOTE_DELAY},
        {Market::OPTIONAL_ALL, true, -1, REQUEST_LIST_QUOTE},
        {Market::OPTIONAL_ALL, false, 30, REQUEST_LIST_QUOTE},
        {Market::OPTIONAL_US, true, 30, REQUEST_LIST_QUOTE},
    };
    // RequestKindOf is called without an object and decides from its arguments alone, so this test
    // needs neither the fixture nor a server.
    for (const Case& c : cases)
        EXPECT_EQ(CMarketListDataControl::RequestKindOf(c.type, c.levelOne, c.row), c.kind)
            << "type " << c.type << ", level one " << c.levelOne << ", row " << c.row;
}

TEST_F(MarketListPage, ALevelOneUsersHongKongRowsFromTheTwentyFirstAskTheDelayedFeed)
{
    // The login comes before the list is built, because the kind of each row's request object
    // depends on the user's level.
    LogInLevel("1");
    auto list = Show(Market::HK_MAIN_BOARD, 60);
    const char* levelOne = "CInstrumentListQuoteLevelOneObj";
    const char* delayed = "CInstrumentListQuoteDelayObj";
    instrument_key key;
    // Checks both sides of the limit, 19 and 20, and both ends of the list, 0 and 59.
    for (const auto& [row, kind] : std::vector<std::pair<int, const char*>>{{0, levelOne}, {19, levelOne},
                                                                             {20, delayed}, {59, delayed}}) {
        ASSERT_TRUE(list->Model()->GetKeyByRow(row, key));
        ASSERT_NE(list->DataControl()->RequestObject(key), nullptr);
        EXPECT_STREQ(list->DataControl()->RequestObject(key)->metaObject()->className(), kind) << "row " << row;
    }
    // Rows 15 to 24 on the wire: the delayed ones under "DELAY_HKSE".
    list->DataControl()->ChangeSubscribeRange(15, 25);
    // The range 15 to 25, end excluded, straddles the limit: rows 15 to 19 should appear under the
    // plain market and rows 20 to 24 under the delayed one.
    QSet<QString> plain;
    QSet<QString> delayedKeys;
    // Reads the whole log again on each poll, so both sets are emptied first. It is satisfied at
    // five delayed codes, the number of delayed rows in the range, and accepts more, since rows
    // subscribed earlier are in the log too.
    auto seen = [&] {
        plain.clear();
        delayedKeys.clear();
        for (const QuoteRequest& r : quotes().requests([](const QuoteRequest& r) {
                 return r.msgId == vexaproto::Msg_Quotation_ReqStatic && r.sub() == quote::SubOn;
             }))
            (r.market() == "DELAY_HKSE" ? delayedKeys : plain) << QString::fromStdString(r.instrument());
        return delayedKeys.size() >= 5;
    };
    ASSERT_TRUE(WaitFor(seen));
    // Both sets are checked for each row, so a row asked for under both markets fails as well as
    // one asked for under the wrong one.
    for (int row = 15; row < 25; ++row) {
        ASSERT_TRUE(list->Model()->GetKeyByRow(row, key));
        EXPECT_EQ(delayedKeys.contains(key.code), row >= 20) << "row " << row;
        EXPECT_EQ(plain.contains(key.code), row < 20) << "row " << row;
    }
}

TEST_F(MarketListPage, AWholeWatchListDelaysALevelOneUsersHongKongRowsFromTheTwentyFirst)
{
    LogInLevel("1");
    Watch({"NASDAQ", "Q00007"});
    // Gives 0001 to 0022, which together with the one US entry makes 23 rows, two of them past the
    // limit.
    for (int i = 1; i <= 22; ++i)
        Watch({"HKSE", QStringLiteral("%1").arg(i, 4, 10, QLatin1Char('0'))});
    auto list = Show(Market::OPTIONAL_ALL, 23);
    int hkRows = 0;
    for (int row = 0; row < 23; ++row) {
        instrument_key key;
        ASSERT_TRUE(list->Model()->GetKeyByRow(row, key));
        // The counter stands behind the && and so rises only for Hong Kong rows. The 21st and 22nd
        // of these are delayed, wherever the US row stands; counting table rows instead would
        // shift the limit by one if it came first.
        const bool delayedRow = key.exchange == QLatin1String("HKSE") && ++hkRows > 20;
        EXPECT_EQ(QString::fromLatin1(list->DataControl()->RequestObject(key)->metaObject()->className()),
                  delayedRow ? "CInstrumentListQuoteDelayObj" : "CInstrumentListQuoteObj")
            << qPrintable(key.code);
        // The same rows carry the delay mark.
        EXPECT_EQ(!list->Model()->item(row, list->Model()->ColumnOf(FIELD_DELAY))->icon().isNull(), delayedRow)
            << qPrintable(key.code);
    }
}

// --- Sorting -------------------------------------------------------------------------------

TEST_F(MarketListPage, AFeaturedHeaderClickAsksTheServerOnceAndTakesItsOrder)
{
    auto list = Show(Market::SELECT_US, 30);
    ASSERT_TRUE(WaitLiveDyna(Window(*list)));
    const QList<QuoteRequest> before = quotes().requests(
        [](const QuoteRequest& r) { return r.msgId == vexaproto::Msg_Quotation_ReqInstrumentList; });

    // Position 7 is the last price, the first scrolling column.
    QHeaderView* header = list->Table()->horizontalHeader();
    // The middle of the section in viewport coordinates, so that the click sorts and does not grab
    // a resize handle at the section's edge.
    const int x = header->sectionViewportPosition(7) + header->sectionSize(7) / 2;
    QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(x, header->height() / 2));
    // Sorted lists are asked for under a market name of their own, which tells these requests
    // apart from those that filled the list.
    auto sorted = [&] {
        return quotes().requests([](const QuoteRequest& r) {
            return r.msgId == vexaproto::Msg_Quotation_ReqInstrumentList && r.market() == "OWNSORTMARKET";
        });
    };
    ASSERT_TRUE(WaitFor([&] { return sorted().size() == 1; }));
    EXPECT_EQ(sorted()[0].text("Industry"), "KestSELECTUS");
    EXPECT_EQ(sorted()[0].text("SortField"), "LastPrice");

    // The direction is read from the request itself, so the expected order follows whatever the
    // first click asked for.
    const bool descending = sorted()[0].number("OrderBy") == 1;
    QStringList expected = Codes(*list->Model());
    // Stable, so rows with equal prices keep the order they have in the model.
    std::stable_sort(expected.begin(), expected.end(), [descending](const QString& a, const QString& b) {
        return descending ? LastOf(a) > LastOf(b) : LastOf(a) < LastOf(b);
    });
    ASSERT_TRUE(WaitFor([&] { return Codes(*list->Model()) == expected; }));
    EXPECT_EQ(list->Model()->item(0, list->Model()->ColumnOf(FIELD_SERIAL))->text(), "1");
    EXPECT_EQ(list->Table()->currentIndex().row(), 0);
    EXPECT_TRUE(WaitLiveDyna(Window(*list)));
    QTest::qWait(200); // no second sorted list is asked for
    EXPECT_EQ(sorted().size(), 1);

    // A reply for another list, or while hidden, changes nothing.
    std::vector<instrument_key> reversed;
    // Inserting at the front reverses the list, which gives an order clearly different from the
    // shown one if it were wrongly applied.
    for (const QString& code : expected)
        reversed.insert(reversed.begin(), instrument_key("NASDAQ", code));
    // The list is still shown here, so only the other list type can make it ignore the reply.
    list->Slt_RecvSortList(reversed, Market::SELECT_HK, 6, 0);
    EXPECT_EQ(Codes(*list->Model()), expected);
    list->hide();
    // Now the type matches, so it must be the hidden state that keeps the order. The reply comes
    // through the signal this time, as a real one would.
    emit CSortListReq::GetInstance()->Signal_RecvSortList(reversed, Market::SELECT_US, 6, 0);
    EXPECT_EQ(Codes(*list->Model()), expected);
}

// Watch lists are sorted in the client: the order must change within the call, and the server must
// not be asked for a list.
TEST_F(MarketListPage, AWatchListSortsByItselfAndSectionZeroRestoresItsOrder)
{
    const QList<instrument_key> keys = {{"NASDAQ", "Q00010"}, {"NASDAQ", "Q00011"}, {"NYSE", "N0012"}};
    for (const instrument_key& key : keys)
        Watch(key);
    auto list = Show(Market::OPTIONAL_ALL, 3);
    const QStringList inserted = Codes(*list->Model());
    // A cell reads "--" until its price has come, and sorting before that would not order the rows
    // by price.
    ASSERT_TRUE(WaitFor([&] {
        return !list->Model()->item(2, list->Model()->ColumnOf(FIELD_LAST_PRICE))->text().startsWith("--");
    }));
    // The list requests sent so far are forgotten, so the final check sees only what the sorting
    // caused.
    quotes().clearRequests();

    QStringList byPrice = inserted;
    std::sort(byPrice.begin(), byPrice.end(), [](const QString& a, const QString& b) { return LastOf(a) < LastOf(b); });
    // Section 7 is the last price. The new order is checked at once, since no reply is involved.
    list->Table()->horizontalHeader()->setSortIndicator(7, Qt::AscendingOrder);
    EXPECT_EQ(Codes(*list->Model()), byPrice);
    EXPECT_EQ(list->Model()->item(0, list->Model()->ColumnOf(FIELD_SERIAL))->text(), "1");
    // Section 0 stands for no sort: it brings back the order in which the entries were listed
    // before.
    list->Table()->horizontalHeader()->setSortIndicator(0, Qt::AscendingOrder);
    EXPECT_EQ(Codes(*list->Model()), inserted);
    QTest::qWait(200); // nothing is asked

    EXPECT_TRUE(quotes()
                    .requests([](const QuoteRequest& r) { return r.msgId == vexaproto::Msg_Quotation_ReqInstrumentList; })
                    .isEmpty());
}

// --- Watch-list editing ----------------------------------------------------------------

TEST_F(MarketListPage, PinUnpinAndDragGiveThePinnedOrderAndOneSynchronisation)
{
    const QList<instrument_key> keys = {{"NASDAQ", "Q00020"}, {"NASDAQ", "Q00021"}, {"NYSE", "N0022"},
                                        {"NYSE", "N0023"}};
    for (const instrument_key& key : keys)
        Watch(key);
    auto list = Show(Market::OPTIONAL_US, 4);
    CInstrumentListCenter* center = CInstrumentListCenter::GetInstance();
    CGlobalVar::GetInstance()->SetInstrument(keys[0]); // shown elsewhere; the menu must act on its own row
    // Clears the synchronisations caused by the four additions, so that the single
    // "/optional/modify" expected below belongs to the pin.
    users().clearRequests();

    // The menu pins the right-clicked row.
    const QStringList before = Codes(*list->Model());
    const int row = before.indexOf("N0022");
    const QRect cell = list->Table()->visualRect(list->Model()->index(row, 5));
    // Emitting the signal stands in for a right click on the row. The menu has to open without
    // blocking, as the test continues and triggers its entries itself.
    emit list->Table()->customContextMenuRequested(cell.center());
    QMenu* menu = list->findChild<QMenu*>("menu");
    ASSERT_NE(menu, nullptr);
    QStringList entries;
    for (QAction* action : menu->actions())
        entries << action->text();
    // The order matters as well as the texts, for the rest of the test picks the entries by index:
    // 0 for the multi-chart, 1 for pin or unpin.
    EXPECT_EQ(entries, QStringList({"多股同列", "置顶"}));
    EXPECT_EQ(CGlobalVar::GetInstance()->GetInstrument().code, "N0022");
    menu->actions().at(1)->trigger();
    menu->close();
    // The row count is part of the condition because a pin removes the row for a moment before it
    // returns at the top.
    ASSERT_TRUE(WaitFor([&] { return Codes(*list->Model()).value(0) == "N0022" && list->Model()->rowCount() == 4; }));
    EXPECT_TRUE(center->GetInstrumentIsTop({"NYSE", "N0022"}));
    ASSERT_TRUE(WaitFor([&] { return WidgetTest::LoginBackEnd::Get().At("/optional/modify").size() == 1; }));

    // Dragging the last row onto row 0 pins it; dragging a pinned row below the block unpins it.
    auto drag = [&](int from, int to) {
        // Sets the current row first, as that is the one Drop moves.
        list->Table()->setCurrentIndex(list->Model()->index(from, 5));
        Drop(*list, to);
    };
    users().clearRequests();
    instrument_key lastKey;
    ASSERT_TRUE(list->Model()->GetKeyByRow(3, lastKey));
    const QString last = lastKey.code;
    // N0022 is pinned at row 0 already. The last row dropped onto it lands above it and joins the
    // pinned block, making two.
    drag(3, 0);
    EXPECT_EQ(Codes(*list->Model()).value(0), last);
    EXPECT_TRUE(center->GetInstrumentIsTop(lastKey));
    EXPECT_EQ(center->GetInstrumentTopCount(Market::OPTIONAL_US), 2);
    // Moves the same row from the top back to row 3, below the block, which leaves N0022 as the
    // only pinned entry and again at row 0.
    drag(0, 3);
    EXPECT_EQ(Codes(*list->Model()).value(3), last);
    EXPECT_EQ(center->GetInstrumentTopCount(Market::OPTIONAL_US), 1);
    std::vector<instrument_key> order;
    // The centre's own order must equal the table's, so a drag that moved only the rows on screen
    // would fail here.
    center->GetInstrument(Market::OPTIONAL_US, order);
    QStringList listed;
    for (const instrument_key& key : order)
        listed << key.code;
    EXPECT_EQ(listed, Codes(*list->Model()));

    // The menu of a pinned row unpins it; "多股同列" fills the multi-chart list from its row.
    QSignalSpy switched(CGlobalSignal::GetInstance(), &CGlobalSignal::Signal_SwitchMultiColumn);
    emit list->Table()->customContextMenuRequested(list->Table()->visualRect(list->Model()->index(0, 5)).center());
    menu = list->findChild<QMenu*>("menu");
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->actions().at(1)->text(), "取消置顶");
    menu->actions().at(0)->trigger();
    menu->close();
    EXPECT_EQ(switched.size(), 1);
    EXPECT_EQ(CGlobalSignal::GetInstance()->GetMultiContentType(), MultiContent_Instruments);
    std::vector<instrument_key> multi;
    center->GetMultiMinKlineList(multi);
    ASSERT_EQ(multi.size(), 4u);
    EXPECT_EQ(multi[0].code, "N0022");
}

TEST_F(MarketListPage, AWatchListEditKeepsTheShownRowTheScrollTheSortAndTheRowsSubscriptions)
{
    // Fills the list with Q00100 to Q00129.
    for (int i = 0; i < 30; ++i)
        Watch({"NASDAQ", QStringLiteral("Q%1").arg(100 + i, 5, 10, QLatin1Char('0'))});
    auto list = Show(Market::OPTIONAL_ALL, 30);
    list->resize(1000, 200); // fewer rows on screen than in the list
    ASSERT_TRUE(WaitLiveDyna(RowsOf(*list, 0, 30)));
    FrozenTabView* table = list->Table();
    QScrollBar* scroll = table->verticalScrollBar();
    scroll->setValue(10);
    // Making a row current also makes it the shown instrument, which the assertion below confirms
    // before the edits begin.
    table->setCurrentIndex(list->Model()->index(12, 5));
    const instrument_key shown = KeyAt(*list, 12);
    ASSERT_EQ(CGlobalVar::GetInstance()->GetInstrument(), shown);
    QSignalSpy changes(CGlobalVar::GetInstance(), &CGlobalVar::Singnal_ChangeInstrument);
    // What must hold after each edit: the current row is still the shown instrument, the scroll
    // position is as given, and the subscribed window reaches to the last row. A negative
    // `scrolled` leaves the scroll check out.
    const auto kept = [&](const char* edit, int scrolled) {
        EXPECT_EQ(KeyAt(*list, table->currentIndex().row()), shown) << edit;
        if (scrolled >= 0) {
            EXPECT_EQ(scroll->value(), scrolled) << edit;
        }
        // Announcements of a change are allowed as long as they name the same instrument; one
        // naming a neighbour, even briefly, is caught because the spy keeps each of them.
        for (const QList<QVariant>& change : changes)
            EXPECT_EQ(change[0].value<instrument_key>(), shown) << edit;
        EXPECT_EQ(list->Model()->rowCount(), list->DataControl()->WindowEnd()) << edit;
    };

    // An addition and a removal of another row: only those two rows change at the server.
    const int mark = quotes().requestCount();
    Watch({"NYSE", "N0040"});
    kept("add", 10);
    // Row 20 is neither the current row nor near it, so the removal must not touch the shown
    // instrument.
    const instrument_key removed = KeyAt(*list, 20);
    CInstrumentListCenter::GetInstance()->DelOneOptional(removed);
    m_watched.removeOne(removed);
    kept("delete", 10);
    // One added and one removed leave 30 rows. The two log checks below then show that the other
    // 29 kept their subscriptions and were not let go and asked for again.
    ASSERT_TRUE(WaitLiveDyna(RowsOf(*list, 0, 30)));
    EXPECT_EQ(KeysOf(DynaRequests(quote::SubOn, mark)), QSet<QString>{"NYSE:N0040"});
    EXPECT_EQ(KeysOf(DynaRequests(quote::SubOff, mark)), QSet<QString>{"NASDAQ:" + removed.code});

    // A pin takes the row away for a moment and brings it back at the top, still current;
    // the shown instrument never changes meanwhile.
    CInstrumentListCenter::GetInstance()->setOptionalTop(shown);
    ASSERT_TRUE(WaitFor([&] { return KeyAt(*list, table->currentIndex().row()) == shown; }));
    EXPECT_EQ(KeyAt(*list, 0), shown);
    EXPECT_EQ(list->Model()->rowCount(), 30);
    kept("pin", -1); // the current row went to the top, and the table with it
    // A drag of the shown row keeps it shown, where it was dropped.
    scroll->setValue(0);
    // The pin left the shown instrument current at row 0, so this moves it from there to row 3.
    Drop(*list, 3);
    EXPECT_EQ(KeyAt(*list, 3), shown);
    kept("drag", 0);

    // A local sort stays, with its header arrow, through an addition.
    ASSERT_TRUE(WaitFor([&] {
        // Every row needs its price before the sort, so a single "--" keeps the wait going.
        for (int row = 0; row < list->Model()->rowCount(); ++row)
            if (list->Model()->item(row, list->Model()->ColumnOf(FIELD_LAST_PRICE))->text().startsWith("--"))
                return false;
        return true;
    }));
    table->horizontalHeader()->setSortIndicator(7, Qt::DescendingOrder);
    table->setCurrentIndex(list->Model()->index(5, 5));
    const instrument_key sortedShown = KeyAt(*list, 5);
    Watch({"NYSE", "N0041"});
    EXPECT_EQ(table->horizontalHeader()->sortIndicatorSection(), 7);
    // Starts from the order on screen and sorts it by price. If the rows are already in order the
    // stable sort changes nothing, so the comparison below tests the table's order without failing
    // on equal prices.
    QStringList byPrice = Codes(*list->Model());
    std::stable_sort(byPrice.begin(), byPrice.end(), [](const QString& a, const QString& b) { return LastOf(a) > LastOf(b); });
    const QStringList shownOrder = Codes(*list->Model());
    QStringList priced = shownOrder;
    priced.removeAll("N0041"); // no price yet: sorts last
    byPrice.removeAll("N0041");
    EXPECT_EQ(priced, byPrice);
    EXPECT_EQ(KeyAt(*list, table->currentIndex().row()), sortedShown);
}

TEST_F(MarketListPage, ResettingAFeaturedSortMovesTheSubscribedWindowWithTheRows)
{
    auto list = Show(Market::SELECT_US, 30);
    list->resize(1000, 200);
    ASSERT_TRUE(WaitLiveDyna(Window(*list)));
    const QStringList listed = Codes(*list->Model());
    QStringList byPrice = listed;
    std::stable_sort(byPrice.begin(), byPrice.end(), [](const QString& a, const QString& b) { return LastOf(a) > LastOf(b); });
    // The first rows must differ between the two orders. Otherwise the visible window would hold
    // the same instruments before and after the reset, and the test would show nothing.
    ASSERT_NE(byPrice.mid(0, 10), listed.mid(0, 10));
    // Two clicks: by price, ascending then descending.
    QHeaderView* header = list->Table()->horizontalHeader();
    const int x = header->sectionViewportPosition(7) + header->sectionSize(7) / 2;
    for (int click = 0; click < 2; ++click)
        QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(x, header->height() / 2));
    ASSERT_TRUE(WaitFor([&] { return Codes(*list->Model()) == byPrice; }));
    ASSERT_TRUE(WaitLiveDyna(Window(*list)));

    // The listed order is back within the call, without a wait, but the subscriptions have to
    // follow: the same positions on screen now hold other instruments.
    header->setSortIndicator(0, Qt::AscendingOrder);
    ASSERT_EQ(Codes(*list->Model()), listed);
    EXPECT_TRUE(WaitLiveDyna(Window(*list)));
    list->hide();
    // An instrument subscribed for the sorted window and forgotten at the reset would still be
    // live after hiding.
    EXPECT_TRUE(WaitLiveDyna({}));
}

// The multi-chart must start from the row clicked in the sorted table, not from the row at the
// same position in the centre's unsorted list.
TEST_F(MarketListPage, TheMultiChartOfASortedWatchListStartsAtTheClickedInstrument)
{
    for (int i = 0; i < 6; ++i)
        Watch({"NASDAQ", QStringLiteral("Q%1").arg(300 + i, 5, 10, QLatin1Char('0'))});
    auto list = Show(Market::OPTIONAL_US, 6);
    ASSERT_TRUE(WaitFor([&] {
        return !list->Model()->item(5, list->Model()->ColumnOf(FIELD_LAST_PRICE))->text().startsWith("--");
    }));
    std::vector<instrument_key> listed;
    CInstrumentListCenter::GetInstance()->GetInstrument(Market::OPTIONAL_US, listed);
    QHeaderView* header = list->Table()->horizontalHeader();
    header->setSortIndicator(7, Qt::AscendingOrder);
    // If the cheapest entry happens to be the first listed one, both orders would start alike and
    // the test could not tell them apart. Sorting the other way puts a different entry on top,
    // provided that the prices differ.
    if (KeyAt(*list, 0) == listed.front())
        header->setSortIndicator(7, Qt::DescendingOrder);
    const instrument_key clicked = KeyAt(*list, 0);
    ASSERT_NE(clicked, listed.front());

    emit list->Table()->customContextMenuRequested(list->Table()->visualRect(list->Model()->index(0, 5)).center());
    QMenu* menu = list->findChild<QMenu*>("menu");
    ASSERT_NE(menu, nullptr);
    // Entry 0 is the multi-chart, which fills the list read below.
    menu->actions().at(0)->trigger();
    menu->close();
    std::vector<instrument_key> multi;
    CInstrumentListCenter::GetInstance()->GetMultiMinKlineList(multi);
    ASSERT_EQ(multi.size(), 6u);
    EXPECT_EQ(multi.front(), clicked);
}

// --- Placeholder, double click, dish state ---------------------------------------------------

TEST_F(MarketListPage, AnEmptyWatchListShowsThePlaceholderWhichJumpsAndAnAdditionBringsTheTableBack)
{
    auto list = std::make_unique<CMarketList>(Market::OPTIONAL_FUTURES);
    list->resize(1000, 600);
    list->show();
    list->RequestList();
    // The table and the placeholder are pages of one stacked layout, so only one of them is
    // current at a time.
    auto* stack = qobject_cast<QStackedLayout*>(list->layout());
    ASSERT_NE(stack, nullptr);
    ASSERT_TRUE(WaitFor([&] { return stack->currentWidget() == list->Placeholder(); }));
    EXPECT_TRUE(list->Placeholder()->isVisible());

    QSignalSpy jumps(CStepManager::GetInstance(), &CStepManager::Signal_Goto_QuoteList);
    // The button and both labels are push buttons, and a click on each must send a jump of its
    // own, three in all.
    for (const char* name : {"optionalbtn", "optionallabeltext", "optionallabelimage"})
        list->Placeholder()->findChild<QPushButton*>(name)->click();
    ASSERT_EQ(jumps.size(), 3);
    EXPECT_EQ(jumps[0], (QList<QVariant>{5, 20}));

    Watch({"HKEX", "HSI2412"});
    // A first entry switches the page back without the list being shown or asked for again, and
    // its row becomes current.
    EXPECT_TRUE(WaitFor([&] { return stack->currentWidget() == list->Table(); }));
    EXPECT_EQ(list->Table()->currentIndex().row(), 0);
}

TEST_F(MarketListPage, ADoubleClickOpensTheStockPageWithTheListsMarket)
{
    // `rows` is both the number of rows to wait for and, less one, the row to double-click.
    // `announced` says whether a market change is expected to be signalled.
    struct Case
    {
        Market::EMarketType type;
        int rows;
        EMarkeType market;
        bool announced;
    };
    // The only watch-list entry, and so the single row of the OPTIONAL_ALL case.
    Watch({"NYSE", "N0030"});
    const Case cases[] = {
        {Market::NYSE_LIST, 200, EMarkeType_None, false},
        {Market::OPTIONAL_ALL, 1, EMarkeType_Optional, true},
        {Market::SELECT_CHINA, 10, EMarkeType_ChinaConcept, true},
        {Market::SELECT_HK, 30, EMarkeType_FeaturedHK, true},
    };
    for (const Case& c : cases) {
        auto list = Show(c.type, c.rows);
        // Both spies are made anew for each case and after the list is built, so they count the
        // signals of one double click only.
        QSignalSpy markets(CStepManager::GetInstance(), &CStepManager::Signal_Market_Change);
        QSignalSpy steps(CStepManager::GetInstance(), &CStepManager::Signal_StepChange);
        // Takes the last row, so in the longer lists a handler that always opened the first row
        // would be caught.
        const QModelIndex cell = list->Model()->index(c.rows - 1, 5);
        emit list->Table()->doubleClicked(cell);
        instrument_key key;
        list->Model()->GetKeyByRow(c.rows - 1, key);
        EXPECT_EQ(CGlobalVar::GetInstance()->GetInstrument(), key);
        EXPECT_EQ(CStepManager::GetInstance()->GetCurMarket(), c.market) << "type " << c.type;
        EXPECT_EQ(markets.size(), c.announced ? 1 : 0);
        ASSERT_EQ(steps.size(), 1);
        // The page step is the same whichever list it starts from; only the market differs.
        EXPECT_EQ(steps[0][0].value<PageConf>(), (PageConf{1, 0, 2, 2, 3, 5}));
    }
}

TEST_F(MarketListPage, ThePrePostColumnsFollowTheDishStateAndRankingsNeitherScrollNorSelect)
{
    // Both lists are alive together, so each change of the global state reaches both and their
    // reactions can be compared.
    auto us = Show(Market::NYSE_LIST, 200);
    auto hk = Show(Market::HK_MAIN_BOARD, 60);
    // The state without extra trading stands in the middle, so the US columns are seen shown, then
    // hidden, then shown again, while the Hong Kong list keeps its columns throughout.
    for (const EBidding state : {BIDDING_PRE_MARKET, BIDDING_NONE, BIDDING_AFTER_HOURS}) {
        CGlobalVar::GetInstance()->setFieldDishState(state);
        for (const int position : {10, 11, 12}) {
            EXPECT_EQ(us->Table()->isColumnHidden(position), state == BIDDING_NONE) << position;
            EXPECT_FALSE(hk->Table()->isColumnHidden(position)) << position;
        }
    }
    // The state is global and would outlast this test, so it is left at none.
    CGlobalVar::GetInstance()->setFieldDishState(BIDDING_NONE);

    auto ranking = Show(Market::RANK_HK_MAIN_RISE, 60);
    EXPECT_EQ(ranking->Table()->selectionMode(), QAbstractItemView::NoSelection);
    EXPECT_TRUE(ranking->Table()->isColumnHidden(1));
    EXPECT_FALSE(ranking->Table()->IsWheelEnabled());
    // Sends a real wheel event besides reading the flag, to show that the event itself leaves the
    // table at the top.
    Wheel(ranking->Table()->viewport(), -120);
    EXPECT_EQ(ranking->Table()->verticalScrollBar()->value(), 0);
}

} // namespace
