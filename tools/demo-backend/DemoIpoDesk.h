#pragma once

#include "DemoMarketClock.h"

#include <QByteArray>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QMap>
#include <QMutex>
#include <QString>

#include <functional>

namespace KestDemo {

class DemoOrderBook;

// The demo's new shares (ipo.json): the offers open for application, the applications in
// each allotment state and the revoked ones, each login token with its own copy, so that an
// application joins and a revocation moves an application of that account only. Every call
// answers with the JSON body of the real back end. An application awaiting its allotment
// freezes its cash part (the amount less what is financed) in the account's book. The dates
// of the data are of the week of its "datedFor" day and move with the demo's today by whole
// weeks, so that they keep their weekdays and the offers stay open. Thread-safe: the HTTP
// server calls it on its own thread.
class DemoIpoDesk
{
public:
    using Clock = std::function<QDateTime()>;

    // `offers` are the new shares open for application (the list of the offer reply).
    // accounts: the books whose cash the applications freeze; none: nothing is frozen.
    explicit DemoIpoDesk(const QJsonObject& data, const QJsonArray& offers = {},
                         Clock clock = &DemoMarketClock::BrokerageNow, DemoOrderBook* accounts = nullptr);

    // What the applications of the data freeze at the start: application key → Hong Kong dollars.
    static QMap<QString, double> FrozenAtStart(const QJsonObject& data);

    // The offers whose application has not closed, with the days that remain until it does.
    QByteArray Offers(const QMap<QString, QString>& form) const;
    // One page ("page" from 1, "page_size") of the applications (type 1) or of the revoked
    // ones (type 2), in the order of the file, newest revocation first.
    QByteArray Orders(const QMap<QString, QString>& form);
    // Revokes the application of "exchange" and "symbol"; it needs the trade token and an
    // application that allows revocation on line.
    QByteArray Cancel(const QMap<QString, QString>& form);
    // Applies for "qty" shares of the offer of "exchange" and "symbol" (one of its levels),
    // "loan_ratio" percent financed (at most the offer's ratio); it needs the trade token,
    // and an account with an application awaiting its allotment for that offer is refused.
    QByteArray Add(const QMap<QString, QString>& form);

private:
    struct Book
    {
        QJsonArray applications;
        QJsonArray revoked;
    };

    Book& BookOf(const QString& token);
    // The key an application's frozen cash is held under in the account's book.
    static QString KeyOf(const QString& exchange, const QString& symbol);
    // The records with every date moved by `days`.
    static QJsonArray Shifted(const QJsonArray& records, int days);
    // Whether an offer's application has closed by `now`.
    static bool Closed(const QJsonObject& offer, const QDateTime& now);

    const Clock m_clock;
    DemoOrderBook* const m_accounts;
    // Days the data's dates move by.
    const int m_shift;
    const QJsonArray m_offers;
    const Book m_template;
    QMutex m_mutex;
    QMap<QString, Book> m_books;
    int m_lastId = 8000;
};

} // namespace KestDemo
