// What each reference-data request puts on the wire, as a standard form decoder on the
// back end reads it.
#include "CReqBoardList.h"
#include "CReqBoardStocks.h"
#include "CReqChoiceETF.h"
#include "CReqContract.h"
#include "CReqDividends.h"
#include "CReqGetInfo.h"
#include "CReqGetList.h"
#include "CReqMarginList.h"
#include "CReqMarketHome.h"
#include "CReqMarketLists.h"
#include "CReqQHList.h"
#include "CReqRiskStockList.h"
#include "CReqSelectLists.h"
#include "CReqStockBaseInfo.h"
#include "CReqStockDetail.h"
#include "CReqStockNames.h"
#include "RefDataLoopback.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace {

using Items = QList<QPair<QString, QString>>;
using Fill = std::function<CHttpRequest&(CHttpDataComponent&)>;

// One row of the wire tables: fill prepares the request, and ExpectWire sends it and compares the
// record kept by the loopback server with the other fields.
struct FormCase
{
    const char* label;
    const char* method;
    const char* path;
    // Runs only when ExpectWire reaches the row, so building a table creates or changes no
    // request.
    Fill fill;
    Items items;                       // decoded, in wire order
    // Left out, it stays nullopt and the byte comparison is skipped. Given, it pins what decoding
    // hides, such as an empty value keeping its "=" in "exchange=&token=".
    std::optional<QByteArray> raw = {}; // the encoded query or body, where it matters
};

// Callers must name TReq: they pass lambdas taking auto&, from which it cannot be deduced, and the
// std::function parameter then fixes what auto means.
template <class TReq>
Fill Make(std::function<void(TReq&)> set)
{
    // The return type is spelled out because a plain lambda would return a copy, while the object
    // that gets sent has to be the one the registry handed over.
    return [set](CHttpDataComponent& registry) -> CHttpRequest& {
        TReq& request = registry.GetRequest<TReq>();
        set(request);
        return request;
    };
}

// Changes nothing, so its rows pin the values a request holds when the registry hands it over,
// such as exchange=ALL and trade_able=-1 for getlist.
template <class TReq>
Fill Fresh()
{
    return Make<TReq>([](TReq&) {});
}

// A request whose exchange selector holds value.
template <class TReq>
Fill Selector(int value)
{
    // The value is captured by copy because the fill runs after Selector has returned. The numbers
    // are not shared between kinds: 2 stands for HKEX in the ETF and risk lists but for CN in
    // market home. A number without an exchange drops the pair instead of sending it empty, so ETF
    // 3 has no query and market home -1 sends the token alone.
    return Make<TReq>([value](TReq& r) { r.m_nExchange = value; });
}

// Sends the rows one after another through the same loopback. It returns void because the ASSERT
// inside it needs a plain return.
void ExpectWire(RefDataTest::Loopback& loopback, const std::vector<FormCase>& cases)
{
    for (const FormCase& c : cases) {
        SCOPED_TRACE(c.label);
        // Without this the count below would include earlier rows, and it would hold for the first
        // row only.
        loopback.server->clearRequests();
        const RefDataTest::Outcome outcome = loopback.Send(c.fill(*loopback.registry));
        EXPECT_TRUE(outcome.ended);
        // A fatal check, since lastRequest has nothing to describe when no request came in. It
        // ends the whole function, so the rows after a failing one are not run.
        ASSERT_EQ(loopback.server->requestCount(), 1);
        const KestTest::HttpRequestRecord record = loopback.server->lastRequest();
        EXPECT_EQ(record.method, QByteArray(c.method));
        EXPECT_EQ(record.path, QByteArray(c.path));
        // This compares lists, not maps, so the order of the pairs and a repeated key count too.
        EXPECT_EQ(record.formItems(), c.items);
        // A GET carries its form in the query, the POST rows carry theirs in the body.
        const QByteArray sent = record.method == "GET" ? record.query : record.body;
        if (c.raw) {
            EXPECT_EQ(sent, *c.raw);
        }
        // An empty form gives the bare address: no "?" at all.
        if (record.method == "GET" && c.items.isEmpty()) {
            // QByteArray tells null from empty, and isEmpty would accept both, so it could not
            // tell a bare address from one ending in a lone "?".
            EXPECT_TRUE(record.query.isNull()) << "query: " << record.query.toStdString();
        }
    }
}

TEST(RefDataRequests, EveryKindSendsItsMethodPathAndForm)
{
    // One registry serves all rows. The second margin row expects empty values right after a row
    // that set "tk", so a request must not carry over what an earlier one was given.
    RefDataTest::Loopback loopback;
    const std::vector<FormCase> cases = {
        {"margin list", "POST", "/marginList", Make<CReqMarginList>([](auto& r) {
             r.m_strToken = "tk";
             r.m_strExchange = "HKEX";
         }),
         {{"exchange", "HKEX"}, {"token", "tk"}}},
        {"margin list, nothing set: empty values", "POST", "/marginList", Fresh<CReqMarginList>(),
         {{"exchange", ""}, {"token", ""}}, QByteArray("exchange=&token=")},
        {"base info", "GET", "/base_info", Make<CReqStockBaseInfo>([](auto& r) {
             r.m_strToken = "tk";
             r.m_strSymbol = "AAPL";
         }),
         {{"symbol", "AAPL"}, {"token", "tk"}}},
        {"stock detail", "POST", "/detail", Make<CReqStockDetail>([](auto& r) {
             // The token is set first but goes out last: in each row the pairs are expected in
             // alphabetical order of their keys, whatever the order of assignment.
             r.m_strToken = "tk";
             r.m_strSymbol = "00700";
             r.m_strExchange = "HKEX";
         }),
         {{"exchange", "HKEX"}, {"symbol", "00700"}, {"token", "tk"}}, QByteArray("exchange=HKEX&symbol=00700&token=tk")},
        {"contract", "POST", "/contract", Make<CReqContract>([](auto& r) {
             r.m_strToken = "tk";
             r.m_strSymbol = "CL2412";
             r.m_strExchange = "NYMEX";
         }),
         {{"exchange", "NYMEX"}, {"symbol", "CL2412"}, {"token", "tk"}}},
        {"getlist, new", "GET", "/getlist", Fresh<CReqGetList>(), {{"exchange", "ALL"}, {"trade_able", "-1"}},
         QByteArray("exchange=ALL&trade_able=-1")},
        {"getlist, SHA trade-able", "GET", "/getlist", Make<CReqGetList>([](auto& r) {
             // The enumerators become text on the wire: SHA gives "SHA", TRADE_ABLE gives "1" and
             // NOT_TRADE_ABLE "0". The cast value 2 further down has no text, so its exchange pair
             // is left out while trade_able still goes.
             r.m_eExchange = GetList::SHA;
             r.m_eTradeAble = GetList::TRADE_ABLE;
         }),
         {{"exchange", "SHA"}, {"trade_able", "1"}}},
        {"getlist, SZA not trade-able", "GET", "/getlist", Make<CReqGetList>([](auto& r) {
             r.m_eExchange = GetList::SZA;
             r.m_eTradeAble = GetList::NOT_TRADE_ABLE;
         }),
         {{"exchange", "SZA"}, {"trade_able", "0"}}},
        {"getlist, exchange outside the table", "GET", "/getlist",
         Make<CReqGetList>([](auto& r) { r.m_eExchange = GetList::Exchange(2); }), {{"trade_able", "-1"}}},
        {"selection list, new", "GET", "/selectlists", Fresh<CReqSelectLists>(), {{"type", "1"}}},
        {"selection list, negative kind", "GET", "/selectlists",
         Make<CReqSelectLists>([](auto& r) { r.m_nType = -3; }), {{"type", "-3"}}},
        {"board stocks", "GET", "/boardstocks", Make<CReqBoardStocks>([](auto& r) {
             r.m_nType = 4;
             r.m_strCode = "BK1024";
         }),
         {{"code", "BK1024"}, {"type", "4"}}},
        {"board list", "GET", "/boardlist", Make<CReqBoardList>([](auto& r) { r.m_nType = 2147483647; }),
         {{"type", "2147483647"}}},
        {"ETF, new", "GET", "/choiceetf", Fresh<CReqChoiceETF>(), {{"exchange", "ALL"}}},
        {"ETF 0", "GET", "/choiceetf", Selector<CReqChoiceETF>(0), {{"exchange", "CN"}}},
        {"ETF 1", "GET", "/choiceetf", Selector<CReqChoiceETF>(1), {{"exchange", "US"}}},
        {"ETF 2", "GET", "/choiceetf", Selector<CReqChoiceETF>(2), {{"exchange", "HKEX"}}},
        {"ETF 3: no pair, no query", "GET", "/choiceetf", Selector<CReqChoiceETF>(3), {}},
        {"ETF -2: no pair, no query", "GET", "/choiceetf", Selector<CReqChoiceETF>(-2), {}},
        {"risk list, new", "GET", "/riskstocklist", Fresh<CReqRiskStockList>(), {{"exchange", "ALL"}}},
        {"risk list 2", "GET", "/riskstocklist", Selector<CReqRiskStockList>(2), {{"exchange", "HKEX"}}},
        {"risk list 7: no query", "GET", "/riskstocklist", Selector<CReqRiskStockList>(7), {}},
        {"names", "POST", "/names", Make<CReqStockNames>([](auto& r) {
             r.m_strToken = "tk";
             // The symbols are joined with commas into one value. An empty element keeps its
             // place, so A, "", B gives "A,,B", and an empty vector still sends the symbol pair
             // with no value.
             r.m_vecSymbol = {"AAPL", "0700"};
         }),
         {{"symbol", "AAPL,0700"}, {"token", "tk"}}},
        {"names, no symbols", "POST", "/names", Fresh<CReqStockNames>(), {{"symbol", ""}, {"token", ""}}},
        {"names, empty element kept", "POST", "/names",
         Make<CReqStockNames>([](auto& r) { r.m_vecSymbol = {"A", "", "B"}; }), {{"symbol", "A,,B"}, {"token", ""}}},
        {"info", "GET", "/get_info", Make<CReqGetInfo>([](auto& r) {
             r.m_strToken = "tk";
             r.m_vecSymbol = {"TSLA"};
         }),
         {{"symbol", "TSLA"}, {"token", "tk"}}},
        {"market lists", "GET", "/lists", Make<CReqMarketLists>([](auto& r) { r.m_strToken = "tk"; }),
         {{"token", "tk"}}},
        {"market home, new", "POST", "/home", Make<CReqMarketHome>([](auto& r) { r.m_strToken = "tk"; }),
         {{"exchange", "HKEX"}, {"token", "tk"}}},
        {"market home 1", "POST", "/home", Selector<CReqMarketHome>(1), {{"exchange", "US"}, {"token", ""}}},
        {"market home 2", "POST", "/home", Selector<CReqMarketHome>(2), {{"exchange", "CN"}, {"token", ""}}},
        {"market home -1: token alone", "POST", "/home", Selector<CReqMarketHome>(-1), {{"token", ""}},
         QByteArray("token=")},
        {"dividends: no token", "GET", "/dividends", Make<CReqDividends>([](auto& r) {
             r.m_strMarket = "US";
             r.m_strInstruCode = "AAPL";
         }),
         {{"instrucode", "AAPL"}, {"market", "US"}}, QByteArray("instrucode=AAPL&market=US")},
        {"futures list, token alone", "GET", "/qhlist", Make<CReqQHList>([](auto& r) { r.m_strToken = "tk"; }),
         {{"exchange", ""}, {"symbol", ""}, {"token", "tk"}}},
        {"futures list of one instrument", "GET", "/qhlist", Make<CReqQHList>([](auto& r) {
             // All three pairs are sent even when unset: the row above expects empty exchange and
             // symbol values beside its token.
             r.m_strToken = "tk";
             r.m_strExchange = "FU";
             r.m_strSymbol = "HSI";
         }),
         {{"exchange", "FU"}, {"symbol", "HSI"}, {"token", "tk"}}},
    };
    ExpectWire(loopback, cases);
}

// Texts go out whole: nothing in a symbol can end its value or add a field.
TEST(RefDataRequests, TextWithFormCharactersAndChineseArrivesIntact)
{
    RefDataTest::Loopback loopback;
    const std::string chinese = "腾讯控股";
    const std::vector<FormCase> cases = {
        {"names over POST", "POST", "/names", Make<CReqStockNames>([&](auto& r) {
             // A bare "+" in a form reads as a space, so it must be sent escaped or the decoder
             // would return "a b".
             r.m_strToken = "a+b";
             // The percent sign of "x%26y" needs escaping as well, otherwise the text would arrive
             // as "x&y". Capturing the Chinese text by reference works because the fills run
             // inside this test.
             r.m_vecSymbol = {"A&B=C", "1+1%", chinese, "x%26y"};
         }),
         {{"symbol", "A&B=C,1+1%," + QString::fromStdString(chinese) + ",x%26y"}, {"token", "a+b"}}},
        {"info over GET", "GET", "/get_info", Make<CReqGetInfo>([&](auto& r) {
             // The same rule for a query: unescaped, either text would split at its "&" and add
             // further token pairs to the two expected.
             r.m_strToken = "t=1&token=2";
             r.m_vecSymbol = {"&token=evil", chinese + " 00700"};
         }),
         {{"symbol", "&token=evil," + QString::fromStdString(chinese) + " 00700"}, {"token", "t=1&token=2"}}},
        {"detail symbol with a field inside", "POST", "/detail", Make<CReqStockDetail>([](auto& r) {
             // Sent as it stands, this symbol would decode into a second exchange pair, giving
             // four items instead of three.
             r.m_strSymbol = "0700&exchange=US";
             r.m_strExchange = "HKEX";
         }),
         {{"exchange", "HKEX"}, {"symbol", "0700&exchange=US"}, {"token", ""}}},
    };
    ExpectWire(loopback, cases);
}

} // namespace
