/*
 * Fills the position-cost registry from one table while the singleton is built; ResolveObserver
 * then looks a kind up there. Kinds 0 and 1 share an observer class, 2 and 3 have their own.
 */
#include "CPositionCostIocMgr.h"

#include "CIBPositionCostObserver.h"
#include "CPositionCostObserver.h"
#include "CSTPositionCostObserver.h"

#include <mutex>

CPositionCostIocMgr* CPositionCostIocMgr::GetInstance()
{
    static std::once_flag once;
    static CPositionCostIocMgr* instance = nullptr;
    std::call_once(once, [] { instance = new CPositionCostIocMgr; });
    return instance;
}

const std::vector<IocRow>& CPositionCostIocMgr::Rows()
{
    // A new account kind needs a row here, as registration reads nothing else.
    static const std::vector<IocRow> rows = {
        MakeIocRow<CBasePositionCostObserver, CPositionCostObserver>(0, PositionCost_Observer),
        MakeIocRow<CBasePositionCostObserver, CPositionCostObserver>(1, PositionCost_Observer),
        MakeIocRow<CBasePositionCostObserver, CIBPositionCostObserver>(2, PositionCost_Observer),
        MakeIocRow<CBasePositionCostObserver, CSTPositionCostObserver>(3, PositionCost_Observer),
    };
    return rows;
}

CBasePositionCostObserver* CPositionCostIocMgr::ResolveObserver(int kind) const
{
    return Resolve<CBasePositionCostObserver>(kind, PositionCost_Observer);
}

CPositionCostIocMgr::CPositionCostIocMgr()
{
    // A virtual call in a constructor reaches this class's own override, which is the wanted one
    // as the class is final.
    RegisterAll();
}

void CPositionCostIocMgr::RegisterAll()
{
    RegisterRows(Rows());
}
