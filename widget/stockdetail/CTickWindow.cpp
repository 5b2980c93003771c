#include "CTickWindow.h"

#include "CTickTableView.h"

#include <QGridLayout>
#include <QTimer>

#include <utility>

CTickWindow::CTickWindow(QWidget* parent)
    : QWidget(parent)
{
    m_grid = new QGridLayout(this);
    m_grid->setContentsMargins(0, 0, 0, 0);
    m_grid->setSpacing(0);
    m_first = new CTickTableView(this);
    m_second = new CTickTableView(this);
    AddCustomWidget(TickLayout_First, m_first);
    AddCustomWidget(TickLayout_Second, m_second);
    for (CTickTableView* table : {m_first, m_second}) {
        connect(table->model(), &QAbstractItemModel::modelReset, this, [this] {
            // Emptied (a new instrument or trading day), the list is arranged afresh.
            if (m_first->FilledRows() == 0 && m_second->FilledRows() == 0)
                m_fresh = true;
            ScheduleArrangement();
        });
    }
    reLayout();
}

CTickWindow::~CTickWindow() = default;

void CTickWindow::reLayout()
{
    QWidget* first = getWidget(TickLayout_First);
    QWidget* second = getWidget(TickLayout_Second);
    m_grid->removeWidget(first);
    m_grid->removeWidget(second);
    m_grid->addWidget(first, 0, 0);
    if (HasTwoTables(m_type)) {
        if (m_stacked)
            m_grid->addWidget(second, 1, 0);
        else
            m_grid->addWidget(second, 0, 1);
        // Stacked, the rows read on under the first table's header.
        m_second->SetHeaderShown(!m_stacked);
        second->show();
    } else {
        m_grid->addWidget(second, 1, 0);
        second->hide();
    }
}

void CTickWindow::SetInstrumentType(int type)
{
    m_type = type;
    m_stacked = false; // the tables start empty
    m_fresh = false;
    reLayout();
    m_first->SetType(type);
    if (HasTwoTables(type))
        m_second->SetType(type);
}

void CTickWindow::SetRowsPerTable(int rows)
{
    rows = qMax(rows, 1);
    const bool two = HasTwoTables(m_type);
    if (m_first->Capacity() == rows && (!two || m_second->Capacity() == rows))
        return;
    // The handler fills the first table, then the second; the second's rows are the newer.
    TableRowList ticks = m_first->TakeTicks();
    if (two)
        ticks += m_second->TakeTicks();
    const int keep = two ? 2 * rows : rows;
    while (ticks.size() > keep)
        qDeleteAll(ticks.takeFirst());
    m_first->Refill(rows, ticks.mid(0, rows));
    if (two)
        m_second->Refill(rows, ticks.mid(rows));
}

int CTickWindow::ChromeHeight() const
{
    return m_first->ChromeHeight();
}

int CTickWindow::RowsTop() const
{
    return m_first->RowsTop();
}

int CTickWindow::RowHeight() const
{
    return m_first->RowHeight();
}

int CTickWindow::TablesHeight() const
{
    return m_first->FixedHeight() + (m_stacked && HasTwoTables(m_type) ? m_second->FixedHeight() : 0);
}

void CTickWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    ScheduleArrangement();
}

void CTickWindow::ScheduleArrangement()
{
    // A record rewrites every row; the texts are measured once after them.
    if (std::exchange(m_arrangementScheduled, true))
        return;
    QTimer::singleShot(0, this, [this] {
        m_arrangementScheduled = false;
        FitArrangement();
    });
}

void CTickWindow::FitArrangement()
{
    if (!HasTwoTables(m_type))
        return;
    // Once stacked, the list keeps one column while it holds the day's ticks: it does not
    // jump back and forth as wide rows come and go.
    const bool fresh = std::exchange(m_fresh, false);
    const bool stacked = (m_stacked && !fresh) || qMax(m_first->NeededWidth(), m_second->NeededWidth()) > width() / 2;
    if (stacked == m_stacked)
        return;
    m_stacked = stacked;
    reLayout();
    emit SigArranged();
}
