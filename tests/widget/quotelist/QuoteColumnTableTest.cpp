/*
 * Pins down the constant tables behind the quote lists: which columns each list type has, how each
 * column looks, which kinds the server can sort, and how main tabs lead to sub-markets and list
 * types. The tables are linked by plain numbers, from main tab to sub-market to list type to
 * column kind, so the tests check single entries and also that the links lead somewhere. Looking
 * up a missing key with value() gives an empty default, which is how the tests recognise an absent
 * entry. The tables are only read, so the tests can run in any order.
 */
#include "MarketTree.h"
#include "QuoteColumnTable.h"

#include <QImage>
#include <QSet>

#include <map>
#include <string>

#include <gtest/gtest.h>

namespace {

// Field kinds in view order, not sorted: the third column holds kind 1 and the fourth kind 35. The
// same seven kinds must carry the frozen flag in the column table.
const QVector<int> kFrozenBlock = {0, 2, 1, 35, 3, 4, 5};

// Keeps the table's own iteration order; the first test compares it with an ascending list, so
// that order is checked too.
QVector<int> ListTypes()
{
    QVector<int> types;
    for (const auto& row : MarketColumnLists)
        types << row.first;
    return types;
}

TEST(QuoteColumnTable, EveryListStartsWithTheFrozenBlockAndEndsWithTheFiller)
{
    const QVector<int> expectedTypes = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 13, 14, 15, 16, 17,
                                        18, 19, 20, 21, 22, 23, 25, 26, 27, 28, 29, 31, 32, 33, 34, 35};
    EXPECT_EQ(ListTypes(), expectedTypes) << "types 12, 24 and 30 have no list";
    // Type 36 lies just past the last list and must be as empty as the gaps.
    for (int type : {12, 24, 30, 36})
        EXPECT_TRUE(MarketColumnLists.value(type).isEmpty()) << type;

    // Gathers the kinds of all lists, to find at the end any kind that no list shows.
    QSet<int> shown;
    for (int type : ListTypes()) {
        const QVector<int> kinds = MarketColumnLists.value(type);
        SCOPED_TRACE(type);
        EXPECT_EQ(kinds.mid(0, kFrozenColumnCount), kFrozenBlock);
        EXPECT_EQ(kinds.last(), int(FIELD_FILLER));
        // Together with the check of the last column this rules out a second filler in the middle
        // of a list.
        EXPECT_EQ(kinds.count(FIELD_FILLER), 1);
        // The pre/post columns sit at view positions 10 to 12 exactly in the lists whose
        // pages switch them with the US trading phase.
        const bool prePost = QVector<int>{0, 1, 2, 26, 31, 32}.contains(type);
        // Comparing two booleans tests both directions: a US list without the three columns fails,
        // and so does any other list that has them there. The next check also catches the price
        // column at a different position.
        EXPECT_EQ(kinds.mid(10, 3) == (QVector<int>{16, 17, 18}), prePost);
        EXPECT_EQ(kinds.contains(FIELD_PRE_POST_PRICE), prePost);
        for (int kind : kinds) {
            EXPECT_EQ(kinds.count(kind), 1) << "kind " << kind << " twice";
            shown << kind;
        }
    }
    EXPECT_FALSE(shown.contains(FIELD_EARNINGS_YIELD)) << "no page shows kind 25";
    // One less than the number of kinds, because kind 25 is the only one that may be missing. A
    // new kind that is put in no list fails here.
    EXPECT_EQ(shown.size(), FIELD_KIND_COUNT - 1);
}

// Samples kinds with differing looks instead of repeating the whole table; the loop at the end
// covers every kind for presence and the frozen flag.
TEST(QuoteColumnTable, ColumnsCarryTheirHeaderAlignmentFontFrozenFlagAndWidth)
{
    struct Row
    {
        int kind;
        const char* header;
        int alignment;
        int pointSize;
        int weight;
        int width;
    };
    // Weights are on Qt's scale where 50 is normal, 57 medium and 63 demi-bold. Width 0 belongs to
    // a column that is never seen, and the filler has a width of 1.
    const Row rows[] = {
        {FIELD_KEY, "", Qt::AlignHCenter, 10, 57, 0},
        {FIELD_SERIAL, "序号", Qt::AlignHCenter, 10, 57, 42},
        {FIELD_CODE, "代码", Qt::AlignLeft, 10, 63, 60},
        {FIELD_NAME, "名称", Qt::AlignLeft, 12, 50, 105},
        {FIELD_YEAR_CHANGE_PERCENT, "年初至今涨跌幅", Qt::AlignRight, 10, 57, 110},
        {FIELD_PRE_POST_PRICE, "最新价", Qt::AlignRight, 10, 57, 80},
        {FIELD_PRE_POST_CHANGE, "涨跌额", Qt::AlignRight, 10, 57, 80},
        {FIELD_PRE_POST_CHANGE_PERCENT, "涨跌幅", Qt::AlignRight, 10, 57, 80},
        {FIELD_AMPLITUDE, "振幅", Qt::AlignRight, 10, 63, 60},
        {FIELD_WEEK52_HIGH, "52周最高", Qt::AlignRight, 10, 57, 70},
        {FIELD_FINANCING, "    支持融资", Qt::AlignLeft, 10, 57, 80},
        {FIELD_VOLUME, "成交量", Qt::AlignRight, 10, 63, 120},
        {FIELD_DELAY, "", Qt::AlignHCenter, 10, 63, 16},
        {FIELD_PRE_SETTLEMENT, "昨结算", Qt::AlignRight, 10, 57, 80},
        {FIELD_FILLER, "", Qt::AlignRight, 10, 57, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.kind);
        const SQuoteColumn column = QuoteColumnTable().value(row.kind);
        EXPECT_EQ(column.header, QString::fromUtf8(row.header));
        EXPECT_EQ(column.alignment, row.alignment);
        EXPECT_EQ(column.font.family(), "Roboto Cn");
        EXPECT_EQ(column.font.pointSize(), row.pointSize);
        EXPECT_EQ(column.font.weight(), row.weight);
        EXPECT_FALSE(column.font.italic());
        EXPECT_EQ(column.width, row.width);
    }
    // The pre/post columns repeat the headers of the regular ones.
    EXPECT_EQ(QuoteColumnTable().value(16).header, QuoteColumnTable().value(6).header);
    EXPECT_EQ(QuoteColumnTable().value(17).header, QuoteColumnTable().value(14).header);
    EXPECT_EQ(QuoteColumnTable().value(18).header, QuoteColumnTable().value(13).header);

    // Compared as a set, because the flag says nothing about order; the order is fixed by
    // kFrozenBlock.
    QSet<int> frozen;
    for (int kind = 0; kind < FIELD_KIND_COUNT; ++kind) {
        // Stops at the first gap, since value() would quietly return a default column for it.
        ASSERT_TRUE(QuoteColumnTable().contains(kind)) << kind;
        if (QuoteColumnTable().value(kind).frozen)
            frozen << kind;
    }
    EXPECT_EQ(frozen, (QSet<int>{0, 1, 2, 3, 4, 5, 35}));
    EXPECT_FALSE(QuoteListFonts().contains(4));
    // Kinds count from zero, so the count itself is the first number without a column.
    EXPECT_FALSE(QuoteColumnTable().contains(FIELD_KIND_COUNT));
}

// The label doubles as the index into the names, so the labels must run from 0 to 5 in this order.
TEST(QuoteColumnTable, LabelImagesAreShippedUnderTheirNames)
{
    const QStringList names = {"label hk", "label us", "label sz", "label sh", "delay", "label fu"};
    for (int label = LABEL_HK; label <= LABEL_FU; ++label) {
        const QString path = QuoteListLabelImages.value(label);
        EXPECT_EQ(path, ":/skin/default/img/quotelist/" + names[label] + ".png");
        // Loading the image proves that the resource is built in and readable, which the path
        // alone does not.
        EXPECT_FALSE(QImage(path).isNull()) << path.toStdString();
    }
}

// Copying into a std::map makes the comparison independent of the table's order and exact: an
// additional sortable kind fails as well as a missing one.
TEST(QuoteColumnTable, OnlyTheTenServerSortableKindsHaveSortKeys)
{
    const std::map<int, std::string> expected = {
        {6, "LastPrice"}, {14, "UpdownValue"}, {13, "Updown"},    {32, "Volume"},     {33, "Amount"},
        {19, "TurnRate"}, {21, "PERatio"},     {20, "Amplitude"}, {22, "TotalValue"}, {15, "UpDownYear"},
    };
    const std::map<int, std::string> keys(QuoteListSortKeys.begin(), QuoteListSortKeys.end());
    EXPECT_EQ(keys, expected);
    // A kind that cannot be sorted by the server yields an empty key.
    EXPECT_EQ(QuoteListSortKeys.value(FIELD_NAME), "");
}

// Checks sample entries first, then follows every link from main tab to columns.
TEST(MarketTree, MainTabsHoldSubMarketsThatHoldListTypes)
{
    struct Row
    {
        int subMarket;
        const char* caption;
        QVector<Market::EMarketType> types;
    };
    using namespace Market;
    const Row rows[] = {
        {0, "全部", {OPTIONAL_ALL}},
        {4, "期货", {OPTIONAL_FUTURES}},
        {5, "中概股", {SELECT_CHINA}},
        {8, "热点股票", {RANK_NYSE_RISE, RANK_NASDAQ_RISE, RANK_AMEX_RISE}},
        {13, "热点股票", {RANK_HK_MAIN_RISE, RANK_HK_MAIN_FALL, RANK_HK_GROWTH_RISE, RANK_HK_GROWTH_FALL}},
        {17, "热点股票", {RANK_SH_CONNECT_RISE, RANK_SH_CONNECT_FALL, RANK_SZ_CONNECT_RISE, RANK_SZ_CONNECT_FALL}},
        {18, "沪港通", {SH_HK_CONNECT}},
        {19, "深港通", {SZ_HK_CONNECT}},
        {20, "恒指合约", {HSI_CONTRACTS}},
        {21, "恒指合约", {HSI_CONTRACTS_2}},
        {22, "外汇期货", {FX_FUTURES}},
        {23, "商品期货", {COMMODITY_FUTURES}},
        {24, "外汇期权", {FX_OPTIONS}},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(SubMarketCaptions.value(row.subMarket), QString::fromUtf8(row.caption)) << row.subMarket;
        EXPECT_EQ(SubMarketListTypes.value(row.subMarket), row.types) << row.subMarket;
    }

    // The index is the main tab. The last one, tab 6, holds sub-market 24 alone, which is why the
    // numbers jump from 20 to 24.
    const QVector<QVector<int>> tabs = {{0, 1, 2, 3, 4}, {5, 6, 7}, {8, 9, 10, 11, 12}, {13, 14, 15, 16},
                                        {17, 18, 19},    {20},      {24}};
    QSet<int> reachable;
    for (int tab = 0; tab < tabs.size(); ++tab) {
        EXPECT_EQ(MainMarketSubMarkets.value(tab), tabs[tab]) << tab;
        for (int sub : tabs[tab])
            reachable << sub;
    }
    EXPECT_TRUE(MainMarketSubMarkets.value(7).isEmpty());
    EXPECT_EQ(SubMarketCaptions.size(), 25u);
    EXPECT_EQ(SubMarketListTypes.size(), 25u);
    // These three have captions and list types but hang under no main tab; adding one to a tab
    // means changing this list and the condition below.
    for (int orphan : {21, 22, 23})
        EXPECT_FALSE(reachable.contains(orphan)) << orphan << " belongs to no main tab";
    for (int sub = 0; sub < 25; ++sub) {
        EXPECT_TRUE(reachable.contains(sub) || sub == 21 || sub == 22 || sub == 23) << sub;
        // Closes the chain: a sub-market that names a list type without columns would show an
        // empty table.
        for (Market::EMarketType type : SubMarketListTypes.value(sub))
            EXPECT_FALSE(MarketColumnLists.value(type).isEmpty()) << "list type " << type << " has no columns";
    }
}

TEST(MarketTree, RankingListsHaveTitles)
{
    // The keys are list types 13 to 23, which are exactly the 3 + 4 + 4 lists of the hot-stock
    // sub-markets 8, 13 and 17.
    const std::map<int, QString> expected = {
        {13, "纽交所涨幅榜"}, {14, "纳斯达克涨幅榜"}, {15, "美交所涨幅榜"},   {16, "主板涨幅榜"},
        {17, "创业板涨幅榜"}, {18, "沪股通涨幅榜"},   {19, "深股通涨幅榜"},   {20, "主板跌幅榜"},
        {21, "创业板跌涨幅榜"}, {22, "深股通跌幅榜"}, {23, "沪股通跌幅榜"},
    };
    const std::map<int, QString> titles(RankingTitles.begin(), RankingTitles.end());
    EXPECT_EQ(titles, expected);
    EXPECT_TRUE(RankingTitles.value(12).isEmpty());
}

} // namespace
