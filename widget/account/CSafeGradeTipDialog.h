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

    // Shows the popup for the grade over its owner, modally without a nested event loop;
    // it goes when closed or with the owner. The owner's open popup, if any, shows the
    // grade instead of a second one. Returns the popup shown.
    static CSafeGradeTipDialog* Open(int grade, QWidget* owner);

    CSafeGradeTipWnd* Content() const { return m_content; }

public slots:
    void SltSureBtnClicked() override;
    void SltCancelBtnClicked() override;

private:
    CSafeGradeTipWnd* m_content;
};
