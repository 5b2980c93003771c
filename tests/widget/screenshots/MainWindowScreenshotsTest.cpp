#include "CDeployCfg.h"
#include "CLayoutDispatchCenter.h"
#include "CMainWindow.h"
#include "CPathMgr.h"
#include "CStatusBarWindow.h"
#include "CStepManager.h"
#include "CStyleSheet.h"
#include "CTitleWindow.h"
#include "MainFrameWidgetsSupport.h"
#include "NavigateWnd.h"
#include "PopupPictureCheck.h"
#include "Screenshot.h"
#include "SwitchUserPopuWnd.h"

#include <QApplication>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The main window's states at 1280 x 800: the centre and handicap areas hold the plain
// placeholders of the pages that come later, so the pictures show the five-area frame.
class MainWindowScreenshots : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CDeployCfg::GetInstance()->Reset();
        CStyleSheet::GetInstance()->SetStyle(EStyleSheet_Default);
        CStepManager::GetInstance()->ResetStep();
    }

    void TearDown() override
    {
        qApp->setStyleSheet(QString());
        CStepManager::GetInstance()->ResetStep();
    }

    static QImage Save(QWidget* widget, const char* name)
    {
        widget->show();
        QApplication::processEvents();
        const QImage picture = widget->grab().toImage();
        EXPECT_FALSE(KestTest::SaveScreenshot(picture, QStringLiteral("widget"), QLatin1String(name)).isEmpty()) << name;
        EXPECT_TRUE(KestTest::IsNotBlank(picture)) << name;
        return picture;
    }

    // The five areas at 1280 x 800: the title bar across the top (30 px), the navigation
    // bar down the left (58 px), the status bar along the bottom right of it (30 px), the
    // handicap area (330 px, when shown) on the right and the page between; the chrome's
    // bars in theirs.
    static void ExpectAreas(CMainWindow& window, bool handicap)
    {
        ASSERT_EQ(window.size(), QSize(1280, 800));
        const int pageWidth = 1280 - 58 - (handicap ? 330 : 0);
        const struct
        {
            const char* area;
            QRect rect;
        } areas[] = {
            {"TitleTop", QRect(0, 0, 1280, 30)},          {"NaviLeft", QRect(0, 30, 58, 770)},
            {"QuoteCenter", QRect(58, 30, pageWidth, 740)}, {"HandicapRight", QRect(950, 30, 330, 740)},
            {"StatusBottom", QRect(58, 770, 1222, 30)},
        };
        for (const auto& a : areas) {
            SCOPED_TRACE(a.area);
            const QWidget* area = window.findChild<QWidget*>(QLatin1String(a.area));
            ASSERT_NE(area, nullptr);
            if (a.rect.left() == 950 && !handicap) {
                EXPECT_FALSE(area->isVisible());
                continue;
            }
            EXPECT_EQ(KestTest::RectIn(area, &window), a.rect);
        }
        EXPECT_TRUE(KestTest::IsShownWithin(window.findChild<CTitleWindow*>(), &window, areas[0].rect));
        EXPECT_TRUE(KestTest::IsShownWithin(window.findChild<NavigateWnd*>(), &window, areas[1].rect));
        EXPECT_TRUE(KestTest::IsShownWithin(window.findChild<CStatusBarWindow*>(), &window, areas[4].rect));
    }

    WidgetTest::ColourMode m_config; // a fresh per-user configuration, as after a first login
};

TEST_F(MainWindowScreenshots, MainStatesShowTheFiveAreasWithTheChromeInPlace)
{
    CMainWindow window(nullptr, CMainWindow::Tray::Unavailable);
    window.show();
    window.setGeometry(0, 0, 1280, 800);
    Save(&window, "main_window_quote_list");
    ExpectAreas(window, true);

    CStepManager::GetInstance()->GoStep(PageConf{1, 0, 2, 2, 3, 5});
    EXPECT_EQ(window.GetCustomWidget(QuoteCenter)->objectName(), QStringLiteral("StockDetailPage"));
    Save(&window, "main_window_stock_page");
    ExpectAreas(window, true);

    CStepManager::GetInstance()->GoStep(PageConf{2, 10, 2, 2, 3, 5});
    EXPECT_TRUE(window.IsWidgetHidden(HandicapRight));
    Save(&window, "main_window_tick_detail_handicap_hidden");
    ExpectAreas(window, false);
}

TEST_F(MainWindowScreenshots, SwitchUserPopupAsksBeforeTheRestart)
{
    SwitchUserPopuWnd popup;
    const QImage picture = Save(&popup, "switch_user_popup");
    KestPluginTest::ExpectPopupPicture(&popup, picture, QStringLiteral("温馨提示"),
                                       {QStringLiteral("确定"), QStringLiteral("取消")});
    EXPECT_TRUE(KestTest::ShowsText(&popup, QStringLiteral("切换后会重启客户端，是否确认切换？")));
    EXPECT_TRUE(KestPluginTest::ShowsReadableText(&popup, picture, QStringLiteral("切换后会重启客户端，是否确认切换？")));
}

} // namespace
