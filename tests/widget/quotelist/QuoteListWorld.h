#pragma once

#include "HttpTestServer.h"
#include "QuoteCenterTypes.h"
#include "QuoteTestServer.h"

#include <QList>
#include <QMap>
#include <QMutex>
#include <QString>

#include <gtest/gtest.h>

class CToast;
class QLabel;

namespace QuoteListTest {

// What the loopback quote server answers for one instrument.
struct Quote
{
    QString name;
    double preClose = 0;
    double last = 0;
};

// The world of the quote-list page tests, one per process: the quote library's entry
// object on the loopback quote server, the user back end of the login dialog (login and
// watch list, alert pushes) and the price-alert back end. Every test starts logged in
// with kToken; the quote server answers static data, statistics and snapshots of the
// instruments given to SetQuote and nothing for others.
class QuoteListWorld : public ::testing::Test
{
public:
    static constexpr const char* kToken = "tok&en=1+%";
    static constexpr const char* kUid = "uid-4711";

    static void SetUpTestSuite();
    void SetUp() override;
    void TearDown() override;

    static KestTest::QuoteTestServer& quotes();
    // The user back end: "/user/login", "/optional/add", "/optional/del" …
    static KestTest::HttpTestServer& users();
    // The price-alert back end: "/warning/lists", "/warning/history", "/warning/modify" …
    static KestTest::HttpTestServer& alerts();

    // Answers of the quote server for (exchange, quote code) from now on.
    static void SetQuote(const QString& exchange, const QString& code, const Quote& quote);
    // Pushes a snapshot with a new last price to the client's subscription of the instrument.
    static void PushLast(const QString& exchange, const QString& code, double last);
    // Whether the client subscribed the instrument's snapshots at the quote server.
    static bool SubscribedDyna(const QString& exchange, const QString& code);

    // Visible toasts and the text each shows.
    static QList<CToast*> Toasts();
    static QLabel* ToastText(CToast* toast);
    static void CloseToasts();

    static bool WaitFor(const std::function<bool()>& condition, int timeoutMs = 15000);

private:
    static QMutex s_mutex;
    static QMap<QString, Quote> s_quotes;
};

} // namespace QuoteListTest
