#pragma once

// New-share applications as the back end lists them, and the subscription history loaded
// through its own requests from the loopback trading back end.

#include "CHttpDataComponent.h"
#include "CHttpTradeCenter.h"
#include "CRspIPOOrders.h"
#include "RecordsTestSupport.h"
#include "SubscribRecordView.h"
#include "SubscribRevokeView.h"
#include "SubscribeHistoryWnd.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>

namespace SubscribeHistoryTest {

using WidgetTrade::TradeBackEnd;

constexpr const char* kOrdersPath = "/ipoorders";
constexpr const char* kCancelPath = "/ipocancel";

// One application of 2,000 奈雪的茶 (02150, HKEX) with the given result status; extra
// fields replace the defaults.
inline QJsonObject Application(const char* symbol, const char* status, const QJsonObject& extra = {})
{
    QJsonObject application{{"ipo_id", "7001"},
                            {"name", QStringLiteral("奈雪的茶")},
                            {"symbol", symbol},
                            {"exchange_code", "HKEX"},
                            {"apply_qty", "2000"},
                            {"actual_qty", "0"},
                            {"price", "19.80"},
                            {"apply_amt", "39999.19"},
                            {"loan_amt", "0"},
                            {"interest", "0"},
                            {"status", status},
                            {"process_status", "2"},
                            {"frozen_date", "2026-12-15"},
                            {"apply_date", "2026-12-29"},
                            {"allot_date", "2027-01-05"},
                            {"true_listing_date", "2027-01-06"},
                            {"allow_web_cancel", "Y"},
                            {"cancel_time", "2026-12-16 09:30:05"}};
    for (auto it = extra.begin(); it != extra.end(); ++it)
        application[it.key()] = it.value();
    return application;
}

// The page's refresh answered with this list, once the view of the tab shown has its rows.
inline bool Refresh(SubscribeHistoryWnd& page, const QJsonArray& list)
{
    TradeBackEnd::Get().ServeJson(kOrdersPath, {{"list", list}});
    auto* view = static_cast<CBaseRecordView*>(page.CurrentView());
    QSignalSpy rows(view, &CBaseRecordView::SigDataRows);
    page.slotUpdateView();
    return rows.wait(30000);
}

// A refresh whose answer changes no rows (a refusal or a transport error): waits until
// the reply object's status has changed from what it was.
inline bool RefreshRefused(SubscribeHistoryWnd& page, const KestTest::HttpReply& reply)
{
    TradeBackEnd::Get().Serve(kOrdersPath, reply);
    const auto answer = CHttpTradeCenter::GetInstance()->m_component->GetResponse<CRspIPOOrders>().lock();
    const double before = answer->status;
    page.slotUpdateView();
    return QTest::qWaitFor([&] { return answer->status != before; }, 30000);
}

} // namespace SubscribeHistoryTest
