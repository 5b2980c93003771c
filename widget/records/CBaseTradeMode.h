#pragma once

#include "kestwidget_export.h"

#include <QAbstractTableModel>
#include <QStringList>
#include <QVector>

// The model of a trade record table: header texts and rows of ready-made display strings,
// row i column j being rows[i][j]. Rows change only all at once (SetRowData, one model
// reset); cells are selectable and never editable.
//
// A row may hold fewer strings than there are headers (a reply the row builder did not
// foresee): its missing cells read as empty strings, and the model's rule for empty cells
// applies to them. Nothing reads past a row's end.
class KESTWIDGET_EXPORT CBaseTradeMode : public QAbstractTableModel
{
    Q_OBJECT

public:
    // Qt alignment flags of the cells: left, right or centred, all vertically centred.
    static constexpr int kAlignLeft = int(Qt::AlignLeft | Qt::AlignVCenter);     // 129
    static constexpr int kAlignRight = int(Qt::AlignRight | Qt::AlignVCenter);   // 130
    static constexpr int kAlignCenter = int(Qt::AlignCenter);                    // 132

    explicit CBaseTradeMode(QObject* parent = nullptr);

    // Without notifying views: the owner sets them once, before attaching the model.
    void SetHeaders(const QStringList& headers);
    void SetRowData(const QVector<QStringList>& rows);

    const QStringList& Headers() const { return m_headers; }
    const QVector<QStringList>& Rows() const { return m_rows; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    // Display: cellText; alignment: Alignment of the column, for the headers of either
    // orientation too; display of a horizontal header: its text. Nothing else.
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // The text the cell shows; invalid outside the table.
    virtual QVariant cellText(int row, int column) const = 0;
    // The alignment of a column's cells and header, as Qt alignment flags.
    virtual int Alignment(int column) const = 0;

protected:
    // How a model shows empty strings and its last column.
    enum class EEmptyCells {
        DashesLastBlank, // "----", the last column always blank
        Dashes,          // "----", the last column included
        Blank,           // nothing, the last column always blank
    };
    // Which columns a model aligns left or right; every other column is centred. Left
    // wins over right. Columns are counted from the start, or from the end (1 = last).
    struct SAlignRule
    {
        QVector<int> leftFromEnd;
        QVector<int> left;
        QVector<int> right;
    };

    QVariant CellText(int row, int column, EEmptyCells rule) const;
    int AlignmentBy(const SAlignRule& rule, int column) const;

private:
    QStringList m_headers;
    QVector<QStringList> m_rows;
};
