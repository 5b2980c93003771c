#pragma once

#include "HttpTestServer.h"
#include "QuoteTestServer.h"

class VornQtQuoteDataCenter;

namespace QuoteCenterTest {

// The quote library's entry object, initialised once per process: Init reads a
// configuration folder of the test's own that points the quote socket at a loopback quote
// server and the protobuf history host and the world-index address at a loopback HTTP server
// (web()), with a made-up second history host. Every test of the process that needs the
// entry object shares these servers and its data center.
class QuoteApiLoopback
{
public:
    // The world-index path at web(): the status object of Init polls it.
    static constexpr const char* kIndexPath = "/index";
    // The stock-detail path at web() (the quote section's "detail").
    static constexpr const char* kDetailPath = "/detail";
    static constexpr const char* kHistoryV2Host = "http://127.0.0.1:10";
    static constexpr int kHttpTimeoutMs = 4321;

    // Runs Init on the first call, then waits until the data center is connected.
    static QuoteApiLoopback& Instance();

    KestTest::QuoteTestServer& server() { return m_server; }
    // History ("/v1/http"), world-index (kIndexPath) and stock-detail (kDetailPath) requests
    // land here.
    KestTest::HttpTestServer& web() { return m_web; }
    static VornQtQuoteDataCenter* center();
    // Waits until the data center reports a connection; false on time-out.
    static bool WaitConnected(int timeoutMs = 15000);
    // The entry object's handicap, trade-handicap and K-line objects follow the selection as
    // any view would; a test of objects of its own stops them, so that the server sees only
    // the subscriptions of the objects under test.
    static void StopSharedObjects();

private:
    QuoteApiLoopback();

    KestTest::QuoteTestServer m_server;
    KestTest::HttpTestServer m_web;
};

} // namespace QuoteCenterTest
