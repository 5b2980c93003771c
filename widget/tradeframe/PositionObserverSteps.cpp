#include "PositionObserverSteps.h"

#include "CBaseTradeObserver.h"
#include "COrderAddTipDlg.h"
#include "CTradeObserverMgr.h"
#include "NoticeSupport.h"

namespace {

// The order-conflict reminder; the action it interrupts goes on or stops whatever the answer.
// A popup of the list, which may go while it is open.
void ShowOrderConflictTip(int mode, QWidget* list)
{
    KestNotice::ShowModal(new COrderAddTipDlg(mode, list));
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

void PositionObserverSteps::AfterStopAction(QWidget* list)
{
    CBaseTradeObserver* observer = Observer();
    if (observer && (observer->HasPendingOrder() || observer->HasStopLimit()))
        ShowOrderConflictTip(1, list);
}

bool PositionObserverSteps::StopLimitBlocksClose(QWidget* list)
{
    CBaseTradeObserver* observer = Observer();
    if (!observer || !observer->HasStopLimit())
        return false;
    ShowOrderConflictTip(0, list);
    return true;
}
