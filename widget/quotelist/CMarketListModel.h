#pragma once

#include "QuoteCenterTypes.h"
#include "QuoteColumnTable.h"
#include "kestwidget_export.h"

#include <QHash>
#include <QStandardItemModel>
#include <QVector>

#include <array>
#include <vector>

class QuoteItem;
struct tagQuoteShowInfo;

// The item model of one market quote list: one row per instrument of the list type, one
// column per field kind of the type's column list. Column 0 (hidden) holds the row's key
// text, exchange "." code ("HKSE.00700"); rows are found by that text through an index
// kept current on every insertion, removal, move and sort, so finding a row costs the same
// for 20 rows as for 20,000.
//
// The data control creates the cells (InitItem) and feeds quote values (UpdateItem); the
// page owns both. GUI thread only.
class KESTWIDGET_EXPORT CMarketListModel : public QStandardItemModel
{
    Q_OBJECT
public:
    CMarketListModel(Market::EMarketType type, QObject* parent = nullptr);

    Market::EMarketType MarketType() const { return m_marketType; }
    // The column of a field kind in this list; -1 when the list has none.
    int ColumnOf(int kind) const;

    // Gives a new cell of the instrument's row its first text, colour, icon, alignment and
    // font; the serial number cell (kind 2) numbers the row, so cells are made in column order.
    void InitItem(QuoteItem* item, int kind, const instrument_key& key);
    // Writes one quote value into the instrument's row and the column of the kind, with its
    // rise or fall colour. Nothing happens when the list lacks the row or the column; a cell
    // whose text and colour stay the same is not written.
    void UpdateItem(const instrument_key& key, int kind, const tagQuoteShowInfo& info);

    // Appends a row per instrument, its cells made by InitItem, as one insertion that the
    // views hear of once; a list of 20,000 rows is built in a few such steps.
    void AppendRows(const instrument_key* keys, int count);
    // After a row was inserted: ToOne when it is the only row, AddOne, then Renumber.
    void OnRowAdded();
    // Removes the instrument's row between AboutToDelOne and DelOne with its row, renumbers
    // and emits ToZero when none is left. An instrument without a row changes nothing.
    void RemoveInstrument(const instrument_key& key);
    // Moves the instrument's row to `row`, when both rows exist, and renumbers; the rows
    // keep their selection and the current row stays on its instrument.
    void MoveInstrument(const instrument_key& key, int row);
    // Moves rows as a drag does (QAbstractItemModel's contract, top level only): the rows'
    // new order becomes their insertion order, and the views' current and selected rows
    // follow their instruments, since no row is taken out.
    bool moveRows(const QModelIndex& sourceParent, int sourceRow, int count, const QModelIndex& destinationParent,
                  int destinationChild) override;
    // The list's order as the rows' insertion order (the order a reset of the sort shows),
    // and the delay marks of the rows by their places in the list.
    void SetListOrder(const std::vector<instrument_key>& list);
    // The key of the row: exchange and code from column 0 (the code is everything after the
    // first "."; a US code may hold one). False when the row has no cell there; the key is
    // filled only when the text holds a ".".
    bool GetKeyByIndex(const QModelIndex& index, instrument_key& out) const;
    bool GetKeyByRow(int row, instrument_key& out) const;
    // Writes the sort ranks 1, 2, ... of the instruments that have rows into the serial
    // number column, in list order; the page then sorts by that column.
    void ApplySortList(const std::vector<instrument_key>& sorted);
    // The serial number column of row i shows i + 1.
    void Renumber();
    // Removes every row and starts the serial and delay counters afresh, for a list that is
    // built again.
    void ClearRows();

    // The row of an instrument; -1 when the list has none.
    int RowOfKey(const instrument_key& key) const;
    static QString KeyText(const instrument_key& key);
    // The key of a key text, split at its first "."; false, with `out` untouched, when the
    // text holds none.
    static bool KeyOfText(const QString& text, instrument_key& out);

public Q_SLOTS:
    // The header for the current US trading phase: "盘前" or "盘后" before the pre- and
    // after-hours columns, and the futures lists' reset names.
    void slotResetHeader();

Q_SIGNALS:
    void ToZero();
    void ToOne();
    // For the page; the model itself never emits it.
    void Refresh();
    void DelOne(int row);
    // A row is about to be removed (before any view hears of it).
    void AboutToDelOne(int row);
    void AddOne();

private:
    void InitHeader();
    // Whether InitItem makes the first content of a kind from the row's instrument or place.
    static bool IsRowOwnKind(int kind);
    // Whether the row at `serial` (1 for the first) is delayed for a level-one user;
    // `hkSerial` counts the whole watch list's Hong Kong rows so far, this one included.
    bool IsDelayedRow(int serial, int hkSerial, const QString& group) const;
    // Sorts the rows into `order` (order[i] is the row that goes to place i).
    void ArrangeRows(const std::vector<int>& order);
    // Sets the header texts, alignments and the column map; `reset` selects the futures
    // names of a reset over those of the construction.
    void BuildHeader(bool reset);

    void SetText(QStandardItem* item, const QString& text);
    void SetColor(QStandardItem* item, const QColor& color);
    // The code and name colour of an instrument: watch-list members stand out in market lists.
    QColor InstrumentColor(const instrument_key& key) const;
    bool IsWatchListType() const;
    bool IsFuturesType() const;

    // The key index: row to key text, and key text to its first row.
    QString KeyTextAt(int row) const;
    void RebuildKeyIndex();
    // Rows from `first` on moved or changed; `stale` holds keys that left those rows.
    void ReindexFrom(int first, const QVector<QString>& stale);
    void OnRowsInserted(const QModelIndex& parent, int first, int last);
    void OnRowsRemoved(const QModelIndex& parent, int first, int last);
    void OnDataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight);
    void OnColumnsChanged(const QModelIndex& parent, int first);

    const Market::EMarketType m_marketType;
    std::array<int, FIELD_KIND_COUNT> m_columnOfKind;
    int m_serial = 0;
    int m_hkCount = 0;
    QVector<QString> m_rowKeys;
    QHash<QString, int> m_keyRows;
};
