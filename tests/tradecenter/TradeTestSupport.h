#pragma once

#include "CDeployCfg.h"
#include "CReqOrderAdd.h"
#include "CReqOrderAddIB.h"
#include "CReqOrderAddST.h"
#include "CReqOrderCharge.h"
#include "CTradeRequest.h"
#include "CTradeResponse.h"
#include "TradeCallTable.h"
#include "TradeReplyAccess.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QTest>

#include <string>

namespace TradeTest {

// A 15-character prefix, as the deployment settings must give one.
inline const std::string kPrefix = "Kp7!x-prefix_15";

// Sets the deployment's password prefix for one scope (empty: none configured).
class PasswordPrefix
{
public:
    explicit PasswordPrefix(const std::string& prefix = kPrefix)
    {
        CDeployCfg::GetInstance()->LoadFromData(
            QByteArray(R"({"passwordPrefix": ")") + QByteArray::fromStdString(prefix) + R"("})");
    }
    ~PasswordPrefix() { CDeployCfg::GetInstance()->Reset(); }
    PasswordPrefix(const PasswordPrefix&) = delete;
    PasswordPrefix& operator=(const PasswordPrefix&) = delete;
};

// What a caller sees of one request: its report and whether it was deleted afterwards.
class CallWatch
{
public:
    explicit CallWatch(CTradeRequest& request) : m_request(&request)
    {
        QObject::connect(&request, &CHttpRequest::SigReply, [this] { ++replies; });
        QObject::connect(&request, &CHttpRequest::SigResponse, [this](int c, const std::string& m) {
            ++responses;
            code = c;
            message = m;
        });
    }

    bool Ended() const { return responses > 0 && m_request.isNull(); }
    bool WaitEnded(int timeoutMs = 30000) const { return QTest::qWaitFor([this] { return Ended(); }, timeoutMs); }
    // Waits as long as the call takes: every call ends, at the latest at the client's
    // transfer time-out, so no budget of our own can run out first on a slow machine.
    void WaitUntilEnded() const
    {
        while (!WaitEnded(1000)) {
        }
    }

    int replies = 0;
    int responses = 0;
    int code = -12345;
    std::string message;

private:
    QPointer<CTradeRequest> m_request;
};

// A new request of the call, with what it needs to go out at all: the order and
// charge calls, which start without a side, get a buy.
inline CTradeRequest& NewSendable(const TradeCall& call, CHttpDataComponent& registry)
{
    CTradeRequest& request = call.newRequest(registry);
    if (auto* order = qobject_cast<CReqOrderAdd*>(&request))
        order->bs_flag = 0;
    else if (auto* ib = qobject_cast<CReqOrderAddIB*>(&request))
        ib->bs_flag = 0;
    else if (auto* st = qobject_cast<CReqOrderAddST*>(&request))
        st->bs_flag = 0;
    else if (auto* charge = qobject_cast<CReqOrderCharge*>(&request))
        charge->bs_flag = 1;
    return request;
}

} // namespace TradeTest
