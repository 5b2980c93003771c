/*
 * Turns the base class's order-book table into a clickable one with three columns. The constructor
 * swaps the base's model for a selectable one and gives each column its own delegate; SetType then
 * sizes the table for an instrument type. Clicking a price or volume sends the cell's text out
 * through the global signal hub, while entering, pressing and leaving only change the cursor or
 * the highlight kept in the model.
 */
#include "CTradeOrderTableView.h"

#include "CClickTracking.h"
#include "CGlobalSignal.h"
#include "CSelectableDelegate.h"
#include "CSelectableTableModel.h"
#include "CStyleConfig.h"
#include "TradeDefinitions.h"
#include "TradeTextTables.h"

#include <QHeaderView>

namespace {

// The values also index the delegate names in InitColumns and m_delegates, so they must stay
// consecutive from 0.
enum Column : int { LevelColumn = 0, PriceColumn = 1, VolumeColumn = 2 };

// Event "trade_plate" of the click tracking.
constexpr int kTradePlateEvent = 4;

} // namespace

CTradeOrderTableView::CTradeOrderTableView(QWidget* parent, int side)
    : COrderTableView(parent, side)
{
    ShowHorizontalHeader(false);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::SelectedClicked);
    SetRowHeight(kRowHeight);

    m_pSelectableModel = new CSelectableTableModel;
    // The header is hidden: its texts are empty, but they still make the three columns.
    m_pSelectableModel->m_headerList = QStringList{QString(), QString(), QString()};
    // Borrowed, not owned: the model reads the rows through this raw pointer, so m_pRowList must
    // keep the same list for as long as the model is in use.
    m_pSelectableModel->m_pRowData = m_pRowList.get();
    QAbstractItemModel* previous = m_pModel;
    m_pModel = m_pSelectableModel;
    setModel(m_pSelectableModel);
    // Released only after setModel has moved the view to the new model; until then the view still
    // refers to the old one.
    if (previous)
        previous->deleteLater();
    // A base class constructor cannot dispatch to this override, so the delegates are installed
    // here.
    InitColumns();

    connect(this, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) { OnCellClicked(index); });
    connect(this, &QAbstractItemView::entered, this, [this](const QModelIndex& index) { OnCellEntered(index); });
    connect(this, &QAbstractItemView::pressed, this, [this](const QModelIndex& index) { OnCellPressed(index); });
}

CTradeOrderTableView::~CTradeOrderTableView() = default;

void CTradeOrderTableView::InitColumns()
{
    const char* const names[] = {"tradeOrderStall", "orderPrice", "tradeOrderVolume"};
    for (int column = LevelColumn; column <= VolumeColumn; ++column) {
        auto delegate = std::make_shared<CSelectableDelegate>();
        delegate->SetObjectName(QLatin1String(names[column]));
        delegate->SetProperty(QStringLiteral("systemMode"), QStringLiteral("WIN"));
        // The view does not take ownership of a delegate; the shared pointer in m_delegates keeps
        // it alive. On a repeated call the new delegate is installed before the assignment lets go
        // of the old one.
        setItemDelegateForColumn(column, delegate.get());
        m_delegates[column] = std::move(delegate);
    }
}

void CTradeOrderTableView::SetType(int type)
{
    // The limit only lowers the depth: with a limit of 5, a depth of 10 becomes 5 and a depth of 1
    // stays 1.
    m_nCapacity = GetMapValue(OrderBookDepth, type);
    if (m_levelLimit > 0)
        m_nCapacity = qMin(m_nCapacity, m_levelLimit);
    SetFixedHeightByRows(m_nCapacity);
    InitRows();
    // Level names and volumes are short; a futures price of 16,578.000 needs the room left.
    QHeaderView* header = horizontalHeader();
    header->setSectionResizeMode(LevelColumn, QHeaderView::ResizeToContents);
    header->setSectionResizeMode(PriceColumn, QHeaderView::Stretch);
    header->setSectionResizeMode(VolumeColumn, QHeaderView::ResizeToContents);
}

void CTradeOrderTableView::leaveEvent(QEvent* event)
{
    setCursor(Qt::ArrowCursor);
    const QColor background = CStyleConfig::GetInstance()->TradeBGColor();
    // No cell and the plain background for both colours, so that the last hover or press highlight
    // does not remain once the mouse is outside.
    m_pSelectableModel->SetSelection(QModelIndex(), background, background);
    COrderTableView::leaveEvent(event);
}

void CTradeOrderTableView::OnCellClicked(const QModelIndex& index)
{
    // An invalid index yields an empty QVariant, so reading the text ahead of the validity test
    // does no harm.
    const QString text = index.data(Qt::DisplayRole).toString();
    if (!index.isValid() || text == QLatin1String("--"))
        return;
    QString clickName;
    if (index.column() == PriceColumn) {
        // Receivers get the text as displayed, not a number, so any formatting in the cell reaches
        // them.
        emit CGlobalSignal::GetInstance()->Signal_TradeOrderPrice(text);
        clickName = QStringLiteral("盘口价格");
    } else if (index.column() == VolumeColumn) {
        emit CGlobalSignal::GetInstance()->Signal_TradeOrderVolume(text);
        clickName = QStringLiteral("盘口数量");
    }
    CClickTracking::GetInstance()->SendEvent(kTradePlateEvent, {{QStringLiteral("click_name"), clickName}});
}

void CTradeOrderTableView::OnCellEntered(const QModelIndex& index)
{
    CStyleConfig* style = CStyleConfig::GetInstance();
    if (index.column() == LevelColumn) {
        setCursor(Qt::ArrowCursor);
        // The level cell is not a control: it keeps the arrow cursor and passes the row hover
        // colour twice, whereas price and volume cells combine the plain background with the cell
        // hover colour.
        m_pSelectableModel->SetSelection(index, style->TableRowHover(), style->TableRowHover());
    } else {
        setCursor(Qt::PointingHandCursor);
        m_pSelectableModel->SetSelection(index, style->TradeBGColor(), style->TableCellHover());
    }
}

void CTradeOrderTableView::OnCellPressed(const QModelIndex& index)
{
    if (index.column() == LevelColumn)
        return;
    CStyleConfig* style = CStyleConfig::GetInstance();
    // This class does not handle the release, so the pressed colour stays until the mouse enters
    // another cell or leaves the table.
    m_pSelectableModel->SetSelection(index, style->TradeBGColor(), style->TableCellPressed());
}
