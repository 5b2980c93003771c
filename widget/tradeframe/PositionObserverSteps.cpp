#include "PositionObserverSteps.h"

#include "CBaseTradeObserver.h"
#include "COrderAddTipDlg.h"
#include "CurrentTradeInstrument.h"
#include "SStopProfitLoss.h"
#include "NoticeSupport.h"

namespace {

// The order-conflict reminder; the action it interrupts goes on or stops whatever the answer.
// A popup of the list, which may go while it is open.
void ShowOrderConflictTip(int mode, QWidget* list)
{
    KestNotice::ShowModal(new COrderAddTipDlg(mode, list));
}

} // namespace

void PositionObserverSteps::RowToggled(CBaseTradeObserver* observer, bool switchedOn, const instrument_key& key,
                                       int assetType)
{
    if (!observer)
        return;
    observer->ResetData();
    if (switchedOn)
        observer->RequestPosition(key, assetType, true);
}

// Judged by the flags of the position itself, never by those of whatever instrument was
// asked about last (a search in the order panel asks too).
void PositionObserverSteps::AfterStopAction(CBaseTradeObserver* observer, QWidget* list, const instrument_key& key,
                                            int assetType)
{
    if (observer && observer->HasOrdersOf(key, assetType).value_or(false))
        ShowOrderConflictTip(1, list);
}

PositionObserverSteps::CloseCheck PositionObserverSteps::CheckClose(CBaseTradeObserver* observer, QWidget* list,
                                                                    const instrument_key& key, int assetType)
{
    if (!observer)
        return CloseCheck::Go;
    const std::optional<bool> stopLimit = observer->HasStopLimitOf(key, assetType);
    if (!stopLimit) {
        observer->RequestPosition(key, assetType, false);
        return CloseCheck::Asking;
    }
    if (!*stopLimit)
        return CloseCheck::Go;
    ShowOrderConflictTip(0, list);
    return CloseCheck::Blocked;
}

bool PositionObserverSteps::RecordHoldsAnother(CBaseTradeObserver* observer, const instrument_key& key)
{
    const SStopProfitLoss* record = observer ? observer->PayloadAs<SStopProfitLoss>() : nullptr;
    return record && !record->code.isEmpty()
           && !IsSameTradeInstrument(instrument_key(record->exchange, record->code), key);
}
