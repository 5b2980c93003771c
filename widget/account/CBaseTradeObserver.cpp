/*
 * Keeps an order-side observer entered in CTradeObserverMgr under its kind from construction to
 * destruction, and routes its refreshes there. The queries have default answers and the setters
 * ignore their input, so a subclass overrides just what it supports.
 */
#include "CBaseTradeObserver.h"

#include "CTradeObserverMgr.h"
#include "SStopProfitLoss.h"
#include "TradeDefinitions.h"

CBaseTradeObserver::CBaseTradeObserver(int kind, QObject* parent) : CBaseObserver(parent), m_kind(kind)
{
    CTradeObserverMgr::GetInstance()->SetObserver(m_kind, this);
}

CBaseTradeObserver::~CBaseTradeObserver()
{
    CTradeObserverMgr::GetInstance()->ClearObserver(m_kind, this);
}

void CBaseTradeObserver::NotifyPanels()
{
    CTradeObserverMgr::GetInstance()->NotifyPanels(m_kind);
}

bool CBaseTradeObserver::HasPendingOrder()
{
    return false;
}

bool CBaseTradeObserver::HasStopLimit()
{
    return false;
}

std::optional<bool> CBaseTradeObserver::HasOrdersOf(const instrument_key&, int)
{
    // The result holds a value here, never the empty "not known" state. Both calls are virtual, so
    // a subclass that overrides only those two changes this answer as well.
    return HasPendingOrder() || HasStopLimit();
}

std::optional<bool> CBaseTradeObserver::HasStopLimitOf(const instrument_key&, int)
{
    return HasStopLimit();
}

void CBaseTradeObserver::RequestPosition(const instrument_key&, int, bool) {}
void CBaseTradeObserver::WarnNotTradable() {}
void CBaseTradeObserver::TakePositionInfo(const instrument_key&, const PostionInfo&) {}
void CBaseTradeObserver::SetValidity(int) {}
void CBaseTradeObserver::SetStopType(int) {}
void CBaseTradeObserver::SetQuantity(const QString&) {}
void CBaseTradeObserver::SetProfitEntrustPrice(const QString&) {}
void CBaseTradeObserver::SetLossEntrustPrice(const QString&) {}
void CBaseTradeObserver::SetLossTriggerPrice(const QString&) {}

QPair<double, double> CBaseTradeObserver::FindPriceStep(double price) const
{
    // The payload may hold another record type or nothing; PayloadAs then gives null and the step
    // is looked up with an empty market.
    const SStopProfitLoss* record = PayloadAs<SStopProfitLoss>();
    return GetSpreadTicks(record ? record->market : QString(), price);
}
