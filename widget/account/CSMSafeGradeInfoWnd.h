#pragma once

#include "CUIInterface.h"
#include "kestwidget_export.h"

#include <QList>
#include <QWidget>

class QLabel;
class QPushButton;

// The ST account's risk panel on the account-information page: the risk grade, the margin
// usage and, while at risk, the warning. It always shows the ST observer's payload (account
// kind 3), whatever the current kind; "explain" opens the risk fields' explanations.
class KESTWIDGET_EXPORT CSMSafeGradeInfoWnd : public QWidget, public CUIInterface
{
    Q_OBJECT

public:
    explicit CSMSafeGradeInfoWnd(QWidget* parent = nullptr);
    ~CSMSafeGradeInfoWnd() override;

    void UpdateUI() override;

private:
    void ShowExplanation();

    QPushButton* m_explainBtn;
    QPushButton* m_safeBtn;
    QLabel* m_windValue;
    QList<QLabel*> m_tips;
};
