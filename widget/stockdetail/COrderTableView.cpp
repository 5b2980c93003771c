/*
 * Keeps one side of an order book as a list of rows that the model reads through a raw pointer, so
 * rows are changed inside that list and the list itself stays. SetType has to come first: it fixes
 * the number of levels and builds rows of dashes. InsertRows then writes prices and volumes into
 * the existing cells, and ResetRows puts the dashes back. Buy rows run from level one downwards,
 * sell rows from level one upwards, and InsertRows hides that difference from its caller.
 */
#include "COrderTableView.h"

#include "CBaseTableModel.h"
#include "CTableColumnFit.h"

#include <QHeaderView>

namespace {

// InitRows reads these names by level up to the capacity, so no type in BookOf may have more than
// ten levels.
const char* const kBuyLevels[] = {"买一", "买二", "买三", "买四", "买五", "买六", "买七", "买八", "买九", "买十"};
const char* const kSellLevels[] = {"卖一", "卖二", "卖三", "卖四", "卖五", "卖六", "卖七", "卖八", "卖九", "卖十"};

struct TypeBook
{
    int levels;
    const char* title;
};

TypeBook BookOf(int type)
{
    switch (type) {
    case 0:
    case 3:
    case 4: return {5, "买卖五档"};
    case 1:
    case 5:
    case 7: return {1, "买卖档位"};
    case 2: return {10, "买卖十档"};
    default: return {0, ""};
    }
}

void SetCell(TableCell* cell, const QString& text, int color)
{
    cell->text = text;
    cell->colorType = color;
}

} // namespace

int COrderTableView::LevelsOf(int type)
{
    return BookOf(type).levels;
}

QString COrderTableView::TitleOf(int type)
{
    return QString::fromUtf8(BookOf(type).title);
}

COrderTableView::COrderTableView(QWidget* parent, int side)
    : CBaseTableView(parent)
    , m_side(side)
{
    SetRowHeight(24);
    auto* model = new CBaseTableModel;
    model->m_headerList = QStringList{QStringLiteral("档位"), QStringLiteral("委托价"), QStringLiteral("委托量")};
    model->m_pRowData = m_pRowList.get();
    m_pModel = model;
    setModel(model);
    // A virtual call inside a constructor runs this class's version, also when a derived table is
    // being built.
    InitColumns();
}

COrderTableView::~COrderTableView() = default;

void COrderTableView::InitColumns()
{
    const char* const names[] = {"orderStall", "orderPrice", "orderVolume"};
    for (int column = 0; column < 3; ++column) {
        auto delegate = std::make_shared<CCommonDelegate>();
        delegate->setObjectName(QLatin1String(names[column]));
        delegate->SetProperty(QStringLiteral("systemMode"), QStringLiteral("WIN"));
        setItemDelegateForColumn(column, delegate.get());
        // The view does not own its delegates; the shared pointer kept here holds them alive. It
        // is moved only after get(), since it is empty afterwards.
        m_delegates[column] = std::move(delegate);
    }
}

void COrderTableView::SetType(int type)
{
    // Height and rows both depend on the capacity, so it is set first; the rows in turn exist
    // before the columns are fitted to their texts.
    m_nCapacity = LevelsOf(type);
    SetFixedHeightByRows(m_nCapacity);
    InitRows();
    QHeaderView* header = horizontalHeader();
    if (type == 5 || type == 7) {
        // The price takes what the level and volume leave, at any later width: a header
        // narrower than its table shows a light strip on the dark panel.
        header->setSectionResizeMode(QHeaderView::Fixed);
        header->resizeSection(0, 50);
        header->resizeSection(2, 50);
        header->setSectionResizeMode(1, QHeaderView::Stretch);
    } else if (m_nCapacity > 1) {
        // Beside the ticks: level and volume as wide as their texts, the price takes the rest,
        // so that the ticks get what the book can spare.
        header->setSectionResizeMode(QHeaderView::Fixed);
        header->setSectionResizeMode(1, QHeaderView::Stretch);
        // The captions need no more room than the texts: their sections have no side padding
        // here and are written smaller than the cells.
        if (!m_columnFit) {
            header->setObjectName(QStringLiteral("book"));
            m_columnFit = FitColumnsToTexts({0, 2});
        }
        m_columnFit->Fit();
    } else {
        header->setSectionResizeMode(QHeaderView::Stretch);
    }
}

void COrderTableView::InitRows()
{
    // The list holds plain pointers, so the cells are deleted before clear() drops them.
    for (TableRow& row : *m_pRowList)
        qDeleteAll(row);
    m_pRowList->clear();
    const char* const* names = m_side == Buy ? kBuyLevels : kSellLevels;
    for (int level = 0; level < m_nCapacity; ++level) {
        TableRow row{new TableCell{QString::fromUtf8(names[level]), 0}, new TableCell{QStringLiteral("--"), 0},
                     new TableCell{QStringLiteral("--"), 0}};
        if (m_side == Buy)
            m_pRowList->append(row);
        else
            m_pRowList->prepend(row);
    }
    UpdateUI();
}

void COrderTableView::ResetRows()
{
    for (TableRow& row : *m_pRowList) {
        SetCell(row[1], QStringLiteral("--"), 0);
        SetCell(row[2], QStringLiteral("--"), 0);
    }
}

TableRow COrderTableView::InsertRows(const TableRow& cells, int position)
{
    if (position >= 0 && position < m_nCapacity && position < m_pRowList->size() && cells.size() >= 3) {
        // Position 0 is level one on both sides: with five levels it is row 0 for buy and row 5 -
        // 1 - 0 = 4, the bottom one, for sell.
        TableRow& row = (*m_pRowList)[m_side == Buy ? position : m_nCapacity - 1 - position];
        // Only these exact texts count as empty, and each cell is judged alone: price "0.000" with
        // volume "300" shows "--" and "300".
        const bool noPrice = cells[1]->text == QLatin1String("0.000");
        const bool noVolume = cells[2]->text == QLatin1String("0");
        SetCell(row[1], noPrice ? QStringLiteral("--") : cells[1]->text, noPrice ? 0 : cells[1]->colorType);
        SetCell(row[2], noVolume ? QStringLiteral("--") : cells[2]->text, noVolume ? 0 : cells[2]->colorType);
    }
    qDeleteAll(cells);
    return {};
}
