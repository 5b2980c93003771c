#pragma once

#include "CUIInterface.h"
#include "kestwidget_export.h"
#include "ui_CBaseDetailWnd.h"

#include <QPointer>
#include <QWidget>

class CSTAccountObserver;
class QLabel;
class QPushButton;

// The ST account's risk strip on the trade page: the risk grade ("AccountSafeBtn", which
// opens the risk tip) and the margin usage. Shows the figures of its account kind's current
// observer, as the column beside it does, and opens the tip by itself after the first reply
// of the observer that existed when it was built, when the account is at risk.
class KESTWIDGET_EXPORT CSTSafeGradeWnd : public QWidget, public CUIInterface
{
    Q_OBJECT

public:
    explicit CSTSafeGradeWnd(QWidget* parent = nullptr);
    ~CSTSafeGradeWnd() override;

    void UpdateUI() override;

    int SafeGrade() const { return m_grade; }

private:
    void ShowSafeGradeTip();

    Ui::CBaseDetailWnd m_ui;
    const int m_kind;
    int m_grade = 0;
    QPushButton* m_safeBtn;
    QLabel* m_value;
    QPointer<CSTAccountObserver> m_observer;
};
