#pragma once

#include "HttpTestServer.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QMutex>
#include <QString>
#include <QTemporaryDir>

namespace WidgetTrade {

// The trading back ends on loopback for the whole test process: every call of the trade
// center goes to "/<api key>" ("/orderAdd", "/todayOrderIB", "/plOrderAddST", …, and the
// user section's "/hsgt_Upgrade" and "/get_trade_setting"), the user login to "/login"
// and the quote library's stock detail to "/detail". Calls without a route of their own
// answer {"status":0,"data":{}}.
class TradeBackEnd
{
public:
    static constexpr const char* kPrefix = "Tr4-test_pfx.15";

    static TradeBackEnd& Get();

    // One test's start: no routes of earlier tests, no recorded requests, no trade token,
    // and the user logged in with this one account, the current broker from then on.
    void StartTest(const QJsonObject& account);

    // The reply of one path; replaces an earlier one.
    void Serve(const QByteArray& path, const KestTest::HttpReply& reply);
    // The handler of one path (it runs on the server's thread); replaces an earlier one.
    void Handle(const QByteArray& path, KestTest::HttpHandler handler);
    // {"status":<status>,"info":<info>,"data":<data>} at the path.
    void ServeJson(const QByteArray& path, const QJsonObject& data, double status = 0, const QString& info = {});

    // Requests that reached a path, oldest first.
    QList<KestTest::HttpRequestRecord> At(const QByteArray& path) const;
    // Spins the event loop until that many requests reached the path.
    bool WaitFor(const QByteArray& path, int count = 1, int timeoutMs = 30000) const;

    // The form of the last request at the path, as a standard form decoder reads it.
    QMap<QString, QString> LastForm(const QByteArray& path) const;

    KestTest::HttpTestServer server;

private:
    TradeBackEnd();
    void WriteConfig();
    KestTest::HttpReply Answer(const KestTest::HttpRequestRecord& request) const;

    mutable QMutex m_mutex; // the routes are read on the server's thread
    QMap<QByteArray, KestTest::HttpHandler> m_routes;
    QTemporaryDir m_home;
    QTemporaryDir m_program;
};

// One account of a login reply: account kind 0 … 3, with its login token and broker name.
QJsonObject Account(int kind, const char* token, const QString& brokerName = QStringLiteral("证券"));

} // namespace WidgetTrade
