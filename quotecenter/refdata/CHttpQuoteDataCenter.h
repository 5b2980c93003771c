#pragma once

#include "kestquotecenter_export.h"

#include <memory>

class CHttpDataComponent;
class CReqBoardList;
class CReqBoardStocks;
class CReqChoiceETF;
class CReqContract;
class CReqDividends;
class CReqGetInfo;
class CReqGetList;
class CReqMarginList;
class CReqMarketHome;
class CReqMarketLists;
class CReqQHList;
class CReqRiskStockList;
class CReqSelectLists;
class CReqStockBaseInfo;
class CReqStockDetail;
class CReqStockNames;
class CRspBoardList;
class CRspBoardStocks;
class CRspChoiceETF;
class CRspContract;
class CRspDividends;
class CRspGetInfo;
class CRspGetList;
class CRspMarginList;
class CRspMarketHome;
class CRspMarketLists;
class CRspQHList;
class CRspRiskStockList;
class CRspSelectLists;
class CRspStockBaseInfo;
class CRspStockDetail;
class CRspStockNames;

// The reference-data calls of the quote back end. Each center owns a registry of the
// sixteen kinds, each bound to the address that the API table gave when the center was
// made (a kind without one fails on its own), and one reply object per kind into which
// every reply of that kind is parsed.
//
// RequestX hands out a new request that the registry owns until its reply has been
// handled: fill its fields, connect SigReply or SigResponse, call Request, and read the
// reply through GetX in the slot. Several requests of one kind in flight are told apart
// by the sender's GetReqID in a directly connected slot.
//
// A copy shares the registry, its requests in flight and its replies; a move takes them,
// and the moved-from center may only be assigned to or destroyed.
class KESTQUOTECENTER_EXPORT CHttpQuoteDataCenter
{
public:
    CHttpQuoteDataCenter();
    CHttpQuoteDataCenter(const CHttpQuoteDataCenter& other);
    CHttpQuoteDataCenter(CHttpQuoteDataCenter&& other) noexcept;
    CHttpQuoteDataCenter& operator=(const CHttpQuoteDataCenter& other);
    CHttpQuoteDataCenter& operator=(CHttpQuoteDataCenter&& other) noexcept;
    ~CHttpQuoteDataCenter();

    // The one reply object of a kind; empty once the registry is gone.
    std::weak_ptr<CRspBoardList> GetBoardList() const;
    std::weak_ptr<CRspBoardStocks> GetBoardStocks() const;
    std::weak_ptr<CRspChoiceETF> GetChoiceETF() const;
    std::weak_ptr<CRspContract> GetContract() const;
    std::weak_ptr<CRspDividends> GetDividends() const;
    std::weak_ptr<CRspGetInfo> GetGetInfo() const;
    std::weak_ptr<CRspGetList> GetGetList() const;
    std::weak_ptr<CRspMarginList> GetMarginList() const;
    std::weak_ptr<CRspMarketHome> GetMarketHome() const;
    std::weak_ptr<CRspMarketLists> GetMarketLists() const;
    std::weak_ptr<CRspQHList> GetQHList() const;
    std::weak_ptr<CRspRiskStockList> GetRiskStockList() const;
    std::weak_ptr<CRspSelectLists> GetSelectLists() const;
    std::weak_ptr<CRspStockBaseInfo> GetStockBaseInfo() const;
    std::weak_ptr<CRspStockDetail> GetStockDetail() const;
    std::weak_ptr<CRspStockNames> GetStockNames() const;

    // A new request of a kind, owned by the registry.
    CReqBoardList& RequestBoardList();
    CReqBoardStocks& RequestBoardStocks();
    CReqChoiceETF& RequestChoiceETF();
    CReqContract& RequestContract();
    CReqDividends& RequestDividends();
    CReqGetInfo& RequestGetInfo();
    CReqGetList& RequestGetList();
    CReqMarginList& RequestMarginList();
    CReqMarketHome& RequestMarketHome();
    CReqMarketLists& RequestMarketLists();
    CReqQHList& RequestQHList();
    CReqRiskStockList& RequestRiskStockList();
    CReqSelectLists& RequestSelectLists();
    CReqStockBaseInfo& RequestStockBaseInfo();
    CReqStockDetail& RequestStockDetail();
    CReqStockNames& RequestStockNames();

private:
    template <class TRsp>
    std::weak_ptr<TRsp> Reply() const;
    template <class TReq>
    TReq& NewRequest();

    std::shared_ptr<CHttpDataComponent> m_pDataComponent;
};
