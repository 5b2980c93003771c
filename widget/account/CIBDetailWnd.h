#pragma once

#include "AccountPayloads.h"
#include "AccountValueFormat.h"
#include "CBaseDetailWnd.h"
#include "kestwidget_export.h"
#include "ui_CBaseDetailWnd.h"

#include <array>

class QPushButton;

// The IB account's amounts, in the order its panels show them: the trade page's and the
// fast-trade window's.
using IBAmountRows = std::array<AccountAmountRow<IBAccountInfo>, 6>;
KESTWIDGET_EXPORT const IBAmountRows& IBAccountAmountRows();

// The trade page's figures of the IB account, headed by its risk grade ("AccountSafeBtn",
// which opens the risk tip). Its observer's first reply opens the tip by itself when the
// account is at risk; "arrearBtn" beside an arrears "有" leads to the account-information
// page.
class KESTWIDGET_EXPORT CIBDetailWnd : public CBaseDetailWnd
{
    Q_OBJECT

public:
    explicit CIBDetailWnd(QWidget* parent = nullptr);
    ~CIBDetailWnd() override;

    void UpdateUI() override;

    int SafeGrade() const { return m_grade; }

private:
    void ShowSafeGradeTip();

    Ui::CBaseDetailWnd m_ui;
    int m_grade = 0;
    QPushButton* m_safeBtn;
    QPushButton* m_arrearBtn;
};
