/*
 * Draws the pay-in tips, the first-login steps and the account-opening status popup, and checks
 * texts, child positions and single pixels before saving each picture. The fixture first loads the
 * style sheet and a configuration with the service number, because the popups take their looks and
 * the hotline text from these singletons. The Shown helper settles the layout, so positions and
 * colours are read from a finished picture.
 */
#include "AccountEstablishStatus.h"
#include "CDeployCfg.h"
#include "CStyleSheet.h"
#include "CTradeSTCashInLoin.h"
#include "PictureCheck.h"
#include "STAccountPayTips.h"
#include "Screenshot.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using KestTest::ChildShownWithin;
using KestTest::HasColourAt;
using KestTest::IsNotBlank;
using KestTest::ShowsText;

class AccountPopupsScreenshots : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CStyleSheet::GetInstance()->SetStyle(EStyleSheet_Default);
        // The number given here is the one PayInTips looks for. A fatal failure in SetUp makes the
        // test body be skipped.
        ASSERT_TRUE(CDeployCfg::GetInstance()->LoadFromData(R"({"serviceHotline": "+852 2888 0000"})"));
    }
    // Both settings are process-wide, so they are undone for the tests that follow.
    void TearDown() override
    {
        qApp->setStyleSheet(QString());
        CDeployCfg::GetInstance()->Reset();
    }

    // Shows the popup with its layout settled and returns its picture.
    static QImage Shown(QWidget* popup)
    {
        popup->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(popup));
        // One layout pass may post requests for nested layouts; repeating it lets these arrive
        // before the grab.
        for (int pass = 0; pass < 3; ++pass) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            QApplication::processEvents();
        }
        return popup->grab().toImage();
    }
};

TEST_F(AccountPopupsScreenshots, PayInTips)
{
    const std::vector<CRspCashInfoST::StCashInfoST> rows = {
        {"收款银行", "香港上海汇丰银行有限公司", "(HSBC)"},
        {"账户名称", "Kest Securities Ltd - Client Account", ""},
        {"账户号码", "004-123-456789-001", "请填写完整号码"},
    };
    // The popup is made with new because it deletes itself after closing, so nothing may use the
    // pointer after the close at the end.
    auto* tips = new STAccountPayTips("汇款时请在附言中填写您的账户ID。\n到账后1个工作日内可用于交易。", rows);
    const QImage picture = Shown(tips);
    EXPECT_TRUE(IsNotBlank(picture));
    const QRect whole(QPoint(0, 0), picture.size());
    for (const char* name : {"titleText", "nametitle", "tips", "tips2", "line", "loginBtn"})
        EXPECT_TRUE(ChildShownWithin(tips, QLatin1String(name), whole)) << name;
    // Name and remark of a row share one value label, so three rows give three labels, not six.
    EXPECT_EQ(tips->findChildren<QLabel*>(QStringLiteral("value")).size(), 3);
    EXPECT_TRUE(ShowsText(tips, QStringLiteral("开户成功，立即入金！")));
    EXPECT_TRUE(ShowsText(tips, QStringLiteral("如有疑问，请联系客服：+852 2888 0000")));
    EXPECT_TRUE(ShowsText(tips, QStringLiteral("登录盛宝账户")));
    // The blue login button.
    const auto* button = tips->findChild<QPushButton*>(QStringLiteral("loginBtn"));
    // The sample point lies 4 pixels in from the button's left edge at half height, and is mapped
    // to popup coordinates because the picture covers the whole popup.
    EXPECT_TRUE(HasColourAt(picture, button->mapTo(tips, QPoint(4, button->height() / 2)), QColor(0x3F, 0x76, 0xCB), 4));
    EXPECT_FALSE(KestTest::SaveScreenshot(picture, QStringLiteral("widget"), QStringLiteral("account_st_pay_in_tips")).isEmpty());
    tips->close();
}

TEST_F(AccountPopupsScreenshots, FirstLoginSteps)
{
    CTradeSTCashInLoin popup;
    popup.setUserID(QStringLiteral("S6600012345"));
    popup.setEmail(QStringLiteral("demo2@example.invalid"));
    const QImage picture = Shown(&popup);
    EXPECT_EQ(picture.size(), QSize(363, 464));
    EXPECT_TRUE(IsNotBlank(picture));
    const QRect whole(QPoint(0, 0), picture.size());
    for (const char* name : {"labelNum1", "labelcontent1", "labelcontent5", "copyBtn", "labelcontent6", "setBtn",
                             "labelNum2", "labelcontent2", "loginBtn"})
        EXPECT_TRUE(ChildShownWithin(&popup, QLatin1String(name), whole)) << name;
    EXPECT_TRUE(ShowsText(&popup, QStringLiteral("S6600012345")));
    EXPECT_TRUE(ShowsText(&popup, QStringLiteral("(若已经设置，请直接登录)")));
    EXPECT_FALSE(KestTest::SaveScreenshot(picture, QStringLiteral("widget"), QStringLiteral("account_st_first_login")).isEmpty());
}

TEST_F(AccountPopupsScreenshots, OpeningStatus)
{
    // Status 2 and 3 share a button caption, so the colour of the last half line is what tells
    // them apart here.
    const struct
    {
        int status;
        const char* name;
        const char* button;
    } cases[] = {
        {1, "account_opening_status_1", "立即开户"},
        {2, "account_opening_status_2", "开户中"},
        {3, "account_opening_status_3", "开户中"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AccountEstablishStatus popup;
        popup.setOpenStatus(c.status);
        const QImage picture = Shown(&popup);
        EXPECT_TRUE(IsNotBlank(picture));
        const QRect whole(QPoint(0, 0), picture.size());
        for (const char* name : {"label_title", "label_begin", "label_doing", "label_finish", "label_msg", "label_id_pic",
                                 "label_wifi_text", "sureBtn"})
            EXPECT_TRUE(ChildShownWithin(&popup, QLatin1String(name), whole)) << name;
        EXPECT_TRUE(ShowsText(&popup, QString::fromUtf8(c.button)));
        // The style sheet's step colours: the first line half is always reached, the last
        // only for an opened account; the first step's ring is always reached.
        EXPECT_TRUE(HasColourAt(picture, {120, 111}, popup.lineHappened()));
        // The point at x 350 lies on the second half of the line to the last step, which among
        // these three statuses only 3 fills; at status 2 it is still unreached.
        EXPECT_TRUE(HasColourAt(picture, {350, 111}, c.status == 3 ? popup.lineHappened() : popup.lineUnhappened()));
        EXPECT_TRUE(HasColourAt(picture, {71, 111}, popup.ellipseHappened(), 8));
        // The step captions sit below their circles.
        EXPECT_GT(popup.findChild<QLabel*>(QStringLiteral("label_begin"))->mapTo(&popup, QPoint(0, 0)).y(), 119);
        EXPECT_FALSE(KestTest::SaveScreenshot(picture, QStringLiteral("widget"), QLatin1String(c.name)).isEmpty());
    }
}

} // namespace
