#pragma once

#include "VornQtDatabase.h"
#include "VornQtQuoteDataCenterHistoryRecord.h"
#include "VornQtQuoteType.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The local history cache: one SQLite file of fixed name in a directory the owner names,
// with fixed tables in which market, instrument and every other request text are values,
// never names. It opens on first use; a file that is not a database, is damaged or has an
// older layout is replaced by an empty one, and a cache that cannot be opened at all only
// misses. What may be stored (only what can no longer change) is the caller's decision.
//
// K-lines are kept as bars of a series plus the stretches of the series known to be
// complete: every bar whose stamp lies in a stretch is stored. Minutes are kept per trading
// day, with the days known to be complete, and the answers "the N trading days before T".
class VornQtQuoteDataCenterHistoryCache
{
public:
    using KLine = VornQtQuoteDataCenterHistoryRecord<Tavrel::DataModuleQt::VornQtDataModuleQuoteResponseKLineContent>;
    using Minute = VornQtQuoteDataCenterHistoryRecord<Tavrel::DataModuleQt::VornQtDataModuleQuoteResponseMinContent>;
    using Statistics =
        VornQtQuoteDataCenterHistoryRecord<Tavrel::DataModuleQt::VornQtDataModuleQuoteResponseStatisticsContent>;

    static constexpr const char* kFileName = "VornMarket.vorn";
    // The start of a stretch that reaches back to the first bar there is.
    static constexpr int64_t kBeginning = INT64_MIN;

    struct Instrument
    {
        std::string market;
        std::string code;
        VornQtQuoteType quoteType = VornQtQuoteTypeHistory;
    };
    struct Series
    {
        Instrument instrument;
        int period = 0;
        std::string serviceType;
    };

    explicit VornQtQuoteDataCenterHistoryCache(std::string directory);
    ~VornQtQuoteDataCenterHistoryCache();

    // Where a bar sits in its series: its trading day for periods of a day and longer, else its time.
    static int64_t StampOf(int period, const KLine::Fields& bar);

    // The `count` newest bars with a stamp up to `end`, newest first, when the stored
    // stretches prove them complete: `count` of them, or fewer back to the series' beginning.
    std::optional<std::vector<KLine::Fields>> LoadKLines(const Series& series, int64_t end, int64_t count);
    // A page of at most `count` bars up to `end`, newest first, as the server answered. The
    // page proves its stretch complete, back to the beginning when it was short. A page that
    // reaches the present keeps its newest bar out, since that bar may still change.
    void StoreKLines(const Series& series, int64_t end, int64_t count, const std::vector<KLine::Fields>& newestFirst,
                     bool reachesPresent);

    // One whole trading day of minutes, in time order.
    std::optional<std::vector<Minute::Fields>> LoadMinuteDay(const Instrument& instrument, int64_t day);
    // False when the day could not be stored.
    bool StoreMinuteDay(const Instrument& instrument, int64_t day, const std::vector<Minute::Fields>& minutes);
    // The minutes of the `days` trading days before `before`, oldest first, as stored by
    // StoreMinuteDays for the same question.
    std::optional<std::vector<Minute::Fields>> LoadMinuteDays(const Instrument& instrument, int64_t before, int days);
    void StoreMinuteDays(const Instrument& instrument, int64_t before, int days,
                         const std::vector<Minute::Fields>& oldestFirst);

    std::optional<std::vector<Statistics::Fields>> LoadStatistics(const Instrument& instrument, int64_t day);
    void StoreStatistics(const Instrument& instrument, int64_t day, const std::vector<Statistics::Fields>& records);

    // Deletes the file (a new one is made on next use). True when no file is left.
    bool Clear();

    std::string FilePath() const;

private:
    bool Ready();
    // A query or an insertion; a failure goes to Failed(what).
    std::optional<std::vector<VornQtDatabaseRow>> Select(const char* table, const VornQtDatabaseQuery& query,
                                                         const char* what);
    bool Insert(const char* table, const std::vector<std::string>& columns,
                const std::vector<VornQtDatabaseRow>& rows, VornQtDatabase::ConflictPolicy policy, const char* what);
    std::optional<std::vector<Minute::Fields>> LoadMinutes(const Instrument& instrument,
                                                           std::vector<VornQtDatabaseCondition> where);
    bool OpenFresh(bool replace);
    bool CreateTables();
    bool RemoveFiles();
    // After a failed operation: a damaged file is replaced, anything else is logged.
    void Failed(const char* what);

    const std::string m_directory;
    VornQtDatabase m_db;
    bool m_unusable = false; // opening failed for another reason than a bad file
};
