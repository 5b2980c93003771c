#pragma once

#include "DemoData.h"

#include <QMap>
#include <QString>
#include <QVector>

namespace KestDemo {

// What closed CFDs and futures made or lost until it settles into cash. A close settles by
// 12:00 Hong Kong time of the trading day after the one it belongs to: a day session's on
// the next day, a futures night session's (which belongs to the next trading day) on the
// third. Not thread-safe: it lives inside a locked account state.
class DemoSettlements
{
public:
    struct Closed
    {
        QString currency;
        double amount = 0; // cents of currency, negative for a loss
        qint64 due = 0;    // seconds since 1970
    };

    // Records what a close of instrument at the moment closedAt made.
    void Add(const Instrument& instrument, const QString& currency, double amount, qint64 closedAt);
    // What has closed and not yet settled, per currency.
    QMap<QString, double> Unsettled() const;
    // Takes out the closes due by now, oldest first.
    QVector<Closed> TakeDue(qint64 now);

    // When a close of instrument at closedAt settles.
    static qint64 DueOf(const Instrument& instrument, qint64 closedAt);

private:
    QVector<Closed> m_closed; // by due, oldest first
};

} // namespace KestDemo
