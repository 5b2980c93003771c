#pragma once

#include "DemoMarketClock.h"

#include <QByteArray>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QMap>
#include <QString>

#include <functional>

namespace KestDemo {

// The demo's fund history (funds.json): the deposits and withdrawals every account shows,
// dated relative to the day the back end starts. Read-only after construction, so any
// thread may ask.
class DemoFundRecords
{
public:
    using Clock = std::function<QDateTime()>;

    explicit DemoFundRecords(const QJsonObject& data, Clock clock = &DemoMarketClock::BrokerageNow);

    // The records between from_trade_date and to_trade_date ("yyyy-MM-dd") of the form's
    // type (1 deposits, 2 withdrawals, anything else all), newest first.
    QByteArray Records(const QMap<QString, QString>& form) const;

private:
    QJsonArray m_records;
};

} // namespace KestDemo
