#pragma once

#include "CCommonDelegate.h"
#include "CUIInterface.h"
#include "TableCell.h"
#include "kestwidget_export.h"

#include <QPointer>
#include <QTableView>

#include <initializer_list>
#include <map>
#include <memory>

class CTableColumnFit;
class QAbstractItemModel;

// The small fixed tables of the GUI (order books, tick lists): a view of a fixed number
// of rows of a fixed height that never scrolls, selects or edits. Wheel turns, key
// presses and mouse moves go on to the widget that contains the table.
//
// The view owns its rows and cells, its column delegates and its model. A concrete table
// sets the capacity, creates its model (giving it the row list) and calls InitColumns and
// InitRows once; after changing rows it calls UpdateUI so the view reads them again.
class KESTWIDGET_EXPORT CBaseTableView : public QTableView, public CUIInterface
{
    Q_OBJECT

public:
    explicit CBaseTableView(QWidget* parent = nullptr);
    ~CBaseTableView() override;

    // The height of every row.
    void SetRowHeight(int height);
    // Fixes the view's height to the header (when shown) and that many rows; 0 rows means
    // the rows present.
    void SetFixedHeightByRows(int rows);
    // Shows or hides the column header; its height is fixed to what it needs.
    void ShowHorizontalHeader(bool show);

    // True when the rows reach the capacity exactly.
    virtual bool IsFull() const;
    // Builds the empty rows up to the capacity. Nothing here.
    virtual void InitRows();
    // Clears the data of every row. Nothing here.
    virtual void ResetRows();
    // Takes the data of one row. Nothing here.
    virtual void AppendRow(const TableRow& row);
    // Puts one row's cells at a position; a row that falls out of the table is returned
    // (its cells then belong to the caller). Here: nothing, an empty row.
    virtual TableRow InsertRows(const TableRow& cells, int position);
    // Creates the column delegates and names. Nothing here.
    virtual void InitColumns();
    // Fits the table to an instrument type (EInstrumentType): capacity, height and rows.
    virtual void SetType(int type) = 0;

    // Resets the model, so every view of it reads all rows again; nothing without a model.
    void UpdateUI() override;

    // What a column's caption asks for, written in its cells' font with their margins (the
    // captions of a header without side padding); 0 for a column without a delegate.
    int CaptionWidth(int column) const;

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

    // Keeps these columns, which have delegates, as wide as their texts; the captions count
    // as written in the cells' font (a header without side padding). Owned by the table.
    CTableColumnFit* FitColumnsToTexts(std::initializer_list<int> columns);

    // Owned, with every row's cells.
    std::unique_ptr<TableRowList> m_pRowList;
    int m_nCapacity = 0;
    int m_nRowHeight = 20;
    // Installed with setItemDelegateForColumn; create them without a parent.
    std::map<int, std::shared_ptr<CCommonDelegate>> m_delegates;
    // Set by the concrete table along with setModel; deleted after the view.
    QPointer<QAbstractItemModel> m_pModel;
};
