/*
 * Shows the trade handicap panel as a real widget, feeds it order books and price snapshots, and
 * compares the texts, colours, sizes and signals that result. Data reaches the panel in two ways:
 * Trade makes an instrument current and the loopback server answers the requests that follow,
 * which the tests await with WaitBestBid or qWaitFor; or a test emits a quote signal on `handicap`
 * itself and checks the panel straight afterwards. Both ways end in the rows that Prices and
 * Volumes read. Login, current instrument, colour mode and skin sit in process-wide objects, so
 * what one test sets can reach the next unless it is put back.
 */
#include "TradeHandicapWorld.h"

#include "CGlobalSignal.h"
#include "CSelectableTableModel.h"
#include "CStyleConfig.h"
#include "CStyleSheet.h"
#include "CTradeBaseInfo.h"
#include "FrameTestSupport.h"
#include "KestConfig.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>

#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <thread>

namespace {

using namespace TradeHandicapTest;

// Adds to the world a level-two login, an empty analytics record and helpers that build a panel,
// click its cells and make up records by hand.
class TradeHandicap : public TradeHandicapWorld
{
protected:
    void SetUp() override
    {
        // Comes first because it installs the server's answers and fetches `handicap`, on which
        // the tests emit.
        TradeHandicapWorld::SetUp();
        // Level "2" is the default since Hong Kong shows no book to a level "1" user; a test that
        // needs another level logs in again.
        LogInLevel("2");
        // Taking the events empties the record, so a test that counts them starts from zero.
        WidgetTest::TakeAnalyticsEvents();
    }

    void TearDown() override
    {
        CTradeHandicapWindow::ReleaseInstance();
        // The released panel is deleted by a posted event. No event loop runs between here and the
        // next test, so the event is delivered by hand.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        WidgetTest::TakeAnalyticsEvents();
        qApp->setStyleSheet(QString());
        // Runs last: it sets an empty trade instrument and removes the server's answers, once the
        // shared panel is gone.
        TradeHandicapWorld::TearDown();
    }

    // A panel as the trade page shows it, on the instrument's type.
    static std::unique_ptr<CTradeHandicapWindow> Panel(int type)
    {
        // Builds a panel owned by the test, apart from the one GetInstance hands out. The type is
        // set after show(), so the fitting to the book's depth happens on a visible window and
        // replaces the height of 300 given here.
        auto panel = std::make_unique<CTradeHandicapWindow>();
        panel->resize(200, 300);
        panel->show();
        panel->SetInstrumentType(type);
        return panel;
    }

    static QString Text(const QWidget& root, const char* name)
    {
        const QLabel* label = root.findChild<QLabel*>(QLatin1String(name));
        return label ? label->text() : QStringLiteral("<none>");
    }

    static void Click(CTradeOrderTableView* table, int row, int column)
    {
        // visualRect answers in viewport coordinates, which is why the click goes to the viewport
        // and not to the table.
        const QRect cell = table->visualRect(table->model()->index(row, column));
        QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    }

    static CMMPShowInfo::Level Level(const char* price, const char* volume)
    {
        CMMPShowInfo::Level level;
        level.price.text = QLatin1String(price);
        // Index 0 is the one the panel paints as COLOR_UP, as the test of empty levels checks.
        level.price.colorIndex = 0;
        level.volume.text = QLatin1String(volume);
        return level;
    }

    static VornQtQuoteDataCenterCommonInfo Context(const char* exchange, const char* code)
    {
        // Exchange and code say whose record is being handed out; the panel drops records that are
        // not for the current trade instrument.
        VornQtQuoteDataCenterCommonInfo context;
        context.exchange = exchange;
        context.code = code;
        return context;
    }
};

TEST_F(TradeHandicap, DepthAndVisibilityFollowTheInstrumentTypeAndTheUsersLevel)
{
    // The login level changes the outcome for Hong Kong, while Shenzhen keeps its five rows at
    // level "1". A sector is the odd case: its book areas are visible, yet the tables have no rows
    // and so a height of 0.
    const struct
    {
        int type;
        const char* level;
        bool book;
        int rows;
    } cases[] = {
        {INSTRUMENT_HK, "2", true, 10},  {INSTRUMENT_HK, "1", false, 0},  {INSTRUMENT_US, "2", true, 1},
        {INSTRUMENT_SHA, "2", true, 5},  {INSTRUMENT_SZA, "1", true, 5},  {INSTRUMENT_FUTURES, "2", true, 1},
        {INSTRUMENT_OTHER, "2", false, 0}, {INSTRUMENT_SECTOR, "2", true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " level " << c.level);
        // Logs in before the panel exists, so that the type is applied under this case's level.
        LogInLevel(c.level);
        const std::unique_ptr<CTradeHandicapWindow> panel = Panel(c.type);
        EXPECT_EQ(panel->IsShowOrderBook(), c.book);
        EXPECT_EQ(Area(*panel, "TradeSell")->isVisible(), c.book);
        EXPECT_EQ(Area(*panel, "TradeBuy")->isVisible(), c.book);
        EXPECT_TRUE(Area(*panel, "TradeBaseInfo")->isVisible());
        if (!c.book)
            continue;
        for (CTradeOrderTableView* table : {panel->SellTable(), panel->BuyTable()}) {
            EXPECT_EQ(table->Rows().size(), c.rows);
            EXPECT_EQ(table->height(), c.rows * CTradeOrderTableView::kRowHeight);
        }
        // The panel is as high as what it shows.
        EXPECT_EQ(panel->height(), panel->sizeHint().height());
    }
    // Ask levels count down to "卖一" at the bottom, bid levels start with "买一".
    const std::unique_ptr<CTradeHandicapWindow> panel = Panel(INSTRUMENT_SHA);
    // Column 0 holds the level names. The ask side is stored deepest level first, so the best ask
    // is the last row and meets the best bid in the first row of the table for bids.
    EXPECT_EQ(Column(panel->SellTable(), 0), QStringList({"卖五", "卖四", "卖三", "卖二", "卖一"}));
    EXPECT_EQ(Column(panel->BuyTable(), 0), QStringList({"买一", "买二", "买三", "买四", "买五"}));
    EXPECT_FALSE(panel->SellTable()->horizontalHeader()->isVisible());
}

// A shown panel going from a one-level book (US) to a ten-level one (Hong Kong) and back:
// every level is on screen, best first, none cut off by the height of the earlier book.
TEST_F(TradeHandicap, EveryLevelShowsAfterABookOfAnotherDepth)
{
    const std::unique_ptr<CTradeHandicapWindow> panel = Panel(INSTRUMENT_US);
    // Positions and clipping are measured below, so the window has to be on screen first.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(panel.get()));
    // The order covers growing from 1 to 10 levels, shrinking back to 1, and steps through 5, all
    // on the same window.
    for (const int type : {INSTRUMENT_HK, INSTRUMENT_US, INSTRUMENT_SHA, INSTRUMENT_HK}) {
        SCOPED_TRACE(type);
        panel->SetInstrumentType(type);
        // Layout requests are posted events; without this the measurements could still see the
        // earlier book's geometry.
        QApplication::processEvents();
        const int levels = type == INSTRUMENT_HK ? 10 : type == INSTRUMENT_US ? 1 : 5;
        EXPECT_EQ(panel->height(), panel->sizeHint().height());
        for (CTradeOrderTableView* table : {panel->SellTable(), panel->BuyTable()}) {
            EXPECT_EQ(table->height(), levels * CTradeOrderTableView::kRowHeight);
            // The table lies inside an area widget, so its corner is mapped to panel coordinates
            // before the two rectangles are compared.
            const QRect shown(table->mapTo(panel.get(), QPoint()), table->size());
            EXPECT_TRUE(panel->rect().contains(shown)) << "cut: " << shown.bottom() << " below " << panel->height();
            // A table can fit the panel and still be clipped by its own area, hence this second
            // check in the parent's coordinates.
            EXPECT_TRUE(table->parentWidget()->rect().contains(table->geometry())) << "cut by its area";
            EXPECT_EQ(table->rowAt(0), 0);
            // Asks which row lies under the lowest visible pixel: row 9 for Hong Kong. A scrolled
            // or shortened table would give a smaller row or, with space left over, -1.
            EXPECT_EQ(table->rowAt(table->viewport()->height() - 1), levels - 1);
        }
        // Asks top down from the tenth to the best, bids from the best.
        EXPECT_EQ(Column(panel->SellTable(), 0).last(), QStringLiteral("卖一"));
        EXPECT_EQ(Column(panel->BuyTable(), 0).first(), QStringLiteral("买一"));
    }
}

// A closed market sends its book once, when subscribed: a window resized since (fewer or all
// levels) shows that book again, not empty rows until the next push.
TEST_F(TradeHandicap, ARefittedBookKeepsTheLevelsOfAClosedMarket)
{
    const std::unique_ptr<CTradeHandicapWindow> panel = Panel(INSTRUMENT_HK);
    Trade("HKSE", "0388");
    // The best bid equals the previous close, 300.0 for this instrument, because bid k is the
    // close minus k steps.
    ASSERT_TRUE(WaitBestBid(*panel, QStringLiteral("300.000")));
    const QStringList asks = Prices(panel->SellTable());
    const QStringList bids = Prices(panel->BuyTable());
    ASSERT_EQ(bids.size(), 10);
    // Counts the requests made for 0388 so far. The refits below have to leave this number as it
    // is, which shows that the levels came from what the panel already held.
    const int pushes = quotes->requests([](const QuoteRequest& r) { return r.instrument() == "0388"; }).size();
    // A limit of 0 means no limit. Going 6, 0, 3 first cuts the book, then needs the cut levels
    // back, then cuts again.
    for (const int levels : {6, 0, 3}) {
        SCOPED_TRACE(levels);
        panel->SetLevelLimit(levels);
        const int shown = levels == 0 ? 10 : levels;
        EXPECT_EQ(Prices(panel->BuyTable()), bids.mid(0, shown));
        // Asks are trimmed from the top: with 6 levels, mid(4) drops 302.000 to 301.400 and leaves
        // 301.200 down to 300.200.
        EXPECT_EQ(Prices(panel->SellTable()), asks.mid(10 - shown)) << "the best asks, lowest last";
        EXPECT_EQ(Volumes(panel->BuyTable()).count(QStringLiteral("--")), 0);
    }
    // Setting the same type again keeps both the limit of 3 and the prices.
    panel->SetInstrumentType(INSTRUMENT_HK);
    EXPECT_EQ(Prices(panel->BuyTable()), bids.mid(0, 3));
    EXPECT_EQ(quotes->requests([](const QuoteRequest& r) { return r.instrument() == "0388"; }).size(), pushes)
        << "refilled without asking the server";

    // Another instrument's book is not shown for it.
    Trade("NASDAQ", "PARKED");
    // PARKED is not in the server's table and gets no answer. Lifting the limit rebuilds ten rows,
    // and these must be dashes rather than the book remembered for 0388.
    panel->SetLevelLimit(0);
    EXPECT_EQ(Prices(panel->BuyTable()).count(QStringLiteral("--")), 10);
}

TEST_F(TradeHandicap, BooksOfTheTradeInstrumentFillTheTables)
{
    // The expected texts follow from the server's table. For 1810, with close 15.0 and step 0.02,
    // the top ask row is level ten: 15.0 + 10 * 0.02 = 15.200 with volume 100 * 10 = 1000; the
    // last bid is 15.0 - 9 * 0.02 = 14.820.
    const struct
    {
        const char* exchange;
        const char* code;
        int type;
        QStringList askPrices; // top row first
        QStringList askVolumes;
        QStringList bidPrices;
    } cases[] = {
        {"HKSE", "1810", INSTRUMENT_HK,
         {"15.200", "15.180", "15.160", "15.140", "15.120", "15.100", "15.080", "15.060", "15.040", "15.020"},
         {"1000", "900", "800", "700", "600", "500", "400", "300", "200", "100"},
         {"15.000", "14.980", "14.960", "14.940", "14.920", "14.900", "14.880", "14.860", "14.840", "14.820"}},
        {"NASDAQ", "NVDA", INSTRUMENT_US, {"120.010"}, {"100"}, {"120.000"}},
        // Three ask levels in five rows: the best ask lowest, the two top rows empty.
        {"SH", "601318", INSTRUMENT_SHA, {"--", "--", "50.030", "50.020", "50.010"}, {"--", "--", "300", "200", "100"},
         {"50.000", "49.990", "49.980", "49.970", "49.960"}},
        {"HKEX", "MHI2412", INSTRUMENT_FUTURES, {"20001.000"}, {"100"}, {"20000.000"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        const std::unique_ptr<CTradeHandicapWindow> panel = Panel(c.type);
        Trade(c.exchange, c.code);
        // Both sides travel in one reply, so the best bid serves as the sign that the asks have
        // come too.
        ASSERT_TRUE(WaitBestBid(*panel, c.bidPrices.first()));
        EXPECT_EQ(Prices(panel->SellTable()), c.askPrices);
        EXPECT_EQ(Volumes(panel->SellTable()), c.askVolumes);
        EXPECT_EQ(Prices(panel->BuyTable()), c.bidPrices);
        // The model shows what the rows hold.
        const QAbstractItemModel* model = panel->SellTable()->model();
        // Reads the bottom ask row, the best ask, through the model, since Prices reads the rows
        // directly and would not notice a model that shows something else.
        EXPECT_EQ(model->index(c.askPrices.size() - 1, 1).data().toString(), c.askPrices.last());
    }
    // The Hong Kong book came as the level-2 book.
    EXPECT_FALSE(quotes->requests([](const QuoteRequest& r) {
        return r.msgId == vexaproto::Msg_Quotation_ReqLevel2 && r.instrument() == "1810";
    }).isEmpty());
}

TEST_F(TradeHandicap, EmptyLevelsShowDashesAndAreNotHandedOn)
{
    const std::unique_ptr<CTradeHandicapWindow> panel = Panel(INSTRUMENT_SHA);
    Trade("SH", "600000"); // unknown to the server: only the record below exists
    CMMPShowInfo book;
    // Levels are listed best first, so the first one lands in the bottom ask row and the second
    // one above it. Each lacks one half, a zero volume and then a zero price, to show that the two
    // cells turn to "--" independently.
    book.m_sellLevels = {Level("10.010", "0"), Level("0.000", "300")};
    book.m_buyLevels = {Level("10.000", "500"), Level("0.000", "0")};
    // The record lives on this stack and the checks follow at once, so the panel has to take what
    // it needs while the signal is being emitted.
    emit handicap->quote_signal_mmp(&book, Context("SH", "600000"));

    EXPECT_EQ(Prices(panel->SellTable()), QStringList({"--", "--", "--", "--", "10.010"}));
    EXPECT_EQ(Volumes(panel->SellTable()), QStringList({"--", "--", "--", "300", "--"}));
    EXPECT_EQ(Prices(panel->BuyTable()), QStringList({"10.000", "--", "--", "--", "--"}));
    EXPECT_EQ(Volumes(panel->BuyTable()), QStringList({"500", "--", "--", "--", "--"}));
    // The price kept its rise colour; the dashes are unchanged.
    EXPECT_EQ(panel->SellTable()->Rows()[4][1]->colorType, COLOR_UP);
    // Both ask levels carried colour index 0; the missing price decides the colour here, not the
    // index.
    EXPECT_EQ(panel->SellTable()->Rows()[3][1]->colorType, COLOR_UNCHANGED);

    QSignalSpy prices(CGlobalSignal::GetInstance(), &CGlobalSignal::Signal_TradeOrderPrice);
    QSignalSpy volumes(CGlobalSignal::GetInstance(), &CGlobalSignal::Signal_TradeOrderVolume);
    // The three clicks hit a volume of zero, a price of zero and a level the record did not have.
    Click(panel->SellTable(), 4, 2);
    Click(panel->SellTable(), 3, 1);
    Click(panel->BuyTable(), 1, 1);
    EXPECT_EQ(prices.count(), 0);
    EXPECT_EQ(volumes.count(), 0);
    EXPECT_TRUE(WidgetTest::TakeAnalyticsEvents().empty());

    // A record without levels leaves every cell at "--"; none at all changes nothing.
    emit handicap->quote_signal_mmp(nullptr, Context("SH", "600000"));
    EXPECT_EQ(Prices(panel->BuyTable()).first(), "10.000");
    CMMPShowInfo empty;
    // This record goes out on the level-two signal while the first book used the other one; both
    // write the same rows.
    emit handicap->quote_signal_mmp_level2(&empty, Context("SH", "600000"));
    EXPECT_EQ(Prices(panel->BuyTable()), QStringList({"--", "--", "--", "--", "--"}));
}

// A's book keeps coming while the trade instrument moves to B: once B is chosen, nothing of
// A shows, neither the pushes still in flight nor a record handed out late.
TEST_F(TradeHandicap, SwitchingTheTradeInstrumentShowsOnlyTheNewInstrumentsLevels)
{
    const std::unique_ptr<CTradeHandicapWindow> panel = Panel(INSTRUMENT_HK);
    Trade("HKSE", "1299");
    ASSERT_TRUE(WaitBestBid(*panel, "70.000"));
    const QList<QuoteRequest> subscribed = quotes->requests([](const QuoteRequest& r) {
        return r.msgId == vexaproto::Msg_Quotation_ReqLevel2 && r.sub() == quote::SubOn && r.instrument() == "1299";
    });
    ASSERT_FALSE(subscribed.isEmpty());
    // Keeps the subscription's request, because the pushes below must carry its reqId to pass as
    // answers to it.
    const QuoteRequest bookA = subscribed.last();

    std::atomic<bool> pushing{true};
    std::atomic<int> pushed{0};
    // The thread uses locals by reference and has to be joined before the test returns; destroying
    // a joinable std::thread ends the process. That is why no ASSERT stands between here and
    // join(): outcomes are kept in `changed` and `arrived` and asserted afterwards.
    std::thread pusher([&] {
        while (pushing) {
            // The shift runs from 0 to 0.45, so A's best bid moves between 70.000 and 70.450 and
            // successive books differ.
            const quote::ResponseLevel2 body = Level2Of(Instruments().at("1299"), 0.05 * (pushed % 10));
            quotes->send(QuoteTestServer::envelope(bookA.reqId, vexaproto::Msg_Quotation_RspLevel2, &body));
            ++pushed;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    });
    // The user picks B while one of A's pushed books is being handed out.
    bool switched = false;
    // Serves as the connection's context. It is destroyed before `switched` and the panel, which
    // the lambda refers to, so the connection ends first.
    QObject user;
    QObject::connect(handicap, &CRequestObj::quote_signal_mmp_level2, &user,
                     [&](CMMPShowInfo*, const VornQtQuoteDataCenterCommonInfo& info) {
                         // Waits for more than ten pushes so that A's stream is well under way,
                         // and switches once although A's books keep coming.
                         if (info.code == "1299" && !switched && pushed > 10) {
                             switched = true;
                             panel->SetInstrumentType(INSTRUMENT_US);
                             Trade("NASDAQ", "AMD");
                         }
                     });
    const bool changed = QTest::qWaitFor([&] { return switched; }, 15000);
    // Before B's book arrives the panel shows nothing of A.
    if (changed && Prices(panel->BuyTable()).first() != "150.000") {
        EXPECT_EQ(Prices(panel->BuyTable()), QStringList({"--"}));
        EXPECT_EQ(Text(*panel, "lastPriceLbe"), "--");
    }
    const bool arrived = changed && WaitBestBid(*panel, "150.000");
    const int atArrival = pushed;
    // Lets at least 50 more of A's books go out after B's has appeared, so that a panel which
    // still accepted them would be overwritten before the final checks.
    EXPECT_TRUE(QTest::qWaitFor([&] { return pushed >= atArrival + 50; }, 15000));
    QTest::qWait(50); // the last pushes land
    pushing = false;
    pusher.join();
    ASSERT_TRUE(changed) << "A's pushes did not arrive";
    ASSERT_TRUE(arrived);

    // A late record of A, handed out after the change.
    CMMPShowInfo late;
    late.m_buyLevels = {Level("70.000", "200")};
    late.m_sellLevels = {Level("70.050", "100")};
    emit handicap->quote_signal_mmp_level2(&late, Context("HKSE", "1299"));
    CDynaShowInfo lateSnapshot;
    lateSnapshot.m_items[CDynaShowInfo::LAST_PRICE].text = QStringLiteral("70.500");
    emit handicap->quote_signal_dyna(&lateSnapshot, Context("HKSE", "1299"));

    EXPECT_EQ(Prices(panel->SellTable()), QStringList({"150.010"}));
    EXPECT_EQ(Prices(panel->BuyTable()), QStringList({"150.000"}));
    // The last price comes in a reply of its own, separate from the book, and so is awaited
    // separately.
    EXPECT_TRUE(QTest::qWaitFor([&] { return Text(*panel, "lastPriceLbe") == "148.200"; }, 15000));
}

TEST_F(TradeHandicap, ClickedPricesAndVolumesGoToTheOrderPanelsWithTheirEvent)
{
    const std::unique_ptr<CTradeHandicapWindow> panel = Panel(INSTRUMENT_HK);
    Trade("HKSE", "0941");
    ASSERT_TRUE(WaitBestBid(*panel, "70.000"));
    WidgetTest::TakeAnalyticsEvents();
    QSignalSpy prices(CGlobalSignal::GetInstance(), &CGlobalSignal::Signal_TradeOrderPrice);
    QSignalSpy volumes(CGlobalSignal::GetInstance(), &CGlobalSignal::Signal_TradeOrderVolume);

    // Rows count from the top of each table. With close 70.0 and step 0.05 the best ask is 70.050
    // in row 9, and the fourth bid, row 3, has volume 200 * 4 = 800.
    const struct
    {
        bool sell;
        int row;
        int column;
        const char* price;  // nullptr: no price signal
        const char* volume; // nullptr: no volume signal
        const char* clickName;
    } cases[] = {
        {true, 9, 1, "70.050", nullptr, "盘口价格"},  // best ask, at the bottom of the ask side
        {true, 0, 2, nullptr, "1000", "盘口数量"},    // tenth ask level's volume
        {false, 0, 1, "70.000", nullptr, "盘口价格"}, // best bid
        {false, 3, 2, nullptr, "800", "盘口数量"},
        {true, 9, 0, nullptr, nullptr, ""},           // "卖一": an event without a name
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.sell ? "ask" : "bid") << " row " << c.row << " column " << c.column);
        prices.clear();
        volumes.clear();
        Click(c.sell ? panel->SellTable() : panel->BuyTable(), c.row, c.column);
        // Asserted rather than expected, since first() on an empty spy is not allowed. The zero
        // counts also show that a price click sends no volume and the reverse.
        ASSERT_EQ(prices.count(), c.price ? 1 : 0);
        if (c.price) {
            EXPECT_EQ(prices.first().first().toString(), c.price);
        }
        ASSERT_EQ(volumes.count(), c.volume ? 1 : 0);
        if (c.volume) {
            EXPECT_EQ(volumes.first().first().toString(), c.volume);
        }
        const std::vector<QJsonObject> events = WidgetTest::TakeAnalyticsEvents();
        // One click makes one event, even on the level name, which sends neither signal.
        ASSERT_EQ(events.size(), 1U);
        EXPECT_EQ(events[0].value("event").toString(), "trade_plate");
        const QJsonObject properties = events[0].value("properties").toObject();
        // A missing key would read as an empty string too, so the nameless case needs this check
        // to tell them apart.
        ASSERT_TRUE(properties.contains("click_name"));
        EXPECT_EQ(properties.value("click_name").toString(), QString::fromUtf8(c.clickName));
    }

    // The order panels connect by signature text.
    QSignalSpy byName(CGlobalSignal::GetInstance(), SIGNAL(Signal_TradeOrderPrice(const QString&)));
    Click(panel->BuyTable(), 1, 1);
    ASSERT_EQ(byName.count(), 1);
    EXPECT_EQ(byName.first().first().toString(), "69.950");
}

TEST_F(TradeHandicap, TheHeaderShowsTheSnapshotInItsColoursAndTheColourModeAtTheNextOne)
{
    // Fixes the mode before the panel is built, since the arrow's object name and the colours
    // below depend on it.
    KestConfig::getInstance()->setColorMode(QStringLiteral("red_up"));
    const std::unique_ptr<CTradeHandicapWindow> panel = Panel(INSTRUMENT_HK);
    auto* arrow = panel->BaseInfo()->findChild<QPushButton*>();
    ASSERT_NE(arrow, nullptr);
    for (const char* name : {"lastPriceLbe"})
        EXPECT_EQ(Text(*panel, name), "--");
    // Two labels share this name: the first shows the change, the second the percentage.
    const QList<QLabel*> changes = panel->BaseInfo()->findChildren<QLabel*>(QStringLiteral("changeLbe"));
    ASSERT_EQ(changes.size(), 2);
    EXPECT_EQ(changes[0]->text(), "--");
    EXPECT_EQ(changes[1]->text(), "--");

    Trade("HKSE", "0005");
    ASSERT_TRUE(QTest::qWaitFor([&] { return Text(*panel, "lastPriceLbe") == "60.550"; }, 15000));
    // The server sends just the last price and the previous close: 60.55 - 60.0 = 0.550, and 0.55
    // / 60 is 0.92% when rounded.
    EXPECT_EQ(changes[0]->text(), "0.550");
    EXPECT_EQ(changes[1]->text(), "0.92%");
    const QString up = KestConfig::getInstance()->getColor(COLOR_UP).name();
    EXPECT_EQ(panel->findChild<QLabel*>("lastPriceLbe")->styleSheet(), QStringLiteral("QLabel{color:%1;}").arg(up));
    EXPECT_EQ(changes[1]->styleSheet(), QStringLiteral("QLabel{color:%1;}").arg(up));
    EXPECT_EQ(arrow->objectName(), "red_up");
    EXPECT_EQ(arrow->property("_color_type").toString(), "1");

    // The switch reaches the arrow with the next snapshot, not before.
    KestConfig::getInstance()->setColorMode(QStringLiteral("green_up"));
    EXPECT_EQ(arrow->objectName(), "red_up");
    CDynaShowInfo next;
    // A fall this time, 0.100 below the close of 60, so both the mode and the direction of the
    // arrow change with one snapshot.
    next.m_items[CDynaShowInfo::LAST_PRICE] = {QStringLiteral("59.900"), QColor(), 1};
    next.m_items[CDynaShowInfo::CHANGE] = {QStringLiteral("-0.100"), QColor(), 1};
    next.m_items[CDynaShowInfo::CHANGE_PERCENT] = {QStringLiteral("-0.17%"), QColor(), 1};
    emit handicap->quote_signal_dyna(&next, Context("HKSE", "0005"));
    EXPECT_EQ(arrow->objectName(), "green_up");
    EXPECT_EQ(arrow->property("_color_type").toString(), "2");
    EXPECT_EQ(Text(*panel, "lastPriceLbe"), "59.900");
    EXPECT_EQ(changes[0]->styleSheet(),
              QStringLiteral("QLabel{color:%1;}").arg(KestConfig::getInstance()->getColor(COLOR_DOWN).name()));
    // The configuration is shared by the whole process and TearDown does not reset it, so the mode
    // is set back here.
    KestConfig::getInstance()->setColorMode(QStringLiteral("red_up"));
}

TEST_F(TradeHandicap, HoverLightsTheCellOrTheLevelsRowAndLeavingClearsIt)
{
    // The colours come from the skin.
    CStyleSheet::GetInstance()->SetStyle(EStyleSheet_Default);
    const std::unique_ptr<CTradeHandicapWindow> panel = Panel(INSTRUMENT_SHA);
    CTradeOrderTableView* table = panel->BuyTable();
    const QAbstractItemModel* model = table->model();
    CStyleConfig* style = CStyleConfig::GetInstance();
    // If the skin gave both the same colour, the checks below could not tell a lit cell from an
    // unlit one.
    ASSERT_NE(style->TableCellHover(), style->TradeBGColor());
    auto background = [&](int row, int column) { return model->index(row, column).data(Qt::BackgroundRole).value<QColor>(); };

    // Emits the view's own signal instead of moving the mouse, which makes the result independent
    // of the real pointer. Over a price just that cell lights up; over a level name, as further
    // down, the whole row does.
    emit table->entered(model->index(2, 1));
    EXPECT_EQ(background(2, 1), style->TableCellHover());
    EXPECT_EQ(background(2, 0), style->TradeBGColor());
    EXPECT_EQ(background(2, 2), style->TradeBGColor());
    EXPECT_EQ(background(1, 1), style->TradeBGColor());
    EXPECT_EQ(table->cursor().shape(), Qt::PointingHandCursor);

    emit table->pressed(model->index(2, 1));
    EXPECT_EQ(background(2, 1), style->TableCellPressed());

    emit table->entered(model->index(3, 0));
    for (int column = 0; column < 3; ++column)
        EXPECT_EQ(background(3, column), style->TableRowHover()) << column;
    // Entering another row clears the earlier cell, pressed colour included, without a leave event
    // in between.
    EXPECT_EQ(background(2, 1), style->TradeBGColor());
    EXPECT_EQ(table->cursor().shape(), Qt::ArrowCursor);
    // Pressing a level name leaves the hover colour; the pressed colour belongs to the price cell
    // tried above.
    emit table->pressed(model->index(3, 0));
    EXPECT_EQ(background(3, 0), style->TableRowHover());

    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(table, &leave);
    for (int column = 0; column < 3; ++column)
        EXPECT_EQ(background(3, column), style->TradeBGColor()) << column;

    // What the model says is what the cells show.
    emit table->entered(model->index(0, 2));
    const QImage picture = table->grab().toImage();
    const QRect cell = table->visualRect(model->index(0, 2));
    // Samples two pixels inside the corner to stay off the cell's edge. visualRect gives viewport
    // coordinates, so this relies on the viewport starting at the table's corner and on one
    // picture pixel per unit.
    EXPECT_EQ(picture.pixelColor(cell.left() + 2, cell.top() + 2), style->TableCellHover());
    const QRect other = table->visualRect(model->index(1, 2));
    EXPECT_EQ(picture.pixelColor(other.left() + 2, other.top() + 2), style->TradeBGColor());
}

// The trade page releases the panel; a new page gets a new one that fills from the next
// push, and nothing reaches the old one once it is gone.
TEST_F(TradeHandicap, AReleasedPanelIsReplacedAndReceivesNothing)
{
    CTradeHandicapWindow* first = CTradeHandicapWindow::GetInstance();
    EXPECT_EQ(CTradeHandicapWindow::GetInstance(), first);
    // Turns null when the object is really deleted, which a plain pointer could not show.
    QPointer<CTradeHandicapWindow> old(first);
    CTradeHandicapWindow::ReleaseInstance();
    // Asked for before the deletion event is delivered: the old panel still exists here, so
    // comparing addresses is meaningful.
    CTradeHandicapWindow* second = CTradeHandicapWindow::GetInstance();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first) << "the instance scheduled for deletion came back";
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(old.isNull());

    second->SetInstrumentType(INSTRUMENT_HK);
    Trade("HKSE", "0011");
    ASSERT_TRUE(WaitBestBid(*second, "100.000"));

    // A trade page that goes with the panel inside it.
    auto page = std::make_unique<QWidget>();
    // The page becomes the owner, and deleting it deletes the panel without ReleaseInstance being
    // called. GetInstance has to notice this and build a new one. The addresses are not compared
    // this time, as the freed memory may be used again.
    second->setParent(page.get());
    page.reset();
    CTradeHandicapWindow* third = CTradeHandicapWindow::GetInstance();
    ASSERT_NE(third, nullptr);
    third->SetInstrumentType(INSTRUMENT_HK);
    CMMPShowInfo book;
    // 0011 is still the trade instrument, so the record is accepted; 100.100 differs from the
    // served best bid of 100.000, so the value can be traced to this push.
    book.m_buyLevels = {Level("100.100", "400")};
    emit handicap->quote_signal_mmp_level2(&book, Context("HKSE", "0011"));
    CDynaShowInfo snapshot;
    snapshot.m_items[CDynaShowInfo::LAST_PRICE].text = QStringLiteral("100.150");
    emit handicap->quote_signal_dyna(&snapshot, Context("HKSE", "0011"));
    EXPECT_EQ(Prices(third->BuyTable()).first(), "100.100");
    EXPECT_EQ(Text(*third, "lastPriceLbe"), "100.150");
    CTradeHandicapWindow::ReleaseInstance();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Nothing is left to compare here: the test passes if both signals can be emitted with the
    // panel gone.
    emit handicap->quote_signal_mmp_level2(&book, Context("HKSE", "0011"));
    emit handicap->quote_signal_dyna(&snapshot, Context("HKSE", "0011"));
}

} // namespace
