/*
 * Binds the quote library to two loopback servers for the whole process. The constructor writes
 * their addresses into a configuration folder, loads the deployment settings and only then calls
 * Init, so that Init finds both in place. Instance() then waits for the socket, and tests reach
 * the servers and the shared data center through it.
 */
#include "QuoteApiLoopback.h"

#include "CDeployCfg.h"
#include "CGlobalVar.h"
#include "CQuoteCenterAPI.h"
#include "CRequestObj.h"
#include "CStepManager.h"
#include "ConfigFolder.h"
#include "VornQtQuoteDataCenter.h"

#include <QJsonObject>
#include <QTest>

#include <gtest/gtest.h>

namespace QuoteCenterTest {

QuoteApiLoopback& QuoteApiLoopback::Instance()
{
    // Never destroyed: the data center it configured lives until the process ends.
    static QuoteApiLoopback* const instance = new QuoteApiLoopback;
    // Checked on each call, not just the first. A time-out records a test failure but still
    // returns the object.
    EXPECT_TRUE(WaitConnected()) << "the quote data center did not connect";
    return *instance;
}

QuoteApiLoopback::QuoteApiLoopback()
{
    ConfigFolder config;
    config.WriteAddresses({{"quotecenter", QJsonObject{{"api", QJsonObject{{"sockethost", KestTest::QuoteTestServer::host()},
                                                                          {"socketport", QString::number(m_server.port())}}}}}});
    QJsonObject urls = Section("sina_index", m_web.baseUrl(), {{"index", kIndexPath}});
    const QJsonObject quote = Section("quote", m_web.baseUrl(),
                                        {{"detail", kDetailPath}, {"qhlist", "/qhlist"}});
    // Both sections go into one table; a key present in both would end with the quote section's
    // value.
    for (auto it = quote.begin(); it != quote.end(); ++it)
        urls.insert(it.key(), it.value());
    config.WriteApiUrls(urls);
    const QByteArray deploy = QByteArray(R"({"historyHost": ")") + m_web.baseUrl().toUtf8() + R"(", "historyV2Host": ")"
                              + kHistoryV2Host + R"(", "httpTimeoutMs": )" + QByteArray::number(kHttpTimeoutMs) + "}";
    EXPECT_TRUE(CDeployCfg::GetInstance()->LoadFromData(deploy));
    GetQuoteAPI()->Init();
    // The data center keeps what Init read; later tests bring their own settings.
    CDeployCfg::GetInstance()->Reset();
}

void QuoteApiLoopback::StopSharedObjects()
{
    CQuoteCenterAPI* api = GetQuoteAPI();
    for (CRequestObj* shared : {api->GetHandicapObj(), api->GetTradeHandicapObj(), api->GetKlineObj()}) {
        if (!shared)
            continue;
        // Disconnect before cancelling, so that no later signal of these two objects can make the
        // shared object request again.
        QObject::disconnect(CGlobalVar::GetInstance(), nullptr, shared, nullptr);
        QObject::disconnect(CStepManager::GetInstance(), nullptr, shared, nullptr);
        shared->CancelRequest();
    }
}

VornQtQuoteDataCenter* QuoteApiLoopback::center()
{
    return GetQuoteAPI()->GetQuoteDataCenter();
}

bool QuoteApiLoopback::WaitConnected(int timeoutMs)
{
    // center() is asked again at each poll, so a missing data center counts as not connected.
    return QTest::qWaitFor([] { return center() && center()->IsSocketConnected(); }, timeoutMs);
}

} // namespace QuoteCenterTest
