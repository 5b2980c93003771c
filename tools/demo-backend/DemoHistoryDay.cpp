/*
 * Answers a history query about a single trading day with a protobuf body, either the day's
 * statistics or its minutes. The caller asks IsOneDayQuery first, and Reply then takes the start
 * time as a number without checking it again. Both kinds of answer rest on one list of minutes,
 * taken from the price path or, when that gives none, from the optional callback for today. An
 * empty list becomes the no-data result in the message type that was asked for.
 */
#include "DemoHistoryDay.h"

#include "DemoMarketClock.h"
#include "DemoMinutes.h"

#include "quote/service.pb.h"

#include <utility>

namespace KestDemo {

namespace {

constexpr qint64 kDay = 86400;

KestTest::HttpReply Protobuf(const google::protobuf::Message& body)
{
    KestTest::HttpReply reply;
    reply.headers.append(qMakePair(QByteArray("Content-Type"), QByteArray("application/x-protobuf")));
    reply.body = QByteArray::fromStdString(body.SerializeAsString());
    return reply;
}

} // namespace

DemoHistoryDay::DemoHistoryDay(const DemoKLines& kLines, Today today)
    : m_kLines(kLines)
    , m_today(std::move(today))
{
}

// A time that is absent or not a number fails its conversion and so rules the query out. The span
// must be exact: a start of 1700006400 needs an end of 1700092800.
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
    const Instrument* instrument =
        m_kLines.Find(query.value(QStringLiteral("market")), query.value(QStringLiteral("inst")));
    // The day's minutes as the path made them, or today's as the feed has traded them so far.
    QList<DemoMinute> minutes;
    // The start has to be midnight of its own date on the instrument's market. A start one hour
    // later maps back to that midnight, differs from it and leaves the list empty.
    if (instrument && DemoMarketClock::Midnight(*instrument, DemoMarketClock::DateOf(*instrument, day)) == day) {
        minutes = m_kLines.path().Minutes(*instrument, day, now);
        if (minutes.isEmpty() && m_today) {
            minutes = m_today(*instrument);
            // The callback gives whichever day the feed shows, so its minutes count only when they
            // belong to the day asked for.
            if (!minutes.isEmpty() && minutes.first().tradingDay != day)
                minutes.clear();
        }
    }
    if (statistics) {
        quote::ResponseStatistics body;
        if (!minutes.isEmpty()) {
            // The instrument cannot be null here, because minutes are filled only after it was
            // found.
            const double preClose = m_kLines.path().PreviousClose(*instrument, day, now);
            quote::Statistics* row = body.add_statisticsdata();
            row->set_tradingday(day);
            row->set_pretradingday(DemoMarketClock::TradingDaysBefore(*instrument, day, 1));
            row->set_precloseprice(preClose);
            row->set_presettlementprice(preClose);
            row->set_openprice(minutes.first().open);
        } else {
            body.set_result(quote::ErrServiceHistotyDataNotExist);
        }
        return Protobuf(body);
    }
    if (minutes.isEmpty()) {
        quote::ResponseMin none;
        none.set_result(quote::ErrServiceHistotyDataNotExist);
        return Protobuf(none);
    }
    return Protobuf(DemoMinuteBody(minutes));
}

} // namespace KestDemo
