/*
 * Brings up the order notices and popups, checks their texts and saves a picture of each. Notices
 * are reached through the whole request path: a reply is laid ready in the test back end, the
 * request is sent, and the event loop runs until the notice is visible. Popups are simply shown
 * and grabbed. Since a widget can be visible and still paint nothing, icons and middle areas are
 * also checked by counting the pixels that differ from their corner.
 */
#include "BusinessInfoWnd.h"
#include "BusinessPopupWnd.h"
#include "CGetTradeClientToken.h"
#include "CStyleSheet.h"
#include "IconLabel.h"
#include "ModalAnswerer.h"
#include "OrderPrompt.h"
#include "Screenshot.h"
#include "SendTradeReq.h"
#include "TradeBackEnd.h"
#include "TradeWarningWnd.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QPainter>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using namespace WidgetTrade;

// Pictures of the order notices and the order popups under the default skin.
class TradeNoticeScreenshots : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CStyleSheet::GetInstance()->SetStyle(EStyleSheet_Default);
        TradeBackEnd::Get().StartTest(Account(1, "tok", QStringLiteral("全球证券")));
        CGetTradeClientToken::GetInstance()->SetTradeClientToken("trade");
    }
    // The style sheet belongs to the whole application and would otherwise carry over into later
    // tests.
    void TearDown() override { qApp->setStyleSheet(QString()); }

    // A translucent notice drawn on the dark page it floats over.
    static QImage Over(QWidget* window, int margin = 24)
    {
        // The margin is added on both sides: a notice of 200 x 60 gives a picture of 248 x 108
        // with the notice at (24, 24). Positions inside the notice must be shifted by the same
        // margin to be found in the picture.
        QImage picture(window->size() + QSize(2 * margin, 2 * margin), QImage::Format_ARGB32);
        picture.fill(QColor(0x0D, 0x0E, 0x14));
        QPainter painter(&picture);
        painter.drawPixmap(margin, margin, window->grab());
        // The painter has to let go of the image before it is returned.
        painter.end();
        return picture;
    }

    static void Save(const QImage& picture, const char* name)
    {
        // An empty result from SaveScreenshot means that no picture was saved.
        EXPECT_FALSE(KestTest::SaveScreenshot(picture, QStringLiteral("widget"), QLatin1String(name)).isEmpty())
            << name;
    }

    // How many pixels of the picture differ from the colour: more than a few means
    // something was drawn there.
    static int PixelsOtherThan(const QImage& picture, const QRect& area, QColor colour)
    {
        // QRect's bottom and right are the last row and column inside it, hence <= in both loops:
        // an area of 10 x 10 visits 100 pixels. The area must lie within the picture, as a
        // position outside yields an invalid colour that would count as different.
        int count = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                count += picture.pixelColor(x, y) != colour;
        return count;
    }
};

TEST_F(TradeNoticeScreenshots, SuccessAndFailureNotices)
{
    // status and info make up the served reply, text is the notice expected from it. Status 0
    // gives the success line alone; 2001 gives the failure line, a line break and the reply's
    // info.
    const struct
    {
        const char* name;
        double status;
        const char* info;
        const char* text;
    } cases[] = {
        {"trade_notice_success", 0, "", "买入下单成功"},
        {"trade_notice_failure", 2001, "可用资金不足，请先入金", "买入下单失败\n可用资金不足，请先入金"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The reply must be in place before the order is sent.
        TradeBackEnd::Get().ServeJson("/orderAdd", {}, c.status, QString::fromUtf8(c.info));
        SendTradeReq sender;
        sender.OrderBuy("HKEX", "00700", 5, 100, 350.2);
        ASSERT_TRUE(QTest::qWaitFor([&] { return sender.ResultPrompt()->isVisible(); }, 30000));
        // Lets pending layout and paint events run before positions are measured.
        QApplication::processEvents();
        OrderPrompt* prompt = sender.ResultPrompt();
        auto* text = prompt->findChild<QLabel*>(QStringLiteral("label_text"));
        auto* icon = prompt->findChild<QLabel*>(QStringLiteral("label_icon"));
        EXPECT_EQ(text->text(), QString::fromUtf8(c.text));
        EXPECT_TRUE(text->isVisible());
        ASSERT_FALSE(icon->pixmap(Qt::ReturnByValue).isNull());
        // The text lies inside the notice, not cut at its edge.
        EXPECT_TRUE(prompt->rect().contains(text->geometry().translated(text->parentWidget()->pos())));
        const QImage picture = Over(prompt);
        Save(picture, c.name);
        // The label's position is relative to its parent, so the parent's position and the margin
        // of Over are added: a label at (10, 8) in a parent at (0, 0) is found at (34, 32). This
        // holds while the parent is a direct child of the prompt.
        const QRect iconArea = icon->geometry().translated(icon->parentWidget()->pos() + QPoint(24, 24));
        // The corner of the area serves as background colour, so an evenly filled area counts 0.
        EXPECT_GT(PixelsOtherThan(picture, iconArea, picture.pixelColor(iconArea.topLeft())), 20) << "no icon drawn";
    }
}

TEST_F(TradeNoticeScreenshots, BusinessPopups)
{
    BusinessPopupWnd question(nullptr);
    BusinessHkWnd hk(nullptr);
    BusinessGlobalWnd global(nullptr);
    TradeWarningWnd warning(nullptr);
    const struct
    {
        // The four classes are handled as plain widgets; what the loop relies on is the object
        // name of their button.
        QWidget* popup;
        const char* name;
        const char* button;
    } cases[] = {
        {&question, "business_popup_question", "开通"},
        {&hk, "business_popup_hk", "确定"},
        {&global, "business_popup_global", "确定"},
        {&warning, "trade_warning", "联系客服"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.popup->show();
        QApplication::processEvents();
        auto* sure = c.popup->findChild<QPushButton*>(QStringLiteral("sureBtn"));
        ASSERT_NE(sure, nullptr);
        EXPECT_TRUE(sure->isVisible());
        EXPECT_EQ(sure->text(), QString::fromUtf8(c.button));
        const QImage picture = c.popup->grab().toImage();
        Save(picture, c.name);
        // The middle area carries its text or picture.
        if (auto* middle = c.popup->findChild<QLabel*>(QStringLiteral("middContent"))) {
            EXPECT_TRUE(middle->isVisible());
            // mapTo gives the parent's origin in popup coordinates at any nesting depth. With the
            // parent at (0, 40) and the label at (20, 10), the area starts at (20, 50).
            const QRect area = middle->geometry().translated(middle->parentWidget()->mapTo(c.popup, QPoint()));
            EXPECT_GT(PixelsOtherThan(picture, area, picture.pixelColor(area.topLeft())), 50) << "middle is blank";
        }
        c.popup->hide();
    }
}

TEST_F(TradeNoticeScreenshots, UpgradeFailureNotice)
{
    // A dropped reply makes the upgrade request fail, which is what brings up the notice.
    TradeBackEnd::Get().Serve("/hsgt_Upgrade", KestTest::HttpReply::dropped());
    BusinessPopupWnd question(nullptr);
    {
        // The explanation comes up modally first; closing it lets the request go.
        WidgetTest::ModalAnswerer answerer;
        // The call blocks while its modal window is open, so the answerer must already exist. The
        // block ends it straight afterwards, before the wait for the notice.
        question.slotShowPopu();
    }
    IconLabel* notice = nullptr;
    // The test holds no pointer to the notice, so it looks for a visible IconLabel among the
    // top-level windows on each round of the wait.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* label = qobject_cast<IconLabel*>(widget); label && label->isVisible())
                notice = label;
        return notice != nullptr;
    }, 30000));
    QApplication::processEvents();
    EXPECT_EQ(notice->findChild<QLabel*>(QStringLiteral("label_text"))->text(), QStringLiteral("开通失败"));
    Save(Over(notice), "business_upgrade_failed");
    // After its moment the notice goes, and the request's handler with it.
    const QPointer<IconLabel> shown(notice);
    // QPointer becomes null when its object is destroyed, so this waits for the deletion and not
    // merely for the notice to be hidden.
    EXPECT_TRUE(QTest::qWaitFor([&] { return shown.isNull(); }, 10000));
}

} // namespace
