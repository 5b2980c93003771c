// The instrument-list replies: what each reads from a reply, what it skips, where it
// files it, and which later reply may replace what it filed.
#include "CReqChoiceETF.h"
#include "CReqGetInfo.h"
#include "CReqGetList.h"
#include "CReqMarginList.h"
#include "CReqQHList.h"
#include "CReqRiskStockList.h"
#include "CReqSelectLists.h"
#include "CReqStockNames.h"
#include "CRspChoiceETF.h"
#include "CRspGetInfo.h"
#include "CRspGetList.h"
#include "CRspMarginList.h"
#include "CRspQHList.h"
#include "CRspRiskStockList.h"
#include "CRspSelectLists.h"
#include "CRspStockNames.h"
#include "RefDataLoopback.h"
#include "ReplyText.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using ReplyText::Fixture;
using ReplyText::Line;
using ReplyText::Lines;
using Center = CHttpQuoteDataCenter;

// Turns each row into one line of name=value pairs in a fixed field order, so that a whole store
// can be compared as text. As the expected lines show, an empty text field leaves no trace, while
// active and is_etf are printed even at 0. A row whose reply has no active reads back as
// "active=-0.1".
Lines Describe(const std::vector<CRspGetList::StHgtSgt>& rows)
{
    Lines lines;
    for (const CRspGetList::StHgtSgt& r : rows) {
        lines.push_back(Line()("id", r.id)("symbol", r.symbol)("display", r.display)("name", r.name)(
            "name_en", r.name_en)("exchange", r.exchange)("market", r.market)("active", r.active)(
            "trade_able", r.trade_able)("is_etf", r.is_etf)("level", r.level)("ei", r.ei)("updated_time",
                                                                                          r.updated_time));
    }
    return lines;
}

// Returns a single Line, not Lines, so that the row builders can splice the icon's fields into
// their own line. An icon into which nothing was read adds no text, which is how the cases see
// that an icon that is no object was skipped.
Line Describe(const CRspSelectLists::StIcon& icon)
{
    return Line()("icon.level", icon.level)("icon.loan_percent", icon.loan_percent);
}

Lines Describe(const std::vector<CRspSelectLists::StSelectStock>& rows)
{
    Lines lines;
    for (const CRspSelectLists::StSelectStock& r : rows) {
        // The icon's fields go between level and ei. Lines are compared as whole strings, so
        // changing this order means changing the expected texts too.
        lines.push_back(Line()("symbol", r.symbol)("name", r.name)("exchange", r.exchange)("market", r.market)(
            "level", r.level)(Describe(r.icon))("ei", r.ei)("trade_able", r.trade_able));
    }
    return lines;
}

// A template because the choice-ETF rows and the risk-stock rows are separate types with the same
// seven fields. Callers put the row's map key in front of the result.
template <class Row>
Line DescribeEtfLike(const Row& r)
{
    return Line()("symbol", r.symbol)("name", r.name)("exchange", r.exchange)("market", r.market)(
        "name_en", r.name_en)("level", r.level)("ei", r.ei);
}

// One reply family case: the calls made in order (each answered with its body), and the
// store as read afterwards.
struct ReplyCase
{
    // Names the failing case in the test output, through SCOPED_TRACE.
    const char* label;
    // The key under which Answered serves the bodies. It has to belong to the request that ask
    // returns, or the bodies would not be the answer to it.
    const char* apiKey;
    // One request is sent per body, in this order and to the same center, so a second body tests
    // what a later reply replaces and what it leaves alone.
    std::vector<QByteArray> bodies;
    // Called afresh for each body, so it sets the request's parameters every time. It returns the
    // request unsent; Answered does the sending.
    std::function<CHttpRequest&(Center&)> ask;
    // Runs once, after the last body, so the states between replies are not compared.
    std::function<Lines(const Center&)> read;
    // Compared as a whole: the order of the lines counts, and a surplus line fails the case.
    Lines expected;
};

// There are no parameters to set, because these rows are filed by their own exchange and
// trade_able text, not by anything in the request.
CHttpRequest& AskGetList(Center& c)
{
    return c.RequestGetList();
}

Lines AllGetList(const Center& c)
{
    // The value -1 is neither of the two named selectors and stands for both. The result runs
    // through the keys in a fixed order: SHA "0", SHA "1", SZA "0", SZA "1".
    return Describe(c.GetGetList().lock()->GetGetList(GetList::ALL, GetList::TradeAble(-1)));
}

CHttpRequest& AskMargin(Center& c, const char* exchange)
{
    auto& r = c.RequestMarginList();
    // The reply is filed under this exchange, not under that of its rows: 600036 carries no
    // exchange and is still found under "SHA".
    r.m_strExchange = exchange;
    return r;
}

Lines Margin(const Center& c, const char* exchange)
{
    const auto reply = c.GetMarginList().lock();
    // The first line tells an empty list that was filed from one that was never filed, since both
    // give no rows. A reply with "list":[] reads back as just "filed".
    Lines lines{reply->HasMarginList(exchange) ? "filed" : "not filed"};
    for (const CRspMarginList::StMargin& r : reply->GetMarginList(exchange)) {
        lines.push_back(Line()("symbol", r.symbol)("exchange", r.exchange)("market", r.market)("name", r.name)(
            "level", r.level)("loan_percent", r.loan_percent)("ei", r.ei));
    }
    return lines;
}

CHttpRequest& AskSelect(Center& c, int type)
{
    auto& r = c.RequestSelectLists();
    // The type becomes the key of the stored rows, so Select must be given the same number to find
    // them.
    r.m_nType = type;
    return r;
}

Lines Select(const Center& c, int type)
{
    const auto reply = c.GetSelectLists().lock();
    // The hash goes first and is written even when there are no rows. It is kept apart from the
    // rows: a later reply without a hash replaces the rows but leaves the old hash standing.
    Lines lines{"hash " + reply->m_hash};
    const Lines rows = Describe(reply->GetSelectLists(type));
    lines.insert(lines.end(), rows.begin(), rows.end());
    return lines;
}

// Walks the whole map rather than one selector, so rows filed under a wrong selector would show up
// as extra lines. With selector 2, a row reads "2: symbol=03033".
Lines Etf(const Center& c)
{
    Lines lines;
    for (const auto& [selector, rows] : c.GetChoiceETF().lock()->m_mapETF) {
        for (const CRspChoiceETF::StChoiceETF& r : rows)
            lines.push_back(Line(std::to_string(selector) + ":")(DescribeEtfLike(r)));
    }
    return lines;
}

// The key is the market followed by the symbol, so the same code in two markets stays two entries,
// such as "CN600001" and "US600001". Printing the key beside the fields checks both.
Lines Risk(const Center& c)
{
    Lines lines;
    for (const auto& [key, r] : c.GetRiskStockList().lock()->GetRiskStockList())
        lines.push_back(Line(key + ":")(DescribeEtfLike(r)));
    return lines;
}

CHttpRequest& AskNames(Center& c)
{
    auto& r = c.RequestStockNames();
    // The symbols asked for do not limit what is filed: the fixture's reply also leaves an entry
    // "EMPTY", which is not in this list.
    r.m_vecSymbol = {"00700", "AAPL"};
    return r;
}

Lines Names(const Center& c)
{
    Lines lines;
    // Joined by hand instead of through Line, so that a name that is present but empty still
    // shows, as "EMPTY=".
    for (const auto& [code, name] : c.GetStockNames().lock()->m_mapNames)
        lines.push_back(code + "=" + name);
    return lines;
}

CHttpRequest& AskInfo(Center& c)
{
    auto& r = c.RequestGetInfo();
    r.m_vecSymbol = {"00700", "AAPL"};
    return r;
}

// Each line starts with the map key, taken from the member name in the reply's list object, and
// then gives the row's own symbol. Here the icon comes last, unlike in the select rows.
Lines Info(const Center& c)
{
    Lines lines;
    for (const auto& [code, r] : c.GetGetInfo().lock()->m_mapInfo) {
        lines.push_back(Line(code + ":")("symbol", r.symbol)("name", r.name)("exchange", r.exchange)(
            "market", r.market)("level", r.level)("ei", r.ei)("trade_able", r.trade_able)(Describe(r.icon)));
    }
    return lines;
}

// The rows sit in a plain vector without a key, so each reply stands for the whole list: one
// without a list leaves nothing, whereas the instrument list keeps its rows after the same "{}"
// body.
Lines Futures(const Center& c)
{
    Lines lines;
    for (const CRspQHList::StQH& r : c.GetQHList().lock()->m_vecQH) {
        lines.push_back(Line()("symbol", r.symbol)("name", r.name)("market", r.market)("exchange", r.exchange)(
            "derivative_type", r.derivative_type)("future_type", r.future_type));
    }
    return lines;
}

// Wraps a piece of JSON as the data member of a reply with status 0. The text is pasted in
// unquoted, so it must be valid JSON itself: "{}" becomes {"status":0,"data":{}}.
QByteArray Data(const QByteArray& data)
{
    return R"({"status":0,"data":)" + data + "}";
}

const std::vector<ReplyCase>& ListCases()
{
    // Static, so the table is built and the fixtures are read once, on the first call, and the
    // returned reference stays valid afterwards.
    static const std::vector<ReplyCase> cases = {
        {"getlist: keys by exchange and trade-able text, active and is_etf", "getlist", {Fixture("getlist.json")},
         AskGetList, AllGetList,
         {
             "symbol=600001 exchange=SHA active=0 trade_able=0 is_etf=0",
             "id=1 symbol=600000 display=600000.SH name=浦发银行 name_en=SPDB exchange=SHA market=CN active=1 "
             "trade_able=1 is_etf=0 level=1 ei=3 updated_time=2024-05-02",
             "symbol=510300 exchange=SHA active=12.5 trade_able=1 is_etf=1",
             "symbol=000002 exchange=SZA active=-0.1 trade_able=0 is_etf=0",
             "symbol=000001 exchange=SZA active=-0.1 trade_able=1 is_etf=0",
             "exchange=SZA active=-35 trade_able=1 is_etf=0",
         }},
        {"getlist: a later reply replaces the keys it carries and keeps the others", "getlist",
         {Fixture("getlist.json"), Data(R"({"list":[{"symbol":"600003","exchange":"SHA","trade_able":"0"}]})")},
         AskGetList, [](const Center& c) { return Describe(c.GetGetList().lock()->GetGetList(GetList::SHA,
                                                                                               GetList::TradeAble(-1))); },
         {
             "symbol=600003 exchange=SHA active=-0.1 trade_able=0 is_etf=0",
             "id=1 symbol=600000 display=600000.SH name=浦发银行 name_en=SPDB exchange=SHA market=CN active=1 "
             "trade_able=1 is_etf=0 level=1 ei=3 updated_time=2024-05-02",
             "symbol=510300 exchange=SHA active=12.5 trade_able=1 is_etf=1",
         }},
        {"getlist: a list that is no array changes nothing", "getlist",
         {Fixture("getlist.json"), Data(R"({"list":{"symbol":"600003"}})"), Data("{}")}, AskGetList,
         [](const Center& c) { return Describe(c.GetGetList().lock()->GetGetList(GetList::SHA, GetList::NOT_TRADE_ABLE)); },
         {"symbol=600001 exchange=SHA active=0 trade_able=0 is_etf=0"}},
        {"margin: the rows of every group that is an object with a list", "marginList", {Fixture("margin_list.json")},
         [](Center& c) -> CHttpRequest& { return AskMargin(c, "SHA"); },
         [](const Center& c) {
             Lines lines = Margin(c, "SHA");
             // Only "SHA" was asked for. The first line for "SZA" must therefore be "not filed",
             // which shows that the reply did not spill into another exchange.
             lines.push_back(Margin(c, "SZA").front());
             return lines;
         },
         {
             "filed",
             "symbol=600000 exchange=SHA market=CN name=浦发银行 level=1 loan_percent=50 ei=3",
             "symbol=600036",
             "symbol=601318 exchange=SHA",
             "not filed",
         }},
        {"margin: an empty list is filed", "marginList",
         {Data(R"({"list":[]})")}, [](Center& c) -> CHttpRequest& { return AskMargin(c, "SZA"); },
         [](const Center& c) { return Margin(c, "SZA"); }, {"filed"}},
        {"select: hash, and the icon only from an object", "selectlists", {Fixture("select_lists.json")},
         [](Center& c) -> CHttpRequest& { return AskSelect(c, 2); },
         [](const Center& c) {
             Lines lines = Select(c, 2);
             // The request was for type 2, so type 1 must still be empty. Asking for a type that
             // was never filed gives an empty list.
             lines.push_back("type 1: " + std::to_string(c.GetSelectLists().lock()->GetSelectLists(1).size()));
             return lines;
         },
         {
             "hash h-20240502",
             "symbol=00700 name=腾讯控股 exchange=HKEX market=HK level=2 icon.level=A icon.loan_percent=70 ei=1 "
             "trade_able=1",
             "symbol=AAPL",
             "symbol=TSLA",
             "symbol=BABA icon.loan_percent=30",
             "type 1: 0",
         }},
        {"select: a reply without hash keeps the last one", "selectlists",
         {Fixture("select_lists.json"), Data(R"({"list":[{"symbol":"MSFT"}]})")},
         [](Center& c) -> CHttpRequest& { return AskSelect(c, 2); }, [](const Center& c) { return Select(c, 2); },
         {"hash h-20240502", "symbol=MSFT"}},
        {"etf: under the request's selector", "choiceetf", {Fixture("choice_etf.json")},
         [](Center& c) -> CHttpRequest& {
             auto& r = c.RequestChoiceETF();
             // The selector is a parameter of the request and is absent from the rows, yet it
             // comes back as the "2:" in front of each expected line.
             r.m_nExchange = 2;
             return r;
         },
         Etf,
         {
             "2: symbol=02800 name=盈富基金 exchange=HKEX market=HK name_en=TraHK level=2 ei=1",
             "2: symbol=03033",
         }},
        {"risk: market and symbol, the first row of a key within a reply", "riskstocklist",
         {Fixture("risk_stock_list.json")}, [](Center& c) -> CHttpRequest& { return c.RequestRiskStockList(); }, Risk,
         {
             "CN000004: symbol=000004 market=CN",
             "CN600001: symbol=600001 name=ST甲 exchange=SHA market=CN name_en=ST A level=1 ei=3",
             "US600001: symbol=600001 name=same code elsewhere market=US",
         }},
        {"names: string members of the list object", "names", {Fixture("stock_names.json")}, AskNames, Names,
         {"00700=腾讯控股", "AAPL=Apple", "EMPTY="}},
        {"names: a list that is an array changes nothing", "names",
         {Fixture("stock_names.json"), Data(R"({"list":[{"00700":"x"}]})")}, AskNames, Names,
         {"00700=腾讯控股", "AAPL=Apple", "EMPTY="}},
        {"get_info: object members of the list object, the icon only from an object", "get_info",
         {Fixture("get_info.json")}, AskInfo, Info,
         {
             "00700: symbol=00700 name=腾讯控股 exchange=HKEX market=HK level=2 ei=1 trade_able=1 icon.level=A "
             "icon.loan_percent=70",
             "AAPL: symbol=AAPL",
         }},
        {"get_info: a list that is an array changes nothing", "get_info", {Data(R"({"list":[{"symbol":"x"}]})")},
         AskInfo, Info, {}},
        {"futures: rows in order", "qhlist", {Fixture("qh_list.json")},
         [](Center& c) -> CHttpRequest& { return c.RequestQHList(); }, Futures,
         {
             "symbol=HSI2406 name=恒指2406 market=HKFE exchange=HKFE derivative_type=F future_type=index",
             "symbol=MHI2406",
         }},
        {"futures: a reply without a list empties them", "qhlist", {Fixture("qh_list.json"), Data("{}")},
         [](Center& c) -> CHttpRequest& { return c.RequestQHList(); }, Futures, {}},
    };
    return cases;
}

// Plays one case from start to end and returns the store as text. The checks inside are EXPECT,
// not ASSERT, because a fatal assertion can't be used in a function that returns a value.
Lines Answered(const ReplyCase& c)
{
    // A new loopback and center for each case, so nothing filed by one case is seen by the next;
    // within a case the bodies share it.
    RefDataTest::CenterLoopback loopback;
    for (const QByteArray& body : c.bodies) {
        // The body must be set before the request goes out, since each turn of the loop answers
        // with a different one.
        loopback.Serve(c.apiKey, body);
        const RefDataTest::Outcome outcome = RefDataTest::Send(c.ask(*loopback.center));
        EXPECT_TRUE(outcome.ended);
        // Holds for the replies with an unusable list too: they end without an error and merely
        // change nothing in the store.
        EXPECT_EQ(outcome.code, 0) << outcome.message;
    }
    return c.read(*loopback.center);
}

TEST(ListReplies, EachReadsItsRowsAndFilesThemUnderItsKey)
{
    for (const ReplyCase& c : ListCases()) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(Answered(c), c.expected);
    }
}

// The instrument list's keys for each pair of selectors, over a store that holds all
// four keys and over one that holds only "SHA" with "1".
TEST(ListReplies, GetListGettersGatherTheKeysOfTheirSelectors)
{
    using GetList::ALL;
    using GetList::SHA;
    using GetList::SZA;
    // Selects both keys of an exchange, with the "0" rows ahead of the "1" rows. The table also
    // tries 7, which acts the same way.
    const GetList::TradeAble either = GetList::TradeAble(-1);
    const GetList::TradeAble no = GetList::NOT_TRADE_ABLE;
    const GetList::TradeAble yes = GetList::TRADE_ABLE;
    const struct
    {
        GetList::Exchange exchange;
        GetList::TradeAble tradeAble;
        // The empty string at the end of some lists is a real row: the fixture's last SZA row has
        // no symbol. With ALL the trade-able selector is ignored, so asking for "no" still gives
        // 600000, whose trade_able is 1.
        std::vector<std::string> full;  // symbols, in order, over the full store
        bool fullHas;
        std::vector<std::string> partial; // ... over the store of "SHA" "1" only
        // True only if every key the selectors cover is filed, while the getter returns whatever
        // there is. For SHA with either value, the partial store yields 600009 but has no SHA "0"
        // key, so the answer is false; for SHA with "yes" it is true.
        bool partialHas;
    } cases[] = {
        {ALL, either, {"600001", "600000", "510300", "000002", "000001", ""}, true, {"600009"}, false},
        {ALL, no, {"600001", "600000", "510300", "000002", "000001", ""}, true, {"600009"}, false},
        {SHA, no, {"600001"}, true, {}, false},
        {SHA, yes, {"600000", "510300"}, true, {"600009"}, true},
        {SHA, either, {"600001", "600000", "510300"}, true, {"600009"}, false},
        {SZA, yes, {"000001", ""}, true, {}, false},
        {SZA, GetList::TradeAble(7), {"000002", "000001", ""}, true, {}, false},
        {GetList::Exchange(2), yes, {}, false, {}, false},
    };

    RefDataTest::CenterLoopback full;
    full.Serve("getlist", Fixture("getlist.json"));
    // An ASSERT, because without a finished reply the comparisons below would have nothing to
    // read.
    ASSERT_TRUE(RefDataTest::Send(full.center->RequestGetList()).ended);
    // A second center with its own store, so that the full store's four keys cannot leak into the
    // partial one.
    RefDataTest::CenterLoopback partial;
    partial.Serve("getlist", Data(R"({"list":[{"symbol":"600009","exchange":"SHA","trade_able":"1"}]})"));
    ASSERT_TRUE(RefDataTest::Send(partial.center->RequestGetList()).ended);

    // Reduces rows to their symbols but keeps their order, which is what shows the order in which
    // the keys were gathered.
    const auto symbols = [](const std::vector<CRspGetList::StHgtSgt>& rows) {
        std::vector<std::string> out;
        for (const CRspGetList::StHgtSgt& row : rows)
            out.push_back(row.symbol);
        return out;
    };
    // Locked once and held in locals, so both replies stay alive while all the cases read them.
    const auto fullReply = full.center->GetGetList().lock();
    const auto partialReply = partial.center->GetGetList().lock();
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "exchange " << c.exchange << ", trade-able " << c.tradeAble);
        EXPECT_EQ(symbols(fullReply->GetGetList(c.exchange, c.tradeAble)), c.full);
        EXPECT_EQ(fullReply->HasGetList(c.exchange, c.tradeAble), c.fullHas);
        EXPECT_EQ(symbols(partialReply->GetGetList(c.exchange, c.tradeAble)), c.partial);
        EXPECT_EQ(partialReply->HasGetList(c.exchange, c.tradeAble), c.partialHas);
    }
}

} // namespace
