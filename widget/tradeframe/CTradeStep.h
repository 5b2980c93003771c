#pragma once

#include "CNonCopyable.h"
#include "GlobalSignalTypes.h"
#include "kestwidget_export.h"

#include <QObject>

// Remembers which trade sub-page is shown, so that anybody (the title bar's refresh
// button, a successful order, a cancelled subscription) can have that page's data fetched
// again without knowing which page it is. The pages, observers and lists that own the data
// listen to the signal that concerns them.
//
// Pages 1, 2, 11, 12 and any value without a page emit nothing. GUI thread only.
class KESTWIDGET_EXPORT CTradeStep : public QObject, public CNonCopyable
{
    Q_OBJECT

public:
    // Created on the first call, without parent; never destroyed.
    static CTradeStep* GetInstance();

    // The page shown last: SubMenu_Trade until a page is set.
    ESubMenu GetCurStep() const { return m_curStep; }

    // Stores the page, then emits its refresh signal.
    void SetCurStep(ESubMenu step);
    // Emits the refresh signal of the stored page.
    void RefreshCurStep();
    // An order or a cancel changed the account, whichever window sent it: every view of its
    // orders, positions and cash asks again (they all follow the trade page's signal, the
    // fast-trade window's too), then the page stored, when it is another one.
    void RefreshAccount();
    // Back to the trade page, quietly: for when the window whose page was stored has gone,
    // so that a later refresh (a fast-trade order) reaches the lists still shown.
    void ResetCurStep();

signals:
    void Signal_Trade_Detail_Refresh();
    void Signal_Suscribe_New_Refresh();
    void Signal_Suscribe_History_Refresh();
    void Signal_In_Money();
    void Signal_Out_Money();
    void Signal_Money_Detail();
    void Signal_Exchange_Record_Refresh();
    void Signal_Account_Info_Refresh();
    void Signal_Currency_Exchange_Refresh();

private:
    CTradeStep() = default;
    ~CTradeStep() override = default;

    ESubMenu m_curStep = SubMenu_Trade;
};
