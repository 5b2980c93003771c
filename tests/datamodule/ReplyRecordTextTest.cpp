// Golden texts of the reply records and replies.

#include "ReplyObjectFixtures.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <functional>

using namespace ReplyFixtures;

namespace {

// The text is a function, so a record is built when its test runs and not while the table below is
// initialised at program start.
struct RecordTextCase
{
    const char* name;
    std::function<QString()> text;
    // UTF-8 bytes, decoded by the test before comparing.
    const char* expected;
};

// Lets GoogleTest print a case by its name. Without it, the report would show the raw bytes of the
// struct. It must stay in the same namespace as the struct to be found.
std::ostream& operator<<(std::ostream& out, const RecordTextCase& c)
{
    return out << c.name;
}

class RecordText : public testing::TestWithParam<RecordTextCase>
{
};

// Compares the whole text, so label wording, field order, number format and line ends are all
// fixed by the table.
TEST_P(RecordText, MatchesGoldenText)
{
    EXPECT_EQ(GetParam().text(), QString::fromUtf8(GetParam().expected));
}

// The comparison is exact. Floating-point values appear with at most six significant digits, as in
// 1.23457e+06, while integers keep every digit: 9007199254740993 would come out differently if it
// passed through a double. Each list element is followed by a comma, so a filled list ends with
// one and an empty list leaves nothing after its label. A field added to a record's text needs a
// line here too.
const RecordTextCase kFilledRecords[] = {
    {"Dyna", [] { return VornQtDataModuleQuoteResponseDynaContent(FilledDyna()).ToString(); },
     "交易日:20240102\n"
     "时间:1704162600\n"
     "最高价:12.88\n"
     "最低价:12.1\n"
     "最新价:12.5\n"
     "成交量:1200\n"
     "成交额:15234.5\n"
     "成交笔数:37\n"
     "申买价:12.4,12.3,\n"
     "申买量:300,500,800,\n"
     "申卖价:\n"
     "申卖量:100,\n"
     "当日均价:12.3457\n"
     "52周最高:18\n"
     "52周最低:9.75\n"
     "动态市盈率:-3.5\n"
     "订单标识,内、外、中性盘:2\n"
     "收盘价:12.2\n"
     "买价:12.4\n"
     "卖价:12.6\n"
     "换手率  最成交量/流通股本:1.2345e-05\n"
     "振幅 （最高价 -最低价）/昨收价:0.0642\n"
     "涨停价 昨收价 *（1 + 10%）:13.42\n"
     "跌停价 昨收价 *（1 - 10%）:10.98\n"
     "流通股本 (单位：万股):1.23457e+06\n"
     "总股本(单位：万股):2.5e+06\n"
     "流通市值:1.5e+10\n"
     "总市值:123456\n"
     "市净率:1.1\n"
     "量比:0.98\n"
     "委比:-12.5\n"
     "静态市盈率:15.2\n"
     "外盘 成交量:600\n"
     "内盘 成交量:550.5\n"
     "涨:12\n"
     "跌:7\n"
     "平:3\n"
     "当前成交量(用于明细):200\n"
     "现手:100\n"
     "年涨跌幅:-0.125\n"
     "最后交易日:20241231\n"
     "行权价:14\n"
     "合约方向:2\n"
     "街货量:9000000000\n"
     "发行量:10000000000\n"
     "换股比例:0.1\n"
     "收回价:11.5\n"
     "对冲值:0.45\n"
     "引申波幅:35.2\n"
     "合约到期日:2025-06-30\n"
     "持仓量:0\n"
     "本次结算价:12.45\n"},
    // The running totals are set but stay out of the text.
    {"KLine", [] { return VornQtDataModuleQuoteResponseKLineContent(FilledKLine()).ToString(); },
     "交易日:20240102\n"
     "时间:1704159000\n"
     "最高价:101.25\n"
     "开盘价:99.5\n"
     "最低价:98.125\n"
     "收盘价:100.75\n"
     "成交量:35000\n"
     "成交额:3.51235e+06\n"
     "成交笔数:812\n"},
    {"Min", [] { return VornQtDataModuleQuoteResponseMinContent(FilledMin()).ToString(); },
     "交易日:20240102\n"
     "时间:1704159060\n"
     "成交价:320.4\n"
     "成交量:1500000\n"
     "当前这一分钟的成交量:-200\n"
     "成交额:4.806e+08\n"
     "当前这一分钟的成交额:64080.3\n"
     "成交笔数:45\n"
     "内盘:700\n"
     "外盘:800\n"},
    {"Tick", [] { return VornQtDataModuleQuoteResponseTickContent(FilledTick()).ToString(); },
     "交易日:20240102\n"
     "序号:77001\n"
     "时间:1704159123\n"
     "成交价:0.355\n"
     "现量:4000\n"
     "性质:-1\n"},
    {"Statistics", [] { return VornQtDataModuleQuoteResponseStatisticsContent(FilledStatistics()).ToString(); },
     "交易日:20240102\n"
     "前一交易日:20231229\n"
     "昨结算价:4.5\n"
     "昨收盘价:4.48\n"
     "昨持仓量:120000\n"
     "昨虚实度:0.25\n"
     "今开盘价:4.5\n"
     "今收盘价:4.61\n"
     "涨停板价:4.93\n"
     "跌停板价:4.03\n"
     "本次结算价:4.6\n"
     "拆合股日期:2024-03-01\n"
     "原始比率:1\n"
     "目标比率:10\n"
     "-1拆,1合:-1\n"
     "除息日期:2024-05-20\n"
     "除息价格:0.088\n"},
    // Five bid levels and no asks.
    {"MMP", [] { return VornQtDataModuleQuoteResponseMMPContent(FilledMMP()).ToString(); },
     "交易日:20240102\n"
     "时间:1704159200\n"
     "申买价:10.02,10.01,10,9.99,9.98,\n"
     "申买量:1000,2000,3000,4000,5000,\n"
     "申卖价:\n"
     "申卖量:\n"},
    // A sequence number above the signed range, and lists of different lengths.
    {"Level2", [] { return VornQtDataModuleQuoteResponseLevel2Content(FilledLevel2()).ToString(); },
     "序号:18446744073709551610\n"
     "时间:1704159201\n"
     "申买价:5.5,\n"
     "申买量:100,200,\n"
     "申卖价:5.51,5.52,\n"
     "申卖量:300,\n"
     "交易日:20240102\n"},
    // More ids than names, an empty name, and a name holding a comma, all as they came.
    {"BrokerRow", [] { return VornQtDataModuleQuoteResponseBrokerRowContent(FilledBrokerRow()).ToString(); },
     "序号:42\n"
     "时间:1704159202\n"
     "买盘经济ID:1234,5678,9012,\n"
     "买盘经济Name:,高盛,\n"
     "卖盘经济ID:\n"
     "卖盘经济Name:Morgan, Stanley,\n"
     "交易日:20240102\n"},
    {"TradeTime",
     [] { return VornQtDataModuleQuoteResponseStaticContentTradeTimeInfo(FilledTradeTime()).ToString(); },
     "时区:8\n"
     "集合竞价:915\n"
     "交易时段:930,1200,1300,1600,\n"
     "尾盘收市:1610\n"},
    // The trade time text follows its label and its entry ends with an empty line.
    {"Static", [] { return VornQtDataModuleQuoteResponseStaticContent(FilledStatic()).ToString(); },
     "交易所代码:HKSE\n"
     "市场名称:香港联交所\n"
     "合约标识:00700\n"
     "合约名称:腾讯控股\n"
     "交易时间:时区:8\n"
     "集合竞价:915\n"
     "交易时段:930,1200,1300,1600,\n"
     "尾盘收市:1610\n"
     "\n"
     "交易品种:股票\n"
     "交易方式:T+0\n"
     "计价货币(1:人民币，2:美元，3:港币，4:台币):3\n"
     "计量类型(1:克, 2:盎司, 3:千克, 4:吨):0\n"
     "交易单位:100\n"
     "最小变动价位:0.2\n"
     "每日价格最大波动限制(百分比):0\n"
     "最小单笔报价量:100\n"
     "最大单笔报价量:3e+06\n"
     "最小交易单位:100\n"
     "最大交易单位:1e+07\n"
     "交易保证金:0.15\n"
     "清算方式:CCASS\n"
     "交割品种:\n"
     "交割方式:T+2\n"
     "交割时间:16:00\n"
     "合约交割月份:\n"
     "交割地点:香港\n"
     "交割期:2\n"
     "最后交易日:\n"
     "交割日期:20240104\n"
     "质量标准:\n"
     "交易手续费(万分比):2.5\n"
     "交割费:0\n"
     "上市时间:2004-06-16\n"
     "保证金比例(百分比):50\n"
     "开票方式:\n"
     "违约金比例:0.0005\n"
     "合约期限:\n"
     "延期补偿费收付日:\n"
     "延期补偿费率(万分比):1.5\n"
     "延期补偿费计算方式(1: 按每日计算，2：按总量计算):1\n"
     "最小交收申报量:0\n"
     "交收申报时间:\n"
     "中立仓申报时间:\n"
     "实物交收方式:\n"
     "价格位数:3\n"
     "最小交割单位:0\n"
     "过夜保管费:0.1\n"},
    {"InstrumentList",
     [] { return VornQtDataModuleQuoteResponseInstrumentListContent(FilledInstrumentList()).ToString(); },
     "合约:00700.HKSE\n"},
    {"HotInstru",
     [] { return VornQtDataModuleQuoteResponseInstrumentListHotInstruContentItem(FilledHotInstru()).ToString(); },
     "合约代码:09988\n"
     "市场名:HKSE\n"
     "合约名:阿里巴巴-SW\n"},
    {"InstStatus", [] { return VornQtDataModuleQuoteResponseInstStatusContent(FilledInstStatus()).ToString(); },
     "合约状态:6\n"},
    {"KLineIndicat", [] { return VornQtDataModuleQuoteResponseKLineIndicatContent(FilledKLineIndicat()).ToString(); },
     "K线指标类型:5\n"
     "时间:1704159000\n"
     "多空方向:2\n"
     "买卖操作:2\n"
     "价格:25.6\n"
     "止盈价格:23\n"
     "止损价格:26.35\n"
     "编号，用于去重:9007199254740993\n"
     "趋势信息:3\n"
     "加减仓:2\n"},
    {"Heartbeat", [] { return VornQtDataModuleQuoteResponseHeartbeatContent().ToString(); }, ""},
    {"StaticWithoutTradeTime",
     [] {
         // Works on a local copy of the filled fields, so only this case loses its trade time.
         auto fields = FilledStatic();
         fields.TradeTime = {};
         // section() counts from 0, so 3 to 5 are the contract name, the trade time and the
         // product kind. It drops the newline after the last of them, which is why the expected
         // text has none at its end. The trade time keeps its label, and no blank line follows it.
         return VornQtDataModuleQuoteResponseStaticContent(std::move(fields)).ToString().section('\n', 3, 5);
     },
     "合约名称:腾讯控股\n"
     "交易时间:\n"
     "交易品种:股票"},
};
// The lambda supplies the last part of the test name, as in
// FilledRecords/RecordText.MatchesGoldenText/Dyna. Names in the table must therefore be unique and
// made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(FilledRecords, RecordText, testing::ValuesIn(kFilledRecords),
                         [](const auto& info) { return std::string(info.param.name); });

// A default record prints every field, numbers as 0 and texts and lists empty.
struct DefaultTextCase
{
    const char* name;
    std::function<QString()> text;
    // The number of lines without the empty piece after the final newline. It catches a field that
    // vanishes from the text, which the check on values alone would miss.
    int lines;
};

std::ostream& operator<<(std::ostream& out, const DefaultTextCase& c)
{
    return out << c.name;
}

// A separate fixture, because its parameter type differs from that of the golden texts.
class DefaultRecordText : public testing::TestWithParam<DefaultTextCase>
{
};

TEST_P(DefaultRecordText, PrintsEveryFieldEmptyOrZero)
{
    const QString text = GetParam().text();
    // Has to hold before the next step, which cuts one character off the end on the assumption
    // that it is the newline.
    ASSERT_TRUE(text.endsWith('\n'));
    // Removing the final newline first keeps split() from adding an empty last entry. A blank line
    // inside the text would still be counted.
    const QStringList lines = text.chopped(1).split('\n');
    EXPECT_EQ(lines.size(), GetParam().lines);
    for (const QString& line : lines) {
        // Takes what follows the last colon, because some labels contain colons themselves. A
        // currency line that lists its codes as "1:", "2:" and so on still gives just "0".
        const QString value = line.section(':', -1);
        EXPECT_TRUE(value.isEmpty() || value == QLatin1String("0")) << line.toStdString();
    }
}

// A default static record has no trade time, so its label takes a single line and the total is 44.
INSTANTIATE_TEST_SUITE_P(
    DefaultRecords, DefaultRecordText,
    testing::Values(DefaultTextCase{"Dyna", [] { return VornQtDataModuleQuoteResponseDynaContent().ToString(); }, 52},
                    DefaultTextCase{"Static", [] { return VornQtDataModuleQuoteResponseStaticContent().ToString(); }, 44},
                    DefaultTextCase{"KLineIndicat",
                                    [] { return VornQtDataModuleQuoteResponseKLineIndicatContent().ToString(); }, 10}),
    [](const auto& info) { return std::string(info.param.name); });

// TEST registers this under the plain suite name RecordText, while the table cases run under
// FilledRecords/RecordText, so the two do not clash.
TEST(RecordText, StaticWithTradeTimeHas48Lines)
{
    const QString text = VornQtDataModuleQuoteResponseStaticContent(FilledStatic()).ToString();
    // Four more than the 44 lines of a default record. The trade time text ends four lines, the
    // first of them on the label's own line, and the entry then adds an empty one: five newlines
    // in place of one.
    EXPECT_EQ(text.count('\n'), 48);
}

// A counting record whose text names its position, to follow the reply text's blocks.
class NamedRecord : public VornQtDataModuleResponseQuoteContentBase
{
public:
    explicit NamedRecord(int n)
        : m_n(n)
    {
    }
    // Ends with a newline as the real record texts do, so the next block starts on its own line.
    QString ToString() const override { return QStringLiteral("r%1\n").arg(m_n); }

private:
    int m_n;
};

// With twelve records the text shows 12 down to 3 and leaves out 1 and 2. The count line still
// gives the full 12, and each heading gives the position in the whole list, not among the ten
// shown.
TEST(ReplyText, ShowsTheLastTenRecordsNewestFirst)
{
    VornQtDataModuleQuoteResponseTick reply;
    SetHeader(reply);
    // Counts from 1, so a record's own text matches the number in its heading: r12 stands under
    // heading 12.
    for (int n = 1; n <= 12; ++n)
        reply.AddContentItem(new NamedRecord(n));

    EXPECT_EQ(reply.ToString(), QString::fromUtf8("ReqID=10042\n"
                                                  "ErrorCode=-7\n"
                                                  "ErrorMsg=无数据\n"
                                                  "共12条\n"
                                                  "第12条:\nr12\n"
                                                  "第11条:\nr11\n"
                                                  "第10条:\nr10\n"
                                                  "第9条:\nr9\n"
                                                  "第8条:\nr8\n"
                                                  "第7条:\nr7\n"
                                                  "第6条:\nr6\n"
                                                  "第5条:\nr5\n"
                                                  "第4条:\nr4\n"
                                                  "第3条:\nr3\n"));
}

TEST(ReplyText, ShowsAllOfAShortListWithTheRecordTexts)
{
    VornQtDataModuleQuoteResponseInstStatus reply;
    // The largest unsigned 64-bit value. Printed through a signed type it would come out as -1.
    reply.SetReqID(18446744073709551615ULL);
    reply.AddContentItem(new VornQtDataModuleQuoteResponseInstStatusContent(FilledInstStatus(0)));
    // Added last, so it is shown first: status 3 from seed 1 comes before status 6 from seed 0.
    reply.AddContentItem(new VornQtDataModuleQuoteResponseInstStatusContent(FilledInstStatus(1)));

    EXPECT_EQ(reply.ToString(), QString::fromUtf8("ReqID=18446744073709551615\n"
                                                  "ErrorCode=0\n"
                                                  "ErrorMsg=\n"
                                                  "共2条\n"
                                                  "第2条:\n合约状态:3\n"
                                                  "第1条:\n合约状态:6\n"));
}

// The list's own part follows the common reply text. Contracts run newest first, but hot
// instruments are numbered from 1 in the order they were added.
TEST(ReplyText, InstrumentListAddsItsWindowAndEveryHotInstrument)
{
    FillableInstrumentList reply;
    SetHeader(reply);
    reply.AddContentItem(new VornQtDataModuleQuoteResponseInstrumentListContent(FilledInstrumentList(0)));
    reply.AddContentItem(new VornQtDataModuleQuoteResponseInstrumentListContent(FilledInstrumentList(1)));
    reply.SetLastUpdateTime(1704150000);
    // Only the end of the window is set. The start keeps its default and must still be printed as
    // 0.
    reply.SetEndID(49);
    reply.AddHotInstruContentItem(new VornQtDataModuleQuoteResponseInstrumentListHotInstruContentItem(FilledHotInstru(0)));
    reply.AddHotInstruContentItem(new VornQtDataModuleQuoteResponseInstrumentListHotInstruContentItem(FilledHotInstru(1)));

    EXPECT_EQ(reply.ToString(), QString::fromUtf8("ReqID=10042\n"
                                                  "ErrorCode=-7\n"
                                                  "ErrorMsg=无数据\n"
                                                  "共2条\n"
                                                  "第2条:\n合约:AAPL.NASDAQ\n"
                                                  "第1条:\n合约:00700.HKSE\n"
                                                  "最后更新时间:1704150000\n"
                                                  "开始位置:0\n"
                                                  "结束位置:49\n"
                                                  "热门合约共2条\n"
                                                  "热门合约第1条:\n"
                                                  "合约代码:09988\n市场名:HKSE\n合约名:阿里巴巴-SW\n"
                                                  "热门合约第2条:\n"
                                                  "合约代码:03690\n市场名:HKSE\n合约名:美团-W\n"));
}

} // namespace
