#pragma once

#include "DemoData.h"
#include "DemoKLines.h"
#include "HttpTestServer.h"

#include <QMap>
#include <QString>

#include <functional>

namespace KestDemo {

// The history service's answers about one past trading day, as the history-minute window
// asks them ("GET /v1/http" with a start and an end time one day apart): the day's
// statistics ("STATISTICS") and its minutes ("MIN"). The day is the K-lines' own day of the one
// price path: its minutes make its day bar, and the previous close is the close of the trading
// day before in the day's terms. Today, which the path does not hold yet, is served as far as
// the quote feed has traded it. A day without minutes (a weekend, a later day, today before its
// first trade, an unknown instrument) gets the service's "no such data".
class DemoHistoryDay
{
public:
    // The minutes of the day the quote feed shows for an instrument, as far as it has traded.
    using Today = std::function<QList<DemoMinute>(const Instrument& instrument)>;

    // The instruments are those of `kLines`; without `today` only the path's days are served.
    explicit DemoHistoryDay(const DemoKLines& kLines, Today today = {});

    // Whether the query asks about one day rather than a page or earlier days.
    static bool IsOneDayQuery(const QMap<QString, QString>& query);
    KestTest::HttpReply Reply(const QMap<QString, QString>& query, qint64 now) const;

private:
    const DemoKLines& m_kLines;
    const Today m_today;
};

} // namespace KestDemo
