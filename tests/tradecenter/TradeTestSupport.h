#pragma once

#include "CDeployCfg.h"
#include "CTradeRequest.h"
#include "CTradeResponse.h"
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

    int replies = 0;
    int responses = 0;
    int code = -12345;
    std::string message;

private:
    QPointer<CTradeRequest> m_request;
};

} // namespace TradeTest
