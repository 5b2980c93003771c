/*
 * Maps instrument types to tab ids and applies them to the buttons of the base tab bar. All
 * captions become tabs once, at construction, with tab 0 current; an instrument type afterwards
 * only changes which are visible.
 */
#include "CHandicapTabBar.h"

#include <QAbstractButton>
#include <QButtonGroup>

const QMap<int, QString>& CHandicapTabBar::Captions()
{
    static const QMap<int, QString> captions = {{0, QStringLiteral("盘口")},
                                                {1, QStringLiteral("分析")},
                                                {2, QStringLiteral("财务")},
                                                {3, QStringLiteral("简况")},
                                                {4, QStringLiteral("合约资料")}};
    return captions;
}

QList<int> CHandicapTabBar::TabsOf(int type)
{
    // Types 1 and 2 get four tabs, type 7 gets two, and any other type none.
    switch (type) {
    case 1:
    case 2: return {0, 1, 2, 3};
    case 7: return {0, 4};
    default: return {};
    }
}

CHandicapTabBar::CHandicapTabBar(QWidget* parent)
    : CBaseTabBar(parent)
{
    AddTabs(Captions());
    SetTabObjName(QStringLiteral("handicapTab"));
    SelectQuietly(0);
}

QAbstractButton* CHandicapTabBar::Tab(int id) const
{
    return m_buttonGroup->button(id);
}

void CHandicapTabBar::SelectQuietly(int id)
{
    m_currentId = id;
    if (QAbstractButton* button = Tab(id))
        button->setChecked(true);
}

void CHandicapTabBar::ShowOnly(const QList<int>& ids)
{
    // Starts from no visible tab, so the result doesn't depend on the previous type. The current
    // tab is left as it is, even if it is now hidden.
    ShowAllTab(false);
    for (const int id : ids)
        if (QAbstractButton* button = Tab(id))
            button->show();
}
