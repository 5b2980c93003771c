/*
 * Follows a login through CUserMngCenter, from the form it posts to the accounts it stores, with a
 * local server as the back end. Login only starts the request; the outcome comes later through
 * SigLogin, so the tests collect the signal with LoginReports or RunLogin and then read the stored
 * replies through Accounts. A reply with status 0 replaces the stored accounts, while a failed
 * login leaves them alone. Other tests cover switching the current broker, overtaken and cancelled
 * logins, requests that cannot be sent, and what reaches the log.
 */
#include "BackEndFixture.h"
#include "CFailureText.h"
#include "CQtHttpClient.h"
#include "CTradeHttpDelegate.h"
#include "CUserMngCenter.h"
#include "LogRecorder.h"

#include <QNetworkReply>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

using KestTest::HttpReply;
using KestTest::HttpRequestRecord;
using UserMngReply::STLoginReply;

namespace {

using Report = std::pair<int, std::string>;

CUserMngCenter* Center()
{
    return CUserMngCenter::GetInstance();
}

UserMngRequest::STLogin LoginInput(const std::string& mobile, const std::string& password = "pw")
{
    UserMngRequest::STLogin input;
    input.region = "86";
    input.mobile = mobile;
    input.password = password;
    return input;
}

// Collects SigLogin reports while it lives.
class LoginReports
{
public:
    LoginReports()
        : m_connection(QObject::connect(Center(), &CUserMngCenter::SigLogin,
                                        [this](int code, const std::string& text) { reports.emplace_back(code, text); }))
    {
    }
    // The connected lambda writes into this object, so the connection must end with it; a later
    // signal would otherwise write to a destroyed vector.
    ~LoginReports() { QObject::disconnect(m_connection); }

    // Waits for n reports, then a little longer so that a surplus one would show.
    bool WaitFor(std::size_t n)
    {
        // Waiting runs the event loop, which the network reply and the signal need to arrive at
        // all. After ten seconds without enough reports the result is false.
        const bool arrived = QTest::qWaitFor([&] { return reports.size() >= n; }, 10000);
        QTest::qWait(100); // a surplus report would show
        return arrived;
    }

    // In order of arrival, each with the code and text of one signal.
    std::vector<Report> reports;

private:
    // Declared after the vector, so the vector already exists when the constructor connects the
    // lambda that fills it.
    QMetaObject::Connection m_connection;
};

// One login from start to its report(s).
std::vector<Report> RunLogin(const UserMngRequest::STLogin& input)
{
    // The watcher exists before the login starts, so no report is missed. The check straight after
    // Login holds for unsendable requests too: even those are reported later, so a caller never
    // gets its answer while still inside the call.
    LoginReports watch;
    Center()->Login(input);
    EXPECT_TRUE(watch.reports.empty()) << "reported from inside Login";
    EXPECT_TRUE(watch.WaitFor(1)) << "no SigLogin";
    return watch.reports;
}

// The stored accounts as callers see them: the current reply, then the token of the
// first reply of each account kind that has one.
std::string Accounts()
{
    // Gives one line to compare: "cur 1:h: 1=h 3=x" means that the current reply has kind 1, token
    // h and an empty level, and that kinds 1 and 3 are stored. With nothing stored the line is
    // "cur -1::".
    const STLoginReply current = Center()->GetUserInfoInCurrBroker();
    std::string text = "cur " + std::to_string(current.broker_type) + ":" + current.token + ":" + current.level;
    for (int kind = -1; kind <= 3; ++kind) {
        // Asks for one reply per kind, so a second account of the same kind does not show, nor
        // does a kind whose reply has no token.
        const STLoginReply reply = Center()->GetUserInfo(static_cast<EmBroker>(kind));
        if (!reply.token.empty())
            text += " " + std::to_string(kind) + "=" + reply.token;
    }
    return text;
}

// Both parts go into the body as they are, so a test can pass elements of the wrong kind; a quote
// in the info text would have to be escaped by the caller.
QByteArray ListReply(const QByteArray& list, const QByteArray& info = "ok")
{
    return R"({"status":0,"info":")" + info + R"(","data":{"list":)" + list + "}}";
}

class UserMngCenterTest : public BackEndFixture
{
};

} // namespace

TEST_F(UserMngCenterTest, LoginFormDecodesToRegionMobileAndPrefixedPassword)
{
    m_server->route("POST", "/user/login", HttpReply::json(ListReply("[]")));

    struct Case
    {
        const char* label;
        std::string region;
        std::string mobile;
        std::string password;
        QString base64; // checked against a standard encoder's output
    };
    // The encoded text covers prefix and password together, so an empty password still sends the
    // prefix. The last row needs care in a form: its mobile contains "&", "+" and "%", and its
    // base64 contains "+" and "/". Unescaped, "&region=1" would become a field of its own and a
    // plus would be read as a space.
    const Case cases[] = {
        {"ASCII", "86", "13912345678", "abc", "S3g3LXRlc3RfcGZ4LjE1YWJj"},
        {"empty", "852", "98765432", "", "S3g3LXRlc3RfcGZ4LjE1"},
        {"Chinese", "86", "13912345678", "密码Ab1", "S3g3LXRlc3RfcGZ4LjE15a+G56CBQWIx"},
        {"plus and slash", "86", "139 1234&region=1+%", "~~~?>?", "S3g3LXRlc3RfcGZ4LjE1fn5+Pz4/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Requests are counted per case, so those of the previous case have to go first.
        m_server->clearRequests();
        UserMngRequest::STLogin input;
        input.region = c.region;
        input.mobile = c.mobile;
        input.password = c.password;
        EXPECT_EQ(RunLogin(input), std::vector<Report>({{0, "ok"}}));

        ASSERT_EQ(m_server->requestCount(), 1);
        const HttpRequestRecord got = m_server->lastRequest();
        EXPECT_EQ(got.method, "POST");
        EXPECT_EQ(got.path, "/user/login");
        EXPECT_EQ(got.header("version"), "0.0.0.0001");
        EXPECT_EQ(got.header("agent"), "pc_client");
        EXPECT_EQ(got.header("accept-language"), "zh-CN");
        EXPECT_FALSE(got.headers.contains("device-id"));
        EXPECT_EQ(got.header("content-type"), "application/x-www-form-urlencoded");

        // Comparing the full list of items also rejects an additional or repeated field, which
        // looking up the three names would not.
        const QList<QPair<QString, QString>> expected{
            {"mobile", QString::fromStdString(c.mobile)},
            {"password", c.base64},
            {"region", QString::fromStdString(c.region)},
        };
        EXPECT_EQ(got.formItems(), expected);
        // Checks the table's own text: strict decoding refuses stray characters, and the result
        // must be exactly the prefix followed by the password's UTF-8 bytes.
        const auto decoded = QByteArray::fromBase64Encoding(c.base64.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
        ASSERT_TRUE(decoded);
        EXPECT_EQ(*decoded, QByteArray(kPrefix) + QByteArray::fromStdString(c.password));
    }
}

TEST_F(UserMngCenterTest, LoginRepliesTable)
{
    // Each case starts from these two accounts, so the final line shows whether the reply
    // replaced, cleared or kept them. The first one has no level, hence nothing after its second
    // colon.
    const QByteArray earlierList =
        R"([{"broker":"KestInternational","token":"old0"},{"broker":"KestHongKong","token":"old1","level":"1"}])";
    const std::string earlier = "cur 0:old0: 0=old0 1=old1";

    HttpReply slow = HttpReply::json(ListReply("[]"));
    // Far longer than the 300 ms limit of the time-out case, so the limit ends that request and
    // not the answer.
    slow.delayMs = 2000;

    struct Case
    {
        const char* label;
        std::optional<HttpReply> reply; // none: the server is gone (connection refused)
        std::string mobile;
        int code;
        std::optional<std::string> text; // none: any non-empty text
        std::string accounts;
        // Zero stands for the default limit.
        int timeoutMs = 0;
        const char* logged = nullptr; // the technical text, kept for the log
    };
    // With this number a level sent as text is stored unchanged. For kSpecialMobile a text level
    // "1" is stored as "2", whereas a level sent as a number or not at all stays empty, as for
    // other members that are not strings.
    const std::string ordinary = "13912345678";
    // All replies that cannot be read share this text for the user; the exact reason is expected
    // only in the log.
    const std::string unreadable = CFailureText::ForUnreadableReply();
    // Only a whole numeric status of 0 changes the stored accounts, and it does so even when the
    // list is missing, empty or not an array. Broker texts must match exactly: wrong case, a
    // trailing blank, a number or no broker at all give kind -1, but the element is still stored.
    // So in the case with all four kinds the "lower" element, being first, becomes the current one
    // and also stands for kind -1.
    const Case cases[] = {
        {"two brokers", HttpReply::json(ListReply(
             R"([{"broker":"KestHongKong","token":"h","uid":"u1"},{"broker":"KestSaxo","token":"x"}])", "登录成功")),
         ordinary, 0, "登录成功", "cur 1:h: 1=h 3=x"},
        {"all four kinds and unknown broker texts",
         HttpReply::json(ListReply(R"([{"broker":"kesthongkong","token":"lower"},{"broker":"KestInteractive","token":"i"},
             {"broker":"KestHongKong ","token":"blank"},{"broker":"KestInternational","token":"n"},{"token":"none"},
             {"broker":3,"token":"number"},{"broker":"KestSaxo","token":"x"},{"broker":"KestHongKong","token":"h"}])")),
         ordinary, 0, "ok", "cur -1:lower: -1=lower 0=n 1=h 2=i 3=x"},
        {"non-string members keep their defaults",
         HttpReply::json(ListReply(R"([{"broker":"KestSaxo","token":"x","level":2,"uid":7,"email":null}])")), ordinary,
         0, "ok", "cur 3:x: 3=x"},
        {"elements that are not objects are skipped",
         HttpReply::json(ListReply(R"([1,"KestSaxo",null,[],{"broker":"KestHongKong","token":"h"}])")), ordinary, 0,
         "ok", "cur 1:h: 1=h"},
        {"empty list clears the earlier accounts", HttpReply::json(ListReply("[]")), ordinary, 0, "ok", "cur -1::"},
        {"no data clears the earlier accounts", HttpReply::json(R"({"status":0})"), ordinary, 0, "", "cur -1::"},
        {"list that is not an array", HttpReply::json(R"({"status":0,"data":{"list":{"broker":"KestSaxo"}}})"),
         ordinary, 0, "", "cur -1::"},
        {"special account level", HttpReply::json(ListReply(R"([{"broker":"KestSaxo","token":"x","level":"1"}])")),
         kSpecialMobile, 0, "ok", "cur 3:x:2 3=x"},
        {"special account, numeric level",
         HttpReply::json(ListReply(R"([{"broker":"KestSaxo","token":"x","level":2}])")), kSpecialMobile, 0, "ok",
         "cur 3:x: 3=x"},
        {"special account, no level", HttpReply::json(ListReply(R"([{"broker":"KestSaxo","token":"x"}])")),
         kSpecialMobile, 0, "ok", "cur 3:x: 3=x"},
        {"ordinary account level", HttpReply::json(ListReply(R"([{"broker":"KestSaxo","token":"x","level":"1"}])")),
         ordinary, 0, "ok", "cur 3:x:1 3=x"},
        {"error status", HttpReply::json(R"({"status":20,"info":"密码错误","data":{"list":[{"token":"new"}]}})"),
         ordinary, 20, "密码错误", earlier},
        {"invalid-token status goes to the caller",
         HttpReply::json(R"({"status":1001,"info":"token expired","data":{"list":[{"token":"new"}]}})"), ordinary,
         1001, "token expired", earlier},
        {"status as text", HttpReply::json(R"({"status":"0","info":"ok","data":{"list":[{"token":"new"}]}})"), ordinary,
         QNetworkReply::UnknownContentError, unreadable, earlier, 0, "Login reply has no numeric status"},
        {"fractional status", HttpReply::json(R"({"status":0.5,"data":{"list":[{"token":"new"}]}})"), ordinary,
         QNetworkReply::UnknownContentError, unreadable, earlier, 0, "Login reply status is not a whole number"},
        {"no status", HttpReply::json(R"({"info":"ok","data":{"list":[{"token":"new"}]}})"), ordinary,
         QNetworkReply::UnknownContentError, unreadable, earlier, 0, "Login reply has no numeric status"},
        {"not JSON", HttpReply::json("<html>busy</html>"), ordinary, QNetworkReply::UnknownContentError, unreadable,
         earlier, 0, "Login reply is not a JSON object"},
        {"JSON array", HttpReply::json("[0]"), ordinary, QNetworkReply::UnknownContentError, unreadable, earlier, 0,
         "Login reply is not a JSON object"},
        {"empty body", HttpReply::json(""), ordinary, QNetworkReply::UnknownContentError, unreadable, earlier, 0,
         "Login reply is not a JSON object"},
        {"HTTP 500", HttpReply::json(ListReply(R"([{"token":"new"}])"), 500), ordinary,
         QNetworkReply::InternalServerError, CFailureText::ForTransfer(QNetworkReply::InternalServerError), earlier, 0,
         "Internal Server Error"},
        {"connection dropped", HttpReply::dropped(), ordinary, QNetworkReply::RemoteHostClosedError,
         CFailureText::ForTransfer(QNetworkReply::RemoteHostClosedError), earlier, 0, "closed"},
        {"connection refused", std::nullopt, ordinary, QNetworkReply::ConnectionRefusedError,
         CFailureText::ForTransfer(QNetworkReply::ConnectionRefusedError), earlier, 0, "refused"},
        {"time-out", slow, ordinary, QNetworkReply::TimeoutError, CFailureText::ForTransfer(QNetworkReply::TimeoutError),
         earlier, 300, "timed out"},
    };

    // The limit applies to the whole process, so it is saved here and put back after the loop for
    // the tests that follow.
    const int defaultTimeout = CQtHttpClient::TransferTimeout();
    int tokenInvalid = 0;
    // Status 1001 in a login reply belongs to the caller of the login and must not set off the
    // general token signal. The counter runs over all cases and has to stay at zero.
    const auto tokenWatch = QObject::connect(CTradeHttpDelegate::GetInstance(), &CTradeHttpDelegate::TokenInvalid,
                                             [&tokenInvalid](const std::string&) { ++tokenInvalid; });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // A new server for each case, as the refused case destroys its own. The first login stores
        // the two earlier accounts again, and the checks after it make sure that the case really
        // starts from them.
        StartServer().route("POST", "/user/login", HttpReply::json(ListReply(earlierList)));
        ASSERT_EQ(RunLogin(LoginInput("13700000000")), std::vector<Report>({{0, "ok"}}));
        ASSERT_EQ(Accounts(), earlier);

        // Set only after the preparing login, so that a short limit hits just the login under
        // test.
        CQtHttpClient::SetTransferTimeout(c.timeoutMs ? c.timeoutMs : defaultTimeout);
        if (c.reply)
            m_server->route("POST", "/user/login", *c.reply);
        else
            m_server.reset();

        // Created after the preparing login, so its messages are not mixed with those of the case.
        KestTest::LogRecorder log;
        const std::vector<Report> reports = RunLogin(LoginInput(c.mobile));
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_EQ(reports[0].first, c.code);
        if (c.text)
            EXPECT_EQ(reports[0].second, *c.text);
        else
            EXPECT_FALSE(reports[0].second.empty());
        if (c.logged) {
            // Some of the expected pieces are worded by Qt's network layer, so short parts are
            // searched for without regard to case.
            EXPECT_TRUE(log.Messages(QtWarningMsg).join('\n').contains(QLatin1String(c.logged), Qt::CaseInsensitive))
                << log.Messages().join('\n').toStdString();
        }
        EXPECT_EQ(Accounts(), c.accounts);
    }
    CQtHttpClient::SetTransferTimeout(defaultTimeout);
    QObject::disconnect(tokenWatch);
    EXPECT_EQ(tokenInvalid, 0);
}

TEST_F(UserMngCenterTest, EveryMemberFillsItsOwnFieldOnlyFromAString)
{
    // Ties a JSON key to the member it must fill, so one loop can check them all through member
    // pointers.
    struct Field
    {
        const char* key;
        std::string STLoginReply::*member;
    };
    const Field fields[] = {
        {"uid", &STLoginReply::uid},
        {"full_name", &STLoginReply::full_name},
        {"email", &STLoginReply::email},
        {"trade_account", &STLoginReply::trade_account},
        {"broker", &STLoginReply::broker},
        {"nickname", &STLoginReply::nickname},
        {"level", &STLoginReply::level},
        {"notice", &STLoginReply::notice},
        {"phone_number_area", &STLoginReply::phone_number_area},
        {"broker_name", &STLoginReply::broker_name},
        {"account_type", &STLoginReply::account_type},
        {"head_portrait", &STLoginReply::head_portrait},
        {"avatar_status", &STLoginReply::avatar_status},
        {"nickname_status", &STLoginReply::nickname_status},
        {"push_id", &STLoginReply::push_id},
        {"open_account_url", &STLoginReply::open_account_url},
        {"mobile", &STLoginReply::mobile},
        {"trade_login", &STLoginReply::trade_login},
        {"process", &STLoginReply::process},
        {"bmp_notice", &STLoginReply::bmp_notice},
        {"im_uid", &STLoginReply::im_uid},
        {"im_pwd", &STLoginReply::im_pwd},
        {"user_region", &STLoginReply::user_region},
        {"related_process", &STLoginReply::related_process},
        {"adviser_id", &STLoginReply::adviser_id},
        {"token", &STLoginReply::token},
        {"set_trade_pwd", &STLoginReply::set_trade_pwd},
        {"second_auth", &STLoginReply::second_auth},
        {"saxo_login", &STLoginReply::saxo_login},
        {"saxo_login_url", &STLoginReply::saxo_login_url},
    };
    // First element: every member a string ("broker" a real one); second: no member a
    // string, cycling through the other JSON kinds; "extra" is never read.
    const char* const others[] = {"1", "true", "null", "{\"a\":\"b\"}", "[\"c\"]"};
    QByteArray strings = R"({"extra":"9")";
    QByteArray nonStrings = R"({"extra":9)";
    int i = 0;
    for (const Field& field : fields) {
        // Each value names its own key, for example "v-nickname", so two members filled from each
        // other's keys would show. The broker needs a real text, because the kind derived from it
        // is how this reply is found again below.
        const QByteArray value = field.key == std::string("broker") ? "KestSaxo" : QByteArray("v-") + field.key;
        strings += QByteArray(",\"") + field.key + "\":\"" + value + "\"";
        // The five kinds repeat in turn: uid gets a number, full_name true, email null,
        // trade_account an object, broker an array, and nickname a number again. As its broker is
        // no string, the second element ends up under the unknown kind.
        nonStrings += QByteArray(",\"") + field.key + "\":" + others[i++ % std::size(others)];
    }
    // Both texts are still open objects and are closed here. The additional "token2" is a string
    // under a similar key and must not fill the token.
    m_server->route("POST", "/user/login",
                    HttpReply::json(ListReply("[" + strings + "}," + nonStrings + R"(,"token2":"x"}])")));
    ASSERT_EQ(RunLogin(LoginInput("13912345678")), std::vector<Report>({{0, "ok"}}));

    const STLoginReply filled = Center()->GetUserInfo(EmBroker_KestSaxo);
    const STLoginReply untouched = Center()->GetUserInfo(EmBroker_Unknown);
    EXPECT_EQ(filled.broker_type, EmBroker_KestSaxo);
    EXPECT_EQ(filled.extra, 0);
    EXPECT_EQ(untouched.broker_type, EmBroker_Unknown);
    EXPECT_EQ(untouched.extra, 0);
    for (const Field& field : fields) {
        SCOPED_TRACE(field.key);
        EXPECT_EQ(filled.*field.member, field.key == std::string("broker") ? "KestSaxo" : std::string("v-") + field.key);
        EXPECT_EQ(untouched.*field.member, "");
    }
}

TEST_F(UserMngCenterTest, SwitchCurrBrokerSwapsTheChosenReplyToTheFront)
{
    // The return value is the kind that is current after the call, here unknown because nothing is
    // stored. A caller learns whether the switch worked by comparing it with the kind it asked
    // for.
    EXPECT_EQ(Center()->SwitchCurrBroker(EmBroker_KestHongKong), EmBroker_Unknown);
    EXPECT_EQ(Accounts(), "cur -1::");

    m_server->route("POST", "/user/login",
                    HttpReply::json(ListReply(R"([{"broker":"KestHongKong","token":"h"},{"broker":"KestSaxo","token":"x"}])")));
    RunLogin(LoginInput("13912345678"));
    EXPECT_EQ(Center()->SwitchCurrBroker(EmBroker_KestSaxo), EmBroker_KestSaxo);
    EXPECT_EQ(Accounts(), "cur 3:x: 1=h 3=x");
    EXPECT_EQ(Center()->SwitchCurrBroker(EmBroker_KestInteractive), EmBroker_KestSaxo); // none: unchanged
    EXPECT_EQ(Center()->SwitchCurrBroker(EmBroker_KestSaxo), EmBroker_KestSaxo);
    EXPECT_EQ(Center()->SwitchCurrBroker(EmBroker_KestHongKong), EmBroker_KestHongKong);
    EXPECT_EQ(Accounts(), "cur 1:h: 1=h 3=x");

    // Two replies of one kind show where the old first reply went: a swap, not a move.
    m_server->route("POST", "/user/login",
                    HttpReply::json(ListReply(
                        R"([{"broker":"KestHongKong","token":"first"},{"broker":"KestHongKong","token":"second"},)"
                        R"({"broker":"KestSaxo","token":"third"}])")));
    RunLogin(LoginInput("13912345678"));
    EXPECT_EQ(Center()->SwitchCurrBroker(EmBroker_KestSaxo), EmBroker_KestSaxo);
    // Traced: first, second, third becomes third, second, first, so the first reply of kind 1 is
    // now "second". Moving the third to the front would have left "first" ahead of it.
    EXPECT_EQ(Accounts(), "cur 3:third: 1=second 3=third");
}

TEST_F(UserMngCenterTest, OnlyTheLatestLoginIsAnsweredAndStored)
{
    // The reply echoes the mobile as token; the special account's reply is the slow one.
    m_server->route("POST", "/user/login", [](const HttpRequestRecord& request) {
        // With the mobile as token, the stored accounts tell which of the two logins they came
        // from.
        const QByteArray mobile = request.form().value("mobile").toUtf8();
        HttpReply reply = HttpReply::json(ListReply(R"([{"broker":"KestSaxo","level":"1","token":")" + mobile + "\"}]"));
        // Only the special account waits, so a login started after it is answered first.
        reply.delayMs = mobile == kSpecialMobile ? 400 : 0;
        return reply;
    });
    {
        // A second attempt replaces the first, whose late answer is neither reported nor stored.
        LoginReports watch;
        Center()->Login(LoginInput(kSpecialMobile));
        Center()->Login(LoginInput("13912345678"));
        ASSERT_TRUE(watch.WaitFor(1));
        // Longer than the 400 ms delay, so the late answer falls inside the time watched.
        QTest::qWait(600); // the first attempt's late answer comes and is dropped
        EXPECT_EQ(watch.reports, std::vector<Report>({{0, "ok"}}));
        EXPECT_EQ(Accounts(), "cur 3:13912345678:1 3=13912345678");
    }
    {
        // A login given up by its caller is never answered and changes nothing.
        LoginReports watch;
        const int before = m_server->requestCount();
        Center()->Login(LoginInput(kSpecialMobile));
        // The login is cancelled only once its request has reached the server, so an answer is
        // really on its way. The count continues from the requests of the block above.
        ASSERT_TRUE(m_server->waitForRequests(before + 1));
        Center()->CancelLogin();
        // Again longer than the server's delay, so a report or a change would have happened by
        // now.
        QTest::qWait(700); // the given-up login's answer comes and is dropped
        EXPECT_TRUE(watch.reports.empty());
        EXPECT_EQ(Accounts(), "cur 3:13912345678:1 3=13912345678");
    }
}

// None of these logins gets as far as the network. They still have to report, exactly once and
// after Login has returned, since a waiting caller has no other sign that it failed.
TEST_F(UserMngCenterTest, LoginThatCannotBeSentReportsOnceAndSendsNothing)
{
    struct Case
    {
        const char* label;
        QString userDomain; // "" leaves the login URL out
        QByteArray deployCfg;
        std::string text;
        const char* logged; // the reason, kept for the log
    };
    const QByteArray withPrefix = QByteArray(R"({"passwordPrefix":")") + kPrefix + "\"}";
    // The unsendable reasons share one code, so only the text and the log tell them apart. The
    // .invalid host can never resolve, so even a request sent by mistake would find no one.
    const Case cases[] = {
        {"no login URL", "", withPrefix, CFailureText::ForTransfer(QNetworkReply::ProtocolUnknownError),
         "no login address"},
        {"plain http to another host", "http://kest-login.invalid", withPrefix, CFailureText::ForUnsentCall(),
         "neither https nor http to this machine"},
        {"not http at all", "ftp://127.0.0.1", withPrefix, CFailureText::ForUnsentCall(),
         "neither https nor http to this machine"},
        {"no password prefix", "local", R"({"specialAccounts":[]})", CFailureText::ForUnsentCall(),
         "no password prefix"},
        {"prefix of the wrong length", "local", R"({"passwordPrefix":"short"})", CFailureText::ForUnsentCall(),
         "no password prefix"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        m_server->clearRequests();
        // "local" is a marker of this table and is replaced by the address of the test server; the
        // other texts are used as they stand.
        UseBackEnds(c.userDomain == "local" ? m_server->baseUrl() : c.userDomain, m_server->baseUrl());
        SetDeployCfg(c.deployCfg);
        m_server->route("POST", "/user/login", HttpReply::json(ListReply(R"([{"token":"new"}])")));

        KestTest::LogRecorder log;
        const std::vector<Report> reports = RunLogin(LoginInput("13912345678"));
        EXPECT_EQ(reports, std::vector<Report>({{QNetworkReply::ProtocolUnknownError, c.text}}));
        EXPECT_TRUE(log.Messages(QtWarningMsg).join('\n').contains(QLatin1String(c.logged)))
            << log.Messages().join('\n').toStdString();
        // This weighs most in the two prefix cases, where the login address is the test server
        // itself and a request could have arrived.
        EXPECT_EQ(m_server->requestCount(), 0);
        EXPECT_EQ(Accounts(), "cur -1::");
    }
}

TEST_F(UserMngCenterTest, LocalhostAndLoopbackAddressesMayCarryThePassword)
{
    for (const QString& host : {QStringLiteral("localhost"), QStringLiteral("LOCALHOST"), QStringLiteral("127.0.0.1")}) {
        SCOPED_TRACE(host.toStdString());
        m_server->clearRequests();
        // Plain http is accepted when the host is this machine, and capital letters in its name
        // make no difference. The address is built by hand to put each spelling in front of the
        // server's port.
        UseBackEnds(QStringLiteral("http://%1:%2").arg(host).arg(m_server->port()), "");
        m_server->route("POST", "/user/login", HttpReply::json(ListReply("[]")));
        EXPECT_EQ(RunLogin(LoginInput("13912345678")), std::vector<Report>({{0, "ok"}}));
        EXPECT_EQ(m_server->requestCount(), 1);
    }
}

TEST_F(UserMngCenterTest, NeedInitPwdFlagChangesOnlyWhenSet)
{
    EXPECT_FALSE(Center()->GetNeedInitPwd());
    Center()->SetNeedInitPwd(true);
    // The reply says something about the trade password, yet the flag must keep the value set by
    // hand: a login does not touch it.
    m_server->route("POST", "/user/login", HttpReply::json(ListReply(R"([{"set_trade_pwd":"0"}])")));
    RunLogin(LoginInput("13912345678"));
    EXPECT_TRUE(Center()->GetNeedInitPwd());
    Center()->SetNeedInitPwd(false);
    EXPECT_FALSE(Center()->GetNeedInitPwd());
}

TEST_F(UserMngCenterTest, SecretsNeverReachTheLog)
{
    // Four logins follow, each ending differently: stored, unreadable reply, HTTP error and not
    // sent at all. Each path logs in its own way, so each could let a secret through.
    KestTest::LogRecorder log;
    const std::string mobile = "13912345678";
    const std::string password = "Secret密码";
    m_server->route("POST", "/user/login",
                    HttpReply::json(ListReply(R"([{"broker":"KestSaxo","token":"tok-secret","im_pwd":"im-secret"}])")));
    RunLogin(LoginInput(mobile, password));
    m_server->route("POST", "/user/login", HttpReply::json("not json"));
    RunLogin(LoginInput(mobile, password));
    m_server->route("POST", "/user/login", HttpReply::json(R"({"status":20})", 500));
    RunLogin(LoginInput(mobile, password));
    UseBackEnds("http://kest-login.invalid", "");
    RunLogin(LoginInput(mobile, password));

    const QStringList captured = log.Messages();
    EXPECT_FALSE(captured.isEmpty()); // the failures were logged, so the capture worked
    // The password travels as base64 of prefix and password, so this form is searched for as well
    // as the plain one.
    const QString encoded = QString::fromLatin1(QByteArray::fromStdString(kPrefix + password).toBase64());
    for (const QString& secret : {QString::fromStdString(mobile), QString::fromStdString(password), encoded,
                                  QStringLiteral("tok-secret"), QStringLiteral("im-secret")}) {
        for (const QString& message : captured)
            EXPECT_FALSE(message.contains(secret)) << message.toStdString();
    }
}

TEST_F(UserMngCenterTest, SignalAndSlotKeepTheirSignatureText)
{
    // Connections made with SIGNAL and SLOT are matched by their text at run time. A changed
    // argument type would still compile, and only the failed connection tested here would show it.
    QObject receiver;
    const QMetaObject::Connection toReceiver = QObject::connect(
        Center(), SIGNAL(SigLogin(const int, const std::string &)), &receiver, SLOT(deleteLater()));
    EXPECT_TRUE(toReceiver);
    // Cut before a signal can arrive, because deleteLater on this object, which lives on the
    // stack, would be fatal.
    QObject::disconnect(toReceiver);

    CQtHttpClient client;
    // The slot must accept the arguments of the client's signal in the same order and spelling, or
    // connect returns an invalid connection.
    const QMetaObject::Connection fromClient =
        QObject::connect(&client, SIGNAL(SigFinished(const int, const std::string &, const int64_t, const char *)),
                         Center(), SLOT(SltFinished(const int, const std::string &, const int64_t, const char *)));
    EXPECT_TRUE(fromClient);
    QObject::disconnect(fromClient);
}
