// The price-alert list window against the loopback alert back end, the loopback quote
// server (live prices) and the login back end's alert socket (pushes), with real widgets.
#include "AlertListService.h"
#include "CGlobalSignal.h"
#include "CWarningMngCenter.h"
#include "CWarningRecordCache.h"
#include "KestConfig.h"
#include "LoginBackEnd.h"
#include "MachineZone.h"
#include "ModalAnswerer.h"
#include "PriceWarningMsgBox.h"
#include "QuoteListWorld.h"
#include "StockPriceWarningRecord.h"
#include "WarningQuoteHandler.h"

#include "msgid.pb.h"
#include "quote/service.pb.h"

#include <QApplication>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>

namespace {

using KestTest::HttpReply;
using KestTest::HttpRequestRecord;
using QuoteListTest::AlertItem;
using QuoteListTest::AlertListService;
using QuoteListTest::Quote;
using QuoteListTest::QuoteListWorld;

// Gives the compact form without line breaks, used as the text of a push frame.
QByteArray Json(const QJsonObject& object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// The window is window-modal, so while shown it is a modal widget too: the answers leave
// it alone and answer only the dialogs it runs.
WidgetTest::ModalAnswerer::Answer DialogsOnly(WidgetTest::ModalAnswerer::Answer answer)
{
    // The wrapper keeps its own copy of the answer, because it is called for later dialogs, long
    // after this function has returned.
    return [answer](QWidget* dialog) {
        if (!qobject_cast<StockPriceWarningRecord*>(dialog))
            answer(dialog);
    };
}

// The answerer also records the window itself, since a shown window-modal window counts as modal.
// The entries are records and not live widgets, so they are filtered by class name.
QList<WidgetTest::SeenDialog> Dialogs(const WidgetTest::ModalAnswerer& answerer)
{
    QList<WidgetTest::SeenDialog> dialogs;
    for (const WidgetTest::SeenDialog& seen : answerer.seen)
        if (seen.className != QLatin1String("StockPriceWarningRecord"))
            dialogs << seen;
    return dialogs;
}

// Fixture that owns one alert window over the loopback back ends. It counts the hub's refresh
// signals, which is how the tests know that a list has been loaded completely.
class PriceAlertListTest : public QuoteListWorld
{
protected:
    void SetUp() override
    {
        QuoteListWorld::SetUp();
        // Subscription checks search the whole request log, so requests from before the test must
        // not be in it.
        quotes().clearRequests();
        AlertListService::Install(alerts());
        m_refreshes = QObject::connect(CGlobalSignal::GetInstance(), &CGlobalSignal::Signal_WarningRefresh,
                                       [this] { ++m_refreshCount; });
    }

    void TearDown() override
    {
        // The slot holds the fixture's this pointer and the hub lives on, so the connection is cut
        // first, before the steps below can cause another refresh.
        QObject::disconnect(m_refreshes);
        // The window goes while the back ends it talks to are still up; the base class takes those
        // down last.
        m_window.reset();
        // Popups are parentless top-level widgets that no test owns. One left open would keep its
        // place on the screen and shift the popups of the next test.
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (qobject_cast<PriceWarningMsgBox*>(widget))
                widget->close();
        // close() only schedules the deletion, so it is carried out here rather than at some point
        // in a later test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QMap<instrument_key, PriceWarningInfo> none;
        CWarningRecordCache::GetInstance()->SwapRecords(none);
        QuoteListWorld::TearDown();
    }

    static void Serve(const QJsonArray& list) { AlertListService::SetAlerts(list); }
    // Static, as are the back-end accessors, so that wait conditions without a capture can call
    // it.
    static QList<HttpRequestRecord> At(const QByteArray& path) { return AlertListService::At(alerts(), path); }

    // Opens the window and waits until its list holds rows.
    StockPriceWarningRecord& Open(int rows)
    {
        // Constructing the window is enough to request the list. It stays hidden, and tests that
        // need prices or visible children call show() themselves.
        m_window = std::make_unique<StockPriceWarningRecord>();
        // The row count alone would not do for Open(0), because a new table has no rows before the
        // answer either. The refresh count tells an empty list that has arrived from one still on
        // its way, so it must be 0 when Open is called.
        EXPECT_TRUE(WaitFor([this, rows] { return Model()->rowCount() == rows && m_refreshCount > 0; }))
            << Model()->rowCount();
        return *m_window;
    }

    QTableView* View(const char* name = "table_untriggered") const
    {
        return m_window->findChild<QTableView*>(QLatin1String(name));
    }
    QStandardItemModel* Model(const char* name = "table_untriggered") const
    {
        return qobject_cast<QStandardItemModel*>(View(name)->model());
    }
    // A row of -1, as RowOf gives for an unlisted code, yields an invalid index and thus an empty
    // text. Wait conditions can therefore ask for a row that is not there yet.
    QString Cell(int row, int column, const char* table = "table_untriggered") const
    {
        return Model(table)->index(row, column).data().toString();
    }
    // The texts of columns 2 to 9 of a row, joined by "|".
    QString Row(int row) const
    {
        QStringList texts;
        for (int column = 2; column <= 9; ++column)
            texts << Cell(row, column);
        return texts.join(QLatin1Char('|'));
    }
    // Finds a row by its listed code, five digits for Hong Kong, or returns -1. Tests look rows up
    // again after a reload, because a reload may move them.
    int RowOf(const QString& code) const
    {
        for (int row = 0; row < Model()->rowCount(); ++row)
            if (Cell(row, 2) == code)
                return row;
        return -1;
    }
    // The buttons are widgets set on cells and not model data, so they are reached through the
    // view. The result is null when the cell has no button.
    QPushButton* RowButton(int row, int column) const
    {
        return qobject_cast<QPushButton*>(View()->indexWidget(Model()->index(row, column)));
    }
    QWidget* Child(const char* name) const { return m_window->findChild<QWidget*>(QLatin1String(name)); }

    std::unique_ptr<StockPriceWarningRecord> m_window;
    // Refresh signals seen since SetUp, or since a test last set it back to 0.
    int m_refreshCount = 0;
    QMetaObject::Connection m_refreshes;
};

TEST_F(PriceAlertListTest, FortyFiveAlertsArriveOverThreePagesAndFillThirteenColumns)
{
    QJsonArray list;
    list.append(AlertItem("HKSE", "0700", "380", "0", "5", "0"));
    list.append(AlertItem("NASDAQ", "AAPL", "0", "180.5", "0", "3.25", "ONLY_ONE"));
    list.append(AlertItem("SH", "600519", "1750", "1650", "2", "2", "ONLY_ONE"));
    // Codes run from 300003 to 300044, so with the three above there are 45 alerts and the last
    // row, 44, is 300044.
    for (int i = 3; i < 45; ++i)
        list.append(AlertItem("SZ", QStringLiteral("%1").arg(300000 + i), "10", "9", "0", "0"));
    Serve(list);

    StockPriceWarningRecord& window = Open(45);
    // The list loads without the window ever being shown.
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(Model()->columnCount(), 13);
    const QList<HttpRequestRecord> pages = At("/warning/lists");
    // 45 alerts at 20 a page make 20 + 20 + 5, hence three requests.
    ASSERT_EQ(pages.size(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(pages[i].form().value("page"), QString::number(i + 1));
        EXPECT_EQ(pages[i].form().value("page_size"), "20");
        EXPECT_EQ(pages[i].form().value("token"), kToken);
    }
    // The columns are code, name, latest price, the four targets and the frequency. The served
    // 0700 is listed as 00700, targets of "0" read as dashes, the daily ones get a percent sign,
    // and the price is a dash because nothing is subscribed while hidden.
    EXPECT_EQ(Row(0), "00700|名称0700|--|380|--|5%|--|每日一次");
    EXPECT_EQ(Row(1), "AAPL|名称AAPL|--|--|180.5|--|3.25%|仅一次");
    EXPECT_EQ(Row(2), "600519|名称600519|--|1750|1650|2%|2%|仅一次");
    EXPECT_EQ(Row(44), "300044|名称300044|--|10|9|--|--|每日一次");
    // Asserted before use, since the lines below dereference the button.
    ASSERT_NE(RowButton(0, 11), nullptr);
    EXPECT_EQ(RowButton(0, 11)->text(), "修改");
    EXPECT_EQ(RowButton(0, 12)->text(), "删除");
    // The button carries its row's quote exchange as a property, which identifies the instrument
    // without going back to the table.
    EXPECT_EQ(RowButton(1, 12)->property("market").toString(), "NASDAQ");

    // The cache was swapped once, after the last page, under the list's keys.
    EXPECT_EQ(m_refreshCount, 1);
    PriceWarningInfo record;
    CWarningRecordCache::GetInstance()->GetRecord(instrument_key("HKSE", "00700"), record);
    EXPECT_EQ(record.riseTo, "380");
    // In a record, 1 stands for once a day and 0 for only once; the submission test below sends
    // both.
    EXPECT_EQ(record.frequency, 1);
    EXPECT_TRUE(CWarningRecordCache::GetInstance()->Contains(instrument_key("SZ", "300044")));

    window.show();
    EXPECT_TRUE(Child("button_clear")->isVisible());
    EXPECT_FALSE(Child("empty_button")->isVisible());

    // A refused reload keeps the table, the cache and the buttons.
    AlertListService::SetListStatus(1);
    // The slot is called by name through the meta-object system, which returns false if no such
    // slot exists, so renaming it fails here.
    ASSERT_TRUE(QMetaObject::invokeMethod(&window, "getPriceWarningRecord"));
    // Three requests from the first load plus one: a refused first page ends the paging.
    ASSERT_TRUE(WaitFor([] { return At("/warning/lists").size() == 4; }));
    QTest::qWait(200); // the refusal changes nothing
    EXPECT_EQ(Model()->rowCount(), 45);
    // Still 1, so the refusal neither swapped the cache nor announced a refresh.
    EXPECT_EQ(m_refreshCount, 1);
    EXPECT_TRUE(CWarningRecordCache::GetInstance()->Contains(instrument_key("HKSE", "00700")));
    EXPECT_TRUE(Child("button_clear")->isVisible());
}

// A target left empty in the dialog comes back empty, or as a zero of any form: none is set.
TEST_F(PriceAlertListTest, UnsetTargetsReadAsDashesWhateverTheirForm)
{
    // Covers the forms of "not set" one by one: empty, "0.000", "0.00", "0" and a single blank.
    // The one real target, 1.5, shows that a set value next to them survives.
    Serve({AlertItem("NASDAQ", "TSLA", "", "0.000", "", "0.00"), AlertItem("HKSE", "00005", "0", " ", "1.5", "0")});
    Open(2);
    EXPECT_EQ(Row(RowOf("TSLA")), "TSLA|名称TSLA|--|--|--|--|--|每日一次");
    EXPECT_EQ(Row(RowOf("00005")), "00005|名称00005|--|--|--|1.5%|--|每日一次");
}

// The back end stamps a fired alert on the brokerage's clock; the record shows the clock of
// the instrument's market, as the popup does.
TEST_F(PriceAlertListTest, FiredAlertsShowTheTimeOfTheirMarket)
{
    // Builds one history entry. The exchange is the alert back end's name, such as US, and the
    // market is the quote exchange, such as NASDAQ; the two vary separately below.
    const auto fired = [](const char* symbol, const char* exchange, const char* market, const char* stamp) {
        return QJsonObject{{"id", "1"},         {"symbol", symbol}, {"name", symbol},
                           {"exchange", exchange}, {"market", market}, {"created_time", stamp},
                           {"title", "股票涨至目标价 1"}};
    };
    // The stamps are on a clock eight hours ahead of UTC. 22:31:05 is 14:31:05 UTC, which New York
    // reads as 09:31:05 in December and 10:31:05 in July. The Hong Kong stamp stays as it is, both
    // clocks being the same.
    AlertListService::SetHistory({fired("AAPL", "US", "NASDAQ", "2023-12-14 22:31:05"),
                                  fired("BABA", "US", "NYSE", "2023-07-14 22:31:05"),
                                  fired("00700", "HKEX", "HKSE", "2023-12-14 10:31:05"),
                                  fired("TSLA", "", "NASDAQ", "2023-12-15 00:00:01"),
                                  fired("MSFT", "US", "NASDAQ", "昨天"),
                                  fired("NVDA", "US", "NASDAQ", "2023-03-12 02:30:05")});
    // A machine in New York: the last stamp lies in the hour its clocks skipped that night.
    const MachineZone machine("America/New_York");
    Serve({});
    StockPriceWarningRecord& window = Open(0);
    // The history is requested directly, without a click on its tab, so the window can stay
    // hidden.
    ASSERT_TRUE(QMetaObject::invokeMethod(&window, "getWarningHistoryRecord"));
    ASSERT_TRUE(WaitFor([this] { return Model("table_triggered")->rowCount() == 6; }));
    EXPECT_EQ(Cell(0, 4, "table_triggered"), "2023-12-14 09:31:05") << "New York winter time";
    EXPECT_EQ(Cell(1, 4, "table_triggered"), "2023-07-14 10:31:05") << "New York summer time";
    EXPECT_EQ(Cell(2, 4, "table_triggered"), "2023-12-14 10:31:05");
    // This entry has an empty exchange, so the market has to come from NASDAQ. 00:00:01 on the
    // 15th is 16:00:01 UTC on the 14th, or 11:00:01 in New York.
    EXPECT_EQ(Cell(3, 4, "table_triggered"), "2023-12-14 11:00:01") << "the quote exchange tells the market";
    EXPECT_EQ(Cell(4, 4, "table_triggered"), "昨天") << "a stamp that is no time stays as it came";
    // 02:30:05 on 12 March 2023 does not exist in New York, so reading the stamp as machine time
    // first would spoil it. Read on the brokerage's clock it is 18:30:05 UTC on the 11th, 13:30:05
    // in New York.
    EXPECT_EQ(Cell(5, 4, "table_triggered"), "2023-03-11 13:30:05") << "no moment of the machine's clock";
}

TEST_F(PriceAlertListTest, AnEmptyListShowsOnlyTheEmptyStateAndEmptiesTheCache)
{
    // A leftover alert is put into the cache so that the test can see the empty list remove it.
    QMap<instrument_key, PriceWarningInfo> stale{{instrument_key("HKSE", "00700"), PriceWarningInfo()}};
    CWarningRecordCache::GetInstance()->SwapRecords(stale);
    // The swap above may already have counted as a refresh. With that count left in place, Open(0)
    // could return before the empty list had arrived.
    m_refreshCount = 0;
    StockPriceWarningRecord& window = Open(0);
    window.show();
    EXPECT_EQ(m_refreshCount, 1);
    // An accepted empty list replaces the cache, unlike a refused one, which leaves it alone.
    EXPECT_FALSE(CWarningRecordCache::GetInstance()->Contains(instrument_key("HKSE", "00700")));
    auto* empty = m_window->findChild<QToolButton*>("empty_button");
    ASSERT_NE(empty, nullptr);
    EXPECT_TRUE(empty->isVisible());
    EXPECT_EQ(empty->text(), "暂无记录");
    EXPECT_FALSE(Child("button_clear")->isVisible());
    // Centred in the window.
    EXPECT_LE(qAbs(empty->geometry().center().x() - window.width() / 2), 1);
    // One pixel of play, because QRect::center() and the halved window size are both rounded to
    // whole pixels.
    EXPECT_LE(qAbs(empty->geometry().center().y() - window.height() / 2), 1);
}

TEST_F(PriceAlertListTest, SubmissionsSendTheirFormsAndReloadOnlyWhenAccepted)
{
    Serve({AlertItem("HKSE", "00700", "380", "0", "0", "0")});
    Open(1);
    QList<QPair<double, QString>> feedback;
    // The slot writes into the local feedback list, so this connection is separate from the
    // fixture's and is cut at the end of the test.
    const auto connection = QObject::connect(CGlobalSignal::GetInstance(), &CGlobalSignal::Signal_WarningFeedback,
                                             [&feedback](double status, const QString& message) {
                                                 feedback.append({status, message});
                                             });
    // Only the rise target is set; the others stay empty and must reach the form as empty fields,
    // not as zeros.
    PriceWarningInfo daily;
    daily.market = "HKSE";
    daily.code = "00700";
    daily.riseTo = "380.5";
    daily.frequency = 1;
    PriceWarningInfo once;
    once.market = "SH";
    once.code = "600519";
    once.fallTo = "1600";
    once.dayRise = "2.5";
    once.frequency = 0;

    // The quote exchange is translated for the back end: HKSE is sent as HKEX and SH as SHA. The
    // third case repeats the first with status 7, so the reply is the only thing that can account
    // for the missing reload.
    const struct
    {
        PriceWarningInfo info;
        int status;
        const char* info_text;
        const char* form; // exchange|symbol|zd|dd|zf|df|frequency|token
        bool reloads;
    } cases[] = {
        {daily, 0, "ok", "HKEX|00700|380.5||||EVERYDAY_ONE_TIME", true},
        {once, 0, "ok", "SHA|600519||1600|2.5||ONLY_ONE", true},
        {daily, 7, "<b>已达上限</b>", "HKEX|00700|380.5||||EVERYDAY_ONE_TIME", false},
    };
    for (const auto& c : cases) {
        AlertListService::SetReply(c.status, QString::fromUtf8(c.info_text));
        // Drops the requests of Open and of the previous case, so the counts below belong to this
        // submission.
        alerts().clearRequests();
        feedback.clear();
        // The open window takes the submission from the hub, so the settings dialog is not needed
        // here.
        emit CGlobalSignal::GetInstance()->Signal_AddWarning(c.info);
        ASSERT_TRUE(WaitFor([&feedback] { return !feedback.isEmpty(); })) << c.form;
        // Feedback may come before the reload request does. The pause gives an unwanted second
        // request or reload time to show up, and a wanted one time to arrive.
        QTest::qWait(300); // nothing more is sent
        const QList<HttpRequestRecord> sent = At("/warning/add");
        ASSERT_EQ(sent.size(), 1);
        const QMap<QString, QString> form = sent[0].form();
        // Reading an absent key from a const QMap gives an empty string, so the joined text treats
        // a missing field like an empty one.
        EXPECT_EQ(QStringList({form["exchange"], form["symbol"], form["zd"], form["dd"], form["zf"], form["df"],
                               form["frequency"]})
                      .join('|'),
                  c.form);
        EXPECT_EQ(form["token"], kToken);
        // The status arrives as a double and the server's text unchanged, markup included, for
        // accepted and refused submissions alike.
        EXPECT_EQ(feedback.value(0), qMakePair(double(c.status), QString::fromUtf8(c.info_text)));
        EXPECT_EQ(At("/warning/lists").size(), c.reloads ? 1 : 0) << c.form;
    }
    QObject::disconnect(connection);
}

TEST_F(PriceAlertListTest, DeleteAndDeleteAllSendTheJoinedSymbolsAfterConfirmation)
{
    // Served in the order SH, HKSE, NASDAQ, while the delete-all request expects 00700, AAPL,
    // 600519. The joined symbols thus do not follow the order in which the back end listed the
    // alerts.
    Serve({AlertItem("SH", "600519", "1750", "0", "0", "0"), AlertItem("HKSE", "0700", "380", "0", "0", "0"),
           AlertItem("NASDAQ", "AAPL", "200", "0", "0", "0")});
    StockPriceWarningRecord& window = Open(3);
    window.show();

    // "取消" sends nothing.
    {
        // The answerer must exist before the click: the confirmation runs its own event loop
        // inside click(), which returns only when the dialog has been answered. The block ends
        // this answerer before the cases below install theirs.
        WidgetTest::ModalAnswerer answerer(DialogsOnly(WidgetTest::ModalAnswerer::Click("cancelBtn")));
        RowButton(RowOf("00700"), 12)->click();
        ASSERT_EQ(Dialogs(answerer).size(), 1);
        EXPECT_EQ(Dialogs(answerer)[0].title, "温馨提示");
        EXPECT_TRUE(Dialogs(answerer)[0].labels.contains("确定删除该预警吗？"));
    }
    QTest::qWait(200); // nothing is sent
    EXPECT_TRUE(At("/warning/del").isEmpty());

    // Both cases expect the full set to be listed: the loopback list is fixed by Serve and does
    // not shrink on a delete, so "all" still sends 00700 after "one" has deleted it.
    const struct
    {
        const char* what;
        std::function<void()> click;
        const char* message;
        const char* symbols;
    } cases[] = {
        {"one", [this] { RowButton(RowOf("00700"), 12)->click(); }, "确定删除该预警吗？", "00700.HKEX"},
        {"all", [this] { qobject_cast<QPushButton*>(Child("button_clear"))->click(); }, "确定删除所有预警吗？",
         "00700.HKEX,AAPL.US,600519.SHA"},
    };
    for (const auto& c : cases) {
        alerts().clearRequests();
        WidgetTest::ModalAnswerer answerer(DialogsOnly(WidgetTest::ModalAnswerer::Click("sureBtn")));
        c.click();
        ASSERT_EQ(Dialogs(answerer).size(), 1) << c.what;
        EXPECT_TRUE(Dialogs(answerer)[0].labels.contains(QString::fromUtf8(c.message))) << c.what;
        // A reload follows an accepted delete, so once the list is requested the delete request
        // has been recorded and can be counted.
        ASSERT_TRUE(WaitFor([] { return !At("/warning/lists").isEmpty(); })) << c.what;
        const QList<HttpRequestRecord> sent = At("/warning/del");
        ASSERT_EQ(sent.size(), 1) << c.what;
        EXPECT_EQ(sent[0].form().value("symbol"), c.symbols) << c.what;
        EXPECT_EQ(sent[0].form().value("token"), kToken) << c.what;
        // Answering the confirmation must close the dialog alone and leave the window beneath it
        // open.
        EXPECT_TRUE(window.isVisible()) << c.what;
    }
}

TEST_F(PriceAlertListTest, ModifyOpensTheSettingsDialogForTheRowsInstrument)
{
    Serve({AlertItem("HKSE", "0700", "380", "0", "0", "0")});
    StockPriceWarningRecord& window = Open(1);
    window.show();
    // The settings dialog is simply closed, which ends its modal loop and lets click() return. Its
    // class and title were recorded while it was up.
    WidgetTest::ModalAnswerer answerer(DialogsOnly([](QWidget* dialog) { dialog->close(); }));
    RowButton(0, 11)->click();
    ASSERT_EQ(Dialogs(answerer).size(), 1);
    EXPECT_EQ(Dialogs(answerer)[0].className, "CAddWarningDlg");
    EXPECT_EQ(Dialogs(answerer)[0].title, "预警设置");
    EXPECT_TRUE(window.isVisible());
    // The dialog asks the quote server for the instrument by its four-digit code.
    EXPECT_TRUE(WaitFor([] {
        return !quotes()
                    .requests([](const KestTest::QuoteRequest& r) {
                        return r.msgId == vexaproto::Msg_Quotation_ReqStatic && r.market() == "HKSE"
                               && r.instrument() == "0700";
                    })
                    .isEmpty();
    }));
}

TEST_F(PriceAlertListTest, LivePricesRunForListedInstrumentsWhileShown)
{
    // 600519 has a quote ready from the start although it is not listed until the reload, so the
    // lack of a subscription for it means something.
    SetQuote("HKSE", "0700", Quote{QStringLiteral("腾讯控股"), 360.0, 362.2});
    SetQuote("NASDAQ", "AAPL", Quote{QStringLiteral("苹果"), 190.0, 188.5});
    SetQuote("SH", "600519", Quote{QStringLiteral("贵州茅台"), 1688.0, 1690.0});
    Serve({AlertItem("HKSE", "00700", "380", "0", "0", "0"), AlertItem("NASDAQ", "AAPL", "200", "0", "0", "0")});
    StockPriceWarningRecord& window = Open(2);
    // Gives a hidden window time to subscribe by mistake before the check below.
    QTest::qWait(200); // nothing is subscribed

    EXPECT_FALSE(SubscribedDyna("HKSE", "0700")) << "hidden: no live prices";

    window.show();
    // These rows hold only until the reload further down; after it the rows are looked up again.
    const int hk = RowOf("00700");
    const int us = RowOf("AAPL");
    ASSERT_TRUE(WaitFor([&] { return Cell(hk, 4) == "362.200" && Cell(us, 4) == "188.500"; }))
        << Cell(hk, 4).toStdString() << " " << Cell(us, 4).toStdString();
    EXPECT_TRUE(SubscribedDyna("HKSE", "0700"));
    // The list shows 00700 but the quote server knows 0700, so a subscription under the listed
    // code would never bring a price.
    EXPECT_FALSE(SubscribedDyna("HKSE", "00700"));
    EXPECT_FALSE(SubscribedDyna("SH", "600519"));
    const KestConfig* config = KestConfig::getInstance();
    EXPECT_EQ(Model()->item(hk, 4)->foreground().color(), config->getColor(COLOR_UP));
    EXPECT_EQ(Model()->item(us, 4)->foreground().color(), config->getColor(COLOR_DOWN));

    // 358.4 is below the reference of 360.0, so the same row turns from the rising to the falling
    // colour.
    PushLast("HKSE", "0700", 358.4);
    ASSERT_TRUE(WaitFor([&] { return Cell(hk, 4) == "358.400"; }));
    EXPECT_EQ(Model()->item(hk, 4)->foreground().color(), config->getColor(COLOR_DOWN));

    // A reload that drops AAPL and adds 600519 ends one quote and starts the other.
    Serve({AlertItem("HKSE", "00700", "380", "0", "0", "0"), AlertItem("SH", "600519", "1750", "0", "0", "0")});
    // True if the log holds any request ending this quote. The log is not cleared within the test,
    // so a negative result means the quote has not been ended at any time so far.
    const auto unsubscribed = [](const char* exchange, const char* code) {
        return !quotes()
                    .requests([&](const KestTest::QuoteRequest& r) {
                        return r.msgId == vexaproto::Msg_Quotation_ReqDyna && r.sub() == quote::SubOff
                               && r.market() == exchange && r.instrument() == code;
                    })
                    .isEmpty();
    };
    ASSERT_TRUE(QMetaObject::invokeMethod(&window, "getPriceWarningRecord"));
    // The row is checked first because 600519 is not listed until the reload has arrived; then its
    // own first price is awaited.
    ASSERT_TRUE(WaitFor([&] { return RowOf("600519") >= 0 && Cell(RowOf("600519"), 4) == "1690.000"; }));
    EXPECT_TRUE(WaitFor([&] { return unsubscribed("NASDAQ", "AAPL"); }));
    // 00700 is in both lists, so the reload must not end its quote, not even to start it again.
    EXPECT_FALSE(unsubscribed("HKSE", "0700"));

    // Closing releases every quote.
    window.close();
    EXPECT_TRUE(WaitFor([&] { return unsubscribed("HKSE", "0700") && unsubscribed("SH", "600519"); }));
}

// While the markets are closed the quotes send nothing new, and a reload keeps the quotes of
// the instruments that stay listed running: their rows show the prices they had.
TEST_F(PriceAlertListTest, AReloadAfterModifyOrDeleteKeepsThePricesHeld)
{
    SetQuote("HKSE", "0700", Quote{QStringLiteral("腾讯控股"), 360.0, 362.2});
    SetQuote("NASDAQ", "AAPL", Quote{QStringLiteral("苹果"), 190.0, 188.5});
    SetQuote("SH", "600519", Quote{QStringLiteral("贵州茅台"), 1688.0, 1690.0});
    const QJsonObject tencent = AlertItem("HKSE", "00700", "380", "0", "0", "0");
    const QJsonObject apple = AlertItem("NASDAQ", "AAPL", "200", "0", "0", "0");
    const QJsonObject moutai = AlertItem("SH", "600519", "1750", "0", "0", "0");
    Serve({tencent, apple, moutai});
    StockPriceWarningRecord& window = Open(3);
    window.show();
    ASSERT_TRUE(WaitFor([&] {
        return Cell(RowOf("00700"), 4) == "362.200" && Cell(RowOf("AAPL"), 4) == "188.500"
            && Cell(RowOf("600519"), 4) == "1690.000";
    }));

    const KestConfig* config = KestConfig::getInstance();
    // Each case pairs an action with the list served after it. The second starts from the state
    // the first one left, so it also shows that prices survive two reloads in a row.
    const struct
    {
        const char* what;
        QJsonArray after;
        std::function<void()> act;
        QStringList shown; // code=price
    } cases[] = {
        {"修改",
         {tencent, AlertItem("NASDAQ", "AAPL", "210", "0", "0", "0"), moutai},
         [] {
             // The change is submitted over the hub, without the dialog. Only the target moves,
             // from 200 to 210, so all three instruments stay listed.
             PriceWarningInfo changed;
             changed.market = "NASDAQ";
             changed.code = "AAPL";
             changed.riseTo = "210";
             changed.frequency = 1;
             emit CGlobalSignal::GetInstance()->Signal_AddWarning(changed);
         },
         {"00700=362.200", "AAPL=188.500", "600519=1690.000"}},
        {"删除",
         {tencent, moutai},
         [this] {
             // An answerer local to the action is enough, because click() does not return until
             // the confirmation has been answered.
             WidgetTest::ModalAnswerer answerer(DialogsOnly(WidgetTest::ModalAnswerer::Click("sureBtn")));
             RowButton(RowOf("AAPL"), 12)->click();
         },
         {"00700=362.200", "600519=1690.000"}},
    };
    for (const auto& c : cases) {
        alerts().clearRequests();
        // The new list must be in place before the action, since the accepted request triggers the
        // reload at once.
        Serve(c.after);
        c.act();
        // After a modification the table already has its three rows, so the list request is the
        // sign there; after the deletion the count must also drop from three to two.
        ASSERT_TRUE(WaitFor([&] { return At("/warning/lists").size() == 1 && Model()->rowCount() == c.after.size(); }))
            << c.what;
        // A request is recorded before its answer has been worked into the table, so the rows are
        // read a little later.
        QTest::qWait(100); // what the reload set off runs
        QStringList shown;
        for (int row = 0; row < Model()->rowCount(); ++row)
            shown << Cell(row, 2) + "=" + Cell(row, 4);
        // Both sides are sorted because the test is about prices and not about the order of rows.
        shown.sort();
        QStringList expected = c.shown;
        expected.sort();
        EXPECT_EQ(shown, expected) << c.what;
        // The colour has to be carried over with the price; a row rebuilt with the text alone
        // would lose it.
        EXPECT_EQ(Model()->item(RowOf("00700"), 4)->foreground().color(), config->getColor(COLOR_UP)) << c.what;
        EXPECT_EQ(Model()->item(RowOf("600519"), 4)->foreground().color(), config->getColor(COLOR_UP)) << c.what;
    }
}

TEST(WarningQuoteHandlerTest, KeysFollowTheHongKongRule)
{
    // For the quote request a five-digit Hong Kong code drops one leading zero: 00700 gives 0700
    // and 08001 gives 8001, while 80737 and the shorter 700 stay. For the list, codes are filled
    // up to five digits, so 700 gives 00700. Shanghai's 000001 keeps its zeros both ways.
    const struct
    {
        const char* exchange;
        const char* code;
        const char* request;
        const char* list;
    } cases[] = {
        {"HKSE", "00700", "0700", "00700"}, {"HKSE", "0700", "0700", "00700"},  {"HKSE", "700", "700", "00700"},
        {"HKSE", "80737", "80737", "80737"}, {"NASDAQ", "AAPL", "AAPL", "AAPL"}, {"SH", "000001", "000001", "000001"},
        {"GEM", "08001", "8001", "08001"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WarningQuoteHandler::RequestKey(instrument_key(c.exchange, c.code)).code, c.request) << c.code;
        EXPECT_EQ(WarningQuoteHandler::ListKey(c.exchange, c.code).code, c.list) << c.code;
    }
}

TEST(WarningQuoteHandlerTest, QuotesStartAndEndOnlyForKeysThatJoinOrLeave)
{
    // The handler runs here without a window or a server: it asks for quotes and gives them up
    // through signals, which the log records as "+" and "-".
    WarningQuoteHandler handler;
    QStringList log;
    QObject::connect(&handler, &WarningQuoteHandler::sigRequestQuote,
                     [&log](const instrument_key& key) { log << "+" + key.exchange + "." + key.code; });
    QObject::connect(&handler, &WarningQuoteHandler::sigCancelQuote,
                     [&log](const instrument_key& key) { log << "-" + key.exchange + "." + key.code; });
    const instrument_key hk("HKSE", "00700");
    const instrument_key us("NASDAQ", "AAPL");
    const instrument_key sh("SH", "600519");
    // Runs one action and returns just the signals it caused. Sorting is needed because QSet has
    // no fixed order; it also puts "+" entries before "-" entries.
    const auto step = [&](const std::function<void()>& action) {
        log.clear();
        action();
        log.sort();
        return log.join(' ');
    };
    QSet<instrument_key> first{hk, us};
    // The set is given under list codes and the signals carry request codes, hence 0700 for 00700.
    EXPECT_EQ(step([&] { handler.SubscribeQuoteSet(first); }), "+HKSE.0700 +NASDAQ.AAPL");
    QSet<instrument_key> same{hk, us};
    EXPECT_EQ(step([&] { handler.SubscribeQuoteSet(same); }), "");
    QSet<instrument_key> next{hk, sh};
    // A new set replaces the old one. Going from {hk, us} to {hk, sh} starts sh, ends us and says
    // nothing about hk.
    EXPECT_EQ(step([&] { handler.SubscribeQuoteSet(next); }), "+SH.600519 -NASDAQ.AAPL");
    // hk is still held from the sets above, so subscribing to it again asks for nothing.
    EXPECT_EQ(step([&] { handler.SubscribeQuote(hk); }), "");
    EXPECT_EQ(step([&] { handler.SubscribeQuote(us); }), "+NASDAQ.AAPL");
    EXPECT_EQ(step([&] { handler.UnsubscribeQuote(us); }), "-NASDAQ.AAPL");
    QSet<instrument_key> drop{sh};
    EXPECT_EQ(step([&] { handler.UnsubscribeQuoteSet(drop); }), "-SH.600519");
    // us and sh were released one by one, so hk is all that is left to end.
    EXPECT_EQ(step([&] { handler.UnsubscribeQuoteAll(); }), "-HKSE.0700");
    EXPECT_EQ(step([&] { handler.UnsubscribeQuoteAll(); }), "");

    // Prices leave under the list's key, for listed instruments only.
    QSet<instrument_key> listed{hk};
    // Everything was released above, so hk is subscribed again to have exactly one listed
    // instrument for the price check.
    handler.SubscribeQuoteSet(listed);
    QSignalSpy prices(&handler, &WarningQuoteHandler::sigItemPrice);
    VornQtQuoteDataCenterCommonInfo info;
    info.exchange = "HKSE";
    info.code = "0700";
    // The price comes in under the request code 0700 and must go out under the list key 00700, or
    // the window would not find the row.
    handler.OnDyna(info, "362.200", 0);
    info.exchange = "NASDAQ";
    info.code = "AAPL";
    // AAPL is not listed at this point. A late price for a released instrument is dropped, so the
    // spy still holds one entry.
    handler.OnDyna(info, "188.500", 1);
    ASSERT_EQ(prices.size(), 1);
    EXPECT_EQ(prices[0][0].value<instrument_key>(), hk);
    EXPECT_EQ(prices[0][1].toString(), "362.200");
    EXPECT_EQ(prices[0][2].toInt(), int(COLOR_UP));
}

// The popup's reason and value per condition; values are checked against C printf where it
// writes no exponent.
TEST(PriceWarningMsgBoxTest, ReasonsAndValuesFollowTheConditionTable)
{
    // Prices show six significant digits and daily changes two: 12.3456789 gives 12.3457 and 12.34
    // gives 12%. Where printf would switch to an exponent the text is given by hand: 123 reads
    // "123%" and not 1.2e+02, and 99.7 rounds to "100%". Keys are case-sensitive, so "zd" gets no
    // text, value or colour, like the unknown "XX".
    const struct
    {
        const char* key;
        double value;
        const char* printfFormat; // null: an exponent case with its own expectation
        const char* expected;
        const char* reason;
        std::optional<ColorType> color;
    } cases[] = {
        {"ZD", 388.2, "%.6g", nullptr, "股票涨至目标价 ", COLOR_UP},
        {"ZD", 12.3456789, "%.6g", nullptr, "股票涨至目标价 ", COLOR_UP},
        {"DD", 9.87, "%.6g", nullptr, "股票跌至目标价 ", COLOR_DOWN},
        {"DD", 0.001234, "%.6g", nullptr, "股票跌至目标价 ", COLOR_DOWN},
        {"ZF", 5.5, "%.2g%%", nullptr, "日涨幅达到目标值 ", COLOR_UP},
        {"ZF", 12.34, "%.2g%%", nullptr, "日涨幅达到目标值 ", COLOR_UP},
        {"DF", 3.0, "%.2g%%", nullptr, "日跌幅达到目标值 ", COLOR_DOWN},
        {"DF", 0.25, "%.2g%%", nullptr, "日跌幅达到目标值 ", COLOR_DOWN},
        {"ZF", 123.0, nullptr, "123%", "日涨幅达到目标值 ", COLOR_UP},
        {"ZF", 99.7, nullptr, "100%", "日涨幅达到目标值 ", COLOR_UP},
        {"ZD", 1234567.0, nullptr, "1234567", "股票涨至目标价 ", COLOR_UP},
        {"DD", 0.0000123456, nullptr, "0.0000123456", "股票跌至目标价 ", COLOR_DOWN},
        {"zd", 1.0, nullptr, "", "", std::nullopt},
        {"XX", 1.0, nullptr, "", "", std::nullopt},
    };
    for (const auto& c : cases) {
        QString expected = QString::fromUtf8(c.expected ? c.expected : "");
        if (c.printfFormat) {
            char buffer[64];
            std::snprintf(buffer, sizeof buffer, c.printfFormat, c.value);
            expected = QString::fromLatin1(buffer);
            // Guards the table itself: a value that printf writes with an exponent belongs among
            // the cases with their own expected text.
            ASSERT_FALSE(expected.contains('e')) << buffer;
        }
        const PriceWarningMsgBox::Reason reason = PriceWarningMsgBox::Describe(c.key, c.value);
        EXPECT_EQ(reason.value, expected) << c.key << " " << c.value;
        EXPECT_EQ(reason.text, QString::fromUtf8(c.reason)) << c.key;
        EXPECT_EQ(reason.color, c.color) << c.key;
    }
}

// The moment an alert fired reads on the clock of its instrument's market.
TEST(PriceWarningMsgBoxTest, TheTimeIsTheMarketsWhateverTheMachinesZone)
{
    // The same moment is shown for three exchanges: 01:51:05 UTC is 09:51:05 in Hong Kong and
    // Shanghai, and 20:51:05 the day before in New York. The last case, 14:00 UTC in July, checks
    // summer time, four hours behind UTC instead of five.
    const struct
    {
        const char* exchange;
        qint64 ms;
        const char* shown;
    } cases[] = {
        {"HKSE", 1702518665000LL, "2023-12-14 09:51:05"},   // 01:51:05 UTC
        {"SH", 1702518665000LL, "2023-12-14 09:51:05"},
        {"NASDAQ", 1702518665000LL, "2023-12-13 20:51:05"}, // EST, the evening before
        {"NYSE", 1719842400000LL, "2024-07-01 10:00:00"},   // EDT
    };
    for (const auto& c : cases) {
        // The box may live on the stack because it is never shown or closed, so deletion on close
        // does not come into play.
        PriceWarningMsgBox box;
        box.SetAlert(QStringLiteral("名"), QStringLiteral("1"), "ZD", 1.0, c.ms, QString::fromLatin1(c.exchange));
        EXPECT_EQ(box.findChild<QLabel*>("label_time")->text(), QString::fromLatin1(c.shown)) << c.exchange;
    }
}

// Pushes of the alert server, through the alert manager of the login back end's socket.
class PriceAlertPopupTest : public PriceAlertListTest
{
protected:
    // Builds a frame as the alert server pushes it. Symbol and name contain tags so that the tests
    // can see them shown literally, while the condition key and the value vary by caller.
    static QByteArray PushFrame(const char* key, double value)
    {
        const QJsonObject alert{{"uid", kUid},           {"exchange", "HKSE"},    {"market", "HKEX"},
                                {"symbol", "<b>00700</b>"}, {"ei", "1"},             {"name", "腾讯<i>控股</i>"},
                                {"key", key},             {"value", value},        {"real_price", 380.2},
                                {"real_range", 3.2},      {"frequency", "ONLY_ONE"}, {"action", key},
                                {"timestamp", 1702518665000LL}};
        return Json({{"msgId", 1}, {"cmd", "warning"}, {"message", alert}});
    }

    // A closed popup can stay among the top-level widgets until its deletion runs, so only visible
    // ones count. The order of the result says nothing about the order of opening; use Place() for
    // that.
    static QList<PriceWarningMsgBox*> Popups()
    {
        QList<PriceWarningMsgBox*> found;
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<PriceWarningMsgBox*>(widget); box && box->isVisible())
                found << box;
        return found;
    }

    // Frames can reach only an open connection, so this has to come before the first sendFrame. A
    // failed assertion here returns from Subscribe alone and does not stop the calling test.
    static void Subscribe()
    {
        WidgetTest::LoginBackEnd& backEnd = WidgetTest::LoginBackEnd::Get();
        backEnd.alerts.clearFrames();
        CWarningMngCenter::GetInstance()->ReqWarning(backEnd.deviceId, kUid);
        ASSERT_TRUE(WaitFor([&backEnd] { return backEnd.alerts.openConnectionCount() > 0; }));
    }
};

TEST_F(PriceAlertPopupTest, EachPushOpensAPopupFromTheBottomRightNoneOverAnotherAndReloads)
{
    Serve({AlertItem("HKSE", "00700", "380", "0", "0", "0")});
    Open(1);
    Subscribe();
    // Drops the list request of Open, so from here on each list request stands for one push.
    alerts().clearRequests();

    WidgetTest::LoginBackEnd::Get().alerts.sendFrame(PushFrame("ZD", 380.0));
    ASSERT_TRUE(WaitFor([] { return Popups().size() == 1; }));
    PriceWarningMsgBox* box = Popups().first();
    const auto text = [box](const char* name) { return box->findChild<QLabel*>(name)->text(); };
    EXPECT_EQ(box->windowTitle(), "预警提醒消息");
    // The tags come through as plain characters; the code below is treated the same way, with
    // brackets added around it.
    EXPECT_EQ(text("label_name"), "腾讯<i>控股</i>");
    EXPECT_EQ(text("label_code"), "(<b>00700</b>)");
    EXPECT_EQ(box->findChild<QLabel*>("label_name")->textFormat(), Qt::PlainText);
    EXPECT_EQ(text("label_reason"), "股票涨至目标价 ");
    EXPECT_EQ(text("label_value"), "380");
    // 01:51:05 UTC: the Hong Kong alert fired at 09:51:05 Hong Kong time, whatever the machine's zone.
    EXPECT_EQ(text("label_time"), "2023-12-14 09:51:05");
    EXPECT_TRUE(box->findChild<QLabel*>("label_value")->styleSheet().contains(
        KestConfig::getInstance()->getColor(COLOR_UP).name()));
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    // Measured against the available geometry, which leaves out task bars and the like, and with
    // the frame included.
    EXPECT_EQ(box->frameGeometry().bottomRight(), available.bottomRight());
    ASSERT_TRUE(WaitFor([] { return At("/warning/lists").size() == 1; }));

    // Three more pushes (four alerts fired at the login): four popups, each on a spot of its
    // own within the screen, none over the close button of one opened before (side by side
    // where the screen holds them), and a reload each.
    for (const char* key : {"DF", "ZF", "DD"})
        WidgetTest::LoginBackEnd::Get().alerts.sendFrame(PushFrame(key, 3.456));
    // The first popup is still open, so three more make four.
    ASSERT_TRUE(WaitFor([] { return Popups().size() == 4; }));
    // The requests were not cleared after the first push: one before and three now.
    ASSERT_TRUE(WaitFor([] { return At("/warning/lists").size() == 4; }));
    const QList<PriceWarningMsgBox*> popups = Popups();
    // How many popups fit without overlapping, by whole columns and rows. An area of 800 by 600
    // with popups of 300 by 200 would hold 2 * 3 = 6.
    const int holds = (available.width() / box->width()) * (available.height() / box->height());
    for (PriceWarningMsgBox* one : popups) {
        const QRect frame = one->frameGeometry();
        EXPECT_TRUE(available.contains(frame)) << one->Place();
        // An area 40 wide and 30 high at the top right of the frame, where the popup is closed. It
        // must stay reachable even when popups have to overlap.
        const QRect closeButton(frame.right() - 40, frame.top(), 40, 30);
        for (PriceWarningMsgBox* other : popups) {
            if (one == other)
                continue;
            EXPECT_NE(frame.topLeft(), other->frameGeometry().topLeft()) << one->Place() << " and " << other->Place();
            // Checked in one direction only: the popup with the higher place was opened later and
            // lies on top, so it is the one that could cover a button.
            if (other->Place() > one->Place()) {
                EXPECT_FALSE(other->frameGeometry().intersects(closeButton)) << other->Place() << " over " << one->Place();
            }
            // Overlap is ruled out altogether only where the screen has room for all four; on a
            // smaller one the weaker rule above still holds.
            if (holds >= 4) {
                EXPECT_FALSE(other->frameGeometry().intersects(frame)) << other->Place() << " over " << one->Place();
            }
        }
    }
    EXPECT_EQ(box->frameGeometry().bottomRight(), available.bottomRight()) << "the first stays at the corner";
    // Finds a popup by its place, or null. The cast gives both return statements the same pointer
    // type, which the lambda's deduced return type requires.
    const auto at = [&popups](int place) {
        for (PriceWarningMsgBox* one : popups)
            if (one->Place() == place)
                return one;
        return static_cast<PriceWarningMsgBox*>(nullptr);
    };
    ASSERT_NE(at(1), nullptr);
    // QRect::bottom() is the last row inside the rectangle, so adding 1 gives the row below it:
    // the two popups touch without a gap.
    EXPECT_EQ(at(1)->frameGeometry().bottom() + 1, box->frameGeometry().top()) << "the next rises from the corner";
    // Place 1 went to the first of the three pushes, DF with 3.456, which two significant digits
    // turn into 3.5%.
    EXPECT_EQ(at(1)->findChild<QLabel*>("label_value")->text(), "3.5%");

    // A place freed by a closed popup is the next one's.
    const QRect freed = at(1)->frameGeometry();
    // The frame was copied beforehand, because closing deletes the popup and its geometry could
    // not be read afterwards.
    at(1)->close();
    ASSERT_TRUE(WaitFor([] { return Popups().size() == 3; }));
    // The three remaining popups are noted so that the next one can be recognised as the one not
    // among them.
    const QList<PriceWarningMsgBox*> staying = Popups();
    WidgetTest::LoginBackEnd::Get().alerts.sendFrame(PushFrame("ZD", 381.0));
    ASSERT_TRUE(WaitFor([] { return Popups().size() == 4; }));
    PriceWarningMsgBox* latest = nullptr;
    for (PriceWarningMsgBox* one : Popups())
        if (!staying.contains(one))
            latest = one;
    ASSERT_NE(latest, nullptr);
    // The popup takes the freed place 1 and not the next higher one, so places do not creep up the
    // screen as popups come and go.
    EXPECT_EQ(latest->frameGeometry(), freed);
}

TEST_F(PriceAlertPopupTest, ViewResultsShowsTheHistoryTabInFront)
{
    AlertListService::SetHistory({QJsonObject{{"id", "9"},
                                         {"symbol", "00700"},
                                         {"name", "腾讯控股"},
                                         {"exchange", "HKEX"},
                                         {"market", "HKSE"},
                                         {"created_time", "2023-12-14 10:31:05"},
                                         {"title", "股票涨至目标价 380"}}});
    Serve({AlertItem("HKSE", "00700", "380", "0", "0", "0")});
    StockPriceWarningRecord& window = Open(1);
    Subscribe();

    // The first round starts from a hidden window on its first tab, the second from a visible one
    // already showing the history. The popup's button must lead to the same result from both.
    for (int round = 0; round < 2; ++round) {
        alerts().clearRequests();
        WidgetTest::LoginBackEnd::Get().alerts.sendFrame(PushFrame("ZD", 380.0));
        ASSERT_TRUE(WaitFor([] { return Popups().size() == 1; }));
        // A QPointer, because the click ends the popup and a plain pointer would dangle in the
        // wait that follows.
        QPointer<PriceWarningMsgBox> box = Popups().first();
        box->findChild<QPushButton*>("sureBtn")->click();
        ASSERT_TRUE(WaitFor([box] { return box.isNull(); })) << "the popup ends";
        // In the second round this row is still there from the first, so it proves nothing then;
        // the count of history requests below is what shows a fresh fetch.
        ASSERT_TRUE(WaitFor([this] { return Model("table_triggered")->rowCount() == 1; }));
        EXPECT_TRUE(window.isVisible());
        EXPECT_TRUE(qobject_cast<QPushButton*>(Child("button_triggered"))->isChecked());
        EXPECT_FALSE(Child("button_clear")->isVisible());
        ASSERT_TRUE(WaitFor([] { return At("/warning/history").size() == 1; })) << "round " << round;
        // The history asks for 100 entries a page, where the alert list asks for 20.
        EXPECT_EQ(At("/warning/history")[0].form().value("page_size"), "100");
        EXPECT_EQ(Cell(0, 2, "table_triggered"), "00700");
        // A Hong Kong stamp stays unchanged, since the brokerage's clock and the market's agree.
        EXPECT_EQ(Cell(0, 4, "table_triggered"), "2023-12-14 10:31:05");
        EXPECT_EQ(Cell(0, 5, "table_triggered"), "股票涨至目标价 380");
    }
}

} // namespace
