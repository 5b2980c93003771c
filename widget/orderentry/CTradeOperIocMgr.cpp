/*
 * Holds the table that picks the order-entry classes for each account kind. Creating the single
 * instance registers all the rows, so the registry is filled before a caller gets it.
 */
#include "CTradeOperIocMgr.h"

#include "CSTStopPlObserver.h"
#include "SendTradeIBReq.h"
#include "SendTradeReq.h"
#include "SendTradeSTReq.h"
#include "TradeOperationEtc.h"
#include "TradeOperationIB.h"
#include "TradeOperationST.h"
#include "TradeProfitLossWgt.h"

#include <QWidget>

CTradeOperIocMgr* CTradeOperIocMgr::GetInstance()
{
    static CTradeOperIocMgr* const instance = new CTradeOperIocMgr;
    return instance;
}

// Each class registered here adds its rows, as MakeIocRow<SlotType, Class>(kind, slot),
// and the registry's resolve-matrix test the same rows.
const std::vector<IocRow>& CTradeOperIocMgr::Rows()
{
    // Kinds 0 and 1 share their panel and sender, and only kind 3 has a profit/loss panel and an
    // observer. The first type of a row must be the result type noted for its slot in
    // ETradeOperIoc.
    static const std::vector<IocRow> rows = {
        MakeIocRow<QWidget, TradeOperationEtc>(0, TradeOper_Panel),
        MakeIocRow<QWidget, TradeOperationEtc>(1, TradeOper_Panel),
        MakeIocRow<QWidget, TradeOperationIB>(2, TradeOper_Panel),
        MakeIocRow<QWidget, TradeOperationST>(3, TradeOper_Panel),
        MakeIocRow<QWidget, TradeProfitLossWgt>(3, TradeOper_ProfitLoss),
        MakeIocRow<CBaseTradeReqSend, SendTradeReq>(0, TradeOper_ReqSend),
        MakeIocRow<CBaseTradeReqSend, SendTradeReq>(1, TradeOper_ReqSend),
        MakeIocRow<CBaseTradeReqSend, SendTradeIBReq>(2, TradeOper_ReqSend),
        MakeIocRow<CBaseTradeReqSend, SendTradeSTReq>(3, TradeOper_ReqSend),
        MakeIocRow<CBaseTradeObserver, CSTStopPlObserver>(3, TradeOper_Observer),
    };
    return rows;
}

CTradeOperIocMgr::CTradeOperIocMgr()
{
    // The override is reachable only from this constructor onwards, not from the base's.
    RegisterAll();
}

void CTradeOperIocMgr::RegisterAll()
{
    RegisterRows(Rows());
}
