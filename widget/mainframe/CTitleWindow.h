#pragma once

#include "CTitleWnd.h"
#include "kestwidget_export.h"

#include <QString>

class QHBoxLayout;
class QKeyEvent;
class QLabel;
class QPushButton;
class QTimer;
class SearchBox;

// The quote main window's title bar: the window buttons of CTitleWnd plus a back button
// through the page steps, a refresh button that asks every quote view to refresh, the
// stock search box and the application icon. For users whose quotes must be refreshed by
// hand (login level "1") the refresh button turns red 10 s after the last refresh.
class KESTWIDGET_EXPORT CTitleWindow : public CTitleWnd
{
    Q_OBJECT

public:
    explicit CTitleWindow(QWidget* parent = nullptr);

    // A key the main window's key filter passed on: digits and letters are appended to the
    // search box ("a" arrives as "A"), so that typing anywhere starts a search.
    void InputSearchKey(QKeyEvent* event);

    // The reminder's period, 10000 ms unless a test shortens it; a running reminder
    // restarts with the new period.
    void SetReminderInterval(int milliseconds);

public slots:
    void showQuote(QString sMarket, QString sCode, QString sName, QString sExchange);
    void StepBack();
    void slotRefresh();
    void slotRefreshRed();
    void slotTimeOut();

private:
    QWidget* m_buttons;
    QHBoxLayout* m_buttonLayout;
    QPushButton* m_backBtn;
    QPushButton* m_refreshBtn;
    QPushButton* m_refreshRedBtn;
    SearchBox* m_searchEdit;
    QLabel* m_appIcon;
    QTimer* m_reminder;
    bool m_reminderUsed = false;
    int m_reminderMs = 10000;
};
