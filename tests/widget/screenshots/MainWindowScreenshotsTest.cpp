#include "CDeployCfg.h"
#include "CLayoutDispatchCenter.h"
#include "CMainWindow.h"
#include "CPathMgr.h"
#include "CStepManager.h"
#include "CStyleSheet.h"
#include "MainFrameWidgetsSupport.h"
#include "Screenshot.h"
#include "SwitchUserPopuWnd.h"

#include <QApplication>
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

    static void Save(QWidget* widget, const char* name)
    {
        widget->show();
        QApplication::processEvents();
        EXPECT_FALSE(KestTest::SaveScreenshot(widget, QStringLiteral("widget"), QLatin1String(name)).isEmpty()) << name;
    }

    WidgetTest::ColourMode m_config; // a fresh per-user configuration, as after a first login
};

TEST_F(MainWindowScreenshots, MainStates)
{
    CMainWindow window(nullptr, CMainWindow::Tray::Unavailable);
    window.show();
    window.setGeometry(0, 0, 1280, 800);
    Save(&window, "main_window_quote_list");

    CStepManager::GetInstance()->GoStep(PageConf{1, 0, 2, 2, 3, 5});
    EXPECT_EQ(window.GetCustomWidget(QuoteCenter)->objectName(), QStringLiteral("StockDetailPage"));
    Save(&window, "main_window_stock_page");

    CStepManager::GetInstance()->GoStep(PageConf{2, 10, 2, 2, 3, 5});
    EXPECT_TRUE(window.IsWidgetHidden(HandicapRight));
    Save(&window, "main_window_tick_detail_handicap_hidden");
}

TEST_F(MainWindowScreenshots, SwitchUserPopup)
{
    SwitchUserPopuWnd popup;
    Save(&popup, "switch_user_popup");
}

} // namespace
