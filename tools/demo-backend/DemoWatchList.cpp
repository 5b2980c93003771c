/*
 * Keeps an editable watch list per user in memory, starting from the list in the stored route
 * reply. Each request turns its "code.group" symbols into full entries through the instrument
 * table, then finds or changes rows by exchange and symbol. The lists are shared between requests,
 * so they are read and changed under the mutex. List returns the rows, while a successful change
 * answers only with the update time.
 */
#include "DemoWatchList.h"

#include "MarketTables.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QMutexLocker>

#include <algorithm>

namespace KestDemo {

namespace {

QByteArray Reply(int status, const QString& info, const QJsonObject& data = {})
{
    return QJsonDocument(QJsonObject{{"status", status}, {"info", info}, {"data", data}}).toJson(QJsonDocument::Compact);
}

QString UpdatedTime()
{
    return QString::number(QDateTime::currentSecsSinceEpoch());
}

// The client names Hong Kong codes with a leading "0" ("00700"), the list in four digits.
QString SameCodeForm(const QString& group, const QString& code)
{
    return group == QLatin1String("HKEX") ? code.rightJustified(5, QLatin1Char('0')) : code;
}

// Splits a comma-separated form field; a missing field or stray commas give no empty symbols.
QStringList Symbols(const QMap<QString, QString>& form, const char* key)
{
    return form.value(QLatin1String(key)).split(QLatin1Char(','), Qt::SkipEmptyParts);
}

} // namespace

DemoWatchList::DemoWatchList(const DemoData& data)
    : m_instruments(data.instruments)
    , m_stored(data.routes.value(QLatin1String(kListRoute)))
    , m_users(data.UserOfTokens())
{
}

// Tokens of the same user lead to one list, and a token without a user is its own key. The
// reference points into the shared map, so the caller must hold the mutex for as long as it uses
// it.
QJsonArray& DemoWatchList::ListOf(const QString& token)
{
    const QString user = m_users.value(token, token);
    auto found = m_lists.find(user);
    // First use copies the stored list, so later changes touch this user's copy and not the stored
    // reply.
    if (found == m_lists.end())
        found = m_lists.insert(user, m_stored.value(QStringLiteral("data")).toObject().value(QStringLiteral("list")).toArray());
    return *found;
}

// Builds the row for a symbol, or an empty object when no instrument matches. The row carries the
// instrument's own code, not the one asked for: if the table has "0700", then "00700.HKEX" matches
// and gives "0700", so both spellings find the same row.
QJsonObject DemoWatchList::Entry(const QString& symbol) const
{
    const QString code = symbol.section(QLatin1Char('.'), 0, 0);
    const QString group = symbol.section(QLatin1Char('.'), 1);
    for (const Instrument& instrument : m_instruments) {
        if (ExchangeToTradeMarket.value(instrument.exchange) != group
            || SameCodeForm(group, instrument.code) != SameCodeForm(group, code))
            continue;
        const bool mainland = group == QLatin1String("SHA") || group == QLatin1String("SZA");
        return {{"symbol", instrument.code}, {"name", instrument.name},   {"exchange", instrument.exchange},
                {"market", group},           {"level", "2"},             {"ei", "1"},
                {"trade_able", mainland ? "0" : "1"}, {"is_top", "0"}};
    }
    return {};
}

// Compares exchange and symbol only, so rows that differ in name or "is_top" still count as the
// same. An empty entry matches no row that has these fields, which lets callers pass the result of
// Entry unchecked.
int DemoWatchList::IndexOf(const QJsonArray& list, const QJsonObject& entry)
{
    for (int i = 0; i < list.size(); ++i) {
        const QJsonObject row = list.at(i).toObject();
        if (row.value(QStringLiteral("exchange")) == entry.value(QStringLiteral("exchange"))
            && row.value(QStringLiteral("symbol")) == entry.value(QStringLiteral("symbol")))
            return i;
    }
    return -1;
}

QByteArray DemoWatchList::Changed()
{
    return Reply(0, QStringLiteral("ok"), {{"updated_time", UpdatedTime()}});
}

QByteArray DemoWatchList::List(const QMap<QString, QString>& form)
{
    QMutexLocker lock(&m_mutex);
    // Works on a copy of the stored data: its other fields go out as they are, and only the list
    // and the time are replaced.
    QJsonObject data = m_stored.value(QStringLiteral("data")).toObject();
    data.insert(QStringLiteral("list"), ListOf(form.value(QStringLiteral("token"))));
    data.insert(QStringLiteral("updated_time"), UpdatedTime());
    return Reply(0, QStringLiteral("ok"), data);
}

// All symbols are resolved before the list is touched, so one unknown symbol refuses the whole
// request and nothing is added.
QByteArray DemoWatchList::Add(const QMap<QString, QString>& form)
{
    QList<QJsonObject> entries;
    for (const QString& symbol : Symbols(form, "symbol")) {
        const QJsonObject entry = Entry(symbol);
        if (entry.isEmpty())
            return Reply(2003, QStringLiteral("演示环境不支持该股票：%1").arg(symbol));
        entries << entry;
    }
    if (entries.isEmpty())
        return Reply(1002, QStringLiteral("请选择股票"));
    QMutexLocker lock(&m_mutex);
    QJsonArray& list = ListOf(form.value(QStringLiteral("token")));
    for (const QJsonObject& entry : qAsConst(entries))
        if (IndexOf(list, entry) < 0)
            list.append(entry);
    return Changed();
}

// Symbols that are unknown or not in the list are skipped; the request fails only when nothing at
// all was removed.
QByteArray DemoWatchList::Delete(const QMap<QString, QString>& form)
{
    QMutexLocker lock(&m_mutex);
    QJsonArray& list = ListOf(form.value(QStringLiteral("token")));
    int removed = 0;
    for (const QString& symbol : Symbols(form, "symbol")) {
        const int at = IndexOf(list, Entry(symbol));
        if (at >= 0) {
            list.removeAt(at);
            ++removed;
        }
    }
    if (removed == 0)
        return Reply(2001, QStringLiteral("自选股不存在"));
    return Changed();
}

// Builds the new order in a second array and swaps it in at the end. With a list of A, B, C, D,
// the order "C,A,C" and C in "top", the result is C, A, B, D with C pinned and A not.
QByteArray DemoWatchList::Order(const QMap<QString, QString>& form)
{
    QJsonArray ordered;
    QList<QJsonObject> pinned;
    for (const QString& symbol : Symbols(form, "top"))
        pinned << Entry(symbol);
    QMutexLocker lock(&m_mutex);
    QJsonArray& list = ListOf(form.value(QStringLiteral("token")));
    for (const QString& symbol : Symbols(form, "symbol")) {
        const int at = IndexOf(list, Entry(symbol));
        if (at < 0 || IndexOf(ordered, list.at(at).toObject()) >= 0)
            continue; // the order names only what the list holds, each once
        // Takes the row from the list rather than a fresh entry, so its other fields survive the
        // reordering.
        QJsonObject row = list.at(at).toObject();
        // The one-row array lets IndexOf do the comparison: index 0 means this row is among the
        // pinned.
        const bool top = std::any_of(pinned.cbegin(), pinned.cend(),
                                     [&row](const QJsonObject& entry) { return IndexOf(QJsonArray{row}, entry) == 0; });
        row.insert(QStringLiteral("is_top"), top ? QStringLiteral("1") : QStringLiteral("0"));
        ordered.append(row);
    }
    // Whatever the order left out keeps its place after the ordered ones.
    for (const QJsonValue& row : qAsConst(list))
        if (IndexOf(ordered, row.toObject()) < 0)
            ordered.append(row);
    // Replaces the user's list in place through the reference, still under the lock.
    list = ordered;
    return Changed();
}

} // namespace KestDemo
