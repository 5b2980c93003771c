/*
 * Checks the system settings dialog, the settings and help menus, and the about dialog against
 * configuration the tests write themselves. SettingsWorld must exist before the widgets that
 * depend on it: it redirects the configuration folder, writes a version file and undoes the
 * redirection when it goes. Confirm works the dialog like a user, and StoredSysCfg then reads the
 * cache afresh to see what was really saved. The help page tests rewrite the address file and
 * catch opened pages with a URL handler, or look for the message box that appears instead.
 */
#include "AboutDlg.h"
#include "CGetKestorInfo.h"
#include "CGlobalVar.h"
#include "CSettings.h"
#include "CMessageBox.h"
#include "CUrlCfg.h"
#include "CUserCache.h"
#include "CXdgAutostart.h"
#include "KestConfig.h"
#include "MainFrameWidgetsSupport.h"
#include "NavigateWnd.h"
#include "SystemConfig.h"
#include "UrlOpenProbe.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QDesktopServices>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

using WidgetTest::ColourMode;
using WidgetTest::WaitUntil;

namespace {

// A private user cache and autostart folder, with the version file of a release.
class SettingsWorld
{
public:
    // The order matters: the old folder is remembered before it is replaced, the private folder is
    // set before m_colours is built, and the version file is complete before CGetKestorInfo reads
    // it.
    SettingsWorld()
    {
        // Asked separately because a variable that is set but empty has to be restored as empty,
        // not removed.
        if (qEnvironmentVariableIsSet("XDG_CONFIG_HOME"))
            m_oldConfig = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_xdg.path()));
        m_colours.emplace();
        QFile ini(CPathMgr::ConfigFilePath(QStringLiteral("KestappCon.ini")));
        EXPECT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("[version]\nver=6.0.1.066\n[daytime]\nday=2026-12-01\n");
        // QFile buffers what is written; closing puts it on disk before the reload below.
        ini.close();
        CGetKestorInfo::GetInstance()->Reload();
    }
    // Undoes the constructor: m_colours goes while the private folder is still set, and the
    // environment is restored last. CGetKestorInfo outlives this object, so it is made to read
    // again.
    ~SettingsWorld()
    {
        m_colours.reset();
        CGetKestorInfo::GetInstance()->Reload();
        if (m_oldConfig)
            qputenv("XDG_CONFIG_HOME", *m_oldConfig);
        else
            qunsetenv("XDG_CONFIG_HOME");
    }

    // Autostart entries belong in the autostart folder under XDG_CONFIG_HOME, which points to
    // m_xdg while this object lives.
    QString AutostartFile() const { return m_xdg.filePath(QStringLiteral("autostart/KESTAPP.desktop")); }

    // What a new process would read from the cache file.
    static QJsonObject StoredSysCfg()
    {
        // Drops the values held in memory and reads them again. Otherwise a setting that was
        // changed but never saved would look stored.
        CUserCache::GetInstance()->Reset();
        CUserCache::GetInstance()->Init();
        QVariant exitMode, colorMode;
        CUserCache::GetInstance()->GetCfgValue(QStringLiteral("exit_mode"), exitMode, SYSCFG);
        CUserCache::GetInstance()->GetCfgValue(QStringLiteral("color_mode"), colorMode, SYSCFG);
        return {{"exit_mode", exitMode.toInt()}, {"color_mode", colorMode.toString()}};
    }

private:
    QTemporaryDir m_xdg;
    // Optional so that its life can start after XDG_CONFIG_HOME is switched and end before it is
    // switched back.
    std::optional<ColourMode> m_colours;
    // Empty when the variable was not set, in which case the destructor removes it.
    std::optional<QByteArray> m_oldConfig;
};

// A missing child is reported by name and null is returned. ASSERT_NE cannot be used here, because
// it needs a function that returns void.
template <class T>
T* Child(QWidget* parent, const char* name)
{
    T* child = parent->findChild<T*>(QLatin1String(name));
    EXPECT_NE(child, nullptr) << name;
    return child;
}

// Opens the dialog, sets it as asked and presses the button; waits until the dialog is gone.
struct Choice
{
    bool startup;
    bool toTray;
    const char* colour; // "red", "green" or null for leaving the colour as shown
};

// The dialog is made with new because it deletes itself after either button; the QPointer shows
// when that has happened.
void Confirm(const Choice& choice, const char* button = "sureBtn")
{
    QPointer<SystemConfig> dialog = new SystemConfig;
    dialog->show();
    Child<QCheckBox>(dialog, "check_startup")->setChecked(choice.startup);
    // Checking one radio button is enough, as the choices exclude each other.
    Child<QRadioButton>(dialog, choice.toTray ? "radio_totask" : "radio_exit")->setChecked(true);
    if (choice.colour)
        Child<QRadioButton>(dialog, QByteArray(choice.colour) == "red" ? "radio_redup" : "radio_greenup")->setChecked(true);
    Child<QPushButton>(dialog, button)->click();
    // click() runs its handlers before it returns, but the deletion comes later and needs the
    // event loop.
    EXPECT_TRUE(WaitUntil([&] { return dialog.isNull(); })) << "the dialog deletes itself";
}

TEST(SystemConfigTest, StoresAllThreeAndAnnouncesOnlyAColourChange)
{
    SettingsWorld world;
    // Counts over the whole test: 1 after the change to green, still 1 after a confirmation
    // without a colour and after a cancelled red, and 2 after the confirmed red.
    QSignalSpy colourChanges(CGlobalVar::GetInstance(), &CGlobalVar::changeColorMode);

    {
        // A new cache: no autostart, quit on close, red up.
        SystemConfig dialog;
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("系统设置"));
        EXPECT_FALSE(Child<QCheckBox>(&dialog, "check_startup")->isChecked());
        EXPECT_TRUE(Child<QRadioButton>(&dialog, "radio_exit")->isChecked());
        EXPECT_TRUE(Child<QRadioButton>(&dialog, "radio_redup")->isChecked());
        EXPECT_EQ(Child<QRadioButton>(&dialog, "radio_totask")->text(), QStringLiteral("最小化到任务栏通知区域，不退出程序 "));
    }

    Confirm({true, true, "green"});
    EXPECT_EQ(colourChanges.count(), 1);
    EXPECT_TRUE(CXdgAutostart::IsEnabled(QStringLiteral("KESTAPP")));
    QFile entry(world.AutostartFile());
    ASSERT_TRUE(entry.open(QIODevice::ReadOnly));
    // The entry has to name the client program by its full path, so that the desktop can start it.
    EXPECT_TRUE(entry.readAll().contains(QFile::encodeName(CPathMgr::ConfigFilePath(QStringLiteral("KestClient")))));
    EXPECT_EQ(KestConfig::getInstance()->getColorMode(), QStringLiteral("green_up"));
    // exit_mode 1 stands for minimising to the notification area, 0 for quitting.
    EXPECT_EQ(SettingsWorld::StoredSysCfg(), (QJsonObject{{"exit_mode", 1}, {"color_mode", "green_up"}}));

    {
        // What was stored is what the next dialog shows.
        SystemConfig dialog;
        EXPECT_TRUE(Child<QCheckBox>(&dialog, "check_startup")->isChecked());
        EXPECT_TRUE(Child<QRadioButton>(&dialog, "radio_totask")->isChecked());
        EXPECT_TRUE(Child<QRadioButton>(&dialog, "radio_greenup")->isChecked());
    }

    // Sure without a colour change stores the rest and announces nothing.
    Confirm({false, false, nullptr});
    EXPECT_EQ(colourChanges.count(), 1);
    // Clearing the check box removes the entry file rather than leaving a disabled one.
    EXPECT_FALSE(QFile::exists(world.AutostartFile()));
    EXPECT_EQ(SettingsWorld::StoredSysCfg(), (QJsonObject{{"exit_mode", 0}, {"color_mode", "green_up"}}));

    // Cancel stores nothing.
    Confirm({true, true, "red"}, "cancelBtn");
    EXPECT_EQ(colourChanges.count(), 1);
    EXPECT_FALSE(QFile::exists(world.AutostartFile()));
    EXPECT_EQ(SettingsWorld::StoredSysCfg(), (QJsonObject{{"exit_mode", 0}, {"color_mode", "green_up"}}));

    Confirm({false, false, "red"});
    EXPECT_EQ(colourChanges.count(), 2);
    EXPECT_EQ(SettingsWorld::StoredSysCfg(), (QJsonObject{{"exit_mode", 0}, {"color_mode", "red_up"}}));
}

TEST(SystemConfigTest, AnUnknownColourModeOrExitModeIsShownAsNeitherAndKeptOrMended)
{
    SettingsWorld world;
    // Neither value has a radio button of its own. The colour shows as no choice at all, while the
    // exit mode falls back to quitting.
    KestConfig::getInstance()->setColorMode(QStringLiteral("blue_up"));
    KestConfig::getInstance()->setExitMode(static_cast<ExitMode>(5));
    ASSERT_TRUE(KestConfig::getInstance()->SaveCfg());
    QSignalSpy colourChanges(CGlobalVar::GetInstance(), &CGlobalVar::changeColorMode);
    {
        SystemConfig dialog;
        EXPECT_FALSE(Child<QRadioButton>(&dialog, "radio_redup")->isChecked());
        EXPECT_FALSE(Child<QRadioButton>(&dialog, "radio_greenup")->isChecked());
        EXPECT_TRUE(Child<QRadioButton>(&dialog, "radio_exit")->isChecked());
    }
    QPointer<SystemConfig> dialog = new SystemConfig;
    // Confirming untouched choices stores exit mode 0 in place of 5, since quitting is checked.
    // With no colour checked, "blue_up" is kept and no change is announced. The click works
    // although the dialog was never shown.
    Child<QPushButton>(dialog, "sureBtn")->click();
    ASSERT_TRUE(WaitUntil([&] { return dialog.isNull(); }));
    EXPECT_EQ(colourChanges.count(), 0);
    EXPECT_EQ(SettingsWorld::StoredSysCfg(), (QJsonObject{{"exit_mode", 0}, {"color_mode", "blue_up"}}));
}

// Lists a menu's texts with "-" for each separator, so that one comparison covers entries, order
// and grouping.
QStringList Entries(const QMenu* menu)
{
    QStringList texts;
    for (const QAction* action : menu->actions())
        texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
    return texts;
}

TEST(SettingsMenuTest, ListsTheEntriesInOrder)
{
    CSettings settings;
    EXPECT_EQ(settings.MainMenu()->objectName(), QStringLiteral("settings"));
    EXPECT_EQ(settings.HelpMenu()->objectName(), QStringLiteral("settings"));
    EXPECT_EQ(Entries(settings.MainMenu()), (QStringList{"系统设置", "软件更新", "帮助"}));
    // The third entry opens the help menu as its submenu.
    EXPECT_EQ(settings.MainMenu()->actions().at(2)->menu(), settings.HelpMenu());
    EXPECT_EQ(Entries(settings.HelpMenu()),
              (QStringList{"清除缓存", "-", "联系客服", "建议/投诉", "-", "帮助中心", "官网", "免责声明", "关于"}));
    for (const QMenu* menu : {settings.MainMenu(), settings.HelpMenu()}) {
        EXPECT_TRUE(menu->windowFlags() & Qt::NoDropShadowWindowHint);
        for (const QAction* action : menu->actions())
            EXPECT_TRUE(action->shortcut().isEmpty());
    }
}

TEST(SettingsMenuTest, PopsUpAboveTheButtonAndLinesTheHelpMenuUpWithItsRow)
{
    CSettings settings;
    const QPoint anchor(300, 500);
    settings.PopupMenu(anchor);
    QMenu* main = settings.MainMenu();
    ASSERT_TRUE(WaitUntil([&] { return main->isVisible(); }));
    // The menu's bottom edge ends 10 pixels above the anchor. With a height of 90, for example,
    // its top would be at 500 - 90 - 10 = 400.
    EXPECT_EQ(main->pos(), QPoint(anchor.x(), anchor.y() - main->sizeHint().height() - 10));

    QMenu* help = settings.HelpMenu();
    // The starting point does not matter: the menu is expected to move itself to its place beside
    // the main menu.
    help->popup(QPoint(0, 0));
    // The left edge touches the main menu's right edge. Help is the third row, so its bottom lies
    // 2 * 30 + 30 = 90 pixels below the main menu's top, and the help menu's bottom edge lines up
    // with it. With the main menu at y 400 and a help menu 240 high, the top would be at 250.
    const QPoint expected(main->pos().x() + main->sizeHint().width(),
                          main->pos().y() + 2 * 30 + 30 - help->sizeHint().height());
    EXPECT_TRUE(WaitUntil([&] { return help->pos() == expected; })) << help->pos().x() << "," << help->pos().y();
    help->hide();
    main->hide();
}

TEST(SettingsMenuTest, TheNavigationBarsSettingsButtonPopsTheMenuUp)
{
    NavigateWnd bar;
    bar.resize(60, 600);
    bar.show();
    QPushButton* button = bar.findChild<QPushButton*>(QStringLiteral("SetupBtn"));
    ASSERT_NE(button, nullptr);
    ASSERT_NE(bar.Settings(), nullptr);
    button->click();
    QMenu* main = bar.Settings()->MainMenu();
    ASSERT_TRUE(WaitUntil([&] { return main->isVisible(); }));
    // The button's top left corner on the screen serves as the anchor, with the same gap of 10
    // pixels as in a direct PopupMenu call.
    const QPoint anchor = button->mapToGlobal(QPoint(0, 0));
    EXPECT_EQ(main->pos(), QPoint(anchor.x(), anchor.y() - main->sizeHint().height() - 10));
    main->hide();
}

// Finds windows by class name through the meta-object. Only visible ones count, so a dialog that
// is closed but not yet deleted is left out.
QList<QWidget*> TopLevels(const char* className)
{
    QList<QWidget*> found;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->inherits(className) && widget->isVisible())
            found << widget;
    return found;
}

TEST(SettingsMenuTest, SystemSettingsTwiceOpensTwoDialogs)
{
    SettingsWorld world;
    CSettings settings;
    QAction* entry = settings.MainMenu()->actions().at(0);
    // Both calls have to return with their dialog still open; a dialog that blocked its caller
    // would stop the test at the first one.
    entry->trigger();
    entry->trigger();
    QList<QWidget*> dialogs = TopLevels("SystemConfig");
    ASSERT_EQ(dialogs.size(), 2);
    for (QWidget* dialog : dialogs)
        dialog->close();
    EXPECT_TRUE(WaitUntil([] { return TopLevels("SystemConfig").isEmpty(); }));
}

// The addresses of "帮助中心" and "官网" in the configuration.
void SetHelpPages(const QString& support, const QString& website)
{
    // Replaces the whole file, so these two addresses are all it holds. It is closed before
    // CUrlCfg loads it, and without that load the menu would go on using the addresses read
    // earlier.
    QFile file(CPathMgr::ConfigFilePath(QStringLiteral("urlcfg.json")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(QJsonDocument(QJsonObject{{"support", support}, {"website", website}}).toJson());
    file.close();
    CUrlCfg::GetInstance()->LoadCfgFromFile();
}

// The open message boxes, which tell a page did not open.
QList<QWidget*> NotOpenedBoxes()
{
    // Closed boxes that still wait for deletion are not visible and so are not listed.
    QList<QWidget*> boxes;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (qobject_cast<CMessageBox*>(widget) && widget->isVisible())
            boxes << widget;
    return boxes;
}

QStringList NotOpenedTexts()
{
    QStringList texts;
    for (QWidget* box : NotOpenedBoxes())
        texts << Child<QLabel>(box, "content")->text();
    return texts;
}

// "帮助中心" and "官网" hand web pages to the system browser; an empty or local address is
// never handed on.
TEST(SettingsMenuTest, HelpPagesOpenOnlyWebAddresses)
{
    SettingsWorld world;
    WidgetTest::UrlOpenProbe probe;
    // The file scheme is caught too, so that a local address handed on by mistake would show up in
    // the probe.
    for (const char* scheme : {"http", "https", "file"})
        QDesktopServices::setUrlHandler(QLatin1String(scheme), &probe, "open");
    const auto setPages = &SetHelpPages;
    CSettings settings;
    // Separators count as actions: with those at 1 and 4, 帮助中心 is at 5 and 官网 at 6.
    QAction* support = settings.HelpMenu()->actions().at(5);
    QAction* website = settings.HelpMenu()->actions().at(6);
    ASSERT_EQ(support->text(), QStringLiteral("帮助中心"));

    setPages(QStringLiteral("https://help.kest.example/center?lang=zh"), QStringLiteral("http://www.kest.example/"));
    support->trigger();
    website->trigger();
    EXPECT_EQ(probe.opened, (QList<QUrl>{QUrl("https://help.kest.example/center?lang=zh"), QUrl("http://www.kest.example/")}));

    probe.opened.clear();
    // One address is empty and the other is a local file; neither may reach the probe.
    setPages(QString(), QStringLiteral("file:///etc/passwd"));
    support->trigger();
    website->trigger();
    EXPECT_TRUE(probe.opened.isEmpty());
    setPages(QString(), QString());
    // The handlers point to the local probe and have to be removed before it is destroyed.
    for (const char* scheme : {"http", "https", "file"})
        QDesktopServices::unsetUrlHandler(QLatin1String(scheme));
    // The refused addresses left boxes open, which a later test would otherwise count as its own.
    for (QWidget* box : NotOpenedBoxes())
        box->close();
}

// A help page that opens nothing is told, in a box that leaves the menu's caller running:
// with the address to open by hand when no browser takes it (the offscreen platform has
// none), or that the page cannot open when its address is none.
TEST(SettingsMenuTest, AHelpPageThatOpensNothingIsTold)
{
    SettingsWorld world;
    CSettings settings;
    QAction* support = settings.HelpMenu()->actions().at(5);
    const struct
    {
        const char* name;
        QString address;
        bool browser;
        QStringList told;
    } cases[] = {
        {"no browser", QStringLiteral("https://help.kest.example/center?lang=zh"), false,
         {QStringLiteral("未能打开浏览器，请在浏览器中访问：\nhttps://help.kest.example/center?lang=zh")}},
        {"no address", QString(), false, {QStringLiteral("该页面暂时无法打开")}},
        {"a browser", QStringLiteral("https://help.kest.example/"), true, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WidgetTest::UrlOpenProbe probe;
        // Only the browser case registers a handler; in the others nothing on this platform takes
        // the page.
        if (c.browser)
            QDesktopServices::setUrlHandler(QStringLiteral("https"), &probe, "open");
        SetHelpPages(c.address, QString());
        support->trigger();
        // The texts are compared as a whole list, so a second box fails the case too, and the
        // browser case must show none.
        EXPECT_EQ(NotOpenedTexts(), c.told);
        EXPECT_EQ(probe.opened.size(), c.browser ? 1 : 0);
        QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
        // Collected before closing, because NotOpenedBoxes no longer finds a closed box; only
        // these pointers can show that it was deleted. In the browser case the list is empty and
        // the wait ends at once.
        QList<QPointer<QWidget>> boxes;
        for (QWidget* box : NotOpenedBoxes())
            boxes << box;
        for (QWidget* box : NotOpenedBoxes())
            box->close();
        EXPECT_TRUE(WaitUntil([&] { return std::all_of(boxes.begin(), boxes.end(), [](const auto& b) { return b.isNull(); }); }))
            << "deleted once closed";
    }
    SetHelpPages(QString(), QString());
}

TEST(AboutDlgTest, ShowsTheVersionWithAVAndTheReleaseDate)
{
    SettingsWorld world;
    AboutDlg about;
    EXPECT_EQ(about.windowTitle(), QStringLiteral("关于"));
    EXPECT_EQ(Child<QLabel>(&about, "version")->text(), QStringLiteral("  版 本 号："));
    EXPECT_EQ(Child<QLabel>(&about, "versioncontent")->text(), QStringLiteral("V6.0.1.066"));
    EXPECT_EQ(Child<QLabel>(&about, "time")->text(), QStringLiteral("  发布日期："));
    EXPECT_EQ(Child<QLabel>(&about, "timecontent")->text(), QStringLiteral("2026-12-01"));
    EXPECT_TRUE(about.windowFlags() & Qt::Tool);
}

} // namespace
