/*
 * Stacks the price header, the ask table and the bid table, and feeds them from the quote
 * library's trade-handicap object. Price records go straight to the header; book records are first
 * copied into m_bidLevels and m_askLevels, and ShowBook fills the tables from those copies. A
 * change of type or level limit resizes the tables and the fixed panel height, then refills from
 * the same copies. A change of trade instrument empties header, copies and tables, and records for
 * other instruments are ignored.
 */
#include "CTradeHandicapWindow.h"

#include "CGlobalVar.h"
#include "CInstrumentListCenter.h"
#include "CQuoteCenterAPI.h"
#include "CRequestObj.h"
#include "CTradeBaseInfo.h"
#include "CTradeOrderTableView.h"
#include "CurrentTradeInstrument.h"
#include "TradeDefinitions.h"
#include "TradeTextTables.h"
#include "QuoteColorRole.h"
#include "VornQtQuoteDataCenterCommonInfo.h"

#include <QMetaType>
#include <QPointer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Guarded: a trade page destroyed with the panel inside it leaves no dangling instance.
QPointer<CTradeHandicapWindow>& Instance()
{
    static QPointer<CTradeHandicapWindow> instance;
    return instance;
}

TableCell* CellOf(const tagQuoteShowInfo& item)
{
    return new TableCell{item.text, QuoteColorRole(item.colorIndex)};
}

} // namespace

CTradeHandicapWindow* CTradeHandicapWindow::GetInstance()
{
    QPointer<CTradeHandicapWindow>& instance = Instance();
    if (!instance)
        instance = new CTradeHandicapWindow;
    return instance;
}

void CTradeHandicapWindow::ReleaseInstance()
{
    QPointer<CTradeHandicapWindow>& instance = Instance();
    if (CTradeHandicapWindow* released = instance.data()) {
        // The pointer is cleared before the deferred deletion, so a GetInstance call made before
        // the event loop deletes the old panel builds a new one instead of returning the dying
        // one.
        instance.clear();
        released->deleteLater();
    }
}

CTradeHandicapWindow::CTradeHandicapWindow(QWidget* parent)
    : QWidget(parent)
{
    // The skin paints the panel's own background.
    setAttribute(Qt::WA_StyledBackground);
    m_mainLayout = new QVBoxLayout;
    m_baseInfo = new CTradeBaseInfo(this);
    m_sellTable = new CTradeOrderTableView(this, COrderTableView::Sell);
    m_buyTable = new CTradeOrderTableView(this, COrderTableView::Buy);
    reLayout();
    setLayout(m_mainLayout);
    AddCustomWidget(TradeHandicapLayout_BaseInfo, m_baseInfo);
    AddCustomWidget(TradeHandicapLayout_Sell, m_sellTable);
    AddCustomWidget(TradeHandicapLayout_Buy, m_buyTable);

    qRegisterMetaType<VornQtQuoteDataCenterCommonInfo>("VornQtQuoteDataCenterCommonInfo");
    // Without the quote API or its trade-handicap object the panel is still built, but it receives
    // no records and keeps its empty state.
    if (CQuoteCenterAPI* api = GetQuoteAPI()) {
        if (CRequestObj* source = api->GetTradeHandicapObj()) {
            connect(source, &CRequestObj::quote_signal_dyna, this, &CTradeHandicapWindow::SltHandicapDyna);
            connect(source, &CRequestObj::quote_signal_mmp, this, &CTradeHandicapWindow::SltHandicapOrder);
            connect(source, &CRequestObj::quote_signal_mmp_level2, this, &CTradeHandicapWindow::SltHandicapOrder);
        }
    }
    // Emitted before the trade-handicap object follows the new instrument, which may hand
    // out the new instrument's cached records at once.
    connect(CGlobalVar::GetInstance(), &CGlobalVar::Signal_ChangeTradeMarketEnum, this, [this] { ClearQuotes(); });
}

CTradeHandicapWindow::~CTradeHandicapWindow() = default;

void CTradeHandicapWindow::reLayout()
{
    const struct
    {
        ETradeHandicapLayout area;
        const char* name;
    } areas[] = {
        {TradeHandicapLayout_BaseInfo, "TradeBaseInfo"},
        {TradeHandicapLayout_Sell, "TradeSell"},
        {TradeHandicapLayout_Buy, "TradeBuy"},
    };
    for (const auto& [area, name] : areas) {
        QWidget* container = getWidget(area);
        if (!container)
            continue;
        container->setObjectName(QLatin1String(name));
        if (area != TradeHandicapLayout_BaseInfo)
            getLayout(area)->setContentsMargins(0, 6, 0, 0);
        // reLayout runs again on each type change, so a container already in the layout is not
        // added a second time.
        if (m_mainLayout->indexOf(container) < 0)
            m_mainLayout->addWidget(container);
    }
    m_mainLayout->setContentsMargins(10, 4, 10, 4);
    m_mainLayout->setSpacing(4);
}

void CTradeHandicapWindow::SetInstrumentType(int type)
{
    // The type is stored first because IsShowOrderBook and FullDepth read it.
    m_type = type;
    if (IsShowOrderBook()) {
        ShowWidget(TradeHandicapLayout_Buy);
        ShowWidget(TradeHandicapLayout_Sell);
        m_buyTable->SetType(type);
        m_sellTable->SetType(type);
    } else {
        HideWidget(TradeHandicapLayout_Buy);
        HideWidget(TradeHandicapLayout_Sell);
    }
    reLayout();
    // The areas' hints are cached by the panel's layout until its next run: without this a
    // ten-level book would get the height of the one-level book shown before, and show only
    // its top rows.
    for (const ETradeHandicapLayout area :
         {TradeHandicapLayout_BaseInfo, TradeHandicapLayout_Sell, TradeHandicapLayout_Buy})
        if (QWidget* container = getWidget(area))
            container->updateGeometry();
    setFixedHeight(sizeHint().height());
    // New rows start empty.
    if (IsShowOrderBook())
        ShowBook();
}

void CTradeHandicapWindow::SetLevelLimit(int levels)
{
    if (levels == m_levelLimit)
        return;
    // The tables get the limit before SetInstrumentType runs, because that call sets up their
    // rows, recomputes the fixed height and refills the book.
    m_levelLimit = levels;
    for (CTradeOrderTableView* table : {m_buyTable, m_sellTable})
        table->SetLevelLimit(levels);
    SetInstrumentType(m_type);
}

int CTradeHandicapWindow::FullDepth() const
{
    return IsShowOrderBook() ? GetMapValue(OrderBookDepth, m_type) : 0;
}

// Derives the height from the current one instead of rebuilding the tables. With 10 levels shown
// per side and 5 wanted, the result is the current hint plus 2 * (5 - 10) row heights, so ten rows
// less; the factor 2 stands for the two sides. Zero here means no rows, whereas SetLevelLimit
// takes it as no limit.
int CTradeHandicapWindow::HeightForLevels(int levels) const
{
    const int shown = IsShowOrderBook() ? m_buyTable->LevelCapacity() : 0;
    // Requests are clamped to the type's depth: at a depth of 10, 12 becomes 10 and -1 becomes 0.
    const int wanted = IsShowOrderBook() ? qBound(0, levels, FullDepth()) : 0;
    return sizeHint().height() + 2 * (wanted - shown) * CTradeOrderTableView::kRowHeight;
}

bool CTradeHandicapWindow::IsShowOrderBook() const
{
    if (m_type == INSTRUMENT_OTHER)
        return false;
    // Without a stored login the user has no level-two rights either.
    return m_type != INSTRUMENT_HK || CInstrumentListCenter::IsUserLevelTwo();
}

void CTradeHandicapWindow::SltHandicapDyna(CDynaShowInfo* info, const VornQtQuoteDataCenterCommonInfo& common)
{
    if (!info || !IsCurrentTradeInstrument(common))
        return;
    m_baseInfo->UpdateDyna(info);
}

void CTradeHandicapWindow::SltHandicapOrder(CMMPShowInfo* info, const VornQtQuoteDataCenterCommonInfo& common)
{
    if (!info || !IsCurrentTradeInstrument(common))
        return;
    // The levels are copied because ShowBook needs them again after this signal, when a new type
    // or limit rebuilds the rows.
    m_bidLevels = info->m_buyLevels;
    m_askLevels = info->m_sellLevels;
    ShowBook();
}

void CTradeHandicapWindow::ShowBook()
{
    UpdateOrderTable(&m_bidLevels, m_buyTable);
    UpdateOrderTable(&m_askLevels, m_sellTable);
}

void CTradeHandicapWindow::UpdateOrderTable(const std::vector<CMMPShowInfo::Level>* rows, CTradeOrderTableView* table)
{
    if (!rows || !table)
        return;
    // Resetting first keeps old values out of the lower rows when the new book has fewer levels
    // than the one before.
    table->ResetRows();
    // Levels beyond the table's rows are dropped.
    const std::size_t shown = std::min(rows->size(), std::size_t(table->Rows().size()));
    for (std::size_t k = 0; k < shown; ++k) {
        const CMMPShowInfo::Level& level = (*rows)[k];
        // Row k takes level k, best first, with the first cell left blank. Ten levels on a
        // five-row table fill rows 0 to 4.
        table->InsertRows({new TableCell{QString(), 0}, CellOf(level.price), CellOf(level.volume)}, int(k));
    }
    table->UpdateUI();
}

void CTradeHandicapWindow::ClearQuotes()
{
    m_baseInfo->Clear();
    // The stored levels must go too, or the next ShowBook would bring back the previous
    // instrument's book.
    m_bidLevels.clear();
    m_askLevels.clear();
    for (CTradeOrderTableView* table : {m_buyTable, m_sellTable}) {
        table->ResetRows();
        table->UpdateUI();
    }
}
