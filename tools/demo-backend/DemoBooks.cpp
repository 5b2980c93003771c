/*
 * Makes five- and ten-level order books out of nothing but a last price and a count of moves, so
 * the same inputs give the same book. A subscribe request is stored whole under a key, and each
 * later round of pushes rebuilds its book from the current price that the caller's lookup
 * supplies. Replies and pushes share one builder and differ only in their wrapping.
 */
#include "DemoBooks.h"

#include "DemoQuoteFeed.h"

#include "msgid.pb.h"
#include "quote/level2.pb.h"
#include "quote/service.pb.h"

#include <cmath>

namespace KestDemo {

namespace {

using KestTest::QuoteRequest;
using KestTest::QuoteTestServer;

// The request id is left out, so a repeated subscribe replaces the earlier one and an unsubscribe
// with a new id still finds it.
QString Key(const QuoteRequest& request)
{
    return QStringLiteral("%1|%2|%3|%4")
        .arg(request.msgId)
        .arg(request.connectionId)
        .arg(QString::fromStdString(request.market()), QString::fromStdString(request.instrument()));
}

// Levels one tick apart around the last price; the volumes shift with every move.
template <class Row>
void Fill(Row& row, const Instrument& instrument, double last, qint64 moves, int levels)
{
    const double tick = std::pow(10.0, -instrument.decimals);
    for (int level = 1; level <= levels; ++level) {
        // The shift runs from 0 to 6 and differs between neighbouring levels. With a lot of 100, 3
        // moves and level 1 it is 4: the buy volume is 100 * (3 + 2 + 4) = 900, the sell volume
        // 100 * (2 + 5 + 8 % 5) = 1000.
        const qint64 shift = (moves + level) % 7;
        row.add_buyprice(DemoQuoteFeed::Round(last - level * tick, instrument.decimals));
        row.add_buyvolume(qint64(instrument.lot) * (level * 3 + 2 + shift));
        row.add_sellprice(DemoQuoteFeed::Round(last + level * tick, instrument.decimals));
        row.add_sellvolume(qint64(instrument.lot) * (level * 2 + 5 + (shift * 2) % 5));
    }
}

// The book of a request as an answer (reply) or as a push.
QByteArray Book(const QuoteRequest& request, const Instrument* instrument, double last, qint64 moves, bool push)
{
    if (request.msgId == vexaproto::Msg_Quotation_ReqLevel2) {
        quote::ResponseLevel2 body;
        if (instrument)
            Fill(*body.add_level2data(), *instrument, last, moves, DemoBooks::kLevel2Levels);
        return push ? QuoteTestServer::envelope(request.reqId, vexaproto::Msg_Quotation_RspLevel2, &body)
                    : QuoteTestServer::reply(request, body);
    }
    quote::ResponseMmp body;
    if (instrument)
        Fill(*body.add_mmpdata(), *instrument, last, moves, DemoBooks::kLevels);
    return push ? QuoteTestServer::envelope(request.reqId, vexaproto::Msg_Quotation_RspMMP, &body)
                : QuoteTestServer::reply(request, body);
}

} // namespace

QByteArray DemoBooks::Answer(const QuoteRequest& request, const Instrument* instrument, double last, qint64 moves)
{
    if (request.sub() == quote::SubOff) {
        m_subscriptions.remove(Key(request));
        // The null instrument leaves the body without a book row, so the zeros are never read.
        return Book(request, nullptr, 0, 0, false);
    }
    if (instrument && request.sub() == quote::SubOn)
        m_subscriptions.insert(Key(request), request);
    return Book(request, instrument, last, moves, false);
}

QList<QPair<QuoteRequest, QByteArray>> DemoBooks::Pushes(const Lookup& find) const
{
    QList<QPair<QuoteRequest, QByteArray>> pushes;
    for (const QuoteRequest& request : m_subscriptions) {
        Instrument instrument;
        double last = 0;
        qint64 moves = 0;
        // When the lookup declines, only this round's push is skipped; the subscription stays for
        // the next one.
        if (find(request, &instrument, &last, &moves))
            pushes.append({request, Book(request, &instrument, last, moves, true)});
    }
    return pushes;
}

} // namespace KestDemo
