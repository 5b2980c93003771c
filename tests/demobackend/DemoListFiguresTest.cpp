// The demo's lists tell what their rows show: a ranking sorts by the change each row's own
// snapshot gives (a market whose day has not begun shows its last session), a sector counts
// its constituents' rises and falls as their rows show them, a US ticker is listed once, and
// share counts, turnover and the change since the year began are figures a market has. All
// read through the client's quote data center.
#include "DemoData.h"
#include "DemoFundamentals.h"
#include "DemoKLines.h"
#include "DemoMarketLists.h"
#include "DemoQuoteFeed.h"
#include "DemoTestData.h"

#include "VornQtDataModuleQuoteResponseDyna.h"
#include "VornQtDataModuleQuoteResponseInstrumentList.h"
#include "VornQtDataModuleQuoteResponseStatistics.h"
#include "VornQtQuoteDataCenter.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace {

using KestDemo::DemoQuoteFeed;
using KestDemo::Instrument;
using Tavrel::DataModuleQt::VornQtDataModuleQuoteResponseDyna;
using Tavrel::DataModuleQt::VornQtDataModuleQuoteResponseDynaContent;
using Tavrel::DataModuleQt::VornQtDataModuleQuoteResponseInstrumentList;
using Tavrel::DataModuleQt::VornQtDataModuleQuoteResponseInstrumentListContent;
using Tavrel::DataModuleQt::VornQtDataModuleQuoteResponseStatistics;
using Tavrel::DataModuleQt::VornQtDataModuleQuoteResponseStatisticsContent;
namespace Quote = Tavrel::DataModule::Quote;

// A row as the client reads it: its snapshot and its statistics.
struct Row
{
    bool hasDyna = false;
    bool hasStatistics = false;
    double last = 0;
    double preClose = 0;
    qint64 volume = 0;
    double amount = 0;
    double yearChange = 0;
    double turnover = 0;
    double shares = 0; // the snapshot's total shares, in shares
    double value = 0;
    int rising = 0;
    int falling = 0;
    int flat = 0;

    // The change the list shows: against the statistics' previous close.
    double Change() const { return last / preClose - 1; }
};

// The client's data center on a feed: the lists it asks for and the rows it reads.
struct Client
{
    explicit Client(const DemoQuoteFeed& feed)
        : center(DemoTest::CenterConfig(feed.port()))
    {
        QObject::connect(&center, &VornQtQuoteDataCenter::Signal_Vorn_QuoteDataCenter_ReceiveInstrumentList,
                         [this](VornQtDataModuleQuoteResponseInstrumentList* reply,
                                const VornQtQuoteDataCenterCommonInfo& info) {
                             std::vector<std::string>& codes = lists[info.reqID];
                             for (const auto* content : reply->GetResponseContentList())
                                 codes.push_back(
                                     static_cast<const VornQtDataModuleQuoteResponseInstrumentListContent*>(content)
                                         ->GetInstrument());
                         });
        QObject::connect(&center, &VornQtQuoteDataCenter::Signal_Vorn_QuoteDataCenter_ReceiveSubscribeDyna,
                         [this](VornQtDataModuleQuoteResponseDyna* reply, const VornQtQuoteDataCenterCommonInfo& info) {
                             for (const auto* content : reply->GetResponseContentList()) {
                                 const auto* dyna = static_cast<const VornQtDataModuleQuoteResponseDynaContent*>(content);
                                 Row& row = rows[info.exchange + '|' + info.code];
                                 row.hasDyna = true;
                                 row.last = dyna->GetLastPrice();
                                 row.volume = dyna->GetVolume();
                                 row.amount = dyna->GetAmount();
                                 row.yearChange = dyna->GetYearUpDown();
                                 row.turnover = dyna->GetTurnoverRate();
                                 row.shares = dyna->GetTotStock() * 1e4;
                                 row.value = dyna->GetTotVal();
                                 row.rising = int(dyna->GetZ());
                                 row.falling = int(dyna->GetD());
                                 row.flat = int(dyna->GetP());
                             }
                         });
        QObject::connect(&center, &VornQtQuoteDataCenter::Signal_Vorn_QuoteDataCenter_ReceiveSubscribeStatistics,
                         [this](VornQtDataModuleQuoteResponseStatistics* reply, const VornQtQuoteDataCenterCommonInfo& info) {
                             for (const auto* content : reply->GetResponseContentList()) {
                                 Row& row = rows[info.exchange + '|' + info.code];
                                 row.hasStatistics = true;
                                 row.preClose = static_cast<const VornQtDataModuleQuoteResponseStatisticsContent*>(content)
                                                    ->GetPreClosePrice();
                             }
                         });
        started = center.Start() && QTest::qWaitFor([this] { return center.IsSocketConnected(); }, DemoTest::ReplyWait(10000));
    }

    // A list as the client asks for it: a ranking by "Updown", gainers descending.
    std::vector<std::string> List(const char* market, const char* industry, const char* field = "", bool gainers = false)
    {
        const quint64 id =
            center.RequestInstrumentList(market, industry, -1, 0, -1, field, gainers ? 1 : 0, Quote::SubNone).reqID;
        // The first ranking of a minute makes every row of the list (20,000 on NASDAQ).
        if (!QTest::qWaitFor([&] { return lists.count(id) != 0; }, DemoTest::ReplyWait(60000)))
            ADD_FAILURE() << "no list " << market << ' ' << industry;
        return lists[id];
    }

    // Reads the rows of `codes` of an exchange, as a page showing them would.
    Row Read(const std::string& exchange, const std::string& code) { return ReadAll(exchange, {code})[0]; }
    std::vector<Row> ReadAll(const std::string& exchange, const std::vector<std::string>& codes)
    {
        for (const std::string& code : codes) {
            rows.erase(exchange + '|' + code);
            center.SubscribeStatistics(exchange, code);
            center.SubscribeDyna(exchange, code, Quote::DynaReqRegular, Quote::FreqDefault);
        }
        const bool read = QTest::qWaitFor(
            [&] {
                return std::all_of(codes.begin(), codes.end(), [&](const std::string& code) {
                    const auto row = rows.find(exchange + '|' + code);
                    return row != rows.end() && row->second.hasDyna && row->second.hasStatistics;
                });
            },
            DemoTest::ReplyWait(30000));
        if (!read)
            ADD_FAILURE() << "rows of " << exchange << " not read";
        std::vector<Row> shown;
        for (const std::string& code : codes) {
            center.UnsubscribeStatistics(exchange, code);
            center.UnsubscribeDyna(exchange, code, Quote::DynaReqRegular, Quote::FreqDefault);
            shown.push_back(rows[exchange + '|' + code]);
        }
        return shown;
    }

    VornQtQuoteDataCenter center;
    bool started = false;
    std::map<quint64, std::vector<std::string>> lists;
    std::map<std::string, Row> rows;
};

// The rows a page shows of a long list: its head and its tail.
std::vector<std::string> HeadAndTail(const std::vector<std::string>& codes, std::size_t each)
{
    if (codes.size() <= 2 * each)
        return codes;
    std::vector<std::string> shown(codes.begin(), codes.begin() + long(each));
    shown.insert(shown.end(), codes.end() - long(each), codes.end());
    return shown;
}

const Instrument* Find(const QList<Instrument>& instruments, const std::string& exchange, const std::string& code)
{
    for (const Instrument& instrument : instruments)
        if (instrument.exchange.toStdString() == exchange && instrument.code.toStdString() == code)
            return &instrument;
    return nullptr;
}

const KestDemo::DemoMarketLists& Lists()
{
    static const KestDemo::DemoMarketLists lists = KestDemo::DemoMarketLists::Make(DemoTest::RepositoryData(), 3);
    return lists;
}

// A moment and the rankings asked for then.
struct RankingMoment
{
    const char* name;
    QDateTime (*at)(int hour, int minute, int second);
    int hour;
    int minute;
    std::vector<std::pair<const char*, const char*>> lists;
};

class DemoListRankingTest : public testing::TestWithParam<RankingMoment>
{
};

// At an hour of trading, after the close and before the open (a market shows its last session
// then), a gainers' list holds its rows in the order of the change their own snapshots show,
// largest first, and a losers' list smallest first; so does a ranking asked again minutes later,
// whose rows' days go on from where the first one made them.
TEST_P(DemoListRankingTest, RankingsSortByTheChangeTheRowsShow)
{
    const RankingMoment& m = GetParam();
    const DemoTest::TestClock clock(m.at(m.hour, m.minute, 0));
    DemoQuoteFeed feed(Lists(), 3, clock.clock());
    Client client(feed);
    ASSERT_TRUE(client.started);
    for (const auto& [market, industry] : m.lists)
        client.List(market, industry, "Updown", true);
    clock.Advance(150);
    for (const auto& [market, industry] : m.lists) {
        for (const bool gainers : {true, false}) {
            SCOPED_TRACE(std::string(market) + (gainers ? " gainers" : " losers"));
            const std::vector<std::string> codes = HeadAndTail(client.List(market, industry, "Updown", gainers), 60);
            ASSERT_GT(codes.size(), 20u);
            const std::vector<Row> rows = client.ReadAll(market, codes);
            std::vector<double> changes;
            for (const Row& row : rows)
                changes.push_back(row.Change());
            for (std::size_t i = 0; i + 1 < changes.size(); ++i) {
                if (gainers)
                    EXPECT_GE(changes[i], changes[i + 1]) << codes[i] << " before " << codes[i + 1];
                else
                    EXPECT_LE(changes[i], changes[i + 1]) << codes[i] << " before " << codes[i + 1];
            }
            EXPECT_NE(changes.front(), changes.back()) << "rows that moved";
        }
    }
}

// One moment a test, as the lists of 20,000 rows are slow to rank in the sanitized build.
INSTANTIATE_TEST_SUITE_P(
    Moments, DemoListRankingTest,
    testing::Values(
        RankingMoment{"HongKongAt1030", DemoTest::HongKong, 10, 30, {{"HKSE", "MBD"}, {"HKSE", "GEM"}, {"SH", "GT"}}},
        RankingMoment{"HongKongBeforeTheOpen", DemoTest::HongKong, 8, 0, {{"HKSE", "MBD"}, {"HKSE", "GEM"}}},
        RankingMoment{"NewYorkPreMarket", DemoTest::NewYork, 7, 0, {{"NASDAQ", ""}}},
        RankingMoment{"NewYorkAfterTheClose", DemoTest::NewYork, 17, 0, {{"NASDAQ", ""}, {"NYSE", ""}, {"AMEX", ""}}},
        RankingMoment{"NewYorkAt1030", DemoTest::NewYork, 10, 30, {{"NASDAQ", ""}, {"NYSE", ""}}}),
    [](const testing::TestParamInfo<RankingMoment>& info) { return std::string(info.param.name); });

// Before Hong Kong opens its rows show their last session, as its daily bars read it: its close
// against the close before, and its volume; the ranking lists are in the order of that change.
TEST(DemoListFiguresTest, BeforeTheOpenRowsShowTheLastSessionTheyRankBy)
{
    const DemoTest::TestClock clock(DemoTest::HongKong(8, 0));
    DemoQuoteFeed feed(Lists(), 3, clock.clock());
    const KestDemo::DemoKLines kLines(Lists().instruments, Lists().dividends);
    Client client(feed);
    ASSERT_TRUE(client.started);
    for (const bool gainers : {true, false}) {
        SCOPED_TRACE(gainers ? "gainers" : "losers");
        const std::vector<std::string> codes = client.List("HKSE", "MBD", "Updown", gainers);
        ASSERT_EQ(codes.size(), 400u);
        const std::vector<Row> rows = client.ReadAll("HKSE", codes);
        std::vector<double> shown;
        for (std::size_t i = 0; i < codes.size(); ++i) {
            const Instrument* instrument = Find(Lists().instruments, "HKSE", codes[i]);
            ASSERT_NE(instrument, nullptr);
            const QList<KestDemo::DemoBar> days = kLines.Page(*instrument, 10, "KLINEB", *clock.now, 2, *clock.now);
            ASSERT_EQ(days.size(), 2);
            EXPECT_NEAR(rows[i].last, days[0].close, 1e-6) << codes[i];
            EXPECT_NEAR(rows[i].preClose, days[1].close, 1e-6) << codes[i];
            EXPECT_EQ(rows[i].volume, days[0].volume) << codes[i];
            shown.push_back(rows[i].Change());
        }
        if (gainers)
            EXPECT_TRUE(std::is_sorted(shown.rbegin(), shown.rend()));
        else
            EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));
        EXPECT_NE(shown.front(), shown.back());
    }
}

// A sector's advancers, decliners and unchanged are its constituents (quoterefs.json, as
// 相关成分股 lists them) as their rows show them, whatever the hour.
TEST(DemoListFiguresTest, SectorsCountTheirConstituentsAsTheirRowsShowThem)
{
    const QJsonObject sectors = DemoTest::RepositoryData().quoteRefs.value("constituents").toObject();
    ASSERT_FALSE(sectors.isEmpty());
    for (const QDateTime& moment : {DemoTest::HongKong(10, 30), DemoTest::NewYork(11, 0), DemoTest::HongKong(8, 0)}) {
        SCOPED_TRACE(moment.toString(Qt::ISODate).toStdString());
        const DemoTest::TestClock clock(moment);
        DemoQuoteFeed feed(Lists(), 3, clock.clock());
        Client client(feed);
        ASSERT_TRUE(client.started);
        int moved = 0;
        for (auto it = sectors.begin(); it != sectors.end(); ++it) {
            SCOPED_TRACE(it.key().toStdString());
            const auto sectorRow = std::find_if(Lists().instruments.begin(), Lists().instruments.end(),
                                                [&](const Instrument& row) {
                                                    return row.code == it.key() && row.exchange.endsWith("SECTOR");
                                                });
            ASSERT_NE(sectorRow, Lists().instruments.end());
            const Row sector = client.Read(sectorRow->exchange.toStdString(), it.key().toStdString());
            int rising = 0;
            int falling = 0;
            int flat = 0;
            const QJsonArray constituents = it.value().toArray();
            for (const QJsonValue& constituent : constituents) {
                const Row row = client.Read(constituent["exchange"].toString().toStdString(),
                                            constituent["symbol"].toString().toStdString());
                const double change = std::round((row.last - row.preClose) * 1000);
                ++(change > 0 ? rising : change < 0 ? falling : flat);
            }
            EXPECT_EQ(sector.rising, rising);
            EXPECT_EQ(sector.falling, falling);
            EXPECT_EQ(sector.flat, flat);
            EXPECT_EQ(sector.rising + sector.falling + sector.flat, constituents.size());
            moved += rising + falling;
        }
        if (moment != DemoTest::HongKong(8, 0)) {
            EXPECT_GT(moved, 0);
        }
    }
}

struct SectorMoment
{
    const char* name;
    QDateTime moment;
    int seconds; // of moves before the rows are read
};

void PrintTo(const SectorMoment& moment, std::ostream* out)
{
    *out << moment.name;
}

class DemoSectorFiguresTest : public testing::TestWithParam<SectorMoment>
{
};

// A sector's row is made of its constituents' rows (quoterefs.json, as 相关成分股 lists them):
// its change lies within theirs (is theirs for a sector of one), and it trades their volume and
// turnover; while they trade, after the close, and before the open (their last session).
TEST_P(DemoSectorFiguresTest, ASectorsChangeVolumeAndTurnoverAreItsConstituents)
{
    const QJsonObject sectors = DemoTest::RepositoryData().quoteRefs.value("constituents").toObject();
    ASSERT_FALSE(sectors.isEmpty());
    const DemoTest::TestClock clock(GetParam().moment);
    DemoQuoteFeed feed(Lists(), 3, clock.clock());
    for (int k = 0; k < GetParam().seconds; ++k) {
        clock.Advance(1);
        feed.Tick();
    }
    Client client(feed);
    ASSERT_TRUE(client.started);
    for (auto it = sectors.begin(); it != sectors.end(); ++it) {
        SCOPED_TRACE(it.key().toStdString());
        const auto sectorRow = std::find_if(Lists().instruments.begin(), Lists().instruments.end(), [&](const Instrument& row) {
            return row.code == it.key() && row.exchange.endsWith("SECTOR");
        });
        ASSERT_NE(sectorRow, Lists().instruments.end());
        const Row sector = client.Read(sectorRow->exchange.toStdString(), it.key().toStdString());
        qint64 volume = 0;
        double amount = 0;
        double lowest = 1e9;
        double highest = -1e9;
        for (const QJsonValue& constituent : it.value().toArray()) {
            const Row row = client.Read(constituent["exchange"].toString().toStdString(),
                                        constituent["symbol"].toString().toStdString());
            volume += row.volume;
            amount += row.amount;
            lowest = std::min(lowest, row.Change());
            highest = std::max(highest, row.Change());
        }
        EXPECT_GT(sector.volume, 0);
        EXPECT_EQ(sector.volume, volume);
        EXPECT_NEAR(sector.amount, amount, amount * 1e-9);
        // The sector's level is rounded to its cents.
        const double rounding = 0.006 / sector.preClose;
        EXPECT_GE(sector.Change(), lowest - rounding) << sector.last << " against " << sector.preClose;
        EXPECT_LE(sector.Change(), highest + rounding) << sector.last << " against " << sector.preClose;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Moments, DemoSectorFiguresTest,
    testing::Values(SectorMoment{"HongKongTrades", DemoTest::HongKong(10, 30), 90},
                    SectorMoment{"NewYorkTrades", DemoTest::NewYork(11, 0), 90},
                    SectorMoment{"HongKongAfterTheClose", DemoTest::HongKong(16, 20), 0},
                    SectorMoment{"BeforeEitherOpens", DemoTest::HongKong(8, 0), 0}),
    [](const testing::TestParamInfo<SectorMoment>& info) { return std::string(info.param.name); });

// The exchanges' lists as the client asks for them: a made-up US ticker is listed on one US
// exchange only, so that it has one name and one exchange wherever it shows.
TEST(DemoListFiguresTest, AUsTickerIsListedOnOneExchange)
{
    DemoQuoteFeed feed(Lists(), 3);
    Client client(feed);
    ASSERT_TRUE(client.started);
    std::map<std::string, std::string> listedOn;
    for (const char* exchange : {"NASDAQ", "NYSE", "AMEX"}) {
        const std::vector<std::string> codes = client.List(exchange, "");
        EXPECT_GE(codes.size(), 150u) << exchange;
        for (const std::string& code : codes) {
            const auto [at, first] = listedOn.emplace(code, exchange);
            EXPECT_TRUE(first) << code << " on " << at->second << " and " << exchange;
        }
    }
    EXPECT_EQ(listedOn["BABA"], "NYSE");
    EXPECT_EQ(listedOn["AAPL"], "NASDAQ");
}

// The snapshot's share count makes a day's volume a turnover a listed stock has (0700 no
// longer turns over a quarter of its shares by noon), its market value is the price times the
// shares, and its change since the year began is against the close of the year's eve.
TEST(DemoListFiguresTest, SharesTurnoverAndTheYearsChangeAreFiguresAMarketHas)
{
    const DemoTest::TestClock clock(DemoTest::HongKong(11, 55));
    KestDemo::DemoMarketLists lists = KestDemo::DemoMarketLists::Make(DemoTest::RepositoryData(), 3);
    DemoQuoteFeed feed(lists, 3, clock.clock());
    const KestDemo::DemoKLines kLines(lists.instruments, lists.dividends);
    Client client(feed);
    ASSERT_TRUE(client.started);
    const std::vector<std::pair<std::string, std::string>> stocks = {
        {"HKSE", "0700"}, {"HKSE", "0005"}, {"HKSE", "9988"}, {"HKSE", "0001"},  {"HKSE", "0021"},
        {"HKSE", "8001"}, {"SH", "600519"}, {"SZ", "300750"}, {"SH", "600001"}, {"SZ", "000002"}};
    for (const auto& [exchange, code] : stocks) {
        SCOPED_TRACE(exchange + ' ' + code);
        const Instrument* instrument = Find(lists.instruments, exchange, code);
        ASSERT_NE(instrument, nullptr);
        const Row row = client.Read(exchange, code);
        ASSERT_GT(row.volume, 0);
        ASSERT_GT(row.shares, 0);
        // A morning's trading turns over a small share; a whole day at most 2.5 %.
        EXPECT_NEAR(row.turnover, double(row.volume) / row.shares * 100, 1e-9);
        EXPECT_GT(row.turnover, 0.01);
        EXPECT_LT(row.turnover, 2.5);
        EXPECT_NEAR(row.value, row.last * row.shares, row.value * 1e-12);

        const QDateTime now = QDateTime::fromSecsSinceEpoch(*clock.now, QTimeZone(8 * 3600));
        const qint64 newYear = QDateTime(QDate(now.date().year(), 1, 1), QTime(0, 0), QTimeZone(8 * 3600)).toSecsSinceEpoch();
        const QList<KestDemo::DemoBar> eve = kLines.Page(*instrument, 10, "KLINEB", newYear - 1, 1, *clock.now);
        ASSERT_EQ(eve.size(), 1);
        EXPECT_NEAR(row.yearChange, (row.last / eve[0].close - 1) * 100, 1e-9);
        EXPECT_NE(row.yearChange, 0);
    }
    // Every stock of the lists, the made-up rows too, is worth what a listed company is (some
    // of Hong Kong's GEM companies less than 1 亿).
    for (const Instrument& instrument : lists.instruments) {
        if (instrument.index || KestDemo::DemoFundamentals::IsFutures(instrument)
            || KestDemo::DemoFundamentals::IsSector(instrument))
            continue;
        const double value = KestDemo::DemoFundamentals::TotalValue(instrument, instrument.preClose);
        const bool growth = instrument.exchange == QLatin1String("HKSE") && instrument.code.startsWith(QLatin1Char('8'));
        EXPECT_GE(value, growth ? 3.9e7 : 0.99e8) << instrument.code.toStdString();
        EXPECT_LE(value, 4.01e12) << instrument.code.toStdString();
    }
}

} // namespace
