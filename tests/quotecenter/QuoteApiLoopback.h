#pragma once

#include "QuoteTestServer.h"

class VornQtQuoteDataCenter;

namespace QuoteCenterTest {

// The quote library's entry object, initialised once per process: Init reads a
// configuration folder of the test's own that points the quote socket at a loopback quote
// server, and deployment settings with made-up history hosts (kHistoryHost…). Every test
// of the process that needs the entry object shares this server and its data center.
class QuoteApiLoopback
{
public:
    static constexpr const char* kHistoryHost = "http://127.0.0.1:9";
    static constexpr const char* kHistoryV2Host = "http://127.0.0.1:10";
    static constexpr int kHttpTimeoutMs = 4321;

    // Runs Init on the first call, then waits until the data center is connected.
    static QuoteApiLoopback& Instance();

    KestTest::QuoteTestServer& server() { return m_server; }
    static VornQtQuoteDataCenter* center();
    // Waits until the data center reports a connection; false on time-out.
    static bool WaitConnected(int timeoutMs = 15000);

private:
    QuoteApiLoopback();

    KestTest::QuoteTestServer m_server;
};

} // namespace QuoteCenterTest
