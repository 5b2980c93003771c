/*
 * Hosts one table over one model and passes show and hide on to the model's data control, so that
 * row subscriptions follow the widget's visibility. Table setup and the opening of a row go
 * through static helpers of CHandicapBoardList.
 */
#include "FuComexList.h"

#include "CHandicapBoardList.h"
#include "COwerTableView.h"
#include "FUComexListModel.h"
#include "FuComexListDataControl.h"
#include "FrozenHeaderView.h"

#include <QVBoxLayout>

// Members are initialised in the order the class declares them, so m_table must stay declared
// ahead of m_header, which takes it as parent.
FuComexList::FuComexList(QWidget* parent)
    : QWidget(parent)
    , m_table(new COwerTableView(this))
    , m_header(new FrozenHeaderView(Qt::Horizontal, m_table))
    , m_model(new FUComexListModel(this))
{
    setObjectName(QStringLiteral("FuComexList"));
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_table);
    CHandicapBoardList::SetUpTable(m_table, m_header, m_model,
                                   {0, 10, 45, 24, 70, 110, 70, 70, 70, 70, 70, 70, 70, 70, 70, -1},
                                   FUComexListModel::ColumnName);
    connect(m_table, &QAbstractItemView::doubleClicked, this, &FuComexList::OnDoubleClicked);
}

FuComexList::~FuComexList() = default;

void FuComexList::OnDoubleClicked(const QModelIndex& index)
{
    CHandicapBoardList::OpenRow(m_model, index);
}

void FuComexList::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    m_model->DataControl()->SetShown(true);
}

void FuComexList::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    m_model->DataControl()->SetShown(false);
}
