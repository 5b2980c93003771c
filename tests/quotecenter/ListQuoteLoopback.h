#pragma once

#include "CQuoteDispathCenter.h"
#include "ConfigFolder.h"
#include "HttpTestServer.h"
#include "QuoteTestServer.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace google::protobuf {
class Message;
}

namespace QuoteCenterTest {

// The list-quote objects' world: the entry object's data center on the loopback quote
// server, which answers every subscription at once with one row of its kind (snapshots
// at 10.5), and a loopback back end whose stock-detail call answers
// {"name": "Name-<symbol>"} and whose login stores a reply with a chosen level text.
class ListQuoteLoopback : public ::testing::Test
{
public:
    static constexpr const char* kDetailPath = "/quote/detail";
    static constexpr const char* kToken = "t&k=1+%";

    static void SetUpTestSuite();
    void SetUp() override;
    void TearDown() override;

    // The entry object's handicap, trade-handicap and K-line objects follow the selection as
    // any view would; a test of objects of its own stops them, so that the server sees only
    // the subscriptions of the objects under test.
    static void StopSharedObjects();
    // The stock-detail call answers {"name": "Name-<symbol>"} again.
    void AnswerDetailsByName();
    // Stores a login reply with this level text; nullopt leaves the user logged out.
    void LogIn(const std::optional<QByteArray>& level);
    // A code no other test of the process uses.
    static QString Fresh(const char* stem = "L");

    // Requests of the quote server for (market, code) with the message id and sub type.
    QList<KestTest::QuoteRequest> Seen(const QString& market, const QString& code, int msgId, int sub) const;
    // "<kind> <market>" of every subscribe of the code, in arrival order.
    QStringList Subscribes(const QString& code) const;
    // Live subscriptions of the code at the server (subscribes not matched by unsubscribes).
    QStringList LiveSubscriptions(const QString& code) const;
    // A push of the subscription (market, code, request message id), as the server sends it.
    void Push(const QString& market, const QString& code, int requestMsgId, const google::protobuf::Message& body);
    // Stock-detail calls of the back end for the symbol.
    QList<KestTest::HttpRequestRecord> DetailCalls(const QString& symbol) const;

    static bool WaitFor(const std::function<bool()>& condition, int timeoutMs = 15000);

    KestTest::QuoteTestServer* quotes = nullptr;
    KestTest::HttpTestServer backEnd;
    ConfigFolder config;
    CQuoteDispathCenter* dispatcher = nullptr;
};

} // namespace QuoteCenterTest
