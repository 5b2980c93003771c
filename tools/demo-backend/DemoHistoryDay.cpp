#include "DemoHistoryDay.h"

#include "DemoMinutes.h"

#include "quote/service.pb.h"

namespace KestDemo {

namespace {

constexpr qint64 kDay = 86400;
// The quote protocol's day period.
constexpr int kDayPeriod = 10;

KestTest::HttpReply Protobuf(const google::protobuf::Message& body)
{
    KestTest::HttpReply reply;
    reply.headers.append(qMakePair(QByteArray("Content-Type"), QByteArray("application/x-protobuf")));
    reply.body = QByteArray::fromStdString(body.SerializeAsString());
    return reply;
}

} // namespace

DemoHistoryDay::DemoHistoryDay(const QList<Instrument>& instruments, const DemoKLines& kLines)
    : m_instruments(instruments)
    , m_kLines(kLines)
{
}

bool DemoHistoryDay::IsOneDayQuery(const QMap<QString, QString>& query)
{
    bool startOk = false;
    bool endOk = false;
    const qint64 start = query.value(QStringLiteral("starttime")).toLongLong(&startOk);
    const qint64 end = query.value(QStringLiteral("endtime")).toLongLong(&endOk);
    const QString type = query.value(QStringLiteral("servicetype"));
    return startOk && endOk && start > 0 && end - start == kDay
        && (type == QLatin1String("MIN") || type == QLatin1String("STATISTICS"));
}

KestTest::HttpReply DemoHistoryDay::Reply(const QMap<QString, QString>& query, qint64 now) const
{
    const bool statistics = query.value(QStringLiteral("servicetype")) == QLatin1String("STATISTICS");
    const qint64 day = query.value(QStringLiteral("starttime")).toLongLong();
    const Instrument* instrument = nullptr;
    for (const Instrument& candidate : m_instruments)
        if (candidate.exchange == query.value(QStringLiteral("market"))
            && candidate.code == query.value(QStringLiteral("inst")))
            instrument = &candidate;
    // The day's bar and the one before it, newest first.
    const QList<DemoBar> bars =
        instrument ? m_kLines.Page(*instrument, kDayPeriod, QStringLiteral("KLINE"), day, 2, now) : QList<DemoBar>();
    const bool found = !bars.isEmpty() && bars.first().tradingDay == day;
    if (statistics) {
        quote::ResponseStatistics body;
        if (found) {
            const DemoBar& bar = bars.first();
            const double preClose = bars.size() > 1 ? bars[1].close : bar.open;
            quote::Statistics* row = body.add_statisticsdata();
            row->set_tradingday(day);
            row->set_pretradingday(bars.size() > 1 ? bars[1].tradingDay : day - kDay);
            row->set_precloseprice(preClose);
            row->set_presettlementprice(preClose);
            row->set_openprice(bar.open);
        } else {
            body.set_result(quote::ErrServiceHistotyDataNotExist);
        }
        return Protobuf(body);
    }
    if (!found) {
        quote::ResponseMin none;
        none.set_result(quote::ErrServiceHistotyDataNotExist);
        return Protobuf(none);
    }
    const DemoBar& bar = bars.first();
    const int minutes = int(DemoMinutes::SessionMinutes(*instrument).size());
    return Protobuf(DemoMinuteBody(DemoMinutes::Day(*instrument, day, minutes, bar.open, bar.close)));
}

} // namespace KestDemo
