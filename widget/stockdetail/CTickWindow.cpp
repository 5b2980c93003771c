#include "CTickWindow.h"

#include "CTickTableView.h"

#include <QGridLayout>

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
        m_grid->addWidget(second, 0, 1);
        second->show();
    } else {
        m_grid->addWidget(second, 1, 0);
        second->hide();
    }
}

void CTickWindow::SetInstrumentType(int type)
{
    m_type = type;
    reLayout();
    m_first->SetType(type);
    if (HasTwoTables(type))
        m_second->SetType(type);
}
