// Pictures of the trade page's account column with its financing prompt, and of the QR-code
// popup the prompt opens, under the default skin.
#include "CAccountWindow.h"
#include "CStyleSheet.h"
#include "FinancingMobileQrCode.h"
#include "Screenshot.h"
#include "TradeBackEnd.h"
#include "TradeFinancing.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class AccountWindowScreenshots : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Skin and login are in place before a test builds its window, so the pictures show the
        // skinned state from the first paint.
        CStyleSheet::GetInstance()->SetStyle(EStyleSheet_Default);
        WidgetTrade::TradeBackEnd::Get().StartTest(WidgetTrade::Account(0, "shot-token"));
    }
    // The style sheet belongs to the whole application and would otherwise still apply to tests
    // that run later.
    void TearDown() override { qApp->setStyleSheet(QString()); }

    // Counts the pixels that differ from the colour, each comparison adding 0 or 1. QRect's bottom
    // and right are the last row and column inside, hence the <=. A 174 by 174 area gives at most
    // 30276.
    static int PixelsOtherThan(const QImage& picture, const QRect& area, QColor colour)
    {
        int count = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                count += picture.pixelColor(x, y) != colour;
        return count;
    }
};

TEST_F(AccountWindowScreenshots, TheColumnWithTheFinancingPrompt)
{
    CAccountWindow window;
    window.resize(200, 360);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.SltShowFinancing(true);
    QPushButton* open = window.Financing()->OpenButton();
    // The size is waited for as well, since the checks need the button laid out at 96 by 28 and
    // not merely shown.
    EXPECT_TRUE(QTest::qWaitFor([&] { return open->isVisible() && open->size() == QSize(96, 28); }));
    ASSERT_TRUE(open->isVisible());
    EXPECT_EQ(open->size(), QSize(96, 28)) << "the skin's button picture";
    EXPECT_TRUE(window.HelpButton()->isVisible());
    EXPECT_EQ(window.HelpButton()->size(), QSize(14, 14));
    const QImage picture = window.grab().toImage();
    // The button's blue picture is drawn where the button is.
    const QPoint centre = open->mapTo(&window, QPoint(6, open->height() / 2));
    EXPECT_EQ(picture.pixelColor(centre), QColor(0x3D, 0x7E, 0xFF));
    EXPECT_FALSE(KestTest::SaveScreenshot(picture, QStringLiteral("widget"), QStringLiteral("trade-account-financing")).isEmpty());
}

TEST_F(AccountWindowScreenshots, TheQrCodePopup)
{
    FinancingMobileQrCode popup;
    popup.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&popup));
    QLabel* qr = popup.QrImage();
    EXPECT_TRUE(QTest::qWaitFor([&] { return qr->isVisible() && qr->size() == QSize(174, 174); }));

    ASSERT_TRUE(qr->isVisible());
    EXPECT_EQ(qr->size(), QSize(174, 174));
    EXPECT_TRUE(popup.TextLabel()->isVisible());
    const QImage picture = popup.grab().toImage();
    const QRect code(qr->mapTo(&popup, QPoint(0, 0)), qr->size());
    // A plain white area would give 0 here and a plain dark one 0 in the next check, so only a
    // picture with both colours passes the two.
    EXPECT_GT(PixelsOtherThan(picture, code, Qt::white), 1000) << "the code's modules";
    EXPECT_GT(PixelsOtherThan(picture, code, QColor(0x0F, 0x11, 0x16)), 1000) << "its white ground";
    EXPECT_FALSE(KestTest::SaveScreenshot(picture, QStringLiteral("widget"), QStringLiteral("trade-financing-qrcode")).isEmpty());
}

} // namespace
