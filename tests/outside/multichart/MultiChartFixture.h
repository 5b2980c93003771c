#pragma once

#include "BridgeFixture.h"
#include "HttpTestServer.h"
#include "QuoteTestServer.h"
#include "VornQtMultiMinKLineComponent.h"
#include "VornQtMultiMinKLineComponentCell.h"
#include "VornQtQuoteDataCenter.h"

#include "quote/service.pb.h"

#include <QColor>
#include <QImage>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

class VornQtUIComponentKLineTrend;
class VornQtUIComponentKLineTrendDataSource;

// Items read as "{kind, exchange, code, period}" in test failures.
void PrintTo(const VornQtMultiMinKLineComponentItemInfo& info, std::ostream* out);

namespace MultiChartTesting {

namespace Quote = Tavrel::DataModule::Quote;
using Period = Quote::VexaDataModuleQuotePeriodType;
using BridgeTesting::kDay;
using BridgeTesting::kToday;

// One bar as the fixture's servers give it.
struct Bar
{
    qint64 tradingDay = 0;
    qint64 time = 0;
    double open = 0;
    double high = 0;
    double low = 0;
    double close = 0;
    qint64 volume = 0;
};

// The fixture's bars of one period: kSeriesLength bars ending at today's close, a period's
// length apart, rising and falling in waves around a base that differs per code.
constexpr int kSeriesLength = 400;
// The newest bars the live K-line answer carries; the history pages give the older ones.
constexpr int kLiveBars = 30;
std::vector<Bar> SeriesOf(const std::string& code, int period);
quote::ResponseKline KLineBody(const std::vector<Bar>& bars);

// The multi-period lists the stock page hands over: a Hong Kong stock's eight periods and
// a mainland A share's seven (no thirty-minute chart).
extern const std::vector<Period> kHongKongPeriods;
extern const std::vector<Period> kShanghaiPeriods;
// The frame around the selected chart.
extern const QColor kSelectionFrame;
int CountColour(const QImage& image, const QColor& colour);

// What one chart subscribes, in the form of MultiChartTest::liveSubscriptions.
QSet<QString> MinuteSet(const std::string& code);
QSet<QString> KLineSet(const std::string& code, int period);

// The HK instruments the fixture's quote server knows by name; others get their code as name.
const std::vector<std::string>& FixtureCodes();

// A running data center on a loopback quote server and a loopback history server that answer
// static data, statistics, snapshots, a trading day of minutes and the fixture's bars for
// every instrument, and the component under test shown at 960 x 600.
class MultiChartTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    VornQtQuoteDataCenterConfig config() const;
    // Returns once everything the server sent before has been delivered.
    void barrier();
    // The subscriptions the server holds for the data center, as "<kind> <code>[ <period>]"
    // with the kinds static, statistics, dyna, min and kline.
    QSet<QString> liveSubscriptions() const;

    // Waits until every chart of the component holds data (minutes, or bars of all kinds).
    bool waitForCharts(int timeoutMs = 15000);
    // History requests the server saw, as "<code> <PERIOD> <servicetype> <endtime>".
    QStringList historyRequests() const;

    static VornQtUIComponentKLineTrend* KLineChartOf(VornQtMultiMinKLineComponentCell* cell);
    static const VornQtUIComponentKLineTrendDataSource* KLineSourceOf(VornQtMultiMinKLineComponentCell* cell);

    static bool waitFor(const std::function<bool()>& done, int timeoutMs = 15000);

    // Delay of every history answer, in milliseconds; read on the history server's thread.
    std::atomic<int> historyDelayMs{0};
    KestTest::QuoteTestServer server;
    KestTest::HttpTestServer http;
    QTemporaryDir cacheDir;
    std::unique_ptr<VornQtQuoteDataCenter> center;
    std::unique_ptr<VornQtMultiMinKLineComponent> component;

private:
    int m_markers = 0;
};

} // namespace MultiChartTesting
