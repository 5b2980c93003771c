#pragma once

#include "CNonCopyable.h"
#include "kestwidget_export.h"

class CBasePositionCostObserver;

// Holds the one position-cost observer of the process, made for the account kind current
// at first use. A kind outside the registry gets none; callers check for that before they
// connect or request.
class KESTWIDGET_EXPORT CPositionCostCenter final : public CNonCopyable
{
public:
    // Created once, on the first call from any thread; never destroyed.
    static CPositionCostCenter* GetInstance();

    // The observer, or null when the account kind has none.
    CBasePositionCostObserver* GetPositionCostObserver() const;

private:
    CPositionCostCenter();
    ~CPositionCostCenter();

    // Lets tests stand in an observer of their own.
    friend struct CPositionCostCenterAccess;

    CBasePositionCostObserver* m_observer = nullptr;
};
