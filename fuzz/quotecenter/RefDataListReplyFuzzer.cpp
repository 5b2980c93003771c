// The instrument-list, market, board and dividend replies against any body: no crash,
// nothing filed from a refused or unreadable reply, rows filed where their texts say,
// and the dividends kept when the body is no JSON object.
#include "CReqBoardList.h"
#include "CReqBoardStocks.h"
#include "CReqChoiceETF.h"
#include "CReqMarginList.h"
#include "CReqMarketHome.h"
#include "CReqSelectLists.h"
#include "CRspBoardList.h"
#include "CRspBoardStocks.h"
#include "CRspChoiceETF.h"
#include "CRspDividends.h"
#include "CRspGetInfo.h"
#include "CRspGetList.h"
#include "CRspMarginList.h"
#include "CRspMarketHome.h"
#include "CRspMarketLists.h"
#include "CRspQHList.h"
#include "CRspRiskStockList.h"
#include "CRspSelectLists.h"
#include "CRspStockNames.h"

#include <QCoreApplication>

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

// Gives the reply's Parse, the step a transfer's body goes through.
template <class TRsp>
class Fed : public TRsp
{
public:
    using TRsp::Parse;
};

// Traps instead of using assert, so a broken rule still stops the run in a build where NDEBUG
// compiles assert away.
void Check(bool condition)
{
    if (!condition)
        __builtin_trap();
}

// Requests are only read while parsing; none is sent.
struct Requests
{
    CReqMarginList margin{"", true, {}};
    CReqSelectLists select{"", false, {}};
    CReqChoiceETF etf{"", false, {}};
    CReqMarketHome home{"", true, {}};
    CReqBoardList boards{"", false, {}};
    CReqBoardStocks boardStocks{"", false, {}};

    // CheckKeyedLists looks the margin list up under "SHA", so the request must name that exchange
    // before any body is parsed.
    Requests() { margin.m_strExchange = "SHA"; }
};

// Built on the first call and never deleted, so no request destructor runs at process exit. One
// set serves every input, so a check must leave the requests as it found them.
Requests& TheRequests()
{
    static Requests* const requests = new Requests;
    return *requests;
}

void CheckGetList(const std::string& body)
{
    Fed<CRspGetList> reply;
    reply.Parse(body, nullptr);
    const bool filed = reply.HasGetList(GetList::SHA, GetList::NOT_TRADE_ABLE)
                       || reply.HasGetList(GetList::SHA, GetList::TRADE_ABLE)
                       || reply.HasGetList(GetList::SZA, GetList::NOT_TRADE_ABLE)
                       || reply.HasGetList(GetList::SZA, GetList::TRADE_ABLE);
    // One-way on purpose: an accepted reply may have no rows to file, but a filed list requires
    // status 0.
    Check(!filed || reply.status == 0.0);
    for (const auto& row : reply.GetGetList(GetList::SZA, GetList::TRADE_ABLE))
        Check(row.exchange == "SZA" && row.trade_able == "1");
    for (const auto& row : reply.GetGetList(GetList::SHA, GetList::NOT_TRADE_ABLE))
        Check(row.exchange == "SHA" && row.trade_able == "0");
    // The same reply again files the same lists.
    const std::size_t rows = reply.GetGetList(GetList::ALL, GetList::TRADE_ABLE).size();
    // Parses into the same object, so rows that were appended instead of replaced would show: 3
    // tradable rows would become 6.
    reply.Parse(body, nullptr);
    Check(reply.GetGetList(GetList::ALL, GetList::TRADE_ABLE).size() == rows);
}

void CheckKeyedLists(const std::string& body, Requests& asked)
{
    Fed<CRspMarginList> margin;
    margin.Parse(body, &asked.margin);
    Check(!margin.HasMarginList("SHA") || margin.status == 0.0);
    Check(!margin.HasMarginList(""));
    margin.Parse(body, &asked.select); // a request of another kind files nothing
    Check(!margin.HasMarginList(""));

    Fed<CRspSelectLists> select;
    select.Parse(body, &asked.select);
    Check(select.GetSelectLists(1).empty() || select.status == 0.0);

    Fed<CRspChoiceETF> etf;
    etf.Parse(body, &asked.etf);
    // Size 1 together with count(-1) makes -1 the sole key, so a second key or a different one
    // traps.
    Check(etf.m_mapETF.empty() || (etf.status == 0.0 && etf.m_mapETF.size() == 1 && etf.m_mapETF.count(-1)));

    Fed<CRspMarketHome> home;
    home.Parse(body, &asked.home);
    Check((home.m_mapIndex.empty() && home.m_mapMarket.empty()) || home.status == 0.0);
    // One body answers one request, so a single parse into a fresh reply may add at most one entry
    // to each map.
    Check(home.m_mapIndex.size() <= 1 && home.m_mapMarket.size() <= 1);

    Fed<CRspBoardList> boards;
    boards.Parse(body, &asked.boards);
    Check(boards.GetBoardList(1).empty() || boards.status == 0.0);

    Fed<CRspBoardStocks> stocks;
    stocks.Parse(body, &asked.boardStocks);
    // The status is tested inside the loop, so a refused reply passes only if it left the map
    // empty.
    for (const auto& entry : stocks.m_mapBoardInfo)
        Check(entry.first == asked.boardStocks.GetReqID() && stocks.status == 0.0);
    for (const auto& entry : stocks.m_mapStocks)
        Check(entry.first == asked.boardStocks.GetReqID() && stocks.status == 0.0);
}

// These replies are parsed with a null request, so whatever they file must be keyed and judged
// from the body alone.
void CheckUnkeyedLists(const std::string& body)
{
    Fed<CRspRiskStockList> risk;
    risk.Parse(body, nullptr);
    // The key is market and symbol joined without a separator: market "SHA" with symbol "600000"
    // must be filed under "SHA600000".
    for (const auto& [key, row] : risk.GetRiskStockList())
        Check(key == row.market + row.symbol && risk.status == 0.0);

    Fed<CRspStockNames> names;
    names.Parse(body, nullptr);
    Check(names.m_mapNames.empty() || names.status == 0.0);

    Fed<CRspGetInfo> info;
    info.Parse(body, nullptr);
    Check(info.m_mapInfo.empty() || info.status == 0.0);

    Fed<CRspQHList> futures;
    futures.Parse(body, nullptr);
    Check(futures.m_vecQH.empty() || futures.status == 0.0);

    Fed<CRspMarketLists> markets;
    markets.Parse(body, nullptr);
    // The update time counts as filed data too: a refused reply may not leave one behind, even
    // with no market rows.
    Check((markets.m_vecMarket.empty() && markets.m_updatedTime.empty()) || markets.status == 0.0);
}

// Files one known dividend first, then parses the body into the same object, so that a failed
// parse has something to lose.
void CheckDividends(const std::string& body)
{
    Fed<CRspDividends> dividends;
    dividends.Parse(R"({"data":[{"ExDateTime":"1700000000","EventType":"Split"}]})", nullptr);
    // Without this the later checks would prove little: if the seed were not filed, there would be
    // no earlier dividend to keep.
    Check(dividends.m_mapDividend.size() == 1);
    dividends.Parse(body, nullptr);
    // On a nonzero status the seeded date must be the only one left. With status 0 the body may
    // have replaced it, so only the shape of the map is checked below.
    if (dividends.status != 0.0)
        Check(dividends.m_mapDividend.size() == 1 && dividends.m_mapDividend.count(1700000000));
    for (const auto& [date, events] : dividends.m_mapDividend) {
        Check(!events.empty());
        for (const auto& [type, event] : events) {
            // Each event must sit under the type the table gives for its own text, so "Split"
            // under another type's key traps, as does a text the table lacks. Using find keeps the
            // lookup from adding entries to the shared table.
            const auto known = g_mapDividendEventType.find(event.EventType);
            Check(known != g_mapDividendEventType.end() && known->second == type);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    // Static because the application object must outlive this call and serve all inputs. Qt keeps
    // a reference to argc, which therefore has to stay valid as long as the object does.
    static QCoreApplication app(*argc, *argv);
    TheRequests();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Built from pointer and length, so zero bytes inside the input reach the parsers and an empty
    // input becomes an empty body.
    const std::string body(reinterpret_cast<const char*>(data), size);
    CheckGetList(body);
    CheckKeyedLists(body, TheRequests());
    CheckUnkeyedLists(body);
    CheckDividends(body);
    return 0;
}
