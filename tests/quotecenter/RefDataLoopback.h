#pragma once

#include "CHttpDataComponent.h"
#include "CHttpQuoteDataCenter.h"
#include "CHttpRequest.h"
#include "CHttpResponse.h"
#include "ConfigFolder.h"
#include "HttpTestServer.h"

#include <QPointer>
#include <QTest>

#include <memory>
#include <set>
#include <string>

namespace RefDataTest {

// What one call reported, and whether its request was deleted afterwards.
struct Outcome
{
    bool ended = false; // reported once and deleted
    int replies = 0;
    int responses = 0;
    int code = -12345;
    std::string message;
};

// Sends request and waits until it has reported and is gone.
Outcome Send(CHttpRequest& request);

// A loopback back end and a registry holding the sixteen reference-data kinds, each at
// "/<api key>" of the server with the method the back end expects. Unrouted calls are
// answered {"status":0,"data":{}}.
class Loopback
{
public:
    Loopback();

    Outcome Send(CHttpRequest& request) { return RefDataTest::Send(request); }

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
    template <class TReq, class TRsp>
    void Add(const char* key, bool post);
};

// One reference-data call as the API table names it, and its method.
struct ApiKey
{
    const char* section;
    const char* key;
    bool post;
};

// The sixteen calls in the back end's sections.
extern const ApiKey kApiKeys[16];

// A loopback back end and a CHttpQuoteDataCenter made from an API table in a private
// configuration folder: each section's domain is "<server>/<section>", each key's path
// "/<key>", so every call arrives at its own path "/<section>/<key>". Keys named in
// missing are left out of the table. Unrouted calls are answered 404.
class CenterLoopback
{
public:
    explicit CenterLoopback(const std::set<std::string>& missing = {});

    // The path at which a call of key arrives.
    static QByteArray PathOf(const ApiKey& key);
    // Has the back end answer every call of the API key with reply, or with body.
    void Serve(const char* key, const KestTest::HttpReply& reply);
    void Serve(const char* key, const QByteArray& body) { Serve(key, KestTest::HttpReply::json(body)); }

    KestTest::HttpTestServer server;
    QuoteCenterTest::ConfigFolder config;
    std::unique_ptr<CHttpQuoteDataCenter> center;
};

} // namespace RefDataTest
