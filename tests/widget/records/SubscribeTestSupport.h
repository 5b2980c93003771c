#pragma once

// The IPO back end on loopback: offers, the account summary and the application answer,
// loaded into the trade registry as the offer page and the account observers load them.

#include "CHttpDataComponent.h"
#include "CHttpTradeCenter.h"
#include "CReqIPOLists.h"
#include "CReqPortfolIO.h"
#include "CRspIPOLists.h"
#include "CBaseRecordView.h"
#include "RecordsTestSupport.h"
#include "SubscribeNewSharesWnd.h"
#include "SubscribeTypes.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>

namespace SubscribeTest {

using WidgetTrade::TradeBackEnd;

struct Choice
{
    const char* qty;
    const char* amount;
};

inline QJsonObject Offer(const char* code, const char* exchange, const QString& name, std::vector<Choice> choices,
                         QJsonObject extra = {})
{
    QJsonArray list;
    for (const Choice& c : choices)
        list.append(QJsonObject{{"id", c.qty}, {"qty", c.qty}, {"amount", c.amount}});
    QJsonObject offer{{"product_code", code},
                      {"exchange_code", exchange},
                      {"name", name},
                      {"ccy", "HKD"},
                      {"charge", "100"},
                      {"loan_charge", "100"},
                      {"interest_rate", "3.5"},
                      {"interest_day", "7"},
                      {"allot_price", "6.00"},
                      {"max_margin_ratio", "90"},
                      {"close_time", "2020-07-03 12:00:00"},
                      {"remaining_days", "3"},
                      {"app_true_listing_date", "2020-07-10"},
                      {"qty_list", list}};
    for (auto it = extra.begin(); it != extra.end(); ++it)
        offer[it.key()] = it.value();
    return offer;
}

// The worked example's offer: 500, 1,000 and 2,000 shares at 3,000, 6,000 and 12,000.
inline QJsonObject ExampleOffer(QJsonObject extra = {})
{
    return Offer("02150", "HKEX", QStringLiteral("奈雪的茶"), {{"500", "3000"}, {"1000", "6000"}, {"2000", "12000"}},
                 std::move(extra));
}

// Logs in with a standard account of this account type.
inline void Start(const char* accountType)
{
    QJsonObject account = WidgetTrade::Account(0, RecordsTest::kLoginToken);
    account["account_type"] = accountType;
    TradeBackEnd::Get().StartTest(account);
    CGetTradeClientToken::GetInstance()->SetTradeClientToken(RecordsTest::kTradeToken);
}

// The account summary in the registry.
inline bool LoadPortfolio(const char* buyingPower, const char* cash)
{
    TradeBackEnd::Get().ServeJson("/portfolio", {{"avail_pp", buyingPower}, {"total_avail_cash", cash}});
    auto& request = CHttpTradeCenter::GetInstance()->m_component->GetRequest<CReqPortfolIO>();
    request.token = RecordsTest::kLoginToken;
    QSignalSpy done(&request, &CHttpRequest::SigResponse);
    request.Request();
    return done.wait(30000);
}

// The offers in the registry and on the page, through the page's own request: an accepted
// list waits for the rows, a refused one for its status.
inline bool LoadOffers(SubscribeNewSharesWnd& page, const QJsonArray& offers, double status = 0)
{
    TradeBackEnd::Get().ServeJson("/ipolists", {{"list", offers}}, status);
    QSignalSpy rows(page.findChild<CBaseRecordView*>(), &CBaseRecordView::SigDataRows);
    page.slotUpdateView();
    if (status == 0)
        return rows.wait(30000);
    const auto reply = CHttpTradeCenter::GetInstance()->m_component->GetResponse<CRspIPOLists>().lock();
    return QTest::qWaitFor([&] { return reply->status == status; }, 30000);
}

// The worked example's financed application of 2,000 shares.
inline SubscribeConfirmInfo FinancedInfo()
{
    SubscribeConfirmInfo info;
    info.method = 1;
    info.price = "6.00";
    info.quantity = "2000";
    info.amount = "12000.00";
    info.requiredPower = "1400.00";
    info.financingAmount = "10800.00";
    info.estimatedInterest = "7.24";
    info.currency = QStringLiteral("港元");
    info.symbol = "02150";
    info.exchange = "HKEX";
    info.loanRatio = "90";
    return info;
}

} // namespace SubscribeTest
