#include "DemoPrePost.h"

#include "quote/service.pb.h"

#include <algorithm>
#include <cmath>

namespace KestDemo {

namespace {

double Rounded(double price, int decimals)
{
    const double scale = std::pow(10.0, decimals);
    return std::round(price * scale) / scale;
}

} // namespace

QList<DemoMinute> DemoPrePost::Minutes(const Instrument& instrument, qint64 tradingDay, double last, bool pre,
                                       qint64 now)
{
    if (instrument.timezone != -5)
        return {};
    // The session as if it were the instrument's only one; the walk is seeded by the day.
    Instrument session = instrument;
    session.sessions = pre ? QList<int>{400, 930} : QList<int>{1600, 2000};
    session.step = instrument.step / 2;
    const int count = int(DemoMinutes::SessionMinutes(session).size());
    const double open = pre ? instrument.preClose : last;
    const double close = pre ? instrument.preClose * 1.0042 : last * 0.9968;
    QList<DemoMinute> minutes = DemoMinutes::Day(session, tradingDay, count, open, Rounded(close, instrument.decimals));
    while (!minutes.isEmpty() && minutes.last().time > now)
        minutes.removeLast();
    return minutes;
}

quote::ResponseDyna DemoPrePost::Snapshot(const Instrument& instrument, qint64 tradingDay, double last, bool pre,
                                          qint64 now)
{
    quote::ResponseDyna body;
    const QList<DemoMinute> minutes = Minutes(instrument, tradingDay, last, pre, now);
    if (minutes.isEmpty())
        return body;
    quote::Dyna* row = body.add_dynadata();
    row->set_tradingday(tradingDay);
    row->set_time(qMin(now, minutes.last().time + 59));
    row->set_lastprice(minutes.last().price);
    const auto [low, high] = std::minmax_element(minutes.begin(), minutes.end(),
                                                 [](const DemoMinute& a, const DemoMinute& b) { return a.price < b.price; });
    row->set_highestprice(high->price);
    row->set_lowestprice(low->price);
    row->set_volume(minutes.last().volume);
    row->set_amount(minutes.last().amount);
    return body;
}

} // namespace KestDemo
