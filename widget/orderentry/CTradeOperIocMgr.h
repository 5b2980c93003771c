#pragma once

#include "CBaseIocMgr.h"
#include "CNonCopyable.h"
#include "kestwidget_export.h"

#include <vector>

class CBaseTradeReqSend;
class CBaseTradeObserver;
class QWidget;

// The slots of the order registry and the result type of each.
enum ETradeOperIoc : int {
    TradeOper_Panel = 0,      // QWidget: the order-entry panel of the trade page
    TradeOper_ProfitLoss = 1, // QWidget: the stop-profit/stop-loss panel
    TradeOper_ReqSend = 2,    // CBaseTradeReqSend: the trade request sender
    TradeOper_Observer = 3,   // CBaseTradeObserver: the trade observer of stop orders
};

// The order registry: per account kind the order-entry panel, the stop-profit/stop-loss
// panel, the trade request sender and the trade observer.
class KESTWIDGET_EXPORT CTradeOperIocMgr final : public CBaseIocMgr<ETradeOperIoc, 4>, public CNonCopyable
{
public:
    // Created and filled on the first call; never destroyed.
    static CTradeOperIocMgr* GetInstance();

    // The registrations, one row per slot and account kind.
    static const std::vector<IocRow>& Rows();

private:
    CTradeOperIocMgr();

    void RegisterAll() override;
};
