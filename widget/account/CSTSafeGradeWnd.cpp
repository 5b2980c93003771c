/*
 * Shows the risk grade and usage, and opens the tip dialog on a click or on the observer's signal.
 * UpdateUI is the one place that sets m_grade, and the dialog, the signal handler and SafeGrade()
 * all read it from there. The account kind is fixed at construction, so registering, reading and
 * unregistering agree even if the current broker changes later.
 */
#include "CSTSafeGradeWnd.h"

#include "AccountPayloads.h"
#include "AccountTables.h"
#include "AccountValueFormat.h"
#include "CAccountObserverCenter.h"
#include "CGlobalVar.h"
#include "CSTAccountObserver.h"
#include "CSafeGradeTipDialog.h"
#include "CToolTipCenter.h"
#include "CUserMngCenter.h"
#include "TradeDefinitions.h"

#include <QLabel>
#include <QPushButton>

namespace {
constexpr int kTradeMainWindow = 1;
}

CSTSafeGradeWnd::CSTSafeGradeWnd(QWidget* parent)
    : QWidget(parent),
      m_kind(CUserMngCenter::GetInstance()->GetUserInfoInCurrBroker().broker_type),
      m_safeBtn(new QPushButton(this)),
      m_value(new QLabel(this))
{
    m_ui.setupUi(this);
    m_ui.line->setObjectName(QStringLiteral("horLine"));
    CAccountObserverCenter* center = CAccountObserverCenter::GetInstance();
    // Possible before the layouts are filled, since the button and value label that UpdateUI
    // writes to already exist from the initialiser list.
    center->RegisterPanel(m_kind, this);
    // Null when the kind's observer is of another class; the strip then opens the tip only on a
    // click.
    m_observer = qobject_cast<CSTAccountObserver*>(center->GetObserver(m_kind));

    for (const int field : {AccountField_RiskGrade, AccountField_RiskValue}) {
        auto* name = new QLabel(GetMapValue(AccountFieldCaptions, field), this);
        name->setObjectName(QStringLiteral("name"));
        m_ui.verLayoutName->addWidget(name);
    }
    m_safeBtn->setObjectName(QStringLiteral("AccountSafeBtn"));
    m_safeBtn->setCursor(Qt::PointingHandCursor);
    m_value->setObjectName(QStringLiteral("value"));
    m_ui.verLayoutValue->addWidget(m_safeBtn);
    m_ui.verLayoutValue->addWidget(m_value);
    CToolTipCenter::GetInstance()->RegisterWidget(kTradeMainWindow, m_safeBtn);

    if (m_observer) {
        connect(m_observer, &CSTAccountObserver::SigSafeGradeTip, this, [this] {
            // Reads the grade of the last UpdateUI, 0 if none has run. A click has no such check
            // and opens the dialog at grade 0 too.
            if (m_grade != 0)
                ShowSafeGradeTip();
        });
    }
    connect(m_safeBtn, &QPushButton::clicked, this, &CSTSafeGradeWnd::ShowSafeGradeTip);
    connect(CGlobalVar::GetInstance(), &CGlobalVar::changeColorMode, this, &CSTSafeGradeWnd::UpdateUI);
}

CSTSafeGradeWnd::~CSTSafeGradeWnd()
{
    CAccountObserverCenter::GetInstance()->UnregisterPanel(m_kind, this);
}

void CSTSafeGradeWnd::ShowSafeGradeTip()
{
    CSafeGradeTipDialog::Open(m_grade, this);
}

void CSTSafeGradeWnd::UpdateUI()
{
    // The figures of the kind's current observer, as the column's other panels show: an
    // observer made later (the fast-trade window's) replaces the one this strip was built with.
    const STAccountInfo* info = CAccountObserverCenter::GetInstance()->PayloadOf<STAccountInfo>(m_kind);
    if (!info)
        return;
    // Stored before the texts are set, as the name, style property and tooltip below are all
    // chosen by it.
    m_grade = info->riskGrade;
    SetGradeButtonText(m_safeBtn, GetMapValue(SafeGradeNames, m_grade));
    SetStyleProperty(m_safeBtn, "_safe_grade", QString::number(m_grade));
    m_safeBtn->setToolTip(GetMapValue(STSafeGradeTips, m_grade));
    m_value->setText(AccountAmountText(info->marginUsage) + QLatin1Char('%'));
}
