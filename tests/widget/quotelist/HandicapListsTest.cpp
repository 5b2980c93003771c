/*
 * Drives the constituent list and the related-futures list end to end against loopback servers. A
 * test sets the current instrument through the global singleton, the list fetches its rows over
 * HTTP, makes one quote request object for each row, and subscribes on the quote server while its
 * widget is visible. The fixture answers the two list routes with fixed rows, some of them late or
 * refused, so tests can check that stale or failed answers leave no rows or subscriptions behind.
 * Other tests feed rows and texts straight into a model to check sorting and column widths.
 */
#include "CConstituentStockWnd.h"
#include "CGlobalVar.h"
#include "CHandicapBoardList.h"
#include "CHandicapBoardListDataControl.h"
#include "CHandicapBoardListModel.h"
#include "CInstrumentRaiseListLevelOneObj.h"
#include "CInstrumentRaiseListObj.h"
#include "COwerTableView.h"
#include "CStepManager.h"
#include "FUComexListModel.h"
#include "FrozenHeaderView.h"
#include "FuComexList.h"
#include "FuComexListDataControl.h"
#include "KestConfig.h"
#include "MarketListWorld.h"
#include "QuoteApiLoopback.h"

#include "msgid.pb.h"
#include "quote/service.pb.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <functional>
#include <typeinfo>

namespace {

using KestTest::HttpReply;
using KestTest::HttpRequestRecord;
using KestTest::QuoteRequest;
using KestTest::QuoteTestServer;
using QuoteListTest::MarketListWorld;

// An answer of the reference service that the client reads after `delayMs`.
HttpReply ListReply(const QJsonArray& list, int delayMs = 0)
{
    // Sleeping blocks the thread that runs the route handler, so the answer leaves only after the
    // delay and the test can change the instrument in the meantime.
    if (delayMs > 0)
        QThread::msleep(ulong(delayMs));
    const QJsonObject reply{{"status", 0}, {"info", "ok"}, {"data", QJsonObject{{"list", list}}}};
    return HttpReply::json(QJsonDocument(reply).toJson(QJsonDocument::Compact));
}

// Each code also serves as the row's name, and the exchange fills the market field too, so a row
// carries no text the test did not choose.
QJsonArray Rows(const char* exchange, const QStringList& codes, const char* codeKey = "symbol")
{
    QJsonArray rows;
    for (const QString& code : codes)
        rows.append(QJsonObject{{codeKey, code}, {"exchange", exchange}, {"market", exchange}, {"name", code}});
    return rows;
}

// A missing item reads as an empty string, so polling conditions may ask for a cell before its row
// exists.
QString Cell(const QStandardItemModel& model, int row, int column)
{
    const QStandardItem* item = model.item(row, column);
    return item ? item->data(Qt::DisplayRole).toString() : QString();
}

// Reads from the top row down, so comparing the result with a list of codes checks the row order
// as well as the content.
QStringList ColumnTexts(const QStandardItemModel& model, int column)
{
    QStringList texts;
    for (int row = 0; row < model.rowCount(); ++row)
        texts << Cell(model, row, column);
    return texts;
}

// Tests that must outlast a late answer wait this long plus 400 ms, 1000 ms in all, before they
// look at the list.
constexpr int kLateMs = 600;

// Constituents: "BKU00" two NASDAQ stocks, "BKH00" two Hong Kong ones, "BKU01" one NYSE
// stock answered late. Related futures ("FU", by symbol): "HSI2412" two HKEX contracts,
// "GC2502" one COMEX contract answered late.
class HandicapLists : public MarketListWorld
{
protected:
    void SetUp() override
    {
        MarketListWorld::SetUp();
        users().route("GET", "/quote/boardstocks", [](const HttpRequestRecord& r) {
            const QString code = r.form().value("code");
            if (code == "BKU00")
                return ListReply(Rows("NASDAQ", {"Q00001", "Q00002"}));
            if (code == "BKH00")
                return ListReply(Rows("HKSE", {"0001", "0002"}));
            if (code == "BKU01")
                return ListReply(Rows("NYSE", {"N0001"}), kLateMs);
            // An unknown sector succeeds with no rows, which is how BKU99 produces an empty list
            // further down.
            return ListReply({});
        });
        web().route("GET", "/qhlist", [](const HttpRequestRecord& r) {
            const QString symbol = r.form().value("symbol");
            if (symbol == "HSI2412")
                return ListReply(Rows("HKEX", {"HSI2412", "HSI2501"}));
            if (symbol == "GC2502")
                return ListReply(Rows("COMEX", {"GC2502"}), kLateMs);
            if (symbol == "MHI2412") // refused
                return HttpReply::json(R"({"status":1,"message":"无此合约","data":{"list":[]}})");
            return ListReply({});
        });
        // Drops what was logged so far, so a test that reads the last request or expects an empty
        // log sees only its own traffic.
        web().clearRequests();
    }

    static KestTest::HttpTestServer& web() { return QuoteCenterTest::QuoteApiLoopback::Instance().web(); }

    // The lists learn of the new instrument through this process-wide singleton, not through a
    // call on them, so a list has to exist before the change it should react to.
    static void Show(const char* exchange, const char* code)
    {
        CGlobalVar::GetInstance()->SetInstrument(instrument_key(exchange, code));
    }
};

// Only level 1 together with a Hong Kong sector expects the level-one request class. The same
// level with a US sector, and level 2 with either, expect the ordinary one.
TEST_F(HandicapLists, ASectorListsItsConstituentsWithTheKindOfTheUsersLevel)
{
    struct Case
    {
        const char* level;
        const char* exchange;
        const char* sector;
        QStringList codes;
        bool levelOneKind;
    };
    const Case cases[] = {
        {"2", "USSECTOR", "BKU00", {"Q00001", "Q00002"}, false},
        {"2", "HKSECTOR", "BKH00", {"0001", "0002"}, false},
        {"1", "HKSECTOR", "BKH00", {"0001", "0002"}, true},
        {"1", "USSECTOR", "BKU00", {"Q00001", "Q00002"}, false},
    };
    for (const Case& c : cases) {
        // The login comes before the window is built, so the requests for its rows are made under
        // the level of this case.
        LogInLevel(c.level);
        CConstituentStockWnd window;
        window.show();
        CHandicapBoardListModel* model = window.List()->Model();
        const std::string label = std::string(c.level) + " " + c.exchange;
        Show(c.exchange, c.sector);
        ASSERT_TRUE(WaitFor([&] { return model->rowCount() == 2; })) << label;
        // Wrapping one side in QLatin1String compares the characters; two plain char pointers
        // would compare addresses.
        const QString constituentExchange = c.exchange == QLatin1String("USSECTOR") ? "NASDAQ" : "HKSE";
        for (int row = 0; row < 2; ++row) {
            const instrument_key key(constituentExchange, c.codes[row]);
            const CRequestObj* request = model->DataControl()->Requests().Find(key);
            ASSERT_NE(request, nullptr) << label;
            // typeid on the dereferenced pointer compares exact classes, so the two checks tell
            // the kinds apart even if one class derived from the other.
            EXPECT_EQ(typeid(*request) == typeid(CInstrumentRaiseListLevelOneObj), c.levelOneKind) << label;
            EXPECT_EQ(typeid(*request) == typeid(CInstrumentRaiseListObj), !c.levelOneKind) << label;
            // Hong Kong codes are shown in their five-digit form.
            const QString shown = constituentExchange == "HKSE" ? "0" + c.codes[row] : c.codes[row];
            EXPECT_EQ(Cell(*model, row, CHandicapBoardListModel::ColumnCode), shown) << label;
            // This column counts from zero, so the first row shows "0", whereas the serial column
            // of the futures list starts at "1".
            EXPECT_EQ(Cell(*model, row, CHandicapBoardListModel::ColumnOrder), QString::number(row)) << label;
        }
        // Names from the static data, prices from the snapshots.
        ASSERT_TRUE(WaitFor([&] {
            return Cell(*model, 1, CHandicapBoardListModel::ColumnName) == "名" + c.codes[1]
                && Cell(*model, 1, CHandicapBoardListModel::ColumnPrice) != "";
        })) << label;
        EXPECT_TRUE(Cell(*model, 0, CHandicapBoardListModel::ColumnChangePercent).endsWith("%")) << label;
        const QSet<QString> constituents = {constituentExchange + ":" + c.codes[0],
                                            constituentExchange + ":" + c.codes[1]};
        // The live set holds "exchange:code" strings. The level-one case is left out of this
        // check, so only the ordinary request class has to show up there.
        if (!c.levelOneKind) {
            EXPECT_TRUE(WaitFor([&] { return LiveDyna().contains(constituents); })) << label;
        }

        // A stock empties the list and leaves no constituent subscribed.
        Show("NASDAQ", "Q00009");
        // Read without waiting, so rows and requests must be gone by the time the instrument
        // change returns. The unsubscribing travels to the server and is therefore polled.
        EXPECT_EQ(model->rowCount(), 0) << label;
        EXPECT_EQ(model->DataControl()->Requests().Count(), 0) << label;
        EXPECT_TRUE(WaitFor([&] { return !LiveDyna().intersects(constituents); })) << label;
    }
}

TEST_F(HandicapLists, AConstituentListForASectorNoLongerShownIsDropped)
{
    LogInLevel("2");
    CHandicapBoardList list;
    Show("USSECTOR", "BKU01"); // answered late
    Show("NASDAQ", "Q00009");
    // Makes sure the sector was really asked for; without the request, the empty list below would
    // prove nothing.
    ASSERT_TRUE(users().waitForRequests(1));
    QTest::qWait(kLateMs + 400); // the late answer comes and is dropped
    EXPECT_EQ(list.Model()->rowCount(), 0);
    EXPECT_EQ(list.Model()->DataControl()->Requests().Count(), 0);

    // An empty list clears what an earlier sector showed.
    Show("USSECTOR", "BKU00");
    ASSERT_TRUE(WaitFor([&] { return list.Model()->rowCount() == 2; }));
    // BKU99 matches no case of the route and gets a successful answer with zero rows, which must
    // remove the two rows of BKU00.
    Show("USSECTOR", "BKU99");
    EXPECT_TRUE(QTest::qWaitFor([&] { return list.Model()->rowCount() == 0; }));
    EXPECT_EQ(list.Model()->rowCount(), 0);
    EXPECT_TRUE(WaitFor([&] { return !LiveDyna().contains("NASDAQ:Q00001"); }));
}

// The prices are chosen so that number and text order differ: 9.50, 12.00, 120.00 by number gives
// B, C, A, while by text "12.00" and "120.00" come before "9.50" and give C, A, B.
TEST_F(HandicapLists, OnlyPriceAndChangeSortAndTheResetRestoresArrivalOrder)
{
    CHandicapBoardList list;
    list.resize(330, 300);
    list.show();
    // The simulated clicks need a header that is laid out on screen, hence the wait for the
    // window.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    CHandicapBoardListModel* model = list.Model();
    const struct
    {
        const char* code;
        const char* price;
        const char* percent;
    } rows[] = {{"B", "9.50", "+1.00%"}, {"A", "120.00", "-3.00%"}, {"C", "12.00", "+0.50%"}};
    for (const auto& row : rows) {
        const instrument_key key("NASDAQ", row.code);
        model->AppendRow(key);
        tagQuoteShowInfo price;
        price.text = row.price;
        model->OnUpdatePrice(key, price);
        tagQuoteShowInfo percent;
        percent.text = row.percent;
        model->OnUpdateChangePercent(key, percent);
    }
    auto* header = static_cast<FrozenHeaderView*>(list.Table()->horizontalHeader());
    const auto click = [&](int section) {
        // Aims at the middle of the section in viewport coordinates, so the click stays clear of
        // the section borders, where a press could start a resize.
        const QPoint at(header->sectionViewportPosition(section) + header->sectionSize(section) / 2,
                        header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    };
    const QStringList arrival = {"B", "A", "C"};
    // Clicks on the code and name headers must leave the rows as they arrived.
    click(CHandicapBoardListModel::ColumnCode);
    click(CHandicapBoardListModel::ColumnName);
    EXPECT_EQ(ColumnTexts(*model, CHandicapBoardListModel::ColumnCode), arrival);
    click(CHandicapBoardListModel::ColumnPrice); // by number, not by text
    const QStringList byPrice = ColumnTexts(*model, CHandicapBoardListModel::ColumnCode);
    // Either direction passes, because the test fixes the numeric comparison and not which way the
    // first click sorts.
    EXPECT_TRUE(byPrice == QStringList({"B", "C", "A"}) || byPrice == QStringList({"A", "C", "B"})) << byPrice.join(',').toStdString();
    click(CHandicapBoardListModel::ColumnChangePercent);
    click(CHandicapBoardListModel::ColumnChangePercent);
    const QStringList byPercent = ColumnTexts(*model, CHandicapBoardListModel::ColumnCode);
    // By number the order is -3.00, +0.50, +1.00, so A, C, B or its reverse. By text "+" sorts
    // before "-", which would give C, B, A and fail.
    EXPECT_TRUE(byPercent == QStringList({"A", "C", "B"}) || byPercent == QStringList({"B", "C", "A"}));
    // Setting the indicator in code, not by a click, is the reset; it must bring back B, A, C.
    header->setSortIndicator(0, Qt::AscendingOrder);
    EXPECT_EQ(ColumnTexts(*model, CHandicapBoardListModel::ColumnCode), arrival);
    // Pushes still find their rows after sorting.
    tagQuoteShowInfo price;
    price.text = "99.00";
    price.colorIndex = 0;
    // The row is found by its key. C is back in row 2 after the reset, so the new price has to
    // land there.
    model->OnUpdatePrice(instrument_key("NASDAQ", "C"), price);
    EXPECT_EQ(Cell(*model, 2, CHandicapBoardListModel::ColumnPrice), "99.00");
    EXPECT_EQ(model->item(2, CHandicapBoardListModel::ColumnPrice)->foreground().color(),
              KestConfig::getInstance()->getColor(COLOR_UP));

    // A double click shows the row's instrument on the stock page.
    emit list.Table()->doubleClicked(model->index(1, CHandicapBoardListModel::ColumnName));
    // Row 1 is A in arrival order. The signal is emitted by hand, so no real double click is
    // involved.
    EXPECT_EQ(CGlobalVar::GetInstance()->GetInstrument().code, "A");
    EXPECT_EQ(CStepManager::GetInstance()->GetCurStep().pageType, 1);
}

TEST_F(HandicapLists, RelatedFuturesComeFromTheFormAndFillTheirTenColumnsFromPushes)
{
    LogInLevel("2");
    // Opens and previous settlements from the statistics.
    quotes().setAnswer(vexaproto::Msg_Quotation_ReqStatistics, [](const QuoteRequest& r) {
        // Only a subscription gets figures; an unsubscription is answered with an empty body.
        quote::ResponseStatistics body;
        if (r.sub() == quote::SubOn) {
            quote::Statistics* row = body.add_statisticsdata();
            row->set_precloseprice(17000);
            row->set_openprice(17010);
            row->set_presettlementprice(16990);
        }
        return QList<QByteArray>{QuoteTestServer::reply(r, body)};
    });
    FuComexList list;
    list.show();
    FUComexListModel* model = list.Model();
    Show("HKEX", "HSI2412");
    ASSERT_TRUE(WaitFor([&] { return model->rowCount() == 2; }));
    const HttpRequestRecord asked = web().lastRequest();
    EXPECT_EQ(asked.method, "GET");
    // The exchange sent is "FU" although the instrument shown is on HKEX, and the symbol alone
    // picks the contracts.
    EXPECT_EQ(asked.form(), (QMap<QString, QString>{{"token", kToken}, {"exchange", "FU"}, {"symbol", "HSI2412"}}));
    EXPECT_EQ(ColumnTexts(*model, FUComexListModel::ColumnSerial), QStringList({"1", "2"}));
    EXPECT_EQ(ColumnTexts(*model, FUComexListModel::ColumnCode), QStringList({"HSI2412", "HSI2501"}));
    EXPECT_FALSE(model->item(0, FUComexListModel::ColumnLabel)->icon().isNull());

    // The push below reuses the id of this subscription, so it cannot be built before the server
    // has seen it.
    ASSERT_TRUE(WaitFor([&] { return SubscribedDyna("HKEX", "HSI2501"); }));
    quote::ResponseDyna body;
    quote::Dyna* push = body.add_dynadata();
    push->set_lastprice(17100);
    push->set_highestprice(17150);
    push->set_lowestprice(16900);
    push->set_volume(152300);
    push->set_openinterest(88000);
    // Keeps only the subscriptions for the second contract. The last one is used, as an earlier
    // one may have been replaced.
    const QList<QuoteRequest> on = quotes().requests([](const QuoteRequest& r) {
        return r.msgId == vexaproto::Msg_Quotation_ReqDyna && r.sub() == quote::SubOn && r.instrument() == "HSI2501";
    });
    ASSERT_FALSE(on.isEmpty());
    // The push carries the subscription's request id, and its message id is one above that of the
    // request.
    quotes().send(QuoteTestServer::envelope(on.last().reqId, vexaproto::Msg_Quotation_ReqDyna + 1, &body));
    ASSERT_TRUE(WaitFor([&] { return Cell(*model, 1, FUComexListModel::ColumnPrice).startsWith("17100"); }));
    // The change is taken from the previous close: 17100 - 17000 = 100, and 100 / 17000 is about
    // 0.588%. From the settlement of 16990 it would be 110. Volumes are in units of ten thousand:
    // 152300 gives 15.23万 and 88000 gives 8.80万.
    const struct
    {
        int column;
        const char* starts;
    } expected[] = {
        {FUComexListModel::ColumnName, "名HSI2501"}, {FUComexListModel::ColumnPrice, "17100"},
        {FUComexListModel::ColumnChange, "100"},      {FUComexListModel::ColumnChangePercent, "0.5"},
        {FUComexListModel::ColumnVolume, "15.23万"},  {FUComexListModel::ColumnPosition, "8.80万"},
        {FUComexListModel::ColumnOpen, "17010"},      {FUComexListModel::ColumnHigh, "17150"},
        {FUComexListModel::ColumnLow, "16900"},       {FUComexListModel::ColumnPreSettlement, "16990"},
    };
    // Comparing only the start leaves the number of decimals and any suffix open.
    for (const auto& cell : expected)
        EXPECT_TRUE(Cell(*model, 1, cell.column).startsWith(cell.starts))
            << cell.column << ": " << Cell(*model, 1, cell.column).toStdString();
    EXPECT_FALSE(Cell(*model, 1, FUComexListModel::ColumnVolume).contains("股"))
        << Cell(*model, 1, FUComexListModel::ColumnVolume).toStdString();
    EXPECT_EQ(model->item(1, FUComexListModel::ColumnPrice)->foreground().color(),
              KestConfig::getInstance()->getColor(COLOR_UP));

    // A stock empties the list, cancels the contracts and asks for nothing.
    web().clearRequests();
    Show("NASDAQ", "Q00009");
    EXPECT_EQ(model->rowCount(), 0);
    EXPECT_EQ(model->DataControl()->Requests().Count(), 0);
    EXPECT_TRUE(WaitFor([&] { return !LiveDyna().contains("HKEX:HSI2501"); }));
    QTest::qWait(200); // nothing is asked
    // The pause before this gives a stray request time to arrive, as the log would be empty right
    // after the change in any case.
    EXPECT_TRUE(web().requests().isEmpty());
}

TEST_F(HandicapLists, AFuturesListForAnInstrumentNoLongerShownIsDropped)
{
    LogInLevel("2");
    FuComexList list;
    // The answer takes 600 ms, so it arrives after the instrument has moved on to HSI2412, whose
    // own answer has no delay.
    Show("COMEX", "GC2502"); // answered late
    Show("HKEX", "HSI2412");
    ASSERT_TRUE(WaitFor([&] { return list.Model()->rowCount() == 2; }));
    QTest::qWait(kLateMs + 400); // the late answer comes and is dropped

    // Had the late answer been taken, GC2502 would appear here in place of the two contracts or
    // beside them.
    EXPECT_EQ(ColumnTexts(*list.Model(), FUComexListModel::ColumnCode), QStringList({"HSI2412", "HSI2501"}));
}

TEST_F(HandicapLists, ARefusedFuturesListShowsNoContractsOfAnotherInstrument)
{
    LogInLevel("2");
    FuComexList list;
    list.show();
    Show("HKEX", "HSI2412");
    ASSERT_TRUE(WaitFor([&] { return list.Model()->rowCount() == 2; }));
    ASSERT_TRUE(WaitFor([&] { return LiveDyna().contains("HKEX:HSI2501"); }));

    // The reply object still holds HSI2412's contracts when MHI2412's list is refused.
    QSignalSpy cleared(list.Model()->DataControl(), &FuComexListDataControl::Signal_Clear);
    Show("HKEX", "MHI2412");
    ASSERT_TRUE(WaitFor([&] { return cleared.size() >= 2; })); // the change, then the answer
    EXPECT_EQ(list.Model()->rowCount(), 0);
    EXPECT_EQ(list.Model()->DataControl()->Requests().Count(), 0);
    EXPECT_TRUE(WaitFor([&] { return !LiveDyna().contains("HKEX:HSI2501"); }));
}

// Row data and quote subscriptions are separate: rows arrive even while a list is hidden, but
// their quotes are held only from show to hide. Each list goes through hide and show twice, the
// second time with freshly fetched rows.
TEST_F(HandicapLists, BothListsHoldQuotesOnlyWhileShown)
{
    LogInLevel("2");
    FuComexList futures;
    CHandicapBoardList constituents;
    const QSet<QString> contracts = {"HKEX:HSI2412", "HKEX:HSI2501"};
    const QSet<QString> stocks = {"NASDAQ:Q00001", "NASDAQ:Q00002"};
    // The two models are reached through different widget classes, so each case brings its own row
    // counter; the lambdas refer to the widgets above, which outlive the table.
    struct Case
    {
        QWidget* list;
        const char* exchange;
        const char* code;
        QSet<QString> rows;
        std::function<int()> count;
    };
    const Case cases[] = {
        {&futures, "HKEX", "HSI2412", contracts, [&] { return futures.Model()->rowCount(); }},
        {&constituents, "USSECTOR", "BKU00", stocks, [&] { return constituents.Model()->rowCount(); }},
    };
    for (const Case& c : cases) {
        Show(c.exchange, c.code);
        ASSERT_TRUE(WaitFor([&] { return c.count() == 2; })) << c.code;
        QTest::qWait(300); // nothing is subscribed while hidden
        EXPECT_FALSE(LiveDyna().intersects(c.rows)) << c.code << " hidden";
        c.list->show();
        EXPECT_TRUE(WaitFor([&] { return LiveDyna().contains(c.rows); })) << c.code << " shown";
        c.list->hide();
        EXPECT_TRUE(WaitFor([&] { return !LiveDyna().intersects(c.rows); })) << c.code << " hidden again";
        // Rows that arrive while hidden wait for the next show too.
        Show("NASDAQ", "Q00009");
        Show(c.exchange, c.code);
        ASSERT_TRUE(WaitFor([&] { return c.count() == 2; })) << c.code;
        QTest::qWait(300); // nothing is subscribed while hidden
        EXPECT_FALSE(LiveDyna().intersects(c.rows)) << c.code;
        c.list->show();
        EXPECT_TRUE(WaitFor([&] { return LiveDyna().contains(c.rows); })) << c.code;
        // Hides the list again so the next case does not run with this one's quotes still held.
        c.list->hide();
    }
}

// The column must be at least as wide as the text in the table's font plus 6 pixels.
TEST_F(HandicapLists, RelatedFuturesColumnsGrowToHoldTheirTexts)
{
    FuComexList list;
    list.resize(900, 300);
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    FUComexListModel* model = list.Model();
    const instrument_key key("COMEX", "GC2502");
    model->AppendRow(key);
    tagQuoteShowInfo price;
    price.text = QStringLiteral("15434.000");
    model->OnUpdatePrice(key, price);
    tagQuoteShowInfo volume;
    volume.text = QStringLiteral("12345.67万");
    model->OnUpdateVol(key, volume);
    const QFontMetrics metrics(list.Table()->font());
    for (const auto& [column, text] : {std::pair<int, QString>{FUComexListModel::ColumnPrice, price.text},
                                       std::pair<int, QString>{FUComexListModel::ColumnVolume, volume.text}}) {
        // The width may change only after the update call returns, so it is polled for up to two
        // seconds.
        EXPECT_TRUE(QTest::qWaitFor([&] {
            return list.Table()->columnWidth(column) >= metrics.horizontalAdvance(text) + 6;
        }, 2000)) << column << ": " << list.Table()->columnWidth(column) << " for " << metrics.horizontalAdvance(text);
    }
    // Short texts keep the columns' own widths.
    EXPECT_EQ(list.Table()->columnWidth(FUComexListModel::ColumnChange), 70);
}

} // namespace
