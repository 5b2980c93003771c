/*
 * Holds the buy and sell tables in one grid and rearranges them when the instrument type changes.
 * The placing depends on m_type alone, so the type is stored before reLayout runs.
 */
#include "COrderWindow.h"

#include "COrderTableView.h"

#include <QGridLayout>

namespace {

bool SideBySide(int type)
{
    return type == 1 || type == 5 || type == 7;
}

} // namespace

COrderWindow::COrderWindow(QWidget* parent)
    : QWidget(parent)
{
    m_grid = new QGridLayout(this);
    m_grid->setContentsMargins(0, 0, 0, 0);
    m_grid->setSpacing(0);
    m_buy = new COrderTableView(this, COrderTableView::Buy);
    m_sell = new COrderTableView(this, COrderTableView::Sell);
    AddCustomWidget(OrderLayout_Buy, m_buy);
    AddCustomWidget(OrderLayout_Sell, m_sell);
    reLayout();
}

COrderWindow::~COrderWindow() = default;

void COrderWindow::reLayout()
{
    QWidget* buy = getWidget(OrderLayout_Buy);
    QWidget* sell = getWidget(OrderLayout_Sell);
    // The buy table moves between cells (0, 1) and (1, 0), so both tables leave the grid before
    // they are placed again.
    m_grid->removeWidget(buy);
    m_grid->removeWidget(sell);
    m_grid->addWidget(sell, 0, 0);
    m_sell->ShowHorizontalHeader(true);
    if (SideBySide(m_type)) {
        m_grid->addWidget(buy, 0, 1);
        m_buy->ShowHorizontalHeader(true);
    } else {
        m_grid->addWidget(buy, 1, 0);
        m_buy->ShowHorizontalHeader(false);
    }
}

void COrderWindow::SetInstrumentType(int type)
{
    m_type = type;
    reLayout();
    m_buy->SetType(type);
    m_sell->SetType(type);
    // Read last, because the tables get their new heights in SetType.
    setFixedHeight(sizeHint().height());
}
