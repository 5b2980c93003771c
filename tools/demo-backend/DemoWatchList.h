#pragma once

#include "DemoData.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QMap>
#include <QMutex>
#include <QString>

namespace KestDemo {

// The demo's watch lists, one per user (the accounts of one user share it), starting from the
// stored "GET /optional/lists" reply: an added instrument joins it, a deleted one leaves it,
// and the client's new order (with the pinned ones) replaces the order. Thread-safe: the HTTP
// server calls it on its own thread.
class DemoWatchList
{
public:
    static constexpr const char* kListRoute = "GET /optional/lists";
    static constexpr const char* kAddRoute = "POST /optional/add";
    static constexpr const char* kDeleteRoute = "POST /optional/del";
    static constexpr const char* kOrderRoute = "POST /optional/modify";

    explicit DemoWatchList(const DemoData& data);

    QByteArray List(const QMap<QString, QString>& form);
    // The form's "symbol": "code.group", several joined by ",".
    QByteArray Add(const QMap<QString, QString>& form);
    QByteArray Delete(const QMap<QString, QString>& form);
    // The whole list in its new order ("symbol") and the pinned ones ("top").
    QByteArray Order(const QMap<QString, QString>& form);

private:
    QJsonArray& ListOf(const QString& token);
    // The list entry of "code.group", or none for an instrument the demo does not know.
    QJsonObject Entry(const QString& symbol) const;
    static int IndexOf(const QJsonArray& list, const QJsonObject& entry);
    QByteArray Changed();

    const QList<Instrument> m_instruments;
    const QJsonObject m_stored;
    const QMap<QString, QString> m_users; // token → uid
    QMutex m_mutex;
    QMap<QString, QJsonArray> m_lists; // uid → entries in order
};

} // namespace KestDemo
