// The web windows when their configured address is refused: the page area carries the
// reason, drawn by the web engine.
#include "CCustomService.h"
#include "CPCLiveWnd.h"
#include "CStyleSheet.h"
#include "CTokenPage.h"
#include "CWebView.h"
#include "Screenshot.h"
#include "WebFixture.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Configures both pages with a plain http address on another machine while logged in, so each
// window has to show the refusal text in place of its page.
class RefusedPageScreenshots : public WebFixture
{
protected:
    void SetUp() override
    {
        WebFixture::SetUp();
        CStyleSheet::GetInstance()->SetStyle(EStyleSheet_Default);
        ASSERT_TRUE(m_env->LogIn(m_first, "tok-1"));
        m_env->SetPages({{QStringLiteral("custon_service"), QStringLiteral("http://192.0.2.7/service")},
                         {QStringLiteral("pc_live"), QStringLiteral("http://192.0.2.7/live")}});
    }
    void TearDown() override
    {
        // The style sheet belongs to the application object and would otherwise carry over into
        // later tests of the process.
        qApp->setStyleSheet(QString());
        WebFixture::TearDown();
    }

    // The window rendered with the page's last frame in it, once the engine drew one. The
    // message's dark text lies on a light page, so the page area holds both.
    static void SaveAndProbe(QWidget* window, CWebView* view, const char* name)
    {
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        // The grab covers the whole window, so the view's area is converted to window coordinates.
        // Using it as pixel positions assumes a device pixel ratio of 1.
        const QRect page(view->mapTo(window, QPoint(0, 0)), view->size());
        QImage pixels;
        int light = 0;
        int dark = 0;
        // A finished load does not mean a drawn frame, so each poll grabs the window again and
        // counts from zero. The last grab is the one saved.
        EXPECT_TRUE(QTest::qWaitFor([&] {
            pixels = window->grab().toImage();
            light = 0;
            dark = 0;
            // Every second pixel in both directions is sampled, about a quarter of the area. Grey
            // values from 160 to 200 count as neither light nor dark.
            for (int y = page.top(); y < page.bottom(); y += 2) {
                for (int x = page.left(); x < page.right(); x += 2) {
                    const int value = qGray(pixels.pixel(x, y));
                    light += value > 200;
                    dark += value < 160;
                }
            }
            return light > 1000 && dark > 20;
        }, 15000));
        EXPECT_FALSE(KestTest::SaveScreenshot(pixels, QStringLiteral("widget"), QLatin1String(name)).isEmpty());

        EXPECT_GT(light, 1000) << "the page area is no light page";
        EXPECT_GT(dark, 20) << "no text drawn in the page area";
    }
};

TEST_F(RefusedPageScreenshots, CustomerServiceAndLiveWindowsSayWhyThePageIsNotShown)
{
    CCustomService service;
    service.move(20, 20);
    auto* serviceView = service.findChild<CWebView*>();
    QSignalSpy serviceLoaded(serviceView, &QWebEngineView::loadFinished);
    service.ShowService();
    ASSERT_TRUE(serviceLoaded.wait(kWaitMs));
    EXPECT_EQ(PageText(*serviceView), CTokenPage::UnsafeAddressText());
    EXPECT_EQ(service.windowTitle(), QStringLiteral("客服"));
    SaveAndProbe(&service, serviceView, "custom_service_refused_address");
    // The live window is moved to the same position, so this one is taken off the screen first.
    service.hide();

    CPCLiveWnd live;
    live.resize(900, 560);
    live.move(20, 20);
    QSignalSpy liveLoaded(live.View(), &QWebEngineView::loadFinished);
    live.Show();
    ASSERT_TRUE(liveLoaded.wait(kWaitMs));
    EXPECT_EQ(PageText(*live.View()), CTokenPage::UnsafeAddressText());
    SaveAndProbe(&live, live.View(), "live_window_refused_address");
}

} // namespace
