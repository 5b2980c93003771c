#pragma once

#include "GlobalSignalTypes.h"
#include "kestwidget_export.h"

#include <QMap>
#include <QPair>
#include <QWidget>

class CNaviTreeView;
class QModelIndex;
class QStandardItemModel;
class QVBoxLayout;

// The trade main window's left-hand menu: a two-level tree of the groups and pages of the
// trade menu of the account kind current at construction. A click on a page asks for that
// page (SigShowSubWidget); a click on a group opens or closes it. Other windows select a
// page through the signal hub's Signal_ChangeTradeMenu. Every click is recorded for usage
// analytics. The tree is never rebuilt: another account kind takes a new trade window.
class KESTWIDGET_EXPORT CTradeNavigationWindow : public QWidget
{
    Q_OBJECT

public:
    explicit CTradeNavigationWindow(QWidget* parent = nullptr);
    ~CTradeNavigationWindow() override;

    CNaviTreeView* TreeView() const { return m_treeView; }

signals:
    void SigShowSubWidget(ESubMenu page);

public slots:
    void SltItemClicked(const QModelIndex& index);
    // Selects and shows the page as a user click does; a page outside the menu falls back
    // to the trade page.
    void SltChangeTradeMenu(ESubMenu page);

private:
    void setupUi();
    void buildTree(int kind);

    QVBoxLayout* m_layout = nullptr;
    CNaviTreeView* m_treeView = nullptr;
    QStandardItemModel* m_model = nullptr;
    QMap<int, int> m_groupRows;                      // group row -> group key
    QMap<QPair<int, int>, ESubMenu> m_pagePositions; // (page row, group row) -> page
    QMap<int, QPair<int, int>> m_pageIndex;          // page -> (page row, group row)
    int m_eventIndex = 2;                            // "left_trade_menu", or "IB_left_trade_menu"
};
