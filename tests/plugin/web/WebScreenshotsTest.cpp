#include "CStyleSheet.h"
#include "CWebPopUp.h"
#include "CWebView.h"
#include "Screenshot.h"
#include "WebFixture.h"

#include <QApplication>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>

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
        qApp->setStyleSheet(QString());
        WebFixture::TearDown();
    }

    // The page is drawn by the web engine's own process: take the pixels from the
    // screen once the window has been painted.
    static void Save(QWidget* window, const char* name)
    {
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
        QTest::qWait(1500);
        const QPixmap pixels = window->screen()->grabWindow(window->winId());
        EXPECT_FALSE(KestTest::SaveScreenshot(pixels.toImage(), QStringLiteral("plugin"), QLatin1String(name)).isEmpty());
    }
};

TEST_F(WebScreenshots, PopupWithAPageInBothThemes)
{
    ServeHtml(m_first, "/news", kNewsPage);
    for (const bool light : {true, false}) {
        CWebPopUp popup(nullptr, light);
        popup.setTitleWnd(QStringLiteral("公告详情"));
        popup.resize(480, 300);
        popup.move(40, 40);
        popup.show();
        auto* view = popup.findChild<CWebView*>();
        ASSERT_NE(view, nullptr);
        QSignalSpy finished(view, &QWebEngineView::loadFinished);
        popup.ChangeUrl(m_first.url(QStringLiteral("/news")));
        ASSERT_TRUE(finished.wait(kWaitMs));
        Save(&popup, light ? "web_popup_light" : "web_popup_dark");
    }
}

} // namespace
