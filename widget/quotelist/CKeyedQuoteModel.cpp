/*
 * Keeps quote rows addressable by instrument instead of by row number. AppendKeyedRow writes the
 * key text into column 0 and records a persistent index to that cell in m_rows; Qt moves such an
 * index along with its row, so RowOfKey and SetQuoteCell need no scan. Storing and looking up both
 * go through CMarketListModel::KeyText, which keeps the two texts alike.
 */
#include "CKeyedQuoteModel.h"

#include "CMarketListModel.h"
#include "QuoteColorRole.h"
#include "QuoteShowInfo.h"

CKeyedQuoteModel::CKeyedQuoteModel(QObject* parent)
    : QStandardItemModel(parent)
{
}

int CKeyedQuoteModel::RowOfKey(const instrument_key& key) const
{
    // An unknown key yields a default index, which is invalid just like that of a removed row, so
    // both end as -1.
    const QPersistentModelIndex index = m_rows.value(CMarketListModel::KeyText(key));
    return index.isValid() ? index.row() : -1;
}

bool CKeyedQuoteModel::KeyOfRow(int row, instrument_key& out) const
{
    // item() returns null for a row out of range, which makes the result false.
    const QStandardItem* cell = item(row, 0);
    return cell && CMarketListModel::KeyOfText(cell->text(), out);
}

void CKeyedQuoteModel::SetHeaders(int columns, std::initializer_list<Header> headers)
{
    setColumnCount(columns);
    // Without a set value Qt would show the column's number as its header.
    for (int column = 0; column < columns; ++column)
        setHeaderData(column, Qt::Horizontal, QString());
    for (const Header& header : headers) {
        setHeaderData(header.column, Qt::Horizontal, QString::fromUtf8(header.text));
        setHeaderData(header.column, Qt::Horizontal, int(header.alignment | Qt::AlignVCenter), Qt::TextAlignmentRole);
    }
}

void CKeyedQuoteModel::OnClear()
{
    m_rows.clear();
    removeRows(0, rowCount());
}

int CKeyedQuoteModel::AppendKeyedRow(const instrument_key& key, QList<QStandardItem*> cells)
{
    const QString text = CMarketListModel::KeyText(key);
    cells.at(0)->setText(text);
    appendRow(cells);
    const int row = rowCount() - 1;
    // A key listed twice keeps its first row, as a scan of column 0 would find it.
    if (!m_rows.value(text).isValid())
        m_rows.insert(text, QPersistentModelIndex(index(row, 0)));
    return row;
}

void CKeyedQuoteModel::SetQuoteCell(const instrument_key& key, int column, const QString& text,
                                    const tagQuoteShowInfo& info, const QColor& fixed)
{
    const int row = RowOfKey(key);
    QStandardItem* cell = row < 0 ? nullptr : item(row, column);
    if (!cell)
        return;
    // Each setData makes the views update, so a repeated quote is compared first and costs no
    // repaint.
    if (cell->data(Qt::EditRole) != QVariant(text))
        cell->setData(text, Qt::EditRole);
    // With no fixed colour, index 1 takes the configured colour for role 1, while index 5 takes
    // info.color.
    QColor color = fixed;
    if (!color.isValid())
        color = info.colorIndex == 0 || info.colorIndex == 1
            ? KestConfig::getInstance()->getColor(QuoteColorRole(info.colorIndex))
            : info.color;
    if (cell->foreground().color() != color)
        cell->setForeground(color);
}
