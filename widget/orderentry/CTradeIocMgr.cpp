/*
 * Holds the table that decides which page class serves each trade sub-page for each account kind.
 * The first GetInstance call runs the constructor, which hands the rows to the base registry;
 * lookups then go through that base. The rows are kept in a function of their own, so they can be
 * read without creating the registry.
 */
#include "CTradeIocMgr.h"

#include "BankTrans.h"
#include "CAccountInfoWnd.h"
#include "BankTransferDetails.h"
#include "CModifyPasswordWnd.h"
#include "CurrencyTransfer.h"
#include "CurrencyTransferDetails.h"
#include "HistoryDealView.h"
#include "HistoryEntrustView.h"
#include "SubscribeHistoryWnd.h"
#include "SubscribeNewSharesWnd.h"

#include <QWidget>

CTradeIocMgr* CTradeIocMgr::GetInstance()
{
    // Held by pointer, so no destructor runs at exit and code running late in shutdown can still
    // use the registry.
    static CTradeIocMgr* const instance = new CTradeIocMgr;
    return instance;
}

// Each page adds its rows here, as MakeIocRow<QWidget, Page>(kind, SubMenu_…), and the
// registry's resolve-matrix test the same rows.
const std::vector<IocRow>& CTradeIocMgr::Rows()
{
    // Not every sub-page exists for every kind: account information has rows for kinds 2 and 3,
    // currency exchange and its records for kind 2, and the subscription pages for kinds 0 and 1.
    // Deposits and withdrawals use one class for kind 0 and another for kinds 1 to 3. A new
    // account kind needs its own row for each page it should offer.
    static const std::vector<IocRow> rows = {
        MakeIocRow<QWidget, HistoryEntrustView>(0, SubMenu_HistoryEntrust),
        MakeIocRow<QWidget, HistoryEntrustView>(1, SubMenu_HistoryEntrust),
        MakeIocRow<QWidget, HistoryEntrustView>(2, SubMenu_HistoryEntrust),
        MakeIocRow<QWidget, HistoryEntrustView>(3, SubMenu_HistoryEntrust),
        MakeIocRow<QWidget, HistoryDealView>(0, SubMenu_HistoryDeal),
        MakeIocRow<QWidget, HistoryDealView>(1, SubMenu_HistoryDeal),
        MakeIocRow<QWidget, HistoryDealView>(2, SubMenu_HistoryDeal),
        MakeIocRow<QWidget, HistoryDealView>(3, SubMenu_HistoryDeal),
        MakeIocRow<QWidget, CAccountInfoWnd>(2, SubMenu_AccountInfo),
        MakeIocRow<QWidget, CAccountInfoWnd>(3, SubMenu_AccountInfo),
        MakeIocRow<QWidget, CurrencyTransfer>(2, SubMenu_CurrencyExchange),
        MakeIocRow<QWidget, CurrencyTransferDetails>(2, SubMenu_ExchangeRecord),
        MakeIocRow<QWidget, DepositGlobal>(0, SubMenu_InMoney),
        MakeIocRow<QWidget, DepositHongKong>(1, SubMenu_InMoney),
        MakeIocRow<QWidget, DepositHongKong>(2, SubMenu_InMoney),
        MakeIocRow<QWidget, DepositHongKong>(3, SubMenu_InMoney),
        MakeIocRow<QWidget, WithdrawGlobal>(0, SubMenu_OutMoney),
        MakeIocRow<QWidget, WithdrawHongkong>(1, SubMenu_OutMoney),
        MakeIocRow<QWidget, WithdrawHongkong>(2, SubMenu_OutMoney),
        MakeIocRow<QWidget, WithdrawHongkong>(3, SubMenu_OutMoney),
        MakeIocRow<QWidget, BankTransferDetails>(0, SubMenu_MoneyDetail),
        MakeIocRow<QWidget, BankTransferDetails>(1, SubMenu_MoneyDetail),
        MakeIocRow<QWidget, BankTransferDetails>(2, SubMenu_MoneyDetail),
        MakeIocRow<QWidget, BankTransferDetails>(3, SubMenu_MoneyDetail),
        MakeIocRow<QWidget, CModifyPasswordWnd>(0, SubMenu_ModifyPassword),
        MakeIocRow<QWidget, CModifyPasswordWnd>(1, SubMenu_ModifyPassword),
        MakeIocRow<QWidget, CModifyPasswordWnd>(2, SubMenu_ModifyPassword),
        MakeIocRow<QWidget, CModifyPasswordWnd>(3, SubMenu_ModifyPassword),
        MakeIocRow<QWidget, SubscribeNewSharesWnd>(0, SubMenu_SubscribeNew),
        MakeIocRow<QWidget, SubscribeNewSharesWnd>(1, SubMenu_SubscribeNew),
        MakeIocRow<QWidget, SubscribeHistoryWnd>(0, SubMenu_SubscribeHistory),
        MakeIocRow<QWidget, SubscribeHistoryWnd>(1, SubMenu_SubscribeHistory),
    };
    return rows;
}

CTradeIocMgr::CTradeIocMgr()
{
    // Called here and not from the base constructor, where a virtual call would not yet reach this
    // class's override.
    RegisterAll();
}

void CTradeIocMgr::RegisterAll()
{
    // Rows() must not call GetInstance(): this runs while the instance is still being initialised,
    // and re-entering that initialisation is undefined.
    RegisterRows(Rows());
}
