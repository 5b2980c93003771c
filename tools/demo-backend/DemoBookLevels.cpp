#include "DemoBookLevels.h"

#include "DemoMarketClock.h"
#include "MarketTables.h"

#include "msgid.pb.h"
#include "quote/service.pb.h"

#include <QDateTime>

namespace KestDemo {

namespace {

using KestTest::QuoteRequest;
using KestTest::QuoteTestServer;

QString KeyOf(const QuoteRequest& request)
{
    return QStringLiteral("%1|%2|%3|%4")
        .arg(request.msgId)
        .arg(request.connectionId)
        .arg(QString::fromStdString(request.market()), QString::fromStdString(request.instrument()));
}

template <class Row>
void Stamp(Row& row, const Instrument& instrument, qint64 now)
{
    row.set_tradingday(DemoMarketClock::TradingDay(instrument, now));
    row.set_time(now);
}

} // namespace

DemoBookLevels::DemoBookLevels(DemoClock clock)
    : m_clock(std::move(clock))
{
}

QPair<double, double> DemoBookLevels::Top(const Instrument& instrument, double last)
{
    // One level of Fill, so the book shown and what an order meets cannot part.
    struct Level
    {
        double bid = 0;
        double ask = 0;
        void add_buyprice(double price) { bid = price; }
        void add_buyvolume(qint64) {}
        void add_sellprice(double price) { ask = price; }
        void add_sellvolume(qint64) {}
    } level;
    Fill(level, instrument, last, 1);
    return {level.bid, level.ask};
}

bool DemoBookLevels::HasLevelTwo(const Instrument& instrument)
{
    return ExchangeToMarket.value(instrument.exchange) == QLatin1String("HKEX");
}

std::unique_ptr<google::protobuf::Message> DemoBookLevels::Body(int requestMsgId, const Instrument* instrument,
                                                                double last, qint64 now)
{
    if (requestMsgId == vexaproto::Msg_Quotation_ReqLevel2) {
        auto body = std::make_unique<quote::ResponseLevel2>();
        if (instrument && HasLevelTwo(*instrument)) {
            quote::Level2* row = body->add_level2data();
            Stamp(*row, *instrument, now);
            Fill(*row, *instrument, last, kLevelTwoLevels);
        }
        return body;
    }
    auto body = std::make_unique<quote::ResponseMmp>();
    if (instrument) {
        quote::Mmp* row = body->add_mmpdata();
        Stamp(*row, *instrument, now);
        Fill(*row, *instrument, last, kLevels);
    }
    return body;
}

QList<QByteArray> DemoBookLevels::Answer(const QuoteRequest& request, const Instrument* instrument, double last)
{
    const QString key = KeyOf(request);
    if (request.sub() == quote::SubOff) {
        m_subscriptions.remove(key);
        return {QuoteTestServer::reply(request, *Body(request.msgId, nullptr, 0, 0))};
    }
    if (instrument && request.sub() == quote::SubOn)
        m_subscriptions.insert(key, request);
    return {QuoteTestServer::reply(request, *Body(request.msgId, instrument, last, instrument ? m_clock.Now(*instrument) : 0))};
}

QList<QPair<QuoteRequest, QByteArray>> DemoBookLevels::Pushes(const Find& find) const
{
    QList<QPair<QuoteRequest, QByteArray>> pushes;
    for (const QuoteRequest& request : m_subscriptions) {
        double last = 0;
        const Instrument* instrument = find(request, last);
        if (!instrument)
            continue;
        const auto body = Body(request.msgId, instrument, last, m_clock.Now(*instrument));
        pushes.append({request, QuoteTestServer::envelope(request.reqId, request.msgId + 1, body.get())});
    }
    return pushes;
}

} // namespace KestDemo
