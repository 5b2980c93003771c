/*
 * Compares what two registries resolve with tables of class names written out by hand, where a row
 * is found by a number from 0 to 3 and a slot. Each test takes the registry's single instance,
 * builds one resolver per slot for the base type that slot is asked for, and passes the registry's
 * own rows, the resolvers and the table to IocTest::ExpectMatrix. The slot counts are pinned as
 * well, so a new slot fails here until the test is brought up to date.
 */
#include "CBaseTradeObserver.h"
#include "CTradeIocMgr.h"
#include "CTradeOperIocMgr.h"
#include "IocMatrix.h"
#include "SendTradeReq.h"

#include <QWidget>

#include <gtest/gtest.h>

// Every class that joins a registry adds its rows to the expected matrix here.

TEST(TradeIocMgr, ResolvesExactlyItsRows)
{
    const CTradeIocMgr* mgr = CTradeIocMgr::GetInstance();
    ASSERT_EQ(mgr, CTradeIocMgr::GetInstance());
    std::vector<IocTest::SlotResolver> resolvers;
    // Running to SlotCount gives a newly added slot its resolver without a change here. Its place
    // in the vector equals the slot number.
    for (int slot = 0; slot < CTradeIocMgr::SlotCount; ++slot)
        resolvers.push_back(IocTest::ResolvesTo<QWidget>(*mgr, slot));
    // Pins the number of slots, and stops the test before the table is compared if it differs. The
    // table below names twelve slot constants, so one of the thirteen slots has no row.
    ASSERT_EQ(resolvers.size(), 13u);

    // Gaps are part of the expectation: the account information belongs to keys 2 and 3, currency
    // exchange to key 2 alone, and the subscription pages to keys 0 and 1. For deposits and
    // withdrawals key 0 has its own classes while 1, 2 and 3 share theirs.
    const IocTest::Matrix expected = {
        {{0, SubMenu_Trade}, "CTradeSubWindow"},             {{1, SubMenu_Trade}, "CTradeSubWindow"},
        {{2, SubMenu_Trade}, "CTradeSubWindow"},             {{3, SubMenu_Trade}, "CTradeSubWindow"},
        {{0, SubMenu_HistoryEntrust}, "HistoryEntrustView"}, {{1, SubMenu_HistoryEntrust}, "HistoryEntrustView"},
        {{2, SubMenu_HistoryEntrust}, "HistoryEntrustView"}, {{3, SubMenu_HistoryEntrust}, "HistoryEntrustView"},
        {{0, SubMenu_HistoryDeal}, "HistoryDealView"},       {{1, SubMenu_HistoryDeal}, "HistoryDealView"},
        {{2, SubMenu_HistoryDeal}, "HistoryDealView"},       {{3, SubMenu_HistoryDeal}, "HistoryDealView"},
        {{2, SubMenu_AccountInfo}, "CAccountInfoWnd"},       {{3, SubMenu_AccountInfo}, "CAccountInfoWnd"},
        {{2, SubMenu_CurrencyExchange}, "CurrencyTransfer"},
        {{2, SubMenu_ExchangeRecord}, "CurrencyTransferDetails"},
        {{0, SubMenu_InMoney}, "DepositGlobal"},
        {{1, SubMenu_InMoney}, "DepositHongKong"},
        {{2, SubMenu_InMoney}, "DepositHongKong"},
        {{3, SubMenu_InMoney}, "DepositHongKong"},
        {{0, SubMenu_OutMoney}, "WithdrawGlobal"},
        {{1, SubMenu_OutMoney}, "WithdrawHongkong"},
        {{2, SubMenu_OutMoney}, "WithdrawHongkong"},
        {{3, SubMenu_OutMoney}, "WithdrawHongkong"},
        {{0, SubMenu_MoneyDetail}, "BankTransferDetails"},
        {{1, SubMenu_MoneyDetail}, "BankTransferDetails"},
        {{2, SubMenu_MoneyDetail}, "BankTransferDetails"},
        {{3, SubMenu_MoneyDetail}, "BankTransferDetails"},
        {{0, SubMenu_ModifyPassword}, "CModifyPasswordWnd"},
        {{1, SubMenu_ModifyPassword}, "CModifyPasswordWnd"},
        {{2, SubMenu_ModifyPassword}, "CModifyPasswordWnd"},
        {{3, SubMenu_ModifyPassword}, "CModifyPasswordWnd"},
        {{0, SubMenu_SubscribeNew}, "SubscribeNewSharesWnd"}, {{1, SubMenu_SubscribeNew}, "SubscribeNewSharesWnd"},
        {{0, SubMenu_SubscribeHistory}, "SubscribeHistoryWnd"}, {{1, SubMenu_SubscribeHistory}, "SubscribeHistoryWnd"},
    };
    IocTest::ExpectMatrix(CTradeIocMgr::Rows(), resolvers, expected);
}

TEST(TradeOperIocMgr, ResolvesExactlyItsRows)
{
    const CTradeOperIocMgr* mgr = CTradeOperIocMgr::GetInstance();
    ASSERT_EQ(mgr, CTradeOperIocMgr::GetInstance());
    // The resolvers below are listed by hand, so the count is checked first. A fifth slot would
    // otherwise go without a resolver.
    ASSERT_EQ(CTradeOperIocMgr::SlotCount, 4);
    // The slots hand out different base types: the first two are widgets, the others a request
    // sender and an observer. Each resolver therefore has to name the base its slot is resolved
    // to.
    const std::vector<IocTest::SlotResolver> resolvers = {
        IocTest::ResolvesTo<QWidget>(*mgr, TradeOper_Panel),
        IocTest::ResolvesTo<QWidget>(*mgr, TradeOper_ProfitLoss),
        IocTest::ResolvesTo<CBaseTradeReqSend>(*mgr, TradeOper_ReqSend),
        IocTest::ResolvesTo<CBaseTradeObserver>(*mgr, TradeOper_Observer),
    };

    // Key 3 is the one with a row in all four slots. Keys 0 and 1 share their classes, and key 2
    // has its own panel and sender but no profit and loss widget and no observer.
    const IocTest::Matrix expected = {
        {{0, TradeOper_Panel}, "TradeOperationEtc"},
        {{1, TradeOper_Panel}, "TradeOperationEtc"},
        {{2, TradeOper_Panel}, "TradeOperationIB"},
        {{3, TradeOper_Panel}, "TradeOperationST"},
        {{3, TradeOper_ProfitLoss}, "TradeProfitLossWgt"},
        {{0, TradeOper_ReqSend}, "SendTradeReq"},
        {{1, TradeOper_ReqSend}, "SendTradeReq"},
        {{2, TradeOper_ReqSend}, "SendTradeIBReq"},
        {{3, TradeOper_ReqSend}, "SendTradeSTReq"},
        {{3, TradeOper_Observer}, "CSTStopPlObserver"},
    };
    IocTest::ExpectMatrix(CTradeOperIocMgr::Rows(), resolvers, expected);
}
