#pragma once

#include "BasePopupWnd.h"
#include "kestwidget_export.h"

class CSafeGradeTipWnd;

// The modal account risk tip: the risk grade's name and what it means for the current
// account kind, with the ways out: "存入资金" to the deposit page, "了解详情" to the
// account-information page. Both close the popup.
class KESTWIDGET_EXPORT CSafeGradeTipDialog : public BasePopupWnd
{
    Q_OBJECT

public:
    explicit CSafeGradeTipDialog(QWidget* parent = nullptr);
    ~CSafeGradeTipDialog() override;

    // Fills the popup for a risk grade (0 … 3); a grade without an entry shows no texts.
    void SetSafeGrade(int grade);

    // Builds the popup for the grade, runs it modally and destroys it.
    static void Exec(int grade, QWidget* parent);

    CSafeGradeTipWnd* Content() const { return m_content; }

public slots:
    void SltSureBtnClicked() override;
    void SltCancelBtnClicked() override;

private:
    CSafeGradeTipWnd* m_content;
};
