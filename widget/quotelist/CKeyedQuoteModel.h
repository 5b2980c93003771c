#pragma once

#include "QuoteCenterTypes.h"
#include "kestwidget_export.h"

#include <QHash>
#include <QPersistentModelIndex>
#include <QStandardItemModel>

#include <initializer_list>

struct tagQuoteShowInfo;

// The item model of the handicap's small quote lists (a sector's constituents, the
// related futures). Column 0 (hidden) holds the row's key text, exchange "." code; a push
// finds its row through a key index that follows the rows through sorting. GUI thread only.
class KESTWIDGET_EXPORT CKeyedQuoteModel : public QStandardItemModel
{
    Q_OBJECT
public:
    explicit CKeyedQuoteModel(QObject* parent = nullptr);

    // The row of an instrument; -1 when the list has none.
    int RowOfKey(const instrument_key& key) const;
    // The key read back from column 0 of the row; false when the row has none.
    bool KeyOfRow(int row, instrument_key& out) const;

public Q_SLOTS:
    // Removes all rows.
    void OnClear();

protected:
    struct Header
    {
        int column;
        const char* text;
        Qt::Alignment alignment; // horizontal; combined with vertical centring
    };
    // `columns` columns with empty headers but for the listed ones.
    void SetHeaders(int columns, std::initializer_list<Header> headers);
    // Appends the cells as a new row whose column 0 becomes the key text; returns the row.
    int AppendKeyedRow(const instrument_key& key, QList<QStandardItem*> cells);
    // Writes a quote value into the instrument's row: the text (as edit data, so that a
    // number stays a number) and the rise colour for colour index 0, the fall colour for
    // 1 and the item's own colour otherwise; `fixed` replaces that colour when valid.
    // Nothing happens without the row or cell; unchanged cells are not written.
    void SetQuoteCell(const instrument_key& key, int column, const QString& text, const tagQuoteShowInfo& info,
                      const QColor& fixed = QColor());

private:
    QHash<QString, QPersistentModelIndex> m_rows;
};
