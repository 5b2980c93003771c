#pragma once

#include "DemoData.h"
#include "DemoKLines.h"
#include "HttpTestServer.h"

#include <QMap>
#include <QString>

namespace KestDemo {

// The history service's answers about one past trading day, as the history-minute window
// asks them ("GET /v1/http" with a start and an end time one day apart): the day's
// statistics ("STATISTICS") and its minutes ("MIN"). The day is the K-lines' own day of the one
// price path: its minutes make its day bar, and the previous close is the close of the trading
// day before in the day's terms. A day without a bar (a weekend, today or later, an unknown
// instrument) gets the service's "no such data".
class DemoHistoryDay
{
public:
    // The instruments are those of `kLines`.
    explicit DemoHistoryDay(const DemoKLines& kLines);

    // Whether the query asks about one day rather than a page or earlier days.
    static bool IsOneDayQuery(const QMap<QString, QString>& query);
    KestTest::HttpReply Reply(const QMap<QString, QString>& query, qint64 now) const;

private:
    const DemoKLines& m_kLines;
};

} // namespace KestDemo
