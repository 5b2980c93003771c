/*
 * Fills the base tab bar with the main markets and starts on the first.
 */
#include "CMainMarketTab.h"

#include <QAbstractButton>
#include <QButtonGroup>

CMainMarketTab::CMainMarketTab(QWidget* parent)
    : CBaseTabBar(parent)
{
    AddTabs({{0, QStringLiteral("自选")},
             {1, QStringLiteral("精选")},
             {2, QStringLiteral("美股")},
             {3, QStringLiteral("港股")},
             {4, QStringLiteral("沪深港通")},
             {5, QStringLiteral("恒指合约")}});
    SetTabObjName(QStringLiteral("tab_market"));
    // Has to follow AddTabs, which supplies the button to check.
    Select(0);
    SetSpacing(0);
    SetAlignment(Qt::AlignLeft);
    HideTitle();
    SetMargin(1);
}

void CMainMarketTab::Select(int id)
{
    m_currentId = id;
    // An id without a button still becomes the current one; the checked button then stays as it
    // was.
    if (QAbstractButton* button = m_buttonGroup->button(id))
        button->setChecked(true);
}
