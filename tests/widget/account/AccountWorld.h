#pragma once

#include "CAccountObserverCenter.h"
#include "CGetTradeClientToken.h"
#include "CHttpTradeCenter.h"
#include "CReqTradeSetting.h"
#include "CTradeStep.h"
#include "CUIInterface.h"
#include "TradeBackEnd.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace WidgetAccount {

// Logs in with one account of its kind ("C" cash or "M" margin) on the loopback trading
// back end, as the trade login leaves it: with a trade token.
inline void LogIn(WidgetTrade::TradeBackEnd& backEnd, int kind, const char* accountType = "C",
                  const QString& brokerName = QStringLiteral("证券"))
{
    QJsonObject account = WidgetTrade::Account(kind, "login-tok", brokerName);
    account.insert(QStringLiteral("account_type"), QString::fromLatin1(accountType));
    backEnd.StartTest(account);
    CGetTradeClientToken::GetInstance()->SetTradeClientToken("trade-tok");
}

// The shared trade-setting reply, as the trade login leaves it.
inline void LoadTradeSettings(WidgetTrade::TradeBackEnd& backEnd, const QJsonArray& currencies)
{
    backEnd.ServeJson("/get_trade_setting", {{"currency_list", currencies}});
    auto& request = CHttpTradeCenter::GetInstance()->m_component->GetRequest<CReqTradeSetting>();
    request.token = "login-tok";
    QSignalSpy done(&request, &CHttpRequest::SigResponse);
    request.Request();
    ASSERT_TRUE(done.wait(10000));
}

// Counts the refreshes that the observer of its account kind hands its panels.
class RefreshCounter : public CUIInterface
{
public:
    explicit RefreshCounter(int kind) : m_kind(kind) { CAccountObserverCenter::GetInstance()->RegisterPanel(kind, this); }
    ~RefreshCounter() override { CAccountObserverCenter::GetInstance()->UnregisterPanel(m_kind, this); }
    void UpdateUI() override { ++count; }

    int count = 0;

private:
    const int m_kind;
};

// Asks for a refresh through the trade step's signal and waits until the reply at the path
// has reached the panels (and any popup it opened has been answered).
inline bool RefreshAndWait(WidgetTrade::TradeBackEnd& backEnd, const QByteArray& path, void (CTradeStep::*signal)(),
                           const RefreshCounter& counter)
{
    const int before = counter.count;
    const int requests = backEnd.At(path).size();
    emit(CTradeStep::GetInstance()->*signal)();
    return backEnd.WaitFor(path, requests + 1) && QTest::qWaitFor([&] { return counter.count > before; }, 10000);
}

} // namespace WidgetAccount
