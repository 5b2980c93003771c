/*
 * Builds a two-level menu tree once and turns clicks on it into page requests. buildTree fills the
 * model and, in the same pass, the maps that translate between tree positions and pages or groups,
 * so rows and maps agree as long as nobody reorders the model. A click goes through
 * SltItemClicked, which requests a page or toggles a group and then records the click. A request
 * from the signal hub is first turned into a tree index by SltChangeTradeMenu and then takes the
 * same route.
 */
#include "CTradeNavigationWindow.h"

#include "CClickTracking.h"
#include "CGlobalSignal.h"
#include "CNaviTreeView.h"
#include "CUserMngCenter.h"
#include "TradeDefinitions.h"
#include "TradeMenu.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QStandardItemModel>
#include <QVBoxLayout>

namespace {

constexpr int kMenuEvent = 2;   // "left_trade_menu"
constexpr int kIBMenuEvent = 3; // "IB_left_trade_menu"

} // namespace

CTradeNavigationWindow::CTradeNavigationWindow(QWidget* parent)
    : QWidget(parent)
{
    // Creates m_treeView, which the following lines and buildTree use without a null check.
    setupUi();
    m_model = new QStandardItemModel(this);
    setMouseTracking(true);
    m_treeView->header()->hide();
    m_treeView->setFocusPolicy(Qt::NoFocus);
    m_treeView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // SltItemClicked already toggles a group on a click; the view's own double-click expansion
    // would toggle it once more.
    m_treeView->setExpandsOnDoubleClick(false);

    const int kind = CUserMngCenter::GetInstance()->GetUserInfoInCurrBroker().broker_type;
    m_eventIndex = kind == 2 ? kIBMenuEvent : kMenuEvent;
    buildTree(kind);

    connect(m_treeView, &QTreeView::clicked, this, &CTradeNavigationWindow::SltItemClicked);
    connect(CGlobalSignal::GetInstance(), &CGlobalSignal::Signal_ChangeTradeMenu, this,
            &CTradeNavigationWindow::SltChangeTradeMenu);
    m_treeView->setStyleSheet(QStringLiteral("CNaviTreeView::item {height: 30px;}"));
}

// The model owns its items and goes with the window.
CTradeNavigationWindow::~CTradeNavigationWindow() = default;

void CTradeNavigationWindow::setupUi()
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("CTradeNavigationWindow"));
    resize(400, 300);
    setWindowTitle(QCoreApplication::translate("CTradeNavigationWindow", "Form"));
    m_layout = new QVBoxLayout(this);
    m_layout->setObjectName(QStringLiteral("verticalLayout"));
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    m_treeView = new CNaviTreeView(this);
    m_treeView->setObjectName(QStringLiteral("treeView"));
    m_treeView->setMouseTracking(true);
    m_layout->addWidget(m_treeView);
}

void CTradeNavigationWindow::buildTree(int kind)
{
    int groupRow = 0;
    for (const auto& [group, pages] : TradeMenuOf(kind)) {
        auto* groupItem = new QStandardItem(GetMapValue(MenuGroupNames, group));
        // Without flags a group cannot be selected, so the selection stays with the pages.
        groupItem->setFlags(Qt::NoItemFlags);
        int pageRow = 0;
        for (const ESubMenu page : pages) {
            auto* pageItem = new QStandardItem(GetMapValue(SubMenuNames, page));
            pageItem->setEditable(false);
            groupItem->appendRow(pageItem);
            // The second page of the first group is stored under {1, 0}, and m_pageIndex holds the
            // way back. If a menu listed a page twice, both rows would open it, but m_pageIndex
            // would keep only the later position.
            m_pagePositions.insert({pageRow, groupRow}, page);
            m_pageIndex.insert(page, {pageRow, groupRow});
            ++pageRow;
        }
        m_model->appendRow(groupItem);
        m_groupRows.insert(groupRow, group);
        ++groupRow;
    }
    // Must precede expand and setCurrentIndex, which accept only indexes of the view's own model.
    // Selecting the first page here emits no clicked signal, so it requests no page.
    m_treeView->setModel(m_model);
    const QModelIndex firstGroup = m_model->index(0, 0);
    m_treeView->expand(firstGroup);
    m_treeView->setCurrentIndex(m_model->index(0, 0, firstGroup));
}

void CTradeNavigationWindow::SltItemClicked(const QModelIndex& index)
{
    if (!index.isValid())
        return;
    // Only page rows have a parent, which is what tells the two levels apart.
    if (index.parent().isValid()) {
        const ESubMenu page = m_pagePositions.value({index.row(), index.parent().row()}, SubMenu_Trade);
        emit SigShowSubWidget(page);
        CClickTracking::GetInstance()->SendEvent(
            m_eventIndex, {{QStringLiteral("click_module"), GetMapValue(SubMenuNames, page)}});
        return;
    }
    m_treeView->setExpanded(index, !m_treeView->isExpanded(index));
    const int group = m_groupRows.value(index.row(), 0);
    CClickTracking::GetInstance()->SendEvent(m_eventIndex,
                                             {{QStringLiteral("click_name"), GetMapValue(MenuGroupNames, group)}});
}

void CTradeNavigationWindow::SltChangeTradeMenu(ESubMenu page)
{
    // The pair is (page row, group row), so the group is looked up first: {2, 1} means the third
    // page of the second group. An unknown page yields {0, 0}, the first page of the first group.
    const QPair<int, int> position = m_pageIndex.value(page, {0, 0});
    const QModelIndex group = m_model->index(position.second, 0);
    m_treeView->expand(group);
    const QModelIndex entry = m_model->index(position.first, 0, group);
    m_treeView->setCurrentIndex(entry);
    // Changing the current index emits no clicked signal, so the click's slot is called directly.
    SltItemClicked(entry);
}
