/*
 * Checks the constant text, field-list and depth tables behind the trade widgets by comparing them
 * with literal copies of the expected content. A parameterised test covers the size and both ends
 * of the numbered text tables, while the plain tests pick out single texts, field lists, order
 * book depths and the tables chosen per account kind. Lookups mostly go through GetMapValue, and
 * several rows rely on a missing key giving an empty text, an empty list, zero or a null pointer.
 * Some loops then cross-check tables against each other, so a field number added to a list also
 * needs a caption or tip. The tests only read the tables and can run in any order.
 */
#include "QuoteCenterTypes.h"
#include "TradeDefinitions.h"
#include "TradeTextTables.h"

#include <QChar>

#include <gtest/gtest.h>

namespace {

QString P(int lineHeight, const char* text)
{
    // The height is filled in before the text is appended, so place-holders inside the text
    // survive. Were arg() applied to the joined string, a text holding %1 with height 120 would
    // get 120 in its own %1 as well. The bytes are decoded as UTF-8, which the Chinese literals
    // need.
    return QStringLiteral("<p style='line-height:%1px;margin:0px;'>").arg(lineHeight) + QString::fromUtf8(text) +
           QStringLiteral("</p>");
}

// A text-by-number table: its size and its first and last entry, in key order.
struct TextTableCase
{
    // Becomes the last part of the test's name, so it must be unique among the rows and use only
    // letters, digits and underscores.
    const char* name;
    // Points at the table itself, so a row copies no entries.
    const TradeTextTable* table;
    // Together with the two keys this also pins gaps: ContractInfoFieldTips has 3 entries between
    // keys 4 and 10, so most numbers in that range have no tip.
    size_t size;
    int firstKey;
    QString firstText;
    int lastKey;
    QString lastText;
};

class TradeTextTablesText : public ::testing::TestWithParam<TextTableCase>
{
};

// Relies on the table being sorted by key: begin() is the smallest key and rbegin() the largest.
// Entries in between are not compared here, only counted.
TEST_P(TradeTextTablesText, SizeAndBoundaries)
{
    const TextTableCase& c = GetParam();
    // Stops the test on a wrong size. Each row expects at least two entries, so begin() and
    // rbegin() below are not dereferenced on an empty table.
    ASSERT_EQ(c.table->size(), c.size);
    EXPECT_EQ(c.table->begin()->first, c.firstKey);
    EXPECT_EQ(c.table->begin()->second, c.firstText);
    EXPECT_EQ(c.table->rbegin()->first, c.lastKey);
    EXPECT_EQ(c.table->rbegin()->second, c.lastText);
}

// A new table needs one more row here. The lambda at the end names each test after its row instead
// of the default running index.
INSTANTIATE_TEST_SUITE_P(
    Tables, TradeTextTablesText,
    ::testing::Values(
        TextTableCase{"ContractInfoFieldNames", &ContractInfoFieldNames, 11, 0, "所属交易所", 10, "第一通知日"},
        TextTableCase{"ContractInfoFieldTips", &ContractInfoFieldTips, 3, 4, "指每张期货合约对应多少数量的标的资产。", 10,
                      "指期货交易所(清算所)对到期合约予以公告的那一天。"},
        TextTableCase{"QuoteFieldNames", &QuoteFieldNames, 26, 0, "最高", 25, "每手张数"},
        TextTableCase{"AccountFieldNames", &AccountFieldNames, 21, 0, "平仓风险：", 20, "是否有欠款："},
        TextTableCase{"AssetTipsStandard", &AssetTipsStandard, 7, 0,
                      P(22, "分为安全、低风险和高风险，低风险和高风险的时候如果不追加资金或卖出股票，就存在被强制减仓、平仓风险。"),
                      19,
                      P(22, "您账户的欠款金额，包含融资借入的资金额、已扣除的融资利息、已扣除但不足缴纳的手续费等。<br/>"
                            "注：实际欠款请以日结单数据为准。")},
        TextTableCase{"AssetTipsIB", &AssetTipsIB, 6, 3,
                      P(22, "按照当前货币的账户净资产，包括多头市值、空头市值、现金和应计利息。"), 18,
                      P(22, "按照当前货币的持仓的总盈亏。")},
        TextTableCase{"AssetTipsST", &AssetTipsST, 12, 0,
                      P(22, "平仓风险指账户被强制平仓的风险。<br/>"
                            "平仓风险分为安全、高风险、极高风险三个等级，风控值越高，账户平仓风险等级越高。<br/>"
                            "持仓股价大幅波动（多头持仓跌幅过大或空头持仓涨幅过大）或券商调整持仓股票的融资杠杆等情况均可能导致平仓风险等级提高。<br/>"
                            "当账户持有保证金产品空头持仓时，即使账户平仓风险等级为安全，也可能由于保证金产品被召回而导致该持仓被强制平仓。"),
                      18, P(22, "账户总持仓的盈亏之和，包括股票持仓盈亏和衍生品合约持仓盈亏。")},
        TextTableCase{"OrderFieldNames", &OrderFieldNames, 8, 0, "限价盘：", 7, "持仓数量："},
        TextTableCase{"OrderTypeTipsIB", &OrderTypeTipsIB, 3, 0,
                      P(22, "限价盘只可以指定价格配对，沽盘的输入价格不可低于最佳买入价（如有），而买盘的输入价格不可高于最佳沽出价（如有）。"),
                      2,
                      P(22, "每交易日09:15前下单会参与当日竞价交易，未成交的订单将转为限价盘参与当日交易。09:15-09:30不能撤单。")},
        TextTableCase{"OrderTipsST", &OrderTipsST, 7, 0, P(22, "订单类型的一种，下单限价盘需指定交易价格和交易数量。"), 7,
                      P(22, "表示持有该金融产品的数量。<br/>"
                            "当持有衍生品合约空头持仓时，持仓数量为负数。此时再卖出该差价合约，则为空头加仓；买入则为买入回补。")},
        TextTableCase{"RiskTipsIB", &RiskTipsIB, 4, 0, P(20, "您的账户暂无平仓风险。"), 3,
                      P(20, "您的账户日内风控值过低，请注意持仓的股价波动，以防被强制平仓。")},
        TextTableCase{"RiskTipsST", &RiskTipsST, 4, 0, P(20, "您的账户暂无平仓风险。"), 3,
                      P(20, "您的账户风控值过高，请注意持仓的股价波动，以防保证金产品持仓被强制平仓。")},
        TextTableCase{"RiskLevelNames", &RiskLevelNames, 4, 0, "安全", 3, "极高风险"},
        TextTableCase{"SubscriptionTypeNames", &SubscriptionTypeNames, 2, 0, "现金认购", 1, "融资认购"},
        TextTableCase{"AccountTypeNames", &AccountTypeNames, 2, 0, "现金账户", 1, "保证金账户"}),
    [](const auto& info) { return std::string(info.param.name); });

// Entries that other pages depend on one by one: odd spellings, spaces, rules, units.
TEST(TradeTextTables, SingleEntries)
{
    // Built from its code point because U+3000 is hard to tell from ordinary spaces in source. The
    // cash and arrears captions contain two of them, whereas the buying power caption uses plain
    // spaces.
    const QString ideographicSpace(QChar(0x3000));
    const struct
    {
        const char* what;
        // Evaluated while the array is built, so all lookups are done before the first comparison.
        // Some rows take only a slice: mid(40, 22) skips 40 characters, which is the length of P's
        // opening tag with a two-digit height, and then takes the 22 characters of the expected
        // text.
        QString actual;
        // An empty text here stands for a missing key, as with "hsi", which shows that the unit
        // lookup is case-sensitive. QString treats null and empty as equal, so these rows accept
        // either.
        QString expected;
    } cases[] = {
        {"cash caption", GetMapValue(AccountFieldNames, 10), "现" + ideographicSpace + ideographicSpace + "金："},
        {"arrears caption", GetMapValue(AccountFieldNames, 19), "欠" + ideographicSpace + ideographicSpace + "款："},
        {"buying power caption", GetMapValue(AccountFieldNames, 15), "购 买 力："},
        {"position profit caption", GetMapValue(AccountFieldNames, 18), "持仓盈亏："},
        {"last trading day tip", GetMapValue(ContractInfoFieldTips, 9), "指vivu允许客户进行某一期货合约交易的最后日期。"},
        {"two-line order caption", GetMapValue(OrderFieldNames, 3), "订单金额/<br/>订单金额(预估)："},
        {"forced liquidation tip", GetMapValue(AssetTipsST, 2),
         P(22, "当触发到强制平仓的条件时，账户中所有保证金产品的持仓会被强制平仓。<hr/>")},
        {"market order tip", GetMapValue(OrderTipsST, 1),
         P(22, "订单类型的一种，下单市价盘无需指定交易价格，仅需指定交易数量。市价盘以目前的市场价格买入或者卖出，"
               "不能保证较好的执行价格。市场快速变动的时候，市价盘订单可能以超出预期的价格成交。<hr/>")},
        {"margin change tip (en dash)", GetMapValue(OrderTipsST, 6),
         P(22, "保证金变化（预估）≈ 当前可用保证金 – 交易后可用保证金。<br/>"
               "若保证金变化（预估）为正数，表示这笔订单会增加保证金使用金额；反之，表示这笔订单会释放保证金使用金额。")},
        {"net assets tip, stored unchanged", GetMapValue(AssetTipsST, 3).left(64),
         QString("<p style='line-height:22px;margin:0px;'>净资产 = 股票市值 + 可用现金 + 衍生品合约盈亏。<br/>").left(64)},
        {"HSI unit", GetMapValue(FuturesContractUnits, QString("HSI")), "港元/点"},
        {"MHI unit", GetMapValue(FuturesContractUnits, QString("MHI")), "港元/点"},
        {"GC unit", GetMapValue(FuturesContractUnits, QString("GC")), "盎司"},
        {"SI unit", GetMapValue(FuturesContractUnits, QString("SI")), "盎司"},
        {"unknown unit", GetMapValue(FuturesContractUnits, QString("hsi")), ""},
        {"first currency", CurrencyNames.begin()->second, "港元"},
        {"SGD", GetMapValue(CurrencyNames, QString("SGD")), "新加坡元"},
        {"last currency", CurrencyNames.rbegin()->second, "美元"},
        {"first contract name", FuturesContractNames.begin()->second, "COMEX黄金"},
        {"mini HSI name", GetMapValue(FuturesContractNames, QString("MHI")), "小型恒生指数"},
        {"last contract name", FuturesContractNames.rbegin()->second, "COMEX白银"},
        {"leverage caption", FinancingLeverageCaption.arg(5), "融资5倍"},
        {"leverage tip", FinancingLeverageTip.arg(3), "该证券支持3倍融资杠杆"},
        {"short sell tip", ShortSellTip,
         P(18, "该股票支持做空<br/>注：剩余做空的股票数量持续变化，是否能借到该股票以实际成交结果为准。")},
        {"margin trading tip keeps its spelling", MarginTradingTip.mid(40, 22),
         QString("什么是融资交易？<br/>融资交易，也叫孖展")},
        {"CFD tip, filled", CfdTip.arg(QString("10"), QString("是")),
         "<p style='font-size:14px;margin:0px 0px 5px 0px;'>支持差价合约交易</p>" +
             P(18, "差价合约杠杆：10倍<br/>差价合约是否可做空：是")},
        {"collateral tip, filled", CollateralTip.arg(70).left(90),
         QString("<p style='font-size:14px;margin:0px 0px 5px 0px;'>该证券支持抵押</p>"
                 "<p style='line-height:18px;margin:0px;'>抵押率：70%<br/>")
             .left(90)},
        {"futures margin tip ends", FuturesMarginTip.right(20), "杠杆倍数=100000/%11。</p>"},
        {"unknown account type", GetMapValue(AccountTypeNames, -1), ""},
    };
    // EXPECT lets the loop go on after a mismatch, so one run reports all wrong rows, each by its
    // label.
    for (const auto& c : cases)
        EXPECT_EQ(c.actual, c.expected) << c.what;

    // Counts the two kinds of space by code, since a swap between them is easy to miss when
    // reading the failure output.
    EXPECT_EQ(GetMapValue(AccountFieldNames, 10).count(QChar(0x3000)), 2);
    EXPECT_EQ(GetMapValue(AccountFieldNames, 15).count(QLatin1Char(' ')), 2);
    // Empty, yet an entry: the ST account never reaches level 1.
    ASSERT_EQ(RiskTipsST.count(1), 1U);
    // The entry is counted first because GetMapValue gives an empty text for a missing key too and
    // could not tell the two cases apart.
    EXPECT_TRUE(RiskTipsST.at(1).isEmpty());
    // The trailing space in the pattern limits the count to opening tags that carry attributes.
    EXPECT_EQ(FuturesMarginTip.count(QStringLiteral("<p ")), 5);
}

// Lists are compared element by element, so order matters as well as content. The ST rows show how
// the tables fit together: selector 0 gives {0, 1, 2}, selector 1 gives {3, 7, 18, 8, 9, 11, 14,
// 13}, and joined in that order they equal the ST asset entries.
TEST(TradeTextTables, FieldListsPerKey)
{
    using List = QList<int>;
    const struct
    {
        const char* what;
        const TradeFieldLists* table;
        // Size of the whole table, repeated in each of its rows. It catches an extra key that no
        // row asks for.
        size_t size;
        // The meaning depends on the table: an account kind, a selector or an instrument type.
        int key;
        // An empty list can mean an absent key. AccountFieldsByBroker has 4 entries and keys 0 to
        // 3 all give non-empty lists, so key 4 is not in it.
        List expected;
    } cases[] = {
        {"standard account rows", &AccountFieldsByBroker, 4, 0, {3, 4, 15, 9, 16, 17, 19}},
        {"global account rows", &AccountFieldsByBroker, 4, 1, {3, 4, 18, 15, 9, 16, 17, 19}},
        {"IB account rows", &AccountFieldsByBroker, 4, 2, {0, 3, 5, 6, 10, 15, 18, 20}},
        {"ST account rows", &AccountFieldsByBroker, 4, 3, {3, 7, 18, 8, 9, 11, 14, 13}},
        {"no account rows", &AccountFieldsByBroker, 4, 4, {}},
        {"standard asset entries", &AssetExplainEntries, 4, 0, {4, 15, 9, 16, 17, 19, 0}},
        {"global asset entries", &AssetExplainEntries, 4, 1, {4, 15, 9, 16, 17, 19, 0}},
        {"IB asset entries", &AssetExplainEntries, 4, 2, {3, 5, 6, 10, 15, 18}},
        {"ST asset entries", &AssetExplainEntries, 4, 3, {0, 1, 2, 3, 7, 18, 8, 9, 11, 14, 13}},
        {"risk selector", &AssetExplainEntriesBySelector, 2, 0, {0, 1, 2}},
        {"figures selector", &AssetExplainEntriesBySelector, 2, 1, {3, 7, 18, 8, 9, 11, 14, 13}},
        {"no standard quote types", &QuoteTypeExplainEntries, 2, 0, {}},
        {"IB quote types", &QuoteTypeExplainEntries, 2, 2, {0, 1, 2}},
        {"ST quote types", &QuoteTypeExplainEntries, 2, 3, {0, 1, 3, 4, 5, 6, 7}},
        {"HK handicap", &HandicapQuoteFields, 3, 2, {0, 1, 2, 3}},
        {"futures handicap", &HandicapQuoteFields, 3, 7, {0, 4}},
        {"no sector handicap", &HandicapQuoteFields, 3, 6, {}},
        {"other fundamentals", &FundamentalQuoteFields, 8, 0, {0, 2, 5, 10, 1, 3, 6}},
        {"HK fundamentals", &FundamentalQuoteFields, 8, 2, {0, 2, 5, 7, 9, 11, 13, 15, 17, 1, 3, 6, 8, 10, 12, 14, 16, 18}},
        {"futures fundamentals", &FundamentalQuoteFields, 8, 7, {0, 2, 5, 23, 25, 1, 3, 4, 24}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.table->size(), c.size) << c.what;
        EXPECT_EQ(GetMapValue(*c.table, c.key), c.expected) << c.what;
    }
    // Every listed field has a caption.
    for (const auto& kind : AccountFieldsByBroker)
        for (const int field : kind.second)
            EXPECT_FALSE(GetMapValue(AccountFieldNames, field).isEmpty()) << kind.first << " " << field;
    // QuoteFieldNames runs from 0 to 25 with 26 entries, so a listed field 26 would read as an
    // empty caption and fail here.
    for (const auto& type : FundamentalQuoteFields)
        for (const int field : type.second)
            EXPECT_FALSE(GetMapValue(QuoteFieldNames, field).isEmpty()) << type.first << " " << field;
}

TEST(TradeTextTables, OrderBookDepthPerInstrumentType)
{
    // Eight types against seven stored entries: the sector type is the one left out, and its
    // expected 0 is what the lookup gives for a missing key.
    const std::pair<EInstrumentType, int> cases[] = {
        {INSTRUMENT_OTHER, 5}, {INSTRUMENT_US, 1},     {INSTRUMENT_HK, 10},     {INSTRUMENT_SHA, 5},
        {INSTRUMENT_SZA, 5},   {INSTRUMENT_UNUSED, 1}, {INSTRUMENT_SECTOR, 0},  {INSTRUMENT_FUTURES, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetMapValue(OrderBookDepth, int(c.first)), c.second) << c.first;
    // The size and the count below show that the sector's 0 comes from a missing entry and not
    // from a stored zero.
    EXPECT_EQ(OrderBookDepth.size(), 7U);
    EXPECT_EQ(OrderBookDepth.count(INSTRUMENT_SECTOR), 0U);
}

// The text tables chosen by account kind, for the four kinds and one that does not exist.
TEST(TradeTextTables, TablesByAccountKind)
{
    // Kinds -1 and 4 lie just outside the valid range 0 to 3 and must give null for all three
    // tables. Kinds 0 and 1 share one asset table and have no quote type or risk table.
    const struct
    {
        int kind;
        const TradeTextTable* assets;
        const TradeTextTable* quoteTypes;
        const TradeTextTable* risks;
    } cases[] = {
        {-1, nullptr, nullptr, nullptr},
        {0, &AssetTipsStandard, nullptr, nullptr},
        {1, &AssetTipsStandard, nullptr, nullptr},
        {2, &AssetTipsIB, &OrderTypeTipsIB, &RiskTipsIB},
        {3, &AssetTipsST, &OrderTipsST, &RiskTipsST},
        {4, nullptr, nullptr, nullptr},
    };
    // Compares addresses, not content, so a second table with identical texts would fail.
    for (const auto& c : cases) {
        EXPECT_EQ(GetMapValue(AssetTipsByBroker, c.kind), c.assets) << c.kind;
        EXPECT_EQ(GetMapValue(QuoteTypeTipsByBroker, c.kind), c.quoteTypes) << c.kind;
        EXPECT_EQ(GetMapValue(RiskTipsByBroker, c.kind), c.risks) << c.kind;
    }
    // With the lookups above, these sizes show that the null results come from absent keys: the
    // asset map holds just kinds 0 to 3, the other two just kinds 2 and 3.
    EXPECT_EQ(AssetTipsByBroker.size(), 4U);
    EXPECT_EQ(QuoteTypeTipsByBroker.size(), 2U);
    EXPECT_EQ(RiskTipsByBroker.size(), 2U);

    // Every entry an explanation lists has a caption; the ST figures have a text too.
    for (const auto& kind : AssetExplainEntries)
        for (const int field : kind.second) {
            EXPECT_FALSE(GetMapValue(AccountFieldNames, field).isEmpty()) << kind.first << " " << field;
            // The inner lookup is dereferenced directly, so each key of AssetExplainEntries must
            // also be in AssetTipsByBroker. The text is checked for all four kinds, not just ST.
            EXPECT_FALSE(GetMapValue(*GetMapValue(AssetTipsByBroker, kind.first), field).isEmpty())
                << kind.first << " " << field;
        }
    // The same key rule links QuoteTypeExplainEntries and QuoteTypeTipsByBroker, both of which
    // hold kinds 2 and 3. For ST the list skips number 2, which matches OrderTipsST having 7
    // entries over keys 0 to 7.
    for (const auto& kind : QuoteTypeExplainEntries)
        for (const int field : kind.second)
            EXPECT_FALSE(GetMapValue(*GetMapValue(QuoteTypeTipsByBroker, kind.first), field).isEmpty())
                << kind.first << " " << field;
}

// Pins that the text is wrapped exactly as given: markup is not escaped, nested paragraphs are
// kept, and an empty text still yields a paragraph.
TEST(TradeTextTables, FormatTipParagraph)
{
    const struct
    {
        QString text;
        int lineHeight;
        QString expected;
    } cases[] = {
        {"净资产", 22, "<p style='line-height:22px;margin:0px;'>净资产</p>"},
        {"", 20, "<p style='line-height:20px;margin:0px;'></p>"},
        {"a<br/>b", 18, "<p style='line-height:18px;margin:0px;'>a<br/>b</p>"},
        {"<p>one</p><p style='color:#61676B;'>two</p>", 22,
         "<p style='line-height:22px;margin:0px;'><p>one</p><p style='color:#61676B;'>two</p></p>"},
        {"rule<hr/>", 22, "<p style='line-height:22px;margin:0px;'>rule<hr/></p>"},
        // Place-holders of the text stay for the caller; a line height of several digits.
        {"杠杆：%1倍 %2", 120, "<p style='line-height:120px;margin:0px;'>杠杆：%1倍 %2</p>"},
    };
    // The input text serves as the row's label, converted to a UTF-8 std::string so that it can be
    // streamed into the failure message.
    for (const auto& c : cases)
        EXPECT_EQ(FormatTipParagraph(c.text, c.lineHeight), c.expected) << c.text.toStdString();
}

} // namespace
