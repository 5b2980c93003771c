/*
 * Fills the account risk popup for a grade and turns its two buttons into page changes. Open takes
 * the owner's existing popup or makes one, SetSafeGrade writes the texts and style properties into
 * the content widget, and only then is the popup shown. Each button slot announces its page
 * through CGlobalSignal and closes the popup.
 */
#include "CSafeGradeTipDialog.h"

#include "AccountTables.h"
#include "AccountValueFormat.h"
#include "CGlobalSignal.h"
#include "CSafeGradeTipWnd.h"
#include "CUserMngCenter.h"
#include "NoticeSupport.h"
#include "TradeDefinitions.h"

#include <QLabel>
#include <QPushButton>

CSafeGradeTipDialog::CSafeGradeTipDialog(QWidget* parent)
    : BasePopupWnd(parent, true), m_content(new CSafeGradeTipWnd(this))
{
    setWindowFlags(windowFlags() | Qt::Tool);
    // The first text belongs to SltSureBtnClicked and the second to SltCancelBtnClicked, so the
    // order must match those slots.
    setBtnText({QStringLiteral("存入资金"), QStringLiteral("了解详情")});
    setTitleWnd(QStringLiteral("账户风险提示"));
    addMidWidget(m_content);
    setFixedSize(340, 243);
}

CSafeGradeTipDialog::~CSafeGradeTipDialog() = default;

void CSafeGradeTipDialog::SetSafeGrade(int grade)
{
    const QString gradeText = QString::number(grade);
    SetStyleProperty(m_content->ui.safeBtn, "_safe_grade", gradeText);
    m_content->ui.textLbe->setText(GetMapValue(SafeGradeNames, grade));
    SetStyleProperty(m_content->ui.textLbe, "_safe_grade", gradeText);
    const int kind = CUserMngCenter::GetInstance()->GetUserInfoInCurrBroker().broker_type;
    // Two lookups: the broker kind picks a table, the grade picks its text. A kind without a table
    // gives null here and an empty description.
    const TradeTextTable* tips = GetMapValue(SafeGradeTipsByBroker, kind);
    m_content->ui.descText->setText(tips ? GetMapValue(*tips, grade) : QString());
    SetStyleProperty(m_content->ui.descText, "_safe_grade", gradeText);
}

CSafeGradeTipDialog* CSafeGradeTipDialog::Open(int grade, QWidget* owner)
{
    // The tip also opens by itself on an account reply: one per owner, however many come.
    CSafeGradeTipDialog* dialog =
        owner ? owner->findChild<CSafeGradeTipDialog*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
    // A null owner cannot be searched, so each such call makes a new popup.
    if (!dialog)
        dialog = new CSafeGradeTipDialog(owner);
    dialog->SetSafeGrade(grade);
    KestNotice::ShowModal(dialog);
    return dialog;
}

void CSafeGradeTipDialog::SltSureBtnClicked()
{
    emit CGlobalSignal::GetInstance()->Signal_ChangeTradeMenu(SubMenu_InMoney);
    close();
}

void CSafeGradeTipDialog::SltCancelBtnClicked()
{
    emit CGlobalSignal::GetInstance()->Signal_ChangeTradeMenu(SubMenu_AccountInfo);
    close();
}
