#include "PositionObserverSteps.h"

#include "CBaseTradeObserver.h"
#include "COrderAddTipDlg.h"
#include "CTradeObserverMgr.h"

namespace {

// The order-conflict reminder; the action it interrupts goes on or stops whatever the answer.
void ShowOrderConflictTip(int mode)
{
    COrderAddTipDlg tip(mode, nullptr);
    tip.exec();
}

} // namespace

CBaseTradeObserver* PositionObserverSteps::Observer()
{
    return CTradeObserverMgr::GetInstance()->GetObserver(0);
}

void PositionObserverSteps::RowToggled(bool switchedOn, const instrument_key& key, int assetType)
{
    if (CBaseTradeObserver* observer = Observer())
        observer->ResetData();
    if (!switchedOn)
        return;
    if (CBaseTradeObserver* observer = Observer())
        observer->RequestPosition(key, assetType, true);
}

void PositionObserverSteps::AfterStopAction()
{
    CBaseTradeObserver* observer = Observer();
    if (observer && (observer->HasPendingOrder() || observer->HasStopLimit()))
        ShowOrderConflictTip(1);
}

bool PositionObserverSteps::StopLimitBlocksClose()
{
    CBaseTradeObserver* observer = Observer();
    if (!observer || !observer->HasStopLimit())
        return false;
    ShowOrderConflictTip(0);
    return true;
}
