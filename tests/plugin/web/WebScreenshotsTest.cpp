/*
 * Shows the web popup in its light and its dark theme over a small served page, grabs each window
 * from the screen, stores the grab and judges it by counting colours in parts of it. The test
 * gives Save a predicate, and Save polls the screen until the predicate accepts a grab, so the
 * later checks run on a finished picture. The page's style and the checks are tied together: the
 * tag's #5C94EC and the white body are the colours counted, so a change to one needs the same
 * change to the other.
 */
#include "CStyleSheet.h"
#include "CWebPopUp.h"
#include "CWebView.h"
#include "PopupPictureCheck.h"
#include "Screenshot.h"
#include "WebFixture.h"

#include <QApplication>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>

#include <functional>

#include <gtest/gtest.h>

namespace {

const QByteArray kNewsPage = R"(<!DOCTYPE html><html><head><meta charset="utf-8"><style>
  body { margin: 0; padding: 16px 20px; font-family: "WenQuanYi Micro Hei", sans-serif; color: #333A42; background: #FFFFFF; }
  h1 { font-size: 18px; margin: 0 0 10px; }
  p { font-size: 13px; line-height: 1.6; margin: 0 0 8px; }
  .tag { display: inline-block; background: #5C94EC; color: #FFFFFF; font-size: 12px; padding: 2px 8px; border-radius: 3px; }
</style></head><body>
  <span class="tag">公告</span>
  <h1>港股通交易日历调整通知</h1>
  <p>因香港公众假期，港股通将于下周一暂停交易，恢复交易日期另行通知。</p>
  <p>如有疑问，请联系在线客服。</p>
</body></html>)";

class WebScreenshots : public WebFixture
{
protected:
    void SetUp() override
    {
        WebFixture::SetUp();
        CStyleSheet::GetInstance()->SetStyle(EStyleSheet_Default);
    }
    void TearDown() override
    {
        // The style sheet belongs to the application and not to a window, so it is emptied here,
        // or it would stay in force for later tests of the process.
        qApp->setStyleSheet(QString());
        WebFixture::TearDown();
    }

    // The page is drawn by the web engine's own process: take the pixels from the
    // screen once the window has been painted.
    // A loaded machine may paint later still: `drawn` says when the pixels are complete.
    static QImage Save(QWidget* window, const char* name,
                       const std::function<bool(const QImage&)>& drawn = {})
    {
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
        QImage picture;
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                // Each poll replaces the picture, so after a timeout the last grab is still stored
                // and can show what was on screen. Without a predicate the first grab is taken.
                picture = window->screen()->grabWindow(window->winId()).toImage();
                return !drawn || drawn(picture);
            },
            11500));

        EXPECT_FALSE(KestTest::SaveScreenshot(picture, QStringLiteral("plugin"), QLatin1String(name)).isEmpty());
        return picture;
    }
};

TEST_F(WebScreenshots, PopupShowsItsTitleAndThePageInBothThemes)
{
    ServeHtml(m_first, "/news", kNewsPage);
    // Indexed by the loop's bool: [0] holds the dark strip's colour, [1] the light one's.
    QColor titleStrips[2];
    for (const bool light : {true, false}) {
        SCOPED_TRACE(light);
        CWebPopUp popup(nullptr, light);
        popup.setTitleWnd(QStringLiteral("公告详情"));
        popup.resize(480, 300);
        popup.move(40, 40);
        popup.show();
        auto* view = popup.findChild<CWebView*>();
        ASSERT_NE(view, nullptr);
        // The spy records only what is emitted after it was made, so it has to exist before
        // ChangeUrl starts the load.
        QSignalSpy finished(view, &QWebEngineView::loadFinished);
        popup.ChangeUrl(m_first.url(QStringLiteral("/news")));
        ASSERT_TRUE(finished.wait(kWaitMs));
        // Moving the bottom edge up by half the height keeps the upper half, where the tag is.
        const QRect tagArea = KestTest::RectIn(view, &popup).adjusted(0, 0, 0, -view->height() / 2);
        const QRect viewArea = KestTest::RectIn(view, &popup);
        const QImage picture = Save(&popup, light ? "web_popup_light" : "web_popup_dark", [&](const QImage& shot) {
            return KestTest::CountColour(shot, tagArea, QColor(0x5C, 0x94, 0xEC), 16) > 100
                   && KestTest::CountColour(shot, viewArea, Qt::white, 4) > viewArea.width() * viewArea.height() / 2;
        });
        ASSERT_EQ(picture.size(), popup.size());
        KestPluginTest::ExpectPopupPicture(&popup, picture, QStringLiteral("公告详情"), {});
        // The page fills the area under the title strip: its white, its blue tag and its text.
        const QRect page = KestTest::RectIn(view, &popup);
        EXPECT_TRUE(KestTest::IsShownWithin(view, &popup, QRect(0, 30, popup.width(), popup.height() - 30)));
        // At 480 by 300 the page must cover more than 480 * 260 * 9 / 10 = 112320 pixels.
        EXPECT_GT(page.width() * page.height(), popup.width() * (popup.height() - 40) * 9 / 10);
        EXPECT_GT(KestTest::CountColour(picture, page, Qt::white, 4), page.width() * page.height() / 2);
        EXPECT_GT(KestTest::CountColour(picture, page.adjusted(0, 0, 0, -page.height() / 2), QColor(0x5C, 0x94, 0xEC), 16), 100);
        EXPECT_TRUE(KestTest::IsNotBlank(picture.copy(page.adjusted(0, 0, 0, -page.height() / 2))));
        // Row 15 is halfway down the 30 pixel strip that the page is required to stay below.
        titleStrips[light] = picture.pixelColor(popup.width() / 2, 15);
    }
    EXPECT_GT(titleStrips[1].lightness(), titleStrips[0].lightness() + 60) << "a light and a dark title strip";
}

} // namespace
