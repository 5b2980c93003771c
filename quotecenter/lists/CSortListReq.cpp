/*
 * Asks the quote server for a list in sorted order and turns its reply into instrument keys.
 * Request translates the column key through the installed table, picks the market and industry
 * texts for the list type, and notes the request id together with what was asked.
 * RecvInstrumentList accepts a reply only under that id and reads it by that note. The sort table
 * has to be installed before the first request, since an unknown key ends Request early. The
 * connection to the data center is made once, at construction or at a later request.
 */
#include "CSortListReq.h"

#include "CQuoteCenterAPI.h"
#include "InstrumentListText.h"
#include "MarketTables.h"
#include "QuoteCenterLog.h"
#include "VornQtQuoteDataCenter.h"

#include <QtDebug>

#include <algorithm>
#include <array>

namespace {

namespace Quote = Tavrel::DataModule::Quote;
using Tavrel::DataModuleQt::VornQtDataModuleQuoteResponseInstrumentListContent;

// The quote server's own selection lists, which no market table names.
struct SelectionCodes
{
    Market::EMarketType type;
    const char* industry;
};
// The three selection lists share this market text, so only the industry text tells them apart.
constexpr const char* kSelectionMarket = "OWNSORTMARKET";
constexpr std::array<SelectionCodes, 3> kSelectionCodes = {{
    {Market::SELECT_CHINA, "KestSELECTCHINA"},
    {Market::SELECT_US, "KestSELECTUS"},
    {Market::SELECT_HK, "KestSELECTHK"},
}};

// The whole list, from its first row to its last, changed since any time.
constexpr long long kAnyUpdateTime = -1;
constexpr long long kFirstRow = 0;
constexpr long long kLastRow = -1;

} // namespace

CSortListReq* CSortListReq::GetInstance()
{
    // Created at the first call and never deleted, so its destructor does not run at process exit.
    static CSortListReq* const instance = new CSortListReq;
    return instance;
}

CSortListReq::CSortListReq() : QObject(nullptr)
{
    if (!Connect())
        qWarning("CSortListReq: made before the quote data center; connecting at the first request");
}

CSortListReq::~CSortListReq() = default;

bool CSortListReq::Connect()
{
    // A second connection would deliver every reply twice, so the flag stops repeated calls here.
    if (m_connected)
        return true;
    VornQtQuoteDataCenter* center = GetQuoteAPI()->GetQuoteDataCenter();
    if (!center)
        return false;
    // Connected by text, so a signature that does not match the declarations fails only at run
    // time. The flag then stays false and the next request tries again.
    m_connected = connect(center,
                          SIGNAL(Signal_Vorn_QuoteDataCenter_ReceiveInstrumentList(
                              VornQtDataModuleQuoteResponseInstrumentList*, VornQtQutoteDataCenterResponseInfo)),
                          this,
                          SLOT(RecvInstrumentList(VornQtDataModuleQuoteResponseInstrumentList*,
                                                  VornQtQutoteDataCenterResponseInfo)));
    return m_connected;
}

void CSortListReq::InitSortMap(const std::unordered_map<int, std::string>&& sortMap)
{
    // A const rvalue cannot be moved from, so this copies the table and replaces the earlier one
    // whole.
    m_sortMap = sortMap;
}

void CSortListReq::Request(Market::EMarketType type, int key, int order)
{
    m_sortKey = key;
    m_type = type;
    m_order = order;
    const auto field = m_sortMap.find(key);
    if (field == m_sortMap.end())
        return;

    std::string market;
    std::string industry;
    const auto selection = std::find_if(kSelectionCodes.begin(), kSelectionCodes.end(),
                                        [type](const SelectionCodes& codes) { return codes.type == type; });
    if (selection != kSelectionCodes.end()) {
        market = kSelectionMarket;
        industry = selection->industry;
    } else {
        // Types outside the selection table take both texts from the market tables; type 3, for
        // example, gives the market "HKSE".
        market = MarketTypeCodeMap[type];
        industry = MarketTypeIndustryMap[type];
    }

    if (!Connect()) {
        qWarning("CSortListReq: no quote data center; list %d is not sorted", int(type));
        return;
    }
    VornQtQuoteDataCenter* center = GetQuoteAPI()->GetQuoteDataCenter();
    // Overwriting the id is what retires an earlier request: its reply may still come, but no
    // longer matches.
    m_lastReqId = center->RequestInstrumentList(market, industry, kAnyUpdateTime, kFirstRow, kLastRow, field->second,
                                                static_cast<long long>(order), Quote::SubNone)
                      .reqID;
    m_sent = Asked{type, key, order};
}

void CSortListReq::RecvInstrumentList(VornQtDataModuleQuoteResponseInstrumentList* reply,
                                      VornQtQutoteDataCenterResponseInfo info)
{
    // Zero means nothing was sent yet. The data center's signal also carries replies to other
    // requesters, so the id has to match.
    if (m_lastReqId == 0 || info.reqID != m_lastReqId || !reply)
        return;
    if (reply->HasError()) {
        qWarning("CSortListReq: sorted list %d refused (service error %d); the order stays", int(m_sent.type),
                 int(reply->GetServiceError()));
        return;
    }
    // Covers types 31 to 35, but only decides whether the debug line below is written; the parsing
    // does not depend on it.
    const bool selection = m_sent.type >= Market::SELECT_CHINA && m_sent.type <= Market::SECTOR_HK;
    std::vector<instrument_key> keys;
    int skipped = 0;
    for (const auto* content : reply->GetResponseContentList()) {
        if (!content)
            continue;
        const std::string& text =
            static_cast<const VornQtDataModuleQuoteResponseInstrumentListContent*>(content)->GetInstrument();
        instrument_key key;
        // Parsed by the type that was sent, because m_type may have changed since through a call
        // whose key had no sort field.
        if (!InstrumentKeyOfListText(text, m_sent.type, key)) {
            ++skipped;
            continue;
        }
        if (selection)
            qCDebug(lcKestQuote, "CSortListReq: selection entry of %s", qUtf8Printable(key.exchange));
        // Left-out entries leave no gap, so a position here can be smaller than the server's row.
        keys.push_back(std::move(key));
    }
    if (skipped > 0)
        qWarning("CSortListReq: sorted list %d: %d entries without code or exchange left out", int(m_sent.type),
                 skipped);
    // Sent even when no entry was usable, so listeners must expect an empty vector.
    emit Signal_RecvSortList(keys, m_sent.type, m_sent.key, m_sent.order);
}
