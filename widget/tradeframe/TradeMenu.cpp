/*
 * Defines the captions and the page tree of the trade menu for each account kind. Shared page
 * lists are composed into whole menus, and TradeMenuOf hands out a copy of the one asked for.
 * Pages keep their listed order, while groups sort by key.
 */
#include "TradeMenu.h"

// Also has the caption of the password reset page, which no menu lists.
const std::map<int, QString> SubMenuNames = {
    {SubMenu_Trade, QStringLiteral("交易")},
    {SubMenu_HistoryEntrust, QStringLiteral("历史委托")},
    {SubMenu_HistoryDeal, QStringLiteral("历史成交")},
    {SubMenu_AccountInfo, QStringLiteral("账户信息")},
    {SubMenu_CurrencyExchange, QStringLiteral("货币兑换")},
    {SubMenu_ExchangeRecord, QStringLiteral("换汇记录")},
    {SubMenu_SubscribeNew, QStringLiteral("认购新股")},
    {SubMenu_SubscribeHistory, QStringLiteral("认购记录")},
    {SubMenu_InMoney, QStringLiteral("存入资金")},
    {SubMenu_OutMoney, QStringLiteral("提取资金")},
    {SubMenu_MoneyDetail, QStringLiteral("资金明细")},
    {SubMenu_ModifyPassword, QStringLiteral("修改密码")},
    {SubMenu_ResetPassword, QStringLiteral("重置密码")},
};

const std::map<int, QString> MenuGroupNames = {
    {0, QStringLiteral("证券市场")}, {1, QStringLiteral("账户")},   {2, QStringLiteral("货币兑换")},
    {3, QStringLiteral("认购新股")}, {4, QStringLiteral("出入金")}, {5, QStringLiteral("设置")},
};

namespace {

// These lists must stay above the menus, which copy them during static initialisation; moved
// below, they would be copied before they were filled.
const std::vector<ESubMenu> kMarket = {SubMenu_Trade, SubMenu_HistoryEntrust, SubMenu_HistoryDeal};
const std::vector<ESubMenu> kFunds = {SubMenu_InMoney, SubMenu_OutMoney, SubMenu_MoneyDetail};
const std::vector<ESubMenu> kSettings = {SubMenu_ModifyPassword};

// Groups 1 and 2 are left out here, so kinds 0 and 1 go from group 0 straight to 3.
const TradeMenu kStandardMenu = {
    {0, kMarket},
    {3, {SubMenu_SubscribeNew, SubMenu_SubscribeHistory}},
    {4, kFunds},
    {5, kSettings},
};

} // namespace

// The password reset page is in no menu: it is reached from the password pages.
const std::map<int, TradeMenu> TradeMenus = {
    {0, kStandardMenu},
    {1, kStandardMenu},
    {2,
     {
         {0, kMarket},
         {1, {SubMenu_AccountInfo}},
         {2, {SubMenu_CurrencyExchange, SubMenu_ExchangeRecord}},
         {4, kFunds},
         {5, kSettings},
     }},
    {3,
     {
         {0, kMarket},
         {1, {SubMenu_AccountInfo}},
         {4, kFunds},
         {5, kSettings},
     }},
};

TradeMenu TradeMenuOf(int kind)
{
    const auto found = TradeMenus.find(kind);
    // An unknown kind, say 9, gives an empty menu and no error.
    return found == TradeMenus.end() ? TradeMenu() : found->second;
}
