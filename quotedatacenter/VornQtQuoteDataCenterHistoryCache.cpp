/*
 * Keeps K-line bars, minutes and statistics records in a local database file and gives them back
 * only where the stored data can answer the request in full. Each load and store first goes
 * through Ready, which opens the file on first use and builds its tables through OpenFresh. Beside
 * the bars and minutes lie tables that record which ranges are complete, and loads consult these
 * before they trust the rows. Failed reads and writes end in Failed, which replaces a corrupt file
 * with an empty one. A load answers nullopt for a miss as well as for a failure.
 */
#include "VornQtQuoteDataCenterHistoryCache.h"

#include <QtDebug>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <system_error>

namespace {

using Column = VornQtDatabaseColumn;
using Condition = VornQtDatabaseCondition;
using Op = VornQtDatabaseCondition::Op;
using Row = VornQtDatabaseRow;
using Type = VornQtDatabaseValue::Type;
using Cache = VornQtQuoteDataCenterHistoryCache;

// Bumped whenever a table changes; a file of another layout is replaced.
constexpr int64_t kLayoutVersion = 1;

constexpr const char* kInfoTable = "cache_info";
constexpr const char* kKLineTable = "kline_bar";
// Ranges of stamps, both ends included, within which the bars held are all the bars there are.
// Without them a hole in the bar table would look like a time without trading.
constexpr const char* kKLineStretchTable = "kline_stretch";
constexpr const char* kMinuteTable = "min_bar";
constexpr const char* kMinuteDayTable = "min_day";
// Remembers which first day answered a request for a number of days before a given day, since days
// without trading make that day impossible to compute from the count.
constexpr const char* kMinuteSpanTable = "min_span";
constexpr const char* kStatisticsTable = "stat_day";

// The leading key columns of the data tables. Their order must stay that of InstrumentRow, because
// names and values are paired by position.
const std::vector<Column>& InstrumentColumns()
{
    static const std::vector<Column> columns{{"market", Type::Text}, {"code", Type::Text}, {"quotetype", Type::Integer}};
    return columns;
}

// Adds to the instrument what tells one K-line series from another. The order must match
// SeriesRow.
const std::vector<Column>& SeriesColumns()
{
    static const std::vector<Column> columns = [] {
        std::vector<Column> all = InstrumentColumns();
        all.push_back({"period", Type::Integer});
        all.push_back({"service", Type::Text});
        return all;
    }();
    return columns;
}

std::vector<std::string> NamesOf(const std::vector<Column>& columns)
{
    std::vector<std::string> names;
    for (const Column& column : columns)
        names.push_back(column.name);
    return names;
}

std::vector<Column> Joined(std::vector<Column> head, const std::vector<Column>& tail)
{
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

std::vector<std::string> Joined(std::vector<std::string> head, const std::vector<std::string>& tail)
{
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

Row InstrumentRow(const Cache::Instrument& instrument)
{
    return {instrument.market, instrument.code, int64_t{instrument.quoteType}};
}

// Values for SeriesColumns, position by position; a column added to one must be added to the other
// at the same place.
Row SeriesRow(const Cache::Series& series)
{
    Row row = InstrumentRow(series.instrument);
    row.emplace_back(int64_t{series.period});
    row.emplace_back(series.serviceType);
    return row;
}

// Pairs column i with value i as equality conditions. `values` must hold at least as many entries
// as `columns`, as only the columns bound the loop.
std::vector<Condition> Matching(const std::vector<Column>& columns, const Row& values)
{
    std::vector<Condition> where;
    for (std::size_t i = 0; i < columns.size(); ++i)
        where.push_back({columns[i].name, Op::Equal, values[i]});
    return where;
}

Row Joined(Row head, const Row& tail)
{
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

VornQtDatabaseQuery QueryOf(std::vector<std::string> columns, std::vector<Condition> where,
                            std::vector<std::string> orderBy = {}, bool descending = false, int64_t limit = -1)
{
    VornQtDatabaseQuery query;
    query.columns = std::move(columns);
    query.where = std::move(where);
    query.orderBy = std::move(orderBy);
    query.descending = descending;
    query.limit = limit;
    return query;
}

std::vector<Condition> OfInstrument(const Cache::Instrument& instrument)
{
    return Matching(InstrumentColumns(), InstrumentRow(instrument));
}

// Decodes from column 0, so the rows must come from a query that selected exactly the record's own
// columns, without the key columns in front.
template <class Record>
std::vector<typename Record::Fields> ReadAll(const std::vector<Row>& rows)
{
    std::vector<typename Record::Fields> records;
    records.reserve(rows.size());
    for (const Row& row : rows)
        records.push_back(Record::Read(row, 0));
    return records;
}

// Puts the same key values in front of each record, so an insert has to name the key columns first
// and the record's columns after them.
template <class Record>
std::vector<Row> RowsOf(const Row& key, const std::vector<typename Record::Fields>& records)
{
    std::vector<Row> rows;
    rows.reserve(records.size());
    for (const auto& fields : records) {
        Row row = key;
        Record::Append(fields, row);
        rows.push_back(std::move(row));
    }
    return rows;
}

} // namespace

VornQtQuoteDataCenterHistoryCache::VornQtQuoteDataCenterHistoryCache(std::string directory)
    : m_directory(std::move(directory))
{
}

VornQtQuoteDataCenterHistoryCache::~VornQtQuoteDataCenterHistoryCache() = default;

// The time a bar is filed and searched under: the trading day for periods from Day upwards, the
// bar's own time for shorter ones. This relies on the numeric order of the period values. Storing
// and loading must both use it, or the stretches would not fit the bars.
int64_t VornQtQuoteDataCenterHistoryCache::StampOf(int period, const KLine::Fields& bar)
{
    return period >= Tavrel::DataModule::Quote::Day ? bar.TradingDay : bar.Time;
}

std::string VornQtQuoteDataCenterHistoryCache::FilePath() const
{
    namespace fs = std::filesystem;
    return (fs::u8path(m_directory) / kFileName).u8string();
}

// Opens the database on first use. After a failed opening m_unusable makes further calls return
// false at once, so the warning is logged once and the disk is not tried again until Clear resets
// the flag.
bool VornQtQuoteDataCenterHistoryCache::Ready()
{
    if (m_db.IsValid())
        return true;
    if (m_unusable)
        return false;
    if (OpenFresh(false))
        return true;
    m_unusable = true;
    qWarning("VornQtQuoteDataCenter: the history cache %s cannot be used, history comes from the network: %s",
             FilePath().c_str(), m_db.GetLastError().c_str());
    return false;
}

// Opens the file and makes sure it has the current layout. With `replace` the old files are
// deleted first. Each branch that calls the function again does so only while `replace` is false,
// so a file is replaced at most once per call and the recursion ends.
bool VornQtQuoteDataCenterHistoryCache::OpenFresh(bool replace)
{
    if (m_directory.empty()) {
        return false;
    }
    // The database is closed before its files are removed, since an open file cannot be deleted on
    // every platform.
    if (replace) {
        m_db.Close();
        if (!RemoveFiles())
            return false;
    }
    if (!m_db.Open(m_directory, kFileName)) {
        if (!m_db.IsCorrupt() || replace)
            return false;
        qWarning("VornQtQuoteDataCenter: the history cache %s is no database; it is replaced: %s", FilePath().c_str(),
                 m_db.GetLastError().c_str());
        return OpenFresh(true);
    }
    if (m_db.IsTableExist(kInfoTable)) {
        VornQtDatabaseQuery query;
        query.columns = {"value"};
        query.where = {{"name", Op::Equal, "layout"}};
        const auto rows = m_db.Query(kInfoTable, query);
        // An unreadable value becomes -1, which differs from the layout version, so a failed
        // query, a missing row and a foreign value all count as not current.
        const bool current = rows && rows->size() == 1 && rows->front().front().ToInt64(-1) == kLayoutVersion;
        if (!current) {
            if (replace)
                return false;
            qWarning("VornQtQuoteDataCenter: the history cache %s has another layout or is damaged; it is replaced",
                     FilePath().c_str());
            return OpenFresh(true);
        }
    } else if (m_db.IsCorrupt() && !replace) {
        // A missing info table alone just means a new file, which goes on to CreateTables; it is
        // replaced only if the database also reports corruption.
        return OpenFresh(true);
    }
    if (CreateTables())
        return true;
    if (m_db.IsCorrupt() && !replace) {
        qWarning("VornQtQuoteDataCenter: the history cache %s is damaged; it is replaced", FilePath().c_str());
        return OpenFresh(true);
    }
    // Closed so that Ready does not take a database with only some of its tables for a usable one.
    m_db.Close();
    return false;
}

// Runs for new files and for files already at the current layout. The layout row is written last:
// if creation stops after the info table, the next opening finds no version there and replaces the
// file.
bool VornQtQuoteDataCenterHistoryCache::CreateTables()
{
    const std::vector<Column> barKey = Joined(SeriesColumns(), {{"stamp", Type::Integer}});
    const std::vector<Column> stretch = Joined(SeriesColumns(), {{"fromstamp", Type::Integer}, {"tostamp", Type::Integer}});
    const std::vector<Column> minuteDay = Joined(InstrumentColumns(), {{"day", Type::Integer}});
    const std::vector<Column> spanKey = Joined(InstrumentColumns(), {{"before", Type::Integer}, {"days", Type::Integer}});
    const std::vector<Column> statisticsKey = Joined(minuteDay, {{"seq", Type::Integer}});

    // Minutes are keyed by their own TradingDay and Time fields, so no extra stamp column is added
    // as it is for bars.
    std::vector<std::string> minuteKey = NamesOf(InstrumentColumns());
    minuteKey.insert(minuteKey.end(), {"TradingDay", "Time"});

    const std::vector<VornQtDatabaseTableSchema> tables{
        {kInfoTable, {{"name", Type::Text}, {"value", Type::Integer}}, {"name"}},
        {kKLineTable, Joined(barKey, KLine::Columns()), NamesOf(barKey)},
        {kKLineStretchTable, stretch, NamesOf(stretch)},
        {kMinuteTable, Joined(InstrumentColumns(), Minute::Columns()), minuteKey},
        {kMinuteDayTable, minuteDay, NamesOf(minuteDay)},
        {kMinuteSpanTable, Joined(spanKey, {{"firstday", Type::Integer}}), NamesOf(spanKey)},
        {kStatisticsTable, Joined(statisticsKey, Statistics::Columns()), NamesOf(statisticsKey)},
    };
    for (const auto& table : tables)
        if (!m_db.CreateTable(table))
            return false;
    return m_db.InsertBatch(kInfoTable, {"name", "value"}, {{"layout", kLayoutVersion}},
                            VornQtDatabase::ConflictPolicy::Replace);
}

// Removes the database together with SQLite's side files, because a journal left behind could be
// applied to the new database created under the same name.
bool VornQtQuoteDataCenterHistoryCache::RemoveFiles()
{
    namespace fs = std::filesystem;
    const std::string path = FilePath();
    bool removed = true;
    for (const char* suffix : {"", "-journal", "-wal", "-shm"}) {
        std::error_code error;
        fs::remove(fs::u8path(path + suffix), error);
        // A file that was not there is no failure; only one that still exists after the attempt
        // is.
        if (error && fs::exists(fs::u8path(path + suffix))) {
            qWarning("VornQtQuoteDataCenter: cannot remove %s%s: %s", path.c_str(), suffix, error.message().c_str());
            removed = false;
        }
    }
    return removed;
}

// Logs the error and, if the database is corrupt, starts an empty one. The operation that failed
// is not repeated: its caller reports a miss or gives up, and later calls work on the new file.
void VornQtQuoteDataCenterHistoryCache::Failed(const char* what)
{
    qWarning("VornQtQuoteDataCenter: history cache: %s failed: %s", what, m_db.GetLastError().c_str());
    if (!m_db.IsCorrupt())
        return;
    qWarning("VornQtQuoteDataCenter: the history cache %s is damaged; it is replaced", FilePath().c_str());
    if (!OpenFresh(true))
        m_unusable = true;
}

// Deletes the stored history and lifts m_unusable, so the next load or store tries to open a new
// file even if an earlier opening had failed.
bool VornQtQuoteDataCenterHistoryCache::Clear()
{
    m_db.Close();
    m_unusable = false;
    if (m_directory.empty())
        return true;
    return RemoveFiles();
}

// Returns nullopt when the query failed and an empty vector when nothing matched. After a failure
// the database may already have been replaced by an empty one, so callers stop there.
std::optional<std::vector<Row>> VornQtQuoteDataCenterHistoryCache::Select(const char* table,
                                                                          const VornQtDatabaseQuery& query,
                                                                          const char* what)
{
    auto rows = m_db.Query(table, query);
    if (!rows)
        Failed(what);
    return rows;
}

bool VornQtQuoteDataCenterHistoryCache::Insert(const char* table, const std::vector<std::string>& columns,
                                               const std::vector<Row>& rows, VornQtDatabase::ConflictPolicy policy,
                                               const char* what)
{
    if (m_db.InsertBatch(table, columns, rows, policy))
        return true;
    Failed(what);
    return false;
}

// Finds the complete range that contains `end`, then reads up to `count` bars backwards from
// `end`, newest first. It returns nullopt rather than a page that may lack bars.
std::optional<std::vector<Cache::KLine::Fields>> VornQtQuoteDataCenterHistoryCache::LoadKLines(const Series& series,
                                                                                                int64_t end,
                                                                                                int64_t count)
{
    if (count <= 0 || !Ready())
        return std::nullopt;
    const std::vector<Condition> ofSeries = Matching(SeriesColumns(), SeriesRow(series));
    const auto stretches =
        Select(kKLineStretchTable, QueryOf({"fromstamp", "tostamp"}, ofSeries, {"fromstamp"}), "reading K-line stretches");
    if (!stretches)
        return std::nullopt;
    // The stretch around `end`, joined with those it touches (stamps are whole seconds).
    std::optional<std::pair<int64_t, int64_t>> around;
    std::optional<std::pair<int64_t, int64_t>> current;
    auto holdsEnd = [end](const auto& stretch) { return stretch && stretch->first <= end && end <= stretch->second; };
    // The stretches come sorted by start, so one pass joins those that overlap or adjoin: 100 to
    // 200 and 201 to 300 become 100 to 300, while one starting at 302 stays apart. The INT64_MAX
    // check keeps the added second from overflowing.
    for (const Row& row : *stretches) {
        const int64_t from = row[0].ToInt64();
        const int64_t to = row[1].ToInt64();
        if (current && from <= current->second + (current->second < INT64_MAX ? 1 : 0)) {
            current->second = std::max(current->second, to);
            continue;
        }
        // A gap follows, so `current` can grow no further and is tested before the next range
        // takes its place.
        if (holdsEnd(current))
            around = current;
        current = std::make_pair(from, to);
    }
    // The last range has no successor to trigger the test inside the loop.
    if (holdsEnd(current))
        around = current;
    if (!around)
        return std::nullopt;

    std::vector<Condition> inStretch = ofSeries;
    inStretch.push_back({"stamp", Op::GreaterOrEqual, around->first});
    inStretch.push_back({"stamp", Op::LessOrEqual, end});
    const auto bars = Select(kKLineTable, QueryOf(NamesOf(KLine::Columns()), inStretch, {"stamp"}, true, count),
                             "reading K-lines");
    // Fewer bars than asked are accepted only if the range reaches back to kBeginning. With 320
    // bars found for a count of 500, older ones may otherwise exist before the range, and the page
    // is a miss.
    if (!bars || (int64_t(bars->size()) < count && around->first != kBeginning))
        return std::nullopt;
    std::vector<KLine::Fields> read = ReadAll<KLine>(*bars);
    // A damaged or foreign file may file a bar under another stamp than its own time: such a
    // page is not what was asked for, and the service is asked instead.
    const bool filedRight = std::all_of(read.begin(), read.end(), [&](const KLine::Fields& bar) {
        const int64_t stamp = StampOf(series.period, bar);
        return around->first <= stamp && stamp <= end;
    });
    if (!filedRight)
        return std::nullopt;
    return read;
}

// Files a page and the range it proves complete. `newestFirst` must hold the newest bars up to
// `end`, as many as `count` if there are that many, because the range is derived from that.
void VornQtQuoteDataCenterHistoryCache::StoreKLines(const Series& series, int64_t end, int64_t count,
                                                    const std::vector<KLine::Fields>& newestFirst,
                                                    bool reachesPresent)
{
    if (newestFirst.empty() || count <= 0 || !Ready())
        return;
    // The newest bar of a page that reaches the present may still change, so the range stops one
    // second before it and the loop below skips it. For bars 900, 800 and 700 with `end` 1000 the
    // range ends at 899, otherwise at 1000, since nothing lies between 900 and 1000.
    const int64_t to = reachesPresent ? StampOf(series.period, newestFirst.front()) - 1 : end;
    // A page shorter than `count` means there are no older bars, so the range extends to
    // kBeginning. A full page proves nothing before its oldest bar.
    const int64_t from =
        int64_t(newestFirst.size()) < count ? kBeginning : StampOf(series.period, newestFirst.back());

    const Row key = SeriesRow(series);
    std::vector<Row> rows;
    for (auto it = newestFirst.begin() + (reachesPresent ? 1 : 0); it != newestFirst.end(); ++it) {
        Row row = key;
        row.emplace_back(StampOf(series.period, *it));
        KLine::Append(*it, row);
        rows.push_back(std::move(row));
    }
    // The bars first: a stretch must never claim bars that are not there.
    if (!Insert(kKLineTable, Joined(NamesOf(SeriesColumns()), Joined({"stamp"}, NamesOf(KLine::Columns()))), rows,
                VornQtDatabase::ConflictPolicy::Replace, "storing K-lines")
        || from > to)
        return;
    // Overlapping stretches are kept as separate rows and joined when read. The whole row is the
    // key, so storing the same stretch again changes nothing.
    Insert(kKLineStretchTable, Joined(NamesOf(SeriesColumns()), {"fromstamp", "tostamp"}),
           {Joined(key, {from, to})}, VornQtDatabase::ConflictPolicy::Ignore, "storing a K-line stretch");
}

// Reads an instrument's minutes in time order under extra conditions. It does not check
// completeness; callers first look for a day mark or a span.
std::optional<std::vector<Cache::Minute::Fields>> VornQtQuoteDataCenterHistoryCache::LoadMinutes(
    const Instrument& instrument, std::vector<Condition> where)
{
    std::vector<Condition> conditions = OfInstrument(instrument);
    conditions.insert(conditions.end(), where.begin(), where.end());
    const auto rows =
        Select(kMinuteTable, QueryOf(NamesOf(Minute::Columns()), conditions, {"TradingDay", "Time"}), "reading minutes");
    if (!rows)
        return std::nullopt;
    return ReadAll<Minute>(*rows);
}

// Minutes without a mark are treated as absent, since storing may have stopped before the day was
// complete.
std::optional<std::vector<Cache::Minute::Fields>> VornQtQuoteDataCenterHistoryCache::LoadMinuteDay(
    const Instrument& instrument, int64_t day)
{
    if (!Ready())
        return std::nullopt;
    std::vector<Condition> ofDay = OfInstrument(instrument);
    ofDay.push_back({"day", Op::Equal, day});
    const auto marked = Select(kMinuteDayTable, QueryOf({"day"}, ofDay), "reading minute days");
    if (!marked || marked->empty())
        return std::nullopt;
    return LoadMinutes(instrument, {{"TradingDay", Op::Equal, day}});
}

// Each minute must carry `day` as its TradingDay, because LoadMinuteDay selects by that field. An
// empty day is refused and so never marked, and false tells StoreMinuteDays to stop.
bool VornQtQuoteDataCenterHistoryCache::StoreMinuteDay(const Instrument& instrument, int64_t day,
                                                       const std::vector<Minute::Fields>& minutes)
{
    if (minutes.empty() || !Ready())
        return false;
    const Row key = InstrumentRow(instrument);
    // The minutes first: a day is marked complete only once they are all there.
    return Insert(kMinuteTable, Joined(NamesOf(InstrumentColumns()), NamesOf(Minute::Columns())),
                  RowsOf<Minute>(key, minutes), VornQtDatabase::ConflictPolicy::Replace, "storing minutes")
        && Insert(kMinuteDayTable, Joined(NamesOf(InstrumentColumns()), {"day"}), {Joined(key, {day})},
                  VornQtDatabase::ConflictPolicy::Ignore, "storing a minute day");
}

// A span matches only for the same `before` and the same `days`: a stored answer for 10 days does
// not serve a request for 5. The minutes then run from the span's first day up to, but not
// including, `before`.
std::optional<std::vector<Cache::Minute::Fields>> VornQtQuoteDataCenterHistoryCache::LoadMinuteDays(
    const Instrument& instrument, int64_t before, int days)
{
    if (!Ready())
        return std::nullopt;
    std::vector<Condition> ofSpan = OfInstrument(instrument);
    ofSpan.push_back({"before", Op::Equal, before});
    ofSpan.push_back({"days", Op::Equal, int64_t{days}});
    const auto spans = Select(kMinuteSpanTable, QueryOf({"firstday"}, ofSpan), "reading minute spans");
    if (!spans || spans->empty())
        return std::nullopt;
    return LoadMinutes(instrument, {{"TradingDay", Op::GreaterOrEqual, spans->front().front()},
                                    {"TradingDay", Op::Less, before}});
}

// Splits the minutes into days, stores each one, then records the span. The input must be sorted
// by day, as its first minute supplies the span's first day and a day is cut off where TradingDay
// changes. If a day fails, the days stored before it remain usable singly.
void VornQtQuoteDataCenterHistoryCache::StoreMinuteDays(const Instrument& instrument, int64_t before, int days,
                                                        const std::vector<Minute::Fields>& oldestFirst)
{
    if (oldestFirst.empty() || !Ready())
        return;
    for (auto begin = oldestFirst.begin(); begin != oldestFirst.end();) {
        const int64_t day = begin->TradingDay;
        const auto end = std::find_if(begin, oldestFirst.end(), [day](const auto& minute) { return minute.TradingDay != day; });
        // A span must never claim a day that is not there.
        if (!StoreMinuteDay(instrument, day, std::vector<Minute::Fields>(begin, end)))
            return;
        begin = end;
    }
    // The first day is not part of the key, so a new answer for the same `before` and `days`
    // replaces the old one.
    Insert(kMinuteSpanTable, Joined(NamesOf(InstrumentColumns()), {"before", "days", "firstday"}),
           {Joined(InstrumentRow(instrument), {before, int64_t{days}, oldestFirst.front().TradingDay})},
           VornQtDatabase::ConflictPolicy::Replace, "storing a minute span");
}

// There is no separate mark for statistics: finding no rows counts as a miss.
std::optional<std::vector<Cache::Statistics::Fields>> VornQtQuoteDataCenterHistoryCache::LoadStatistics(
    const Instrument& instrument, int64_t day)
{
    if (!Ready())
        return std::nullopt;
    std::vector<Condition> ofDay = OfInstrument(instrument);
    ofDay.push_back({"day", Op::Equal, day});
    const auto rows = Select(kStatisticsTable, QueryOf(NamesOf(Statistics::Columns()), ofDay, {"seq"}),
                             "reading statistics");
    if (!rows || rows->empty())
        return std::nullopt;
    return ReadAll<Statistics>(*rows);
}

void VornQtQuoteDataCenterHistoryCache::StoreStatistics(const Instrument& instrument, int64_t day,
                                                        const std::vector<Statistics::Fields>& records)
{
    if (records.empty() || !Ready())
        return;
    std::vector<Row> rows;
    for (std::size_t i = 0; i < records.size(); ++i) {
        // The position in the list becomes `seq`, part of the key and the sort order on loading,
        // so records come back in the order they were given.
        Row row = Joined(InstrumentRow(instrument), {day, int64_t(i)});
        Statistics::Append(records[i], row);
        rows.push_back(std::move(row));
    }
    Insert(kStatisticsTable, Joined(NamesOf(InstrumentColumns()), Joined({"day", "seq"}, NamesOf(Statistics::Columns()))),
           rows, VornQtDatabase::ConflictPolicy::Replace, "storing statistics");
}
