#pragma once

#include "QuoteCenterTypes.h"
#include "kestwidget_export.h"

#include <QWidget>

#include <vector>

class CMarketListDataControl;
class CMarketListModel;
class FrozenTabView;
class OptionalNullWidget;
class QStackedLayout;

// One quote list of one list type on a page of the centre quote area: the table over its
// model and data control, with what a user does with a list: sorting (locally in the watch
// lists, by the quote server in the featured selections), opening the stock page by a
// double click, following the current row as the shown instrument, pinning, unpinning and
// dragging watch-list rows, and the multi-stock chart. It holds live quotes only while it
// is shown; an empty watch list shows OptionalNullWidget over the table. A ranking list
// shown again is ranked anew.
class KESTWIDGET_EXPORT CMarketList : public QWidget
{
    Q_OBJECT
public:
    CMarketList(int type, QWidget* parent = nullptr);
    ~CMarketList() override;

    // Asks for the list's instruments (the first call only); the page calls it on every show.
    void RequestList();

    Market::EMarketType MarketType() const { return m_marketType; }
    FrozenTabView* Table() const { return m_table; }
    OptionalNullWidget* Placeholder() const { return m_placeholder; }
    CMarketListModel* Model() const { return m_model; }
    CMarketListDataControl* DataControl() const { return m_dataControl; }

    // The view positions whose headers sort, by list type; empty for lists that do not.
    static std::vector<int> SortablePositions(Market::EMarketType type);

public slots:
    void Slt_RecvSortList(const std::vector<instrument_key>& list, Market::EMarketType type, int key, int order);
    void Slt_DishStateChange();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool IsWatchList() const;
    void ShowTable();
    void ShowPlaceholder();

    void OnDoubleClicked(const QModelIndex& index);
    void OnCurrentRowChange(const QModelIndex& current, const QModelIndex& previous);
    void OnVisualRangeChange(int start, int end);
    void OnIndexChange(const instrument_key& key, Market::EMarketType type, int index);
    void OnJump();
    void OnAddOne();
    void OnAboutToDelOne(int row);
    // A watch list matched to its new list: back into the order it showed, list order or
    // its local sort.
    void ApplyListSort();
    void OnListReceived(int count);
    void OnSort(int index, Qt::SortOrder order);
    void OnContextMenu(const QPoint& pos);
    void OnMoveRow(const QString& fromStr, const QString& toStr, int fromPos, int toPos);

    void FirstSubscribe();
    // Moves the window to the rows the table shows now.
    void FollowVisualRange();
    void SelectCurrentRow();
    void SelectRow(int row);

    FrozenTabView* m_table = nullptr;
    OptionalNullWidget* m_placeholder = nullptr;
    CMarketListModel* m_model = nullptr;
    Market::EMarketType m_marketType;
    QStackedLayout* m_stack = nullptr;
    CMarketListDataControl* m_dataControl = nullptr;
    bool m_firstShowPending = true;
    bool m_shownBefore = false;
    int m_menuRow = -1;
    // The local sort of a watch list: its view position, 0 for the list's own order.
    int m_sortSection = 0;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
};
