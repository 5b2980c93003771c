#pragma once

#include "CBaseIocMgr.h"
#include "CNonCopyable.h"
#include "kestwidget_export.h"

#include <vector>

class CBasePositionCostObserver;

// The one slot of the position-cost registry and its result type.
enum EPositionCostIoc : int {
    PositionCost_Observer = 0, // CBasePositionCostObserver: the position-cost observer
};

// The position-cost registry: per account kind the observer that finds the average cost
// of the shown instrument's position.
class KESTWIDGET_EXPORT CPositionCostIocMgr final : public CBaseIocMgr<EPositionCostIoc, 1>, public CNonCopyable
{
public:
    // Created and filled once, on the first call from any thread; never destroyed.
    static CPositionCostIocMgr* GetInstance();

    // The registrations, one row per account kind.
    static const std::vector<IocRow>& Rows();

    // A new observer for the account kind, owned by the caller; null for a kind without one.
    CBasePositionCostObserver* ResolveObserver(int kind) const;

private:
    CPositionCostIocMgr();

    void RegisterAll() override;
};
