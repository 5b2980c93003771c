// Display records built from server replies: protoc encodes the rows, the quote codec
// decodes the frame, and the aggregate and the builders make the items a view shows.
#include "CInstrumentInfo.h"
#include "CShowInfoBuilder.h"
#include "FuturesDecimals.h"
#include "CommaDecimalLocale.h"
#include "CPathMgr.h"
#include "CUserCache.h"
#include "KestConfig.h"
#include "MachineZone.h"
#include "QuoteReplyFeed.h"
#include "QStringPrint.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <charconv>
#include <cmath>
#include <functional>
#include <memory>
#include <random>
#include <vector>

namespace {

using QuoteFeed::Kind;
using Reply = std::unique_ptr<Tavrel::DataModuleQt::VornQtDataModuleResponseQuoteBase>;

// Feeds quote replies into a CInstrumentInfo and compares the text and colour index of the
// resulting display items with values worked out by hand or by a second method. Rows are written
// as text, DecodeAll turns them into replies once, and QuoteFeed::Feed pushes those in a set order
// into a fresh aggregate for each check. Order matters because earlier static data and statistics
// supply the lot size, decimals and reference price that later snapshots, books and ticks are
// shown with. Many checks run through InEveryLocale, so a decimal comma leaking into a text fails
// them. Ticks and stock details are also built by calling CShowInfoBuilder directly.
enum class Record { Static, Statistics, Dyna, PreDyna, PostDyna };

// One item to look up after all feeds of a case have gone in, with what it must show.
struct Expect
{
    Record record;
    // Index into the m_items of the chosen record. It is a plain int because each record type has
    // its own item enumeration; the same number means different items in different records, so it
    // must match the record beside it.
    int item;
    // UTF-8 text, compared whole, so units such as 万 and the percent sign count.
    const char* text;
    // 0 for up, 1 for down, 2 for unchanged or no direction, the same mapping the colour mode
    // check further down uses.
    int colorIndex;
};

// One reply to be encoded: its kind and the rows it carries.
struct FeedRow
{
    Kind kind;
    // Field text for each row, one string per row. A repeated field is given by naming it again in
    // the same string.
    QStringList rows;
};

// A named sequence of feeds and the items expected once the last one is in; nothing is checked
// between feeds.
struct SnapshotCase
{
    const char* label;
    // Fed in this order into one aggregate, so a reference such as PreClosePrice stands before the
    // snapshot measured against it.
    std::vector<FeedRow> feeds;
    std::vector<Expect> expects;
};

// Picks the record's item array and returns a reference into info, so info must outlive the
// result. The index goes through at(), which makes a wrong item number throw instead of reading
// past the array.
const tagQuoteShowInfo& ItemOf(const CInstrumentInfo& info, Record record, int item)
{
    switch (record) {
    case Record::Static:
        return info.m_static.m_items.at(std::size_t(item));
    case Record::Statistics:
        return info.m_statistics.m_items.at(std::size_t(item));
    case Record::Dyna:
        return info.m_dyna.m_items.at(std::size_t(item));
    case Record::PreDyna:
        return info.m_preDyna.m_items.at(std::size_t(item));
    // Leaves the switch for the return below it, so the function ends in a return on every path.
    case Record::PostDyna:
        break;
    }
    return info.m_postDyna.m_items.at(std::size_t(item));
}

// Runs check in the process's locale and again under a decimal-comma locale.
void InEveryLocale(const std::function<void()>& check)
{
    {
        // The inner block ends this trace before the second run starts; otherwise a failure under
        // the comma locale would name both locales.
        SCOPED_TRACE("process locale");
        check();
    }
    // Created after the first run, so that run still sees the locale the process started with, and
    // kept alive until the second check is done.
    KestTest::CommaDecimalLocale comma;
    if (comma.name().empty()) {
        // A machine without such a locale fails the test; returning quietly would let the comma
        // half go unchecked unnoticed.
        ADD_FAILURE() << "no decimal-comma locale could be set; scripts/install-deps.sh installs the Debian "
                         "package 'locales' whose sources localedef compiles";
        return;
    }
    SCOPED_TRACE("under " + comma.name());
    check();
}

// Decodes every reply once; the checks feed them into fresh aggregates.
std::vector<std::pair<Kind, Reply>> DecodeAll(const std::vector<FeedRow>& feeds)
{
    // A reply that cannot be decoded is reported and left out, so the result may be shorter than
    // feeds and its indexes shifted. Callers therefore compare the sizes before they use any
    // entry.
    std::vector<std::pair<Kind, Reply>> replies;
    for (const FeedRow& feed : feeds) {
        std::string error;
        Reply reply = QuoteFeed::Decoded(feed.kind, feed.rows, &error);
        // EXPECT, because ASSERT needs a function returning void; the remaining rows are still
        // decoded and reported.
        EXPECT_TRUE(reply) << error;
        if (reply)
            replies.emplace_back(feed.kind, std::move(reply));
    }
    return replies;
}

// The lot size of 100 is what turns a price into an amount per lot, 310.4 * 100 = 31040, shown as
// 3.10万. The price step of 0.2 does not change the decimals here: HKSE prices keep three.
const QString kHkStatic = R"(ExchangeID: "HKSE" ExchangeName: "HKEX" InstrumentID: "00700" )"
                          R"(InstrumentName: "腾讯控股" Tradetime { Timezone: 8 } PriceMoneyType: 3 TradingUnit: 100 )"
                          R"(MinPriceChange: 0.2)";

// Covers the arithmetic, the units, the colours and the "--" placeholder of snapshot, static and
// statistics items, one aggregate per case.
TEST(ShowInfoBuilder, SnapshotStaticAndStatisticsItems)
{
    using D = CDynaShowInfo;
    // In the rising case the reference is 300: change 310.4 - 300 = 10.400, percent 10.4 / 300 =
    // 3.47%, amplitude (312 - 299.5) / 300 = 4.17%. TotStock counts in ten-thousands, so 950000
    // shows as 95.00亿. A mainland TradingUnit of 1 still shows a lot of 100, giving 7.5 * 100 =
    // 750.00. Missing volume and turnover show zero while missing prices show "--". With a regular
    // last price of 310, the pre-market change is 305 - 310 = -5.000, or -1.61%; without one it
    // falls back to the previous close, 305 - 300 = 5.000.
    const std::vector<SnapshotCase> cases = {
        {"rising",
         {{Kind::Static, {kHkStatic}},
          {Kind::Statistics, {"PreClosePrice: 300 OpenPrice: 305 PreSettlementPrice: 298.5 PreOpenInterest: 1000"}},
          {Kind::Dyna,
           {"Time: 1700000000 HighestPrice: 312 LowestPrice: 299.5 LastPrice: 310.4 Volume: 12345678 "
            "Amount: 3800000000 Wk52High: 400 Wk52Low: 250 TotStock: 950000 TotVal: 2900000000000 "
            "TurnoverRate: 0.13 PERatio: 18.25 YearUpDown: -5.5 Z: 12 D: 3 P: 1 OpenInterest: 1250"}}},
         {
             {Record::Dyna, D::HIGH, "312.000", 0},
             {Record::Dyna, D::LOW, "299.500", 1},
             {Record::Dyna, D::LAST_PRICE, "310.400", 0},
             {Record::Dyna, D::VOLUME, "1234.57万", 2},
             {Record::Dyna, D::TURNOVER, "38.00亿", 2},
             {Record::Dyna, D::WEEK52_HIGH, "400.000", 2},
             {Record::Dyna, D::WEEK52_LOW, "250.000", 2},
             {Record::Dyna, D::AMPLITUDE, "4.17%", 2},
             {Record::Dyna, D::TOTAL_SHARES, "95.00亿", 2},
             {Record::Dyna, D::TOTAL_VALUE, "29000.00亿", 2},
             {Record::Dyna, D::AMOUNT_PER_LOT, "3.10万", 2},
             {Record::Dyna, D::TURNOVER_RATE, "0.13%", 2},
             {Record::Dyna, D::CHANGE_PERCENT, "3.47%", 0},
             {Record::Dyna, D::CHANGE, "10.400", 0},
             {Record::Dyna, D::PE_RATIO, "18.25", 2},
             {Record::Dyna, D::YEAR_CHANGE, "-5.50%", 1},
             {Record::Dyna, D::RISE_COUNT, "12", 2},
             {Record::Dyna, D::FALL_COUNT, "3", 2},
             {Record::Dyna, D::EQUAL_COUNT, "1", 2},
             {Record::Dyna, D::OPEN_INTEREST, "1250", 2},
             {Record::Dyna, D::OPEN_INTEREST_CHANGE, "250", 0},
             {Record::Dyna, D::PRE_SETTLEMENT, "298.500", 2},
             {Record::Static, CStaticShowInfo::CODE, "00700", 2},
             {Record::Static, CStaticShowInfo::NAME, "腾讯控股", 2},
             {Record::Static, CStaticShowInfo::EXCHANGE, "HKSE", 2},
             {Record::Static, CStaticShowInfo::CURRENCY, "港币", 2},
             {Record::Static, CStaticShowInfo::LOT_SIZE, "100", 2},
             {Record::Static, CStaticShowInfo::MIN_PRICE_CHANGE, "0.200000", 2},
             {Record::Statistics, CStatisticsShowInfo::OPEN, "305.000", 0},
             {Record::Statistics, CStatisticsShowInfo::PRE_CLOSE, "300.000", 2},
         }},
        {"falling",
         {{Kind::Statistics, {"PreClosePrice: 300 OpenPrice: 296"}},
          {Kind::Dyna, {"HighestPrice: 301 LowestPrice: 294 LastPrice: 295.2 Volume: 9999 Amount: 12345.678"}}},
         {
             {Record::Dyna, D::LAST_PRICE, "295.200", 1},
             {Record::Dyna, D::CHANGE, "-4.800", 1},
             {Record::Dyna, D::CHANGE_PERCENT, "-1.60%", 1},
             {Record::Dyna, D::HIGH, "301.000", 0},
             {Record::Dyna, D::LOW, "294.000", 1},
             {Record::Dyna, D::VOLUME, "9999", 2},
             {Record::Dyna, D::TURNOVER, "1.23万", 2},
             {Record::Statistics, CStatisticsShowInfo::OPEN, "296.000", 1},
         }},
        {"unchanged, mainland lot",
         {{Kind::Static, {R"(ExchangeID: "SH" ExchangeName: "SSE" InstrumentID: "600000" InstrumentName: "浦发银行" )"
                          R"(Tradetime { Timezone: 8 } PriceMoneyType: 1 TradingUnit: 1)"}},
          {Kind::Statistics, {"PreClosePrice: 7.5 OpenPrice: 7.5"}},
          {Kind::Dyna, {"HighestPrice: 7.5 LowestPrice: 7.5 LastPrice: 7.5"}}},
         {
             {Record::Dyna, D::LAST_PRICE, "7.500", 2},
             {Record::Dyna, D::CHANGE, "0.000", 2},
             {Record::Dyna, D::CHANGE_PERCENT, "0.00%", 2},
             {Record::Dyna, D::AMPLITUDE, "0.00%", 2},
             {Record::Dyna, D::AMOUNT_PER_LOT, "750.00", 2},
             {Record::Static, CStaticShowInfo::CURRENCY, "人民币", 2},
             {Record::Static, CStaticShowInfo::LOT_SIZE, "100", 2},
             {Record::Statistics, CStatisticsShowInfo::OPEN, "7.500", 2},
         }},
        {"missing fields",
         {{Kind::Static, {R"(ExchangeID: "NASDAQ" ExchangeName: "" InstrumentID: "AAPL" InstrumentName: "" )"
                          R"(Tradetime { Timezone: -5 })"}},
          {Kind::Statistics, {""}},
          {Kind::Dyna, {""}}},
         {
             {Record::Dyna, D::HIGH, "--", 2},
             {Record::Dyna, D::LOW, "--", 2},
             {Record::Dyna, D::LAST_PRICE, "--", 2},
             {Record::Dyna, D::VOLUME, "0", 2},
             {Record::Dyna, D::TURNOVER, "0.00", 2},
             {Record::Dyna, D::WEEK52_HIGH, "--", 2},
             {Record::Dyna, D::WEEK52_LOW, "--", 2},
             {Record::Dyna, D::AMPLITUDE, "--", 2},
             {Record::Dyna, D::TOTAL_SHARES, "--", 2},
             {Record::Dyna, D::TOTAL_VALUE, "--", 2},
             {Record::Dyna, D::AMOUNT_PER_LOT, "--", 2},
             {Record::Dyna, D::CHANGE_PERCENT, "--", 2},
             {Record::Dyna, D::CHANGE, "--", 2},
             {Record::Dyna, D::PE_RATIO, "--", 2},
             {Record::Dyna, D::OPEN_INTEREST, "--", 2},
             {Record::Dyna, D::OPEN_INTEREST_CHANGE, "--", 2},
             {Record::Dyna, D::PRE_SETTLEMENT, "--", 2},
             {Record::Static, CStaticShowInfo::NAME, "--", 2},
             {Record::Static, CStaticShowInfo::CURRENCY, "--", 2},
             {Record::Static, CStaticShowInfo::LOT_SIZE, "--", 2},
             {Record::Static, CStaticShowInfo::MIN_PRICE_CHANGE, "--", 2},
             {Record::Statistics, CStatisticsShowInfo::OPEN, "--", 2},
             {Record::Statistics, CStatisticsShowInfo::PRE_CLOSE, "--", 2},
         }},
        {"values no quote has",
         {{Kind::Statistics, {"PreClosePrice: nan"}},
          {Kind::Dyna,
           {"LastPrice: inf HighestPrice: -inf LowestPrice: nan Volume: 9223372036854775807 Amount: 1e308 "
            "TotStock: -inf PERatio: nan YearUpDown: inf Z: nan"}}},
         {
             {Record::Dyna, D::LAST_PRICE, "--", 2},
             {Record::Dyna, D::HIGH, "--", 2},
             {Record::Dyna, D::LOW, "--", 2},
             {Record::Dyna, D::CHANGE, "--", 2},
             {Record::Dyna, D::VOLUME, "92233720368.55亿", 2},
             {Record::Dyna, D::TOTAL_SHARES, "--", 2},
             {Record::Dyna, D::PE_RATIO, "--", 2},
             {Record::Dyna, D::YEAR_CHANGE, "--", 2},
             {Record::Dyna, D::RISE_COUNT, "--", 2},
             {Record::Statistics, CStatisticsShowInfo::PRE_CLOSE, "--", 2},
         }},
        // Before the open the regular snapshot still shows the last session, whose previous
        // close is the day before's: the pre-market moves from the last close all the same.
        {"both extended sessions against the last regular close, not the close before it",
         {{Kind::Statistics, {"PreClosePrice: 300"}},
          {Kind::Dyna, {"LastPrice: 310"}},
          {Kind::PreDyna, {"LastPrice: 305"}},
          {Kind::PostDyna, {"LastPrice: 307.5"}}},
         {
             {Record::PreDyna, D::CHANGE, "-5.000", 1},
             {Record::PreDyna, D::CHANGE_PERCENT, "-1.61%", 1},
             {Record::PostDyna, D::LAST_PRICE, "307.500", 1},
             {Record::PostDyna, D::CHANGE, "-2.500", 1},
             {Record::PostDyna, D::CHANGE_PERCENT, "-0.81%", 1},
             {Record::Dyna, D::CHANGE, "10.000", 0},
         }},
        {"an extended session before any regular snapshot against the previous close",
         {{Kind::Statistics, {"PreClosePrice: 300"}}, {Kind::PreDyna, {"LastPrice: 305"}}},
         {
             {Record::PreDyna, D::CHANGE, "5.000", 0},
             {Record::PreDyna, D::CHANGE_PERCENT, "1.67%", 0},
         }},
    };

    for (const SnapshotCase& c : cases) {
        SCOPED_TRACE(c.label);
        const auto replies = DecodeAll(c.feeds);
        // Stops here if a row failed to decode; the expectations would otherwise be held against
        // an incomplete feed.
        ASSERT_EQ(replies.size(), c.feeds.size());
        InEveryLocale([&] {
            // New for each locale, so the second run has to write all its texts again and cannot
            // pass on those left by the first.
            CInstrumentInfo info;
            for (const auto& [kind, reply] : replies)
                QuoteFeed::Feed(info, kind, *reply);
            for (const Expect& e : c.expects) {
                const tagQuoteShowInfo& item = ItemOf(info, e.record, e.item);
                // The record and item numbers are printed because many items share a text such as
                // "--", and the text alone would not tell which one failed.
                EXPECT_EQ(item.text, QString::fromUtf8(e.text)) << "record " << int(e.record) << " item " << e.item;
                EXPECT_EQ(item.colorIndex, e.colorIndex) << "record " << int(e.record) << " item " << e.item;
            }
        });
    }
}

// A snapshot record rewrites only the texts whose numbers moved; after every push it must
// still show exactly what a fresh record fed the same static data, statistics and push shows:
// numbers that come and go, -0 after 0, and a new reference or lot size under an unchanged push.
TEST(ShowInfoBuilder, ARecordPushedAgainShowsWhatAFreshOneShows)
{
    // YearUpDown is 0 here so that a later push of -0 compares equal as a number, though its text
    // could differ.
    const QString full = "Time: 1700000000 HighestPrice: 312 LowestPrice: 299.5 LastPrice: 310.4 Volume: 12345678 "
                         "Amount: 3800000000 Wk52High: 400 Wk52Low: 250 TotStock: 950000 TotVal: 2900000000000 "
                         "TurnoverRate: 0.13 PERatio: 18.25 YearUpDown: 0 Z: 12 D: 3 P: 1 OpenInterest: 1250";
    // The same full push returns after each kind of change. After the static data it gains an
    // amount per lot; after the first statistics its change is 310.4 - 300 = 10.4; after the
    // second it is 310.4 - 311 = -0.6, and the open interest change goes from 250 to 1250 - 1300 =
    // -50. A record that skipped work merely because the push was unchanged would keep the old
    // texts.
    const std::vector<FeedRow> steps = {
        {Kind::Dyna, {full}},
        {Kind::Dyna, {full}},
        {Kind::Static, {kHkStatic}},
        {Kind::Dyna, {full}},
        {Kind::Statistics, {"PreClosePrice: 300 PreSettlementPrice: 298.5 PreOpenInterest: 1000"}},
        {Kind::Dyna, {full}},
        {Kind::Dyna, {"HighestPrice: 312 LowestPrice: 299.5 LastPrice: 310.6 YearUpDown: -0 OpenInterest: 1250"}},
        {Kind::Dyna, {""}},
        {Kind::Statistics, {"PreClosePrice: 311 PreOpenInterest: 1300"}},
        {Kind::Dyna, {full}},
        {Kind::Dyna, {"LastPrice: inf HighestPrice: nan Volume: 12345678 YearUpDown: 0"}},
        {Kind::Dyna, {full}},
    };
    const auto replies = DecodeAll(steps);
    ASSERT_EQ(replies.size(), steps.size());

    // Lives through all steps and so carries whatever earlier pushes left behind; each comparison
    // is against a record without that past.
    CInstrumentInfo reused;
    // Points into replies, which owns the objects and is not changed during the loop. Just the
    // latest one is kept, as a newer reply takes the place of the older as the basis for the next
    // snapshot.
    const Reply::element_type* lastStatic = nullptr;
    const Reply::element_type* lastStatistics = nullptr;
    for (std::size_t step = 0; step < replies.size(); ++step) {
        const auto& [kind, reply] = replies[step];
        QuoteFeed::Feed(reused, kind, *reply);
        if (kind == Kind::Static)
            lastStatic = reply.get();
        if (kind == Kind::Statistics)
            lastStatistics = reply.get();
        // Static data and statistics do not by themselves trigger a comparison; their effect is
        // judged at the next snapshot push.
        if (kind != Kind::Dyna)
            continue;
        // Fed in the order static data, statistics, snapshot, so both bases are in place before
        // the one push that builds its items.
        CInstrumentInfo fresh;
        if (lastStatic)
            QuoteFeed::Feed(fresh, Kind::Static, *lastStatic);
        if (lastStatistics)
            QuoteFeed::Feed(fresh, Kind::Statistics, *lastStatistics);
        QuoteFeed::Feed(fresh, Kind::Dyna, *reply);
        // Goes through the whole item range, so an item added to the enumeration is compared
        // without a change here.
        for (int item = 0; item < CDynaShowInfo::ITEM_COUNT; ++item) {
            SCOPED_TRACE("step " + std::to_string(step) + ", item " + std::to_string(item));
            const tagQuoteShowInfo& shown = reused.m_dyna.m_items[std::size_t(item)];
            const tagQuoteShowInfo& expected = fresh.m_dyna.m_items[std::size_t(item)];
            EXPECT_EQ(shown.text, expected.text);
            EXPECT_EQ(shown.colorIndex, expected.colorIndex);
            // The colour is compared besides its index, since a record could update one and keep
            // the other.
            EXPECT_EQ(shown.color, expected.color);
        }
    }

    // The same numbers again under the other colour mode take its colours.
    QTemporaryDir folder;
    // The colour mode lives in the configuration, so paths, user cache and configuration are set
    // up in that order on a temporary folder, and taken down in reverse at the end.
    CPathMgr::Init(folder.filePath(QStringLiteral("home")), folder.filePath(QStringLiteral("program")));
    CUserCache::GetInstance()->Init();
    KestConfig* config = KestConfig::getInstance();
    config->Init();
    // Remembered to be put back after the check; the up colour is kept to prove that the switch
    // changes something.
    const QString mode = config->getColorMode();
    const QColor up = config->getColor(COLOR_UP);
    // Switches to whichever mode is not current, so the check does not depend on the default.
    config->setColorMode(mode == QLatin1String("green_up") ? QStringLiteral("red_up") : QStringLiteral("green_up"));
    // If both modes gave the same up colour, the loop below would pass even with stale colours.
    EXPECT_NE(config->getColor(COLOR_UP), up) << "the two colour modes differ";
    // The last reply is the full push that reused has just shown. No number moves, so a record
    // that looked at numbers alone would keep the colours of the previous mode.
    QuoteFeed::Feed(reused, Kind::Dyna, *replies.back().second);
    for (const tagQuoteShowInfo& shown : reused.m_dyna.m_items) {
        // Works back from the index to the colour role, so the expected colour comes from the
        // configuration as it is now.
        const ColorType role = shown.colorIndex == 0 ? COLOR_UP : shown.colorIndex == 1 ? COLOR_DOWN : COLOR_UNCHANGED;
        EXPECT_EQ(shown.color, config->getColor(role)) << shown.text.toStdString();
    }
    config->setColorMode(mode);
    // The configuration singletons forget the folder that goes with this test.
    KestConfig::release();
    CUserCache::GetInstance()->Reset();
    CPathMgr::Reset();
}

// Snapshot numbers are written as the exact binary value rounds, ties and near-ties
// included, the same whatever the number's size.
TEST(ShowInfoBuilder, SnapshotNumbersRoundTheExactValue)
{
    // The reference result. std::to_chars rounds the exact binary value and ignores the locale. It
    // writes no terminating null, hence the explicit length, and the longest text needed, 1e300
    // with three decimals, is 305 characters and fits the buffer.
    const auto fixed = [](double value, int decimals) {
        char text[400];
        const auto end = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals);
        return QString::fromLatin1(text, int(end.ptr - text));
    };
    // Picked around rounding limits: 0.125 is an exact tie at two decimals and gives 0.12, while
    // 2.675 is stored slightly below its decimal form and gives 2.67. Tiny negatives keep their
    // sign, -1e-7 becoming -0.000, and the large values catch scaling that runs out of digits or
    // integer range.
    std::vector<double> values = {0.0005, 1.0005, 2.0005, 0.0015, 1.2345, 2.675, 0.125, 0.375, 1e-7, -1e-7, -0.0004,
                                  123456.7895, 999999999.9995, 4503599627370.4995, 1e15, 3e16, -2.5, 2.5, 1e300};
    // A fixed seed, so a failing value turns up again on the next run.
    std::mt19937_64 random(3);
    for (int i = 0; i < 300; ++i) {
        // The exponent is drawn evenly, which spreads the values over all sizes from 0.0001 to
        // 1e12; drawing the value itself would leave hardly any small ones.
        const double magnitude = std::pow(10.0, std::uniform_real_distribution<double>(-4, 12)(random));
        // Values on the grid of 0.0005 test the ties, the others arbitrary digits.
        const double value = i % 2 ? std::round(magnitude * 2000) / 2000 : magnitude;
        // The grid can round a small magnitude to zero: 0.0002 * 2000 = 0.4, which rounds to 0.
        if (value != 0) // not given, in the protocol
            values.push_back(i % 3 ? value : -value);
    }
    for (const double value : values) {
        SCOPED_TRACE(QString::number(value, 'g', 17).toStdString());
        std::string error;
        // Seventeen significant digits bring back the same double after parsing, so both sides
        // round the same value. The one argument fills all three fields.
        const QString row = QStringLiteral("LastPrice: %1 PERatio: %1 YearUpDown: %1").arg(value, 0, 'g', 17);
        const Reply reply = QuoteFeed::Decoded(Kind::Dyna, {row}, &error);
        ASSERT_TRUE(reply) << error;
        // No static data is fed, so the price has its default of three decimals.
        CInstrumentInfo info;
        QuoteFeed::Feed(info, Kind::Dyna, *reply);
        const auto& items = info.m_dyna.m_items;
        EXPECT_EQ(items[CDynaShowInfo::LAST_PRICE].text, fixed(value, 3));
        EXPECT_EQ(items[CDynaShowInfo::PE_RATIO].text, fixed(value, 2));
        EXPECT_EQ(items[CDynaShowInfo::YEAR_CHANGE].text, fixed(value, 2) + QLatin1Char('%'));
    }
}

// Ten levels a side: asks above the previous close of 300, bids from it downwards.
QString TenLevelBook()
{
    QString book;
    for (int level = 0; level < 10; ++level) {
        // Prices and volumes are repeated fields, matched by position: the first SellPrice belongs
        // to the first SellVolume. Asks run from 300.2 to 302.0, with volumes from 1500 to 15000.
        book += QStringLiteral("SellPrice: %1 SellVolume: %2 ").arg(300.2 + 0.2 * level).arg(1500 * (level + 1));
        // Bids run from 300.0 down to 298.2, so the first one equals the previous close.
        book += QStringLiteral("BuyPrice: %1 BuyVolume: %2 ").arg(300.0 - 0.2 * level).arg(100 * (level + 1));
    }
    return book;
}

// Expects the book of TenLevelBook measured against a previous close of 300; without that close
// fed first, the colours would not hold.
void ExpectTenLevels(const CMMPShowInfo& book)
{
    // The sizes are asserted because the loop indexes without a bounds check. A failed ASSERT
    // leaves this function, not the test that called it.
    ASSERT_EQ(book.m_sellLevels.size(), 10u);
    ASSERT_EQ(book.m_buyLevels.size(), 10u);
    for (int level = 0; level < 10; ++level) {
        SCOPED_TRACE(level);
        const CMMPShowInfo::Level& sell = book.m_sellLevels[std::size_t(level)];
        const CMMPShowInfo::Level& buy = book.m_buyLevels[std::size_t(level)];
        // QString::number always writes a decimal point, so the expected text stays the same under
        // the comma locale.
        EXPECT_EQ(sell.price.text, QString::number(300.2 + 0.2 * level, 'f', 3));
        EXPECT_EQ(sell.price.colorIndex, 0);
        EXPECT_EQ(buy.price.text, QString::number(300.0 - 0.2 * level, 'f', 3));
        // The best bid of 300.0 equals the reference and has no direction; the lower ones are
        // down.
        EXPECT_EQ(buy.price.colorIndex, level == 0 ? 2 : 1);
        EXPECT_EQ(buy.volume.text, QString::number(100 * (level + 1)));
        EXPECT_EQ(buy.volume.colorIndex, 2);
    }
    EXPECT_EQ(book.m_sellLevels[0].volume.text, QStringLiteral("1500"));
    // 1500 * 7 = 10500 is past ten thousand and is shown in units of 万 with two decimals, while
    // 1500 above is written out.
    EXPECT_EQ(book.m_sellLevels[6].volume.text, QStringLiteral("1.05万"));
    EXPECT_EQ(book.m_sellLevels[9].volume.text, QStringLiteral("1.50万"));
}

TEST(ShowInfoBuilder, TenLevelBooks)
{
    // The last reply is held back until the full books have been checked, as it replaces the first
    // of them.
    const auto replies = DecodeAll({
        {Kind::Statistics, {"PreClosePrice: 300"}},
        {Kind::MMP, {"Time: 1700000000 " + TenLevelBook()}},
        {Kind::Level2, {TenLevelBook()}},
        // A level with a price but no volume, and a volume without a price.
        {Kind::MMP, {"SellPrice: 301 SellPrice: 302 SellVolume: 7 BuyVolume: 9"}},
    });
    ASSERT_EQ(replies.size(), 4u);
    InEveryLocale([&] {
        CInstrumentInfo info;
        // Previous close first, then the two books. Both must show the same levels, each in its
        // own record.
        for (std::size_t i = 0; i < 3; ++i)
            QuoteFeed::Feed(info, replies[i].first, *replies[i].second);
        ExpectTenLevels(info.m_mmp);
        ExpectTenLevels(info.m_mmpLevel2);
        EXPECT_EQ(info.m_mmp.m_time, 1700000000);

        QuoteFeed::Feed(info, replies[3].first, *replies[3].second);
        // The shorter book replaces all ten levels. A side has as many levels as the longer of its
        // price and volume lists: two prices with one volume give two asks, and a lone volume
        // gives one bid.
        ASSERT_EQ(info.m_mmp.m_sellLevels.size(), 2u);
        EXPECT_EQ(info.m_mmp.m_sellLevels[1].price.text, QStringLiteral("302.000"));
        // Under a valid price a missing volume reads as zero.
        EXPECT_EQ(info.m_mmp.m_sellLevels[1].volume.text, QStringLiteral("0"));
        ASSERT_EQ(info.m_mmp.m_buyLevels.size(), 1u);
        EXPECT_EQ(info.m_mmp.m_buyLevels[0].price.text, QStringLiteral("--"));
        // Without a price the whole level is blank, so the volume of 9 that was sent is not shown.
        EXPECT_EQ(info.m_mmp.m_buyLevels[0].volume.text, QStringLiteral("--"));
    });
}

TEST(ShowInfoBuilder, HundredTicksOldestFirstWithDirectionColours)
{
    // Sent newest first: ids 100 down to 1, one second apart; directions cycle 1, 2, 3.
    QStringList rows;
    // The property is id % 3 + 1, so ids 100, 99 and 98 carry 2, 1 and 3. Odd ids trade above the
    // previous close of 300 and even ids below it.
    for (int id = 100; id >= 1; --id) {
        rows << QStringLiteral("ID: %1 Time: %2 Price: %3 Volume: %4 Property: %5")
                    .arg(id)
                    .arg(1700000000LL + id)
                    .arg(id % 2 ? 300.5 : 299.5)
                    .arg(id * 200)
                    .arg(id % 3 + 1);
    }
    const auto replies = DecodeAll({{Kind::Statistics, {"PreClosePrice: 300"}}, {Kind::Tick, rows}});
    ASSERT_EQ(replies.size(), 2u);

    // Shared by the cached and the one-shot record, so both are held to the same rows.
    const auto expectRows = [](const CTickShowInfo& ticks) {
        ASSERT_EQ(ticks.Count(), 100);
        for (int i = 0; i < 100; ++i) {
            const CTickShowInfo::Row& row = ticks.m_rows[std::size_t(i)];
            // Rows are stored oldest first, the reverse of how they were sent: row 0 is id 1.
            const int id = i + 1;
            SCOPED_TRACE(id);
            EXPECT_EQ(row.id, id);
            EXPECT_EQ(row.price.text, id % 2 ? QStringLiteral("300.500") : QStringLiteral("299.500"));
            EXPECT_EQ(row.price.colorIndex, id % 2 ? 0 : 1);
            const int direction = id % 3 + 1;
            // The volume takes its colour from the trade's direction, not its price: 2 is up, 1 is
            // down, 3 has none.
            EXPECT_EQ(row.volume.colorIndex, direction == 2 ? 0 : direction == 1 ? 1 : 2);
            EXPECT_EQ(row.time.colorIndex, 2);
        }
        // A Hong Kong instrument's trades on Hong Kong's clock (UTC+8).
        EXPECT_EQ(ticks.m_rows.front().time.text, QStringLiteral("06:13:21"));
        // 1700000000 + 100 is 22:15:00 UTC, and eight hours later it is 06:15:00.
        EXPECT_EQ(ticks.m_rows.back().time.text, QStringLiteral("06:15:00"));
        // The switch of unit is at exactly ten thousand: id 50 has 50 * 200 = 10000 and shows
        // 1.00万, id 49 has 9800 and stays written out.
        EXPECT_EQ(ticks.m_rows[49].volume.text, QStringLiteral("1.00万"));
        EXPECT_EQ(ticks.m_rows[48].volume.text, QStringLiteral("9800"));
    };

    InEveryLocale([&] {
        CInstrumentInfo info;
        // The previous close goes in before the ticks, whose price colours are measured against
        // it.
        QuoteFeed::Feed(info, replies[0].first, *replies[0].second);
        QuoteFeed::Feed(info, replies[1].first, *replies[1].second);
        expectRows(info.m_tick);

        // A one-shot reply builds a fresh record and leaves the cached one alone.
        info.ClearTick();
        CTickShowInfo oneShot;
        // info still supplies the previous close for the colours, though its own ticks have been
        // cleared; the exchange is passed in by the caller.
        CShowInfoBuilder::GetInstance()->BuildTick(&oneShot, &info, replies[1].second->GetResponseContentList(),
                                                   QStringLiteral("HKSE"));
        expectRows(oneShot);
        // Still empty after the build, which shows that the rows went to oneShot alone.
        EXPECT_EQ(info.m_tick.Count(), 0);
    });
}

// A trade's time is read on its market's clock, whatever the machine's zone.
TEST(ShowInfoBuilder, TickTimesAreTheMarketsWhateverTheMachinesZone)
{
    // 2023-11-14 22:13:21 UTC.
    const auto replies = DecodeAll({{Kind::Tick, {"ID: 1 Time: 1700000001 Price: 300.5 Volume: 200 Property: 2"}}});
    ASSERT_EQ(replies.size(), 1u);
    // The same instant for each exchange: eight hours ahead of UTC gives 06:13:21 on the next day,
    // five hours behind gives 17:13:21.
    const struct
    {
        const char* exchange;
        const char* shown;
    } cases[] = {
        {"HKSE", "06:13:21"}, {"DELAY_HKSE", "06:13:21"}, {"SZ", "06:13:21"}, {"HKEX", "06:13:21"},
        {"NASDAQ", "17:13:21"}, {"NYSE", "17:13:21"}, // EST
    };
    // A machine clock leaking in would show 14:13:21 for Los Angeles and 22:13:21 for UTC. With
    // the machine in Hong Kong the Hong Kong rows would agree by accident, and the New York rows
    // reveal the mistake.
    for (const char* machine : {"America/Los_Angeles", "UTC", "Asia/Hong_Kong"}) {
        // Holds for one pass of the loop, so each zone is tried against every exchange.
        MachineZone here(machine);
        for (const auto& c : cases) {
            CInstrumentInfo info;
            CTickShowInfo ticks;
            CShowInfoBuilder::GetInstance()->BuildTick(&ticks, &info, replies[0].second->GetResponseContentList(),
                                                       QString::fromLatin1(c.exchange));
            ASSERT_EQ(ticks.Count(), 1);
            EXPECT_EQ(ticks.m_rows.front().time.text, QString::fromLatin1(c.shown)) << machine << " " << c.exchange;
        }
    }
}

TEST(ShowInfoBuilder, FuturesPricesTakeTheDecimalsOfTheirPriceStep)
{
    // Writes the static row for one exchange and step; the step goes in as text, so 0.0001 is sent
    // just as it stands in the table.
    const auto futuresStatic = [](const char* exchange, const char* step) {
        return QStringLiteral(R"(ExchangeID: "%1" ExchangeName: "" InstrumentID: "HSI2412" InstrumentName: "恒指12月" )"
                              R"(Tradetime { Timezone: 8 } TradingUnit: 1 MinPriceChange: %2)")
            .arg(QLatin1String(exchange), QLatin1String(step));
    };
    struct Case
    {
        const char* exchange;
        const char* step;
        // In the same order as the list of shown texts gathered below; the two must be changed
        // together.
        QStringList texts; // last, change, high, pre-settlement, open, best bid, tick
    };
    // The changes are measured from a previous close of 16630: 16702 - 16630 = 72 and 16701.5 -
    // 16630 = 71.5. The exchange is matched whatever its case, a step of 0 falls back to three
    // decimals, and HKSE, not a futures exchange, keeps three in spite of its 0.5 step.
    const Case cases[] = {
        {"HKEX", "1", {"16702", "72", "16720", "16620", "16650", "16701", "16702"}},
        {"FHSI", "0.5", {"16701.5", "71.5", "16720.0", "16620.0", "16650.0", "16701.0", "16701.5"}},
        {"hkex", "0.0001", {"16701.5000", "71.5000", "16720.0000", "16620.0000", "16650.0000", "16701.0000", "16701.5000"}},
        {"HKEX", "0", {"16701.500", "71.500", "16720.000", "16620.000", "16650.000", "16701.000", "16701.500"}},
        {"HKSE", "0.5", {"16701.500", "71.500", "16720.000", "16620.000", "16650.000", "16701.000", "16701.500"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.exchange) + " step " + c.step);
        // With a step of 1 no decimals are shown, so a last price of 16701.5 would test rounding
        // as well; a whole price avoids that.
        const bool whole = QLatin1String(c.step) == QLatin1String("1");
        const QString last = whole ? "16702" : "16701.5";
        // The snapshot is sent twice with the same numbers around the static data. The second must
        // rewrite its texts for the new number of decimals although no price has moved.
        const auto replies = DecodeAll({
            {Kind::Dyna, {"LastPrice: " + last + " HighestPrice: 16720"}},
            {Kind::Static, {futuresStatic(c.exchange, c.step)}},
            {Kind::Statistics, {"PreClosePrice: 16630 PreSettlementPrice: 16620 OpenPrice: 16650"}},
            {Kind::Dyna, {"LastPrice: " + last + " HighestPrice: 16720"}},
            {Kind::MMP, {"BuyPrice: 16701 BuyVolume: 3 SellPrice: 16703 SellVolume: 2"}},
            {Kind::Tick, {"ID: 1 Time: 1700000000 Price: " + last + " Volume: 2 Property: 2"}},
        });
        ASSERT_EQ(replies.size(), 6u);
        InEveryLocale([&] {
            CInstrumentInfo info;
            // The first snapshot, before the static data, keeps three decimals until the next.
            for (const auto& [kind, reply] : replies)
                QuoteFeed::Feed(info, kind, *reply);
            const QStringList shown = {info.m_dyna.m_items[CDynaShowInfo::LAST_PRICE].text,
                                       info.m_dyna.m_items[CDynaShowInfo::CHANGE].text,
                                       info.m_dyna.m_items[CDynaShowInfo::HIGH].text,
                                       info.m_dyna.m_items[CDynaShowInfo::PRE_SETTLEMENT].text,
                                       info.m_statistics.m_items[CStatisticsShowInfo::OPEN].text,
                                       info.m_mmp.m_buyLevels.at(0).price.text,
                                       info.m_tick.m_rows.at(0).price.text};
            // Compared as one list, so a failure shows where the two first differ.
            EXPECT_EQ(shown, c.texts);
        });
    }
}

TEST(ShowInfoBuilder, APriceStepHasTheDecimalsThatWriteItExactly)
{
    // 0.25 needs two decimals and 0.05 two as well, by their digits and not their size. The count
    // stops at six, so 1e-9 gives 6, and a step that is zero, negative or not finite gives -1 for
    // no usable step.
    const std::pair<double, int> steps[] = {
        {1, 0}, {5, 0}, {0.5, 1}, {0.1, 1}, {0.25, 2}, {0.01, 2}, {0.05, 2}, {0.001, 3}, {0.0001, 4},
        {0.00005, 5}, {1e-9, 6}, {0, -1}, {-0.5, -1}, {std::nan(""), -1}, {INFINITY, -1},
    };
    for (const auto& [step, decimals] : steps)
        EXPECT_EQ(StepDecimals(step), decimals) << step;
    // Only futures follow their step.
    EXPECT_EQ(PriceDecimals(QStringLiteral("COMEX"), 0.1), 1);
    EXPECT_EQ(PriceDecimals(QStringLiteral("HKSE"), 0.001), 3);
    // This one tells the rules apart: a step of 1 would give 0 decimals if it were followed,
    // whereas 0.001 gives three either way.
    EXPECT_EQ(PriceDecimals(QStringLiteral("NASDAQ"), 1), 3);
    EXPECT_EQ(PriceDecimals(QString(), 1), 3);
}

TEST(ShowInfoBuilder, StockDetailItemsShowTheReplyTexts)
{
    // The fields are texts already and are shown as they came: the share count stays 9500000000
    // and is not shortened to 95.00亿 as in a snapshot. Fields left unset here must show "--".
    CRspStockDetail::StStockDetail detail;
    detail.name = "腾讯控股";
    detail.SharesOut = "9500000000";
    detail.ttmepsxclx = "12.345";
    detail.peexclxor = "18.2";
    detail.loan_percent = "70";
    detail.per_hand = "100";
    CInstrumentInfo info;
    info.UpdateStockDetail(detail);
    // The details are stored in info first, then the items are built from them into a record that
    // is itself part of info.
    CShowInfoBuilder::GetInstance()->BuildStockDetail(&info.m_stockDetail, &info);

    const auto& items = info.m_stockDetail.m_items;
    EXPECT_EQ(items[CStockShowInfo::NAME].text, QStringLiteral("腾讯控股"));
    EXPECT_EQ(items[CStockShowInfo::TOTAL_SHARES].text, QStringLiteral("9500000000"));
    EXPECT_EQ(items[CStockShowInfo::DIVIDEND].text, QStringLiteral("--"));
    EXPECT_EQ(items[CStockShowInfo::EARNINGS_PER_SHARE].text, QStringLiteral("12.345"));
    EXPECT_EQ(items[CStockShowInfo::DIVIDEND_YIELD].text, QStringLiteral("--"));
    EXPECT_EQ(items[CStockShowInfo::PE_RATIO].text, QStringLiteral("18.2"));
    EXPECT_EQ(items[CStockShowInfo::MARGIN_RATIO].text, QStringLiteral("70"));
    EXPECT_EQ(items[CStockShowInfo::CONTRACT_SIZE].text, QStringLiteral("--"));
    // per_hand fills this item and not the contract size above, which stays blank.
    EXPECT_EQ(items[CStockShowInfo::CONTRACTS_PER_LOT].text, QStringLiteral("100"));
    // Building the items leaves the stored details in place.
    EXPECT_EQ(info.m_stockDetail.m_detail.name, "腾讯控股");
}

} // namespace
