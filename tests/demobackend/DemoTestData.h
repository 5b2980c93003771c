#pragma once

#include "DemoConfigWriter.h"
#include "DemoData.h"
#include "DemoHttpService.h"
#include "SanitizedWait.h"
#include "VornQtQuoteDataCenter.h"
#include "DemoClock.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTimeZone>

#include <memory>

#include <gtest/gtest.h>

namespace DemoTest {

// The demo's own data files, as the back end reads them.
inline KestDemo::DemoData RepositoryData()
{
    QString error;
    const std::optional<KestDemo::DemoData> data = KestDemo::DemoData::Load(KEST_DEMO_DATA_DIR, &error);
    EXPECT_TRUE(data) << error.toStdString();
    return data.value_or(KestDemo::DemoData());
}

// Writes the configuration the back end writes for service into folder/demo and returns the
// named file of it (empty, with a failure, when it cannot be written or read).
inline QByteArray WrittenConfigFile(const KestDemo::DemoHttpService& service, const KestDemo::DemoData& data,
                                    const QDir& folder, const char* name)
{
    QString error;
    const bool written = KestDemo::DemoConfigWriter::Write(
        folder.filePath(QStringLiteral("demo")),
        {service.baseUrl(), service.routes(), 1, 2, data.passwordPrefix, service.pageUrls()}, &error);
    EXPECT_TRUE(written) << error.toStdString();
    QFile file(folder.filePath(QStringLiteral("demo/") + QLatin1String(name)));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return file.readAll();
}

// How long a test waits for a reply of the demo. The sanitized build makes the lists and days
// several times slower, and the suite shares the machine with other runs.
inline int ReplyWait(int ms)
{
    return KestTest::SanitizedWait(ms, 8);
}

// A configuration of the client's quote data center for the demo's quote socket.
inline VornQtQuoteDataCenterConfig CenterConfig(quint16 port)
{
    VornQtQuoteDataCenterConfig config;
    config.host = "127.0.0.1";
    config.port = std::to_string(port);
    config.heartbeatIntervalMs = 0;
    config.historyTimeoutMs = ReplyWait(config.historyTimeoutMs);
    config.receiveTimeoutMs = ReplyWait(config.receiveTimeoutMs);
    return config;
}

// A clock for the demo that stands where a test puts it: the markets then trade, rest or
// close as they would at that moment.
struct TestClock
{
    explicit TestClock(const QDateTime& moment)
        : now(std::make_shared<qint64>(moment.toSecsSinceEpoch()))
    {
    }
    KestDemo::DemoClock clock() const
    {
        return KestDemo::DemoClock([now = now] { return *now; });
    }
    void Advance(qint64 seconds) const { *now += seconds; }

    std::shared_ptr<qint64> now;
};

// A moment of 16 December 2026 (a Wednesday) in Hong Kong or New York.
inline QDateTime HongKong(int hour, int minute, int second = 0)
{
    return QDateTime(QDate(2026, 12, 16), QTime(hour, minute, second), QTimeZone(8 * 3600));
}
inline QDateTime NewYork(int hour, int minute, int second = 0)
{
    return QDateTime(QDate(2026, 12, 16), QTime(hour, minute, second), QTimeZone(QByteArrayLiteral("America/New_York")));
}

// A market for the order book that trades at every hour around the prices of price: its bid
// spread below the price, its ask spread above.
inline KestDemo::DemoOrderBook::TouchOf OpenMarket(KestDemo::DemoOrderBook::PriceOf price, double spread = 0)
{
    return [price = std::move(price), spread](const QString& exchange, const QString& code) {
        KestDemo::DemoOrderBook::Touch touch;
        touch.last = price(exchange, code);
        touch.known = touch.trading = touch.last > 0;
        touch.bid = touch.last - spread;
        touch.ask = touch.last + spread;
        return touch;
    };
}

// A market for the order book where nothing trades.
inline KestDemo::DemoOrderBook::TouchOf ClosedMarket()
{
    return [](const QString&, const QString&) {
        KestDemo::DemoOrderBook::Touch touch;
        touch.known = true;
        return touch;
    };
}

inline int IndexOf(const KestDemo::DemoData& data, const char* exchange, const char* code)
{
    for (int i = 0; i < data.instruments.size(); ++i)
        if (data.instruments[i].exchange == QLatin1String(exchange) && data.instruments[i].code == QLatin1String(code))
            return i;
    ADD_FAILURE() << code;
    return 0;
}

} // namespace DemoTest
