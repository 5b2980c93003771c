/*
 * Builds a tabbed quote list, fills it with rows and asks for the quotes of the rows in view. List
 * updates become rows in MakeRow, which enters each one in its type's layout, its tab's button
 * group and m_items; RemoveRow undoes all three, so rows must come and go through this pair.
 * Scrolling, resizing, showing and tab changes lead to updateSubscribe, which gathers the keys in
 * view and emits them to the quote handler. Quotes come back by instrument and find their rows
 * through m_items. A pressed row sets the global instrument, and the global's change signal leads
 * to ChangeInstrument, which checks the matching rows.
 */
#include "MarketSideBar.h"

#include "CGlobalVar.h"
#include "CInstrumentListCenter.h"
#include "CMarketTime.h"
#include "CSensorsDataManager.h"
#include "CSerializeDataToJson.h"
#include "MarketBarItemButton.h"
#include "MarketBarItemGroup.h"
#include "MarketTables.h"
#include "QuoteHandler.h"

#include <QButtonGroup>
#include <QHash>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpacerItem>
#include <QTabBar>
#include <QVBoxLayout>

#include <vector>

namespace {

// The m_scrollAreas array in the class has the same size written out as 4, so the two must change
// together.
constexpr int kTabCount = 4;
const PageConf kStockStep{1, 0, 2, 2, 3, 5};
const QLatin1String kDelayPrefix("DELAY_");
const QLatin1String kClockFormat("HH:mm:ss");

// The texts from page to rowLayout become object names in BuildTabs. The constructor finds each
// row layout again by its name, so rowLayout must be unique within its tab's content.
struct TabForm
{
    const char* caption;
    const char* page;
    const char* scrollArea;
    const char* content;
    // Null for tab 0, whose content layout holds the groups itself and takes the rowLayout name.
    const char* contentLayout; // tabs 1 to 3: holds the row layout and a spacer
    const char* rowLayout;
    Market::EMarketType type;
};

// The position in this table is the tab index. OnMarketChange and changeWidgetTab use these
// indexes as plain numbers, so a reordering must reach them too.
const TabForm kTabs[kTabCount] = {
    {"自选", "custom_tab", "scrollArea", "scrollArea1", nullptr, "custom_layout", Market::OPTIONAL_ALL},
    {"中概股", "cn_tab", "scrollArea_2", "scrollArea2", "layout2", "cn_layout", Market::SELECT_CHINA},
    {"美股", "us_tab", "scrollArea_3", "scrollArea3", "layout3", "us_layout", Market::SELECT_US},
    {"港股", "hk_tab", "scrollArea_4", "scrollArea4", "layout4", "hk_layout", Market::SELECT_HK},
};

// Holds only while the four watch-list group values stand next to each other in the enum, from
// OPTIONAL_US to OPTIONAL_FUTURES.
bool IsWatchGroup(Market::EMarketType type)
{
    return type >= Market::OPTIONAL_US && type <= Market::OPTIONAL_FUTURES;
}

bool IsHongKongList(Market::EMarketType type)
{
    return type == Market::OPTIONAL_HK || type == Market::SELECT_HK;
}

// The watch-list group of an instrument, by the market group of its exchange.
Market::EMarketType GroupTypeOf(const instrument_key& key)
{
    // The exchange is looked up in upper case, so its spelling does not matter. A market that
    // matches none of the three tests below falls to OPTIONAL_OTHER.
    const QString market = ExchangeToMarket.value(key.exchange.toUpper());
    if (market == QLatin1String("US"))
        return Market::OPTIONAL_US;
    if (market == QLatin1String("HKEX"))
        return Market::OPTIONAL_HK;
    if (market == QLatin1String("FU"))
        return Market::OPTIONAL_FUTURES;
    return Market::OPTIONAL_OTHER;
}

// Rows are known by exchange and code; a selection may carry a name in the third text.
instrument_key PlainKey(const instrument_key& key)
{
    return instrument_key(key.exchange, key.code);
}

// Gives the rows in layout order. A null layout gives an empty list, and items that are no rows,
// such as spacers or groups, are skipped.
QList<MarketBarItemButton*> RowsIn(const QLayout* layout)
{
    QList<MarketBarItemButton*> rows;
    for (int i = 0; layout && i < layout->count(); ++i)
        if (auto* row = qobject_cast<MarketBarItemButton*>(layout->itemAt(i)->widget()))
            rows << row;
    return rows;
}

} // namespace

// The steps depend on each other: tabs come before the entries that look up their layouts, entries
// before the groups that borrow a button group, and connections before the first list request.
MarketSideBar::MarketSideBar(QWidget* parent)
    : QTabWidget(parent)
    , m_handler(new QuoteHandler)
    , m_clock([] { return QDateTime::currentDateTime(); })
{
    BuildTabs();
    setObjectName(QStringLiteral("market_side_bar"));
    tabBar()->setMouseTracking(true);
    for (int tab = 0; tab < kTabCount; ++tab)
        setTabText(tab, QString::fromUtf8(kTabs[tab].caption));

    for (int tab = 0; tab < kTabCount; ++tab) {
        // The subscript creates the entry. Tab 0 is entered as OPTIONAL_ALL, whose layout holds
        // the groups and no rows.
        ListEntry& entry = m_entries[kTabs[tab].type];
        entry.layout = m_scrollAreas[tab]->widget()->findChild<QVBoxLayout*>(QLatin1String(kTabs[tab].rowLayout));
        // One exclusive button group for each tab: checking a row unchecks the other rows of that
        // tab and leaves the other tabs alone.
        entry.buttons = new QButtonGroup(this);
        entry.buttons->setExclusive(true);
    }
    m_levelOne = !CInstrumentListCenter::IsUserLevelTwo();

    // The call order is the order on screen, from top to bottom.
    AddGroup(Market::OPTIONAL_US, QStringLiteral("美股"), QStringLiteral("US"));
    AddGroup(Market::OPTIONAL_HK, QStringLiteral("港股"), QStringLiteral("HK"));
    AddGroup(Market::OPTIONAL_OTHER, QStringLiteral("沪深"), QStringLiteral("CN"));
    AddGroup(Market::OPTIONAL_FUTURES, QStringLiteral("期货"), QStringLiteral("FU"));

    // Qt can pass a custom type through a queued connection only when the meta-type system knows
    // it.
    qRegisterMetaType<Market::EMarketType>("Market::EMarketType");
    qRegisterMetaType<QSet<instrument_key>>("QSet<instrument_key>&");
    qRegisterMetaType<instrument_key>("instrument_key");

    // BuildTabs has already added the tabs, so the change to the first tab during construction
    // neither selects an instrument nor records an event. On later changes the slots run in the
    // order connected here.
    connect(this, &QTabWidget::currentChanged, this, &MarketSideBar::changeWidgetTab);
    connect(this, &QTabWidget::currentChanged, this, &MarketSideBar::SendSensorsData);
    connect(&m_listObj, &CInstrumentListObj::Signal_Instrument_Update, this, &MarketSideBar::OnInstrumentUpdate);
    CInstrumentListCenter* lists = CInstrumentListCenter::GetInstance();
    connect(lists, &CInstrumentListCenter::Signal_Add_One_Optional, this, &MarketSideBar::OnAddOptional);
    connect(lists, &CInstrumentListCenter::Signal_Del_One_Optional, this, &MarketSideBar::OnDelOptional);
    connect(m_scrollAreas[0]->verticalScrollBar(), &QScrollBar::valueChanged, this,
            &MarketSideBar::updateCustomSubscribe);
    for (int tab = 1; tab < kTabCount; ++tab)
        connect(m_scrollAreas[tab]->verticalScrollBar(), &QScrollBar::valueChanged, this,
                &MarketSideBar::updateSpecialSubscribe);
    // Adding rows or folding a group changes the length of the watch list and so the range of its
    // bar, while the scroll value may stay the same. Without this the rows that moved into view
    // would get no subscription.
    connect(m_scrollAreas[0]->verticalScrollBar(), &QScrollBar::rangeChanged, this, &MarketSideBar::updateSubscribe);
    connect(this, &MarketSideBar::sigUpdateSubscribe, this, &MarketSideBar::updateSubscribe);
    connect(&m_clockTimer, &QTimer::timeout, this, &MarketSideBar::updateGroupButtonTime);

    // The bar signals itself here, so the slot runs before emit returns. OnInstrumentUpdate relies
    // on this when it marks the rows right after appending them.
    connect(this, &MarketSideBar::appendItem, this, &MarketSideBar::addItem);
    connect(this, &MarketSideBar::prependItem, this, &MarketSideBar::addItem);
    connect(this, &MarketSideBar::removeItem, this, &MarketSideBar::delItem);
    connect(this, &MarketSideBar::sigSubscribeSet, m_handler, &QuoteHandler::SubscribeQuoteSet);
    connect(this, &MarketSideBar::sigUnsubscribeAll, m_handler, &QuoteHandler::UnsubscribeQuoteAll);
    connect(this, &MarketSideBar::sigUnsubscribeSet, m_handler, &QuoteHandler::UnsubscribeQuoteSet);
    connect(this, &MarketSideBar::sigSubscribe, m_handler, &QuoteHandler::SubscribeQuote);
    connect(this, &MarketSideBar::sigUnsubscribe, m_handler, &QuoteHandler::UnsubscribeQuote);
    connect(m_handler, &QuoteHandler::sigItemName, this, &MarketSideBar::updateItemName);
    connect(m_handler, &QuoteHandler::sigItemValue, this, &MarketSideBar::updateItemValue);
    connect(m_handler, &QuoteHandler::sigItemPreValue, this, &MarketSideBar::updateItemPreValue);
    connect(m_handler, &QuoteHandler::sigItemPostValue, this, &MarketSideBar::updateItemPostValue);
    connect(m_handler, &QuoteHandler::sigGroupStatus, this, &MarketSideBar::updateGroupInfo);
    // The stock groups keep their markets' states as the status bar does, by the default
    // instruments; the futures group follows the index futures list once it is known.
    const std::pair<Market::EMarketType, int> markets[] = {
        {Market::OPTIONAL_US, QUOTECENTER::STATUS_INDEX_US},
        {Market::OPTIONAL_HK, QUOTECENTER::STATUS_INDEX_HK},
        {Market::OPTIONAL_OTHER, QUOTECENTER::STATUS_INDEX_CN},
    };
    for (const auto& [group, market] : markets)
        m_handler->FollowGroupStatus(group, DefaultInstrumentMap.value(market));
    // The four groups share the button group of OPTIONAL_ALL. Connecting only the entries without
    // a group links each button group once; otherwise one press in the watch list would run
    // ItemToggled five times.
    for (const ListEntry& entry : qAsConst(m_entries))
        if (!entry.group)
            connect(entry.buttons, QOverload<QAbstractButton*>::of(&QButtonGroup::buttonPressed), this,
                    &MarketSideBar::ItemToggled);
    connect(CGlobalVar::GetInstance(), &CGlobalVar::Singnal_ChangeInstrument, this, &MarketSideBar::ChangeInstrument);
    connect(lists, &CInstrumentListCenter::Signal_Instrument_Index_Change_ex, this, &MarketSideBar::OnIndexChange);
    connect(CStepManager::GetInstance(), &CStepManager::Signal_Market_Change, this, &MarketSideBar::OnMarketChange);

    // Comes after the connections, so that even an answer given during the request reaches
    // OnInstrumentUpdate.
    GetInstrumentList();
    m_clockTimer.start(kClockMs);
}

MarketSideBar::~MarketSideBar()
{
    // The handler was created without a parent, so it must be released here. deleteLater leaves
    // the deletion to the event loop of the thread the handler belongs to.
    m_handler->deleteLater();
}

void MarketSideBar::SetClock(std::function<QDateTime()> clock)
{
    // The function must not be empty, since updateGroupButtonTime calls it without a test. A new
    // clock shows from the next timer tick on.
    m_clock = std::move(clock);
}

void MarketSideBar::BuildTabs()
{
    resize(400, 258);
    for (int tab = 0; tab < kTabCount; ++tab) {
        const TabForm& form = kTabs[tab];
        // Created without a parent; addTab below hands the page to the tab widget.
        auto* page = new QWidget;
        page->setObjectName(QLatin1String(form.page));
        auto* pageLayout = new QVBoxLayout(page);
        pageLayout->setSpacing(0);
        pageLayout->setContentsMargins(0, 0, 0, 0);
        auto* area = new QScrollArea(page);
        area->setObjectName(QLatin1String(form.scrollArea));
        area->setFrameShape(QFrame::NoFrame);
        area->setFrameShadow(QFrame::Plain);
        // The content is stretched to the width and at least the height of the area, and the
        // expanding spacers below take up the spare height, which keeps the rows at the top.
        area->setWidgetResizable(true);
        area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        area->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        auto* content = new QWidget;
        content->setObjectName(QLatin1String(form.content));
        auto* contentLayout = new QVBoxLayout(content);
        contentLayout->setContentsMargins(0, 0, 2, 0);
        if (tab == 0) {
            area->setFocusPolicy(Qt::StrongFocus);
            area->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
            contentLayout->setObjectName(QLatin1String(form.rowLayout));
            contentLayout->setSpacing(1);
            // This spacer must stay the last item: AddGroup inserts before it and
            // updateCustomSubscribe stops short of it.
            contentLayout->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
            m_customLayout = contentLayout;
        } else {
            contentLayout->setObjectName(QLatin1String(form.contentLayout));
            contentLayout->setSpacing(0);
            // The rows get a layout of their own, apart from the spacer. An index in it is
            // therefore a row's place, and a count of 0 means an empty list.
            auto* rows = new QVBoxLayout;
            rows->setObjectName(QLatin1String(form.rowLayout));
            rows->setSpacing(1);
            contentLayout->addLayout(rows);
            contentLayout->addItem(new QSpacerItem(20, 135, QSizePolicy::Minimum, QSizePolicy::Expanding));
        }
        // The content must have its layout before it is given to the scroll area, or it would not
        // show.
        area->setWidget(content);
        pageLayout->addWidget(area);
        m_scrollAreas[tab] = area;
        // The caption stays empty here; the constructor sets it from kTabs.
        addTab(page, QString());
    }
    setCurrentIndex(0);
}

void MarketSideBar::AddGroup(Market::EMarketType type, const QString& name, const QString& market)
{
    auto* group = new MarketBarItemGroup(m_scrollAreas[0]->widget());
    group->setObjectName(QStringLiteral("group_") + market);
    group->setName(name);
    group->setIcon(market);
    // Inserts just before the spacer: with the spacer alone the count is 1 and the group goes to
    // 0, the next one goes to 1, and so on.
    m_customLayout->insertWidget(m_customLayout->count() - 1, group);
    ListEntry& entry = m_entries[type];
    entry.layout = group->itemLayout();
    entry.group = group;
    // Shared with the whole watch list, so that one row at most is checked across the four groups.
    // The OPTIONAL_ALL entry must therefore exist before this call.
    entry.buttons = m_entries.value(Market::OPTIONAL_ALL).buttons;
    // Opening or closing a group changes which rows are in view.
    connect(group, &MarketBarItemGroup::sig_showItem, this, &MarketSideBar::updateSubscribe);
}

void MarketSideBar::GetInstrumentList()
{
    CInstrumentListCenter* lists = CInstrumentListCenter::GetInstance();
    // The answers arrive through m_listObj's update signal. HSI_CONTRACTS has no entry and fills
    // no rows; OnInstrumentUpdate uses it for the status of the futures group.
    for (const Market::EMarketType type : {Market::OPTIONAL_US, Market::OPTIONAL_HK, Market::OPTIONAL_OTHER,
                                           Market::OPTIONAL_FUTURES, Market::SELECT_CHINA, Market::SELECT_US,
                                           Market::SELECT_HK, Market::HSI_CONTRACTS})
        lists->ReqInstrumentList(type, &m_listObj);
}

QList<MarketBarItemButton*> MarketSideBar::rowsOf(const instrument_key& key) const
{
    QList<MarketBarItemButton*> rows;
    // The cast holds because MakeRow, the one place that fills m_items, stores nothing but
    // MarketBarItemButton objects.
    for (QAbstractButton* button : m_items.value(PlainKey(key)))
        rows << static_cast<MarketBarItemButton*>(button);
    return rows;
}

QList<MarketBarItemButton*> MarketSideBar::rowsOfType(Market::EMarketType type) const
{
    // A type without an entry gives a null layout and so an empty list. value() is used for such
    // lookups because a subscript would add an entry.
    return RowsIn(m_entries.value(type).layout);
}

MarketBarItemGroup* MarketSideBar::group(Market::EMarketType type) const
{
    // Null for the featured lists and for OPTIONAL_ALL, which have no group widget.
    return m_entries.value(type).group;
}

QScrollArea* MarketSideBar::scrollAreaOf(int tab) const
{
    // The lower bound matters too: currentIndex() is -1 when there is no current tab.
    return tab >= 0 && tab < kTabCount ? m_scrollAreas[tab] : nullptr;
}

MarketBarItemButton* MarketSideBar::RowOf(const instrument_key& key, Market::EMarketType type) const
{
    // The key must be in PlainKey form, as it is in m_items. An instrument may have rows in
    // several lists, so the type picks among them.
    for (QAbstractButton* button : m_items.value(key)) {
        auto* row = static_cast<MarketBarItemButton*>(button);
        if (row->marketType() == type)
            return row;
    }
    return nullptr;
}

// --- Filling the lists ----------------------------------------------------------------

void MarketSideBar::OnInstrumentUpdate(Market::EMarketType type)
{
    std::vector<instrument_key> keys;
    if (type == Market::HSI_CONTRACTS) {
        // The futures group keeps the state of the index futures market, which its first
        // contract stands for, whatever the group holds: a night session included.
        if (CInstrumentListCenter::GetInstance()->GetInstrument(type, keys) && !keys.empty())
            m_handler->FollowGroupStatus(Market::OPTIONAL_FUTURES, keys.front());
        return;
    }
    // A type without a list, or a failed fetch, leaves the present rows untouched.
    if (!m_entries.contains(type) || !CInstrumentListCenter::GetInstance()->GetInstrument(type, keys))
        return;
    QVBoxLayout* layout = m_entries.value(type).layout;
    if (layout->count() == 0) {
        for (const instrument_key& key : keys)
            emit appendItem(PlainKey(key), type, true);
        UpdateDelayMarks(type);
        return;
    }
    // A repeated update replaces the type's rows: a row of an instrument still listed is
    // kept with its quotes, one per listing, and put in list order; the others go and new
    // ones are added.
    QHash<instrument_key, QList<MarketBarItemButton*>> unused;
    // Example: the layout holds A, B, C and the new list is C, A, D. The rows of C and A are taken
    // from here, B is left over and goes, and D has no row yet.
    for (MarketBarItemButton* row : RowsIn(layout))
        unused[row->key()].append(row);
    QList<MarketBarItemButton*> ordered;
    for (const instrument_key& key : keys) {
        QList<MarketBarItemButton*>& rows = unused[PlainKey(key)];
        // Null marks a place whose row is still to be made; the example gives C, A, null.
        ordered << (rows.isEmpty() ? nullptr : rows.takeFirst());
    }
    // The leftovers go before the ordering starts, so that the positions below count only rows
    // that stay.
    for (const QList<MarketBarItemButton*>& rows : qAsConst(unused))
        for (MarketBarItemButton* row : rows)
            RemoveRow(row);
    for (int position = 0; position < ordered.size(); ++position) {
        MarketBarItemButton* row = ordered[position];
        if (!row)
            row = MakeRow(PlainKey(keys[std::size_t(position)]), type, true);
        // Places before this position are already right. In the example A, C becomes C, A at
        // position 0, position 1 needs no move, and D is appended at 2, where it belongs.
        if (layout->indexOf(row) != position) {
            layout->removeWidget(row);
            layout->insertWidget(position, row);
        }
    }
    // Needed after the moves: MakeRow chose the mark by the count at that moment, and kept rows
    // may have crossed the limit.
    UpdateDelayMarks(type);
}

void MarketSideBar::OnAddOptional(const instrument_key& key)
{
    const instrument_key plain = PlainKey(key);
    // The row goes to the top of its group, and exists before the subscription below, so an early
    // quote finds it.
    emit prependItem(plain, GroupTypeOf(plain), false);
    // A hidden bar holds no quotes; its next show subscribes what can be seen.
    if (currentIndex() == 0 && isVisible())
        emit sigSubscribe(plain);
}

void MarketSideBar::OnDelOptional(const instrument_key& key)
{
    const instrument_key plain = PlainKey(key);
    // On a featured tab the same instrument may have a row in view that still needs its quotes, so
    // nothing is unsubscribed there.
    if (currentIndex() == 0)
        emit sigUnsubscribe(plain);
    emit removeItem(plain, GroupTypeOf(plain));
}

void MarketSideBar::moveItem(instrument_key key, int pos)
{
    const Market::EMarketType type = GroupTypeOf(key);
    MarketBarItemButton* row = RowOf(PlainKey(key), type);
    if (!row)
        return;
    QVBoxLayout* layout = m_entries.value(type).layout;
    layout->removeWidget(row);
    // The count is read after the removal, so it is the last valid place. With four rows, position
    // 9 becomes 3, the end, and -1 becomes 0.
    layout->insertWidget(qBound(0, pos, layout->count()), row);
}

void MarketSideBar::OnIndexChange(const instrument_key& key, Market::EMarketType type, int index)
{
    // A row of the whole watch list, or of another group, is no row of the group's layout.
    if (type == GroupTypeOf(key))
        moveItem(key, index);
}

void MarketSideBar::addItem(instrument_key key, Market::EMarketType type, bool is_end)
{
    // MakeRow uses the entry's layout and button group without a test, so unknown types must stop
    // here.
    if (m_entries.contains(type))
        MakeRow(key, type, is_end);
}

MarketBarItemButton* MarketSideBar::MakeRow(const instrument_key& key, Market::EMarketType type, bool atEnd)
{
    const ListEntry& entry = m_entries.value(type);
    // The key must already be plain, since it also serves as the index into m_items. The row's
    // parent is the widget that carries the layout: the group's content or the tab's content.
    auto* row = new MarketBarItemButton(key, type, entry.layout->parentWidget());
    // The Hong Kong lists show five-digit codes ("700" shows "00700").
    row->setCode(IsHongKongList(type) ? key.code.rightJustified(5, QLatin1Char('0')) : key.code);
    // Before the add, the count is the place of an appended row: for a level-one user the 21st row
    // sees 20 and is the first delayed one. For other places UpdateDelayMarks corrects the mark
    // later.
    if (type == Market::SELECT_HK)
        row->setDelay(m_levelOne && entry.layout->count() >= kFirstDelayedRow);
    else if (type == Market::OPTIONAL_HK)
        row->setDelay(false);
    entry.buttons->addButton(row);
    if (atEnd)
        entry.layout->addWidget(row);
    else
        entry.layout->insertWidget(0, row);
    m_items[key].append(row);
    return row;
}

void MarketSideBar::delItem(instrument_key key, Market::EMarketType type)
{
    // At most one row goes, and a key without a row in this list is ignored.
    if (MarketBarItemButton* row = RowOf(key, type))
        RemoveRow(row);
}

void MarketSideBar::RemoveRow(MarketBarItemButton* row)
{
    // Copied because both are still needed after the row is deleted.
    const instrument_key key = row->key();
    const Market::EMarketType type = row->marketType();
    QList<QAbstractButton*>& rows = m_items[key];
    rows.removeOne(row);
    // An instrument without rows keeps no entry. The reference above is dead after this removal
    // and must not be used further down.
    if (rows.isEmpty())
        m_items.remove(key);
    m_entries.value(type).buttons->removeButton(row);
    m_entries.value(type).layout->removeWidget(row);
    // The row is destroyed at once, so callers must not touch it afterwards, nor call this from a
    // signal of that same row.
    delete row;
    // The rows behind move up one place: the one at place 20 is now at 19 and loses its delay.
    if (type == Market::SELECT_HK)
        UpdateDelayMarks(type);
}

void MarketSideBar::UpdateDelayMarks(Market::EMarketType type)
{
    // Only the featured Hong Kong list delays its rows; their place decides.
    if (type != Market::SELECT_HK)
        return;
    const QList<MarketBarItemButton*> rows = RowsIn(m_entries.value(type).layout);
    // Only rows whose mark differs are set. For a level-one user places 0 to 19 are unmarked and
    // 20 onward are marked; for others no row is.
    for (int i = 0; i < rows.size(); ++i)
        if (rows[i]->isDelay() != (m_levelOne && i >= kFirstDelayedRow))
            rows[i]->setDelay(m_levelOne && i >= kFirstDelayedRow);
}

// --- Selection -------------------------------------------------------------------------

void MarketSideBar::ItemToggled(QAbstractButton* button)
{
    // This runs on the press, before the button changes its state. A row that is checked now was
    // already selected, so pressing it again does nothing.
    if (!button || button->isChecked())
        return;
    auto* row = qobject_cast<MarketBarItemButton*>(button);
    if (!row)
        return;
    CStepManager* steps = CStepManager::GetInstance();
    if (steps->GetCurStep().pageType == 3)
        steps->GoStep(kStockStep);
    // The market follows the list the row stands in, not its exchange: a US stock pressed in the
    // SELECT_CHINA list sets EMarkeType_ChinaConcept.
    switch (row->marketType()) {
    case Market::SELECT_CHINA: steps->SetCurMarket(EMarkeType_ChinaConcept); break;
    case Market::SELECT_US: steps->SetCurMarket(EMarkeType_FeaturedUS); break;
    case Market::SELECT_HK: steps->SetCurMarket(EMarkeType_FeaturedHK); break;
    default: steps->SetCurMarket(EMarkeType_Optional); break;
    }
    CGlobalVar::GetInstance()->SetInstrument(row->key());
}

void MarketSideBar::ChangeInstrument(instrument_key key)
{
    QScrollArea* area = scrollAreaOf(currentIndex());
    if (!area)
        return;
    const instrument_key plain = PlainKey(key);
    // An instrument without a row changes nothing: the checked rows and m_currentKey stay as they
    // were.
    const auto found = m_items.constFind(plain);
    if (found == m_items.constEnd() || found->isEmpty())
        return;
    // Rows in every tab are checked, and the exclusive button groups uncheck the former ones. A
    // tab without a row for this instrument keeps its old check.
    for (QAbstractButton* row : *found) {
        if (row->isChecked())
            continue;
        row->setChecked(true);
        // Scrolls only for a row inside the current tab's area, with a margin of 50 pixels; for a
        // row of another tab the call has no effect.
        area->ensureWidgetVisible(row, 50, 50);
    }
    m_currentKey = plain;
}

void MarketSideBar::changeWidgetTab(int index)
{
    // Comes before the index is looked at, so hideEvent can pass -1 and get only this part.
    emit sigUpdateSubscribe();
    ListEntry entry;
    if (index == 0) {
        entry = m_entries.value(Market::OPTIONAL_OTHER);
        // Picks the group whose first row may become the shown instrument: the first one with rows
        // in the order US, Hong Kong, futures, and otherwise OPTIONAL_OTHER.
        for (const Market::EMarketType type : {Market::OPTIONAL_US, Market::OPTIONAL_HK, Market::OPTIONAL_FUTURES}) {
            if (!RowsIn(m_entries.value(type).layout).isEmpty()) {
                entry = m_entries.value(type);
                break;
            }
        }
        entry.buttons = m_entries.value(Market::OPTIONAL_ALL).buttons;
    } else if (index > 0 && index < kTabCount) {
        entry = m_entries.value(kTabs[index].type);
    } else {
        return;
    }
    const QList<MarketBarItemButton*> rows = RowsIn(entry.layout);
    if (rows.isEmpty())
        return;
    // The checked row may be left from an earlier instrument, so its key is compared as well. If
    // it is the shown instrument, the selection stays.
    if (auto* checked = qobject_cast<MarketBarItemButton*>(entry.buttons->checkedButton()))
        if (checked->key() == m_currentKey)
            return;
    // Otherwise the tab's first row becomes the shown instrument. m_currentKey is not set here but
    // in ChangeInstrument.
    if (rows.first()->key() != m_currentKey)
        CGlobalVar::GetInstance()->SetInstrument(rows.first()->key());
}

void MarketSideBar::OnMarketChange(EMarkeType market)
{
    // The numbers are places in kTabs. Markets without a featured tab lead to the watch list, and
    // setting the current index again emits no change.
    switch (market) {
    case EMarkeType_FeaturedUS: setCurrentIndex(2); break;
    case EMarkeType_FeaturedHK: setCurrentIndex(3); break;
    case EMarkeType_ChinaConcept: setCurrentIndex(1); break;
    default: setCurrentIndex(0); break;
    }
}

// --- Visible rows ------------------------------------------------------------------------

void MarketSideBar::updateSubscribe()
{
    // A hidden bar holds no quotes; the next show asks again for what can be seen.
    if (!isVisible()) {
        emit sigUnsubscribeAll();
        return;
    }
    // Runs the same pass as a scroll would, with the bar's present value.
    const int tab = currentIndex();
    if (tab == 0)
        updateCustomSubscribe(m_scrollAreas[0]->verticalScrollBar()->value());
    else if (tab > 0 && tab < kTabCount)
        updateSpecialSubscribe(m_scrollAreas[tab]->verticalScrollBar()->value());
}

QRect MarketSideBar::ViewportRect(int value) const
{
    const QWidget* page = currentWidget();
    // In the coordinates of the scrolled content: the scroll value is the topmost y in view. With
    // value 120 and a page 400 high it spans y 120 to 519. Without a page it is empty.
    return QRect(QPoint(0, value), page ? page->size() : QSize());
}

void MarketSideBar::updateCustomSubscribe(int value)
{
    if (currentIndex() != 0 || !isVisible())
        return;
    const QRect viewport = ViewportRect(value);
    QSet<instrument_key> keys;
    // The last item is the spacer.
    for (int i = 0; i < m_customLayout->count() - 1; ++i) {
        auto* group = qobject_cast<MarketBarItemGroup*>(m_customLayout->itemAt(i)->widget());
        // Rows of a closed group are not in view. The test for an empty group also protects the
        // itemAt(0) below.
        if (!group || !group->isExpanded() || group->itemLayout()->count() == 0)
            continue;
        const QRect content = group->contentRect();
        if (!content.intersects(viewport))
            continue;
        const QRect seen = content.intersected(viewport);
        const QWidget* first = group->itemLayout()->itemAt(0)->widget();
        // Height of a row plus the layout's spacing of 1, which also keeps the divisor above zero.
        // It takes the group's rows to be as high as the first.
        const int step = (first ? first->height() : 0) + 1;
        // The end is exclusive. With content from y 131, rows 40 high and a view from 200 to 599,
        // the step is 41, the start 69 / 41 = 1 and the end 468 / 41 + 1 = 12, which gives rows 1
        // to 11.
        updateItemSubscribe((seen.top() - content.top()) / step, (seen.bottom() - content.top()) / step + 1,
                            group->itemLayout(), keys);
    }
    // One set covers all groups, and it is sent even when empty.
    emit sigSubscribeSet(keys, 0);
}

void MarketSideBar::updateSpecialSubscribe(int value)
{
    const int tab = currentIndex();
    // The tab comes from currentIndex() and not from the bar that sent the signal, so a value is
    // only meaningful for the current tab's bar.
    if (tab < 1 || tab >= kTabCount || !isVisible())
        return;
    QVBoxLayout* layout = m_entries.value(kTabs[tab].type).layout;
    if (layout->count() == 0)
        return;
    const QRect viewport = ViewportRect(value);
    const QWidget* last = layout->itemAt(layout->count() - 1)->widget();
    const int step = (last ? last->height() : 0) + 1;
    const int top = layout->parentWidget()->rect().top();
    QSet<instrument_key> keys;
    // Takes one row more than is in view. With a step of 41 and a view from 100 to 499, the start
    // is 2 and the end 12 + 2 = 14: rows 2 to 13, where row 12 holds the lower edge.
    updateItemSubscribe((viewport.top() - top) / step, (viewport.bottom() - top) / step + 2, layout, keys);
    emit sigSubscribeSet(keys, tab);
}

void MarketSideBar::updateItemSubscribe(int start, int end, QLayout* layout, QSet<instrument_key>& subscribe_set)
{
    // Both ends are cut to the layout, so callers may pass a range that reaches beyond its rows.
    end = qMin(end, layout->count());
    for (int i = qMax(0, start); i < end; ++i) {
        const auto* row = qobject_cast<MarketBarItemButton*>(layout->itemAt(i)->widget());
        if (!row)
            continue;
        instrument_key key = row->key();
        // Changes the copy only; the row keeps its plain key, by which m_items finds it.
        if (row->isDelay())
            key.exchange = kDelayPrefix + key.exchange;
        // Rows with the same key count once in the set.
        subscribe_set.insert(key);
    }
}

void MarketSideBar::resizeEvent(QResizeEvent* event)
{
    // The base class goes first, because ViewportRect reads the size of the page it lays out.
    QTabWidget::resizeEvent(event);
    emit sigUpdateSubscribe();
}

void MarketSideBar::showEvent(QShowEvent* event)
{
    // isVisible() is already true during this event, so the pass below subscribes the rows in
    // view.
    QTabWidget::showEvent(event);
    emit sigUpdateSubscribe();
}

void MarketSideBar::hideEvent(QHideEvent* event)
{
    QTabWidget::hideEvent(event);
    // As a change to no tab: the subscription pass runs, nothing is selected or recorded.
    changeWidgetTab(-1);
}

// --- Quotes and clocks --------------------------------------------------------------------

void MarketSideBar::updateItemValue(instrument_key key, QString price, QString change, QString percent, QColor color)
{
    // A quote for an instrument that has no row any more finds an empty list and is dropped.
    for (QAbstractButton* button : m_items.value(key)) {
        auto* row = static_cast<MarketBarItemButton*>(button);
        row->setPrice(price, color);
        row->setChange(change, percent, color);
    }
}

void MarketSideBar::updateItemPreValue(instrument_key key, QString price, QString change, QString percent,
                                       QColor color)
{
    // The two phase slots differ only in the phase they pass on, which UpdatePhaseValue compares
    // with the current state.
    UpdatePhaseValue(key, price, change, percent, color, BIDDING_PRE_MARKET);
}

void MarketSideBar::updateItemPostValue(instrument_key key, QString price, QString change, QString percent,
                                        QColor color)
{
    UpdatePhaseValue(key, price, change, percent, color, BIDDING_AFTER_HOURS);
}

void MarketSideBar::UpdatePhaseValue(const instrument_key& key, QString price, QString change, QString percent,
                                     QColor color, int phase)
{
    const QString exchange = key.exchange.toUpper();
    // Stops only for a known exchange of another market; an exchange missing from the map goes on.
    if (ExchangeToMarket.contains(exchange) && ExchangeToMarket.value(exchange) != QLatin1String("US"))
        return;
    // A zero price is shown as dashes in a neutral colour. The arguments are copies, so they can
    // be overwritten.
    if (price == QLatin1String("0") || price == QLatin1String("0.000")) {
        price = change = percent = QStringLiteral("--");
        color = QColor(QStringLiteral("#F7FBFF"));
    }
    // Every row of the instrument (it may stand in a watch-list group and a featured tab).
    const int state = CGlobalVar::GetInstance()->getFieldDishState();
    for (QAbstractButton* button : m_items.value(key)) {
        auto* row = static_cast<MarketBarItemButton*>(button);
        // The state reaches each row whatever the phase, the values only when both agree: during
        // after-hours a pre-market quote sets the state and leaves price and change alone.
        row->setDishState(state);
        if (state != BIDDING_NONE && state == phase) {
            row->setDishPrice(price, color);
            row->setDishChange(change, percent, color);
        }
    }
}

void MarketSideBar::updateItemName(instrument_key key, QString name, QColor color)
{
    // The colour is a parameter only because the signal carries it.
    Q_UNUSED(color);
    for (QAbstractButton* button : m_items.value(key))
        static_cast<MarketBarItemButton*>(button)->setName(name);
}

void MarketSideBar::updateGroupInfo(Market::EMarketType type, QString status_info)
{
    // Types without a group widget are ignored.
    if (MarketBarItemGroup* watchGroup = m_entries.value(type).group)
        watchGroup->setInfo(status_info);
}

void MarketSideBar::updateGroupButtonTime()
{
    // Each group keeps its market's clock: New York for the US, UTC+8 for Hong Kong, the
    // mainland and the futures, whatever the machine's zone.
    const QDateTime now = m_clock();
    // Both texts come from one reading of the clock, so they show the same instant: 14:00 UTC in
    // January is 22:00:00 in China and 09:00:00 in New York.
    const QString china = CMarketTime::InZone(now, CMarketTime::Zone::China).toString(kClockFormat);
    const QString newYork = CMarketTime::InZone(now, CMarketTime::Zone::NewYork).toString(kClockFormat);
    for (auto it = m_entries.constBegin(); it != m_entries.constEnd(); ++it)
        if (it->group && IsWatchGroup(it.key()))
            it->group->setTime(it.key() == Market::OPTIONAL_US ? newYork : china);
}

void MarketSideBar::SendSensorsData(int index)
{
    // Keeps an index without a tab, such as -1 when no tab is current, from being recorded.
    if (index < 0 || index >= count())
        return;
    CSerializeDataToJson data;
    // The recorded value is the caption shown on the tab, so changing a caption in kTabs changes
    // the recorded data too.
    data.AddValue("click_module", tabText(index));
    CSensorsDataManager::GetInstance()->AddEvent("Linformationlist", data);
}
