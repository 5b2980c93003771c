/*
 * Gathers the instrument lists that the quote views show and passes each change of a stored list
 * on to the list objects registered for it. Sector, futures, selection, risk and watch lists are
 * asked for over HTTP, the first four on construction; market lists come from the quote data
 * center when a view asks. Replies become ordered keys without repeats in m_lists, and ListChanged
 * then tells the registered objects. Watch-list edits change m_lists and m_tops first; pinning and
 * dragging also post the resulting order to the back end. Pinning takes an instrument out of the
 * lists and puts it back when a timer fires, so the entries in m_pendingTops must be respected by
 * whatever rebuilds those lists.
 */
#include "CInstrumentListCenter.h"

#include "CGlobalVar.h"
#include "CHttpDataComponent.h"
#include "CInstrumentListObj.h"
#include "CQuoteCenterAPI.h"
#include "COptionalMngCenter.h"
#include "CReqBoardList.h"
#include "CReqBoardStocks.h"
#include "CReqOptional.h"
#include "CReqQHList.h"
#include "CReqRiskStockList.h"
#include "CReqSelectLists.h"
#include "CRspBoardList.h"
#include "CRspBoardStocks.h"
#include "CRspOptional.h"
#include "CRspQHList.h"
#include "CRspSelectLists.h"
#include "CStepManager.h"
#include "CUserMngCenter.h"
#include "InstrumentListText.h"
#include "MarketTables.h"
#include "QuoteCenterLog.h"
#include "VornQtQuoteDataCenter.h"

#include <QTimer>
#include <QtDebug>

#include <algorithm>
#include <array>
#include <iterator>
#include <set>
#include <utility>

namespace {

using Market::EMarketType;

// The back end's board kinds: the sector list each fills and the exchange of its sectors.
struct BoardKind
{
    // Goes out as the request's m_nType and later picks the matching rows from the shared reply
    // object.
    int kind;
    EMarketType type;
    // Compared with the exchange of a sector key to find its kind: a key on "HKSECTOR" leads to
    // kind 2.
    const char* sectorExchange;
};
constexpr std::array<BoardKind, 2> kBoardKinds = {{
    {4, Market::SECTOR_US, "USSECTOR"},
    {2, Market::SECTOR_HK, "HKSECTOR"},
}};
// The back end's selection-list kinds and the lists they fill.
constexpr std::array<std::pair<int, EMarketType>, 3> kSelectionKinds = {{
    {1, Market::SELECT_CHINA},
    {2, Market::SELECT_US},
    {3, Market::SELECT_HK},
}};
// The risk list of every exchange.
constexpr int kAllExchanges = -1;

// An instrument of the watch list stands in two of these lists: OPTIONAL_ALL and the one group
// that OptionalTypeOf gives for its exchange. Changes have to reach both.
constexpr std::array<EMarketType, 5> kOptionalTypes = {Market::OPTIONAL_ALL, Market::OPTIONAL_US,
                                                       Market::OPTIONAL_HK, Market::OPTIONAL_OTHER,
                                                       Market::OPTIONAL_FUTURES};
// The order in which a removal reports the watch lists' sizes.
constexpr std::array<EMarketType, 5> kSizeReportOrder = {Market::OPTIONAL_HK, Market::OPTIONAL_US,
                                                         Market::OPTIONAL_OTHER, Market::OPTIONAL_FUTURES,
                                                         Market::OPTIONAL_ALL};
// The multi-chart view shows at most this many instruments.
constexpr std::size_t kMultiChartCount = 9;
// A pinned or unpinned instrument returns to the watch list after more than 500 ms.
constexpr int kPinReturnMs = 501;

// Drops the list objects destroyed since.
void ForgetDestroyed(std::vector<QPointer<CInstrumentListObj>>& kept)
{
    // A QPointer turns null when its object is destroyed. remove_if moves the remaining entries
    // forward in their old order and erase cuts off the tail, so views are still told in the order
    // they registered.
    kept.erase(std::remove_if(kept.begin(), kept.end(), [](const auto& listObj) { return listObj.isNull(); }),
               kept.end());
}

bool IsRankingType(EMarketType type)
{
    // Relies on the enum's order: every ranking value must lie between these two, or
    // ReqInstrumentList would answer from the stored list instead of asking for a new ranking.
    return type >= Market::RANK_NYSE_RISE && type <= Market::RANK_SH_CONNECT_FALL;
}

bool IsOptionalType(EMarketType type)
{
    // Also a test on the enum's order. DragSort and UpdateMultiMinKlineList refuse types outside
    // this range, so a new watch-list type has to be placed inside it.
    return type >= Market::OPTIONAL_ALL && type <= Market::OPTIONAL_FUTURES;
}

// The list of the page-step manager's current market (0 featured US, 1 featured Hong Kong,
// 2 China concept, 3 watch list); false for none.
bool ListOfCurrentMarket(EMarkeType market, EMarketType& type)
{
    // On false the output stays untouched. Roll passes an uninitialised variable, so the result
    // must be tested before the type is read.
    switch (market) {
    case EMarkeType_FeaturedUS:
        type = Market::SELECT_US;
        return true;
    case EMarkeType_FeaturedHK:
        type = Market::SELECT_HK;
        return true;
    case EMarkeType_ChinaConcept:
        type = Market::SELECT_CHINA;
        return true;
    case EMarkeType_Optional:
        type = Market::OPTIONAL_ALL;
        return true;
    default:
        return false;
    }
}

std::string CurrentToken()
{
    // Read again for each request rather than kept, so that a request carries the token the user
    // manager holds at that moment, also after a new login.
    return CUserMngCenter::GetInstance()->GetUserInfoInCurrBroker().token;
}

// Whether a reply can be read: transport and back end both accepted the call.
bool Accepted(const char* what, int code, const std::string& message, const CHttpResponse* reply)
{
    // The order of the tests matters: the reply object is looked at only after transport
    // succeeded, and its status only once it is known to exist. With code 0 and status 2 the call
    // counts as refused, and the caller returns before touching its stored list.
    if (code != 0) {
        qWarning("CInstrumentListCenter: %s failed (%d): %s; nothing changes", what, code, message.c_str());
        return false;
    }
    if (!reply) {
        qWarning("CInstrumentListCenter: %s: reply object gone", what);
        return false;
    }
    if (reply->status != 0.0) {
        qWarning("CInstrumentListCenter: %s refused (status %g): %s; nothing changes", what, reply->status,
                 reply->message.c_str());
        return false;
    }
    return true;
}

// A key from a reply row, or nothing when the row lacks its exchange or code.
bool KeyOf(const std::string& exchange, const std::string& code, instrument_key& key)
{
    if (exchange.empty() || code.empty())
        return false;
    // Reached only with both parts present; on false the caller's key is left as it was.
    key = instrument_key(QString::fromStdString(exchange), QString::fromStdString(code));
    return true;
}

// Keys of reply rows in order, without rows lacking exchange or code and without repeats.
template <class Rows, class Exchange, class Code>
std::vector<instrument_key> KeysOf(const char* what, const Rows& rows, Exchange exchange, Code code)
{
    // The vector keeps the order of first appearance and the set finds repeats. Rows A, B, A and
    // one without a code give the keys A, B and a skipped count of 2.
    std::vector<instrument_key> keys;
    std::set<instrument_key> seen;
    int skipped = 0;
    for (const auto& row : rows) {
        instrument_key key;
        // A row that fails KeyOf never reaches the insert, so an unset key cannot enter the set.
        // The insert copies the key, which is why it may be moved into the vector afterwards.
        if (!KeyOf(row.*exchange, row.*code, key) || !seen.insert(key).second) {
            ++skipped;
            continue;
        }
        keys.push_back(std::move(key));
    }
    if (skipped > 0)
        qWarning("CInstrumentListCenter: %s: %d rows without exchange or code, or repeated, left out", what, skipped);
    return keys;
}

} // namespace

CInstrumentListCenter* CInstrumentListCenter::GetInstance()
{
    // Built on the first call, which therefore also sends the constructor's requests. The object
    // is not deleted at exit, so its destructor does not run during static destruction.
    static CInstrumentListCenter* const instance = new CInstrumentListCenter;
    return instance;
}

CInstrumentListCenter::CInstrumentListCenter(QObject* parent) : QObject(parent)
{
    for (const BoardKind& board : kBoardKinds) {
        CReqBoardList& request = m_httpCenter.RequestBoardList();
        request.m_nType = board.kind;
        // Both kinds answer into the same reply object and the same slot, so the request id is
        // what tells SltBoardList which list has arrived. It is stored, and the slot connected,
        // before the request is sent, so that the answer cannot come too early.
        m_boardRequests[request.GetReqID()] = board.type;
        connect(&request, &CHttpRequest::SigResponse, this, &CInstrumentListCenter::SltBoardList);
        request.Request();
    }

    CReqQHList& futures = m_httpCenter.RequestQHList();
    futures.m_strToken = CurrentToken();
    connect(&futures, &CHttpRequest::SigResponse, this, &CInstrumentListCenter::SltQHList);
    futures.Request();

    for (const auto& kind : kSelectionKinds) {
        CReqSelectLists& request = m_httpCenter.RequestSelectLists();
        request.m_nType = kind.first;
        connect(&request, &CHttpRequest::SigResponse, this, &CInstrumentListCenter::SltSelectLists);
        request.Request();
    }

    ReqRiskStockList();
}

CInstrumentListCenter::~CInstrumentListCenter() = default;

void CInstrumentListCenter::ReqRiskStockList()
{
    CReqRiskStockList& request = m_httpCenter.RequestRiskStockList();
    request.m_nExchange = kAllExchanges;
    connect(&request, &CHttpRequest::SigResponse, this, &CInstrumentListCenter::SltRiskStockList);
    request.Request();
}

bool CInstrumentListCenter::IsUserLevelTwo()
{
    // Without a login reply the answer is false, the lower rights. After login, any level text
    // other than "1" counts as level two. The static flag limits the log entry to one per run,
    // however often views ask.
    const CUserMngCenter* users = CUserMngCenter::GetInstance();
    if (!users->HasUserInfo()) {
        static bool logged = false;
        if (!logged) {
            logged = true;
            qCInfo(lcKestQuote, "CInstrumentListCenter: no login reply yet; quotes are shown with level-one rights");
        }
        return false;
    }
    return users->GetUserInfoInCurrBroker().level != "1";
}

void CInstrumentListCenter::ReqUserMarketList()
{
    CReqOptionalLists& request = COptionalMngCenter::GetInstance()->m_component->GetRequest<CReqOptionalLists>();
    request.token = CurrentToken();
    // Overwrites the id of an earlier call, whose answer SltOptionalLists then ignores. It must be
    // set before the request goes out, or the slot could compare with the old id.
    m_optionalListsReqId = request.GetReqID();
    connect(&request, &CHttpRequest::SigResponse, this, &CInstrumentListCenter::SltOptionalLists);
    request.Request();

    ReqRiskStockList();
}

void CInstrumentListCenter::ReqMarketList() {}

void CInstrumentListCenter::SltBoardList(int code, const std::string& message)
{
    // sender() is set only while a signal is being delivered, so this slot works only as a
    // receiver of SigResponse. A null sender or an id that is not waiting ends the call without a
    // change.
    const auto* request = qobject_cast<const CHttpRequest*>(sender());
    const auto it = request ? m_boardRequests.find(request->GetReqID()) : m_boardRequests.end();
    if (it == m_boardRequests.end())
        return;
    const EMarketType type = it->second;
    // Removed before the reply is judged, so a failed request leaves no entry behind either.
    m_boardRequests.erase(it);

    const std::shared_ptr<CRspBoardList> reply = m_httpCenter.GetBoardList().lock();
    if (!Accepted("sector list", code, message, reply.get()))
        return;
    // Leads back from the list type to the back end's kind. The search cannot fail, because the
    // types in m_boardRequests were taken from this same table.
    const auto board = std::find_if(kBoardKinds.begin(), kBoardKinds.end(),
                                    [type](const BoardKind& entry) { return entry.type == type; });
    SetList(type, KeysOf("sector list", reply->GetBoardList(board->kind), &CRspBoardList::StBoard::exchange,
                         &CRspBoardList::StBoard::symbol));
}

void CInstrumentListCenter::SltQHList(int code, const std::string& message)
{
    // Futures go to m_futures and not to m_lists, so no list object is told about them here. After
    // a failure the previous futures stay.
    const std::shared_ptr<CRspQHList> reply = m_httpCenter.GetQHList().lock();
    if (!Accepted("futures list", code, message, reply.get()))
        return;
    // A futures row names its exchange in "market".
    m_futures = KeysOf("futures list", reply->m_vecQH, &CRspQHList::StQH::market, &CRspQHList::StQH::symbol);
}

void CInstrumentListCenter::SltSelectLists(int code, const std::string& message)
{
    // The request carries its own kind in m_nType, so no table of waiting ids is needed as for the
    // sector lists.
    const auto* request = qobject_cast<const CReqSelectLists*>(sender());
    if (!request)
        return;
    const auto kind = std::find_if(kSelectionKinds.begin(), kSelectionKinds.end(),
                                   [request](const auto& entry) { return entry.first == request->m_nType; });
    if (kind == kSelectionKinds.end())
        return;
    const std::shared_ptr<CRspSelectLists> reply = m_httpCenter.GetSelectLists().lock();
    if (!Accepted("selection list", code, message, reply.get()))
        return;
    SetList(kind->second, KeysOf("selection list", reply->GetSelectLists(kind->first),
                                 &CRspSelectLists::StSelectStock::exchange, &CRspSelectLists::StSelectStock::symbol));
}

void CInstrumentListCenter::SltRiskStockList(int code, const std::string& message)
{
    const std::shared_ptr<CRspRiskStockList> reply = m_httpCenter.GetRiskStockList().lock();
    if (!Accepted("risk list", code, message, reply.get()))
        return;
    // Replaces the previous risk list as a whole, and no list object is told.
    m_riskStocks = reply->GetRiskStockList();
}

void CInstrumentListCenter::SltOptionalLists(int code, const std::string& message)
{
    const auto* request = qobject_cast<const CHttpRequest*>(sender());
    if (!request || request->GetReqID() != m_optionalListsReqId)
        return; // an earlier call's answer; the latest one counts
    const std::shared_ptr<CRspOptionalLists> reply =
        COptionalMngCenter::GetInstance()->m_component->GetResponse<CRspOptionalLists>().lock();
    if (!Accepted("watch list", code, message, reply.get()))
        return;

    // An instrument inside its pin or unpin pause keeps what the user just did: the reply
    // may have left the back end before the change reached it. It stays out of the lists
    // until its pause ends, and pinned exactly when the user pinned it.
    std::set<instrument_key> paused;
    // Entries with the return switched off count too: an instrument deleted during its pause must
    // not come back through a reply that is older than the deletion.
    for (const auto& pending : m_pendingTops)
        paused.insert(pending.first);

    // Pinned instruments stand first, in the back end's order; so does the pinned list.
    std::map<EMarketType, List> pinned;
    std::map<EMarketType, List> others;
    std::set<instrument_key> seen;
    int skipped = 0;
    for (const StOptional& row : reply->optionals) {
        instrument_key key;
        if (!KeyOf(row.exchange, row.symbol, key) || !seen.insert(key).second) {
            ++skipped;
            continue;
        }
        // Left out on purpose and so not counted as skipped; FinishPendingTop puts the instrument
        // back when its pause ends, if it is still to return.
        if (paused.count(key) != 0)
            continue;
        // A pinned Hong Kong row goes into pinned[OPTIONAL_HK] and pinned[OPTIONAL_ALL], one that
        // is not pinned into the same two lists of others.
        auto& target = row.is_top == "1" ? pinned : others;
        target[OptionalTypeOf(key)].push_back(key);
        target[Market::OPTIONAL_ALL].push_back(key);
    }
    if (skipped > 0)
        qWarning("CInstrumentListCenter: watch list: %d rows without exchange or code, or repeated, left out",
                 skipped);

    for (const EMarketType type : kOptionalTypes) {
        // With A and C pinned in the reply order A, B, C, D, the list becomes A, C, B, D. A type
        // without rows still gets an empty entry in m_lists, which marks it as known:
        // GetInstrument then returns true and ReqInstrumentList answers from the store.
        List list = pinned[type];
        list.insert(list.end(), others[type].begin(), others[type].end());
        m_lists[type] = std::move(list);
        // The paused pins keep their places at the top, most recent first.
        List tops;
        if (const auto kept = m_tops.find(type); kept != m_tops.end())
            std::copy_if(kept->second.begin(), kept->second.end(), std::back_inserter(tops),
                         [&paused](const instrument_key& key) { return paused.count(key) != 0; });
        // If the old pins were P, A with P in its pause, and the reply pins A and C, the result is
        // P, A, C. An instrument paused by unpinning has left m_tops already, so it is not carried
        // over.
        tops.insert(tops.end(), pinned[type].begin(), pinned[type].end());
        // An existing entry is overwritten even by an empty list; otherwise pins removed elsewhere
        // would stay in m_tops.
        if (!tops.empty() || m_tops.count(type) != 0)
            m_tops[type] = std::move(tops);
    }
    // Signals go out only after all five lists and their pins are stored, so a receiver that reads
    // another watch list gets the new state as well.
    for (const EMarketType type : kSizeReportOrder)
        emit Signal_Optional_Size_Change(type, GetInstrumentListSize(type));
    for (const EMarketType type : kOptionalTypes)
        ListChanged(type);
}

void CInstrumentListCenter::SltBoardStocks(int code, const std::string& message)
{
    const auto* request = qobject_cast<const CHttpRequest*>(sender());
    if (!request)
        return;
    // The rows are taken out of the reply and their entries erased before it is known whether this
    // answer is still wanted. Answers for a sector the user has left would otherwise pile up in
    // the shared reply object.
    const long long id = request->GetReqID();
    const std::shared_ptr<CRspBoardStocks> reply = m_httpCenter.GetBoardStocks().lock();
    std::vector<CRspBoardStocks::StBoardStock> rows;
    if (reply) {
        // The reply files every answer under its request id; this one is read once.
        const auto it = reply->m_mapStocks.find(id);
        if (it != reply->m_mapStocks.end())
            rows = std::move(it->second);
        reply->m_mapStocks.erase(id);
        reply->m_mapBoardInfo.erase(id);
    }
    if (id != m_constStockReqId)
        return; // a later call has asked for another sector
    // No constituent request is awaited from here on. A failed answer clears the id too and sends
    // no signal, so the receiver keeps what it had.
    m_constStockReqId = -1;
    if (!Accepted("sector constituents", code, message, reply.get()))
        return;
    emit Signal_Const_Stock_List_Update(KeysOf("sector constituents", rows, &CRspBoardStocks::StBoardStock::exchange,
                                               &CRspBoardStocks::StBoardStock::symbol));
}

void CInstrumentListCenter::ReqConstStockList(const instrument_key& sector)
{
    // The exchange is matched exactly, including case. A key on "USSECTOR" gives kind 4; an
    // ordinary exchange or an empty code is logged and nothing is sent.
    const auto board = std::find_if(kBoardKinds.begin(), kBoardKinds.end(), [&sector](const BoardKind& entry) {
        return sector.exchange == QLatin1String(entry.sectorExchange);
    });
    if (board == kBoardKinds.end() || sector.code.isEmpty()) {
        qWarning("CInstrumentListCenter: no constituents for %s.%s: not a sector", qUtf8Printable(sector.code),
                 qUtf8Printable(sector.exchange));
        return;
    }
    CReqBoardStocks& request = m_httpCenter.RequestBoardStocks();
    request.m_nType = board->kind;
    request.m_strCode = sector.code.toStdString();
    // Only the newest call counts: choosing another sector before the answer arrives replaces the
    // id, and SltBoardStocks then drops the older answer.
    m_constStockReqId = request.GetReqID();
    connect(&request, &CHttpRequest::SigResponse, this, &CInstrumentListCenter::SltBoardStocks);
    request.Request();
}

bool CInstrumentListCenter::GetInstrument(EMarketType type, std::vector<instrument_key>& out) const
{
    // The return value separates a list that has not arrived (false, out cleared) from one that is
    // known but empty (true). The caller gets a copy, which later changes do not reach.
    const auto it = m_lists.find(type);
    if (it == m_lists.end()) {
        out.clear();
        return false;
    }
    out = it->second;
    return true;
}

int CInstrumentListCenter::GetInstrumentListSize(EMarketType type) const
{
    const auto it = m_lists.find(type);
    return it == m_lists.end() ? 0 : static_cast<int>(it->second.size());
}

bool CInstrumentListCenter::HasOptional(const QString& exchange, const QString& code) const
{
    const auto it = m_lists.find(Market::OPTIONAL_ALL);
    if (it == m_lists.end())
        return false;
    // The exchange matches regardless of case and the code exactly: "nyse" finds a key stored
    // under "NYSE".
    const QString upper = exchange.toUpper();
    return std::any_of(it->second.begin(), it->second.end(), [&](const instrument_key& key) {
        return key.code == code && key.exchange.toUpper() == upper;
    });
}

bool CInstrumentListCenter::GetInstrumentIsTop(const instrument_key& key) const
{
    // Also true during the pause after pinning, because the pin is recorded before the instrument
    // leaves the lists.
    const auto it = m_tops.find(Market::OPTIONAL_ALL);
    return it != m_tops.end() && std::find(it->second.begin(), it->second.end(), key) != it->second.end();
}

int CInstrumentListCenter::GetInstrumentTopCount(EMarketType type) const
{
    // Counts pins, not rows: while a pinned instrument is in its pause, the count can be higher
    // than the pinned rows present in the list.
    const auto it = m_tops.find(type);
    return it == m_tops.end() ? 0 : static_cast<int>(it->second.size());
}

void CInstrumentListCenter::AddOneOptional(const instrument_key& key)
{
    const auto all = m_lists.find(Market::OPTIONAL_ALL);
    if (all != m_lists.end() && std::find(all->second.begin(), all->second.end(), key) != all->second.end()) {
        qCDebug(lcKestQuote, "CInstrumentListCenter: %s.%s is in the watch list already", qUtf8Printable(key.code),
                qUtf8Printable(key.exchange));
        return;
    }
    const EMarketType group = OptionalTypeOf(key);
    const bool pinned = GetInstrumentIsTop(key);
    for (const EMarketType type : {group, Market::OPTIONAL_ALL}) {
        List& list = m_lists[type];
        // A pinned instrument goes to the top, any other right behind the pins: with 2 pins in a
        // list of 5 it takes row 2. The minimum keeps the row inside the list when paused pins are
        // counted but absent: 2 pins and 1 row give row 1, the end.
        const std::size_t row = pinned ? 0 : std::min<std::size_t>(GetInstrumentTopCount(type), list.size());
        list.insert(list.begin() + static_cast<std::ptrdiff_t>(row), key);
    }
    // Both lists are complete before the first signal, so receivers see the instrument in its
    // group and in the whole list alike.
    emit Signal_Optional_Size_Change(group, GetInstrumentListSize(group));
    emit Signal_Add_One_Optional(key);
    emit Signal_Optional_Size_Change(Market::OPTIONAL_ALL, GetInstrumentListSize(Market::OPTIONAL_ALL));
    ListChanged(group);
    ListChanged(Market::OPTIONAL_ALL);
}

void CInstrumentListCenter::DelOneOptional(const instrument_key& key)
{
    const auto pending = m_pendingTops.find(key);
    // The entry itself stays until the timer fires, so that a watch-list reply arriving in between
    // still leaves the instrument out.
    if (pending != m_pendingTops.end())
        pending->second.reinsert = false; // removed from the watch list meanwhile: no return
    RemoveOptional(key);
}

void CInstrumentListCenter::RemoveOptional(const instrument_key& key)
{
    // Collects the touched lists so that their views are told only after the key has left all of
    // them. The sizes and the removal signal go out even if the key was in no list.
    std::vector<EMarketType> changed;
    for (const EMarketType type : kOptionalTypes) {
        const auto it = m_lists.find(type);
        if (it == m_lists.end())
            continue;
        List& list = it->second;
        const auto found = std::find(list.begin(), list.end(), key);
        if (found == list.end())
            continue;
        list.erase(found);
        changed.push_back(type);
    }
    for (const EMarketType type : kSizeReportOrder)
        emit Signal_Optional_Size_Change(type, GetInstrumentListSize(type));
    emit Signal_Del_One_Optional(key);
    for (const EMarketType type : changed)
        ListChanged(type);
}

void CInstrumentListCenter::SynTopDataToServer()
{
    // One order on the way at a time: two posts in flight may reach the back end in either
    // order, and the older order would then stay. A change meanwhile goes out after the reply.
    if (m_orderSending) {
        // Several changes during one post lead to a single further post, because the lists are
        // read when that post is built: three drags while waiting send only the final order.
        m_orderAgain = true;
        return;
    }
    m_orderSending = true;
    CReqOptionalModify& request = COptionalMngCenter::GetInstance()->m_component->GetRequest<CReqOptionalModify>();
    request.token = CurrentToken();
    const auto all = m_lists.find(Market::OPTIONAL_ALL);
    // symbols carries the whole watch list in its order and tops the pins in theirs. An instrument
    // in its pause is missing from symbols until it returns, but stays in tops if it is pinned.
    if (all != m_lists.end())
        std::transform(all->second.begin(), all->second.end(), std::back_inserter(request.symbols), OptionalSymbol);
    const auto tops = m_tops.find(Market::OPTIONAL_ALL);
    if (tops != m_tops.end())
        std::transform(tops->second.begin(), tops->second.end(), std::back_inserter(request.tops), OptionalSymbol);
    connect(&request, &CHttpRequest::SigResponse, this, [this](int code, const std::string& message) {
        const std::shared_ptr<CRspOptional> reply =
            COptionalMngCenter::GetInstance()->m_component->GetResponse<CRspOptional>().lock();
        if (code != 0 || !reply || reply->status != 0.0)
            qWarning("CInstrumentListCenter: the back end did not store the watch list's order (%d): %s", code,
                     reply && code == 0 ? reply->message.c_str() : message.c_str());
        // Cleared after a failure as well, or no order would go out again. It has to happen before
        // the call below, which would otherwise just set m_orderAgain and return. A failed order
        // is not repeated by itself; the next change sends the current one.
        m_orderSending = false;
        if (std::exchange(m_orderAgain, false))
            SynTopDataToServer();
    });
    request.Request();
}

void CInstrumentListCenter::DragSort(EMarketType type, const instrument_key& moved, const instrument_key& target,
                                     int from, int to)
{
    if (!IsOptionalType(type))
        return;
    const auto it = m_lists.find(type);
    if (it == m_lists.end())
        return;
    List& list = it->second;
    const int size = static_cast<int>(list.size());
    // The view's rows may be out of date when the list changed during the drag. The move is done
    // only if both rows exist and the instrument still stands at the row it was dragged from.
    if (from < 0 || from >= size || to < 0 || to >= size || list[from] != moved || from == to) {
        qCDebug(lcKestQuote, "CInstrumentListCenter: drag from row %d to row %d does not match watch list %d", from,
                to, int(type));
        return;
    }
    list.erase(list.begin() + from);
    // to is the row after the move: in A, B, C, D a drag from 0 to 2 first leaves B, C, D and then
    // gives B, C, A, D. After the erase, to is at most the list's length, so inserting at the very
    // end is valid.
    list.insert(list.begin() + to, moved);
    emit Signal_Instrument_Index_Change(moved, to);
    emit Signal_Instrument_Index_Change_ex(moved, type, to);
    ListChanged(type);

    if (type != Market::OPTIONAL_ALL && moved != target) {
        // In the whole list the instrument lands beside the same neighbour: after the
        // target when it was dragged down, before it when dragged up.
        List& all = m_lists[Market::OPTIONAL_ALL];
        const auto old = std::find(all.begin(), all.end(), moved);
        const auto anchor = std::find(all.begin(), all.end(), target);
        if (old != all.end() && anchor != all.end()) {
            const instrument_key kept = *old;
            // The neighbour's row once the moved instrument is gone. In X, A, B, C, dragging A
            // down to C gives old row 1, neighbour row 3, so 2 here, and A lands on row 3: X, B,
            // C, A. Dragging C up to A keeps row 1: X, C, A, B.
            const std::ptrdiff_t anchorRow = (anchor - all.begin()) - (old < anchor ? 1 : 0);
            all.erase(old);
            const std::ptrdiff_t row = from < to ? anchorRow + 1 : anchorRow;
            all.insert(all.begin() + row, kept);
            emit Signal_Instrument_Index_Change_ex(moved, Market::OPTIONAL_ALL, static_cast<int>(row));
            ListChanged(Market::OPTIONAL_ALL);
        }
    }
    // Comes last because the post reads the order of OPTIONAL_ALL, which a drag in a group list
    // changes just above.
    SynTopDataToServer();
}

void CInstrumentListCenter::UpdateMultiMinKlineList(EMarketType type, int start)
{
    // Cleared first, so a wrong type, an unknown list or a start outside it leaves no charts
    // rather than old ones.
    m_multiMinKline.clear();
    if (!IsOptionalType(type))
        return;
    const auto it = m_lists.find(type);
    if (it == m_lists.end() || start < 0 || start >= static_cast<int>(it->second.size()))
        return;
    const List& list = it->second;
    // The charts wrap round the end of the list: 12 instruments from row 8 give rows 8 to 11, then
    // 0 to 4. Limiting the count to the list's length prevents repeats: 4 instruments from row 2
    // give 2, 3, 0, 1.
    const std::size_t count = std::min(kMultiChartCount, list.size());
    for (std::size_t i = 0; i < count; ++i)
        m_multiMinKline.push_back(list[(static_cast<std::size_t>(start) + i) % list.size()]);
}

void CInstrumentListCenter::GetMultiMinKlineList(std::vector<instrument_key>& out) const
{
    out = m_multiMinKline;
}

void CInstrumentListCenter::RollUp()
{
    Roll(-1);
}

void CInstrumentListCenter::RollDown()
{
    Roll(1);
}

void CInstrumentListCenter::Roll(int step)
{
    EMarketType type;
    if (!ListOfCurrentMarket(CStepManager::GetInstance()->GetCurMarket(), type))
        return;
    const auto it = m_lists.find(type);
    if (it == m_lists.end() || it->second.empty())
        return;
    const List& list = it->second;
    const instrument_key& shown = CGlobalVar::GetInstance()->GetInstrument();
    const auto found = std::find_if(list.begin(), list.end(), [&shown](const instrument_key& key) {
        return key.exchange == shown.exchange && key.code == shown.code;
    });
    // If the instrument on display is not in the current market's list, there is no row to step
    // from, and the display stays.
    if (found == list.end())
        return;
    const int size = static_cast<int>(list.size());
    // Adding size keeps the sum from going negative and makes the step wrap: among 5 rows, one up
    // from row 0 gives (0 - 1 + 5) % 5 = 4, and one down from row 4 gives 0.
    const int row = (static_cast<int>(found - list.begin()) + step + size) % size;
    const instrument_key next = list[static_cast<std::size_t>(row)]; // receivers may change the list
    CGlobalVar::GetInstance()->SetInstrument(next);
}

void CInstrumentListCenter::addInstrumentTop(const instrument_key& key)
{
    for (const EMarketType type : {OptionalTypeOf(key), Market::OPTIONAL_ALL}) {
        List& tops = m_tops[type];
        // The latest pin comes first. Repeats are not checked here; setOptionalTop calls this only
        // for a key that is not yet pinned.
        tops.insert(tops.begin(), key);
    }
}

void CInstrumentListCenter::delInstrumentTop(const instrument_key& key)
{
    for (const EMarketType type : {OptionalTypeOf(key), Market::OPTIONAL_ALL}) {
        const auto it = m_tops.find(type);
        if (it == m_tops.end())
            continue;
        const auto found = std::find(it->second.begin(), it->second.end(), key);
        if (found != it->second.end())
            it->second.erase(found);
    }
}

void CInstrumentListCenter::setOptionalTop(const instrument_key& key)
{
    const instrument_key pinned = key; // the caller's key may live in a list changed below
    if (GetInstrumentIsTop(pinned))
        return;
    // An instrument unpinned a moment ago may still be waiting to return. Its old timer has to go,
    // or it would end the new pause too early.
    DropPendingTop(pinned);
    addInstrumentTop(pinned);
    // The pin is recorded before the pause starts, so that AddOneOptional puts the instrument on
    // row 0 when it returns. An instrument that was not in the watch list is added to it this way.
    PinPause(pinned);
}

void CInstrumentListCenter::cancelOptionalTop(const instrument_key& key)
{
    const instrument_key unpinned = key;
    if (!GetInstrumentIsTop(unpinned))
        return;
    DropPendingTop(unpinned);
    // Unpinned before the pause, so the instrument returns behind the remaining pins: with 3 pins,
    // removing one leaves 2, and it comes back on row 2.
    delInstrumentTop(unpinned);
    PinPause(unpinned);
}

void CInstrumentListCenter::PinPause(const instrument_key& key)
{
    // The return is known before the removal is told, so that views can tell the pause
    // from a deletion (IsTopPending); the pause runs from the removal on.
    QTimer* timer = MakePendingTop(key);
    RemoveOptional(key);
    timer->start();
}

bool CInstrumentListCenter::IsTopPending(const instrument_key& key) const
{
    // The entry alone is not enough: after a deletion during the pause it still exists, but the
    // instrument will not return.
    const auto it = m_pendingTops.find(key);
    return it != m_pendingTops.end() && it->second.reinsert;
}

QTimer* CInstrumentListCenter::MakePendingTop(const instrument_key& key)
{
    // The pause is a timer, not a sleep: views keep drawing and quotes keep coming.
    auto* timer = new QTimer(this);
    timer->setSingleShot(true);
    timer->setTimerType(Qt::PreciseTimer); // a coarse timer may fire up to 5 % early
    timer->setInterval(kPinReturnMs);
    // The key is captured by value, since the caller's reference may be gone when the timer fires.
    connect(timer, &QTimer::timeout, this, [this, key] { FinishPendingTop(key); });
    // Overwrites any earlier entry without stopping its timer; the pin and unpin calls run
    // DropPendingTop first for that reason.
    m_pendingTops[key] = PendingTop{timer, true};
    return timer;
}

void CInstrumentListCenter::DropPendingTop(const instrument_key& key)
{
    const auto it = m_pendingTops.find(key);
    if (it == m_pendingTops.end())
        return;
    // deleteLater removes the timer only when the event loop gets to it, so it is stopped here to
    // keep a last timeout from ending a newer pause of the same key.
    it->second.timer->stop();
    it->second.timer->deleteLater();
    m_pendingTops.erase(it);
}

void CInstrumentListCenter::FinishPendingTop(const instrument_key& key)
{
    const auto it = m_pendingTops.find(key);
    if (it == m_pendingTops.end())
        return;
    const bool reinsert = it->second.reinsert;
    // This runs inside the timer's own timeout signal, and key belongs to the function connected
    // to it. Deleting the timer at once would destroy both while they are in use.
    it->second.timer->deleteLater();
    // Erased before the instrument is added, so that views hearing of the return already get false
    // from IsTopPending.
    m_pendingTops.erase(it);
    if (reinsert)
        AddOneOptional(key);
    // The order is sent even if the instrument was deleted during the pause, because the back end
    // has not yet been given the changed pins and rows.
    SynTopDataToServer();
}

void CInstrumentListCenter::ReqInstrumentList(EMarketType type, CInstrumentListObj* listObj)
{
    if (!listObj)
        return;
    // The object is registered even when the list can be answered at once, so later changes reach
    // it too. A type that is neither stored nor in MarketTypeCodeMap is not asked for; its objects
    // are told when the list is filled some other way.
    auto& kept = m_listObjs[type];
    ForgetDestroyed(kept);
    if (std::find(kept.begin(), kept.end(), listObj) == kept.end())
        kept.emplace_back(listObj);

    // A ranking stands as the server ranked it when it was asked for: every ask is a new one.
    if (m_lists.count(type) != 0 && !IsRankingType(type))
        listObj->SendInstrumentList(type);
    else if (MarketTypeCodeMap.contains(type))
        RequestMarketList(type);
}

void CInstrumentListCenter::RequestMarketList(EMarketType type)
{
    VornQtQuoteDataCenter* center = GetQuoteAPI()->GetQuoteDataCenter();
    if (!center) {
        qWarning("CInstrumentListCenter: no quote data center yet; market list %d is not asked for", int(type));
        return;
    }
    // Linked once per data center object: a second link to the same one would deliver each reply
    // twice. A new data center object is linked again.
    if (m_quoteCenter != center) {
        connect(center, &VornQtQuoteDataCenter::Signal_Vorn_QuoteDataCenter_ReceiveInstrumentList, this,
                &CInstrumentListCenter::RecvMarketList);
        m_quoteCenter = center;
    }
    // A ranking list asks for its exchange's list ranked by the change its title names
    // (a gainers' list descending, a losers' list ascending); the two lists of an exchange
    // differ only there. Every other list comes whole in the server's own order.
    const bool gainers = type >= Market::RANK_NYSE_RISE && type <= Market::RANK_SZ_CONNECT_RISE;
    const bool losers = type >= Market::RANK_HK_MAIN_FALL && type <= Market::RANK_SH_CONNECT_FALL;
    const std::string sortField = gainers || losers ? "Updown" : std::string();
    // RANK_NYSE_RISE is asked for with "Updown" and 1, RANK_HK_MAIN_FALL with "Updown" and 0, and
    // a type that is not a ranking with no sort field and 0.
    const VornQtQutoteDataCenterRequestInfo sent =
        center->RequestInstrumentList(MarketTypeCodeMap[type], MarketTypeIndustryMap[type], -1, 0, -1, sortField,
                                      gainers ? 1 : 0, Tavrel::DataModule::Quote::SubNone);
    if (sent.reqID != 0)
        m_marketListRequests[sent.reqID] = type; // a refusal was logged by the data center
}

void CInstrumentListCenter::RecvMarketList(Tavrel::DataModuleQt::VornQtDataModuleQuoteResponseInstrumentList* reply,
                                           const VornQtQuoteDataCenterCommonInfo& info)
{
    // The signal brings the answers to other callers of the data center as well, so only ids noted
    // by RequestMarketList are accepted.
    const auto asked = m_marketListRequests.find(info.reqID);
    if (asked == m_marketListRequests.end() || !reply)
        return; // another requester's answer
    // If ids 7 and 9 both asked for this type, the answer to 7 fills the list and removes both
    // entries; the answer to 9 then finds no entry and is ignored.
    const EMarketType type = asked->second;
    // One answer fills the list; answers to repeated asks of the type are not waited for.
    for (auto it = m_marketListRequests.begin(); it != m_marketListRequests.end();)
        it = it->second == type ? m_marketListRequests.erase(it) : std::next(it);
    // The waiting entries are gone by now, after a refusal too: the stored list stays as it was
    // until a view asks again.
    if (reply->HasError()) {
        qWarning("CInstrumentListCenter: market list %d refused (service error %d); nothing changes", int(type),
                 int(reply->GetServiceError()));
        return;
    }
    List keys;
    int skipped = 0;
    for (const auto* content : reply->GetResponseContentList()) {
        if (!content)
            continue;
        instrument_key key;
        using Content = Tavrel::DataModuleQt::VornQtDataModuleQuoteResponseInstrumentListContent;
        // The list type is passed along with the text because both are used to form the key.
        // Entries that give no key are counted and left out, and the rest keep the server's order.
        if (InstrumentKeyOfListText(static_cast<const Content*>(content)->GetInstrument(), type, key))
            keys.push_back(std::move(key));
        else
            ++skipped;
    }
    if (skipped > 0)
        qWarning("CInstrumentListCenter: market list %d: %d entries without code left out", int(type), skipped);
    SetList(type, std::move(keys));
}

void CInstrumentListCenter::SetList(EMarketType type, List list)
{
    // Stored before anyone is told, since the list objects get the type and not the keys.
    m_lists[type] = std::move(list);
    ListChanged(type);
}

void CInstrumentListCenter::ListChanged(EMarketType type)
{
    const auto it = m_listObjs.find(type);
    if (it == m_listObjs.end())
        return;
    auto& kept = it->second;
    ForgetDestroyed(kept);
    // A receiver may register further objects, or destroy its own, while it is told.
    const std::vector<QPointer<CInstrumentListObj>> told = kept;
    // Entries that became null during the loop are passed over, and objects registered meanwhile
    // are not told in this round.
    for (const QPointer<CInstrumentListObj>& listObj : told)
        if (listObj)
            listObj->SendInstrumentList(type);
}

EMarketType CInstrumentListCenter::OptionalTypeOf(const instrument_key& key)
{
    // The group is looked up by the exchange in upper case. Whatever is not one of the three
    // groups below counts as OPTIONAL_OTHER, so each key gets exactly one group list.
    const QString group = ExchangeMarketMap[key.exchange.toUpper()];
    if (group == QLatin1String("HKEX"))
        return Market::OPTIONAL_HK;
    if (group == QLatin1String("US"))
        return Market::OPTIONAL_US;
    if (group == QLatin1String("FU"))
        return Market::OPTIONAL_FUTURES;
    return Market::OPTIONAL_OTHER;
}

std::string CInstrumentListCenter::OptionalSymbol(const instrument_key& key)
{
    const QString group = ExchangeMarketMap[key.exchange.toUpper()];
    // The back end's form of a key ends in the group, not the exchange, and codes of group "HKEX"
    // get a leading zero: code 1234 becomes "01234.HKEX", while code ABC of group "US" becomes
    // "ABC.US".
    const QString code = group == QLatin1String("HKEX") ? QLatin1Char('0') + key.code : key.code;
    return (code + QLatin1Char('.') + group).toStdString();
}
