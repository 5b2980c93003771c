/*
 * Puts the constituent table together and ties it to its model: the constructor creates view,
 * header and model, SetUpTable configures them, and the show and hide events switch the quotes on
 * and off through the model's data control. Header sorting and double clicks end in the slots
 * here. SetUpTable and OpenRow are static and take the base model type, so that another keyed
 * quote list can use them with its own columns.
 */
#include "CHandicapBoardList.h"

#include "CGlobalVar.h"
#include "CHandicapBoardListDataControl.h"
#include "CHandicapBoardListModel.h"
#include "COwerTableView.h"
#include "CTableColumnFit.h"
#include "CStepManager.h"
#include "FrozenHeaderView.h"
#include "TableViewDelegate.h"

#include <QMap>
#include <QVBoxLayout>

namespace {

const PageConf kStockStep{1, 0, 2, 2, 3, 5};

} // namespace

CHandicapBoardList::CHandicapBoardList(QWidget* parent)
    : QWidget(parent)
    , m_table(new COwerTableView(this))
    , m_header(new FrozenHeaderView(Qt::Horizontal, m_table))
    , m_model(new CHandicapBoardListModel(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_table);

    // Widths by column: 0 hides the key, 10 is the spacer, 60 the code, 90 the name, 60 the price,
    // 70 the change percent, 0 hides the arrival order and -1 lets the end column stretch.
    SetUpTable(m_table, m_header, m_model, {0, 10, 60, 90, 60, 70, 0, -1}, CHandicapBoardListModel::ColumnName);
    m_header->SetSortableSections({CHandicapBoardListModel::ColumnPrice, CHandicapBoardListModel::ColumnChangePercent});
    connect(m_header, &QHeaderView::sortIndicatorChanged, this, &CHandicapBoardList::OnSortIndicatorChanged);
    connect(m_table, &QAbstractItemView::doubleClicked, this, &CHandicapBoardList::OnDoubleClicked);
}

CHandicapBoardList::~CHandicapBoardList() = default;

void CHandicapBoardList::SetUpTable(COwerTableView* table, FrozenHeaderView* header, CKeyedQuoteModel* model,
                                    const QVector<int>& widths, int resizable)
{
    table->setHorizontalHeader(header);
    // The model comes before the loop because the header has sections to size or hide only once a
    // model supplies the columns.
    table->setModel(model);
    // The fixed columns grow with their texts ("15434.000" in a 70 px column was cut).
    QMap<int, int> fitted;
    for (int column = 0; column < widths.size(); ++column) {
        const int width = widths[column];
        if (width == 0) {
            table->setColumnHidden(column, true);
        } else if (width < 0) {
            header->setSectionResizeMode(column, QHeaderView::Stretch);
        } else {
            header->setSectionResizeMode(column, QHeaderView::Fixed);
            table->setColumnWidth(column, width);
            // The column the user may resize stays out of the fit; here that is the name, which
            // starts at 90.
            if (column != resizable)
                fitted.insert(column, width);
        }
    }
    new CTableColumnFit(table, fitted);
    header->SetResizableSections({resizable});
    header->setObjectName(QStringLiteral("marketlist_head"));
    table->setObjectName(QStringLiteral("marketlist_view"));
    table->setWordWrap(false);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->verticalHeader()->hide();
    table->setShowGrid(false);
    table->setItemDelegate(new TableViewDelegate(table));
}

void CHandicapBoardList::OpenRow(const CKeyedQuoteModel* model, const QModelIndex& index)
{
    instrument_key key;
    // An invalid index or a row without a readable key leaves both the shown instrument and the
    // page as they are.
    if (!model || !index.isValid() || !model->KeyOfRow(index.row(), key))
        return;
    // Set before the step, so that the row's instrument is already current when the page changes.
    CGlobalVar::GetInstance()->SetInstrument(key);
    CStepManager::GetInstance()->GoStep(kStockStep);
}

void CHandicapBoardList::OnSortIndicatorChanged(int column, Qt::SortOrder order)
{
    // Column 0 is hidden and stands for "no sort", so it is mapped to the arrival-order column 6;
    // a price sort passes its 4 through unchanged.
    m_model->sort(column == 0 ? int(CHandicapBoardListModel::ColumnOrder) : column, order);
}

void CHandicapBoardList::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    m_model->DataControl()->SetShown(true);
}

void CHandicapBoardList::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    m_model->DataControl()->SetShown(false);
}

void CHandicapBoardList::OnDoubleClicked(const QModelIndex& index)
{
    OpenRow(m_model, index);
}
