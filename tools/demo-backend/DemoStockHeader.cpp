/*
 * Derives what the stock header shows from an instrument and the market clock. The functions keep
 * no state: CompleteDetail lays fields over a detail passed by value, MoneyType maps the market
 * group to a number, and Status puts the US extended hours ahead of the general clock phase.
 */
#include "DemoStockHeader.h"

#include "DemoMarketClock.h"
#include "MarketTables.h"

namespace KestDemo {

namespace {

// Rates of the demo's reference prices in renminbi.
constexpr const char* kUsdCny = "7.1856";
constexpr const char* kHkdCny = "0.9187";

// Values of from win. Only where both sides hold an object does it descend: {"a":{"x":1}} with
// {"a":{"y":2}} gives {"a":{"x":1,"y":2}}, while an array or plain value is replaced whole.
void Merge(QJsonObject& into, const QJsonObject& from)
{
    for (auto it = from.begin(); it != from.end(); ++it) {
        if (it.value().isObject() && into.value(it.key()).isObject()) {
            // toObject returns a copy, so the merged object must be inserted again below.
            QJsonObject nested = into.value(it.key()).toObject();
            Merge(nested, it.value().toObject());
            into.insert(it.key(), nested);
        } else {
            into.insert(it.key(), it.value());
        }
    }
}

bool IsUs(const Instrument& instrument)
{
    return instrument.timezone == -5;
}

} // namespace

QJsonObject DemoStockHeader::CompleteDetail(QJsonObject detail, const Instrument& instrument)
{
    // Both rates go in before the merge, so an instrument's own detail can override them.
    detail.insert(QStringLiteral("usd_cny_rate"), QLatin1String(kUsdCny));
    detail.insert(QStringLiteral("hkd_cny_rate"), QLatin1String(kHkdCny));
    Merge(detail, instrument.detail);
    return detail;
}

int DemoStockHeader::MoneyType(const Instrument& instrument)
{
    const QString group = ExchangeToMarket.value(instrument.exchange.toUpper());
    if (group == QLatin1String("US"))
        return 2;
    if (group == QLatin1String("HKEX") || group == QLatin1String("FU"))
        return 3;
    if (group == QLatin1String("SHA") || group == QLatin1String("SZA"))
        return 1;
    return 0;
}

quote::TypeInstStatus DemoStockHeader::Status(const Instrument& instrument, qint64 now)
{
    const DemoMarketClock::Phase phase = DemoMarketClock::PhaseAt(instrument, now);
    // The extended hours apply only on a day the instrument trades; on other days the phase alone
    // decides.
    if (IsUs(instrument) && DemoMarketClock::TradesOn(instrument, now)) {
        const QTime clock = QDateTime::fromSecsSinceEpoch(now, DemoMarketClock::ZoneOf(instrument)).time();
        // The end is exclusive: 09:29:59 is still pre-market, and 09:30:00 falls through to the
        // phase below.
        if (clock >= QTime(4, 0) && clock < QTime(9, 30))
            return quote::TypeInst_Trade_PreMarket;
        if (clock >= QTime(16, 0) && clock < QTime(20, 0))
            return quote::TypeInst_Trade_PostMarket;
    }
    switch (phase) {
    case DemoMarketClock::Phase::BeforeOpen: return quote::TypeInst_Trade_NoActiveSession;
    case DemoMarketClock::Phase::Trading: return quote::TypeInst_Trade_Ing;
    case DemoMarketClock::Phase::Break: return quote::TypeInst_Trade_Rest;
    case DemoMarketClock::Phase::Closed: break;
    }
    return quote::TypeInst_Trade_Close;
}

} // namespace KestDemo
