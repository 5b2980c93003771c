#pragma once

#include "BridgeFixture.h"
#include "CMinRequest.h"
#include "CMinuteWindow.h"
#include "QuoteCenterTypes.h"

#include <QList>
#include <QStringList>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

class VornQtQuoteDataCenter;

namespace StockDetailTest {

using BridgeTesting::kDay;
using BridgeTesting::kToday;
using BridgeTesting::ServerMinute;

// The minute window and its feeder on the quote library's real entry object, whose data
// center talks to a loopback quote server and a loopback history server. The stock page
// shows the minute chart when a test starts; every instrument gets static data with the
// sessions 09:30-12:00 and 13:00-16:00, statistics of kToday (previous close 10), a
// snapshot, and no minutes until a test pushes them.
class MinuteFeedWorld : public ::testing::Test
{
public:
    static constexpr int kMinutesPerDay = 30;

    static void SetUpTestSuite();
    void SetUp() override;
    void TearDown() override;

    static KestTest::QuoteTestServer& quotes();
    static KestTest::HttpTestServer& history();
    static VornQtQuoteDataCenter* center();

    // The history server holds `days` earlier trading days of kMinutesPerDay minutes before
    // kToday, and answers every request after `delayMs`.
    static void ServeEarlierDays(int days, int delayMs = 100);
    // Subscriptions of `code`'s statistics get no answer until a test pushes one (none held
    // when empty); the others get kToday's.
    static void HoldStatistics(const std::string& code);
    // The limits of the history requests since the test began, in order.
    static QList<qint64> HistoryLimits();

    // Shows the instrument as the quote lists do, and waits for the feeder's subscriptions.
    void Select(const QString& exchange, const std::string& code);
    // Pushes `body` as answer `replyMsgId` to the latest subscription `requestMsgId` of the code.
    static void Push(int requestMsgId, const std::string& code, int replyMsgId, const google::protobuf::Message& body);
    // Returns once everything the server sent before has been delivered and installed.
    void Barrier();
    // Subscribes and unsubscribes of the feeder's kinds the server saw since the last
    // ClearTrail, as "<kind><+|-> <code>".
    static QStringList Trail();
    static void ClearTrail();

    // The times of today's minutes in the feeder's source.
    QList<qint64> CurrentTimes() const;
    // The trading days of the earlier minutes in the feeder's source, oldest first.
    QList<qint64> HistoryDays() const;
    static bool WaitFor(const std::function<bool()>& done, int timeoutMs = 10000);

    std::unique_ptr<CMinuteWindow> window;
    std::unique_ptr<CMinRequest> feeder;

private:
    static int s_markers;
};

} // namespace StockDetailTest
