/*
 * Turns a change of instrument into a contract-list request, the accepted reply into rows, and the
 * quotes of those rows into one signal per column. Control runs from OnInstrumentChange through
 * RequestContracts to QHListReply, which hands the keys to OnContractList for announcing and
 * subscribing. m_pendingId ties a reply to the latest request, and ClearAll runs before a new list
 * is filled.
 */
#include "FuComexListDataControl.h"

#include "CGlobalVar.h"
#include "CHttpQuoteDataCenter.h"
#include "CQuoteCenterAPI.h"
#include "CReqQHList.h"
#include "CRequestObj.h"
#include "CRspQHList.h"
#include "CUserMngCenter.h"

#include <QtDebug>

namespace {

// The comparison is exact and case-sensitive: "COMEX" matches, "comex" does not and leads to no
// request.
bool HasRelatedFutures(const QString& exchange)
{
    return exchange == QLatin1String("HKEX") || exchange == QLatin1String("COMEX") || exchange == QLatin1String("FHSI");
}

// The same slots serve the requests of all rows, so the key is rebuilt from the quote itself to
// tell receivers which row it belongs to.
instrument_key KeyOf(const VornQtQuoteDataCenterCommonInfo& common)
{
    return instrument_key(QString::fromStdString(common.exchange), QString::fromStdString(common.code));
}

// Looked up afresh at each use; null while the API, its handicap object or the HTTP data centre is
// missing, so callers must check.
CHttpQuoteDataCenter* QuoteRefData()
{
    CQuoteCenterAPI* api = GetQuoteAPI();
    CRequestObj* handicap = api ? api->GetHandicapObj() : nullptr;
    return handicap ? handicap->GetHttpRequest() : nullptr;
}

// A dyna item and the signal that carries it, in the order they go out.
struct DynaFeed
{
    // Index into CDynaShowInfo::m_items.
    int item;
    void (FuComexListDataControl::*signal)(const instrument_key&, const tagQuoteShowInfo&);
};

// A further dyna column needs an entry here and a signal of the same signature. Name and open
// price are absent because they arrive with the static and statistics quotes.
const DynaFeed kDynaFeeds[] = {
    {CDynaShowInfo::LAST_PRICE, &FuComexListDataControl::Signal_UpdatePrice},
    {CDynaShowInfo::CHANGE, &FuComexListDataControl::Signal_UpdateChangeAmount},
    {CDynaShowInfo::CHANGE_PERCENT, &FuComexListDataControl::Signal_UpdateChangePercent},
    {CDynaShowInfo::VOLUME, &FuComexListDataControl::Signal_UpdateVol},
    {CDynaShowInfo::OPEN_INTEREST, &FuComexListDataControl::Signal_UpdatePosition},
    {CDynaShowInfo::HIGH, &FuComexListDataControl::Signal_UpdateHighest},
    {CDynaShowInfo::LOW, &FuComexListDataControl::Signal_UpdateLowest},
    {CDynaShowInfo::PRE_SETTLEMENT, &FuComexListDataControl::Signal_UpdatePreSettlement},
};

} // namespace

FuComexListDataControl::FuComexListDataControl(QObject* parent)
    : QObject(parent)
{
    // Registration lets the type be carried by queued connections as well as direct ones.
    qRegisterMetaType<VornQtQuoteDataCenterCommonInfo>("VornQtQuoteDataCenterCommonInfo");
    connect(CGlobalVar::GetInstance(), &CGlobalVar::Singnal_ChangeInstrument, this,
            &FuComexListDataControl::OnInstrumentChange);
}

FuComexListDataControl::~FuComexListDataControl() = default;

void FuComexListDataControl::ClearAll()
{
    // The signal goes out first, so a directly connected receiver can still read the old
    // Contracts() and Requests() while it empties its rows.
    emit Signal_Clear();
    m_requests.Clear();
    m_contracts.clear();
}

void FuComexListDataControl::SetShown(bool shown)
{
    m_requests.SetShown(shown);
}

void FuComexListDataControl::OnInstrumentChange(const instrument_key& key)
{
    ClearAll();
    m_current = instrument_key();
    // Forgetting the request here, before the exchange is checked, also drops a late reply when
    // the new instrument has no related futures.
    m_pendingId = -1;
    if (!HasRelatedFutures(key.exchange))
        return;
    m_current = instrument_key(key.exchange, key.code);
    RequestContracts();
}

void FuComexListDataControl::RequestContracts()
{
    CHttpQuoteDataCenter* refData = QuoteRefData();
    if (!refData)
        return;
    CReqQHList& request = refData->RequestQHList();
    request.m_strToken = CUserMngCenter::GetInstance()->GetUserInfoInCurrBroker().token;
    request.m_strExchange = "FU";
    request.m_strSymbol = m_current.code.toStdString();
    // The id must be stored before Request() runs, because QHListReply compares against it and may
    // be called from inside the send.
    m_pendingId = request.GetReqID();
    // Connected before it is sent: a failure may be reported at once.
    connect(&request, &CHttpRequest::SigResponse, this, &FuComexListDataControl::QHListReply);
    request.Request();
}

void FuComexListDataControl::QHListReply(int code, const std::string& message)
{
    // sender() is set only while a signal is being delivered, so a plain call of this slot is
    // ignored.
    const auto* request = qobject_cast<const CHttpRequest*>(sender());
    if (!request || request->GetReqID() != m_pendingId)
        return; // asked for an instrument the user has left
    // One request counts once: a second report with the same id no longer matches.
    m_pendingId = -1;
    CHttpQuoteDataCenter* refData = QuoteRefData();
    // The shared pointer keeps the reply alive while its rows are read, even if the data centre
    // replaces it meanwhile.
    const std::shared_ptr<CRspQHList> reply = refData ? refData->GetQHList().lock() : nullptr;
    if (!reply)
        return;
    // The reply object keeps the list of an earlier answer when the back end refuses: that
    // list belongs to another instrument, so a refusal leaves this one empty.
    if (code != 0 || !reply->Accepted()) {
        // With a non-zero code the text passed with the signal explains the failure; with code 0
        // the reply's own message tells why it was refused.
        qWarning("FuComexListDataControl: no related futures of %s (%d): %s", qUtf8Printable(m_current.code), code,
                 code != 0 ? message.c_str() : reply->message.c_str());
        ClearAll();
        return;
    }
    qDebug("FuComexListDataControl: %d related futures of %s", int(reply->m_vecQH.size()),
           qUtf8Printable(m_current.code));
    std::vector<instrument_key> keys;
    keys.reserve(reply->m_vecQH.size());
    for (const CRspQHList::StQH& row : reply->m_vecQH) {
        if (row.market.empty() || row.symbol.empty())
            continue; // no instrument to subscribe
        keys.emplace_back(QString::fromStdString(row.market), QString::fromStdString(row.symbol));
    }
    OnContractList(keys);
}

void FuComexListDataControl::OnContractList(const std::vector<instrument_key>& keys)
{
    ClearAll();
    m_contracts = keys;
    for (const instrument_key& key : m_contracts) {
        // The row is announced before its subscription, so that the first quote finds a row to
        // update.
        emit Signal_AppendRow(key);
        SubscribeInstrument(key);
    }
}

void FuComexListDataControl::SubscribeInstrument(const instrument_key& key)
{
    CRequestObj* request = m_requests.Make(key, REQUEST_RAISE_LIST);
    // Without a request object the contract keeps its row but gets no quotes.
    if (!request)
        return;
    connect(request, &CRequestObj::quote_signal_static, this, &FuComexListDataControl::RecvStatic_);
    connect(request, &CRequestObj::quote_signal_statistics, this, &FuComexListDataControl::ReceiveStatistics_);
    connect(request, &CRequestObj::quote_signal_dyna, this, &FuComexListDataControl::RecvDyna_);
    // Subscribed only after the three connections, so that a quote delivered at once is not
    // missed.
    m_requests.Subscribe(key);
}

void FuComexListDataControl::RecvStatic_(CStaticShowInfo* info, const VornQtQuoteDataCenterCommonInfo& common)
{
    if (info)
        emit Signal_UpdateName(KeyOf(common), info->m_items[CStaticShowInfo::NAME]);
}

void FuComexListDataControl::ReceiveStatistics_(CStatisticsShowInfo* info,
                                                const VornQtQuoteDataCenterCommonInfo& common)
{
    if (info)
        emit Signal_UpdateOpenPrice(KeyOf(common), info->m_items[CStatisticsShowInfo::OPEN]);
}

void FuComexListDataControl::RecvDyna_(CDynaShowInfo* info, const VornQtQuoteDataCenterCommonInfo& common)
{
    if (!info)
        return;
    const instrument_key key = KeyOf(common);
    // One dyna quote sends all eight signals, whichever values changed. A signal is an ordinary
    // member function, so it can be called through the table's pointer.
    for (const DynaFeed& feed : kDynaFeeds)
        emit(this->*feed.signal)(key, info->m_items[std::size_t(feed.item)]);
}
