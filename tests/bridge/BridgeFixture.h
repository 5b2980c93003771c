#pragma once

#include "HttpTestServer.h"
#include "QuoteTestServer.h"
#include "VornQtBridgeDataAndMinuteUI.h"
#include "VornQtQuoteDataCenter.h"
#include "VornQtUIComponentMinuteTrend.h"
#include "VornQtUIComponentMinuteTrendDataSource.h"

#include "msgid.pb.h"
#include "quote/service.pb.h"

#include <QList>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace BridgeTesting {

namespace Quote = Tavrel::DataModule::Quote;
using KestTest::QuoteRequest;
using KestTest::QuoteTestServer;

// 2024-03-08 00:00 in Hong Kong (the test main's zone), the day the tests trade on.
constexpr qint64 kToday = 1709827200;
constexpr qint64 kDay = 86400;
// The n-th minute of a day from 09:30.
inline qint64 MinuteOf(qint64 day, int n)
{
    return day + 34200 + 60 * n;
}

// The chart with what its redraws derive made readable.
class ChartProbe : public VornQtUIComponentMinuteTrend
{
public:
    explicit ChartProbe(bool useGraphics = true, bool layered = false)
        : VornQtUIComponentMinuteTrend(4, VornQtGDIColor(13, 14, 20, 255), useGraphics, layered)
    {
    }
    using VornQtUIComponentMinuteTrend::currentItems;
    using VornQtUIComponentMinuteTrend::historyDayKeys;
    using VornQtUIComponentMinuteTrend::historyItems;
    using VornQtUIComponentMinuteTrend::scene;
};

// The bridge with its state made readable.
class BridgeProbe : public VornQtBridgeDataAndMinuteUI
{
public:
    using VornQtBridgeDataAndMinuteUI::VornQtBridgeDataAndMinuteUI;
    using VornQtBridgeDataAndMinuteUI::dataSource;
    using VornQtBridgeDataAndMinuteUI::drawHigh;
    using VornQtBridgeDataAndMinuteUI::drawLow;
};

// One minute as the server sends it: the day's running volume and turnover at that minute.
struct ServerMinute
{
    qint64 day;
    qint64 time;
    double price;
    qint64 volume = 0;
    double amount = 0;
};

quote::ResponseStatic StaticBody(const std::string& code, const std::string& name,
                                 const std::vector<qint64>& periods = {930, 1200, 1300, 1600});
quote::ResponseDyna DynaBody(double last, double high = 0, double low = 0, qint64 volume = 0, double amount = 0);
quote::ResponseMin MinuteBody(const std::vector<ServerMinute>& minutes);
// `count` minutes of a day from 09:30, price base + n/100, running volume 100 per minute.
std::vector<ServerMinute> DayMinutes(qint64 day, int count, double base = 10);
quote::ResponseStatistics StatisticsBody(qint64 tradingDay, double preClose);

// A history server's answer carrying a protobuf reply.
KestTest::HttpReply HistoryReply(const google::protobuf::Message& body, int delayMs = 0);
qint64 QueryNumber(const KestTest::HttpRequestRecord& request, const char* key);
QString QueryText(const KestTest::HttpRequestRecord& request, const char* key);

// A data center's settings for the loopback quote server and history server, quick to
// reconnect, its history cache in a folder of the test's own.
VornQtQuoteDataCenterConfig LoopbackCenterConfig(const QuoteTestServer& server, const KestTest::HttpTestServer& http,
                                                 const QTemporaryDir& cacheDir);
// Returns once everything the server sent before has reached the data center's receivers: a
// one-shot request for the marker code travels the same connection after it.
void DeliveryBarrier(VornQtQuoteDataCenter& center, const std::string& markerCode);

// One text a scene-mode chart drew in its last redraw.
struct DrawnText
{
    std::string text;
    VornQtGDIRect rect;
    VornQtGDIColor color;
};
std::vector<DrawnText> Texts(const ChartProbe& chart);
const DrawnText* FindText(const std::vector<DrawnText>& texts, const std::string& text);

// A data center on a loopback quote server and a loopback history server, a minute chart
// in scene mode shown at 620 x 370, and the bridge under test.
class BridgeTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    VornQtQuoteDataCenterConfig config() const;
    // Starts the data center and waits until it is connected.
    void connectCenter();
    // Returns once everything the server sent before has been delivered.
    void barrier();
    // Drops the bridge and starts a new, connected data center (nothing cached, nothing held).
    void restartCenter();
    // Subscribes and unsubscribes the server saw since the last clearTrail, as
    // "<kind><+|-> <code>" (kinds statistics, static, dyna1/2/3, min1/2/3).
    QStringList trail() const;
    void clearTrail() { server.clearRequests(); }
    // Pushes `body` as the answer `replyMsgId` of the live subscription the request
    // `requestMsgId` made for `code`.
    void push(int requestMsgId, const std::string& code, int replyMsgId, const google::protobuf::Message& body);
    // What the bridge writes, as the chart holds it (null before the first hand-over).
    VornQtUIComponentMinuteTrendDataSource* source() const;
    // The times of the current minutes the chart was handed.
    QList<qint64> currentTimes() const;
    // Feeds a subscribed intraday bridge: the day's statistics (previous close 10), a snapshot
    // and `minutes` minutes of today; returns once they are in.
    void feedIntradayDay(const std::string& code, int minutes);
    std::unique_ptr<BridgeProbe> makeBridge(VornQtBridgeMinuteType type, const std::string& code = "00700");
    // Waits until `done` holds, spinning the event loop.
    static bool waitFor(const std::function<bool()>& done, int timeoutMs = 10000);

    QuoteTestServer server;
    KestTest::HttpTestServer http;
    QTemporaryDir cacheDir;
    std::unique_ptr<VornQtQuoteDataCenter> center;
    std::unique_ptr<ChartProbe> chart;
    std::unique_ptr<BridgeProbe> bridge;

private:
    int m_markers = 0;
};

} // namespace BridgeTesting
