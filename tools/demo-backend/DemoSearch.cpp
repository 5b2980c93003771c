/*
 * Turns a keyword into a ranked JSON list of instruments. Reply filters the instruments, asks Rank
 * how well each one matches, sorts by that rank and writes out the best ones with the market group
 * from MarketGroup. The matches are held as pointers into m_instruments, which is const and so
 * stays put while a reply is built.
 */
#include "DemoSearch.h"

#include "DemoOrderBook.h"
#include "MarketTables.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

namespace KestDemo {

namespace {

// The market group the result list names; indices have their market's.
QString MarketGroup(const Instrument& instrument)
{
    if (instrument.exchange == QLatin1String("USINDEX"))
        return QStringLiteral("US");
    if (instrument.exchange == QLatin1String("HKINDEX"))
        return QStringLiteral("HKEX");
    return ExchangeToTradeMarket.value(instrument.exchange);
}

// 0 the code itself, 1 a code that begins with the keyword, 2 one that holds it, 3 the
// name or its initials; -1 no match.
int Rank(const Instrument& instrument, const QString& keyword)
{
    // The listed code and the trade code both count, and the better match of the two wins.
    const QString codes[] = {instrument.code, DemoOrderBook::TradeCode(instrument)};
    int rank = -1;
    for (const QString& code : codes) {
        if (code.compare(keyword, Qt::CaseInsensitive) == 0)
            return 0;
        // A prefix match replaces a rank 2 from the first code, but the rank < 0 test below keeps
        // a mere containment from lowering a 1.
        if (code.startsWith(keyword, Qt::CaseInsensitive))
            rank = 1;
        else if (rank < 0 && code.contains(keyword, Qt::CaseInsensitive))
            rank = 2;
    }
    // Names are tried only when neither code matched. The keyword may stand anywhere in the name,
    // but must begin the initials.
    if (rank < 0
        && (instrument.name.contains(keyword, Qt::CaseInsensitive)
            || (!instrument.pinyin.isEmpty() && instrument.pinyin.startsWith(keyword, Qt::CaseInsensitive))))
        rank = 3;
    return rank;
}

} // namespace

DemoSearch::DemoSearch(const QList<Instrument>& instruments) : m_instruments(instruments)
{
}

QByteArray DemoSearch::Reply(const QMap<QString, QString>& form) const
{
    const QString keyword = form.value(QStringLiteral("keyword")).trimmed();
    const bool withIndices = form.value(QStringLiteral("enable_index")) == QLatin1String("1");
    QList<QPair<int, const Instrument*>> found;
    for (const Instrument& instrument : m_instruments) {
        // An empty keyword skips every instrument, so the reply is accepted with an empty list.
        if (keyword.isEmpty() || instrument.exchange.endsWith(QLatin1String("SECTOR"))
            || (instrument.index && !withIndices))
            continue;
        if (const int rank = Rank(instrument, keyword); rank >= 0)
            found.append({rank, &instrument});
    }
    // Only ranks are compared, so the sort has to be stable to keep file order within a rank.
    std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });

    QJsonArray list;
    for (const auto& [rank, instrument] : found) {
        // The cut comes after sorting, so an exact code late in the file isn't pushed out by
        // weaker matches before it.
        if (list.size() == kMaxResults)
            break;
        list.append(QJsonObject{{"symbol", DemoOrderBook::TradeCode(*instrument)},
                                {"name", instrument->name},
                                {"exchange", MarketGroup(*instrument)},
                                {"market", instrument->exchange}});
    }
    const QJsonObject reply{{"status", 0}, {"info", "ok"}, {"data", QJsonObject{{"list", list}}}};
    return QJsonDocument(reply).toJson(QJsonDocument::Compact);
}

} // namespace KestDemo
