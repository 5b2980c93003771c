/*
 * Builds one page per sub-market in the constructor and afterwards only switches between them.
 * ChangeMainMarket and ChangeSubMarket both use ShowSubMarket, which requests the page's lists,
 * raises the page and sets the handicap area, and then UpdateNotice. m_currentSubMarket keeps the
 * choice, so that OnStepChange can set the handicap area again. The watch list's update and
 * Signal_Goto_QuoteList come in through SelectMainMarket, which moves the main tab along with the
 * page.
 */
#include "CQuoteCenter.h"

#include "CInstrumentListCenter.h"
#include "CInstrumentListObj.h"
#include "CLayoutDispatchCenter.h"
#include "CLevelNotice.h"
#include "CMainMarketTab.h"
#include "CMarketList.h"
#include "CMarketWidget.h"
#include "CSortListReq.h"
#include "CStepManager.h"
#include "CSubMarketTab.h"
#include "MarketTree.h"
#include "QuoteColumnTable.h"
#include "WidgetLog.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QStackedLayout>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <QtDebug>

namespace {

constexpr int kMainMarkets = 7;
constexpr int kWatchListTab = 0;
constexpr int kFeaturedTab = 1;

bool IsRanking(Market::EMarketType type)
{
    // A range test on the enum order: a ranking type added outside these two ends would get no
    // title above its list.
    return type >= Market::RANK_NYSE_RISE && type <= Market::RANK_SH_CONNECT_FALL;
}

// The hot-stock pages: their ranking lists take the width of the handicap area too.
bool HidesHandicap(int subMarket)
{
    return subMarket == 8 || subMarket == 13 || subMarket == 17;
}

// The Hong Kong sub-markets, where basic-quote users see the notice.
bool IsHongKong(int subMarket)
{
    // Tested independently of HidesHandicap: 13 is in both, so its page hides the handicap area
    // and can still show the notice, while 2 keeps the handicap area.
    return subMarket == 2 || subMarket == 7 || subMarket == 13 || subMarket == 15 || subMarket == 16;
}

EVisibleState HandicapStateOf(int subMarket)
{
    return HidesHandicap(subMarket) ? EVisibleState_Hide : EVisibleState_Show;
}

} // namespace

void CQuoteCenter::PageRecord::RequestLists() const
{
    for (CMarketList* list : lists)
        list->RequestList();
}

CQuoteCenter::CQuoteCenter(QWidget* parent)
    : QWidget(parent)
    , m_mainLayout(new QVBoxLayout)
    , m_pageStack(new QStackedLayout)
    , m_subTabStack(new QStackedWidget(this))
    , m_mainTab(new CMainMarketTab(this))
    , m_notice(new CLevelNotice(this))
{
    CSortListReq::GetInstance()->InitSortMap(QuoteListSortMap());
    setWindowFlags(Qt::FramelessWindowHint | Qt::WindowSystemMenuHint);

    m_pageStack->setStackingMode(QStackedLayout::StackOne);
    m_pageStack->setSpacing(0);
    m_pageStack->setContentsMargins(0, 0, 0, 0);
    // The notice is always placed: whether it shows is decided from the level at each
    // change of sub-market, so a level that changes after the login is followed.
    m_mainLayout->addWidget(m_mainTab);
    m_mainLayout->addWidget(m_subTabStack);
    m_mainLayout->addWidget(m_notice->Bar());
    m_mainLayout->addLayout(m_pageStack);
    m_mainLayout->setContentsMargins(0, 0, 0, 0);
    m_mainLayout->setSpacing(0);
    setLayout(m_mainLayout);

    for (int main = 0; main < kMainMarkets; ++main) {
        for (const int subMarket : MainMarketSubMarkets.value(main)) {
            const PageRecord record = MakePage(subMarket);
            m_pageStack->addWidget(record.page);
            m_pages.insert(subMarket, record);
        }
        auto* bar = new CSubMarketTab(main, m_subTabStack);
        m_subTabStack->addWidget(bar);
        m_subTabStack->setCurrentWidget(bar);
        m_subTabs.insert(main, bar);
        connect(bar, &CBaseTabBar::SwitchTab, this, &CQuoteCenter::ChangeSubMarket);
    }
    CSubMarketTab* first = m_subTabs.value(kWatchListTab);
    m_subTabStack->setCurrentWidget(first);
    // The height is fixed from the watch list's bar, so the bars of the other main markets get the
    // same height.
    m_subTabStack->setFixedHeight(first->sizeHint().height());

    // The start page is set before SwitchTab is connected, so a signal from Select cannot run
    // ChangeMainMarket a second time.
    ChangeMainMarket(kWatchListTab);
    m_mainTab->Select(kWatchListTab);
    connect(m_mainTab, &CBaseTabBar::SwitchTab, this, &CQuoteCenter::ChangeMainMarket);

    m_watchList = new CInstrumentListObj;
    m_watchList->setParent(this);
    // Connected before the request below, so that an update reported during that call still
    // reaches ChooseStartTab.
    connect(m_watchList, &CInstrumentListObj::Signal_Instrument_Update, this, &CQuoteCenter::ChooseStartTab);
    CInstrumentListCenter::GetInstance()->ReqInstrumentList(Market::OPTIONAL_ALL, m_watchList);

    CStepManager* steps = CStepManager::GetInstance();
    connect(steps, &CStepManager::Signal_StepChange, this, &CQuoteCenter::OnStepChange);
    // The direct connection switches the page inside the emit, so the emitter goes on with the new
    // page already current.
    connect(steps, &CStepManager::Signal_Goto_QuoteList, this, &CQuoteCenter::SelectMainMarket,
            Qt::DirectConnection);
}

CQuoteCenter::~CQuoteCenter() = default;

CQuoteCenter::PageRecord CQuoteCenter::MakePage(int subMarket)
{
    PageRecord record;
    record.page = new CMarketWidget(this);
    for (const Market::EMarketType type : SubMarketListTypes.value(subMarket)) {
        auto* list = new CMarketList(type, record.page);
        // A ranking list gets a column of its own with the title button on top; other lists go
        // straight into the page's row. Two ranking types followed by a plain one thus give two
        // titled columns and a bare list, left to right.
        if (IsRanking(type)) {
            auto* block = new QVBoxLayout;
            block->setContentsMargins(0, 0, 0, 0);
            block->setSpacing(0);
            auto* title = new QPushButton(RankingTitles.value(type), record.page);
            title->setObjectName(QStringLiteral("markettitle"));
            block->addWidget(title);
            block->addWidget(list);
            record.page->Layout()->addLayout(block);
        } else {
            record.page->Layout()->addWidget(list);
        }
        record.lists.push_back(list);
    }
    record.page->setWindowFlags(Qt::FramelessWindowHint | Qt::WindowSystemMenuHint);
    return record;
}

void CQuoteCenter::ShowSubMarket(int subMarket)
{
    // An id without a page leaves the current page and the handicap area as they are; constFind
    // also adds no empty record for it.
    const auto record = m_pages.constFind(subMarket);
    if (record == m_pages.constEnd())
        return;
    record->RequestLists();
    m_pageStack->setCurrentWidget(record->page);
    CLayoutDispatchCenter::GetInstance()->SetWidgetState(EWidgetType_HandicapRight, HandicapStateOf(subMarket));
}

// Whatever fails the test hides the notice, so it goes away on leaving a Hong Kong page: from
// sub-market 2 to 8 a basic-quote user passes from ShowIfAllowed to Hide.
void CQuoteCenter::UpdateNotice(int subMarket)
{
    // A user who is not level one never sees it; the level is read now, not at the login.
    if (IsHongKong(subMarket) && !CInstrumentListCenter::IsUserLevelTwo())
        m_notice->ShowIfAllowed();
    else
        m_notice->Hide();
}

void CQuoteCenter::ChangeMainMarket(int id)
{
    CSubMarketTab* bar = m_subTabs.value(id);
    if (!bar)
        return;
    m_subTabStack->setCurrentWidget(bar);
    // Each bar keeps its own checked button, so coming back to a main market shows the sub-market
    // last chosen there. With nothing checked the id is -1, for which ShowSubMarket finds no page.
    const int subMarket = bar->CheckedId();
    ShowSubMarket(subMarket);
    m_currentSubMarket = subMarket;
    UpdateNotice(subMarket);
}

void CQuoteCenter::ChangeSubMarket(int id)
{
    m_currentSubMarket = id;
    ShowSubMarket(id);
    UpdateNotice(id);
}

void CQuoteCenter::OnStepChange(PageConf conf)
{
    qCDebug(lcKestQuoteList) << "CQuoteCenter: current sub-market" << m_currentSubMarket;
    // m_currentSubMarket starts at -1, which has no page, so a step change before the first choice
    // ends here.
    if (conf.pageType != 0 || !m_pages.contains(m_currentSubMarket))
        return;
    const EVisibleState state = HandicapStateOf(m_currentSubMarket);
    qCDebug(lcKestQuoteList) << (state == EVisibleState_Hide ? "hideHandicap" : "showHandicap");
    CLayoutDispatchCenter::GetInstance()->SetWidgetState(EWidgetType_HandicapRight, state);
}

void CQuoteCenter::SelectMainMarket(int id)
{
    // The page is switched directly, so it does not depend on Select emitting SwitchTab.
    ChangeMainMarket(id);
    m_mainTab->Select(id);
}

void CQuoteCenter::ChooseStartTab()
{
    const bool empty = CInstrumentListCenter::GetInstance()->GetInstrumentListSize(Market::OPTIONAL_ALL) == 0;
    SelectMainMarket(empty ? kFeaturedTab : kWatchListTab);
}
