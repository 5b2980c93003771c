#include "CSettings.h"

#include "AboutDlg.h"
#include "CClearCacheDialog.h"
#include "CPreUpdateMgr.h"
#include "CUpdateManager.h"
#include "CUrlCfg.h"
#include "CWebLink.h"
#include "ClientServeDlg.h"
#include "ComplainDlg.h"
#include "DisclaimerMsg.h"
#include "SystemConfig.h"

#include <QMenu>
#include <QTimer>

#include <functional>
#include <map>

namespace {

// Row index of "帮助" in the main menu and the row height the style sheet gives.
constexpr int kHelpRow = 2;
constexpr int kRowHeight = 30;

struct Entry
{
    QString text;
    std::function<void()> action;
    bool separatorAfter = false;
};

template <class Dialog>
void RunModal()
{
    Dialog dialog;
    dialog.exec();
}

template <class Dialog>
void ShowModeless()
{
    (new Dialog)->show();
}

void CheckForUpdate()
{
    CUpdateManager* manager = CUpdateManager::GetInstance();
    manager->CheckUpdate();
    CPreUpdateMgr(manager).PreUpdate();
}

const std::map<int, Entry>& MainEntries()
{
    static const std::map<int, Entry> entries = {
        {0, {QStringLiteral("系统设置"), &ShowModeless<SystemConfig>}},
        {1, {QStringLiteral("软件更新"), &CheckForUpdate}},
        {2, {QStringLiteral("帮助"), nullptr}},
    };
    return entries;
}

const std::map<int, Entry>& HelpEntries()
{
    static const std::map<int, Entry> entries = {
        {0, {QStringLiteral("清除缓存"), &RunModal<CClearCacheDialog>, true}},
        {1, {QStringLiteral("联系客服"), &RunModal<ClientServeDlg>}},
        {2, {QStringLiteral("建议/投诉"), &RunModal<ComplainDlg>, true}},
        {3, {QStringLiteral("帮助中心"), [] { CWebLink::OpenInBrowser(CUrlCfg::GetInstance()->GetSupportUrl(), "CSettings"); }}},
        {4, {QStringLiteral("官网"), [] { CWebLink::OpenInBrowser(CUrlCfg::GetInstance()->GetWebsiteUrl(), "CSettings"); }}},
        {5, {QStringLiteral("免责声明"), &ShowModeless<DisclaimerMsg>}},
        {6, {QStringLiteral("关于"), &RunModal<AboutDlg>}},
    };
    return entries;
}

QMenu* NewMenu()
{
    auto* menu = new QMenu;
    menu->setObjectName(QStringLiteral("settings"));
    menu->setWindowFlags(menu->windowFlags() | Qt::NoDropShadowWindowHint);
    return menu;
}

void AddEntry(QMenu* menu, const Entry& entry)
{
    QAction* action = menu->addAction(entry.text);
    action->setShortcut(QKeySequence());
    QObject::connect(action, &QAction::triggered, action, entry.action);
}

} // namespace

CSettings::CSettings(QObject* parent)
    : QObject(parent)
    , m_mainMenu(NewMenu())
    , m_helpMenu(NewMenu())
{
    BuildMainMenu();
    BuildHelpMenu();
}

CSettings::~CSettings()
{
    m_mainMenu->deleteLater();
    m_helpMenu->deleteLater();
}

void CSettings::BuildMainMenu()
{
    for (const auto& [key, entry] : MainEntries()) {
        if (key == kHelpRow) {
            m_helpMenu->setTitle(entry.text);
            m_mainMenu->addMenu(m_helpMenu);
            connect(m_helpMenu, &QMenu::aboutToShow, this,
                    [this] { QTimer::singleShot(0, this, &CSettings::PlaceHelpMenu); });
        } else {
            AddEntry(m_mainMenu, entry);
        }
    }
}

void CSettings::BuildHelpMenu()
{
    for (const auto& [key, entry] : HelpEntries()) {
        AddEntry(m_helpMenu, entry);
        if (entry.separatorAfter)
            m_helpMenu->addSeparator();
    }
}

void CSettings::PlaceHelpMenu()
{
    const QPoint topLeft = m_mainMenu->mapToGlobal(QPoint(0, 0));
    m_helpMenu->move(topLeft.x() + m_mainMenu->sizeHint().width(),
                     topLeft.y() + kHelpRow * kRowHeight + kRowHeight - m_helpMenu->sizeHint().height());
}

void CSettings::PopupMenu(const QPoint& anchor)
{
    m_mainMenu->popup(QPoint(anchor.x(), anchor.y() - m_mainMenu->sizeHint().height() - 10));
}
