#pragma once

#include "ConfigFolder.h"
#include "HttpTestServer.h"

namespace QuoteCenterTest {

// The price-alert back end of this test process. The alert manager reads the addresses of
// its calls once, when it is made, so every test of the process shares this one server;
// the four calls are at "/warning/<key>", and "modify" is configured too.
struct AlertBackEnd
{
    static AlertBackEnd& Get();

    KestTest::HttpTestServer server;

private:
    AlertBackEnd();
};

} // namespace QuoteCenterTest
