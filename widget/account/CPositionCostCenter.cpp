#include "CPositionCostCenter.h"

#include "CBasePositionCostObserver.h"
#include "CPositionCostIocMgr.h"
#include "CUserMngCenter.h"

#include <mutex>

CPositionCostCenter* CPositionCostCenter::GetInstance()
{
    static std::once_flag once;
    static CPositionCostCenter* instance = nullptr;
    std::call_once(once, [] { instance = new CPositionCostCenter; });
    return instance;
}

// The observer is made for the account kind current now and kept for the process, even
// when the user later changes broker.
CPositionCostCenter::CPositionCostCenter()
    : m_observer(CPositionCostIocMgr::GetInstance()->ResolveObserver(
          CUserMngCenter::GetInstance()->GetUserInfoInCurrBroker().broker_type))
{
}

CPositionCostCenter::~CPositionCostCenter() = default;

CBasePositionCostObserver* CPositionCostCenter::GetPositionCostObserver() const
{
    return m_observer;
}
