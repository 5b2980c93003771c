#pragma once

#include "CFailureText.h"
#include "CHttpDataComponent.h"
#include "CTradeRequest.h"
#include "HttpTestServer.h"
#include "LogRecorder.h"
#include "TradeCallTable.h"
#include "TradeTestSupport.h"

#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace TradeTest {

// Form fields in byte-wise key order, the order they stand in on the wire.
using Fields = std::map<std::string, std::string>;

// A loopback back end, answering {"status":0} unless told otherwise, and a registry
// whose calls go to it at "/<api key>".
class Loopback
{
public:
    Loopback()
    {
        server.setFallback([](const KestTest::HttpRequestRecord&) {
            return KestTest::HttpReply::json(R"({"status":0})");
        });
        TradeCalls::RegisterAll(*registry, [this](ApiUrlCfg::ApiUrlSection, const std::string& key) {
            return server.url("/" + QString::fromStdString(key)).toStdString();
        });
    }

    // Waits until the request has ended and is gone, whether it reported or not (an
    // invalid-token reply reports through the trade delegate instead). Take the pointer
    // before the event loop runs: the request may be gone afterwards.
    static bool WaitGone(const QPointer<CTradeRequest>& watched, int timeoutMs = 30000)
    {
        return QTest::qWaitFor([&watched] { return watched.isNull(); }, timeoutMs);
    }

    // Sends request and returns the form as the server decoded it; fails the test when
    // the call does not arrive once or the keys are not in wire order.
    Fields SendForForm(CTradeRequest& request)
    {
        server.clearRequests();
        const QPointer<CTradeRequest> watched(&request);
        request.Request();
        EXPECT_TRUE(WaitGone(watched));
        EXPECT_EQ(server.requestCount(), 1);
        if (server.requestCount() != 1)
            return {};
        Fields fields;
        QList<QPair<QString, QString>> inWireOrder;
        for (const auto& [key, value] : server.lastRequest().formItems()) {
            fields.emplace(key.toStdString(), value.toStdString());
            inWireOrder.append({key, value});
        }
        QList<QPair<QString, QString>> sorted;
        for (const auto& [key, value] : fields)
            sorted.append({QString::fromStdString(key), QString::fromStdString(value)});
        EXPECT_EQ(inWireOrder, sorted) << "keys out of order or given twice";
        return fields;
    }

    KestTest::HttpTestServer server;
    std::shared_ptr<CHttpDataComponent> registry = std::make_shared<CHttpDataComponent>();
};

// A new request filled for one case, and the form the server must decode from it.
struct FormCase
{
    const char* label;
    std::function<CTradeRequest&(CHttpDataComponent&)> fill;
    Fields expected;
};

template <class Cases>
void ExpectForms(Loopback& loopback, const Cases& cases)
{
    for (const FormCase& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(loopback.SendForForm(c.fill(*loopback.registry)), c.expected);
    }
}

// A new request filled with one field the call cannot carry, and that field's key.
struct RefusalCase
{
    const char* label;
    std::function<CTradeRequest&(CHttpDataComponent&)> fill;
    const char* field;
};

// Each request must end with exactly one error report, told in the client's language
// while the log names its field, and nothing may reach the server.
template <class Cases>
void ExpectRefused(Loopback& loopback, const Cases& cases)
{
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(c.label);
        loopback.server.clearRequests();
        CTradeRequest& request = c.fill(*loopback.registry);
        CallWatch watch(request);
        KestTest::LogRecorder log;
        request.Request();
        ASSERT_TRUE(watch.WaitEnded());
        // A request that went out would have reported only after the server's answer.
        EXPECT_EQ(loopback.server.requestCount(), 0);
        EXPECT_EQ(watch.replies, 1);
        EXPECT_EQ(watch.responses, 1);
        EXPECT_NE(watch.code, 0);
        EXPECT_EQ(watch.message, CFailureText::ForUnsentCall());
        const QString logged = log.Messages(QtWarningMsg).join(QLatin1Char('\n'));
        EXPECT_TRUE(logged.contains(QLatin1Char('"') + QLatin1String(c.field) + QLatin1Char('"'))) << logged.toStdString();
    }
}

} // namespace TradeTest
