// The market, board and dividend replies: what each reads, where it files it, and how
// the dividends reply, which comes without the usual envelope, treats what it gets.
#include "CReqBoardList.h"
#include "CReqBoardStocks.h"
#include "CReqDividends.h"
#include "CReqMarketHome.h"
#include "CReqMarketLists.h"
#include "CRspBoardList.h"
#include "CRspBoardStocks.h"
#include "CRspDividends.h"
#include "CRspMarketHome.h"
#include "CRspMarketLists.h"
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

// Wraps a payload in the usual envelope with status 0. The payload is spliced in as it stands, so
// it must be valid JSON by itself: {"list":[]} becomes {"status":0,"data":{"list":[]}}.
QByteArray Data(const QByteArray& data)
{
    return R"({"status":0,"data":)" + data + "}";
}

// The updated time is the first line even when there are no rows, so a reply that empties the list
// still shows whether its time was taken. Expected texts name only the fields that hold something:
// a row without a name ends after its exchange, and a row with nothing in it is an empty line.
Lines Markets(const Center& c)
{
    const auto reply = c.GetMarketLists().lock();
    Lines lines{"updated " + reply->m_updatedTime};
    for (const CRspMarketLists::StMarket& m : reply->m_vecMarket)
        lines.push_back(Line()("exchange", m.exchange)("name", m.name));
    return lines;
}

// Only prepares the request; the test body sends it. The selector set here is the key under which
// the rows are later expected, so selector 1 comes out as "index 1:".
CHttpRequest& AskHome(Center& c, int selector)
{
    auto& r = c.RequestMarketHome();
    r.m_nExchange = selector;
    return r;
}

// Prints the index lists first and the market lists after them, each by ascending selector. A
// selector whose list is empty gives no line, so an empty stored list and an absent one look the
// same here.
Lines Home(const Center& c)
{
    const auto reply = c.GetMarketHome().lock();
    Lines lines;
    // The list name brings its own trailing space, so "index " and selector 0 make the head "index
    // 0:".
    const auto add = [&lines](const char* list, const std::map<int, std::vector<CRspMarketHome::StHome>>& store) {
        for (const auto& [selector, rows] : store) {
            for (const CRspMarketHome::StHome& r : rows) {
                lines.push_back(Line(list + std::to_string(selector) + ":")("symbol", r.symbol)("name", r.name)(
                    "upDown", r.upDown));
            }
        }
    };
    add("index ", reply->m_mapIndex);
    add("market ", reply->m_mapMarket);
    return lines;
}

// The type goes out with the request and is also the key under which Boards looks for the rows.
CHttpRequest& AskBoards(Center& c, int type)
{
    auto& r = c.RequestBoardList();
    r.m_nType = type;
    return r;
}

// The number at the head of each line is the type asked for, not the row's own board_type. The
// fixture's second row has no board_type and still prints as "4: board_name=芯片", which shows that
// rows are filed by the request.
Lines Boards(const Center& c, int type)
{
    Lines lines;
    for (const CRspBoardList::StBoard& b : c.GetBoardList().lock()->GetBoardList(type)) {
        lines.push_back(Line(std::to_string(type) + ":")("board_tag", b.board_tag)("board_status", b.board_status)(
            "board_name", b.board_name)("board_desc", b.board_desc)("updated_time", b.updated_time)(
            "board_code", b.board_code)("board_type", b.board_type)("market", b.market)("exchange", b.exchange)(
            "symbol", b.symbol));
    }
    return lines;
}

// Type and code are the same on each call, so several requests of one case differ only in their
// ids. That is what lets a case show that answers are kept apart by id and not by board.
CHttpRequest& AskBoardStocks(Center& c)
{
    auto& r = c.RequestBoardStocks();
    r.m_nType = 4;
    r.m_strCode = "BK001";
    return r;
}

// The board stocks filed under each request id, in the order of ids.
Lines BoardStocks(const Center& c, const std::vector<long long>& ids)
{
    const auto reply = c.GetBoardStocks().lock();
    Lines lines;
    // Ids are handed out at run time, so the lines name a request by its place in the sending
    // order, counted from 1, and the expected texts stay fixed.
    for (std::size_t i = 0; i < ids.size(); ++i) {
        const std::string head = "request " + std::to_string(i + 1) + " ";
        const auto info = reply->m_mapBoardInfo.find(ids[i]);
        // Board info and stocks are looked up separately because a reply may bring one without the
        // other. find leaves the maps as they are; operator[] would insert the missing id and
        // spoil the entry count taken at the end.
        if (info != reply->m_mapBoardInfo.end()) {
            const CRspBoardStocks::StBoardInfo& b = info->second;
            lines.push_back(Line(head + "board:")("id", b.id)("code", b.code)("type", b.type)("tag", b.tag)(
                "status", b.status)("name", b.name)("desc", b.desc)("base_value", b.base_value)(
                "base_date", b.base_date)("created_time", b.created_time)("updated_time", b.updated_time));
        }
        const auto stocks = reply->m_mapStocks.find(ids[i]);
        // A request with no filed list gives no stocks line, while a filed but empty list gives
        // "stocks: 0". The two must stay distinguishable, as the second request of the mixed case
        // expects the latter.
        if (stocks == reply->m_mapStocks.end())
            continue;
        lines.push_back(head + "stocks: " + std::to_string(stocks->second.size()));
        for (const CRspBoardStocks::StBoardStock& s : stocks->second) {
            lines.push_back(Line(head + "stock:")("symbol", s.symbol)("name", s.name)("exchange", s.exchange)(
                "market", s.market)("name_en", s.name_en)("level", s.level)("ei", s.ei)("display", s.display)(
                "id", s.id)("trade_able", s.trade_able)("active", s.active)("is_cn", s.is_cn)("is_etf", s.is_etf)(
                "currency_type", s.currency_type));
        }
    }
    // Counts the entries of both maps, whatever their ids, so that something filed under an id
    // outside the list is noticed too. In the mixed case the first reply files only info, its list
    // being an object, and the other two file only stocks: 1 + 2 = 3.
    const std::size_t filed = reply->m_mapBoardInfo.size() + reply->m_mapStocks.size();
    lines.push_back("entries " + std::to_string(filed));
    return lines;
}

// Calls answered one after the other, each with its body; the store is read with the
// ids of the requests in the order they were sent.
struct ReplyCase
{
    const char* label;
    // The name under which the loopback serves the bodies of this case.
    const char* apiKey;
    // One request is made and sent for each body, in this order, against the same center.
    std::vector<QByteArray> bodies;
    // Creates and fills a request without sending it; called once per body.
    std::function<CHttpRequest&(Center&)> ask;
    // Gets the request ids as well, because the board stocks are filed under them; the other
    // readers ignore them.
    std::function<Lines(const Center&, const std::vector<long long>&)> read;
    // The store as it stands after the last body, not after each one.
    Lines expected;
};

// Cases with two bodies show what a second reply leaves of the first, so their order matters: the
// market list is replaced as a whole while its time stays if the new reply has none, and the home
// lists are replaced independently of each other.
const std::vector<ReplyCase>& MarketCases()
{
    const auto markets = [](const Center& c, const std::vector<long long>&) { return Markets(c); };
    const auto home = [](const Center& c, const std::vector<long long>&) { return Home(c); };
    // The return type is spelled out because a lambda would otherwise deduce a plain value and try
    // to copy the request instead of handing on the center's own.
    const auto lists = [](Center& c) -> CHttpRequest& { return c.RequestMarketLists(); };
    // Built on the first call and kept, so the returned reference stays valid. The local lambdas
    // are copied into the std::function members and may go out of scope.
    static const std::vector<ReplyCase> cases = {
        {"market lists: updated time and rows", "lists", {Fixture("market_lists.json")}, lists, markets,
         {"updated 2024-05-02 08:00:00", "exchange=HKEX name=港股", "exchange=US name=美股", ""}},
        {"market lists: a reply without a list empties them and brings its time", "lists",
         {Fixture("market_lists.json"), Data(R"({"updated_time":"2024-05-03 08:00:00"})")}, lists, markets,
         {"updated 2024-05-03 08:00:00"}},
        {"market lists: a reply without a time keeps the last one", "lists",
         {Fixture("market_lists.json"), Data(R"({"list":[{"exchange":"CN"}]})")}, lists, markets,
         {"updated 2024-05-02 08:00:00", "exchange=CN"}},
        {"market home: both lists under the selector, upDown up unless a text other than 1", "home",
         {Fixture("market_home.json")}, [](Center& c) -> CHttpRequest& { return AskHome(c, 0); }, home,
         {
             "index 0: symbol=HSI name=恒生指数 upDown=1",
             "index 0: symbol=HSCEI upDown=0",
             "index 0: symbol=HSTECH upDown=1",
             "index 0: symbol=HSCCI upDown=1",
             "index 0: symbol=VHSI upDown=0",
             "market 0: symbol=00700 name=腾讯控股 upDown=1",
         }},
        {"market home: a reply with only the market list keeps the index list", "home",
         {Fixture("market_home.json"), Data(R"({"market_list":[{"symbol":"09988"}]})")},
         [](Center& c) -> CHttpRequest& { return AskHome(c, 0); }, home,
         {
             "index 0: symbol=HSI name=恒生指数 upDown=1",
             "index 0: symbol=HSCEI upDown=0",
             "index 0: symbol=HSTECH upDown=1",
             "index 0: symbol=HSCCI upDown=1",
             "index 0: symbol=VHSI upDown=0",
             "market 0: symbol=09988 upDown=1",
         }},
        {"market home: selectors are kept apart", "home",
         {Data(R"({"index_list":[{"symbol":"DJI"}],"market_list":[]})")},
         [](Center& c) -> CHttpRequest& { return AskHome(c, 1); }, home, {"index 1: symbol=DJI upDown=1"}},
        {"board list: rows under the request's board type", "boardlist", {Fixture("board_list.json")},
         [](Center& c) -> CHttpRequest& { return AskBoards(c, 4); },
         [](const Center& c, const std::vector<long long>&) {
             Lines lines = Boards(c, 4);
             // The count for a type nobody asked for shows that the rows went under type 4 alone.
             lines.push_back("type 2: " + std::to_string(Boards(c, 2).size()));
             return lines;
         },
         {
             "4: board_tag=hot board_status=1 board_name=新能源车 board_desc=电动车产业链 updated_time=2024-05-02 "
             "board_code=BK001 board_type=4 market=CN exchange=SHA symbol=BK001",
             "4: board_name=芯片",
             "type 2: 0",
         }},
        {"board stocks: board info and rows under the request's id", "boardstocks", {Fixture("board_stocks.json")},
         AskBoardStocks, BoardStocks,
         {
             "request 1 board: id=17 code=BK001 type=4 tag=hot status=1 name=新能源车 desc=电动车产业链 base_value=1000 "
             "base_date=2020-01-02 created_time=2020-01-01 updated_time=2024-05-02",
             "request 1 stocks: 2",
             "request 1 stock: symbol=300750 name=宁德时代 exchange=SZA market=CN name_en=CATL level=1 ei=3 "
             "display=300750.SZ id=5 trade_able=1 active=1.5 is_cn=1 is_etf=0 currency_type=CNY",
             "request 1 stock: symbol=002594",
             "entries 2",
         }},
        {"board stocks: each request's answer apart; info without a list and a list without info", "boardstocks",
         {Data(R"({"board_info":{"name":"A"},"list":{"symbol":"x"}})"), Data(R"({"list":[]})"),
          Data(R"({"board_info":"B","list":[{"symbol":"600000"}]})")},
         AskBoardStocks, BoardStocks,
         {"request 1 board: name=A", "request 2 stocks: 0", "request 3 stocks: 1", "request 3 stock: symbol=600000",
          "entries 3"}},
    };
    return cases;
}

// Runs each case through serve, ask, send and read. Every request must end with code 0, even those
// whose payload lacks a list, since a missing part is not an error for these replies.
TEST(MarketReplies, EachReadsItsRowsAndFilesThemUnderItsKey)
{
    for (const ReplyCase& c : MarketCases()) {
        SCOPED_TRACE(c.label);
        // A new center for each case, so that no rows of an earlier case remain in the maps.
        RefDataTest::CenterLoopback loopback;
        std::vector<long long> ids;
        for (const QByteArray& body : c.bodies) {
            // The answer has to be in place before the request is sent.
            loopback.Serve(c.apiKey, body);
            CHttpRequest& request = c.ask(*loopback.center);
            // Taken before sending, so that the request need not be touched once it has ended.
            ids.push_back(request.GetReqID());
            const RefDataTest::Outcome outcome = RefDataTest::Send(request);
            EXPECT_TRUE(outcome.ended);
            EXPECT_EQ(outcome.code, 0) << outcome.message;
        }
        // Compared after all bodies are answered, so that what later replies kept or replaced is
        // part of the result.
        EXPECT_EQ(c.read(*loopback.center, ids), c.expected);
    }
}

// The head of each line holds the two map keys, the ex-date as a number and the event type, while
// the fields after it hold the texts as received. "0 64: ExDateTime=2024-05-01" therefore shows
// both that the date was not usable as a key and that its text was kept.
Lines Dividends(const Center& c)
{
    Lines lines;
    for (const auto& [date, events] : c.GetDividends().lock()->m_mapDividend) {
        for (const auto& [type, d] : events) {
            lines.push_back(Line(std::to_string(date) + " " + std::to_string(int(type)) + ":")(
                "ExDateTime", d.ExDateTime)("EventType", d.EventType)("Ticker", d.Ticker)("Amount", d.Amount)(
                "Ratio", d.Ratio)("PresentFrom", d.PresentFrom)("PresentTo", d.PresentTo)("SupplyFrom",
                                                                                          d.SupplyFrom)(
                "SupplyTo", d.SupplyTo)("SupplyValue", d.SupplyValue)("Market", d.Market)("Paydate", d.Paydate));
        }
    }
    return lines;
}

// All steps share one center and one reply object, so each step starts from the map the previous
// one left. Moving a step changes what the "keeps the map" and "empties the map" steps prove.
TEST(DividendsReply, EventsByExDateAndTypeFromTheBareDataArray)
{
    // Expected three times: at the start and again before each later emptying step, so that the
    // map has something to lose.
    const Lines fixtureEvents = {
        "1700000000 2: ExDateTime=1700000000 EventType=SpecEnvidiends Amount=1.2",
        "1700000000 4: ExDateTime=1700000000 EventType=PresentStock PresentFrom=10 PresentTo=5",
        "1700000000 16: ExDateTime=1700000000 EventType=SupplyStock SupplyFrom=10 SupplyTo=2 SupplyValue=8",
        "1700000000 32: ExDateTime=1700000000 EventType=SupplyPresent PresentFrom=10 PresentTo=1",
        "1714521600 1: ExDateTime=1714521600 EventType=NormEnvidiends Ticker=00700 Amount=3.4 PresentFrom=0 "
        "PresentTo=0 SupplyFrom=0 SupplyTo=0 SupplyValue=0 Market=HK Paydate=2024-05-31",
        "1714521600 64: ExDateTime=1714521600 EventType=Split Ticker=00700 Ratio=1-5",
    };
    // The texts under 0 are a date with dashes, a leading space and 9223372036854775808, one more
    // than a signed 64-bit number can hold; a missing date and one sent as a JSON number leave the
    // field empty. 2240611200 is above 2147483647, the signed 32-bit limit, and is still kept as a
    // key. Each event has its own type, as a repeated type under one date would be dropped.
    const Lines dateEvents = {
        "0 2: EventType=SpecEnvidiends",
        "0 4: ExDateTime= 1714521600 EventType=PresentStock",
        "0 16: EventType=SupplyStock",
        "0 32: ExDateTime=9223372036854775808 EventType=SupplyPresent",
        "0 64: ExDateTime=2024-05-01 EventType=Split",
        "2240611200 1: ExDateTime=2240611200 EventType=NormEnvidiends",
    };
    // Steps on one reply object, each answered with its body.
    const struct
    {
        const char* label;
        QByteArray body;
        // Whether the body is a JSON object. It decides which outcome is expected; the content of
        // the object does not matter for that.
        bool readable;
        // The whole map after the step, including what an unreadable body must leave in place.
        Lines expected;
    } steps[] = {
        {"grouped by ex-date; each event text mapped; unknown, wrong-case and repeated types dropped",
         Fixture("dividends.json"), true, fixtureEvents},
        {"an ex-date that is no whole number goes under 0; one past 2038 stays; each reply replaces the map",
         R"({"data":[{"ExDateTime":"2024-05-01","EventType":"Split"},{"EventType":"SpecEnvidiends"},)"
         R"({"ExDateTime":" 1714521600","EventType":"PresentStock"},{"ExDateTime":1714521600,"EventType":"SupplyStock"},)"
         R"({"ExDateTime":"9223372036854775808","EventType":"SupplyPresent"},)"
         R"({"ExDateTime":"2240611200","EventType":"NormEnvidiends"}]})",
         true, dateEvents},
        {"a body that is no JSON keeps the map", "<html>busy</html>", false, dateEvents},
        {"a JSON array is no reply object either", "[{\"ExDateTime\":\"1\",\"EventType\":\"Split\"}]", false, dateEvents},
        {"a readable reply after an unreadable one", R"({"data":[{"ExDateTime":"1","EventType":"Split"}]})", true,
         {"1 64: ExDateTime=1 EventType=Split"}},
        {"a data object empties the map", R"({"data":{"ExDateTime":"1","EventType":"Split"}})", true, {}},
        {"the fixture again", Fixture("dividends.json"), true, fixtureEvents},
        {"an empty array empties the map", R"({"data":[]})", true, {}},
        {"the fixture once more", Fixture("dividends.json"), true, fixtureEvents},
        {"a reply without data empties the map; its status is not read", R"({"status":1,"message":"none"})", true, {}},
    };

    RefDataTest::CenterLoopback loopback;
    // Taken once, before any request, and read after each step: the status checks below therefore
    // also require that replies are written into this same object and not into a new one.
    const auto reply = loopback.center->GetDividends().lock();
    ASSERT_TRUE(reply);
    for (const auto& step : steps) {
        SCOPED_TRACE(step.label);
        // Takes the place of the previous step's answer under the same key.
        loopback.Serve("dividends", step.body);
        auto& request = loopback.center->RequestDividends();
        request.m_strMarket = "HK";
        request.m_strInstruCode = "00700";
        const RefDataTest::Outcome outcome = RefDataTest::Send(request);
        EXPECT_TRUE(outcome.ended);
        if (step.readable) {
            EXPECT_EQ(outcome.code, 0) << outcome.message;
            // Holds even for the last body, which says status 1 and message "none": neither value
            // reaches the reply object.
            EXPECT_EQ(reply->status, 0.0);
            EXPECT_EQ(reply->message, "");
        } else {
            // An unreadable body must end the request with an error code and a text, and mark the
            // reply with status -1. The next readable one has to bring it back to 0.
            EXPECT_NE(outcome.code, 0);
            EXPECT_FALSE(outcome.message.empty());
            EXPECT_EQ(reply->status, -1.0);
        }
        EXPECT_EQ(Dividends(*loopback.center), step.expected);
    }
}

TEST(DividendsReply, EventTextsMapToTheirBits)
{
    const std::map<std::string, int> expected = {
        {"NormEnvidiends", 1}, {"SpecEnvidiends", 2}, {"PresentStock", 4},
        {"SupplyStock", 16},   {"SupplyPresent", 32}, {"Split", 64},
    };
    // Compares the whole map, so an added event text fails here as well as a changed value.
    EXPECT_EQ(g_mapDividendEventType, expected);
    // The bits are 1, 2, 4, 16, 32 and 64, together 119, which is 127 without the unused 8. A
    // constant that moved onto another's bit would make the sum smaller.
    EXPECT_EQ(RIGHTS_NORM_DIVIDEND | RIGHTS_SPEC_DIVIDEND | RIGHTS_PRESENT_STOCK | RIGHTS_SUPPLY_STOCK
                  | RIGHTS_SUPPLY_PRESENT | RIGHTS_SPLIT,
              127 - 8);
}

} // namespace
