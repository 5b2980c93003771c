/*
 * Turns the stored page into the one signal its data owners listen to, through a fixed table from
 * page value to member signal. Setting a page and refreshing both end in that lookup, while
 * resetting only stores. An account refresh can emit two signals, the trade page's first and then
 * the stored page's.
 */
#include "CTradeStep.h"

#include <map>

CTradeStep* CTradeStep::GetInstance()
{
    // Never destroyed: pages may still disconnect from it while the process ends.
    static CTradeStep* const instance = new CTradeStep;
    return instance;
}

void CTradeStep::SetCurStep(ESubMenu step)
{
    m_curStep = step;
    RefreshCurStep();
}

void CTradeStep::ResetCurStep()
{
    m_curStep = SubMenu_Trade;
}

void CTradeStep::RefreshAccount()
{
    emit Signal_Trade_Detail_Refresh();
    // With the trade page stored, the emit above was already its refresh; a second one would ask
    // for the same data twice.
    if (m_curStep != SubMenu_Trade)
        RefreshCurStep();
}

void CTradeStep::RefreshCurStep()
{
    using Signal = void (CTradeStep::*)();
    static const std::map<int, Signal> signalOfPage = {
        {SubMenu_Trade, &CTradeStep::Signal_Trade_Detail_Refresh},
        {SubMenu_AccountInfo, &CTradeStep::Signal_Account_Info_Refresh},
        {SubMenu_CurrencyExchange, &CTradeStep::Signal_Currency_Exchange_Refresh},
        {SubMenu_ExchangeRecord, &CTradeStep::Signal_Exchange_Record_Refresh},
        {SubMenu_SubscribeNew, &CTradeStep::Signal_Suscribe_New_Refresh},
        {SubMenu_SubscribeHistory, &CTradeStep::Signal_Suscribe_History_Refresh},
        {SubMenu_InMoney, &CTradeStep::Signal_In_Money},
        {SubMenu_OutMoney, &CTradeStep::Signal_Out_Money},
        {SubMenu_MoneyDetail, &CTradeStep::Signal_Money_Detail},
    };
    const auto found = signalOfPage.find(m_curStep);
    if (found != signalOfPage.end())
        emit (this->*found->second)();
}
