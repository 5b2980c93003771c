#include "CBasePositionCostObserver.h"

CBasePositionCostObserver::CBasePositionCostObserver() = default;

CBasePositionCostObserver::~CBasePositionCostObserver() = default;

void CBasePositionCostObserver::RequestData()
{
}
