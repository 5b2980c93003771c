/*
 * Fills one quote push by plain arithmetic on the instrument and round, so equal arguments give
 * equal field values, and wraps it with the request id through the test server's envelope.
 */
#pragma once

#include "QuoteTestServer.h"

#include "msgid.pb.h"
#include "quote/service.pb.h"

#include <QByteArray>

namespace KestBench {

// A ten-level snapshot as the server pushes it.
inline QByteArray SnapshotPush(quint64 reqId, int instrument, int round)
{
    quote::ResponseDyna body;
    body.set_sub(quote::SubOn);
    quote::Dyna* dyna = body.add_dynadata();
    // Instrument 3 in round 2 gives 10.032.
    const double price = 10 + instrument * 0.01 + round * 0.001;
    dyna->set_tradingday(1704153600);
    dyna->set_time(1704186000 + round);
    dyna->set_lastprice(price);
    dyna->set_highestprice(price + 0.5);
    dyna->set_lowestprice(price - 0.5);
    dyna->set_averageprice(price - 0.1);
    dyna->set_volume(1000000 + round);
    dyna->set_amount(price * 1000000);
    dyna->set_tickcount(5000 + round);
    // Level 0 lies nearest the price: 10.022 to buy and 10.042 to sell in that example, 100 each.
    for (int level = 0; level < 10; ++level) {
        dyna->add_buyprice(price - 0.01 * (level + 1));
        dyna->add_buyvolume(100 * (level + 1));
        dyna->add_sellprice(price + 0.01 * (level + 1));
        dyna->add_sellvolume(100 * (level + 1));
    }
    return KestTest::QuoteTestServer::envelope(reqId, vexaproto::Msg_Quotation_RspDyna, &body);
}

} // namespace KestBench
