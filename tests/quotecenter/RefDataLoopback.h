#pragma once

#include "CHttpDataComponent.h"
#include "CHttpRequest.h"
#include "CHttpResponse.h"
#include "HttpTestServer.h"

#include <QPointer>
#include <QTest>

#include <memory>
#include <string>

namespace RefDataTest {

// Reply of the kinds whose replies these tests do not read: the envelope alone.
class EnvelopeReply : public CHttpResponse
{
protected:
    void ParseDatainJson(const QJsonObject*, const CHttpRequest*) override {}
};

// What one call reported, and whether its request was deleted afterwards.
struct Outcome
{
    bool ended = false; // reported once and deleted
    int replies = 0;
    int responses = 0;
    int code = -12345;
    std::string message;
};

// A loopback back end and a registry holding the sixteen reference-data kinds, each at
// "/<api key>" of the server with the method the back end expects. Unrouted calls are
// answered {"status":0,"data":{}}.
class Loopback
{
public:
    Loopback();

    // Sends request and waits until it has reported and is gone.
    Outcome Send(CHttpRequest& request);

    template <class TRsp>
    std::shared_ptr<TRsp> Reply()
    {
        return registry->GetResponse<TRsp>().lock();
    }

    // Stops answering: later calls of the registry go to a closed port.
    void CloseServer() { server.reset(); }

    std::unique_ptr<KestTest::HttpTestServer> server = std::make_unique<KestTest::HttpTestServer>();
    std::shared_ptr<CHttpDataComponent> registry = std::make_shared<CHttpDataComponent>();

private:
    template <class TReq, class TRsp = EnvelopeReply>
    void Add(const char* key, bool post);
};

} // namespace RefDataTest
