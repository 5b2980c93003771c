#include "CPositionCostCenter.h"

#include "CBasePositionCostObserver.h"

#include <mutex>

CPositionCostCenter* CPositionCostCenter::GetInstance()
{
    static std::once_flag once;
    static CPositionCostCenter* instance = nullptr;
    std::call_once(once, [] { instance = new CPositionCostCenter; });
    return instance;
}

CPositionCostCenter::CPositionCostCenter() = default;

CPositionCostCenter::~CPositionCostCenter() = default;

CBasePositionCostObserver* CPositionCostCenter::GetPositionCostObserver() const
{
    return m_observer;
}
