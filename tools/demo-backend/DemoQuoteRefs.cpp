/*
 * Answers the handicap panel's reference questions from three JSON maps that the constructor cuts
 * out of one object. The three reply methods look up a form field and wrap what they find in the
 * same accepted envelope, while AddToDetail writes straight into the caller's object. Futures are
 * keyed by root, so contract codes pass through RootOf before a lookup; sectors and notices are
 * looked up by the text as given.
 */
#include "DemoQuoteRefs.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace KestDemo {

namespace {

QByteArray Accepted(const QJsonObject& data)
{
    return QJsonDocument(QJsonObject{{"status", 0}, {"info", "ok"}, {"data", data}}).toJson(QJsonDocument::Compact);
}

} // namespace

// A section that is absent or no object becomes an empty map, so its lookups then find nothing.
DemoQuoteRefs::DemoQuoteRefs(const QJsonObject& data)
    : m_sectors(data.value(QStringLiteral("constituents")).toObject())
    , m_futures(data.value(QStringLiteral("futures")).toObject())
    , m_notices(data.value(QStringLiteral("notices")).toObject())
{
}

QString DemoQuoteRefs::RootOf(const QString& symbol)
{
    // A code of letters alone comes back whole, and one that starts with a digit gives an empty
    // root. Case is kept, so "hsi2612" gives "hsi".
    int letters = 0;
    while (letters < symbol.size() && symbol.at(letters).isLetter())
        ++letters;
    return symbol.left(letters);
}

QByteArray DemoQuoteRefs::BoardStocks(const QMap<QString, QString>& form) const
{
    const QString code = form.value(QStringLiteral("code"));
    return Accepted({{"board_info", QJsonObject{{"code", code}}},
                     {"list", m_sectors.value(code).toArray()}});
}

QByteArray DemoQuoteRefs::RelatedFutures(const QMap<QString, QString>& form) const
{
    const QString symbol = form.value(QStringLiteral("symbol"));
    const QString asked = RootOf(symbol);
    QJsonArray list;
    for (auto it = m_futures.begin(); it != m_futures.end(); ++it) {
        // Tests the symbol, not its root: "700" has an empty root but still filters, and so
        // doesn't list every contract as an empty symbol does.
        if (!symbol.isEmpty() && it.key() != asked)
            continue;
        const QJsonObject root = it.value().toObject();
        for (const QJsonValue month : root.value(QStringLiteral("months")).toArray()) {
            const QJsonObject entry = month.toObject();
            list.append(QJsonObject{{"symbol", it.key() + entry.value(QStringLiteral("code")).toString()},
                                    {"name", root.value(QStringLiteral("name")).toString()
                                                 + entry.value(QStringLiteral("name")).toString()},
                                    {"market", root.value(QStringLiteral("exchange"))},
                                    {"exchange", root.value(QStringLiteral("exchange"))},
                                    {"derivative_type", "FU"},
                                    {"future_type", it.key()}});
        }
    }
    return Accepted({{"list", list}});
}

QByteArray DemoQuoteRefs::Contract(const QMap<QString, QString>& form) const
{
    // Terms are stored per root, so all months of a future share them.
    const QJsonObject root = m_futures.value(RootOf(form.value(QStringLiteral("symbol")))).toObject();
    return Accepted(root.value(QStringLiteral("contract")).toObject());
}

void DemoQuoteRefs::AddToDetail(const QString& exchange, const QString& symbol, QJsonObject& detail) const
{
    const QString root = RootOf(symbol);
    if (exchange == QLatin1String("FU") && m_futures.contains(root)) {
        detail.insert("market", m_futures.value(root).toObject().value(QStringLiteral("exchange")));
        detail.insert("future_type", root);
    }
    // A missing key yields an undefined value, which is no array, so the detail then stays
    // untouched.
    const QJsonValue notices = m_notices.value(exchange + QLatin1Char('|') + symbol);
    if (notices.isArray())
        detail.insert("quote_notice", notices);
}

} // namespace KestDemo
