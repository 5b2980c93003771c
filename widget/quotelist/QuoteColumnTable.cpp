/*
 * Holds the constant tables from which the columns of a quote list are built. A list type gives an
 * ordered list of field kinds, each kind gives the look of its column, and that look takes its
 * font from an indexed font table. The column lists are put together at start-up from a shared
 * frozen block, a middle part and a filler, whereas fonts and columns are built on the first call.
 * Two smaller tables turn labels into image paths and field kinds into the server's sort names.
 */
#include "QuoteColumnTable.h"

#include <Qt>

#include <initializer_list>

namespace {

// Typed as int to fit SQuoteColumn::alignment.
constexpr int L = Qt::AlignLeft;
constexpr int R = Qt::AlignRight;
constexpr int C = Qt::AlignHCenter;

// The weights are CSS weights (400, 500, 600) on Qt 5's 0-99 scale, where the raw values
// would all draw as Black.
QFont ListFont(int pointSize, int weight)
{
    return QFont(QStringLiteral("Roboto Cn"), pointSize, weight, false);
}


// Every list starts with the frozen block and ends with the filler.
QVector<int> Columns(std::initializer_list<int> middle)
{
    // Position and kind differ: kind 2 comes before kind 1, and kind 35 sits at position 3. These
    // seven have to agree with kFrozenColumnCount and with the rows marked frozen in
    // QuoteColumnTable. Their widths add up to 42 + 16 + 24 + 60 + 105 = 247 pixels.
    QVector<int> kinds = {FIELD_KEY, FIELD_SERIAL, FIELD_INSERT_ORDER, FIELD_DELAY,
                          FIELD_MARKET_FLAG, FIELD_CODE, FIELD_NAME};
    kinds += QVector<int>(middle);
    kinds << FIELD_FILLER;
    return kinds;
}

// These lists stand above MarketColumnLists because objects in one source file are initialised in
// order, and it copies them. Each list opens its middle part with last price, change and change
// percent, at positions 7 to 9. This one also has the FIELD_PRE_POST kinds 16 to 18 and comes to 7
// + 25 + 1 = 33 columns.
const QVector<int> kUsFull = Columns({6, 14, 13, 16, 17, 18, 15, 32, 33, 9, 10, 7, 8, 11, 12, 22, 21, 19, 20, 26, 27,
                                      24, 23, 31, 30});
// Lacks kinds 16 to 18 but has the 52-week high and low (28, 29), which no other list shows.
const QVector<int> kHkFull = Columns({6, 14, 13, 15, 32, 33, 9, 10, 7, 8, 11, 12, 22, 21, 19, 20, 26, 27, 28, 29, 24,
                                      23, 31, 30});
// kHkFull without 28, 29, 24 and 23.
const QVector<int> kConnect = Columns({6, 14, 13, 15, 32, 33, 9, 10, 7, 8, 11, 12, 22, 21, 19, 20, 26, 27, 31, 30});
// Open interest (36) and previous settlement (37) appear only here; amount, previous close, bid
// and ask are left out.
const QVector<int> kFutures = Columns({6, 14, 13, 32, 36, 9, 7, 8, 37});
const QVector<int> kRanking = Columns({6, 14, 13});
// kConnect with 24 and 34 put before the last two kinds; the US watch list below adds 16 to 18
// after 13.
const QVector<int> kWatchList = Columns({6, 14, 13, 15, 32, 33, 9, 10, 7, 8, 11, 12, 22, 21, 19, 20, 26, 27, 24, 34,
                                         31, 30});
const QVector<int> kWatchListUs = Columns({6, 14, 13, 16, 17, 18, 15, 32, 33, 9, 10, 7, 8, 11, 12, 22, 21, 19, 20, 26,
                                           27, 24, 34, 31, 30});
// kUsFull without 24 and 23.
const QVector<int> kChinaConcept = Columns({6, 14, 13, 16, 17, 18, 15, 32, 33, 9, 10, 7, 8, 11, 12, 22, 21, 19, 20,
                                            26, 27, 31, 30});
// High and low (7, 8) come before open and previous close (9, 10) here, the reverse of the longer
// lists.
const QVector<int> kSector = Columns({6, 14, 13, 7, 8, 9, 10, 22, 32, 33});

} // namespace

const CMarketTable<int, QFont>& QuoteListFonts()
{
    // Being local to the function, the fonts are made once, on the first call, and not during
    // static initialisation, when there may be no application object yet.
    static const CMarketTable<int, QFont> fonts = [] {
        // "Roboto Cn" is the condensed Roboto; Linux installs it as "Roboto Condensed". Without
        // it the column widths, made for the condensed face, cut the numbers.
        QFont::insertSubstitution(QStringLiteral("Roboto Cn"), QStringLiteral("Roboto Condensed"));
        return CMarketTable<int, QFont>{
            {0, ListFont(10, 57)}, {1, ListFont(10, 63)}, {2, ListFont(10, 57)}, {3, ListFont(10, 63)},
            {5, ListFont(12, 50)},
        };
    }();
    return fonts;
}

const CMarketTable<int, SQuoteColumn>& QuoteColumnTable()
{
    // Resolves a row's font index while the table is built and stores the font itself in the
    // column. An index that QuoteListFonts lacks, such as 4, would give a default font.
    const auto column = [](const char* header, int alignment, int font, bool frozen, int width) {
        return SQuoteColumn{QString::fromUtf8(header), alignment, QuoteListFonts().value(font), frozen, width};
    };
    // clang-format off
    static const CMarketTable<int, SQuoteColumn> table = {
        {FIELD_KEY,                     column("",               C, 0, true,  0)},
        {FIELD_INSERT_ORDER,            column("",               C, 0, true,  0)},
        {FIELD_SERIAL,                  column("序号",           C, 0, true,  42)},
        {FIELD_MARKET_FLAG,             column("",               C, 2, true,  24)},
        {FIELD_CODE,                    column("代码",           L, 1, true,  60)},
        {FIELD_NAME,                    column("名称",           L, 5, true,  105)},
        {FIELD_LAST_PRICE,              column("最新价",         R, 0, false, 80)},
        {FIELD_HIGH,                    column("最高价",         R, 0, false, 80)},
        {FIELD_LOW,                     column("最低价",         R, 0, false, 80)},
        {FIELD_OPEN,                    column("今开",           R, 0, false, 80)},
        {FIELD_PRE_CLOSE,               column("昨收",           R, 0, false, 80)},
        {FIELD_BID,                     column("买入价",         R, 0, false, 80)},
        {FIELD_ASK,                     column("卖出价",         R, 0, false, 80)},
        {FIELD_CHANGE_PERCENT,          column("涨跌幅",         R, 0, false, 60)},
        {FIELD_CHANGE,                  column("涨跌额",         R, 0, false, 80)},
        {FIELD_YEAR_CHANGE_PERCENT,     column("年初至今涨跌幅", R, 0, false, 110)},
        {FIELD_PRE_POST_PRICE,          column("最新价",         R, 0, false, 80)},
        {FIELD_PRE_POST_CHANGE,         column("涨跌额",         R, 0, false, 80)},
        {FIELD_PRE_POST_CHANGE_PERCENT, column("涨跌幅",         R, 0, false, 80)},
        {FIELD_TURNOVER_RATE,           column("换手率",         R, 0, false, 80)},
        {FIELD_AMPLITUDE,               column("振幅",           R, 3, false, 60)},
        {FIELD_PE_RATIO,                column("市盈率",         R, 0, false, 60)},
        {FIELD_TOTAL_VALUE,             column("总市值",         R, 3, false, 100)},
        {FIELD_TOTAL_SHARES,            column("总股本",         R, 3, false, 100)},
        {FIELD_EPS,                     column("每股收益",       R, 0, false, 70)},
        {FIELD_EARNINGS_YIELD,          column("每股收益率",     R, 0, false, 60)},
        {FIELD_LOT_SIZE,                column("每手股数",       R, 0, false, 70)},
        {FIELD_LOT_AMOUNT,              column("每手金额",       R, 0, false, 70)},
        {FIELD_WEEK52_HIGH,             column("52周最高",       R, 0, false, 70)},
        {FIELD_WEEK52_LOW,              column("52周最低",       R, 0, false, 70)},
        {FIELD_MARGIN_RATIO,            column("抵押率",         R, 0, false, 70)},
        {FIELD_FINANCING,               column("    支持融资",   L, 2, false, 80)},
        {FIELD_VOLUME,                  column("成交量",         R, 3, false, 120)},
        {FIELD_AMOUNT,                  column("成交额",         R, 3, false, 100)},
        {FIELD_DIVIDEND,                column("股息",           R, 0, false, 60)},
        {FIELD_DELAY,                   column("",               C, 1, true,  16)},
        {FIELD_OPEN_INTEREST,           column("持仓量",         R, 3, false, 120)},
        {FIELD_PRE_SETTLEMENT,          column("昨结算",         R, 0, false, 80)},
        {FIELD_FILLER,                  column("",               R, 0, false, 1)},
    };
    // clang-format on
    return table;
}

// List types with the same columns use the same list; QVector's implicit sharing keeps the copies
// cheap. A new list type needs an entry here, or its lookup gives no columns at all.
const CMarketTable<int, QVector<int>> MarketColumnLists = {
    {0, kUsFull},        {1, kUsFull},        {2, kUsFull},        {32, kUsFull},
    {3, kHkFull},        {4, kHkFull},        {33, kHkFull},
    {5, kConnect},       {6, kConnect},
    {7, kFutures},       {8, kFutures},       {9, kFutures},       {10, kFutures},      {11, kFutures},
    {13, kRanking},      {14, kRanking},      {15, kRanking},      {16, kRanking},      {17, kRanking},
    {18, kRanking},      {19, kRanking},      {20, kRanking},      {21, kRanking},      {22, kRanking},
    {23, kRanking},
    {25, kWatchList},    {27, kWatchList},    {28, kWatchList},    {29, kWatchList},
    {26, kWatchListUs},
    {31, kChinaConcept},
    {34, kSector},       {35, kSector},
};

// The blanks in the paths are part of the resource names and have to match them exactly.
const CMarketTable<int, QString> QuoteListLabelImages = {
    {LABEL_HK, QStringLiteral(":/skin/default/img/quotelist/label hk.png")},
    {LABEL_US, QStringLiteral(":/skin/default/img/quotelist/label us.png")},
    {LABEL_SZ, QStringLiteral(":/skin/default/img/quotelist/label sz.png")},
    {LABEL_SH, QStringLiteral(":/skin/default/img/quotelist/label sh.png")},
    {LABEL_DELAY, QStringLiteral(":/skin/default/img/quotelist/delay.png")},
    {LABEL_FU, QStringLiteral(":/skin/default/img/quotelist/label fu.png")},
};

// Two names are easily confused: change percent (13) is "Updown", while change (14) is
// "UpdownValue".
const CMarketTable<int, std::string> QuoteListSortKeys = {
    {FIELD_LAST_PRICE, "LastPrice"}, {FIELD_CHANGE, "UpdownValue"},  {FIELD_CHANGE_PERCENT, "Updown"},
    {FIELD_VOLUME, "Volume"},        {FIELD_AMOUNT, "Amount"},       {FIELD_TURNOVER_RATE, "TurnRate"},
    {FIELD_PE_RATIO, "PERatio"},     {FIELD_AMPLITUDE, "Amplitude"}, {FIELD_TOTAL_VALUE, "TotalValue"},
    {FIELD_YEAR_CHANGE_PERCENT, "UpDownYear"},
};

// Builds a new map at each call, so the caller owns its copy and can change it without touching
// the table.
std::unordered_map<int, std::string> QuoteListSortMap()
{
    std::unordered_map<int, std::string> map;
    for (const auto& [kind, field] : QuoteListSortKeys)
        map.emplace(kind, field);
    return map;
}
