/*
 * Binds each reference-data call to its address, HTTP method and reply type in one registry, and
 * gives typed access to it. The constructor fills the registry; after that each RequestX goes
 * through NewRequest and each GetX through Reply, both of which pick the kind by its C++ type
 * alone. The registry is held by shared pointer, so copies of a center work on the same one, and a
 * null pointer marks a center that was moved from.
 */
#include "CHttpQuoteDataCenter.h"

#include "CApiUrlCfg.h"
#include "CHttpDataComponent.h"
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
#include "CRspBoardList.h"
#include "CRspBoardStocks.h"
#include "CRspChoiceETF.h"
#include "CRspContract.h"
#include "CRspDividends.h"
#include "CRspGetInfo.h"
#include "CRspGetList.h"
#include "CRspMarginList.h"
#include "CRspMarketHome.h"
#include "CRspMarketLists.h"
#include "CRspQHList.h"
#include "CRspRiskStockList.h"
#include "CRspSelectLists.h"
#include "CRspStockBaseInfo.h"
#include "CRspStockDetail.h"
#include "CRspStockNames.h"

#include <stdexcept>

namespace {

// Named values for the isPost flag, so that the table in the constructor shows the method of each
// call.
constexpr bool kPost = true;
constexpr bool kGet = false;

// The types are template arguments because GetRequest and GetResponse later look a kind up by
// them, not by section or key.
template <class TReq, class TRsp>
void Register(CHttpDataComponent& registry, ApiUrlCfg::ApiUrlSection section, const char* key, bool isPost)
{
    registry.Register<TReq, TRsp>(CApiUrlCfg::GetInstance()->GetApiUrl(section, key), isPost);
}

} // namespace

CHttpQuoteDataCenter::CHttpQuoteDataCenter()
    : m_pDataComponent(std::make_shared<CHttpDataComponent>())
{
    using namespace ApiUrlCfg;
    CHttpDataComponent& registry = *m_pDataComponent;
    // The back end's API keys and methods. Addresses are looked up once, here; a key
    // that the table lacks gives an empty address, which fails only that kind's calls.
    Register<CReqMarginList, CRspMarginList>(registry, quote, "marginList", kPost);
    Register<CReqStockBaseInfo, CRspStockBaseInfo>(registry, quote, "base_info", kGet);
    Register<CReqStockDetail, CRspStockDetail>(registry, quote, "detail", kPost);
    Register<CReqGetList, CRspGetList>(registry, quote, "getlist", kGet);
    // This key is looked up under quote_old, and dividends below under Rights; the other kinds use
    // quote.
    Register<CReqSelectLists, CRspSelectLists>(registry, quote_old, "selectlists", kGet);
    Register<CReqBoardStocks, CRspBoardStocks>(registry, quote, "boardstocks", kGet);
    Register<CReqBoardList, CRspBoardList>(registry, quote, "boardlist", kGet);
    Register<CReqChoiceETF, CRspChoiceETF>(registry, quote, "choiceetf", kGet);
    Register<CReqStockNames, CRspStockNames>(registry, quote, "names", kPost);
    Register<CReqGetInfo, CRspGetInfo>(registry, quote, "get_info", kGet);
    Register<CReqRiskStockList, CRspRiskStockList>(registry, quote, "riskstocklist", kGet);
    Register<CReqMarketLists, CRspMarketLists>(registry, quote, "lists", kGet);
    Register<CReqMarketHome, CRspMarketHome>(registry, quote, "home", kPost);
    Register<CReqDividends, CRspDividends>(registry, Rights, "dividends", kGet);
    Register<CReqQHList, CRspQHList>(registry, quote, "qhlist", kGet);
    // A further kind needs a line here besides its RequestX and GetX, since those would compile
    // without it and ask the registry for a type it was never given.
    Register<CReqContract, CRspContract>(registry, quote, "contract", kPost);
}

// Copies the pointer only, so nothing is registered or looked up again. If b is a copy of a, a
// request made by b.RequestContract() is answered into the object that a.GetContract() gives as
// well.
CHttpQuoteDataCenter::CHttpQuoteDataCenter(const CHttpQuoteDataCenter& other) = default;
// Moving a shared_ptr leaves the source null, which is the state that Reply and NewRequest test
// for.
CHttpQuoteDataCenter::CHttpQuoteDataCenter(CHttpQuoteDataCenter&& other) noexcept = default;
// The center lets go of its former registry; if it was the last owner, that registry is destroyed.
CHttpQuoteDataCenter& CHttpQuoteDataCenter::operator=(const CHttpQuoteDataCenter& other) = default;
CHttpQuoteDataCenter& CHttpQuoteDataCenter::operator=(CHttpQuoteDataCenter&& other) noexcept = default;
CHttpQuoteDataCenter::~CHttpQuoteDataCenter() = default;

template <class TRsp>
std::weak_ptr<TRsp> CHttpQuoteDataCenter::Reply() const
{
    // A moved-from center gives an empty pointer, so the caller's lock yields null just as it does
    // once the registry is gone.
    return m_pDataComponent ? m_pDataComponent->GetResponse<TRsp>() : std::weak_ptr<TRsp>();
}

template <class TReq>
TReq& CHttpQuoteDataCenter::NewRequest()
{
    // A reference cannot stand for nothing, so unlike Reply this has to throw; otherwise the next
    // line would dereference null.
    if (!m_pDataComponent)
        throw std::logic_error("CHttpQuoteDataCenter: the center was moved from");
    return m_pDataComponent->GetRequest<TReq>();
}

// Lock the pointer for each use and copy out what must last: with two contract requests in flight,
// GetContract gives the same object for both, holding the reply parsed last. A shared pointer kept
// for longer would also keep that object alive after its registry.
std::weak_ptr<CRspBoardList> CHttpQuoteDataCenter::GetBoardList() const { return Reply<CRspBoardList>(); }
std::weak_ptr<CRspBoardStocks> CHttpQuoteDataCenter::GetBoardStocks() const { return Reply<CRspBoardStocks>(); }
std::weak_ptr<CRspChoiceETF> CHttpQuoteDataCenter::GetChoiceETF() const { return Reply<CRspChoiceETF>(); }
std::weak_ptr<CRspContract> CHttpQuoteDataCenter::GetContract() const { return Reply<CRspContract>(); }
std::weak_ptr<CRspDividends> CHttpQuoteDataCenter::GetDividends() const { return Reply<CRspDividends>(); }
std::weak_ptr<CRspGetInfo> CHttpQuoteDataCenter::GetGetInfo() const { return Reply<CRspGetInfo>(); }
std::weak_ptr<CRspGetList> CHttpQuoteDataCenter::GetGetList() const { return Reply<CRspGetList>(); }
std::weak_ptr<CRspMarginList> CHttpQuoteDataCenter::GetMarginList() const { return Reply<CRspMarginList>(); }
std::weak_ptr<CRspMarketHome> CHttpQuoteDataCenter::GetMarketHome() const { return Reply<CRspMarketHome>(); }
std::weak_ptr<CRspMarketLists> CHttpQuoteDataCenter::GetMarketLists() const { return Reply<CRspMarketLists>(); }
std::weak_ptr<CRspQHList> CHttpQuoteDataCenter::GetQHList() const { return Reply<CRspQHList>(); }
std::weak_ptr<CRspRiskStockList> CHttpQuoteDataCenter::GetRiskStockList() const { return Reply<CRspRiskStockList>(); }
std::weak_ptr<CRspSelectLists> CHttpQuoteDataCenter::GetSelectLists() const { return Reply<CRspSelectLists>(); }
std::weak_ptr<CRspStockBaseInfo> CHttpQuoteDataCenter::GetStockBaseInfo() const { return Reply<CRspStockBaseInfo>(); }
std::weak_ptr<CRspStockDetail> CHttpQuoteDataCenter::GetStockDetail() const { return Reply<CRspStockDetail>(); }
std::weak_ptr<CRspStockNames> CHttpQuoteDataCenter::GetStockNames() const { return Reply<CRspStockNames>(); }

// The reference is good only while the registry owns the request, so do not keep it past the
// handling of the reply.
CReqBoardList& CHttpQuoteDataCenter::RequestBoardList() { return NewRequest<CReqBoardList>(); }
CReqBoardStocks& CHttpQuoteDataCenter::RequestBoardStocks() { return NewRequest<CReqBoardStocks>(); }
CReqChoiceETF& CHttpQuoteDataCenter::RequestChoiceETF() { return NewRequest<CReqChoiceETF>(); }
CReqContract& CHttpQuoteDataCenter::RequestContract() { return NewRequest<CReqContract>(); }
CReqDividends& CHttpQuoteDataCenter::RequestDividends() { return NewRequest<CReqDividends>(); }
CReqGetInfo& CHttpQuoteDataCenter::RequestGetInfo() { return NewRequest<CReqGetInfo>(); }
CReqGetList& CHttpQuoteDataCenter::RequestGetList() { return NewRequest<CReqGetList>(); }
CReqMarginList& CHttpQuoteDataCenter::RequestMarginList() { return NewRequest<CReqMarginList>(); }
CReqMarketHome& CHttpQuoteDataCenter::RequestMarketHome() { return NewRequest<CReqMarketHome>(); }
CReqMarketLists& CHttpQuoteDataCenter::RequestMarketLists() { return NewRequest<CReqMarketLists>(); }
CReqQHList& CHttpQuoteDataCenter::RequestQHList() { return NewRequest<CReqQHList>(); }
CReqRiskStockList& CHttpQuoteDataCenter::RequestRiskStockList() { return NewRequest<CReqRiskStockList>(); }
CReqSelectLists& CHttpQuoteDataCenter::RequestSelectLists() { return NewRequest<CReqSelectLists>(); }
CReqStockBaseInfo& CHttpQuoteDataCenter::RequestStockBaseInfo() { return NewRequest<CReqStockBaseInfo>(); }
CReqStockDetail& CHttpQuoteDataCenter::RequestStockDetail() { return NewRequest<CReqStockDetail>(); }
CReqStockNames& CHttpQuoteDataCenter::RequestStockNames() { return NewRequest<CReqStockNames>(); }
