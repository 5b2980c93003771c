/*
 * Holds the rows of a market quote list and an index from the key text in column 0 to the row
 * showing it. The constructor connects the index to the model's own change signals before it
 * builds the header, so m_rowKeys and m_keyRows follow inserted, removed, sorted and rewritten
 * rows. AppendRows adds rows in bulk, and InitItem fills their cells while m_serial and m_hkCount
 * count along. Quotes enter through UpdateItem, which finds the cell by key and kind. Moves end in
 * ArrangeRows, which writes the new insertion order and sorts by it.
 */
#include "CMarketListModel.h"

#include "CGlobalVar.h"
#include "CHkCode.h"
#include "CInstrumentListCenter.h"
#include "KestConfig.h"
#include "MarketTables.h"
#include "QuoteItem.h"
#include "QuoteShowInfo.h"

#include <QBrush>
#include <QIcon>
#include <QSignalBlocker>
#include <QStringList>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

const QColor kDefaultText(244, 244, 245);
const QColor kSerialText(134, 142, 149);
const QColor kInstrumentText(224, 215, 149);
const QColor kWatchedText(2, 227, 245);
// The same as brushes, made once: the cells of a list of 20,000 rows share them.
const QBrush kDefaultBrush(kDefaultText);
const QBrush kSerialBrush(kSerialText);
const QBrush kInstrumentBrush(kInstrumentText);
const QBrush kWatchedBrush(kWatchedText);

// The lists whose rows from the 21st on are delayed for a level-one user.
bool IsDelayedHkType(Market::EMarketType type)
{
    // The whole watch list is not here, because IsDelayedRow counts its Hong Kong rows apart from
    // the others.
    switch (type) {
    case Market::HK_MAIN_BOARD:
    case Market::HK_GROWTH_BOARD:
    case Market::RANK_HK_MAIN_RISE:
    case Market::RANK_HK_GROWTH_RISE:
    case Market::RANK_HK_MAIN_FALL:
    case Market::RANK_HK_GROWTH_FALL:
    case Market::OPTIONAL_HK:
    case Market::SELECT_HK: return true;
    default: return false;
    }
}

// Serial numbers start at 1, so rows 1 to 20 stay unmarked and row 21 is the first delayed one.
constexpr int kFirstDelayedRow = 21;

// The label pictures, loaded once: a list of 20,000 rows shares them.
const QIcon& LabelIcon(int label)
{
    static const std::array<QIcon, 6> icons = [] {
        std::array<QIcon, 6> all;
        for (int i = 0; i < int(all.size()); ++i)
            all[std::size_t(i)] = QIcon(QuoteListLabelImages.value(i));
        return all;
    }();
    // The label is not checked here: it must be an index from 0 to 5.
    return icons[std::size_t(label)];
}

// The column record of a field kind, looked up once.
const SQuoteColumn& ColumnOfKind(int kind)
{
    static const std::vector<SQuoteColumn> columns = [] {
        std::vector<SQuoteColumn> all{std::size_t(FIELD_KIND_COUNT)};
        for (int each = 0; each < FIELD_KIND_COUNT; ++each)
            all[std::size_t(each)] = QuoteColumnTable().value(each);
        return all;
    }();
    // A kind outside the table gets this empty record, so the lookup never reads past the vector.
    static const SQuoteColumn none{};
    return kind >= 0 && kind < FIELD_KIND_COUNT ? columns[std::size_t(kind)] : none;
}

// The market flag of a market group; -1 for none.
int FlagLabel(const QString& group)
{
    static const CMarketTable<QString, int> labels = {
        {"HKEX", LABEL_HK}, {"US", LABEL_US}, {"SZA", LABEL_SZ}, {"SHA", LABEL_SH}, {"FU", LABEL_FU},
    };
    // A group without a flag gives -1, which InitItem tests before it asks for an icon.
    return labels.contains(group) ? labels.value(group) : -1;
}

} // namespace

CMarketListModel::CMarketListModel(Market::EMarketType type, QObject* parent)
    : QStandardItemModel(parent), m_marketType(type)
{
    // BuildHeader fills this map later; until then every kind reads as a column the list lacks.
    m_columnOfKind.fill(-1);
    // Direct connections run in the order they were made, so these handlers, connected during
    // construction, bring the key index up to date before a view or page connected later hears of
    // the same change and looks up a row.
    connect(this, &QAbstractItemModel::rowsInserted, this, &CMarketListModel::OnRowsInserted);
    connect(this, &QAbstractItemModel::rowsRemoved, this, &CMarketListModel::OnRowsRemoved);
    connect(this, &QAbstractItemModel::dataChanged, this, &CMarketListModel::OnDataChanged);
    connect(this, &QAbstractItemModel::rowsMoved, this, &CMarketListModel::RebuildKeyIndex);
    // Setting a cell also reports a layout change; only a sort moves rows.
    connect(this, &QAbstractItemModel::layoutChanged, this,
            [this](const QList<QPersistentModelIndex>&, QAbstractItemModel::LayoutChangeHint hint) {
                if (hint == QAbstractItemModel::VerticalSortHint)
                    RebuildKeyIndex();
            });
    connect(this, &QAbstractItemModel::modelReset, this, &CMarketListModel::RebuildKeyIndex);
    connect(this, &QAbstractItemModel::columnsInserted, this, &CMarketListModel::OnColumnsChanged);
    connect(this, &QAbstractItemModel::columnsRemoved, this, &CMarketListModel::OnColumnsChanged);
    // Setting the labels inserts the columns, so this comes after the connections above.
    InitHeader();
    connect(CGlobalVar::GetInstance(), &CGlobalVar::Signal_ChangeDish_State, this, &CMarketListModel::slotResetHeader);
}

int CMarketListModel::ColumnOf(int kind) const
{
    return kind >= 0 && kind < FIELD_KIND_COUNT ? m_columnOfKind[std::size_t(kind)] : -1;
}

bool CMarketListModel::IsWatchListType() const
{
    // This is a range test on the enumerators: a type placed between these two in the enum counts
    // as a watch list. IsFuturesType works the same way.
    return m_marketType >= Market::OPTIONAL_ALL && m_marketType <= Market::OPTIONAL_FUTURES;
}

bool CMarketListModel::IsFuturesType() const
{
    return m_marketType >= Market::HSI_CONTRACTS && m_marketType <= Market::FX_OPTIONS;
}

void CMarketListModel::InitHeader()
{
    BuildHeader(false);
}

void CMarketListModel::slotResetHeader()
{
    BuildHeader(true);
}

void CMarketListModel::BuildHeader(bool reset)
{
    // The header names the pre- or after-hours columns by the phase from the start, not only
    // after the first change of the phase.
    QString prefix;
    // In the other phases the prefix stays empty, and the columns show their plain table names.
    switch (CGlobalVar::GetInstance()->getFieldDishState()) {
    case BIDDING_PRE_MARKET: prefix = QStringLiteral("盘前"); break;
    case BIDDING_AFTER_HOURS: prefix = QStringLiteral("盘后"); break;
    default: break;
    }
    // A futures list's "昨收" column reads "昨结" after construction and "昨结算" once slotResetHeader
    // has run.
    static const MarketTextTable constructionNames = {{"昨收", "昨结"}};
    static const MarketTextTable resetNames = {{"昨收", "昨结算"}, {"涨跌额", "涨跌"}, {"今开", "开盘价"}};
    const MarketTextTable& futuresNames = reset ? resetNames : constructionNames;

    const QVector<int> kinds = MarketColumnLists.value(m_marketType);
    QStringList labels;
    // Kinds missing from the type's column list keep -1, which ColumnOf passes on and the writers
    // take as nothing to write.
    m_columnOfKind.fill(-1);
    for (int column = 0; column < kinds.size(); ++column) {
        const int kind = kinds[column];
        QString text = QuoteColumnTable().value(kind).header;
        if (kind == FIELD_PRE_POST_PRICE || kind == FIELD_PRE_POST_CHANGE || kind == FIELD_PRE_POST_CHANGE_PERCENT)
            text.prepend(prefix);
        if (IsFuturesType() && futuresNames.contains(text))
            text = futuresNames.value(text);
        labels << text;
        m_columnOfKind[std::size_t(kind)] = column;
    }
    // This creates missing header items and columns and leaves the cells of existing rows alone,
    // so it may run again on a filled list. The alignment loop has to follow it, since it needs
    // the header items.
    setHorizontalHeaderLabels(labels);
    for (int column = 0; column < kinds.size(); ++column)
        if (QStandardItem* header = horizontalHeaderItem(column))
            header->setTextAlignment(Qt::Alignment(QuoteColumnTable().value(kinds[column]).alignment)
                                     | Qt::AlignVCenter);
}

QColor CMarketListModel::InstrumentColor(const instrument_key& key) const
{
    // In a watch list every row is a member, so the watched colour would tell nothing apart; only
    // other lists ask the instrument center.
    if (IsWatchListType() || !CInstrumentListCenter::GetInstance()->HasOptional(key.exchange, key.code))
        return kInstrumentText;
    return kWatchedText;
}

void CMarketListModel::InitItem(QuoteItem* item, int kind, const instrument_key& key)
{
    if (!item)
        return;
    const QString group = ExchangeToMarket.value(key.exchange);
    switch (kind) {
    case FIELD_KEY: item->setText(KeyText(key)); break;
    // The counter is taken as it stands: in a column before the serial number it still holds the
    // previous row's number.
    case FIELD_INSERT_ORDER: item->setText(QString::number(m_serial)); break;
    case FIELD_SERIAL:
        // This is the step that advances the counters, once for each row. The delay cell reads
        // them, so its column must come after this one: made earlier, the 21st row would be tested
        // as the 20th and miss its mark.
        item->setText(QString::number(++m_serial));
        item->setForeground(kSerialBrush);
        if (m_marketType == Market::OPTIONAL_ALL && group == QLatin1String("HKEX"))
            ++m_hkCount;
        break;
    case FIELD_MARKET_FLAG: {
        // The Hang Seng contracts list shows the futures flag whatever market group the exchange
        // maps to.
        const int label = m_marketType == Market::HSI_CONTRACTS ? LABEL_FU : FlagLabel(group);
        if (label >= 0)
            item->setIcon(LabelIcon(label));
        break;
    }
    case FIELD_CODE:
        // InstrumentColor returns one of two constants, so the comparison picks the matching
        // shared brush and no brush is made per cell.
        item->setForeground(InstrumentColor(key) == kWatchedText ? kWatchedBrush : kInstrumentBrush);
        item->setText(IsFuturesType() ? key.code : CHkCode::ToListCode(key.exchange, key.code));
        break;
    case FIELD_DELAY:
        if (!CInstrumentListCenter::IsUserLevelTwo() && IsDelayedRow(m_serial, m_hkCount, group))
            item->setIcon(LabelIcon(LABEL_DELAY));
        break;
    default:
        item->setForeground(kDefaultBrush);
        // The dashes stand until the first quote of that kind arrives; the filler column stays
        // blank.
        item->setText(kind == FIELD_FILLER ? QString() : QStringLiteral("--"));
        break;
    }
    const SQuoteColumn& column = ColumnOfKind(kind);
    item->setTextAlignment(Qt::Alignment(column.alignment) | Qt::AlignVCenter);
    item->setFont(column.font);
}

bool CMarketListModel::IsRowOwnKind(int kind)
{
    // This must name every kind that InitItem fills from the key or the counters. One left out
    // would be made once from the first key of a batch and copied into all its rows; a serial
    // number would also advance the counter only once.
    switch (kind) {
    case FIELD_KEY:
    case FIELD_INSERT_ORDER:
    case FIELD_SERIAL:
    case FIELD_MARKET_FLAG:
    case FIELD_CODE:
    case FIELD_DELAY: return true;
    default: return false;
    }
}

bool CMarketListModel::IsDelayedRow(int serial, int hkSerial, const QString& group) const
{
    if (IsDelayedHkType(m_marketType))
        return serial >= kFirstDelayedRow;
    // The Hong Kong count stays at its value while rows of other markets pass, so the group is
    // tested too: after the 21st Hong Kong row, a US row still sees 21 but is not delayed.
    return m_marketType == Market::OPTIONAL_ALL && hkSerial >= kFirstDelayedRow && group == QLatin1String("HKEX");
}

void CMarketListModel::SetText(QStandardItem* item, const QString& text)
{
    if (item->text() != text)
        item->setText(text);
}

void CMarketListModel::SetColor(QStandardItem* item, const QColor& color)
{
    // An invalid colour means that the quote brings none, and the cell keeps the one it has.
    if (color.isValid() && item->foreground().color() != color)
        item->setForeground(color);
}

void CMarketListModel::UpdateItem(const instrument_key& key, int kind, const tagQuoteShowInfo& info)
{
    const int row = RowOfKey(key);
    const int column = ColumnOf(kind);
    QStandardItem* cell = row < 0 || column < 0 ? nullptr : item(row, column);
    if (!cell)
        return;
    if (kind == FIELD_SERIAL) {
        // The serial number is stored as an integer and not as text; a text that is no number
        // becomes 0.
        const int number = info.text.toInt();
        if (cell->data(Qt::EditRole) != QVariant(number))
            cell->setData(number, Qt::EditRole);
    } else if (kind == FIELD_VOLUME && key.exchange == QLatin1String("HKEX")) {
        // Only the share unit goes: "1.5万股" stays "1.5万", so its size and its sort hold.
        SetText(cell, QString(info.text).remove(QStringLiteral("股")));
    } else {
        SetText(cell, info.text);
    }

    // The name takes the watch-list colour, looked up anew at each update, and ignores the quote's
    // rise or fall colour.
    if (kind == FIELD_NAME) {
        SetColor(cell, InstrumentColor(key));
        return;
    }
    switch (info.colorIndex) {
    case 0: SetColor(cell, KestConfig::getInstance()->getColor(COLOR_UP)); break;
    case 1: SetColor(cell, KestConfig::getInstance()->getColor(COLOR_DOWN)); break;
    // With an index other than 0 or 1 the quote's own colour counts.
    default: SetColor(cell, info.color); break;
    }
}

void CMarketListModel::AppendRows(const instrument_key* keys, int count)
{
    if (!keys || count <= 0)
        return;
    const int first = rowCount();
    // The views hear of the insertion here, while the rows have no cells; OnRowsInserted records
    // empty keys for them, which the index leaves out.
    insertRows(first, count);
    const QVector<int> kinds = MarketColumnLists.value(m_marketType);
    // The quote columns start alike in every row: their cells are copies of one made by
    // InitItem, which share its data until a quote writes them.
    std::vector<std::unique_ptr<QuoteItem>> alike(std::size_t(kinds.size()));
    for (int column = 0; column < kinds.size(); ++column) {
        if (IsRowOwnKind(kinds[column]))
            continue;
        alike[std::size_t(column)] = std::make_unique<QuoteItem>();
        InitItem(alike[std::size_t(column)].get(), kinds[column], keys[0]);
    }
    {
        // The views and the key index hear of the new cells once, below, not cell by cell.
        const QSignalBlocker quiet(this);
        for (int row = 0; row < count; ++row) {
            // Own cells are made row by row in column order, as the counters in InitItem require.
            for (int column = 0; column < kinds.size(); ++column) {
                const QuoteItem* same = alike[std::size_t(column)].get();
                QStandardItem* cell = same ? same->clone() : nullptr;
                if (!cell) {
                    auto* own = new QuoteItem;
                    InitItem(own, kinds[column], keys[row]);
                    cell = own;
                }
                setItem(first + row, column, cell);
            }
        }
    }
    // OnDataChanged reads the new keys from this signal and indexes them. With 50 rows added to
    // 100, it spans rows 100 to 149 from column 0 on; without it, RowOfKey would not find the new
    // rows.
    emit dataChanged(index(first, 0), index(first + count - 1, columnCount() - 1));
}

void CMarketListModel::OnRowAdded()
{
    if (rowCount() == 1)
        emit ToOne();
    emit AddOne();
    Renumber();
}

void CMarketListModel::ClearRows()
{
    removeRows(0, rowCount());
    // Without this reset, a list of 300 rows built again would start at serial 301, and a delayed
    // Hong Kong list would mark even its first row.
    m_serial = 0;
    m_hkCount = 0;
}

void CMarketListModel::RemoveInstrument(const instrument_key& key)
{
    const int row = RowOfKey(key);
    if (row < 0)
        return;
    emit AboutToDelOne(row);
    removeRow(row);
    // The number is the place the row had; by now another row may stand there.
    emit DelOne(row);
    Renumber();
    if (rowCount() == 0)
        emit ToZero();
}

void CMarketListModel::MoveInstrument(const instrument_key& key, int row)
{
    const int from = RowOfKey(key);
    if (from < 0 || !item(row, 0))
        return;
    // Qt wants the row before which the moved one lands, counted before the move. Going from 2 to
    // 5 therefore passes 6, while going from 5 to 2 passes 2. The call reaches the moveRows below.
    if (from != row)
        moveRow(QModelIndex(), from, QModelIndex(), row > from ? row + 1 : row);
    Renumber();
}

bool CMarketListModel::moveRows(const QModelIndex& sourceParent, int sourceRow, int count,
                                const QModelIndex& destinationParent, int destinationChild)
{
    // A destination inside the moved block or at either of its edges would change nothing, and is
    // refused as Qt's contract requires.
    const int rows = rowCount();
    if (sourceParent.isValid() || destinationParent.isValid() || count <= 0 || sourceRow < 0
        || sourceRow + count > rows || destinationChild < 0 || destinationChild > rows
        || (destinationChild >= sourceRow && destinationChild <= sourceRow + count))
        return false;
    std::vector<int> order;
    order.reserve(std::size_t(rows));
    const auto moved = [&] {
        for (int row = sourceRow; row < sourceRow + count; ++row)
            order.push_back(row);
    };
    // Builds the new order from old row numbers. With five rows, moving rows 1 and 2 before row 4
    // gives 0, 3, 1, 2, 4.
    for (int row = 0; row < rows; ++row) {
        if (row == destinationChild)
            moved();
        if (row < sourceRow || row >= sourceRow + count)
            order.push_back(row);
    }
    // The loop stops before this destination, so a block that goes to the end is added here.
    if (destinationChild == rows)
        moved();
    ArrangeRows(order);
    return true;
}

void CMarketListModel::ArrangeRows(const std::vector<int>& order)
{
    // A sort moves the rows as one layout change, which keeps every persistent index on
    // its row; taking a row out and inserting it again would drop the view's current row.
    const int column = ColumnOf(FIELD_INSERT_ORDER);
    if (column < 0)
        return;
    // The entries of `order` are row numbers from before the sort, so all cells are written first.
    // The places are texts, so the sort needs a comparison that puts 10 after 9.
    for (std::size_t place = 0; place < order.size(); ++place)
        if (QStandardItem* cell = item(order[place], column))
            SetText(cell, QString::number(place + 1));
    // The sort reports a vertical sort hint, which makes the constructor's handler rebuild the key
    // index.
    sort(column, Qt::AscendingOrder);
}

void CMarketListModel::SetListOrder(const std::vector<instrument_key>& list)
{
    const int orderColumn = ColumnOf(FIELD_INSERT_ORDER);
    const int delayColumn = ColumnOf(FIELD_DELAY);
    const bool levelOne = !CInstrumentListCenter::IsUserLevelTwo();
    int place = 0;
    int hkSerial = 0;
    for (const instrument_key& key : list) {
        const int row = RowOfKey(key);
        if (row < 0)
            continue;
        // Only instruments with a row take a place: for a list A, B, C where B has no row, A gets
        // 1 and C gets 2. No row moves here; the new order shows when the list is next sorted by
        // that column.
        ++place;
        const QString group = ExchangeToMarket.value(key.exchange);
        if (group == QLatin1String("HKEX"))
            ++hkSerial;
        if (QStandardItem* cell = orderColumn < 0 ? nullptr : item(row, orderColumn))
            SetText(cell, QString::number(place));
        QStandardItem* mark = delayColumn < 0 ? nullptr : item(row, delayColumn);
        const bool delayed = levelOne && IsDelayedRow(place, hkSerial, group);
        // The two sides are equal just when the mark is wrong: no icon on a delayed row, or an
        // icon on a row that is not. Correct marks are not written again.
        if (mark && mark->icon().isNull() == delayed)
            mark->setIcon(delayed ? LabelIcon(LABEL_DELAY) : QIcon());
    }
}

bool CMarketListModel::GetKeyByIndex(const QModelIndex& index, instrument_key& out) const
{
    // An index of another model, such as a sorting proxy, counts its rows differently and would
    // name the wrong instrument.
    if (index.model() != this)
        return false;
    return GetKeyByRow(index.row(), out);
}

bool CMarketListModel::GetKeyByRow(int row, instrument_key& out) const
{
    const QStandardItem* cell = item(row, 0);
    if (!cell)
        return false;
    KeyOfText(cell->text(), out);
    return true;
}

bool CMarketListModel::KeyOfText(const QString& text, instrument_key& out)
{
    const int dot = text.indexOf(QLatin1Char('.'));
    if (dot < 0)
        return false;
    // For "HKSE.00700" the dot is at 4, so the exchange is the first four characters and the code
    // starts at 5.
    out = instrument_key(text.left(dot), text.mid(dot + 1));
    return true;
}

void CMarketListModel::ApplySortList(const std::vector<instrument_key>& sorted)
{
    const int column = ColumnOf(FIELD_SERIAL);
    int rank = 1;
    for (const instrument_key& key : sorted) {
        const int row = RowOfKey(key);
        QStandardItem* cell = row < 0 || column < 0 ? nullptr : item(row, column);
        // The rank advances only when a cell is written, so missing instruments leave no gap. Rows
        // that the list does not name keep their number.
        if (cell)
            SetText(cell, QString::number(rank++));
    }
}

void CMarketListModel::Renumber()
{
    const int column = ColumnOf(FIELD_SERIAL);
    if (column < 0)
        return;
    // Goes through all rows, since one insertion or removal shifts every row below it; SetText
    // skips the numbers that still hold.
    for (int row = 0; row < rowCount(); ++row)
        if (QStandardItem* cell = item(row, column))
            SetText(cell, QString::number(row + 1));
}

QString CMarketListModel::KeyText(const instrument_key& key)
{
    return key.exchange + QLatin1Char('.') + key.code;
}

int CMarketListModel::RowOfKey(const instrument_key& key) const
{
    return m_keyRows.value(KeyText(key), -1);
}

QString CMarketListModel::KeyTextAt(int row) const
{
    const QStandardItem* cell = item(row, 0);
    // A row without a key cell yet gives an empty text, which ReindexFrom does not enter.
    return cell ? cell->text() : QString();
}

void CMarketListModel::RebuildKeyIndex()
{
    m_rowKeys.resize(rowCount());
    for (int row = 0; row < m_rowKeys.size(); ++row)
        m_rowKeys[row] = KeyTextAt(row);
    // With the map empty, the call below has nothing to drop and enters each key at its first row.
    m_keyRows.clear();
    ReindexFrom(0, {});
}

void CMarketListModel::ReindexFrom(int first, const QVector<QString>& stale)
{
    // Entries at `first` or below it go, then come back from the rows as they now are; an
    // entry above `first` is the first row of its key and stays.
    const auto drop = [&](const QString& key) {
        const auto it = m_keyRows.find(key);
        if (it != m_keyRows.end() && it.value() >= first)
            m_keyRows.erase(it);
    };
    // m_rowKeys must already match the model here. Example: K stands in rows 2 and 7 and row 2 is
    // removed. K's entry 2 is dropped as stale, and the loop below enters K again at row 6, where
    // its second row now is.
    for (const QString& key : stale)
        drop(key);
    for (int row = first; row < m_rowKeys.size(); ++row)
        drop(m_rowKeys[row]);
    // Going upwards in row number and skipping known keys keeps the first row of a duplicate key.
    // The work grows with the rows from `first` on, so appending to a long list stays cheap.
    for (int row = first; row < m_rowKeys.size(); ++row)
        if (!m_rowKeys[row].isEmpty() && !m_keyRows.contains(m_rowKeys[row]))
            m_keyRows.insert(m_rowKeys[row], row);
}

void CMarketListModel::OnRowsInserted(const QModelIndex& parent, int first, int last)
{
    if (parent.isValid())
        return;
    // Makes room first, so that the keys of the rows below shift along with their rows.
    m_rowKeys.insert(first, last - first + 1, QString());
    for (int row = first; row <= last; ++row)
        m_rowKeys[row] = KeyTextAt(row);
    ReindexFrom(first, {});
}

void CMarketListModel::OnRowsRemoved(const QModelIndex& parent, int first, int last)
{
    if (parent.isValid())
        return;
    // The model has already dropped these rows when the signal comes, so their keys can only be
    // taken from here, and before the next line removes them.
    const QVector<QString> gone = m_rowKeys.mid(first, last - first + 1);
    m_rowKeys.remove(first, last - first + 1);
    ReindexFrom(first, gone);
}

void CMarketListModel::OnDataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight)
{
    // Keys live in column 0 only, so a quote written to another column ends here at no cost to the
    // index.
    if (topLeft.parent().isValid() || topLeft.column() > 0)
        return;
    QVector<QString> stale;
    for (int row = topLeft.row(); row <= bottomRight.row() && row < m_rowKeys.size(); ++row) {
        const QString key = KeyTextAt(row);
        if (key != m_rowKeys[row]) {
            // The old key is kept so that ReindexFrom can drop its entry; otherwise RowOfKey would
            // go on returning this row for it.
            stale << m_rowKeys[row];
            m_rowKeys[row] = key;
        }
    }
    if (!stale.isEmpty())
        ReindexFrom(topLeft.row(), stale);
}

void CMarketListModel::OnColumnsChanged(const QModelIndex& parent, int first)
{
    // Only a change at column 0 puts other cells, and so other texts, in the key column; columns
    // added or removed further right leave the keys as they are.
    if (!parent.isValid() && first == 0)
        RebuildKeyIndex();
}
