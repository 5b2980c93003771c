#include "CMarketList.h"

#include "CGlobalSignal.h"
#include "CGlobalVar.h"
#include "CInstrumentListCenter.h"
#include "CMarketListDataControl.h"
#include "CMarketListModel.h"
#include "CSortListReq.h"
#include "CStepManager.h"
#include "FrozenHeaderView.h"
#include "FrozenTabView.h"
#include "MarketTables.h"
#include "OptionalNullWidget.h"
#include "QuoteColumnTable.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMenu>
#include <QPainter>
#include <QStackedLayout>
#include <QStyle>
#include <QStyleOption>

#include <algorithm>
#include <numeric>
#include <utility>

namespace {

// The page-step manager's market of a double-clicked row; absent types store none.
const CMarketTable<int, EMarkeType> kDoubleClickMarkets = {
    {Market::OPTIONAL_ALL, EMarkeType_Optional},    {Market::OPTIONAL_US, EMarkeType_Optional},
    {Market::OPTIONAL_HK, EMarkeType_Optional},     {Market::OPTIONAL_OTHER, EMarkeType_Optional},
    {Market::OPTIONAL_FUTURES, EMarkeType_Optional}, {Market::SELECT_CHINA, EMarkeType_ChinaConcept},
    {Market::SELECT_US, EMarkeType_FeaturedUS},     {Market::SELECT_HK, EMarkeType_FeaturedHK},
};

// Where an empty watch list's placeholder leads: main tab and sub-market.
const CMarketTable<int, QPair<int, int>> kJumps = {
    {Market::OPTIONAL_ALL, {1, 0}},  {Market::OPTIONAL_US, {1, 1}},     {Market::OPTIONAL_HK, {1, 2}},
    {Market::OPTIONAL_OTHER, {1, 3}}, {Market::OPTIONAL_FUTURES, {5, 20}},
};

// Column widths that differ from the column table's, by (list type, field kind).
int SpecialWidth(int type, int kind)
{
    if (kind == FIELD_CODE && type == Market::FX_OPTIONS)
        return 100;
    if (kind != FIELD_NAME)
        return 0;
    switch (type) {
    case Market::HSI_CONTRACTS:
    case Market::COMMODITY_FUTURES: return 140;
    case Market::HSI_CONTRACTS_2: return 250;
    case Market::FX_FUTURES: return 170;
    case Market::FX_OPTIONS: return 210;
    default: return 0;
    }
}

// The name column holds a name of eight ideographs whole (Hong Kong's longest short names,
// "中国石油化工股份") in the face the list draws names in, with the cell's margins.
int ReadableNameWidth(const QWidget* view)
{
    const QFontMetrics metrics(QuoteColumnTable().value(FIELD_NAME).font);
    const int margin = view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
    return metrics.horizontalAdvance(QString(8, QChar(0x4E2D))) + 2 * margin;
}

bool IsRanking(int type)
{
    return type >= Market::RANK_NYSE_RISE && type <= Market::RANK_SH_CONNECT_FALL;
}

// The lists whose pre/post-market columns sit at view positions 10 to 12.
bool HasDishColumns(int type)
{
    switch (type) {
    case Market::NYSE_LIST:
    case Market::NASDAQ_LIST:
    case Market::AMEX_LIST:
    case Market::OPTIONAL_US:
    case Market::SELECT_CHINA:
    case Market::SELECT_US: return true;
    default: return false;
    }
}

std::vector<int> Range(int first, int last)
{
    std::vector<int> positions(std::size_t(last - first + 1));
    std::iota(positions.begin(), positions.end(), first);
    return positions;
}

const PageConf kStockStep{1, 0, 2, 2, 3, 5};

} // namespace

std::vector<int> CMarketList::SortablePositions(Market::EMarketType type)
{
    switch (type) {
    case Market::OPTIONAL_ALL:
    case Market::OPTIONAL_HK:
    case Market::OPTIONAL_OTHER:
    case Market::OPTIONAL_FUTURES: return Range(7, 28);
    case Market::OPTIONAL_US: {
        std::vector<int> positions{7, 8, 9};
        for (const int position : Range(13, 31))
            positions.push_back(position);
        return positions;
    }
    case Market::SELECT_CHINA:
    case Market::SELECT_US: return {7, 8, 9, 13, 14, 15, 22, 24, 25};
    case Market::SELECT_HK: return {7, 8, 9, 10, 11, 12, 19, 21, 22};
    default: return {};
    }
}

CMarketList::CMarketList(int type, QWidget* parent)
    : QWidget(parent)
    , m_marketType(static_cast<Market::EMarketType>(type))
{
    m_placeholder = new OptionalNullWidget(this);
    m_model = new CMarketListModel(m_marketType, this);
    m_stack = new QStackedLayout;
    m_dataControl = new CMarketListDataControl(this);
    setWindowFlags(Qt::FramelessWindowHint | Qt::WindowSystemMenuHint);

    m_table = new FrozenTabView(m_model, m_marketType, this);
    m_table->setContextMenuPolicy(Qt::CustomContextMenu);

    m_stack->setSpacing(0);
    m_stack->setContentsMargins(0, 0, 0, 0);
    m_stack->addWidget(m_table);
    m_stack->addWidget(m_placeholder);
    m_stack->setStackingMode(QStackedLayout::StackOne);
    setLayout(m_stack);
    m_table->SetVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    m_table->SetHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_table->setObjectName(QStringLiteral("marketlist"));
    m_table->horizontalHeader()->setStretchLastSection(true);

    setObjectName(QStringLiteral("marketlist_main"));

    if (CInstrumentListCenter::GetInstance()->GetInstrumentListSize(m_marketType) == 0 && IsWatchList())
        ShowPlaceholder();
    else
        ShowTable();
    connect(m_dataControl, &CMarketListDataControl::Signal_Recv_list, this, &CMarketList::OnListReceived,
            Qt::QueuedConnection);
    if (m_model->rowCount() > 0 && isVisible())
        FirstSubscribe();

    m_dataControl->SetModel(m_model);

    const QVector<int> kinds = MarketColumnLists.value(m_marketType);
    QHeaderView* header = m_table->horizontalHeader();
    for (int i = 0; i < kinds.size(); ++i) {
        header->setSectionResizeMode(i, QHeaderView::Fixed);
        const int special = SpecialWidth(m_marketType, kinds[i]);
        int width = special > 0 ? special : QuoteColumnTable().value(kinds[i]).width;
        // The rankings stand four abreast: there the name keeps its width, for the figures.
        if (kinds[i] == FIELD_NAME && !IsRanking(m_marketType))
            width = qMax(width, ReadableNameWidth(m_table));
        m_table->setColumnWidth(i, width);
    }

    m_table->SetFrozenColumnCount(kFrozenColumnCount);
    QVector<int> resizable;
    for (int i = 5; i <= kinds.size() - 2; ++i)
        resizable << i;

    connect(m_table, &QAbstractItemView::doubleClicked, this, &CMarketList::OnDoubleClicked);
    connect(m_table, &FrozenTabView::currentRowChange, this, &CMarketList::OnCurrentRowChange);
    connect(m_table, &FrozenTabView::VisualRangeChange, this, &CMarketList::OnVisualRangeChange);
    connect(m_placeholder, &OptionalNullWidget::JmpClick, this, &CMarketList::OnJump);
    connect(m_table, &FrozenTabView::MoveRow, this, &CMarketList::OnMoveRow);
    connect(CInstrumentListCenter::GetInstance(), &CInstrumentListCenter::Signal_Instrument_Index_Change_ex, this,
            &CMarketList::OnIndexChange);
    if (IsWatchList()) {
        connect(m_table, &QWidget::customContextMenuRequested, this, &CMarketList::OnContextMenu);
        connect(m_model, &CMarketListModel::ToOne, this, &CMarketList::ShowTable, Qt::QueuedConnection);
        connect(m_model, &CMarketListModel::ToZero, this, &CMarketList::ShowPlaceholder, Qt::QueuedConnection);
        connect(m_model, &CMarketListModel::AddOne, this, &CMarketList::OnAddOne, Qt::QueuedConnection);
        connect(m_model, &CMarketListModel::AboutToDelOne, this, &CMarketList::OnAboutToDelOne);
        connect(m_dataControl, &CMarketListDataControl::Signal_List_Matched, this, &CMarketList::ApplyListSort);
    }

    // The key and insertion-order columns are the list's own.
    m_table->SetColumnHidden(0, true);
    m_table->SetColumnHidden(2, true);
    if (IsRanking(m_marketType)) {
        m_table->setSelectionMode(QAbstractItemView::NoSelection);
        m_table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_table->SetWheelEnabled(false);
        m_table->SetColumnHidden(1, true);
        m_table->SetColumnHidden(2, true);
    }
    m_table->SetResizableColumns(resizable);
    m_table->SetRowDragEnabled(IsWatchList());

    m_table->SetHeaderObjectName(QStringLiteral("marketlist_head"));
    m_table->setObjectName(QStringLiteral("marketlist_view"));
    m_table->SetFrozenViewObjectName(QStringLiteral("marketlist_frozen_view"));

    const std::vector<int> sortable = SortablePositions(m_marketType);
    if (!sortable.empty())
        m_table->SetSortableColumns(QSet<int>(sortable.begin(), sortable.end()));

    connect(m_model, &CMarketListModel::Refresh, m_table->viewport(), qOverload<>(&QWidget::update));
    connect(m_table, &COwerTableView::signalSortIndexChanged, this, &CMarketList::OnSort);
    connect(CGlobalVar::GetInstance(), &CGlobalVar::Signal_ChangeDish_State, this, &CMarketList::Slt_DishStateChange);
    if (IsWatchList())
        m_table->SetSortEnabled(true);
}

CMarketList::~CMarketList()
{
    // Members going first make the table lay itself out again, when this list is no longer one.
    disconnect(m_table, nullptr, this, nullptr);
}

bool CMarketList::IsWatchList() const
{
    return m_marketType >= Market::OPTIONAL_ALL && m_marketType <= Market::OPTIONAL_FUTURES;
}

void CMarketList::RequestList()
{
    m_dataControl->RequestList();
}

void CMarketList::ShowTable()
{
    m_stack->setCurrentWidget(m_table);
    m_stack->setStackingMode(QStackedLayout::StackOne);
}

void CMarketList::ShowPlaceholder()
{
    m_stack->setCurrentWidget(m_placeholder);
    m_stack->setStackingMode(QStackedLayout::StackAll);
}

void CMarketList::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Shown again, a ranking is ranked anew: the market's day may have begun meanwhile.
    if (std::exchange(m_shownBefore, true))
        m_dataControl->RankAgain();
    if (m_firstShowPending) {
        FirstSubscribe();
    } else {
        m_dataControl->RestoreAllSubscribe();
        FollowVisualRange();
        SelectCurrentRow();
    }
    connect(CSortListReq::GetInstance(), &CSortListReq::Signal_RecvSortList, this, &CMarketList::Slt_RecvSortList,
            Qt::UniqueConnection);
    Slt_DishStateChange();
}

void CMarketList::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    m_dataControl->CancelAllSubscribe();
    disconnect(CSortListReq::GetInstance(), &CSortListReq::Signal_RecvSortList, this, &CMarketList::Slt_RecvSortList);
}

void CMarketList::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event);
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}

void CMarketList::FirstSubscribe()
{
    if (!m_firstShowPending)
        return;
    if (IsWatchList()) {
        // Stays pending: every show subscribes the whole watch list again.
        m_dataControl->FirstSubscribe(0, m_model->rowCount());
        SelectCurrentRow();
        return;
    }
    int start = -1;
    int end = -1;
    m_table->GetVisualRange(start, end);
    if (start == -1 || end == -1)
        return;
    m_dataControl->FirstSubscribe(start, end);
    m_firstShowPending = false;
    SelectCurrentRow();
}

void CMarketList::SelectCurrentRow()
{
    m_table->setFocus();
    const QModelIndex current = m_table->currentIndex();
    instrument_key key;
    if (current.isValid() && m_model->GetKeyByIndex(current, key)) {
        CGlobalVar::GetInstance()->SetInstrument(key);
        m_table->selectRow(current.row());
        return;
    }
    SelectRow(0);
}

void CMarketList::SelectRow(int row)
{
    if (row >= 0 && row < m_model->rowCount())
        m_table->selectRow(row);
}

void CMarketList::OnDoubleClicked(const QModelIndex& index)
{
    instrument_key key;
    if (!m_model->GetKeyByIndex(index, key))
        return;
    CGlobalVar::GetInstance()->SetInstrument(key);
    CStepManager* steps = CStepManager::GetInstance();
    if (kDoubleClickMarkets.contains(m_marketType)) {
        const EMarkeType market = kDoubleClickMarkets.value(m_marketType);
        steps->SetCurMarket(market);
        emit steps->Signal_Market_Change(market);
    } else {
        steps->SetCurMarket(EMarkeType_None);
    }
    steps->GoStep(kStockStep);
}

void CMarketList::OnCurrentRowChange(const QModelIndex& current, const QModelIndex& previous)
{
    Q_UNUSED(previous);
    // A hidden list's rows may change under it; the user sees another page.
    if (!isVisible())
        return;
    instrument_key key;
    if (m_model->GetKeyByIndex(current, key) && !key.code.isEmpty())
        CGlobalVar::GetInstance()->SetInstrument(key);
}

void CMarketList::OnVisualRangeChange(int start, int end)
{
    // A hidden list holds nothing; its window follows the table when it is shown again.
    if (IsWatchList() || !isVisible())
        return;
    if (m_firstShowPending)
        FirstSubscribe();
    else
        m_dataControl->ChangeSubscribeRange(start, end);
}

void CMarketList::FollowVisualRange()
{
    if (IsWatchList())
        return;
    int start = -1;
    int end = -1;
    m_table->GetVisualRange(start, end);
    if (start >= 0 && (start != m_dataControl->WindowStart() || end != m_dataControl->WindowEnd()))
        m_dataControl->ChangeSubscribeRange(start, end);
}

void CMarketList::OnIndexChange(const instrument_key& key, Market::EMarketType type, int index)
{
    // A list sorted by a column keeps that order; the new list order waits for the reset.
    if (type == m_marketType && m_sortSection == 0)
        m_model->MoveInstrument(key, index);
}

void CMarketList::OnJump()
{
    if (!kJumps.contains(m_marketType))
        return;
    const QPair<int, int> jump = kJumps.value(m_marketType);
    emit CStepManager::GetInstance()->Signal_Goto_QuoteList(jump.first, jump.second);
}

void CMarketList::OnAddOne()
{
    if (m_model->rowCount() == 0 || m_table->currentIndex().isValid() || !isVisible())
        return;
    // The shown instrument's row when the list has it (a pinned row that is back), else the top.
    const int shown = m_model->RowOfKey(CGlobalVar::GetInstance()->GetInstrument());
    SelectRow(shown >= 0 ? shown : 0);
}

void CMarketList::OnAboutToDelOne(int row)
{
    if (m_table->currentIndex().row() != row)
        return; // the current row stays on its instrument
    // A pinned or unpinned row leaves only for the pin's pause: the shown instrument stays
    // and its row becomes current again when it is back (OnAddOne). A deleted row hands
    // over to the row that takes its place, or to the new last row.
    instrument_key key;
    const bool returning = m_model->GetKeyByRow(row, key)
        && CInstrumentListCenter::GetInstance()->IsTopPending(key);
    const int next = row + 1 < m_model->rowCount() ? row + 1 : row - 1;
    if (!returning && next >= 0)
        SelectRow(next);
    else
        m_table->selectionModel()->clearCurrentIndex();
}

void CMarketList::OnListReceived(int count)
{
    if (IsWatchList() && count == 0) {
        ShowPlaceholder();
        return;
    }
    // A list built again has no window yet, whether or not an earlier one was subscribed,
    // and starts at its top.
    m_firstShowPending = true;
    m_table->scrollToTop();
    if (m_model->rowCount() > 0 && isVisible())
        FirstSubscribe();
    ShowTable();
}

void CMarketList::OnSort(int index, Qt::SortOrder order)
{
    const int n = MarketColumnLists.value(m_marketType).size();
    m_dataControl->FinishBuild(); // a sort orders every row of the list
    if (index == 0) {
        m_sortSection = 0;
        // The rows move under the subscription window of a list that subscribes the rows on
        // screen: it lets go of the rows that leave it and takes those that come in, as
        // after a server sort. A watch list holds all its rows anyway.
        const bool windowed = !IsWatchList() && isVisible();
        if (windowed)
            m_dataControl->CancelAllSubscribe();
        m_model->sort(2, order);
        m_model->Renumber();
        if (windowed)
            m_dataControl->RestoreAllSubscribe();
        SelectRow(0);
        return;
    }
    if (index <= 0 || index >= n - 1)
        return;
    if (IsWatchList()) {
        m_sortSection = index;
        m_sortOrder = order;
        m_model->sort(index, order);
        m_model->Renumber();
        m_table->scrollToTop();
        SelectRow(0);
        return;
    }
    CSortListReq::GetInstance()->Request(m_marketType, MarketColumnLists.value(m_marketType).at(index),
                                         order == Qt::AscendingOrder ? 0 : 1);
}

void CMarketList::Slt_RecvSortList(const std::vector<instrument_key>& list, Market::EMarketType type, int key,
                                   int order)
{
    Q_UNUSED(key);
    Q_UNUSED(order);
    if (type != m_marketType)
        return;
    m_dataControl->FinishBuild();
    m_dataControl->CancelAllSubscribe();
    m_model->ApplySortList(list);
    m_model->sort(1, Qt::AscendingOrder);
    m_dataControl->RestoreAllSubscribe();
    m_table->scrollToTop();
    SelectRow(0);
}

void CMarketList::ApplyListSort()
{
    if (m_sortSection > 0)
        m_model->sort(m_sortSection, m_sortOrder);
    else
        m_model->sort(2, Qt::AscendingOrder);
    m_model->Renumber();
}

void CMarketList::Slt_DishStateChange()
{
    if (!HasDishColumns(m_marketType))
        return;
    const bool hide = CGlobalVar::GetInstance()->getFieldDishState() == BIDDING_NONE;
    for (const int position : {10, 11, 12})
        m_table->SetColumnHidden(position, hide);
}

void CMarketList::OnContextMenu(const QPoint& pos)
{
    const QModelIndex index = m_table->indexAt(pos);
    if (!index.isValid())
        return;
    m_menuRow = index.row();
    // The clicked row becomes the shown instrument first, so that the pin entries act on it.
    m_table->setCurrentIndex(index);
    instrument_key key;
    if (!m_model->GetKeyByRow(m_menuRow, key) || key.code.isEmpty())
        return;

    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->setObjectName(QStringLiteral("menu"));
    const Market::EMarketType type = m_marketType;
    // The multi-chart list starts at the instrument's place in the watch list, which a
    // sorted view does not show.
    std::vector<instrument_key> listed;
    CInstrumentListCenter::GetInstance()->GetInstrument(type, listed);
    const auto place = std::find(listed.begin(), listed.end(), key);
    const int start = place == listed.end() ? -1 : int(place - listed.begin());
    menu->addAction(QStringLiteral("多股同列"), this, [type, start] {
        CInstrumentListCenter::GetInstance()->UpdateMultiMinKlineList(type, start);
        CGlobalSignal::GetInstance()->SetMultiContentType(MultiContent_Instruments);
        CGlobalSignal::GetInstance()->SwitchMultiColumn(MultiContent_Instruments);
    });
    CInstrumentListCenter* center = CInstrumentListCenter::GetInstance();
    if (center->GetInstrumentIsTop(key))
        menu->addAction(QStringLiteral("取消置顶"), this, [key] { CInstrumentListCenter::GetInstance()->cancelOptionalTop(key); });
    else
        menu->addAction(QStringLiteral("置顶"), this, [key] { CInstrumentListCenter::GetInstance()->setOptionalTop(key); });
    menu->popup(m_table->viewport()->mapToGlobal(pos));
}

void CMarketList::OnMoveRow(const QString& fromStr, const QString& toStr, int fromPos, int toPos)
{
    instrument_key moved;
    instrument_key target;
    CMarketListModel::KeyOfText(fromStr, moved);
    CMarketListModel::KeyOfText(toStr, target);
    m_model->Renumber();
    CInstrumentListCenter* center = CInstrumentListCenter::GetInstance();
    const bool top = center->GetInstrumentIsTop(moved);
    const int count = center->GetInstrumentTopCount(m_marketType);
    if (toPos < count && !top)
        center->addInstrumentTop(moved);
    else if (toPos >= count && top)
        center->delInstrumentTop(moved);
    center->DragSort(m_marketType, moved, target, fromPos, toPos);
}
