/*
 * Checks the history page with its record and revoked tabs, the revocation dialog and the progress
 * popup against answers served by the test back end. A test sets the answer first, then triggers a
 * request through Refresh, a tab click, the trade step or the trade window, and waits for
 * SigDataRows or the request's arrival before it looks at rows, forms and counts. The request log,
 * analytics queue, trade step and response object are shared, so several tests count from a
 * baseline and the fixture drains the queue around each test. The IpoStatus tests drive the
 * progress popup alone.
 */
#include "CStyleConfig.h"
#include "CTradeMainWindow.h"
#include "CTradeTableView.h"
#include "EmptyPrompt.h"
#include "FrameTestSupport.h"
#include "IpoStatusWidget.h"
#include "ModalAnswerer.h"
#include "OrderPrompt.h"
#include "PaintCounter.h"
#include "PictureCheck.h"
#include "RevokePopupWnd.h"
#include "SubscribeHistoryTestSupport.h"

#include <QApplication>
#include <QJsonDocument>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <atomic>

namespace {

using namespace SubscribeHistoryTest;
using KestTest::HttpReply;

class SubscribeHistory : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RecordsTest::StartAccount(0);
        // Events queued before this point would otherwise turn up in the test's first call of
        // Events().
        WidgetTest::TakeAnalyticsEvents();
    }

    void TearDown() override
    {
        WidgetTest::TakeAnalyticsEvents();
        CTradeStep::GetInstance()->SetCurStep(SubMenu_Trade);
    }

    // "event:contract:click_name" of every event queued since the last look.
    static QStringList Events() { return WidgetTest::TakeEventTexts({"contract", "click_name"}); }

    // Fills the step numbers 1 to kSteps into the pattern's %1 and collects the texts in that
    // order. Every name so formed must exist below root, because the label found is used at once.
    static QStringList Labels(QWidget* root, const char* pattern)
    {
        QStringList texts;
        for (int step = 1; step <= IpoStatusWidget::kSteps; ++step)
            texts << root->findChild<QLabel*>(QString::fromLatin1(pattern).arg(step))->text();
        return texts;
    }
};

// Each case overrides a few defaults of Application and gives the full row expected. Amounts get
// thousands separators and two decimals, as 1234567.891 becomes 1,234,567.89; a loan of 0.00, -3
// or 4.9e-324 and an interest of abc become ----. Column 9 holds a code of its own: status 7 gives
// 3, and x, no number, falls back to 0, to be announced. An unknown exchange leaves nothing after
// the dot.
TEST_F(SubscribeHistory, RecordRowsFromTheReply)
{
    struct Case
    {
        const char* label;
        QJsonObject application;
        QStringList row;
    } cases[] = {
        {"allotted, financed",
         Application("02150", "1", {{"actual_qty", "500"}, {"loan_amt", "12000"}, {"interest", "7.5"}}),
         {"02150.HK", "奈雪的茶", "39,999.19 港元", "19.80 港元", "2,000", "2027-01-06", "12,000.00 港元", "7.50 港元",
          "中签500股", "1", "Y", ""}},
        {"cancelled, zero with decimals",
         Application("01810", "7", {{"loan_amt", "0.00"}, {"interest", "0.00"}, {"allow_web_cancel", "N"}}),
         {"01810.HK", "奈雪的茶", "39,999.19 港元", "19.80 港元", "2,000", "2027-01-06", "----", "----", "申购取消", "3",
          "N", ""}},
        {"to be announced, negative and empty",
         Application("02015", "0", {{"loan_amt", "-3"}, {"interest", ""}, {"allow_web_cancel", ""}}),
         {"02015.HK", "奈雪的茶", "39,999.19 港元", "19.80 港元", "2,000", "2027-01-06", "----", "----", "待公布", "0", "",
          ""}},
        {"not allotted, below the smallest double, US",
         Application("AAPL", "2", {{"exchange_code", "US"}, {"loan_amt", "4.9e-324"}, {"interest", "abc"}}),
         {"AAPL.US", "奈雪的茶", "39,999.19 港元", "19.80 港元", "2,000", "2027-01-06", "----", "----", "未中签", "2", "Y",
          ""}},
        {"unknown exchange, status not a number",
         Application("00001", "x", {{"exchange_code", "XXEX"}, {"apply_amt", "1234567.891"}}),
         {"00001.", "奈雪的茶", "1,234,567.89 港元", "19.80 港元", "2,000", "2027-01-06", "----", "----", "待公布", "0",
          "Y", ""}},
    };
    QJsonArray list;
    for (const Case& c : cases)
        list.append(c.application);
    // The page is not shown in this test: the rows are filled without it being visible.
    SubscribeHistoryWnd page;
    ASSERT_TRUE(Refresh(page, list));
    SubscribRecordView* view = page.RecordView();
    ASSERT_EQ(view->Rows().size(), int(std::size(cases)));
    // Steps() runs parallel to Rows(): entry i must belong to the application in row i, or the
    // progress of one application would be taken for another's.
    ASSERT_EQ(view->Steps().size(), std::size(cases));
    for (int i = 0; i < int(std::size(cases)); ++i) {
        SCOPED_TRACE(cases[i].label);
        EXPECT_EQ(view->Rows()[i], cases[i].row);
        EXPECT_EQ(view->Steps()[std::size_t(i)].symbol, cases[i].application["symbol"].toString().toStdString());
    }
    EXPECT_EQ(view->Model()->rowCount(), int(std::size(cases)));
    // Row 2 came with an empty allow_web_cancel. The row keeps the empty text, as checked above,
    // while the model answers ---- for the same cell.
    EXPECT_EQ(view->Model()->data(view->Model()->index(2, 10)).toString(), "----");
    EXPECT_EQ(view->Table()->columnWidth(11), 100);

    // The whole form is compared, so an extra or missing field fails as well. Type 1 asks for the
    // records; the revoked tab sends 2.
    const QMap<QString, QString> form = TradeBackEnd::Get().LastForm(kOrdersPath);
    EXPECT_EQ(form, (QMap<QString, QString>{
                        {"token", RecordsTest::kLoginToken}, {"page", "1"}, {"page_size", "100"}, {"type", "1"}}));
}

// Each refresh asks for the tab shown only, and so does a switch to a tab; empty answers
// show the placeholders, and refused ones change nothing.
TEST_F(SubscribeHistory, TabsRefreshesAndPlaceholders)
{
    SubscribeHistoryWnd page;
    page.resize(1100, 500);
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    EXPECT_EQ(page.CurrentView(), page.RecordView());
    EXPECT_EQ(page.RecordTab()->styleSheet(), SubscribeHistoryWnd::kActiveTabStyle);
    EXPECT_EQ(page.RevokeTab()->styleSheet(), SubscribeHistoryWnd::kInactiveTabStyle);
    // An absolute count, not a difference: it relies on the log holding no order request when the
    // test starts.
    EXPECT_EQ(TradeBackEnd::Get().At(kOrdersPath).size(), 0) << "showing the page asks nothing";

    ASSERT_TRUE(Refresh(page, {}));
    EXPECT_TRUE(page.RecordView()->Prompt()->isVisible());
    EXPECT_TRUE(KestTest::ShowsText(&page, QStringLiteral("暂无认购记录")));
    // The horizontal scroll bar is switched off while the placeholder stands in for the rows, and
    // comes back with the first row.
    EXPECT_EQ(page.RecordView()->Table()->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    ASSERT_TRUE(Refresh(page, {Application("02150", "0")}));
    EXPECT_FALSE(page.RecordView()->Prompt()->isVisible());
    EXPECT_EQ(page.RecordView()->Table()->horizontalScrollBarPolicy(), Qt::ScrollBarAsNeeded);

    // Two ways to fail, a status other than 0 and a dropped connection. The empty list in the
    // first must not clear the single row loaded before.
    ASSERT_TRUE(RefreshRefused(page, HttpReply::json(R"({"status":7,"info":"busy","data":{"list":[]}})")));
    ASSERT_TRUE(RefreshRefused(page, HttpReply::dropped()));
    EXPECT_EQ(page.RecordView()->Rows().size(), 1);

    // The baseline, the answer and the spy must all be in place before the click, because the
    // click itself sends the request.
    const int asked = TradeBackEnd::Get().At(kOrdersPath).size();
    TradeBackEnd::Get().ServeJson(kOrdersPath, {{"list", QJsonArray{}}});
    QSignalSpy revokedRows(page.RevokeView(), &CBaseRecordView::SigDataRows);
    QTest::mouseClick(page.RevokeTab(), Qt::LeftButton);
    EXPECT_EQ(page.CurrentView(), page.RevokeView());
    EXPECT_EQ(page.RevokeTab()->styleSheet(), SubscribeHistoryWnd::kActiveTabStyle);
    EXPECT_EQ(page.RecordTab()->styleSheet(), SubscribeHistoryWnd::kInactiveTabStyle);
    ASSERT_TRUE(revokedRows.wait(30000)) << "the tab shown asks for its records";
    EXPECT_EQ(TradeBackEnd::Get().At(kOrdersPath).size(), asked + 1);
    EXPECT_EQ(TradeBackEnd::Get().LastForm(kOrdersPath).value("type"), "2");
    EXPECT_TRUE(page.RevokeView()->Prompt()->isVisible());
    EXPECT_TRUE(KestTest::ShowsText(&page, QStringLiteral("暂无撤销记录")));
    // Refresh works on the tab shown, which is now the revoked one. Its rows are shorter, seven
    // texts ending in the state, and they give the time of day with the date.
    ASSERT_TRUE(Refresh(page, {Application("09988", "0", {{"name", QStringLiteral("阿里巴巴-SW")},
                                                          {"apply_qty", "100"},
                                                          {"price", "176.00"},
                                                          {"apply_amt", "17777.58"}})}));
    // value(0) yields an empty row when there is none, so a missing row fails the comparison
    // instead of ending the program.
    EXPECT_EQ(page.RevokeView()->Rows().value(0),
              (QStringList{"09988.HK", "阿里巴巴-SW", "17,777.58 港元", "176.00 港元", "100", "2026-12-16 09:30:05",
                           "已撤销"}));

    // Back on the records, asked for anew; the hub's refresh signals ask for them too.
    QSignalSpy recordRows(page.RecordView(), &CBaseRecordView::SigDataRows);
    QTest::mouseClick(page.RecordTab(), Qt::LeftButton);
    ASSERT_TRUE(recordRows.wait(30000));
    EXPECT_EQ(TradeBackEnd::Get().LastForm(kOrdersPath).value("type"), "1");
    // The back end still serves the list set for the revoked tab. Finding 09988 here instead of
    // the earlier 02150 proves that the records were fetched again and not just shown again.
    EXPECT_EQ(page.RecordView()->Rows().value(0).value(0), "09988.HK");
    TradeBackEnd::Get().ServeJson(kOrdersPath, {{"list", QJsonArray{}}});
    // Entering the history step and going back to the trade step both make the page ask. Each pass
    // has its own spy, and the type must still be 1, as the record tab is the one shown.
    for (const ESubMenu step : {SubMenu_SubscribeHistory, SubMenu_Trade}) {
        SCOPED_TRACE(step);
        QSignalSpy rows(page.RecordView(), &CBaseRecordView::SigDataRows);
        CTradeStep::GetInstance()->SetCurStep(step);
        ASSERT_TRUE(rows.wait(30000));
        EXPECT_EQ(TradeBackEnd::Get().LastForm(kOrdersPath).value("type"), "1");
    }
}

// Two overlapping refreshes: whichever order they are answered in, only the answer to the
// second fills the table, and the first's records are dropped with it.
TEST_F(SubscribeHistory, OverlappingRefreshesShowOnlyTheLastRequestsAnswer)
{
    struct Case
    {
        const char* label;
        int firstDelayMs;
        int secondDelayMs;
    } cases[] = {{"answered in order", 400, 1200}, {"answered in reverse", 1200, 100}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The handler stays installed after this pass and may run on another thread than the test,
        // so it shares ownership of the counter, which is atomic, and takes its own copy of the
        // case.
        auto asked = std::make_shared<std::atomic<int>>(0);
        TradeBackEnd::Get().Handle(kOrdersPath, [asked, c](const KestTest::HttpRequestRecord&) {
            // The old value of the counter decides: 0 marks the first request, and whatever comes
            // later counts as the second. The info text and the stock code carry the same
            // distinction into the answer.
            const bool first = (*asked)++ == 0;
            HttpReply reply = HttpReply::json(
                QJsonDocument(QJsonObject{{"status", 0},
                                          {"info", first ? "first" : "second"},
                                          {"data", QJsonObject{{"list", QJsonArray{Application(
                                                                            first ? "00001" : "00002", "0")}}}}})
                    .toJson(QJsonDocument::Compact));
            reply.delayMs = first ? c.firstDelayMs : c.secondDelayMs;
            return reply;
        });
        SubscribeHistoryWnd page;
        SubscribRecordView* view = page.RecordView();
        QVector<int> seen;
        QObject::connect(view, &CBaseRecordView::SigDataRows, [&seen](int count) { seen << count; });
        const int before = TradeBackEnd::Get().At(kOrdersPath).size();
        page.slotUpdateView();
        // The id is noted before the second refresh replaces it. The view must be waiting for
        // another id afterwards, since that is what tells the current answer from a stale one.
        const unsigned int firstId = view->PendingRequestId();
        // The server tells the two apart by their arrival.
        ASSERT_TRUE(TradeBackEnd::Get().WaitFor(kOrdersPath, before + 1));
        page.slotUpdateView();
        EXPECT_NE(view->PendingRequestId(), firstId);
        // Until the later of the two answers has been handled.
        const auto answer = CHttpTradeCenter::GetInstance()->m_component->GetResponse<CRspIPOOrders>().lock();
        // The longer delay decides which answer is the later. With 1200 and 100 the first request
        // is answered last, so the test waits for first; with 400 and 1200 it waits for second.
        const std::string last = c.firstDelayMs > c.secondDelayMs ? "first" : "second";
        ASSERT_TRUE(QTest::qWaitFor([&] { return answer->message == last; }, 30000));
        // Lets signals still queued be delivered, so that a wrong second filling of the table
        // would be seen below.
        QApplication::processEvents();
        // Exactly one signal with one row: the answer to the first request must not announce any
        // rows, whether it comes before or after the other.
        EXPECT_EQ(seen, QVector<int>({1}));
        ASSERT_EQ(view->Rows().size(), 1);
        EXPECT_EQ(view->Rows()[0][0], "00002.HK");
        EXPECT_TRUE(answer->list.empty()) << "no records are left behind";
    }
}

// A refused or lost answer leaves the rows shown, says why over the table and leaves no
// records behind; a negative status is a refusal like any other but 0.
TEST_F(SubscribeHistory, RefusedListKeepsTheRowsAndSaysWhy)
{
    // The refusals carry two records with codes that differ from the row shown. If they were taken
    // over in spite of the status, the code and the row signal would both give it away.
    const QByteArray list =
        QJsonDocument(QJsonObject{{"list", QJsonArray{Application("00001", "0"), Application("00002", "0")}}})
            .toJson(QJsonDocument::Compact);
    struct Case
    {
        const char* label;
        HttpReply reply;
        QString said;
    } cases[] = {
        {"negative status", HttpReply::json(R"({"status":-1,"info":"系统维护中","data":)" + list + "}"),
         QStringLiteral("认购记录查询失败\n系统维护中")},
        {"positive status", HttpReply::json(R"({"status":7,"info":"busy","data":)" + list + "}"),
         QStringLiteral("认购记录查询失败\nbusy")},
        {"transport error", HttpReply::json("{}", 500), QString()},
    };
    SubscribeHistoryWnd page;
    page.resize(1100, 500);
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    ASSERT_TRUE(Refresh(page, {Application("02150", "0")}));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // A toast of the case before could still be showing, and its text would then be read as
        // this case's.
        RecordsTest::CloseToasts("ipo_list_failure");
        QSignalSpy rows(page.RecordView(), &CBaseRecordView::SigDataRows);
        ASSERT_TRUE(RefreshRefused(page, c.reply));
        const QLabel* text = RecordsTest::ShownToastText("ipo_list_failure");
        ASSERT_NE(text, nullptr);
        // With the transport error the reason after the line break is not fixed by the test, so
        // only the heading is compared. For the other two it is the answer's info text.
        if (c.said.isEmpty())
            EXPECT_TRUE(text->text().startsWith(QStringLiteral("认购记录查询失败\n"))) << text->text().toStdString();
        else
            EXPECT_EQ(text->text(), c.said);
        EXPECT_EQ(rows.size(), 0);
        EXPECT_EQ(page.RecordView()->Rows().value(0).value(0), "02150.HK");
        // The records of a refused answer must be dropped from the shared response object too, not
        // only kept out of the table.
        EXPECT_TRUE(CHttpTradeCenter::GetInstance()->m_component->GetResponse<CRspIPOOrders>().lock()->list.empty());
    }
}

// A failure toast still showing goes with the page it speaks for (and is no leak when the
// program ends within its three seconds).
TEST_F(SubscribeHistory, FailureToastGoesWithItsPage)
{
    // Held by pointer so that the page can be destroyed in the middle of the test, while its toast
    // is still up.
    auto page = std::make_unique<SubscribeHistoryWnd>();
    page->resize(1100, 500);
    page->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(page.get()));
    RecordsTest::CloseToasts("ipo_list_failure");
    ASSERT_TRUE(RefreshRefused(*page, HttpReply::json(R"({"status":7,"info":"busy","data":{"list":[]}})")));
    const QLabel* text = RecordsTest::ShownToastText("ipo_list_failure");
    ASSERT_NE(text, nullptr);
    // window() climbs from the label to the toast's top-level widget. QPointer turns null by
    // itself when that widget is destroyed, which is how its end is seen.
    QPointer<QWidget> toast = text->window();
    page.reset();
    EXPECT_TRUE(toast.isNull()) << "the toast outlived its page";
    // Deleting null does nothing, so this matters only when the check above has failed: the toast
    // left over is then removed before the next test.
    delete toast.data();
}

// Only the progress and operation cells react, and only where their row allows it; each
// reaction records its "ipo_his" event with the row's code.
TEST_F(SubscribeHistory, ProgressAndRevokeCells)
{
    SubscribeHistoryWnd page;
    page.resize(1100, 500);
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    // Row 0 has progress but no revocation, row 1 is cancelled yet may be revoked because the
    // field is empty, and row 2 has a process status that is no number.
    ASSERT_TRUE(Refresh(page, {Application("09866", "1", {{"process_status", "4"}, {"allow_web_cancel", "N"}}),
                               Application("01810", "7", {{"allow_web_cancel", ""}}),
                               Application("02150", "0", {{"process_status", "x"}})}));
    SubscribRecordView* view = page.RecordView();
    CTradeTableView* table = view->Table();
    // Clicks the middle of a cell as a user would. The event goes to the viewport, since
    // visualRect is given in its coordinates, and the events that follow are handled before the
    // caller looks.
    const auto click = [&](int row, int column) {
        QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier,
                          table->visualRect(table->model()->index(row, column)).center());
        QApplication::processEvents();
    };
    IpoStatusWidget* status = view->StatusPopup();
    // Showing and filling the page may have queued events, which must not count as reactions to
    // the clicks.
    WidgetTest::TakeAnalyticsEvents();

    click(0, 9);
    EXPECT_TRUE(status->isVisible());
    EXPECT_EQ(status->windowModality(), Qt::ApplicationModal);
    // Row 0 was given process_status 4, which is taken as the current step.
    EXPECT_EQ(status->CurrentStep(), 4);
    EXPECT_EQ(Labels(status, "label_step%1"), QStringList({"冻结资金", "扣除资金", "中签结果", "上市交易"}));
    EXPECT_EQ(Labels(status, "label_step%1_date"),
              QStringList({"2026-12-15", "2026-12-29", "2027-01-05", "2027-01-06"}));
    EXPECT_EQ(Events(), QStringList({"ipo_his:09866:中签进度查询"}));
    status->close();

    // The same popup for the next application; a process status that is no number draws nothing.
    view->slotViewClicked(table->model()->index(2, 9));
    EXPECT_EQ(view->StatusPopup(), status);
    EXPECT_EQ(status->CurrentStep(), 0);
    EXPECT_EQ(Events(), QStringList({"ipo_his:02150:中签进度查询"}));
    status->close();

    // Cancelled: no progress; "N": no revocation; other cells: nothing.
    click(1, 9);
    click(0, 10);
    click(2, 1);
    click(2, 8);
    EXPECT_FALSE(status->isVisible());
    EXPECT_EQ(Events(), QStringList());

    // An empty allow_web_cancel allows revocation: the question, then the request.
    WidgetTest::ModalAnswerer answerer(WidgetTest::ModalAnswerer::Click("cancelBtn"));
    click(1, 10);
    ASSERT_TRUE(answerer.WaitAnswered(1));
    ASSERT_EQ(answerer.seen.size(), 1);
    EXPECT_EQ(answerer.seen[0].className, "RevokePopupWnd");
    EXPECT_TRUE(answerer.seen[0].labels.contains(QStringLiteral("确定撤销该笔认购申请吗?")));
    // The event belongs to opening the question: it is recorded even though the user then cancels.
    EXPECT_EQ(Events(), QStringList({"ipo_his:01810:撤销"}));
    EXPECT_EQ(TradeBackEnd::Get().At(kCancelPath).size(), 0) << "cancelled by the user";
}

// The revocation reaches the back end with both tokens; its answer shows for three seconds
// in the notice, and a success refreshes the table shown.
TEST_F(SubscribeHistory, RevocationAndItsAnswer)
{
    // The notice gives the status as it was sent: 2.5 is not cut to 2, and -1 keeps its sign. A
    // lost connection has no status to name, so nothing follows the line break.
    struct Case
    {
        const char* label;
        HttpReply reply;
        QString notice;
        bool refreshed;
    } cases[] = {
        {"revoked", HttpReply::json(R"({"status":0,"info":"ok","data":{}})"), "撤销成功", true},
        {"refused", HttpReply::json(R"({"status":2,"info":"x","data":{}})"), "撤销失败\n错误码:2 x", false},
        {"refused, fractional status", HttpReply::json(R"({"status":2.5,"info":"已截止","data":{}})"),
         "撤销失败\n错误码:2.5 已截止", false},
        {"refused, negative status", HttpReply::json(R"({"status":-1,"info":"已截止","data":{}})"),
         "撤销失败\n错误码:-1 已截止", false},
        {"transport error", HttpReply::dropped(), "撤销失败\n", false},
    };
    SubscribeHistoryWnd page;
    TradeBackEnd::Get().ServeJson(kOrdersPath, {{"list", QJsonArray{Application("02150", "0")}}});
    QSignalSpy loaded(page.RecordView(), &CBaseRecordView::SigDataRows);
    // Entering the step makes the page load its row without being shown. The answer and the spy
    // are set up before it for that reason.
    CTradeStep::GetInstance()->SetCurStep(SubMenu_SubscribeHistory);
    ASSERT_TRUE(loaded.wait(30000));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        TradeBackEnd::Get().Serve(kCancelPath, c.reply);
        // The cancel requests add up over the cases, so each one waits for one more than it found.
        const int cancels = TradeBackEnd::Get().At(kCancelPath).size();
        RevokePopupWnd* popup = page.RecordView()->RevokePopup();
        QSignalSpy rows(page.RecordView(), &CBaseRecordView::SigDataRows);
        WidgetTest::ModalAnswerer answerer(WidgetTest::ModalAnswerer::Click("sureBtn"));
        page.RecordView()->slotViewClicked(page.RecordView()->Model()->index(0, 10));
        ASSERT_TRUE(answerer.WaitAnswered(1));
        EXPECT_FALSE(popup->isVisible()) << "closes once the request is sent";
        ASSERT_TRUE(TradeBackEnd::Get().WaitFor(kCancelPath, cancels + 1));
        const QMap<QString, QString> form = TradeBackEnd::Get().LastForm(kCancelPath);
        // The exchange goes out as HKEX and the symbol bare, not as the 02150.HK shown in the
        // table.
        EXPECT_EQ(form, (QMap<QString, QString>{{"token", RecordsTest::kLoginToken},
                                                {"tradeToken", RecordsTest::kTradeToken},
                                                {"exchange", "HKEX"},
                                                {"symbol", "02150"}}));
        OrderPrompt* notice = popup->Prompt();
        ASSERT_TRUE(QTest::qWaitFor([&] { return notice->isVisible(); }, 30000));
        EXPECT_EQ(notice->findChild<QLabel*>("label_text")->text(), c.notice);
        // wait returns whether the signal came. After a success it may take up to 30 seconds;
        // after a failure the 300 milliseconds must run out without one, so the return value has
        // to equal refreshed in both cases.
        EXPECT_EQ(rows.wait(c.refreshed ? 30000 : 300), c.refreshed);
        // Without this the notice, which stays for three seconds, could still be visible in the
        // next case and end its wait before the new answer has come.
        notice->hide();
    }
}

// Opens the page the way the trade window's menu does and checks that it takes the centre in place
// of the placeholder, at the cost of a single request.
TEST_F(SubscribeHistory, ReachedFromTheTradeWindowMenu)
{
    // Served before the window exists, because showing the window already sends a request for this
    // list.
    TradeBackEnd::Get().ServeJson(kOrdersPath, {{"list", QJsonArray{Application("02150", "0")}}});
    CTradeMainWindow window;
    auto* page = qobject_cast<SubscribeHistoryWnd*>(window.GetSubWidget(SubMenu_SubscribeHistory));
    ASSERT_NE(page, nullptr);
    // Watches from before the window is shown, so the answer to that first refresh cannot slip by
    // unseen.
    QSignalSpy own(page->RecordView(), &CBaseRecordView::SigDataRows);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // Shown, the window has its pages refresh, this one too: that request and its answer
    // come first.
    ASSERT_TRUE(TradeBackEnd::Get().WaitFor(kOrdersPath, 1));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !own.isEmpty(); }, 30000));
    // Taken only after the first refresh has been answered. Earlier, a request still on its way
    // could be counted as the one that opening the page sends.
    const int asked = TradeBackEnd::Get().At(kOrdersPath).size();
    QSignalSpy rows(page->RecordView(), &CBaseRecordView::SigDataRows);
    window.SltShowSubWidget(SubMenu_SubscribeHistory);
    ASSERT_TRUE(rows.wait(30000));
    EXPECT_EQ(window.GetCustomWidget(TradeMainLayout_Center), page);
    EXPECT_TRUE(page->isVisible());
    EXPECT_FALSE(window.Placeholder()->isVisible());
    EXPECT_EQ(page->RecordView()->Rows().size(), 1);
    QTest::qWait(100); // no second request follows
    EXPECT_EQ(TradeBackEnd::Get().At(kOrdersPath).size(), asked + 1) << "showing the page asks once";
}

// Opening 认购新股 from 认购记录 asks for the offers only: the records left behind are not
// asked for again.
TEST_F(SubscribeHistory, OpeningTheOfferPageRefreshesOnlyIt)
{
    TradeBackEnd::Get().ServeJson(kOrdersPath, {{"list", QJsonArray{Application("02150", "0")}}});
    TradeBackEnd::Get().ServeJson("/ipolists", {{"list", QJsonArray{}}});
    CTradeMainWindow window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    auto* history = qobject_cast<SubscribeHistoryWnd*>(window.GetSubWidget(SubMenu_SubscribeHistory));
    ASSERT_NE(history, nullptr);
    // Counts from before the history page is opened and is kept to the end: one signal in all
    // means that opening it filled the table and that leaving it did not fill it again.
    QSignalSpy rows(history->RecordView(), &CBaseRecordView::SigDataRows);
    window.SltShowSubWidget(SubMenu_SubscribeHistory);
    ASSERT_TRUE(rows.wait(30000));
    // Both baselines are taken with the history page loaded and just before the switch, so what is
    // added afterwards comes from opening the offer page.
    const int records = TradeBackEnd::Get().At(kOrdersPath).size();
    const int offers = TradeBackEnd::Get().At("/ipolists").size();

    window.SltShowSubWidget(SubMenu_SubscribeNew);
    ASSERT_TRUE(TradeBackEnd::Get().WaitFor("/ipolists", offers + 1));
    QTest::qWait(300); // nothing more is asked
    EXPECT_EQ(TradeBackEnd::Get().At("/ipolists").size(), offers + 1);
    // The offer page reads the applications once for its own rows; the page left is not asked for.
    EXPECT_EQ(TradeBackEnd::Get().At(kOrdersPath).size(), records + 1);
    EXPECT_EQ(rows.size(), 1);
}

class IpoStatus : public ::testing::Test
{
protected:
    static const QColor& Done()
    {
        static const QColor colour(QStringLiteral("#3C58BC"));
        return colour;
    }
    static const QColor& ToDo()
    {
        static const QColor colour(QStringLiteral("#1D2A59"));
        return colour;
    }
    static QColor TextColour(IpoStatusWidget& popup, const QString& name)
    {
        auto* label = popup.findChild<QLabel*>(name);
        // A style sheet reaches the palette only when the widget is polished, which Qt otherwise
        // puts off until it is shown. CaptionsAndDates does not show its popup, so without this
        // the palette could be out of date.
        label->ensurePolished();
        return label->palette().color(QPalette::WindowText);
    }
};

// The line and dots per step: the done part up to about half-way to the next dot, the rest
// in the to-do colour; nothing at all for a step outside 1 … 4.
TEST_F(IpoStatus, LineAndDotsPerStep)
{
    IpoStatusWidget popup;
    popup.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&popup));
    // Left edges of the four dots and, per step, the last x checked as done. Step 2 is done at 192
    // and to do from 194, so the dots read at 14 and 133 are done, those at 243 and 353 not.
    const int dots[] = {11, 130, 240, 350};
    const int doneEnd[] = {72, 192, 302, 350};
    for (int step = 1; step <= 4; ++step) {
        SCOPED_TRACE(step);
        popup.SetCurrentStep(step);
        // grab renders the popup at once with the step just set, so there is no need to wait for a
        // paint event.
        const QImage picture = popup.grab().toImage();
        EXPECT_TRUE(KestTest::HasColourAt(picture, {20, 95}, Done()));
        EXPECT_TRUE(KestTest::HasColourAt(picture, {doneEnd[step - 1], 95}, Done()));
        // At step 4 the done part reaches the last dot, and no stretch of the line is left to do.
        if (step < 4) {
            EXPECT_TRUE(KestTest::HasColourAt(picture, {doneEnd[step - 1] + 2, 95}, ToDo()));
            EXPECT_TRUE(KestTest::HasColourAt(picture, {349, 95}, ToDo()));
        }
        for (int dot = 0; dot < 4; ++dot)
            EXPECT_TRUE(KestTest::HasColourAt(picture, {dots[dot] + 3, 95}, dot < step ? Done() : ToDo())) << dot;
    }
    for (const int step : {0, 5}) {
        SCOPED_TRACE(step);
        popup.SetCurrentStep(step);
        const QImage picture = popup.grab().toImage();
        // The band covers y 90 to 99 over the full width, around the line's y of 95, so a stray
        // dot or piece of line would be counted.
        const QRect band(0, 90, picture.width(), 10);
        EXPECT_EQ(KestTest::CountColour(picture, band, Done()), 0);
        EXPECT_EQ(KestTest::CountColour(picture, band, ToDo()), 0);
    }
}

// Captions and dates bright up to the current step and grey after it; an unexpected step
// keeps the colours, and SetStep outside 1 … 4 changes nothing.
TEST_F(IpoStatus, CaptionsAndDates)
{
    IpoStatusWidget popup;
    EXPECT_EQ(popup.windowFlags(), Qt::Tool | Qt::FramelessWindowHint);
    EXPECT_EQ(popup.windowTitle(), QStringLiteral("中签进度"));
    EXPECT_EQ(popup.findChild<QWidget*>("IpoStatusWidget")->size(), QSize(370, 175));
    // Until SetStep is called, captions and dates show -- as a placeholder.
    for (int step = 1; step <= 4; ++step) {
        EXPECT_EQ(popup.findChild<QLabel*>(QStringLiteral("label_step%1").arg(step))->text(), "--");
        EXPECT_EQ(popup.findChild<QLabel*>(QStringLiteral("label_step%1_date").arg(step))->text(), "--");
    }
    // Only step 2 is in range. The calls for 5 and 0 must be dropped without a trace, which the
    // search for their caption confirms.
    popup.SetStep(2, QStringLiteral("扣除资金"), "2026-12-29");
    popup.SetStep(5, QStringLiteral("多余"), "2030-01-01");
    popup.SetStep(0, QStringLiteral("多余"), "2030-01-01");
    EXPECT_EQ(popup.findChild<QLabel*>("label_step2")->text(), QStringLiteral("扣除资金"));
    EXPECT_EQ(popup.findChild<QLabel*>("label_step2_date")->text(), "2026-12-29");
    EXPECT_FALSE(KestTest::ShowsText(&popup, QStringLiteral("多余")));

    const QColor caption("#FEFEFE");
    const QColor date("#F7FBFF");
    const QColor grey("#61676B");
    // The order counts: 2 sets the colours, and 0 and 5 must then leave them as they are. That is
    // why the limit below is 2 in all three passes.
    for (const int step : {2, 0, 5}) {
        SCOPED_TRACE(step);
        popup.SetCurrentStep(step);
        for (int i = 1; i <= 4; ++i) {
            EXPECT_EQ(TextColour(popup, QStringLiteral("label_step%1").arg(i)), i <= 2 ? caption : grey) << i;
            EXPECT_EQ(TextColour(popup, QStringLiteral("label_step%1_date").arg(i)), i <= 2 ? date : grey) << i;
        }
    }
    // Label 4 was grey until now, so this shows that the colours still follow a valid step after
    // the unexpected ones.
    popup.SetCurrentStep(4);
    EXPECT_EQ(TextColour(popup, "label_step4"), caption);
}

// Painting changes no style: an open popup, once painted, is not painted again while idle.
TEST_F(IpoStatus, IdlePopupDoesNotRepaint)
{
    IpoStatusWidget popup;
    popup.SetCurrentStep(3);
    // Attached before the popup is shown, so the very first paint is counted too.
    WidgetTest::PaintCounter counter(&popup, WidgetTest::PaintCounter::Children);
    popup.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&popup));
    ASSERT_TRUE(QTest::qWaitFor([&] { return counter.paints > 0; }));
    // Showing a window can take several paints. They must have died down before the count starts
    // again from 0, or they would be taken for idle repaints.
    ASSERT_TRUE(counter.Settle()) << "the open popup keeps painting";
    counter.paints = 0;
    QTest::qWait(400); // nothing paints while nothing changes
    EXPECT_EQ(counter.paints, 0);
    // The other half of the check: a popup that no longer painted at all would pass the idle part,
    // so a change from 3 to 2 has to bring a new paint.
    popup.SetCurrentStep(2);
    EXPECT_TRUE(QTest::qWaitFor([&] { return counter.paints > 0; }));
    EXPECT_GT(counter.paints, 0) << "a new step does repaint";

}

} // namespace
