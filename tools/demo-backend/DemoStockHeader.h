#pragma once

#include "DemoData.h"

#include "quote/service.pb.h"

#include <QDateTime>
#include <QJsonObject>

namespace KestDemo {

// What the stock header shows beyond the feed's own figures: the renminbi rates and each
// instrument's financing fields in its stock detail, and, for US instruments, the pre- and
// post-market phases of the demo clock with their snapshots.
class DemoStockHeader
{
public:
    // The detail with both rates, then the instrument's own "detail" fields of
    // instruments.json laid over it (nested objects field by field).
    static QJsonObject CompleteDetail(QJsonObject detail, const Instrument& instrument);

    // The static data's money type by market group: 2 US dollar, 3 Hong Kong dollar (futures
    // included), 1 renminbi; 0 for the others (indices).
    static int MoneyType(const Instrument& instrument);

    // The trading state on the market's clock: trading in its sessions, at rest between
    // them, not open before the first and closed after the last (and on a weekend). A US
    // instrument (time zone -5) is in its pre-market phase from 04:00 to 09:30 New York time
    // and in its post-market phase from 16:00 to 20:00.
    static quote::TypeInstStatus Status(const Instrument& instrument, qint64 now);
};

} // namespace KestDemo
