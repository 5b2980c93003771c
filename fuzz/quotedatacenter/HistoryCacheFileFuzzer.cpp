// Opens a history cache file of arbitrary content, as a damaged or foreign file on disk
// would be, and reads and writes every kind of history through it. Whatever the file holds,
// nothing may crash or hang, and an answer never holds more than was asked for nor bars
// past the end asked for.
//
// Input: the bytes of the cache file. SQLite must read it from a real file, so the file
// lives in a memory folder, and one cache object serves every input.
// With HISTORY_CACHE_FUZZ_KEEP set to a directory, the file is left there after the run
// (a way to make a well-formed seed from an empty input).
#include "FuzzScratchDir.h"
#include "VornQtQuoteDataCenterHistoryCache.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

namespace {

using Cache = VornQtQuoteDataCenterHistoryCache;

constexpr int64_t kDay = 20180102;
constexpr int64_t kFirstBar = 1514856600; // 2018-01-02 09:30 Hong Kong
constexpr int kMin1 = 1;

std::string ScratchDirectory()
{
    if (const char* keep = std::getenv("HISTORY_CACHE_FUZZ_KEEP"))
        return keep;
    static FuzzScratchDir dir;
    return dir.stdPath();
}

void Check(bool holds)
{
    if (!holds)
        __builtin_trap();
}

void Exercise(Cache& cache)
{
    const Cache::Instrument instrument{"HKSE", "00700'; DROP TABLE min_bar; --", VornQtQuoteTypeHistory};
    const Cache::Series series{instrument, kMin1, "KLINE"};
    const int64_t end = kFirstBar + 600;

    for (int64_t count : {1, 3, 500})
        if (const auto bars = cache.LoadKLines(series, end, count)) {
            Check(int64_t(bars->size()) <= count);
            for (const auto& bar : *bars)
                Check(Cache::StampOf(kMin1, bar) <= end);
        }
    cache.LoadMinuteDay(instrument, kDay);
    cache.LoadMinuteDays(instrument, kDay + 1, 2);
    cache.LoadStatistics(instrument, kDay);

    std::vector<Cache::KLine::Fields> newestFirst(3);
    for (std::size_t i = 0; i < newestFirst.size(); ++i) {
        newestFirst[i].TradingDay = kDay;
        newestFirst[i].Time = kFirstBar + 60 * int64_t(2 - i);
        newestFirst[i].ClosePrice = 10.5 + double(i);
    }
    cache.StoreKLines(series, end, 3, newestFirst, false);
    if (const auto bars = cache.LoadKLines(series, end, 3))
        Check(bars->size() <= 3);

    std::vector<Cache::Minute::Fields> minutes(2);
    for (std::size_t i = 0; i < minutes.size(); ++i) {
        minutes[i].TradingDay = kDay;
        minutes[i].Time = kFirstBar + 60 * int64_t(i);
        minutes[i].Price = 10.5;
    }
    cache.StoreMinuteDays(instrument, kDay + 1, 1, minutes);
    cache.LoadMinuteDays(instrument, kDay + 1, 1);
    cache.StoreStatistics(instrument, kDay, {Cache::Statistics::Fields{}});
    cache.LoadStatistics(instrument, kDay);
}

} // namespace

// SQLite allocates and frees about a megabyte for every file it opens. Behind the
// sanitizer's default quarantine of 256 MB of freed memory, every input works on memory
// the process has not touched for long, and page faults cost more than SQLite itself.
// 16 MB still holds what the last dozen inputs freed.
extern "C" const char* __asan_default_options()
{
    return "quarantine_size_mb=16";
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Cache cache(ScratchDirectory());
    // Closes the connection and removes the file and its journals: the next use opens
    // whatever this input leaves there.
    cache.Clear();
    if (size > 0) {
        std::ofstream file(std::filesystem::u8path(cache.FilePath()), std::ios::binary);
        file.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    }
    Exercise(cache);
    return 0;
}
