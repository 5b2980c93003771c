/*
 * Holds the fixed texts of the trade pages: captions, tips, and the lists that choose among them
 * by account kind or instrument type. The lists hold only numbers, which are keys into a name
 * table and often a tip table too, so one number must mean the same field in both. The helpers
 * wrap most tips as rich-text paragraphs while the program starts. QT_TRANSLATE_NOOP merely marks
 * a text for the translation tools, so the source text is what is stored, in places with
 * place-holders still to be filled.
 */
#include "TradeTextTables.h"

#include <QtGlobal>

// The order of the definitions below is the order of their initialisation: a table that
// points at another one comes after it.

QString FormatTipParagraph(const QString& text, int lineHeight)
{
    // One pass, so that place-holders inside the text stay for the caller's arg().
    return QStringLiteral("<p style='line-height:%1px;margin:0px;'>%2</p>").arg(QString::number(lineHeight), text);
}

namespace {

// Runs during static initialisation, so it may depend on its argument and the formatter but not on
// another global object.
QString Paragraph18(const char* text)
{
    // The macro yields plain bytes, hence the explicit decoding; the literals must reach the
    // program as UTF-8.
    return FormatTipParagraph(QString::fromUtf8(text), 18);
}

QString Paragraph20(const char* text)
{
    // The line height of the risk tips.
    return FormatTipParagraph(QString::fromUtf8(text), 20);
}

QString Paragraph22(const char* text)
{
    // The line height of the asset and order tips. The text goes in unescaped, so <br/> works as a
    // line break, and a literal less-than sign would have to be written as an entity.
    return FormatTipParagraph(QString::fromUtf8(text), 22);
}

// A paragraph that ends with a horizontal rule.
QString RuledParagraph22(const char* text)
{
    // The rule is joined on before wrapping, so it lies inside the paragraph and closes a group of
    // entries.
    return FormatTipParagraph(QString::fromUtf8(text) + QStringLiteral("<hr/>"), 22);
}

} // namespace

// Keyed by the three-letter currency code. Three currencies are known here; a lookup of any other
// code, such as CNY, finds nothing.
const TradeTextsByCode CurrencyNames = {
    {"HKD", QT_TRANSLATE_NOOP("TradeTexts", "港元")},
    {"USD", QT_TRANSLATE_NOOP("TradeTexts", "美元")},
    {"SGD", QT_TRANSLATE_NOOP("TradeTexts", "新加坡元")},
};

// A second name for the same table, not a copy: a currency added above appears under both names.
const TradeTextsByCode& CcyNames = CurrencyNames;

// Index contracts are measured in Hong Kong dollars per point, metals in ounces. The keys are the
// same four codes as in FuturesContractNames, so a new contract needs an entry in both.
const TradeTextsByCode FuturesContractUnits = {
    {"HSI", QT_TRANSLATE_NOOP("TradeTexts", "港元/点")},
    {"MHI", QT_TRANSLATE_NOOP("TradeTexts", "港元/点")},
    {"GC", QT_TRANSLATE_NOOP("TradeTexts", "盎司")},
    {"SI", QT_TRANSLATE_NOOP("TradeTexts", "盎司")},
};

// Keyed by the product code alone, without a contract month: HSI is found, HSI followed by a month
// is not.
const TradeTextsByCode FuturesContractNames = {
    {"HSI", QT_TRANSLATE_NOOP("TradeTexts", "恒生指数")},
    {"MHI", QT_TRANSLATE_NOOP("TradeTexts", "小型恒生指数")},
    {"GC", QT_TRANSLATE_NOOP("TradeTexts", "COMEX黄金")},
    {"SI", QT_TRANSLATE_NOOP("TradeTexts", "COMEX白银")},
};

// The key is the field number that ContractInfoFieldTips uses as well; renumbering a field here
// means renumbering its tip.
const TradeTextTable ContractInfoFieldNames = {
    {0, QT_TRANSLATE_NOOP("TradeTexts", "所属交易所")},
    {1, QT_TRANSLATE_NOOP("TradeTexts", "币种")},
    {2, QT_TRANSLATE_NOOP("TradeTexts", "合约标的")},
    {3, QT_TRANSLATE_NOOP("TradeTexts", "合约类型")},
    {4, QT_TRANSLATE_NOOP("TradeTexts", "合约规模")},
    {5, QT_TRANSLATE_NOOP("TradeTexts", "最小变动单位")},
    {6, QT_TRANSLATE_NOOP("TradeTexts", "一张合约价值")},
    {7, QT_TRANSLATE_NOOP("TradeTexts", "交易时间")},
    {8, QT_TRANSLATE_NOOP("TradeTexts", "所在时区")},
    {9, QT_TRANSLATE_NOOP("TradeTexts", "最后交易日")},
    {10, QT_TRANSLATE_NOOP("TradeTexts", "第一通知日")},
};

// Only contract size (4), last trading day (9) and first notice day (10) are explained. For the
// other fields a lookup finds nothing, which is not an error.
const TradeTextTable ContractInfoFieldTips = {
    {4, QT_TRANSLATE_NOOP("TradeTexts", "指每张期货合约对应多少数量的标的资产。")},
    {10, QT_TRANSLATE_NOOP("TradeTexts", "指期货交易所(清算所)对到期合约予以公告的那一天。")},
    {9, QT_TRANSLATE_NOOP("TradeTexts", "指vivu允许客户进行某一期货合约交易的最后日期。")},
};

// The numbers are what HandicapQuoteFields and FundamentalQuoteFields list. Append new fields at
// the end, since changing a number silently changes the caption in every list that uses it.
const TradeTextTable QuoteFieldNames = {
    {0, QT_TRANSLATE_NOOP("TradeTexts", "最高")},
    {1, QT_TRANSLATE_NOOP("TradeTexts", "最低")},
    {2, QT_TRANSLATE_NOOP("TradeTexts", "今开")},
    {3, QT_TRANSLATE_NOOP("TradeTexts", "昨收")},
    {4, QT_TRANSLATE_NOOP("TradeTexts", "昨结")},
    {5, QT_TRANSLATE_NOOP("TradeTexts", "成交量")},
    {6, QT_TRANSLATE_NOOP("TradeTexts", "成交额")},
    {7, QT_TRANSLATE_NOOP("TradeTexts", "总市值")},
    {8, QT_TRANSLATE_NOOP("TradeTexts", "市盈率")},
    {9, QT_TRANSLATE_NOOP("TradeTexts", "换手率")},
    {10, QT_TRANSLATE_NOOP("TradeTexts", "振幅")},
    {11, QT_TRANSLATE_NOOP("TradeTexts", "52周最高")},
    {12, QT_TRANSLATE_NOOP("TradeTexts", "52周最低")},
    {13, QT_TRANSLATE_NOOP("TradeTexts", "总股本")},
    {14, QT_TRANSLATE_NOOP("TradeTexts", "每股收益")},
    {15, QT_TRANSLATE_NOOP("TradeTexts", "股息")},
    {16, QT_TRANSLATE_NOOP("TradeTexts", "股息收益率")},
    {17, QT_TRANSLATE_NOOP("TradeTexts", "每手股数")},
    {18, QT_TRANSLATE_NOOP("TradeTexts", "每手金额")},
    {19, QT_TRANSLATE_NOOP("TradeTexts", "上涨")},
    {20, QT_TRANSLATE_NOOP("TradeTexts", "下跌")},
    {21, QT_TRANSLATE_NOOP("TradeTexts", "平盘")},
    {22, QT_TRANSLATE_NOOP("TradeTexts", "合约规模")},
    {23, QT_TRANSLATE_NOOP("TradeTexts", "持仓量")},
    {24, QT_TRANSLATE_NOOP("TradeTexts", "持仓日增")},
    {25, QT_TRANSLATE_NOOP("TradeTexts", "每手张数")},
};

// Instrument type to field numbers of QuoteFieldNames. Type 7 shows the highest price (0) and the
// previous settlement (4); types 1 and 2 show highest, lowest, open and previous close.
const TradeFieldLists HandicapQuoteFields = {
    {1, {0, 1, 2, 3}},
    {2, {0, 1, 2, 3}},
    {7, {0, 4}},
};

// The order within a list matters: a first run starts at 0 and a second at 1. For type 2 the
// entries ten to eighteen are the counterparts of the first nine, so highest (0) pairs with lowest
// (1), open (2) with previous close (3), and volume (5) with turnover (6). Type 5 has the previous
// settlement (4) where others have the previous close (3). Sorting the numbers would destroy this
// pairing.
const TradeFieldLists FundamentalQuoteFields = {
    {0, {0, 2, 5, 10, 1, 3, 6}},
    {1, {0, 2, 5, 7, 9, 13, 15, 17, 1, 3, 6, 8, 10, 14, 16, 18}},
    {2, {0, 2, 5, 7, 9, 11, 13, 15, 17, 1, 3, 6, 8, 10, 12, 14, 16, 18}},
    {3, {0, 2, 5, 7, 9, 17, 1, 3, 6, 8, 10, 18}},
    {4, {0, 2, 5, 7, 9, 17, 1, 3, 6, 8, 10, 18}},
    {5, {0, 2, 5, 1, 4, 10}},
    {6, {0, 2, 5, 19, 20, 1, 3, 6, 7, 21}},
    {7, {0, 2, 5, 23, 25, 1, 3, 4, 24}},
};

// Sectors (type 6) have no order book.
const std::map<int, int> OrderBookDepth = {
    {0, 5}, {1, 1}, {2, 10}, {3, 5}, {4, 5}, {5, 1}, {7, 1},
};

// Plain text without a paragraph; %1 is the leverage factor.
const QString FinancingLeverageTip = QT_TRANSLATE_NOOP("TradeTexts", "该证券支持%1倍融资杠杆");

// The short form of the same message: a factor of 5 gives "融资5倍".
const QString FinancingLeverageCaption = QT_TRANSLATE_NOOP("TradeTexts", "融资%1倍");

// A finished text without place-holders. The adjacent literals join into one string, so the
// translation tools see a single entry.
const QString MarginTradingTip = Paragraph18(QT_TRANSLATE_NOOP(
    "TradeTexts",
    "什么是融资交易？<br/>"
    "融资交易，也叫孖展(Margin)，是指客户将账户内的证券抵押给证券公司，向证券公司借入更多的资金来买入股票的行为。"
    "融资交易起到放大交易杠杆的作用，因此建议使用融资交易的客户需要有较强风险承受能力。"));

const QString ShortSellTip = Paragraph18(QT_TRANSLATE_NOOP(
    "TradeTexts", "该股票支持做空<br/>注：剩余做空的股票数量持续变化，是否能借到该股票以实际成交结果为准。"));

// The heading has its own font size and a 5 px gap below, so it stands as a separate paragraph
// before the wrapped body. Two place-holders survive the wrapping: %1 is the leverage, %2 whether
// the contract can be sold short.
const QString CfdTip =
    QStringLiteral("<p style='font-size:14px;margin:0px 0px 5px 0px;'>") +
    QString::fromUtf8(QT_TRANSLATE_NOOP("TradeTexts", "支持差价合约交易")) + QStringLiteral("</p>") +
    Paragraph18(QT_TRANSLATE_NOOP("TradeTexts", "差价合约杠杆：%1倍<br/>差价合约是否可做空：%2"));

// In "%1%" the second percent sign is followed by no digit, so arg() leaves it alone: a value of
// 70 reads "70%". The value is therefore passed without its own sign.
const QString CollateralTip =
    QStringLiteral("<p style='font-size:14px;margin:0px 0px 5px 0px;'>") +
    QString::fromUtf8(QT_TRANSLATE_NOOP("TradeTexts", "该证券支持抵押")) + QStringLiteral("</p>") +
    Paragraph18(QT_TRANSLATE_NOOP(
        "TradeTexts",
        "抵押率：%1%<br/>"
        "如果您同时还交易保证金产品，则可将一定比例的股票作为保证金抵押品，增强您的购买力。抵押率表示您可将股票市值作为抵押的比例。"));

// Brings its own paragraphs, so it must not be wrapped again. QString reads up to two digits after
// the sign, so %10 and %11 are place-holders of their own and not %1 followed by a digit. Chained
// arg() calls fill the lowest number left, so the eleven values must come in this order. With
// 20000 as the last one, the example ends in 100000/20000, a leverage of 5.
const QString FuturesMarginTip = QT_TRANSLATE_NOOP(
    "TradeTexts",
    "<p style='font-size:14px;font-weight:bold;margin:0px 0px 5px 0px;'>当前杠杆约为"
    "<span style='font-size:16px;font-weight:bold;color:#D6A502;'>%1</span>倍</p>"
    "<p style='line-height:18px;margin:0px 0px 5px 0px;'>%2采用一手合约收取固定保证金数额的交易方式。"
    "按照「初始保证金要求」数额判断是否可下单，下单成功后按照「维持保证金要求」数额进行占用。</p>"
    "<p style='line-height:18px;margin:0px 0px 5px 0px;'>初始保证金要求：%3%4/手%5</p>"
    "<p style='line-height:18px;margin:0px 0px 5px 0px;'>维持保证金要求：%6%7/手%8</p>"
    "<p style='line-height:18px;margin:0px 0px 5px 0px;'>示例：一手%9合约价值10万%10，杠杆倍数=100000/%11。</p>");

// "现　　金：" and "欠　　款：" hold two ideographic spaces (U+3000), "购 买 力：" two ASCII ones.
const TradeTextTable AccountFieldNames = {
    {0, QT_TRANSLATE_NOOP("TradeTexts", "平仓风险：")},
    {1, QT_TRANSLATE_NOOP("TradeTexts", "风控值：")},
    {2, QT_TRANSLATE_NOOP("TradeTexts", "强制平仓：")},
    {3, QT_TRANSLATE_NOOP("TradeTexts", "净资产：")},
    {4, QT_TRANSLATE_NOOP("TradeTexts", "证券市值：")},
    {5, QT_TRANSLATE_NOOP("TradeTexts", "证券市值(多头)：")},
    {6, QT_TRANSLATE_NOOP("TradeTexts", "证券市值(空头)：")},
    {7, QT_TRANSLATE_NOOP("TradeTexts", "股票市值：")},
    {8, QT_TRANSLATE_NOOP("TradeTexts", "衍生品合约盈亏：")},
    {9, QT_TRANSLATE_NOOP("TradeTexts", "可用现金：")},
    {10, QT_TRANSLATE_NOOP("TradeTexts", "现\u3000\u3000金：")},
    {11, QT_TRANSLATE_NOOP("TradeTexts", "可用保证金：")},
    {12, QT_TRANSLATE_NOOP("TradeTexts", "已用保证金：")},
    {13, QT_TRANSLATE_NOOP("TradeTexts", "可用维持保证金：")},
    {14, QT_TRANSLATE_NOOP("TradeTexts", "已用维持保证金：")},
    {15, QT_TRANSLATE_NOOP("TradeTexts", "购 买 力：")},
    {16, QT_TRANSLATE_NOOP("TradeTexts", "冻结资金：")},
    {17, QT_TRANSLATE_NOOP("TradeTexts", "股票抵押额：")},
    {18, QT_TRANSLATE_NOOP("TradeTexts", "持仓盈亏：")},
    {19, QT_TRANSLATE_NOOP("TradeTexts", "欠\u3000\u3000款：")},
    {20, QT_TRANSLATE_NOOP("TradeTexts", "是否有欠款：")},
};

// Account kind to keys of AccountFieldNames, in list order. Kinds 0 and 1 differ only in the
// position profit (18), which kind 1 has after the securities value.
const TradeFieldLists AccountFieldsByBroker = {
    {0, {3, 4, 15, 9, 16, 17, 19}},
    {1, {3, 4, 18, 15, 9, 16, 17, 19}},
    {2, {0, 3, 5, 6, 10, 15, 18, 20}},
    {3, {3, 7, 18, 8, 9, 11, 14, 13}},
};

// Keys are those of AccountFieldNames. Two entries depend on each other: stock worth 10000 at a
// ratio of 60% gives a collateral value (17) of 6000, and with 10000 of available cash (9) the
// buying power (15) is 16000. The position profit (18) has no tip here although kind 1 lists that
// field.
const TradeTextTable AssetTipsStandard = {
    {4, Paragraph22(QT_TRANSLATE_NOOP("TradeTexts", "您账户持仓中股票的市值总和。"))},
    {15, Paragraph22(QT_TRANSLATE_NOOP(
             "TradeTexts", "一般情况下，购买力=可用现金+股票抵押额（现金账户股票抵押额为0）。"))},
    {9, Paragraph22(QT_TRANSLATE_NOOP(
            "TradeTexts", "您当前账户中剩余的可用于交易的资金。可用现金为负时表示您当前账户存在欠款。"))},
    {16, Paragraph22(QT_TRANSLATE_NOOP("TradeTexts", "委托冻结资金+IPO 冻结资金。"))},
    {17, Paragraph22(QT_TRANSLATE_NOOP(
             "TradeTexts",
             "股票抵押额=∑持有可抵押股票市值*该股票抵押率。"
             "表示您持有的各个股票按照抵押率计算出来的抵押额总和，股票抵押额的大小决定了您可借融资额的多少。"))},
    {19, Paragraph22(QT_TRANSLATE_NOOP(
             "TradeTexts",
             "您账户的欠款金额，包含融资借入的资金额、已扣除的融资利息、已扣除但不足缴纳的手续费等。<br/>"
             "注：实际欠款请以日结单数据为准。"))},
    {0, Paragraph22(QT_TRANSLATE_NOOP(
            "TradeTexts",
            "分为安全、低风险和高风险，低风险和高风险的时候如果不追加资金或卖出股票，就存在被强制减仓、平仓风险。"))},
};

// Covers the fields of kind 2 except close-out risk (0) and whether there is a debt (20), so a
// lookup must allow for a missing tip.
const TradeTextTable AssetTipsIB = {
    {3, Paragraph22(QT_TRANSLATE_NOOP("TradeTexts", "按照当前货币的账户净资产，包括多头市值、空头市值、现金和应计利息。"))},
    {5, Paragraph22(QT_TRANSLATE_NOOP("TradeTexts", "按照当前货币的多头持仓市值之和。"))},
    {6, Paragraph22(QT_TRANSLATE_NOOP("TradeTexts", "按照当前货币的空头持仓市值之和。"))},
    {10, Paragraph22(QT_TRANSLATE_NOOP("TradeTexts", "按照当前货币的现金总额。"))},
    {15, Paragraph22(QT_TRANSLATE_NOOP(
             "TradeTexts", "按照当前货币，客户可以使用的最大购买力。针对不同股票的实际购买力，可能小于该值。"))},
    {18, Paragraph22(QT_TRANSLATE_NOOP("TradeTexts", "按照当前货币的持仓的总盈亏。"))},
};

// The risk value (1) is used maintenance margin (14) divided by the sum of available (13) and
// used. With 30 used and 70 available it is 30%; with 110 used and -10 available it is 110%, past
// the limit the text names. Entries 3 and 8 carry two paragraphs of their own, the second in grey
// for the note, and so bypass the helper.
const TradeTextTable AssetTipsST = {
    {0, Paragraph22(QT_TRANSLATE_NOOP(
            "TradeTexts",
            "平仓风险指账户被强制平仓的风险。<br/>"
            "平仓风险分为安全、高风险、极高风险三个等级，风控值越高，账户平仓风险等级越高。<br/>"
            "持仓股价大幅波动（多头持仓跌幅过大或空头持仓涨幅过大）或券商调整持仓股票的融资杠杆等情况均可能导致平仓风险等级提高。<br/>"
            "当账户持有保证金产品空头持仓时，即使账户平仓风险等级为安全，也可能由于保证金产品被召回而导致该持仓被强制平仓。"))},
    {1, Paragraph22(QT_TRANSLATE_NOOP(
            "TradeTexts",
            "盛宝账户使用“保证金使用率”作为风控值，保证金使用率 = 已用维持保证金 / (可用维持保证金 + 已用维持保证金)。<br/>"
            "风控值越高，账户被平仓风险越高。若风控值高于100%，账户将可能被平仓。"))},
    {2, RuledParagraph22(QT_TRANSLATE_NOOP("TradeTexts", "当触发到强制平仓的条件时，账户中所有保证金产品的持仓会被强制平仓。"))},
    {3, QT_TRANSLATE_NOOP(
            "TradeTexts",
            "<p style='line-height:22px;margin:0px;'>净资产 = 股票市值 + 可用现金 + 衍生品合约盈亏。<br/>"
            "衍生品合约盈亏 = 衍生品合约持仓盈亏 + 当日已平仓未结算的金额。</p>"
            "<p style='line-height:22px;margin:0px;color:#61676B;'>"
            "注:购入衍生品合约无需支付相应现金(账户有足够资产作为保证金即可)，也不会实际持有标的资产(仅持有合约)，"
            "所以其市值不会计入净资产。</p>")},
    {18, Paragraph22(QT_TRANSLATE_NOOP("TradeTexts", "账户总持仓的盈亏之和，包括股票持仓盈亏和衍生品合约持仓盈亏。"))},
    {7, Paragraph22(QT_TRANSLATE_NOOP("TradeTexts", "持仓股票的总市值。"))},
    {8, QT_TRANSLATE_NOOP(
            "TradeTexts",
            "<p style='line-height:22px;margin:0px;'>衍生品合约盈亏包括衍生品合约持仓盈亏和当日已平仓未结算的金额。</p>"
            "<p style='line-height:22px;margin:0px;color:#61676B;'>"
            "当日平仓的衍生品合约所产生的盈亏，会在第二日12:00前(北京时间)完成结算后计入可用现金；"
            "恒指夜市平仓产生的盈亏，会在第三日12:00前(北京时间)完成结算后计入可用现金。</p>")},
    {9, Paragraph22(QT_TRANSLATE_NOOP(
            "TradeTexts",
            "可用于股票交易的金额。需注意：即使可用现金足够支付买入股票所需的金额，"
            "但若账户同时持有保证金产品，也可能由于该笔订单的成交引起账户可用保证金不足从而导致购买力不足。<br/>"
            "当日平仓保证金产品的已实现盈亏在日结后会计入可用现金。"))},
    {11, Paragraph22(QT_TRANSLATE_NOOP(
             "TradeTexts",
             "可作为保证金交易的资产值。当可用保证金≤0时，将无法建立新的保证金产品持仓，并且存在被强制平仓的风险。"))},
    {12, Paragraph22(QT_TRANSLATE_NOOP("TradeTexts", "当前已使用的保证金，持仓中有保证金产品即会使用保证金。"))},
    {14, Paragraph22(QT_TRANSLATE_NOOP(
             "TradeTexts", "已用维持保证金是当前账户保证金产品持仓所占用的维持保证金金额，用来计算风控值。"))},
    {13, Paragraph22(QT_TRANSLATE_NOOP(
             "TradeTexts", "可用维持保证金 = 账户总的保证金金额 - 已用维持保证金金额，用来计算风控值。"))},
};

// Holds pointers to the tables above: kinds 0 and 1 read the same one, so an edit to the standard
// tips changes both.
const TradeTextTablesByBroker AssetTipsByBroker = {
    {0, &AssetTipsStandard},
    {1, &AssetTipsStandard},
    {2, &AssetTipsIB},
    {3, &AssetTipsST},
};

// Which tips an explanation lists, and in which order. Each number listed has an entry in the tip
// table of its kind; keep it so when adding one. Close-out risk (0) comes last for kinds 0 and 1
// but first for kind 3.
const TradeFieldLists AssetExplainEntries = {
    {0, {4, 15, 9, 16, 17, 19, 0}},
    {1, {4, 15, 9, 16, 17, 19, 0}},
    {2, {3, 5, 6, 10, 15, 18}},
    {3, {0, 1, 2, 3, 7, 18, 8, 9, 11, 14, 13}},
};

// The list of kind 3 above cut in two: the risk entries 0 to 2, then the account figures. Joined,
// the two parts give that list again in the same order, so a change to one belongs in the other.
// The cut falls right after entry 2, whose tip ends with the horizontal rule.
const TradeFieldLists AssetExplainEntriesBySelector = {
    {0, {0, 1, 2}},
    {1, {3, 7, 18, 8, 9, 11, 14, 13}},
};

// A numbering of its own, not that of AccountFieldNames: available cash is 4 here but 9 there.
// Entry 3 holds a line break, so its label has to render rich text.
const TradeTextTable OrderFieldNames = {
    {0, QT_TRANSLATE_NOOP("TradeTexts", "限价盘：")},
    {1, QT_TRANSLATE_NOOP("TradeTexts", "市价盘：")},
    {2, QT_TRANSLATE_NOOP("TradeTexts", "竞价限价盘：")},
    {3, QT_TRANSLATE_NOOP("TradeTexts", "订单金额/<br/>订单金额(预估)：")},
    {4, QT_TRANSLATE_NOOP("TradeTexts", "可用现金：")},
    {5, QT_TRANSLATE_NOOP("TradeTexts", "可用保证金：")},
    {6, QT_TRANSLATE_NOOP("TradeTexts", "保证金变化(预估)：")},
    {7, QT_TRANSLATE_NOOP("TradeTexts", "持仓数量：")},
};

// Explains just the three order types, 0 to 2 of OrderFieldNames.
const TradeTextTable OrderTypeTipsIB = {
    {0, Paragraph22(QT_TRANSLATE_NOOP(
            "TradeTexts",
            "限价盘只可以指定价格配对，沽盘的输入价格不可低于最佳买入价（如有），而买盘的输入价格不可高于最佳沽出价（如有）。"))},
    {1, Paragraph22(QT_TRANSLATE_NOOP("TradeTexts", "市价盘不需要指定价格，按照目前的市场价格买入或者卖出。"))},
    {2, Paragraph22(QT_TRANSLATE_NOOP(
            "TradeTexts",
            "每交易日09:15前下单会参与当日竞价交易，未成交的订单将转为限价盘参与当日交易。09:15-09:30不能撤单。"))},
};

// Has no entry 2, the auction limit order. Entry 1 ends with a rule that parts the order types
// from the amounts. The margin change (6) is the available margin before the order minus that
// after it: 50000 before and 42000 after give 8000, positive because the order ties up more
// margin.
const TradeTextTable OrderTipsST = {
    {0, Paragraph22(QT_TRANSLATE_NOOP("TradeTexts", "订单类型的一种，下单限价盘需指定交易价格和交易数量。"))},
    {1, RuledParagraph22(QT_TRANSLATE_NOOP(
            "TradeTexts",
            "订单类型的一种，下单市价盘无需指定交易价格，仅需指定交易数量。"
            "市价盘以目前的市场价格买入或者卖出，不能保证较好的执行价格。市场快速变动的时候，市价盘订单可能以超出预期的价格成交。"))},
    {3, Paragraph22(QT_TRANSLATE_NOOP(
            "TradeTexts",
            "订单金额=交易价格*交易股数。<br/>"
            "市价盘订单，由于交易价格不确定，使用最新价预估订单金额，市场快速变动的时候，市价盘订单实际成交金额可能与预估金额出现较大偏离。"))},
    {4, Paragraph22(QT_TRANSLATE_NOOP(
            "TradeTexts",
            "可用于股票交易的金额。需注意：即使可用现金足够支付买入股票所需的金额，"
            "但若账户同时持有保证金产品，也可能由于该笔订单的成交引起账户可用保证金不足从而导致购买力不足。"))},
    {5, Paragraph22(QT_TRANSLATE_NOOP(
            "TradeTexts",
            "可作为保证金交易的资产值。当可用保证金为0时，将无法建立新的保证金产品持仓，并且存在被强制平仓的风险。"))},
    {6, Paragraph22(QT_TRANSLATE_NOOP(
            "TradeTexts",
            "保证金变化（预估）≈ 当前可用保证金 – 交易后可用保证金。<br/>"
            "若保证金变化（预估）为正数，表示这笔订单会增加保证金使用金额；反之，表示这笔订单会释放保证金使用金额。"))},
    {7, Paragraph22(QT_TRANSLATE_NOOP(
            "TradeTexts",
            "表示持有该金融产品的数量。<br/>"
            "当持有衍生品合约空头持仓时，持仓数量为负数。此时再卖出该差价合约，则为空头加仓；买入则为买入回补。"))},
};

// Kinds 0 and 1 have no table, so a lookup must be ready to find none.
const TradeTextTablesByBroker QuoteTypeTipsByBroker = {
    {2, &OrderTypeTipsIB},
    {3, &OrderTipsST},
};

// Needs the same kinds as QuoteTypeTipsByBroker and numbers present in their tables; hence kind 3
// skips 2.
const TradeFieldLists QuoteTypeExplainEntries = {
    {2, {0, 1, 2}},
    {3, {0, 1, 3, 4, 5, 6, 7}},
};

// Keyed by risk level, with the levels of RiskLevelNames. Levels 2 and 3 share one wording, so
// only the level name tells them apart. Level 1 means safe now, with a warning about the overnight
// check.
const TradeTextTable RiskTipsIB = {
    {0, Paragraph20(QT_TRANSLATE_NOOP("TradeTexts", "您的账户暂无平仓风险。"))},
    {1, Paragraph20(QT_TRANSLATE_NOOP(
            "TradeTexts", "您的账户暂无平仓风险，但若美东时间15:50-17:20隔夜风控值仍小于0，届时账户可能被平仓。"))},
    {2, Paragraph20(QT_TRANSLATE_NOOP("TradeTexts", "您的账户日内风控值过低，请注意持仓的股价波动，以防被强制平仓。"))},
    {3, Paragraph20(QT_TRANSLATE_NOOP("TradeTexts", "您的账户日内风控值过低，请注意持仓的股价波动，以防被强制平仓。"))},
};

// Level 1 (safe, at risk overnight) never occurs for the ST account: its tip is empty.
const TradeTextTable RiskTipsST = {
    {0, Paragraph20(QT_TRANSLATE_NOOP("TradeTexts", "您的账户暂无平仓风险。"))},
    {1, QString()},
    {2, Paragraph20(QT_TRANSLATE_NOOP(
            "TradeTexts", "您的账户风控值过高，请注意持仓的股价波动，以防保证金产品持仓被强制平仓。"))},
    {3, Paragraph20(QT_TRANSLATE_NOOP(
            "TradeTexts", "您的账户风控值过高，请注意持仓的股价波动，以防保证金产品持仓被强制平仓。"))},
};

// Risk tips exist for kinds 2 and 3 alone; the other kinds have no entry, not an empty table.
const TradeTextTablesByBroker RiskTipsByBroker = {
    {2, &RiskTipsIB},
    {3, &RiskTipsST},
};

// Levels rise with the danger, from safe (0) to extremely high (3). A new level needs a text in
// both risk tip tables as well.
const TradeTextTable RiskLevelNames = {
    {0, QT_TRANSLATE_NOOP("TradeTexts", "安全")},
    {1, QT_TRANSLATE_NOOP("TradeTexts", "安全(隔夜有风险)")},
    {2, QT_TRANSLATE_NOOP("TradeTexts", "高风险")},
    {3, QT_TRANSLATE_NOOP("TradeTexts", "极高风险")},
};

// 0 is a subscription paid in cash, 1 one with financing.
const TradeTextTable SubscriptionTypeNames = {
    {0, QT_TRANSLATE_NOOP("TradeTexts", "现金认购")},
    {1, QT_TRANSLATE_NOOP("TradeTexts", "融资认购")},
};
// An alias for the same table, so both names always give the same text.
const TradeTextTable& SubscribeMethodText = SubscriptionTypeNames;


// 0 is a cash account, 1 a margin account. These are not the account kinds that key the tables by
// broker, although the numbers overlap.
const TradeTextTable AccountTypeNames = {
    {0, QT_TRANSLATE_NOOP("TradeTexts", "现金账户")},
    {1, QT_TRANSLATE_NOOP("TradeTexts", "保证金账户")},
};
