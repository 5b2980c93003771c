#pragma once

#include "HttpTestServer.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

namespace QuoteListTest {

// One alert as the alert back end lists it: "market" is the quote exchange ("HKSE"),
// "exchange" its market group ("HKEX"); the name is "名称" + symbol.
QJsonObject AlertItem(const QString& market, const QString& symbol, const QString& zd, const QString& dd,
                      const QString& zf, const QString& df, const char* frequency = "EVERYDAY_ONE_TIME");

// The price-alert back end's list, history, add and delete calls on a loopback server: the
// list served page by page as the form asks, the others with the status set here. The
// handlers run on the server's thread; the setters may be called from the test's.
class AlertListService
{
public:
    // Routes the four calls on server and resets what they answer.
    static void Install(KestTest::HttpTestServer& server);

    static void SetAlerts(const QJsonArray& alerts);
    static void SetHistory(const QJsonArray& history);
    static void SetListStatus(int status);
    // Status and text of the add and delete replies.
    static void SetReply(int status, const QString& info);

    // Requests that reached the path, oldest first.
    static QList<KestTest::HttpRequestRecord> At(const KestTest::HttpTestServer& server, const QByteArray& path);
};

} // namespace QuoteListTest
