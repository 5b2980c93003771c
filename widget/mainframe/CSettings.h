#pragma once

#include "kestwidget_export.h"

#include <QObject>

class QMenu;
class QPoint;

// The menu of the navigation bar's settings button: "系统设置", "软件更新" and the help
// submenu "帮助" (cache, customer service, complaints, help centre, website, disclaimer,
// about).
class KESTWIDGET_EXPORT CSettings : public QObject
{
    Q_OBJECT

public:
    explicit CSettings(QObject* parent = nullptr);
    ~CSettings() override;

    // Pops the main menu up so that its bottom ends 10 px above the anchor (global).
    void PopupMenu(const QPoint& anchor);

    QMenu* MainMenu() const { return m_mainMenu; }
    QMenu* HelpMenu() const { return m_helpMenu; }

private:
    void BuildMainMenu();
    void BuildHelpMenu();
    void PlaceHelpMenu();

    QMenu* m_mainMenu;
    QMenu* m_helpMenu;
};
