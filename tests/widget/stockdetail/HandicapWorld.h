#pragma once

#include "CHandicapWindow.h"
#include "QuoteTestServer.h"

#include "quote/service.pb.h"

#include <gtest/gtest.h>

#include <memory>

namespace HandicapTest {

// An order book of `levels` levels whose best buy is `best`, a cent apart, the best sell a
// cent above it.
quote::ResponseMmp Book(int levels, double best);
quote::ResponseLevel2 LevelTwoBook(int levels, double best);
// Ticks first … last at 10:00 + n seconds of the test day; tick n trades at 10 + n/1000.
quote::ResponseTick Ticks(int first, int last);

// The handicap panel on the quote library's real entry object and its shared handicap
// object, whose data center talks to the loopback quote server of QuoteApiLoopback and
// whose stock details come from its web server. Every instrument gets static data, the
// statistics of a previous close of 10 (open 9.9), a snapshot, a one-level book, a ten-level
// level-two book, stock details, and no ticks until a test pushes them.
class HandicapWorld : public ::testing::Test
{
public:
    static void SetUpTestSuite();
    void SetUp() override;
    void TearDown() override;

    static KestTest::QuoteTestServer& quotes();
    // Shows the instrument as the quote lists do and waits for the handicap's order-book
    // (`bookMsgId`: plain or level two) and tick subscriptions.
    static void Select(const char* exchange, const char* code, int bookMsgId);
    // Pushes `body` as the reply to the latest subscription `requestMsgId` of the code.
    static void Push(int requestMsgId, const char* code, const google::protobuf::Message& body);

    // Rows of the tick tables that hold a tick.
    int FilledTicks() const;

    std::unique_ptr<CHandicapWindow> panel;
};

} // namespace HandicapTest
