/*
 * Shows the settings menus and dialogs under the default style, saves pictures of them and checks
 * both the pictures and the live widgets. For a dialog, the test builds the widget, after an
 * UpdateWorld where version data matters, and Save shows it, waits for the layout and returns the
 * grabbed image. Later checks read that image at positions taken from the widget, so the widget
 * must not move or resize in between. The two menus are windows of their own and are painted by
 * hand into one image instead of going through Save.
 */
#include "AboutDlg.h"
#include "CClearCacheDialog.h"
#include "CNoUpdateDialog.h"
#include "CPreUpdateDialog.h"
#include "CSettings.h"
#include "CStyleSheet.h"
#include "ClientServeDlg.h"
#include "MainFrameWidgetsSupport.h"
#include "PopupPictureCheck.h"
#include "Screenshot.h"
#include "SystemConfig.h"
#include "UpdateWorld.h"

#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QRadioButton>

#include <gtest/gtest.h>

namespace {

class SettingsScreenshots : public ::testing::Test
{
protected:
    void SetUp() override { CStyleSheet::GetInstance()->SetStyle(EStyleSheet_Default); }
    // The style sheet belongs to the whole application, so it is cleared to keep it from reaching
    // later tests.
    void TearDown() override { qApp->setStyleSheet(QString()); }

    static QImage Save(QWidget* widget, const char* name)
    {
        widget->show();
        // The condition is never true, so the call waits out its limit and its result is ignored.
        WidgetTest::WaitUntil([] { return false; }, 100); // let the layout settle
        // The same image is saved and returned, so the checks judge exactly what the saved picture
        // shows.
        const QImage picture = widget->grab().toImage();
        EXPECT_FALSE(KestTest::SaveScreenshot(picture, QStringLiteral("widget"), QLatin1String(name)).isEmpty()) << name;
        return picture;
    }

    // The middle area, between the title strip and the button row.
    static QRect Middle(const QWidget* popup, bool buttons = true)
    {
        // For a popup 200 pixels high this gives rows 30 to 159 with a button row and rows 30 to
        // 199 without one.
        return QRect(0, 30, popup->width(), popup->height() - 30 - (buttons ? 40 : 0));
    }
};

QStringList ActionTexts(const QMenu* menu)
{
    // Separators are left out, so the expected lists name just the entries, in menu order.
    QStringList texts;
    for (const QAction* action : menu->actions()) {
        if (!action->isSeparator())
            texts << action->text();
    }
    return texts;
}

// Both menus as they stand on the screen: the help menu beside the main menu, its bottom
// on the lower edge of the "帮助" row.
TEST_F(SettingsScreenshots, MenusShowTheirEntriesWithTheHelpMenuBesideTheMain)
{
    CSettings settings;
    QMenu* main = settings.MainMenu();
    QMenu* help = settings.HelpMenu();
    settings.PopupMenu(QPoint(40, 560));
    ASSERT_TRUE(WidgetTest::WaitUntil([&] { return main->isVisible(); }));
    // The index counts the raw action list, separators included, so an action inserted before "帮助"
    // would shift it here and in the row check below.
    main->setActiveAction(main->actions().at(2));
    // The origin is not where the menu is expected to end up: the next wait succeeds only once it
    // stands to the right of the main menu's left edge.
    help->popup(QPoint(0, 0));
    ASSERT_TRUE(WidgetTest::WaitUntil([&] { return help->isVisible() && help->x() > main->x(); }));
    WidgetTest::WaitUntil([] { return false; }, 100);

    // Screen coordinates of both menus with a margin of 10; subtracting the top left corner turns
    // them into image coordinates, so the leftmost menu is painted at x = 10.
    const QRect area = main->geometry().united(help->geometry()).adjusted(-10, -10, 10, 10);
    QImage image(area.size(), QImage::Format_ARGB32);
    image.fill(QColor(0x0D, 0x0E, 0x14));
    QPainter painter(&image);
    painter.drawPixmap(main->pos() - area.topLeft(), main->grab());
    painter.drawPixmap(help->pos() - area.topLeft(), help->grab());
    // Painting has to be finished before the image is saved and read.
    painter.end();
    EXPECT_FALSE(KestTest::SaveScreenshot(image, QStringLiteral("widget"), QStringLiteral("settings_menus")).isEmpty());
    EXPECT_TRUE(KestTest::IsNotBlank(image));
    EXPECT_EQ(ActionTexts(main), QStringList({QStringLiteral("系统设置"), QStringLiteral("软件更新"), QStringLiteral("帮助")}));
    EXPECT_EQ(ActionTexts(help), QStringList({QStringLiteral("清除缓存"), QStringLiteral("联系客服"), QStringLiteral("建议/投诉"),
                                              QStringLiteral("帮助中心"), QStringLiteral("官网"), QStringLiteral("免责声明"),
                                              QStringLiteral("关于")}));
    // Side by side, the help menu's bottom on the "帮助" row's lower edge.
    EXPECT_GE(help->x(), main->geometry().right() - 2);
    // actionGeometry is relative to the menu, while the help menu's geometry is in screen
    // coordinates, so the row is moved by the menu's position before the two are compared.
    const QRect helpRow = main->actionGeometry(main->actions().at(2)).translated(main->pos());
    EXPECT_NEAR(help->geometry().bottom(), helpRow.bottom(), 1);
    // Both menus are drawn on the picture's page colour, not over it.
    EXPECT_TRUE(KestTest::HasColourAt(image, QPoint(2, 2), QColor(0x0D, 0x0E, 0x14)));
    // Each menu's own area is checked as well, since one painted menu would be enough to make the
    // whole image not blank.
    EXPECT_TRUE(KestTest::IsNotBlank(image.copy(QRect(main->pos() - area.topLeft(), main->size()))));
    EXPECT_TRUE(KestTest::IsNotBlank(image.copy(QRect(help->pos() - area.topLeft(), help->size()))));
    help->hide();
    main->hide();
}

TEST_F(SettingsScreenshots, SystemSettingsShowTheThreeGroupsWithTheChoicesMade)
{
    WidgetTest::ColourMode colours;
    auto* settings = new SystemConfig;
    // Chosen before the picture is taken, so the picture shows this choice.
    settings->findChild<QRadioButton*>(QStringLiteral("radio_totask"))->setChecked(true);
    const QImage picture = Save(settings, "system_config");
    KestPluginTest::ExpectPopupPicture(settings, picture, QStringLiteral("系统设置"),
                                       {QStringLiteral("确定"), QStringLiteral("取消")});
    // Starts at the lower edge of the title strip. Each name's top must not lie above the previous
    // one's bottom, so two widgets side by side on one row would fail, and the order of the names
    // matters.
    int previousBottom = 30;
    for (const char* name : {"label_startup", "check_startup", "label_exitmode", "radio_totask", "radio_exit",
                             "label_color", "radio_redup", "radio_greenup"}) {
        EXPECT_TRUE(KestTest::ChildShownWithin(settings, QLatin1String(name), Middle(settings))) << name;
        // One under the other, in this order.
        const QRect rect = KestTest::RectIn(settings->findChild<QWidget*>(QLatin1String(name)), settings);
        EXPECT_GE(rect.top(), previousBottom) << name;
        previousBottom = rect.bottom();
    }
    for (const char* text : {"开机启动:", "退出方式:", "涨跌颜色:", "开机时自动启动", "退出程序", "红涨 绿跌", "绿涨 红跌"})
        EXPECT_TRUE(KestTest::ShowsText(settings, QString::fromUtf8(text))) << text;
    EXPECT_TRUE(settings->findChild<QRadioButton*>(QStringLiteral("radio_totask"))->isChecked());
    // The test never sets this button, so this checks the choice the dialog came up with.
    EXPECT_TRUE(settings->findChild<QRadioButton*>(QStringLiteral("radio_redup"))->isChecked());
    settings->close();
}

TEST_F(SettingsScreenshots, AboutShowsTheVersionAndDateOfTheRelease)
{
    WidgetTest::UpdateWorld world; // the version file of a release
    AboutDlg about;
    const QImage picture = Save(&about, "about");
    // The empty list goes with Middle's false below: this popup is checked without a bottom button
    // row.
    KestPluginTest::ExpectPopupPicture(&about, picture, QStringLiteral("关于"), {});
    for (const char* name : {"image", "version", "versioncontent", "time", "timecontent"})
        EXPECT_TRUE(KestTest::ChildShownWithin(&about, QLatin1String(name), Middle(&about, false))) << name;
    EXPECT_TRUE(KestTest::ShowsText(&about, QStringLiteral("6.0.1.066"), true));
    EXPECT_TRUE(KestTest::ShowsText(&about, QStringLiteral("2026-12-01"), true));
    // The logo above the rows.
    const QRect logo = KestTest::RectIn(about.findChild<QWidget*>(QStringLiteral("image")), &about);
    // A visible label could still be empty, so the logo's pixels are checked too.
    EXPECT_TRUE(KestTest::IsNotBlank(picture.copy(logo)));
    EXPECT_LT(logo.bottom(), KestTest::RectIn(about.findChild<QWidget*>(QStringLiteral("version")), &about).top());
}

TEST_F(SettingsScreenshots, UpdatePromptAndHelpDialogsShowTheirTextsAndButtons)
{
    WidgetTest::UpdateWorld world;
    // The doubled backslash puts a backslash and an "n" into the text, the form a line break has
    // in JSON.
    world.Answer("normal", "7.0.0.001", "1. 新增牛人榜与Kest视角窗口\\n2. 优化行情刷新速度\\n3. 修复若干已知问题");
    // The answer must be set before the check, and the check must run before the prompt is built
    // to show the new version.
    WidgetTest::UpdateWorld::Manager()->CheckUpdate();
    CPreUpdateDialog prompt;
    const QImage update = Save(&prompt, "update_prompt");
    KestPluginTest::ExpectPopupPicture(&prompt, update, QStringLiteral("软件更新"), {});
    EXPECT_TRUE(KestTest::ShowsText(&prompt, QStringLiteral("7.0.0.001"), true));
    EXPECT_TRUE(KestTest::ShowsText(&prompt, QStringLiteral("优化行情刷新速度"), true));
    EXPECT_TRUE(KestTest::ShowsText(&prompt, QStringLiteral("立即更新")));
    EXPECT_TRUE(KestTest::ShowsText(&prompt, QStringLiteral("以后再说")));
    EXPECT_TRUE(KestTest::ChildShownWithin(&prompt, QStringLiteral("descText"), Middle(&prompt, false)));

    CNoUpdateDialog none;
    const QImage noUpdate = Save(&none, "no_update");
    KestPluginTest::ExpectPopupPicture(&none, noUpdate, QStringLiteral("软件更新"), {QStringLiteral("确定")});
    EXPECT_TRUE(KestTest::ShowsText(&none, QStringLiteral("没有发现新版本！")));
    EXPECT_TRUE(KestTest::ShowsText(&none, QStringLiteral("6.0.1.066"), true));

    // The dialog is only looked at; its button is never pressed here.
    CClearCacheDialog clear;
    const QImage clearCache = Save(&clear, "clear_cache");
    KestPluginTest::ExpectPopupPicture(&clear, clearCache, QStringLiteral("清除本地缓存"), {QStringLiteral("确定")});
    EXPECT_TRUE(KestTest::ChildShownWithin(&clear, QStringLiteral("clearCache"), Middle(&clear)));
    EXPECT_TRUE(KestTest::ShowsText(&clear, QStringLiteral("确定清除本地缓存并拉取最新数据？")));

    ClientServeDlg service;
    const QImage serve = Save(&service, "client_serve");
    KestPluginTest::ExpectPopupPicture(&service, serve, QStringLiteral("联系客服"), {});
    EXPECT_TRUE(KestTest::ChildShownWithin(&service, QStringLiteral("clientimg"), Middle(&service, false)));
    const QRect code = KestTest::RectIn(service.findChild<QWidget*>(QStringLiteral("clientimg")), &service);
    EXPECT_TRUE(KestTest::IsNotBlank(serve.copy(code)));
}

} // namespace
