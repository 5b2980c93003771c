#include "AboutDlg.h"
#include "CClearCacheDialog.h"
#include "CNoUpdateDialog.h"
#include "CPreUpdateDialog.h"
#include "CSettings.h"
#include "CStyleSheet.h"
#include "ClientServeDlg.h"
#include "MainFrameWidgetsSupport.h"
#include "Screenshot.h"
#include "SystemConfig.h"
#include "UpdateWorld.h"

#include <QMenu>
#include <QPainter>
#include <QRadioButton>

#include <gtest/gtest.h>

namespace {

class SettingsScreenshots : public ::testing::Test
{
protected:
    void SetUp() override { CStyleSheet::GetInstance()->SetStyle(EStyleSheet_Default); }
    void TearDown() override { qApp->setStyleSheet(QString()); }

    static void Save(QWidget* widget, const char* name)
    {
        widget->show();
        WidgetTest::WaitUntil([] { return false; }, 100); // let the layout settle
        EXPECT_FALSE(KestTest::SaveScreenshot(widget, QStringLiteral("widget"), QLatin1String(name)).isEmpty()) << name;
    }
};

// Both menus as they stand on the screen: the help menu beside the main menu, its bottom
// on the lower edge of the "帮助" row.
TEST_F(SettingsScreenshots, Menus)
{
    CSettings settings;
    QMenu* main = settings.MainMenu();
    QMenu* help = settings.HelpMenu();
    settings.PopupMenu(QPoint(40, 560));
    ASSERT_TRUE(WidgetTest::WaitUntil([&] { return main->isVisible(); }));
    main->setActiveAction(main->actions().at(2));
    help->popup(QPoint(0, 0));
    ASSERT_TRUE(WidgetTest::WaitUntil([&] { return help->isVisible() && help->x() > main->x(); }));
    WidgetTest::WaitUntil([] { return false; }, 100);

    const QRect area = main->geometry().united(help->geometry()).adjusted(-10, -10, 10, 10);
    QImage image(area.size(), QImage::Format_ARGB32);
    image.fill(QColor(0x0D, 0x0E, 0x14));
    QPainter painter(&image);
    painter.drawPixmap(main->pos() - area.topLeft(), main->grab());
    painter.drawPixmap(help->pos() - area.topLeft(), help->grab());
    painter.end();
    EXPECT_FALSE(KestTest::SaveScreenshot(image, QStringLiteral("widget"), QStringLiteral("settings_menus")).isEmpty());
    help->hide();
    main->hide();
}

TEST_F(SettingsScreenshots, SystemSettings)
{
    WidgetTest::ColourMode colours;
    auto* settings = new SystemConfig;
    settings->findChild<QRadioButton*>(QStringLiteral("radio_totask"))->setChecked(true);
    Save(settings, "system_config");
    settings->close();
}

TEST_F(SettingsScreenshots, About)
{
    WidgetTest::UpdateWorld world; // the version file of a release
    AboutDlg about;
    Save(&about, "about");
}

TEST_F(SettingsScreenshots, UpdatePromptsAndHelpDialogs)
{
    WidgetTest::UpdateWorld world;
    world.Answer("normal", "7.0.0.001", "1. 新增牛人榜与Kest视角窗口\\n2. 优化行情刷新速度\\n3. 修复若干已知问题");
    WidgetTest::UpdateWorld::Manager()->CheckUpdate();
    CPreUpdateDialog prompt;
    Save(&prompt, "update_prompt");

    CNoUpdateDialog none;
    Save(&none, "no_update");

    CClearCacheDialog clear;
    Save(&clear, "clear_cache");

    ClientServeDlg service;
    Save(&service, "client_serve");
}

} // namespace
