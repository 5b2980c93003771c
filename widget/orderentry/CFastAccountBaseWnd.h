#pragma once

#include "CUIInterface.h"
#include "kestwidget_export.h"

#include <QPointer>
#include <QWidget>

class CBaseAccountObserver;
class QLabel;
class QPushButton;

// The summary strip of the fast-trade panel's account tab: trade account name, account type
// and number from the login reply; with the account observer's data the safety grade (ST
// and margin accounts) and, for the ST account, the risk value. Registered with
// CAccountObserverCenter for its account kind while it lives.
class KESTWIDGET_EXPORT CFastAccountBaseWnd : public QWidget, public CUIInterface
{
    Q_OBJECT

public:
    explicit CFastAccountBaseWnd(QWidget* parent = nullptr);
    ~CFastAccountBaseWnd() override;

    void UpdateUI() override;

private:
    void ShowLoginTexts();
    void ShowGrade(int grade);

    int m_kind = -1;
    int m_safeGrade = 0;
    QPointer<CBaseAccountObserver> m_observer;

    QLabel* m_name = nullptr;
    QLabel* m_type = nullptr;
    QLabel* m_num = nullptr;
    QLabel* m_safeName = nullptr;
    QPushButton* m_safe = nullptr;
    QLabel* m_windName = nullptr;
    QLabel* m_wind = nullptr;
};
