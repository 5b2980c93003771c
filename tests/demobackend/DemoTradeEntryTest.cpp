// The Saxo account's state before its trade login: the web login with the demo's page, for
// the Saxo accounts only.
#include "DemoTradeEntry.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

// One user holds an account at each of two brokers, so the token alone decides which account is
// looked up and whether the web login applies.
TEST(DemoTradeEntry, SaxoAccountsGoThroughTheWebLogin)
{
    KestDemo::User user;
    user.accounts = {QJsonObject{{"broker", "KestInteractive"}, {"token", "ib"}, {"trade_account", "U1"}},
                     QJsonObject{{"broker", "KestSaxo"}, {"token", "st"}, {"trade_account", "S1"}}};
    const KestDemo::DemoTradeEntry entry({user}, QStringLiteral("http://127.0.0.1:1/pages/SaxoLogin.html"));

    const QJsonObject st = QJsonDocument::fromJson(entry.UserIndexInfo({{"token", "st"}})).object();
    // The default of -1 keeps a missing status from passing as success.
    EXPECT_EQ(st.value(QStringLiteral("status")).toInt(-1), 0);
    const QJsonObject data = st.value(QStringLiteral("data")).toObject();
    // The whole object is compared, so an extra field fails as well as a wrong one.
    EXPECT_EQ(data, (QJsonObject{{"saxo_login", "0"},
                                 {"saxo_login_url", "http://127.0.0.1:1/pages/SaxoLogin.html"},
                                 {"trade_account", "S1"},
                                 {"set_trade_pwd", "1"}}));

    // An account of the other broker, an empty token and an unknown one.
    for (const char* token : {"ib", "", "nobody"}) {
        SCOPED_TRACE(token);
        const QJsonObject refused = QJsonDocument::fromJson(entry.UserIndexInfo({{"token", token}})).object();
        // Here the default is 0, so a reply without a status fails too.
        EXPECT_NE(refused.value(QStringLiteral("status")).toInt(0), 0);
    }
}

} // namespace
