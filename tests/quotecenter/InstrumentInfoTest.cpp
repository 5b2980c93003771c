// What each update keeps of a reply, which has-data flag it sets, and that a record a
// view copied stays as it was when the cache moves on.
#include "CInstrumentCache.h"
#include "CInstrumentInfo.h"
#include "QuoteReplyFeed.h"
#include "QStringPrint.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using QuoteFeed::Kind;
using Flag = bool CInstrumentInfo::*;

// Pointers to members let one loop check that a reply sets its own flag and no other. A flag added
// to CInstrumentInfo has to be listed here, or a wrong setting of it goes unnoticed.
const Flag kFlags[] = {
    &CInstrumentInfo::m_hasTick,    &CInstrumentInfo::m_hasMMP,         &CInstrumentInfo::m_hasStatic,
    &CInstrumentInfo::m_hasStatistics, &CInstrumentInfo::m_hasPreDyna,  &CInstrumentInfo::m_hasPostDyna,
    &CInstrumentInfo::m_hasDyna,    &CInstrumentInfo::m_hasStockDetail, &CInstrumentInfo::m_hasStatus,
};

// One kind: two replies of two rows each; what the aggregate keeps, as a text; the flag
// the kind sets (none for level 2); and a copy of its record with the text it shows.
struct UpdateCase
{
    const char* label;
    Kind kind;
    QStringList first;
    QStringList second;
    std::function<std::string(const CInstrumentInfo&)> kept;
    const char* keptFromFirst;
    const char* keptFromSecond;
    // Null for level 2. No entry of kFlags equals null, so the comparison in the test then
    // requires every flag to stay false.
    Flag flag;
    // Copies the kind's record out of info; reads the copy's shown text back.
    std::function<std::function<std::string()>(const CInstrumentInfo&)> holdCopy;
};

// Builds the two steps of holdCopy for any record type: calling the result with an info takes a
// copy, and calling what that returns reads the copy's text at that moment.
template <class Record>
std::function<std::function<std::string()>(const CInstrumentInfo&)> Hold(Record CInstrumentInfo::*record,
                                                                          std::function<std::string(const Record&)> shown)
{
    return [record, shown](const CInstrumentInfo& info) {
        // Shared ownership keeps the copy alive after this call returns, and std::function needs a
        // callable that can itself be copied.
        auto copy = std::make_shared<Record>();
        *copy = info.*record; // copy assignment, as request objects keep their held copies
        return std::function<std::string()>([copy, shown] { return shown(*copy); });
    };
}

// Joins the formatted text with the price in the stored content, so a copy that still shared
// either of them with its source would be noticed.
std::string DynaShown(const CDynaShowInfo& r)
{
    return r.m_items[CDynaShowInfo::LAST_PRICE].text.toStdString() + "/" + std::to_string(r.m_content.GetLastPrice());
}

// The %1 is filled with the code, the one part in which the four static rows differ.
const QString kStatic = R"(ExchangeID: "HKSE" ExchangeName: "HKEX" InstrumentID: "%1" InstrumentName: "N" )"
                        R"(Tradetime { Timezone: 8 })";

// The rows within a reply differ so that the kept text tells which was used: "1" then "3" means
// the first row of each reply. Ticks keep all rows: ids sent as 2, 1 are kept as "12", and the
// second reply gives "34", not "1234", so it replaces the earlier rows.
std::vector<UpdateCase> Cases()
{
    return {
        {"static", Kind::Static, {kStatic.arg("A"), kStatic.arg("B")}, {kStatic.arg("C"), kStatic.arg("D")},
         [](const CInstrumentInfo& i) { return i.m_static.m_content.GetInstrumentID(); }, "A", "C",
         &CInstrumentInfo::m_hasStatic,
         Hold<CStaticShowInfo>(&CInstrumentInfo::m_static,
                               [](const CStaticShowInfo& r) { return r.m_items[CStaticShowInfo::CODE].text.toStdString(); })},
        {"statistics", Kind::Statistics, {"PreClosePrice: 1", "PreClosePrice: 2"}, {"PreClosePrice: 3", "PreClosePrice: 4"},
         [](const CInstrumentInfo& i) { return std::to_string(int(i.m_statistics.m_content.GetPreClosePrice())); }, "1",
         "3", &CInstrumentInfo::m_hasStatistics,
         Hold<CStatisticsShowInfo>(&CInstrumentInfo::m_statistics, [](const CStatisticsShowInfo& r) {
             return r.m_items[CStatisticsShowInfo::PRE_CLOSE].text.toStdString();
         })},
        {"snapshot", Kind::Dyna, {"LastPrice: 1", "LastPrice: 2"}, {"LastPrice: 3", "LastPrice: 4"},
         [](const CInstrumentInfo& i) { return std::to_string(int(i.m_dyna.m_content.GetLastPrice())); }, "1", "3",
         &CInstrumentInfo::m_hasDyna, Hold<CDynaShowInfo>(&CInstrumentInfo::m_dyna, DynaShown)},
        {"pre-market", Kind::PreDyna, {"LastPrice: 1", "LastPrice: 2"}, {"LastPrice: 3", "LastPrice: 4"},
         [](const CInstrumentInfo& i) { return std::to_string(int(i.m_preDyna.m_content.GetLastPrice())); }, "1", "3",
         &CInstrumentInfo::m_hasPreDyna, Hold<CDynaShowInfo>(&CInstrumentInfo::m_preDyna, DynaShown)},
        {"after-hours", Kind::PostDyna, {"LastPrice: 1", "LastPrice: 2"}, {"LastPrice: 3", "LastPrice: 4"},
         [](const CInstrumentInfo& i) { return std::to_string(int(i.m_postDyna.m_content.GetLastPrice())); }, "1", "3",
         &CInstrumentInfo::m_hasPostDyna, Hold<CDynaShowInfo>(&CInstrumentInfo::m_postDyna, DynaShown)},
        {"status", Kind::Status,
         {"StatusType: TypeInst_Trade_PreMarket", "StatusType: TypeInst_Trade_Close"},
         {"StatusType: TypeInst_Trade_PostMarket", "StatusType: TypeInst_Trade_Ing"},
         [](const CInstrumentInfo& i) {
             // Checks the text and the bidding value together, since both come from the same
             // status type: the pre-market row gives 0 and the post-market row 1.
             return i.m_status.m_strStatus.toStdString() + "/" + std::to_string(int(i.m_status.m_eBidding));
         },
         "盘前交易/0", "盘后交易/1", &CInstrumentInfo::m_hasStatus,
         Hold<CInstrumentStatusShowInfo>(&CInstrumentInfo::m_status,
                                         [](const CInstrumentStatusShowInfo& r) { return r.m_strStatus.toStdString(); })},
        {"order book", Kind::MMP, {"SellPrice: 10 SellPrice: 11 BuyPrice: 9", "SellPrice: 20"},
         {"SellPrice: 30 BuyPrice: 29 BuyPrice: 28", "SellPrice: 40"},
         [](const CInstrumentInfo& i) {
             // Counts both sides and adds the best listed sell price: two sells and one buy
             // starting at 10 read "2+1@10". The second reply must give "1+2@30", so no level of
             // the first may remain.
             return std::to_string(i.m_mmp.m_sellLevels.size()) + "+" + std::to_string(i.m_mmp.m_buyLevels.size()) + "@" +
                    std::to_string(int(i.m_mmp.m_sellLevels.at(0).priceValue));
         },
         "2+1@10", "1+2@30", &CInstrumentInfo::m_hasMMP,
         Hold<CMMPShowInfo>(&CInstrumentInfo::m_mmp,
                            [](const CMMPShowInfo& r) { return r.m_sellLevels.at(0).price.text.toStdString(); })},
        {"level 2, without a flag", Kind::Level2, {"SellPrice: 10 BuyPrice: 9", "SellPrice: 20"},
         {"SellPrice: 30 BuyPrice: 29", "SellPrice: 40"},
         [](const CInstrumentInfo& i) { return std::to_string(int(i.m_mmpLevel2.m_sellLevels.at(0).priceValue)); }, "10",
         "30", nullptr,
         Hold<CMMPShowInfo>(&CInstrumentInfo::m_mmpLevel2,
                            [](const CMMPShowInfo& r) { return r.m_sellLevels.at(0).price.text.toStdString(); })},
        {"ticks: all rows, oldest first", Kind::Tick, {"ID: 2 Price: 2", "ID: 1 Price: 1"}, {"ID: 3 Price: 3", "ID: 4 Price: 4"},
         [](const CInstrumentInfo& i) {
             std::string ids;
             // Ids are joined without a separator, which stays readable only because the cases use
             // single digits.
             for (const CTickShowInfo::Row& row : i.m_tick.m_rows)
                 ids += std::to_string(row.id);
             return ids;
         },
         "12", "34", &CInstrumentInfo::m_hasTick,
         Hold<CTickShowInfo>(&CInstrumentInfo::m_tick,
                             [](const CTickShowInfo& r) { return r.m_rows.at(0).price.text.toStdString(); })},
    };
}

// Feeds one info an empty reply, the first, an empty one again and then the second. The order
// matters: the first empty reply shows that no flag is set from nothing, the later one that
// existing content survives.
TEST(InstrumentInfo, UpdatesKeepTheFirstContentSetTheirFlagAndLeaveHeldCopiesAlone)
{
    for (const UpdateCase& c : Cases()) {
        SCOPED_TRACE(c.label);
        std::string error;
        const auto first = QuoteFeed::Decoded(c.kind, c.first, &error);
        ASSERT_TRUE(first) << error;
        const auto second = QuoteFeed::Decoded(c.kind, c.second, &error);
        ASSERT_TRUE(second) << error;
        // Decodes no rows at all, giving a valid reply without content and not a failed decode.
        const auto empty = QuoteFeed::Decoded(c.kind, {}, &error);
        ASSERT_TRUE(empty) << error;

        CInstrumentInfo info;
        QuoteFeed::Feed(info, c.kind, *empty);
        for (const Flag flag : kFlags)
            EXPECT_FALSE(info.*flag) << "a reply without content sets no flag";

        QuoteFeed::Feed(info, c.kind, *first);
        EXPECT_EQ(c.kept(info), c.keptFromFirst);
        for (const Flag flag : kFlags)
            EXPECT_EQ(info.*flag, flag == c.flag);

        // Taken after the first reply and read again after the second; the text is saved now
        // because held() reads the copy afresh on each call.
        const std::function<std::string()> held = c.holdCopy(info);
        const std::string shownBefore = held();
        QuoteFeed::Feed(info, c.kind, *empty);
        EXPECT_EQ(c.kept(info), c.keptFromFirst) << "a reply without content changes nothing";

        QuoteFeed::Feed(info, c.kind, *second);
        EXPECT_EQ(c.kept(info), c.keptFromSecond);
        EXPECT_EQ(held(), shownBefore) << "the held copy follows its source";
        // A fresh copy must read differently by now. Without this, the check above would also pass
        // if the second reply had changed nothing.
        EXPECT_NE(c.holdCopy(info)(), shownBefore) << "the source itself moved on";
    }
}

// After clearing, the flag still says that ticks have arrived, so a set m_hasTick does not promise
// any rows: check the count before reading one.
TEST(InstrumentInfo, ClearTickEmptiesTheRowsAndKeepsTheFlag)
{
    std::string error;
    const auto ticks = QuoteFeed::Decoded(Kind::Tick, {"ID: 1 Price: 1", "ID: 2 Price: 2"}, &error);
    ASSERT_TRUE(ticks) << error;
    CInstrumentInfo info;
    QuoteFeed::Feed(info, Kind::Tick, *ticks);
    ASSERT_EQ(info.m_tick.Count(), 2);
    info.ClearTick();
    EXPECT_EQ(info.m_tick.Count(), 0);
    EXPECT_TRUE(info.m_hasTick);
}

// The source is changed after the update, so a record that only referred to the caller's detail
// would read "changed".
TEST(InstrumentInfo, StockDetailIsStoredAsACopy)
{
    CRspStockDetail::StStockDetail detail;
    detail.name = "first";
    detail.quote_notice = {"notice"};
    CInstrumentInfo info;
    info.UpdateStockDetail(detail);
    detail.name = "changed";
    EXPECT_TRUE(info.m_hasStockDetail);
    EXPECT_EQ(info.m_stockDetail.m_detail.name, "first");
    EXPECT_EQ(info.m_stockDetail.m_detail.quote_notice, std::vector<std::string>{"notice"});
}

// The cache is one shared instance whose entries stay, so the test uses an exchange name of its
// own; the first Find also shows that looking up does not create an entry.
TEST(InstrumentCache, EntriesAreKeyedByExchangeAndCodeAndNeverReplaced)
{
    CInstrumentCache* cache = CInstrumentCache::GetInstance();
    EXPECT_EQ(cache->Find("CACHETEST", "0001"), nullptr);
    CInstrumentInfo* entry = cache->Create({"CACHETEST", "0001", "a name"});
    ASSERT_NE(entry, nullptr);
    entry->m_hasStatic = true;
    EXPECT_EQ(cache->Find("CACHETEST", "0001"), entry) << "the third text is not part of the key";
    // The same pointer must come back, with the flag set above still in place. Objects and views
    // keep such pointers, so a second Create may neither replace nor reset the entry.
    EXPECT_EQ(cache->Create({"CACHETEST", "0001", "other"}), entry) << "records handed out stay valid";
    EXPECT_TRUE(entry->m_hasStatic);
    EXPECT_EQ(cache->Find("CACHETEST", "00010"), nullptr);
    EXPECT_EQ(cache->Find("cachetest", "0001"), nullptr);
    // "CACHETEST0" with "001" joins to the same text as "CACHETEST" with "0001", so a key made by
    // plain joining would wrongly find the entry. The two lines above cover a longer code and a
    // different letter case.
    EXPECT_EQ(cache->Find("CACHETEST0", "001"), nullptr);
}

} // namespace
