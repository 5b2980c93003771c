#pragma once

#include "DemoData.h"

#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <QStringList>

namespace KestDemo {

// The market lists of the demo quote socket: for each list the quote server keeps
// (exchange and industry, as the client asks for them) the codes in list order. The
// instruments of instruments.json on a list's exchange lead it (its indices are in no
// list); made-up instruments with names, prices and lot sizes fill it to its size (the
// NASDAQ list to 20,000), a made-up US ticker on one US exchange only. The featured lists
// are the instruments of the "selectlists" replies of http.json, one per selection type.
struct DemoMarketLists
{
    // Every instrument of the feed: those of the data files first, then the made-up ones.
    QList<Instrument> instruments;
    // How many of them the data files hold.
    int known = 0;
    // The corporate actions of the data files' instruments (dividends.json).
    QJsonObject dividends;
    // "EXCHANGE|INDUSTRY" → codes in list order.
    QMap<QString, QStringList> lists;
    // The featured lists by the industry the quote server's sorted lists name them with
    // ("KestSELECTCHINA", "KestSELECTUS", "KestSELECTHK"): (exchange, code) in list order.
    QMap<QString, QList<QPair<QString, QString>>> featured;
    // The constituents of each sector (by its code) as quoterefs.json lists them: (exchange, code).
    QMap<QString, QList<QPair<QString, QString>>> constituents;

    static DemoMarketLists Make(const DemoData& data, quint32 seed);
    // Only the given instruments, no list.
    static DemoMarketLists Plain(const QList<Instrument>& instruments);

    static QString ListKey(const QString& exchange, const QString& industry)
    {
        return exchange + QLatin1Char('|') + industry;
    }
};

} // namespace KestDemo
