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
constexpr const char* kKLineStretchTable = "kline_stretch";
constexpr const char* kMinuteTable = "min_bar";
constexpr const char* kMinuteDayTable = "min_day";
constexpr const char* kMinuteSpanTable = "min_span";
constexpr const char* kStatisticsTable = "stat_day";

const std::vector<Column>& InstrumentColumns()
{
    static const std::vector<Column> columns{{"market", Type::Text}, {"code", Type::Text}, {"quotetype", Type::Integer}};
    return columns;
}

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

Row SeriesRow(const Cache::Series& series)
{
    Row row = InstrumentRow(series.instrument);
    row.emplace_back(int64_t{series.period});
    row.emplace_back(series.serviceType);
    return row;
}

std::vector<Condition> Matching(const std::vector<Column>& columns, const Row& values)
{
    std::vector<Condition> where;
    for (std::size_t i = 0; i < columns.size(); ++i)
        where.push_back({columns[i].name, Op::Equal, values[i]});
    return where;
}

template <class Record>
std::vector<typename Record::Fields> ReadAll(const std::vector<Row>& rows)
{
    std::vector<typename Record::Fields> records;
    records.reserve(rows.size());
    for (const Row& row : rows)
        records.push_back(Record::Read(row, 0));
    return records;
}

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

int64_t VornQtQuoteDataCenterHistoryCache::StampOf(int period, const KLine::Fields& bar)
{
    return period >= Tavrel::DataModule::Quote::Day ? bar.TradingDay : bar.Time;
}

std::string VornQtQuoteDataCenterHistoryCache::FilePath() const
{
    namespace fs = std::filesystem;
    return (fs::u8path(m_directory) / kFileName).u8string();
}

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

bool VornQtQuoteDataCenterHistoryCache::OpenFresh(bool replace)
{
    if (m_directory.empty()) {
        return false;
    }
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
        const bool current = rows && rows->size() == 1 && rows->front().front().ToInt64(-1) == kLayoutVersion;
        if (!current) {
            if (replace)
                return false;
            qWarning("VornQtQuoteDataCenter: the history cache %s has another layout or is damaged; it is replaced",
                     FilePath().c_str());
            return OpenFresh(true);
        }
    } else if (m_db.IsCorrupt() && !replace) {
        return OpenFresh(true);
    }
    if (CreateTables())
        return true;
    if (m_db.IsCorrupt() && !replace) {
        qWarning("VornQtQuoteDataCenter: the history cache %s is damaged; it is replaced", FilePath().c_str());
        return OpenFresh(true);
    }
    m_db.Close();
    return false;
}

bool VornQtQuoteDataCenterHistoryCache::CreateTables()
{
    const std::vector<Column> barKey = Joined(SeriesColumns(), {{"stamp", Type::Integer}});
    const std::vector<Column> stretch = Joined(SeriesColumns(), {{"fromstamp", Type::Integer}, {"tostamp", Type::Integer}});
    const std::vector<Column> minuteDay = Joined(InstrumentColumns(), {{"day", Type::Integer}});
    const std::vector<Column> spanKey = Joined(InstrumentColumns(), {{"before", Type::Integer}, {"days", Type::Integer}});
    const std::vector<Column> statisticsKey = Joined(minuteDay, {{"seq", Type::Integer}});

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

bool VornQtQuoteDataCenterHistoryCache::RemoveFiles()
{
    namespace fs = std::filesystem;
    const std::string path = FilePath();
    bool removed = true;
    for (const char* suffix : {"", "-journal", "-wal", "-shm"}) {
        std::error_code error;
        fs::remove(fs::u8path(path + suffix), error);
        if (error && fs::exists(fs::u8path(path + suffix))) {
            qWarning("VornQtQuoteDataCenter: cannot remove %s%s: %s", path.c_str(), suffix, error.message().c_str());
            removed = false;
        }
    }
    return removed;
}

void VornQtQuoteDataCenterHistoryCache::Failed(const char* what)
{
    qWarning("VornQtQuoteDataCenter: history cache: %s failed: %s", what, m_db.GetLastError().c_str());
    if (!m_db.IsCorrupt())
        return;
    qWarning("VornQtQuoteDataCenter: the history cache %s is damaged; it is replaced", FilePath().c_str());
    if (!OpenFresh(true))
        m_unusable = true;
}

bool VornQtQuoteDataCenterHistoryCache::Clear()
{
    m_db.Close();
    m_unusable = false;
    if (m_directory.empty())
        return true;
    return RemoveFiles();
}

std::optional<std::vector<Cache::KLine::Fields>> VornQtQuoteDataCenterHistoryCache::LoadKLines(const Series& series,
                                                                                                int64_t end,
                                                                                                int64_t count)
{
    if (count <= 0 || !Ready())
        return std::nullopt;
    const Row key = SeriesRow(series);
    const std::vector<Condition> ofSeries = Matching(SeriesColumns(), key);

    VornQtDatabaseQuery stretches;
    stretches.columns = {"fromstamp", "tostamp"};
    stretches.where = ofSeries;
    stretches.orderBy = {"fromstamp"};
    const auto rows = m_db.Query(kKLineStretchTable, stretches);
    if (!rows) {
        Failed("reading K-line stretches");
        return std::nullopt;
    }
    // The stretch around `end`, joined with those it touches (stamps are whole seconds).
    std::optional<std::pair<int64_t, int64_t>> around;
    std::optional<std::pair<int64_t, int64_t>> current;
    for (const Row& row : *rows) {
        const int64_t from = row[0].ToInt64();
        const int64_t to = row[1].ToInt64();
        if (current && from <= current->second + (current->second < INT64_MAX ? 1 : 0)) {
            current->second = std::max(current->second, to);
        } else {
            if (current && current->first <= end && end <= current->second)
                around = current;
            current = std::make_pair(from, to);
        }
    }
    if (current && current->first <= end && end <= current->second)
        around = current;
    if (!around)
        return std::nullopt;

    VornQtDatabaseQuery bars;
    bars.columns = NamesOf(KLine::Columns());
    bars.where = ofSeries;
    bars.where.push_back({"stamp", Op::GreaterOrEqual, around->first});
    bars.where.push_back({"stamp", Op::LessOrEqual, end});
    bars.orderBy = {"stamp"};
    bars.descending = true;
    bars.limit = count;
    const auto found = m_db.Query(kKLineTable, bars);
    if (!found) {
        Failed("reading K-lines");
        return std::nullopt;
    }
    if (int64_t(found->size()) < count && around->first != kBeginning)
        return std::nullopt;
    return ReadAll<KLine>(*found);
}

void VornQtQuoteDataCenterHistoryCache::StoreKLines(const Series& series, int64_t end, int64_t count,
                                                    const std::vector<KLine::Fields>& newestFirst,
                                                    bool reachesPresent)
{
    if (newestFirst.empty() || count <= 0 || !Ready())
        return;
    const auto first = newestFirst.begin() + (reachesPresent ? 1 : 0);
    const int64_t to = reachesPresent ? StampOf(series.period, newestFirst.front()) - 1 : end;
    const int64_t from =
        int64_t(newestFirst.size()) < count ? kBeginning : StampOf(series.period, newestFirst.back());

    const Row key = SeriesRow(series);
    std::vector<Row> rows;
    for (auto it = first; it != newestFirst.end(); ++it) {
        Row row = key;
        row.emplace_back(StampOf(series.period, *it));
        KLine::Append(*it, row);
        rows.push_back(std::move(row));
    }
    std::vector<std::string> columns = NamesOf(SeriesColumns());
    columns.push_back("stamp");
    for (const Column& column : KLine::Columns())
        columns.push_back(column.name);
    // The bars first: a stretch must never claim bars that are not there.
    if (!m_db.InsertBatch(kKLineTable, columns, rows, VornQtDatabase::ConflictPolicy::Replace)) {
        Failed("storing K-lines");
        return;
    }
    if (from > to)
        return;
    Row stretch = key;
    stretch.emplace_back(from);
    stretch.emplace_back(to);
    std::vector<std::string> stretchColumns = NamesOf(SeriesColumns());
    stretchColumns.insert(stretchColumns.end(), {"fromstamp", "tostamp"});
    if (!m_db.InsertBatch(kKLineStretchTable, stretchColumns, {stretch}, VornQtDatabase::ConflictPolicy::Ignore))
        Failed("storing a K-line stretch");
}

std::optional<std::vector<Cache::Minute::Fields>> VornQtQuoteDataCenterHistoryCache::LoadMinuteDay(
    const Instrument& instrument, int64_t day)
{
    if (!Ready())
        return std::nullopt;
    const Row key = InstrumentRow(instrument);
    VornQtDatabaseQuery known;
    known.columns = {"day"};
    known.where = Matching(InstrumentColumns(), key);
    known.where.push_back({"day", Op::Equal, day});
    const auto marked = m_db.Query(kMinuteDayTable, known);
    if (!marked) {
        Failed("reading minute days");
        return std::nullopt;
    }
    if (marked->empty())
        return std::nullopt;

    VornQtDatabaseQuery minutes;
    minutes.columns = NamesOf(Minute::Columns());
    minutes.where = Matching(InstrumentColumns(), key);
    minutes.where.push_back({"TradingDay", Op::Equal, day});
    minutes.orderBy = {"Time"};
    const auto rows = m_db.Query(kMinuteTable, minutes);
    if (!rows) {
        Failed("reading minutes");
        return std::nullopt;
    }
    return ReadAll<Minute>(*rows);
}

void VornQtQuoteDataCenterHistoryCache::StoreMinuteDay(const Instrument& instrument, int64_t day,
                                                       const std::vector<Minute::Fields>& minutes)
{
    if (minutes.empty() || !Ready())
        return;
    const Row key = InstrumentRow(instrument);
    std::vector<std::string> columns = NamesOf(InstrumentColumns());
    for (const Column& column : Minute::Columns())
        columns.push_back(column.name);
    if (!m_db.InsertBatch(kMinuteTable, columns, RowsOf<Minute>(key, minutes), VornQtDatabase::ConflictPolicy::Replace)) {
        Failed("storing minutes");
        return;
    }
    Row marker = key;
    marker.emplace_back(day);
    if (!m_db.InsertBatch(kMinuteDayTable, Joined(NamesOf(InstrumentColumns()), {"day"}), {marker},
                          VornQtDatabase::ConflictPolicy::Ignore))
        Failed("storing a minute day");
}

std::optional<std::vector<Cache::Minute::Fields>> VornQtQuoteDataCenterHistoryCache::LoadMinuteDays(
    const Instrument& instrument, int64_t before, int days)
{
    if (!Ready())
        return std::nullopt;
    const Row key = InstrumentRow(instrument);
    VornQtDatabaseQuery span;
    span.columns = {"firstday"};
    span.where = Matching(InstrumentColumns(), key);
    span.where.push_back({"before", Op::Equal, before});
    span.where.push_back({"days", Op::Equal, int64_t{days}});
    const auto spans = m_db.Query(kMinuteSpanTable, span);
    if (!spans) {
        Failed("reading minute spans");
        return std::nullopt;
    }
    if (spans->empty())
        return std::nullopt;

    VornQtDatabaseQuery minutes;
    minutes.columns = NamesOf(Minute::Columns());
    minutes.where = Matching(InstrumentColumns(), key);
    minutes.where.push_back({"TradingDay", Op::GreaterOrEqual, spans->front().front()});
    minutes.where.push_back({"TradingDay", Op::Less, before});
    minutes.orderBy = {"TradingDay", "Time"};
    const auto rows = m_db.Query(kMinuteTable, minutes);
    if (!rows) {
        Failed("reading minutes");
        return std::nullopt;
    }
    return ReadAll<Minute>(*rows);
}

void VornQtQuoteDataCenterHistoryCache::StoreMinuteDays(const Instrument& instrument, int64_t before, int days,
                                                        const std::vector<Minute::Fields>& oldestFirst)
{
    if (oldestFirst.empty() || !Ready())
        return;
    int64_t firstDay = oldestFirst.front().TradingDay;
    for (auto begin = oldestFirst.begin(); begin != oldestFirst.end();) {
        const int64_t day = begin->TradingDay;
        firstDay = std::min(firstDay, day);
        const auto end =
            std::find_if(begin, oldestFirst.end(), [day](const Minute::Fields& minute) { return minute.TradingDay != day; });
        StoreMinuteDay(instrument, day, std::vector<Minute::Fields>(begin, end));
        if (!m_db.IsValid())
            return;
        begin = end;
    }
    Row span = InstrumentRow(instrument);
    span.emplace_back(before);
    span.emplace_back(int64_t{days});
    span.emplace_back(firstDay);
    if (!m_db.InsertBatch(kMinuteSpanTable, Joined(NamesOf(InstrumentColumns()), {"before", "days", "firstday"}),
                          {span}, VornQtDatabase::ConflictPolicy::Replace))
        Failed("storing a minute span");
}

std::optional<std::vector<Cache::Statistics::Fields>> VornQtQuoteDataCenterHistoryCache::LoadStatistics(
    const Instrument& instrument, int64_t day)
{
    if (!Ready())
        return std::nullopt;
    VornQtDatabaseQuery query;
    query.columns = NamesOf(Statistics::Columns());
    query.where = Matching(InstrumentColumns(), InstrumentRow(instrument));
    query.where.push_back({"day", Op::Equal, day});
    query.orderBy = {"seq"};
    const auto rows = m_db.Query(kStatisticsTable, query);
    if (!rows) {
        Failed("reading statistics");
        return std::nullopt;
    }
    if (rows->empty())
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
        Row row = InstrumentRow(instrument);
        row.emplace_back(day);
        row.emplace_back(int64_t(i));
        Statistics::Append(records[i], row);
        rows.push_back(std::move(row));
    }
    std::vector<std::string> columns = Joined(NamesOf(InstrumentColumns()), {"day", "seq"});
    for (const Column& column : Statistics::Columns())
        columns.push_back(column.name);
    if (!m_db.InsertBatch(kStatisticsTable, columns, rows, VornQtDatabase::ConflictPolicy::Replace))
        Failed("storing statistics");
}
