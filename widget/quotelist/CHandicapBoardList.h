#pragma once

#include "kestwidget_export.h"

#include <QVector>
#include <QWidget>

class CHandicapBoardListModel;
class CKeyedQuoteModel;
class COwerTableView;
class FrozenHeaderView;
class QModelIndex;

// The constituent table of the handicap panel: code, name, latest price and change
// percent of the shown sector's stocks. Only price and change percent sort; a reset of
// the sort to column 0 restores the arrival order. A double click opens the row's stock.
// Its rows hold live quotes while it is shown.
class KESTWIDGET_EXPORT CHandicapBoardList : public QWidget
{
    Q_OBJECT
public:
    explicit CHandicapBoardList(QWidget* parent = nullptr);
    ~CHandicapBoardList() override;

    COwerTableView* Table() const { return m_table; }
    CHandicapBoardListModel* Model() const { return m_model; }

    // The table set-up both handicap lists share: `header` becomes the table's header, the
    // model is set, each column gets its width (0: hidden; -1: stretches; a fixed one grows
    // to fit its texts), only `resizable` may be resized, and the list's object names,
    // selection and painter.
    static void SetUpTable(COwerTableView* table, FrozenHeaderView* header, CKeyedQuoteModel* model,
                           const QVector<int>& widths, int resizable);
    // Makes the row's instrument the shown one and opens the stock page.
    static void OpenRow(const CKeyedQuoteModel* model, const QModelIndex& index);

public Q_SLOTS:
    void OnSortIndicatorChanged(int column, Qt::SortOrder order);
    void OnDoubleClicked(const QModelIndex& index);

protected:
    // The constituents hold live quotes only while the list is shown.
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    COwerTableView* m_table = nullptr;
    FrozenHeaderView* m_header = nullptr;
    CHandicapBoardListModel* m_model = nullptr;
};
