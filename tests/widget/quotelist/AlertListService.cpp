#include "AlertListService.h"

#include <QJsonDocument>
#include <QMap>
#include <QMutex>
#include <QMutexLocker>

namespace QuoteListTest {

using KestTest::HttpReply;
using KestTest::HttpRequestRecord;

namespace {

// listStatus belongs to the list reply alone; status and info answer add and delete. The history
// reply has a fixed status of 0.
struct State
{
    QMutex mutex;
    QJsonArray alerts;
    QJsonArray history;
    int listStatus = 0;
    int status = 0;
    QString info = QStringLiteral("ok");
};

// Returns the state without locking it, so each caller takes the mutex first.
State& Shared()
{
    static State state;
    return state;
}

QByteArray Json(const QJsonObject& object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

} // namespace

QJsonObject AlertItem(const QString& market, const QString& symbol, const QString& zd, const QString& dd,
                      const QString& zf, const QString& df, const char* frequency)
{
    // A market not in this table gets an empty "exchange".
    static const QMap<QString, QString> groups{{"HKSE", "HKEX"}, {"NASDAQ", "US"}, {"SH", "SHA"}, {"SZ", "SZA"}};
    return {{"symbol", symbol}, {"name", QStringLiteral("名称") + symbol}, {"exchange", groups.value(market)},
            {"market", market}, {"ei", "1"}, {"level", "2"}, {"trade_able", "1"}, {"frequency", frequency},
            {"zd", zd}, {"dd", dd}, {"zf", zf}, {"df", df}};
}

void AlertListService::Install(KestTest::HttpTestServer& server)
{
    SetAlerts({});
    SetHistory({});
    SetListStatus(0);
    SetReply(0, QStringLiteral("ok"));
    server.route("GET", "/warning/lists", [](const HttpRequestRecord& request) {
        QMutexLocker lock(&Shared().mutex);
        const int page = request.form().value("page").toInt();
        const int size = request.form().value("page_size").toInt();
        QJsonArray slice;
        // Pages count from 1: page 2 of size 10 covers indexes 10 to 19, cut at the end of the
        // list. A missing page or size reads as 0 and gives an empty slice.
        for (int i = (page - 1) * size; i >= 0 && i < Shared().alerts.size() && i < page * size; ++i)
            slice.append(Shared().alerts.at(i));
        return HttpReply::json(
            Json({{"status", Shared().listStatus}, {"info", "list"}, {"data", QJsonObject{{"list", slice}}}}));
    });
    server.route("GET", "/warning/history", [](const HttpRequestRecord&) {
        QMutexLocker lock(&Shared().mutex);
        return HttpReply::json(Json({{"status", 0}, {"data", QJsonObject{{"list", Shared().history}}}}));
    });
    for (const char* path : {"/warning/add", "/warning/del"})
        server.route("POST", path, [](const HttpRequestRecord&) {
            // The request is not looked at: adding or deleting leaves the stored alerts as they
            // are, so a test that expects a changed list sets it itself.
            QMutexLocker lock(&Shared().mutex);
            return HttpReply::json(Json({{"status", Shared().status}, {"info", Shared().info}}));
        });
}

void AlertListService::SetAlerts(const QJsonArray& alerts)
{
    QMutexLocker lock(&Shared().mutex);
    Shared().alerts = alerts;
}

void AlertListService::SetHistory(const QJsonArray& history)
{
    QMutexLocker lock(&Shared().mutex);
    Shared().history = history;
}

void AlertListService::SetListStatus(int status)
{
    QMutexLocker lock(&Shared().mutex);
    Shared().listStatus = status;
}

void AlertListService::SetReply(int status, const QString& info)
{
    QMutexLocker lock(&Shared().mutex);
    Shared().status = status;
    Shared().info = info;
}

QList<HttpRequestRecord> AlertListService::At(const KestTest::HttpTestServer& server, const QByteArray& path)
{
    QList<HttpRequestRecord> found;
    for (const HttpRequestRecord& request : server.requests())
        if (request.path == path)
            found << request;
    return found;
}

} // namespace QuoteListTest
