// The common market-definition tables: their aliases, and lookups of absent keys that
// insert nothing while several threads read.
#include "MarketTables.h"
#include "QStringPrint.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

TEST(MarketTables, AliasesNameOneTableAndLookupsReadTheRows)
{
    // Compares addresses, not contents: an alias must be the same object, as a copy could drift
    // apart from its table.
    EXPECT_EQ(&ExchangeToMarket, &ExchangeMarketMap);
    EXPECT_EQ(&ExchangeToTradeMarket, &ExchangeMarketMap);
    EXPECT_EQ(&ExchangeToMarketSuffix, &TradeMarketSuffixes);
    EXPECT_EQ(ExchangeMarketMap.size(), 14u);
    EXPECT_EQ(ExchangeMarketMap["HKSE"], "HKEX");
    EXPECT_EQ(ExchangeMarketMap["HKEX"], "FU") << "the futures exchange is not the HK stock group";
    EXPECT_EQ(ExchangeMarketMap["hkse"], "") << "keys are exact";
    EXPECT_EQ(TradeMarketNames["SZA"], "深圳");
    // Two lookups in a row, from exchange to market and from market to suffix. The result of the
    // first must be a key of the second.
    EXPECT_EQ(ExchangeToMarketSuffix[ExchangeToMarket["USSECTOR"]], "US");

    // The table holds pointers, so this has to stop the test before the next line follows one.
    ASSERT_NE(IndexListMap[QUOTECENTER::STATUS_INDEX_HK], nullptr);
    EXPECT_EQ(IndexListMap[QUOTECENTER::STATUS_INDEX_HK]->at(0), instrument_key("HKINDEX", ".HSI", "恒生指数"));
    EXPECT_EQ(IndexListMap[QUOTECENTER::STATUS_INDEX_CN]->size(), 3);
    EXPECT_EQ(DefaultInstrumentMap[QUOTECENTER::STATUS_INDEX_HK].code, "0700");
    EXPECT_EQ(MarketTypeCodeMap[Market::SH_HK_CONNECT], "SH");
    EXPECT_EQ(MarketTypeIndustryMap[Market::HSI_CONTRACTS], "HKEX_ST");
    // Type 12 is a gap among the known types; the next test uses it as an absent key.
    EXPECT_FALSE(MarketTypeCodeMap.contains(12));
}

TEST(MarketTables, AbsentKeysGiveDefaultsAndInsertNothingWhileEightThreadsRead)
{
    // Taken before the threads start, in the same table order as the second array, since the two
    // are compared place by place.
    const std::size_t sizes[] = {ExchangeMarketMap.size(),   TradeMarketNames.size(),     TradeMarketSuffixes.size(),
                                 IndexListMap.size(),        DefaultInstrumentMap.size(), MarketTypeCodeMap.size(),
                                 MarketTypeIndustryMap.size()};
    std::atomic<int> wrong{0};
    std::vector<std::thread> readers;
    for (int t = 0; t < 8; ++t) {
        // The threads only count mismatches in an atomic; the expectation itself is made on the
        // main thread after the joins.
        readers.emplace_back([&wrong, t] {
            for (int i = 0; i < 2000; ++i) {
                // Differs for each thread and round, as in "XX3-17", so a lookup that inserted
                // would make the table grow each time.
                const QString absent = QStringLiteral("XX%1-%2").arg(t).arg(i);
                // Thread 0 covers 100 to 2099 and thread 7 covers 14100 to 16099, so no two
                // threads share a key.
                const int absentType = 100 + t * 2000 + i;
                if (!ExchangeMarketMap[absent].isEmpty() || !ExchangeToTradeMarket[absent].isEmpty()
                    || !TradeMarketNames[absent].isEmpty() || !ExchangeToMarketSuffix[absent].isEmpty()
                    || IndexListMap[absentType] != nullptr || DefaultInstrumentMap[absentType] != instrument_key()
                    || !MarketTypeCodeMap[12].empty() || !MarketTypeIndustryMap[absentType].empty())
                    ++wrong;
                // Reads present keys between the absent ones, types 23 and 3 in turn, to see that
                // rows stay readable meanwhile.
                if (ExchangeMarketMap["NASDAQ"] != QLatin1String("US") || MarketTypeCodeMap[i % 2 ? 3 : 23] == "")
                    ++wrong;
            }
        });
    }
    for (std::thread& reader : readers)
        reader.join();
    EXPECT_EQ(wrong.load(), 0);
    const std::size_t after[] = {ExchangeMarketMap.size(),   TradeMarketNames.size(),     TradeMarketSuffixes.size(),
                                 IndexListMap.size(),        DefaultInstrumentMap.size(), MarketTypeCodeMap.size(),
                                 MarketTypeIndustryMap.size()};
    EXPECT_TRUE(std::equal(std::begin(sizes), std::end(sizes), std::begin(after)));
    EXPECT_EQ(after[0], 14u);
    // Index 5 is MarketTypeCodeMap, the fifth index following the array's order above.
    EXPECT_EQ(after[5], 23u);
}

} // namespace
