#pragma once

#include "CGetTradeClientToken.h"
#include "CHttpDataComponent.h"
#include "CHttpTradeCenter.h"
#include "CReqTradeSetting.h"
#include "TradeBackEnd.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace AccountInfoTest {

// Logs in with one account of the kind and account type ("C" or "M"), with a trade token,
// so that the kind's observer asks for its portfolio.
inline void LogIn(int kind, const char* accountType = "M")
{
    QJsonObject account = WidgetTrade::Account(kind, "login-tok");
    account.insert(QStringLiteral("account_type"), QString::fromLatin1(accountType));
    WidgetTrade::TradeBackEnd::Get().StartTest(account);
    CGetTradeClientToken::GetInstance()->SetTradeClientToken("trade-tok");
}

// The trade login's currency table, which names the IB base currency "USD" 美元.
inline void LoadTradeSettings()
{
    WidgetTrade::TradeBackEnd::Get().ServeJson(
        "/get_trade_setting", {{"currency_list", QJsonArray{QJsonObject{{"code", "USD"}, {"value", "美元"}}}}});
    auto& request = CHttpTradeCenter::GetInstance()->m_component->GetRequest<CReqTradeSetting>();
    request.token = "login-tok";
    QSignalSpy done(&request, &CHttpRequest::SigResponse);
    request.Request();
    ASSERT_TRUE(done.wait(10000));
}

// A Saxo portfolio reply with every figure of the figures panel, at risk grade 0.
inline QJsonObject SaxoPortfolio()
{
    return {{"margin_pct", "18.5"},
            {"first_threshold", "50"},
            {"second_threshold", "80"},
            {"total_asset_cash", "1285400"},
            {"unrealized_margin_pl", "-320.5"},
            {"unrealized_margin_open_pl", "-320.5"},
            {"total_mkt_value", "583570.5"},
            {"total_avail_cash", "702150"},
            {"total_avail_margin", "650000"},
            {"used_margin_value", "203250"},
            {"margin_available_for_trading", "702150"},
            {"base_ccy_name", "港币"}};
}

} // namespace AccountInfoTest
