/*
 * Renders the subscription history page and its popups with fixed data, saves each picture under a
 * name, and checks texts and a few pixel colours in it. Each test shows a page of 1130 by 560,
 * waits until it is exposed and then fills it through Refresh with the applications the fixture
 * builds. BothTabs goes from the records to the revoked ones and on to an empty list; Popups opens
 * the progress popup from a table cell and drives the revoke popup and its notice directly.
 */
#include "CTradeTableView.h"
#include "IpoStatusWidget.h"
#include "OrderPrompt.h"
#include "PictureCheck.h"
#include "RevokePopupWnd.h"
#include "Screenshot.h"
#include "SubscribeHistoryTestSupport.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using namespace SubscribeHistoryTest;

class SubscribeHistoryScreenshots : public ::testing::Test
{
protected:
    static QImage Save(QWidget* widget, const char* name) { return RecordsTest::SavePicture(widget, name); }

    // Every result and both button states: allotted and financed, to be announced and
    // revocable, not allotted, cancelled.
    static QJsonArray Applications()
    {
        // The tests address these rows by position, so their order counts: BothTabs looks for the
        // gold text in row 1 (200 shares allotted), and Popups opens the progress of row 2, whose
        // process_status is 3.
        return {Application("02150", "0", {{"loan_amt", "35999.27"}, {"interest", "24.16"}, {"process_status", "1"}}),
                Application("09866", "1", {{"name", QStringLiteral("蔚来-SW")}, {"actual_qty", "200"},
                                           {"apply_qty", "1000"}, {"price", "39.00"}, {"apply_amt", "39393.10"},
                                           {"process_status", "4"}, {"allow_web_cancel", "N"}}),
                Application("06618", "2", {{"name", QStringLiteral("京东健康")}, {"apply_qty", "500"},
                                           {"price", "70.58"}, {"apply_amt", "35644.82"}, {"loan_amt", "32080.34"},
                                           {"interest", "21.53"}, {"process_status", "3"}, {"allow_web_cancel", "N"}}),
                Application("01810", "7", {{"name", QStringLiteral("小米集团-W")}, {"apply_qty", "1000"},
                                           {"price", "17.00"}, {"apply_amt", "17171.34"}, {"process_status", "0"},
                                           {"allow_web_cancel", "N"}})};
    }

    void SetUp() override { RecordsTest::StartAccount(0); }
    // The step is kept in a singleton and outlives the test. The test's own page is already
    // destroyed here, so setting the step back cannot make it ask for records.
    void TearDown() override { CTradeStep::GetInstance()->SetCurStep(SubMenu_Trade); }

    RecordsTest::DefaultSkin skin;
};

TEST_F(SubscribeHistoryScreenshots, BothTabs)
{
    SubscribeHistoryWnd page;
    page.resize(1130, 560);
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    ASSERT_TRUE(Refresh(page, Applications()));
    const QImage records = Save(&page, "subscribe_history_records");
    EXPECT_TRUE(KestTest::ChildShownWithin(&page, "btnWidget", {0, 0, 1130, 40}));
    // The hints must fit in the lowest 180 pixels of the page: 380 + 180 = 560.
    EXPECT_TRUE(KestTest::ChildShownWithin(&page, "bottomWidget", {0, 380, 1130, 180}));
    EXPECT_TRUE(KestTest::ShowsText(&page, QStringLiteral("认购申请提示:")));
    EXPECT_TRUE(KestTest::ShowsText(&page, QStringLiteral("中签200股")));
    EXPECT_TRUE(KestTest::ShowsText(&page, QStringLiteral("35,999.27 港元")));
    // The allotment in gold, the active tab in its colour.
    CTradeTableView* table = page.RecordView()->Table();
    // visualRect answers in viewport coordinates, but the picture is of the whole page, so the
    // cell is moved by the viewport's place in the page. Row 1, column 8 holds 中签200股.
    const QRect allotted =
        table->visualRect(table->model()->index(1, 8)).translated(table->viewport()->mapTo(&page, QPoint()));
    EXPECT_GT(KestTest::CountColour(records, allotted, QColor("#FFCE00"), 40), 10);
    const QRect tab = KestTest::RectIn(page.RecordTab(), &page);
    EXPECT_TRUE(KestTest::HasColourAt(records, tab.topLeft() + QPoint(3, 3), QColor("#54616B")));

    QTest::mouseClick(page.RevokeTab(), Qt::LeftButton);
    // The click has made the revoked tab the current one, so this fills that tab and leaves the
    // records alone.
    ASSERT_TRUE(Refresh(page, {Application("09988", "0", {{"name", QStringLiteral("阿里巴巴-SW")},
                                                          {"apply_qty", "100"},
                                                          {"price", "176.00"},
                                                          {"apply_amt", "17777.58"}})}));
    const QImage revoked = Save(&page, "subscribe_history_revoked");
    EXPECT_TRUE(KestTest::ShowsText(&page, QStringLiteral("已撤销")));
    EXPECT_TRUE(KestTest::ShowsText(&page, QStringLiteral("17,777.58 港元")));
    EXPECT_TRUE(KestTest::HasColourAt(revoked, KestTest::RectIn(page.RevokeTab(), &page).topLeft() + QPoint(3, 3),
                                      QColor("#54616B")));

    ASSERT_TRUE(Refresh(page, {}));
    Save(&page, "subscribe_history_revoked_empty");
    EXPECT_TRUE(KestTest::ShowsText(&page, QStringLiteral("暂无撤销记录")));
}

TEST_F(SubscribeHistoryScreenshots, Popups)
{
    SubscribeHistoryWnd page;
    page.resize(1130, 560);
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    ASSERT_TRUE(Refresh(page, Applications()));

    IpoStatusWidget* status = page.RecordView()->StatusPopup();
    page.RecordView()->slotViewClicked(page.RecordView()->Model()->index(2, 9));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(status));
    const QImage progress = Save(status, "subscribe_history_progress");
    EXPECT_TRUE(KestTest::ShowsText(status, QStringLiteral("中签结果")));
    EXPECT_TRUE(KestTest::ShowsText(status, QStringLiteral("2027-01-05")));
    // Step 3 is current, so the third dot, from x 240, is done and the fourth, from x 350, is
    // still to do. Each is read 3 pixels in, at 243 and 353.
    EXPECT_TRUE(KestTest::HasColourAt(progress, {243, 95}, QColor("#3C58BC")));
    EXPECT_TRUE(KestTest::HasColourAt(progress, {353, 95}, QColor("#1D2A59")));
    status->close();

    // A popup of the test's own, not the page's: ShowResult is handed the outcome directly, so the
    // failure notice needs no request to the back end.
    RevokePopupWnd popup;
    popup.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&popup));
    Save(&popup, "subscribe_history_revoke_popup");
    EXPECT_TRUE(KestTest::ShowsText(&popup, QStringLiteral("确定撤销该笔认购申请吗?")));
    EXPECT_TRUE(KestTest::ShowsText(&popup, QStringLiteral("确定")));
    EXPECT_TRUE(KestTest::ShowsText(&popup, QStringLiteral("取消")));

    popup.ShowResult(false, QStringLiteral("撤销"), QStringLiteral("错误码:2 该认购申请已截止"));
    QWidget* notice = popup.Prompt();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(notice));
    Save(notice, "subscribe_history_revoke_failed");
    EXPECT_TRUE(KestTest::ShowsText(notice, QStringLiteral("撤销失败\n错误码:2 该认购申请已截止")));
    notice->hide();
}

} // namespace
