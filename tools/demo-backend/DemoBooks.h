#pragma once

#include "DemoData.h"
#include "QuoteTestServer.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QPair>
#include <QString>

#include <functional>

namespace KestDemo {

// The demo's order books: the ordinary book (five levels) and the level-2 book (ten levels)
// of an instrument around its moving last price, with volumes that change on every move.
// It answers book requests, keeps the live book subscriptions and makes their pushes, so
// that the handicaps (the stock page's and the trade page's) show moving books. Not
// thread-safe: the quote feed calls it under its own lock.
class DemoBooks
{
public:
    static constexpr int kLevels = 5;
    static constexpr int kLevel2Levels = 10;

    // The reply to a book request (message id ReqMMP or ReqLevel2) for the instrument, or an
    // empty book for an unknown one (null); a subscribe is kept, an unsubscribe drops it.
    QByteArray Answer(const KestTest::QuoteRequest& request, const Instrument* instrument, double last, qint64 moves);

    // A push for every live subscription whose instrument `find` knows (its last price and
    // number of moves), with the subscribing request.
    using Lookup = std::function<bool(const KestTest::QuoteRequest&, Instrument*, double* last, qint64* moves)>;
    QList<QPair<KestTest::QuoteRequest, QByteArray>> Pushes(const Lookup& find) const;

private:
    // "message id|connection|market|code" → the subscribing request.
    QMap<QString, KestTest::QuoteRequest> m_subscriptions;
};

} // namespace KestDemo
