/*
 * Fills the base tab bar from FastTradeTabNames and later rewrites single captions with a count.
 */
#include "CFastTradeTabBar.h"

#include "TradeDefinitions.h"

#include <QAbstractButton>

CFastTradeTabBar::CFastTradeTabBar(QWidget* parent)
    : CBaseTabBar(parent)
{
    QMap<int, QString> tabs;
    for (const auto& [id, caption] : FastTradeTabNames)
        tabs.insert(id, caption);
    AddTabs(tabs);
    SetTabObjName(QStringLiteral("switchTab"));
    SetContentsMargins(5, 1, 5, 1);
    SetSpacing(5);
    SetAlignment(Qt::AlignLeft);
    // Works only after AddTabs, since the tab has to exist before it can be selected.
    SelectTab(0);
}

void CFastTradeTabBar::SetCount(int id, int count)
{
    const auto caption = FastTradeTabNames.find(id);
    QAbstractButton* button = TabButton(id);
    if (caption == FastTradeTabNames.end() || !button)
        return;
    // Starts from the table's caption, not the button's text, so a count of 3 followed by 4 gives
    // "持仓(4)".
    button->setText(QStringLiteral("%1(%2)").arg(caption->second).arg(count));
}
