#pragma once

#include "HttpTestServer.h"
#include "QuoteDataCenterFixture.h"

#include "quote/service.pb.h"

#include <QList>
#include <QObject>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <string>

namespace QuoteDataCenterTesting {

// One history answer or failure as a receiver saw it.
struct HistoryAnswer
{
    QString signal;
    std::string market;
    std::string instrument;
    QStringList rows; // K-lines "time:close", minutes "day/time", statistics "day:preclose"
    std::string error;
};

// Records every history signal of a data center, and any that arrives while a call is under way.
class HistoryRecorder : public QObject
{
public:
    explicit HistoryRecorder(VornQtQuoteDataCenter* center);

    QList<HistoryAnswer> of(const QString& signal) const;
    bool waitFor(const QString& signal, int total, int timeoutMs = 15000) const;
    // Runs `call` and counts answers that come inside it.
    void call(const std::function<void()>& call);

    QList<HistoryAnswer> answers;
    int answeredInsideCall = 0;

private:
    bool m_inside = false;
};

struct HistoryBar
{
    qint64 tradingDay = 0;
    qint64 time = 0;
    double close = 0;
};

struct HistoryMinute
{
    qint64 tradingDay = 0;
    qint64 time = 0;
};

// History bodies as the protobuf history service answers (records oldest first).
QByteArray klineHistoryBody(const QList<HistoryBar>& oldestFirst,
                            quote::ServiceError result = quote::ErrServiceOK);
QByteArray minuteHistoryBody(const QList<HistoryMinute>& minutes);
QByteArray statisticsHistoryBody(qint64 tradingDay, double preClose,
                                 quote::ServiceError result = quote::ErrServiceOK);

// The decoded query value of a history request.
qint64 queryNumber(const KestTest::HttpRequestRecord& request, const char* key);
QString queryText(const KestTest::HttpRequestRecord& request, const char* key);

// A data center whose history goes to a loopback HTTP server and whose cache lies in a
// folder of the test's own.
class HistoryTest : public QuoteDataCenterTest
{
protected:
    void SetUp() override;
    VornQtQuoteDataCenterConfig historyConfig() const;
    // A new data center over the same cache folder, as after a restart.
    void restartCenter();
    QString cacheFile() const;
    int historyRequests() const { return http.requestCount(); }

    KestTest::HttpTestServer http;
    QTemporaryDir cacheDir;
    int historyTimeoutMs = 10000;
    int maxEarlierMinuteDays = 4;
    std::unique_ptr<HistoryRecorder> history;
};

} // namespace QuoteDataCenterTesting
