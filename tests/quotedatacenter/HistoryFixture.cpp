/*
 * Turns a data center's history signals into plain text records and builds the protobuf bodies
 * that a test's loopback server answers with. A test routes a body, asks the data center, waits in
 * the event loop and compares the recorded rows, so it needs no reply object once the signal is
 * over. The recorder connects in its constructor, so a new center needs a new recorder. Settings
 * kept in the fixture reach a center when it is built, so a test changes them first and then
 * restarts the center.
 */
#include "HistoryFixture.h"

#include <QDir>
#include <QTest>

namespace QuoteDataCenterTesting {

namespace {

// The callback gets each content item as a bare pointer and must cast it to the content type that
// belongs to this reply. Rows keep the order of the reply.
template <class Reply>
QStringList historyRows(Reply* reply, const std::function<QString(const void*)>& text)
{
    QStringList rows;
    for (const auto* content : reply->GetResponseContentList())
        rows << text(content);
    return rows;
}

} // namespace

HistoryRecorder::HistoryRecorder(VornQtQuoteDataCenter* center)
{
    using C = VornQtQuoteDataCenter;
    namespace R = Tavrel::DataModuleQt;
    // Copied into the slots below. The `this` it holds stays valid because the slots are connected
    // with this recorder as context and are disconnected when it is destroyed.
    auto record = [this](const QString& signal, const std::string& market, const std::string& instrument,
                         QStringList rows, std::string error = {}) {
        answers.append({signal, market, instrument, rows, error});
        if (m_inside)
            ++answeredInsideCall;
    };
    connect(center, &C::Signal_Vorn_QuoteDataCenter_ReceiveHistoryKLine, this,
            [record](VornQtQuoteDataCenterDataCacheHisKLineInfo info, VornQtDataModuleQuoteResponseKLine* reply) {
                record("KLine", info.market, info.instrument, historyRows(reply, [](const void* c) {
                           const auto* bar = static_cast<const R::VornQtDataModuleQuoteResponseKLineContent*>(c);
                           return QStringLiteral("%1:%2").arg(bar->GetTime()).arg(bar->GetClosePrice());
                       }));
            });
    // Shared by both minute signals. The minute at 09:30 on 2018-01-02 in Hong Kong reads
    // "1514822400/1514856600".
    auto minutes = [](VornQtDataModuleQuoteResponseMin* reply) {
        return historyRows(reply, [](const void* c) {
            const auto* minute = static_cast<const R::VornQtDataModuleQuoteResponseMinContent*>(c);
            return QStringLiteral("%1/%2").arg(minute->GetTradingDay()).arg(minute->GetTime());
        });
    };
    connect(center, &C::Signal_Vorn_QuoteDataCenter_ReceiveHistoryMin, this,
            [record, minutes](VornQtQuoteDataCenterDataCacheHisMinInfo info, VornQtDataModuleQuoteResponseMin* reply) {
                record("Min", info.market, info.instrument, minutes(reply));
            });
    connect(center, &C::Signal_Vorn_QuoteDataCenter_ReceiveOneDayHistoryMin, this,
            [record, minutes](VornQtQuoteDataCenterDataCacheOneDayHisMinInfo info,
                              VornQtDataModuleQuoteResponseMin* reply) {
                record("OneDayMin", info.market, info.instrument, minutes(reply));
            });
    connect(center, &C::Signal_Vorn_QuoteDataCenter_ReceiveOneDayHistoryStatistic, this,
            [record](VornQtQuoteDataCenterDataCacheOneDayHisStatisticInfo info,
                     VornQtDataModuleQuoteResponseStatistics* reply) {
                record("OneDayStatistic", info.market, info.instrument, historyRows(reply, [](const void* c) {
                           const auto* s = static_cast<const R::VornQtDataModuleQuoteResponseStatisticsContent*>(c);
                           return QStringLiteral("%1:%2").arg(s->GetTradingDay()).arg(s->GetPreClosePrice());
                       }));
            });
    auto failure = [record](const char* name) {
        // The info type differs from signal to signal, so it is left generic and needs just a
        // market and an instrument. The name is a string literal, so keeping its pointer is
        // enough.
        return [record, name](auto info, std::string error) {
            record(QString::fromLatin1(name), info.market, info.instrument, {}, error);
        };
    };
    auto timeout = [record](const char* name) {
        // A timeout carries no text, so the signal name alone tells it from a failure.
        return [record, name](auto info) { record(QString::fromLatin1(name), info.market, info.instrument, {}); };
    };
    connect(center, &C::Signal_Vorn_QuoteDataCenter_GetHistoryKLineFailed, this, failure("KLineFailed"));
    connect(center, &C::Signal_Vorn_QuoteDataCenter_GetHistoryKLineTimeout, this, timeout("KLineTimeout"));
    connect(center, &C::Signal_Vorn_QuoteDataCenter_GetHistoryMinFailed, this, failure("MinFailed"));
    connect(center, &C::Signal_Vorn_QuoteDataCenter_GetHistoryMinTimeout, this, timeout("MinTimeout"));
    connect(center, &C::Signal_Vorn_QuoteDataCenter_GetOneDayHistoryMinFailed, this, failure("OneDayMinFailed"));
    connect(center, &C::Signal_Vorn_QuoteDataCenter_GetOneDayHistoryMinTimeout, this, timeout("OneDayMinTimeout"));
    connect(center, &C::Signal_Vorn_QuoteDataCenter_GetOneDayHistoryStatisticFailed, this,
            failure("OneDayStatisticFailed"));
    connect(center, &C::Signal_Vorn_QuoteDataCenter_GetOneDayHistoryStatisticTimeout, this,
            timeout("OneDayStatisticTimeout"));
}

QList<HistoryAnswer> HistoryRecorder::of(const QString& signal) const
{
    // Copies in order of arrival, so last() of the result is the newest answer of that signal.
    QList<HistoryAnswer> found;
    for (const HistoryAnswer& answer : answers)
        if (answer.signal == signal)
            found.append(answer);
    return found;
}

bool HistoryRecorder::waitFor(const QString& signal, int total, int timeoutMs) const
{
    // The total counts from the last time `answers` was cleared, not from this call: to wait for a
    // second answer, pass 2. It is also true when more have come, so a test that forbids extra
    // answers must check the number itself.
    return QTest::qWaitFor([&] { return of(signal).size() >= total; }, timeoutMs);
}

void HistoryRecorder::call(const std::function<void()>& call)
{
    // A slot that runs while the flag is set was reached from within the asked method; answers
    // from the event loop find it cleared.
    m_inside = true;
    call();
    m_inside = false;
}

QByteArray klineHistoryBody(const QList<HistoryBar>& oldestFirst, quote::ServiceError result)
{
    quote::ResponseKline body;
    for (const HistoryBar& bar : oldestFirst) {
        auto* kline = body.add_klinedata();
        kline->set_tradingday(bar.tradingDay);
        kline->set_time(bar.time);
        kline->set_close(bar.close);
    }
    // Set for an empty list too, so a body can carry an error and no bars.
    body.set_result(result);
    return QByteArray::fromStdString(body.SerializeAsString());
}

QByteArray minuteHistoryBody(const QList<HistoryMinute>& minutes)
{
    // The result field is left unset here, unlike in the other two bodies.
    quote::ResponseMin body;
    for (const HistoryMinute& minute : minutes) {
        auto* row = body.add_mindata();
        row->set_tradingday(minute.tradingDay);
        row->set_time(minute.time);
    }
    return QByteArray::fromStdString(body.SerializeAsString());
}

QByteArray statisticsHistoryBody(qint64 tradingDay, double preClose, quote::ServiceError result)
{
    quote::ResponseStatistics body;
    // An error body has no row, and the day and price passed in are ignored.
    if (result == quote::ErrServiceOK) {
        auto* row = body.add_statisticsdata();
        row->set_tradingday(tradingDay);
        row->set_precloseprice(preClose);
    }
    body.set_result(result);
    return QByteArray::fromStdString(body.SerializeAsString());
}

qint64 queryNumber(const KestTest::HttpRequestRecord& request, const char* key)
{
    // A missing or non-numeric value gives 0, which a handler cannot tell from a 0 that was sent.
    return request.form().value(QString::fromLatin1(key)).toLongLong();
}

QString queryText(const KestTest::HttpRequestRecord& request, const char* key)
{
    return request.form().value(QString::fromLatin1(key));
}

void HistoryTest::SetUp()
{
    ASSERT_TRUE(cacheDir.isValid());
    center = std::make_unique<VornQtQuoteDataCenter>(historyConfig());
    history = std::make_unique<HistoryRecorder>(center.get());
}

VornQtQuoteDataCenterConfig HistoryTest::historyConfig() const
{
    VornQtQuoteDataCenterConfig c = config();
    c.historyHost = http.baseUrl().toStdString();
    // A subfolder, so that a test can delete it or put a file in its place. cacheFile() relies on
    // the same name.
    c.historyCacheDirectory = cacheDir.filePath(QStringLiteral("cache")).toStdString();
    c.historyTimeoutMs = historyTimeoutMs;
    c.maxEarlierMinuteDays = maxEarlierMinuteDays;
    return c;
}

void HistoryTest::restartCenter()
{
    // The recorders go before the center they listen to, and the old center goes before a new one
    // is built over the same folder. `recorder` stays empty until a test connects again.
    history.reset();
    recorder.reset();
    center.reset();
    center = std::make_unique<VornQtQuoteDataCenter>(historyConfig());
    history = std::make_unique<HistoryRecorder>(center.get());
}

QString HistoryTest::cacheFile() const
{
    return cacheDir.filePath(QStringLiteral("cache/VornMarket.vorn"));
}

} // namespace QuoteDataCenterTesting
