/*
 * Builds the sub-market buttons of one main market, checks the one with the lowest id and keeps
 * the counts in the watch-list captions current. The constructor reads the sizes once, and
 * Signal_Optional_Size_Change brings later changes; both end in Relabel.
 */
#include "CSubMarketTab.h"

#include "CInstrumentListCenter.h"
#include "MarketTree.h"

#include <QAbstractButton>
#include <QButtonGroup>

namespace {

// The watch-list types 25 to 29 are the tabs 0 to 4 of the watch list's bar.
constexpr int kWatchListTabs = Market::OPTIONAL_FUTURES - Market::OPTIONAL_ALL + 1;

} // namespace

CSubMarketTab::CSubMarketTab(int mainMarket, QWidget* parent)
    : CBaseTabBar(parent)
{
    for (const int id : MainMarketSubMarkets.value(mainMarket))
        m_captions.insert(id, SubMarketCaptions.value(id));
    AddTabs(m_captions);
    SetTabObjName(QStringLiteral("sub_tab"));
    SetSpacing(10);
    SetAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    SetContentsMargins(19, 2, 0, 2);
    HideTitle();
    if (!m_captions.isEmpty()) {
        m_currentId = m_captions.firstKey();
        m_buttonGroup->button(m_currentId)->setChecked(true);
    }

    CInstrumentListCenter* lists = CInstrumentListCenter::GetInstance();
    connect(lists, &CInstrumentListCenter::Signal_Optional_Size_Change, this, &CSubMarketTab::OnOptionalSizeChange);
    // Runs for every main market's bar, since Relabel skips ids that the bar has no caption for.
    for (int id = 0; id < kWatchListTabs; ++id)
        Relabel(id, lists->GetInstrumentListSize(static_cast<Market::EMarketType>(Market::OPTIONAL_ALL + id)));
}

int CSubMarketTab::CheckedId() const
{
    return m_buttonGroup->checkedId();
}

void CSubMarketTab::OnOptionalSizeChange(Market::EMarketType type, int size)
{
    // Type 27 with size 3 becomes id 2, whose caption then ends in (3).
    if (type >= Market::OPTIONAL_ALL && type <= Market::OPTIONAL_FUTURES)
        Relabel(type - Market::OPTIONAL_ALL, size);
}

void CSubMarketTab::Relabel(int id, int size)
{
    QAbstractButton* button = m_buttonGroup->button(id);
    if (!m_captions.contains(id) || !button)
        return;
    // Starts from the stored caption, not the button's text, so a new count replaces the old one.
    button->setText(m_captions.value(id) + QStringLiteral("(%1)").arg(size));
}
