/*
 * Checks what the trade login calls send and what a caller can read after a reply. The form cases
 * build requests in a registry and hand them to ExpectForms with the fields expected. The reply
 * sequences run several calls over one registry, so a token or random code left from an earlier
 * reply would show in a later step. The account-opening tests parse bodies straight into a
 * CRspOpenCount without a network; there the stored records are meant to persist, while the
 * recommendation is decided anew by each reply. Order matters in both, because expected values
 * build on the replies before.
 */
#include "CReqChgPwdIB.h"
#include "CReqChgPwdST.h"
#include "CReqClient2ndAuth.h"
#include "CReqClientAuth.h"
#include "CReqClientAuthIB.h"
#include "CReqClientAuthST.h"
#include "CReqHsgtUpgrade.h"
#include "CReqImageCode.h"
#include "CReqInitialPwdIB.h"
#include "CReqInitialPwdST.h"
#include "CReqIsOpenIB.h"
#include "CReqOpenCount.h"
#include "CReqResetPwd.h"
#include "CReqUserIndexInfo.h"
#include "CReqVerify.h"
#include "CReqVerifySms.h"
#include "CReqvalidateIDCard.h"
#include "CRspClient2ndAuth.h"
#include "CRspClientAuth.h"
#include "CRspClientAuthIB.h"
#include "CRspClientAuthST.h"
#include "CRspInitialPwdIB.h"
#include "CRspInitialPwdST.h"
#include "CRspOpenCount.h"
#include "CRspvalidateIDCard.h"
#include "CTradeHttpDelegate.h"
#include "TradeLoopback.h"
#include "TradeTestSupport.h"

#include <QByteArray>
#include <QNetworkReply>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <ostream>
#include <stdexcept>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

using KestTest::HttpReply;
using KestTest::HttpRequestRecord;
using TradeTest::CallWatch;
using TradeTest::ExpectForms;
using TradeTest::Fields;
using TradeTest::FormCase;
using TradeTest::Loopback;

namespace {

// Gives the form value expected for a password: the Base64 text of the test prefix followed by the
// password. An empty password still yields a value, the encoded prefix alone.
std::string Salted(const std::string& password)
{
    return QByteArray::fromStdString(TradeTest::kPrefix + password).toBase64().toStdString();
}

// Returns a builder rather than a request, because the request has to be created in a registry
// that is passed in later. The lambda copies only the pointer, so the token text must outlive it;
// the string literals used below do.
template <class Req>
std::function<CTradeRequest&(CHttpDataComponent&)> TokenOnly(const char* token)
{
    return [token](CHttpDataComponent& r) -> CTradeRequest& {
        auto& q = r.GetRequest<Req>();
        q.token = token;
        return q;
    };
}

// Same scheme as TokenOnly, with the token fixed to "T". The password is stored as plain text
// here, while the form is expected to carry it as Salted gives it, so the request side has to do
// the encoding.
template <class Req>
std::function<CTradeRequest&(CHttpDataComponent&)> WithPassword(const char* password)
{
    return [password](CHttpDataComponent& r) -> CTradeRequest& {
        auto& q = r.GetRequest<Req>();
        q.token = "T";
        q.password = password;
        return q;
    };
}

} // namespace

TEST(TradeLoginForm, LoginSecondFactorAndPasswordCallsSendEveryKey)
{
    TradeTest::PasswordPrefix prefix;
    Loopback loopback;
    // Shared by the four rows that send 87654321 with token T, which pins the different login and
    // first-password classes to one and the same form.
    const Fields login{{"password", Salted("87654321")}, {"token", "T"}};
    // Each row holds a label, a builder and the complete set of fields expected. Members that a
    // builder leaves unset are still listed, with an empty text or their default number, because a
    // key must be sent even when it has no value.
    const FormCase cases[] = {
        {"standard login", WithPassword<CReqClientAuth>("87654321"), login},
        {"IB login", WithPassword<CReqClientAuthIB>("87654321"), login},
        {"ST login", WithPassword<CReqClientAuthST>("87654321"), login},
        {"IB first password", WithPassword<CReqInitialPwdIB>("87654321"), login},
        {"ST first password, empty: the prefix alone", WithPassword<CReqInitialPwdST>(""),
         {{"password", Salted("")}, {"token", "T"}}},
        {"SMS second factor", [](CHttpDataComponent& r) -> CTradeRequest& {
             auto& q = r.GetRequest<CReqClient2ndAuth>();
             q.token = "T";
             q.sms_code = "0427";
             // Plus, slash and equals sign have a meaning in form or URL encoding; an unescaped
             // plus would be read back as a space. The value must come back unchanged.
             q.random_code = "R+1/=";
             return q;
         }, {{"random_code", "R+1/="}, {"sms_code", "0427"}, {"token", "T"}}},
        {"SMS second factor without a random code still sends the key", [](CHttpDataComponent& r) -> CTradeRequest& {
             auto& q = r.GetRequest<CReqClient2ndAuth>();
             // Token and random code stay unset, and both are expected as empty fields rather than
             // left out.
             q.sms_code = "1234";
             return q;
         }, {{"random_code", ""}, {"sms_code", "1234"}, {"token", ""}}},
        {"identity-card second factor: the number cannot add a field", [](CHttpDataComponent& r) -> CTradeRequest& {
             auto& q = r.GetRequest<CReqvalidateIDCard>();
             q.token = "T";
             // Sent without escaping, the ampersand would end id_card early and start a second
             // random_code field. The expected form keeps the whole text as one value and R1 as
             // the only random code.
             q.id_card = "A123456(7)&random_code=forged";
             q.random_code = "R1";
             return q;
         }, {{"id_card", "A123456(7)&random_code=forged"}, {"random_code", "R1"}, {"token", "T"}}},
        {"IB password change", [](CHttpDataComponent& r) -> CTradeRequest& {
             auto& q = r.GetRequest<CReqChgPwdIB>();
             q.old_pwd = "11111111";
             // Old and new password are equal on purpose here: both fields must then carry the
             // same encoded text, and neither may be dropped. The ST row uses two different ones,
             // which would reveal swapped fields.
             q.new_pwd = "11111111";
             return q;
         }, {{"new_pwd", Salted("11111111")}, {"old_pwd", Salted("11111111")}, {"token", ""}}},
        {"ST password change", [](CHttpDataComponent& r) -> CTradeRequest& {
             auto& q = r.GetRequest<CReqChgPwdST>();
             q.token = "T";
             q.old_pwd = "11111111";
             q.new_pwd = "22222222";
             return q;
         }, {{"new_pwd", Salted("22222222")}, {"old_pwd", Salted("11111111")}, {"token", "T"}}},
        {"picture code at its defaults", [](CHttpDataComponent& r) -> CTradeRequest& {
             // Nothing is set, so this row fixes the defaults: type and useZh go out as "0" and
             // the token as an empty text.
             return r.GetRequest<CReqImageCode>();
         }, {{"token", ""}, {"type", "0"}, {"useZh", "0"}}},
        {"picture code as the wizard asks", [](CHttpDataComponent& r) -> CTradeRequest& {
             auto& q = r.GetRequest<CReqImageCode>();
             q.type = 1;
             q.token = "T";
             // A negative number must go out with its sign, as "-2".
             q.useZh = -2;
             return q;
         }, {{"token", "T"}, {"type", "1"}, {"useZh", "-2"}}},
        {"picture code check", [](CHttpDataComponent& r) -> CTradeRequest& {
             auto& q = r.GetRequest<CReqVerify>();
             q.type = 1;
             // The code mixes upper and lower case and must be sent as typed. Mobile, region and
             // token are unset and still expected as empty fields.
             q.image_code = "x7Kq";
             return q;
         }, {{"image_code", "x7Kq"}, {"mobile", ""}, {"region", ""}, {"token", ""}, {"type", "1"}}},
        {"SMS code check", [](CHttpDataComponent& r) -> CTradeRequest& {
             auto& q = r.GetRequest<CReqVerifySms>();
             q.type = 1;
             q.token = "T";
             // The leading plus and the spaces must survive form encoding: a raw plus would arrive
             // as a space and change the number.
             q.mobile = "+852 9000 0000";
             q.region = "HK";
             q.captcha = "829301";
             return q;
         }, {{"captcha", "829301"}, {"mobile", "+852 9000 0000"}, {"region", "HK"}, {"token", "T"}, {"type", "1"}}},
        {"e-mailed reset", TokenOnly<CReqResetPwd>(""), {{"token", ""}}},
        {"ST account state", TokenOnly<CReqUserIndexInfo>("T"), {{"token", "T"}}},
        {"account opening", TokenOnly<CReqOpenCount>("T"), {{"token", "T"}}},
        {"IB open", TokenOnly<CReqIsOpenIB>("T"), {{"token", "T"}}},
        {"Stock Connect", TokenOnly<CReqHsgtUpgrade>("T"), {{"token", "T"}}},
    };
    ExpectForms(loopback, cases);
}

namespace {

// The calls that hand out a trade token, and what their shared response shows.
enum class Call { Login, LoginIB, LoginST, Sms, IdCard, FirstPwdIB, FirstPwdST };

// What one call leaves readable in its response. Both members are compared in every step, so a
// leftover in either one fails the step even when the other is right.
struct Shown
{
    std::string token;
    std::string random; // only the standard login has one
    bool operator==(const Shown& o) const { return token == o.token && random == o.random; }
};

// googletest finds this by argument-dependent lookup, so it has to stay in the namespace of Shown.
// Without it a failed comparison would print the bytes of the object instead of the two texts.
void PrintTo(const Shown& s, std::ostream* os)
{
    *os << "{token \"" << s.token << "\", random code \"" << s.random << "\"}";
}

// Maps the enumerator to its request class, so that a sequence can be plain data. NewCall, ShownBy
// and StatusOf each have their own switch: a new Call needs a case in all three.
CTradeRequest& NewCall(CHttpDataComponent& r, Call call)
{
    switch (call) {
    case Call::Login: return r.GetRequest<CReqClientAuth>();
    case Call::LoginIB: return r.GetRequest<CReqClientAuthIB>();
    case Call::LoginST: return r.GetRequest<CReqClientAuthST>();
    case Call::Sms: return r.GetRequest<CReqClient2ndAuth>();
    case Call::IdCard: return r.GetRequest<CReqvalidateIDCard>();
    case Call::FirstPwdIB: return r.GetRequest<CReqInitialPwdIB>();
    case Call::FirstPwdST: return r.GetRequest<CReqInitialPwdST>();
    }
    // A reference must be returned, so a value outside the enumeration has no neutral result and
    // throws.
    throw std::logic_error("unknown call");
}

// Locks the registry's response so that it stays alive for as long as the caller uses the result.
// The callers dereference it without a check, so the registry must still hold a response of that
// class.
template <class Rsp>
std::shared_ptr<Rsp> Held(CHttpDataComponent& r)
{
    return r.GetResponse<Rsp>().lock();
}

// Reads through the getter of the class concerned; the IB and ST classes have token getters of
// their own. Only the standard login fills in the random code, so for the other calls it is always
// empty and steps must expect it so.
Shown ShownBy(CHttpDataComponent& r, Call call)
{
    switch (call) {
    case Call::Login: {
        const auto rsp = Held<CRspClientAuth>(r);
        return {rsp->GetTradeToken(), rsp->GetRandomCode()};
    }
    case Call::LoginIB: return {Held<CRspClientAuthIB>(r)->GetTradeTokenIB(), ""};
    case Call::LoginST: return {Held<CRspClientAuthST>(r)->GetTradeTokenST(), ""};
    case Call::Sms: return {Held<CRspClient2ndAuth>(r)->GetTradeToken(), ""};
    case Call::IdCard: return {Held<CRspvalidateIDCard>(r)->GetTradeToken(), ""};
    case Call::FirstPwdIB: return {Held<CRspInitialPwdIB>(r)->GetTradeTokenIB(), ""};
    case Call::FirstPwdST: return {Held<CRspInitialPwdST>(r)->GetTradeTokenST(), ""};
    }
    return {};
}

double StatusOf(CHttpDataComponent& r, Call call)
{
    switch (call) {
    case Call::Login: return Held<CRspClientAuth>(r)->status;
    case Call::LoginIB: return Held<CRspClientAuthIB>(r)->status;
    case Call::LoginST: return Held<CRspClientAuthST>(r)->status;
    case Call::Sms: return Held<CRspClient2ndAuth>(r)->status;
    case Call::IdCard: return Held<CRspvalidateIDCard>(r)->status;
    case Call::FirstPwdIB: return Held<CRspInitialPwdIB>(r)->status;
    case Call::FirstPwdST: return Held<CRspInitialPwdST>(r)->status;
    }
    // No step expects -2, so a value that matches no case fails the status comparison instead of
    // passing as a real status.
    return -2.0;
}

// One reply of a sequence: the call, the body it gets, and what the caller then sees.
struct Step
{
    Call call;
    const char* body;
    int code;      // the transfer code reported; -1: reported as an invalid token, no code
    double status; // of the response object
    Shown shown;
};

} // namespace

// Every step checks the full visible state, not just what its reply brought. In the first sequence
// the login that returns only R1 must show an empty token; had T1 been kept, it would show T1
// beside R1, and a caller could take the second factor as already passed.
TEST(TradeLoginReply, NoTokenOrRandomCodeOutlivesTheReplyThatCarriedIt)
{
    TradeTest::PasswordPrefix prefix;
    // The code expected when a body arrives but cannot be used: HTML, an empty body, or JSON
    // without a status. The response status is then -1. A refusal such as 1107 is a readable
    // reply, so its code stays 0 and only the status tells of it.
    const int bad = QNetworkReply::UnknownContentError;
    const struct
    {
        const char* label;
        // Steps depend on their order, since each one starts from the response objects that the
        // steps before it left behind. A refusal or unreadable reply is placed after a successful
        // one, because otherwise there would be nothing to clear.
        std::vector<Step> steps;
    } sequences[] = {
        {"a login that asks for a second factor after one that did not",
         {{Call::Login, R"({"status":0,"data":{"tradeToken":"T1"}})", 0, 0, {"T1", ""}},
          {Call::Login, R"({"status":0,"data":{"random_code":"R1"}})", 0, 0, {"", "R1"}},
          {Call::Sms, R"({"status":0,"data":{"tradeToken":"T2"}})", 0, 0, {"T2", ""}},
          {Call::Login, R"({"status":0,"data":{"tradeToken":"","random_code":"R2"}})", 0, 0, {"", "R2"}},
          {Call::Sms, R"({"status":0,"data":{}})", 0, 0, {"", ""}}}},
        {"refused and unreadable logins after a random code",
         {{Call::Login, R"({"status":0,"data":{"tradeToken":"T1","random_code":"R1"}})", 0, 0, {"T1", "R1"}},
          {Call::Login, R"({"status":1107,"info":"请修改密码"})", 0, 1107, {"", ""}},
          {Call::Login, R"({"status":0,"data":{"random_code":"R3"}})", 0, 0, {"", "R3"}},
          {Call::Login, R"({"status":0,"data":[]})", 0, 0, {"", ""}},
          {Call::Login, R"({"status":0,"data":{"tradeToken":"T4"}})", 0, 0, {"T4", ""}},
          {Call::Login, "<html>busy</html>", bad, -1, {"", ""}},
          {Call::Login, R"({"status":0,"data":{"random_code":"R5"}})", 0, 0, {"", "R5"}},
          {Call::Login, R"({"data":{"tradeToken":"T6","random_code":"R6"}})", bad, -1, {"", ""}}}},
        {"values that are not texts",
         {{Call::Login, R"({"status":0,"data":{"tradeToken":"T1","random_code":"R1"}})", 0, 0, {"T1", "R1"}},
          {Call::Login, R"({"status":0,"data":{"tradeToken":7,"random_code":null}})", 0, 0, {"", ""}},
          {Call::IdCard, R"({"status":0,"data":{"tradeToken":"T2"}})", 0, 0, {"T2", ""}},
          {Call::IdCard, R"({"status":0,"data":{"tradeToken":["T3"]}})", 0, 0, {"", ""}}}},
        {"second factors that fail after ones that passed",
         {{Call::Sms, R"({"status":0,"data":{"tradeToken":"T1"}})", 0, 0, {"T1", ""}},
          {Call::Sms, R"({"status":1,"message":"验证码错误","data":{}})", 0, 1, {"", ""}},
          {Call::IdCard, R"({"status":0,"data":{"tradeToken":"T2"}})", 0, 0, {"T2", ""}},
          {Call::IdCard, R"({"status":2,"info":"证件号码不符"})", 0, 2, {"", ""}}}},
        {"IB and ST logins and first passwords",
         {{Call::LoginIB, R"({"status":0,"data":{"tradeToken":"T1"}})", 0, 0, {"T1", ""}},
          {Call::LoginIB, R"({"status":1109,"info":"请设置交易密码"})", 0, 1109, {"", ""}},
          {Call::FirstPwdIB, R"({"status":0,"data":{"tradeToken":"T2"}})", 0, 0, {"T2", ""}},
          {Call::FirstPwdIB, R"({"status":0,"data":{"other":"x"}})", 0, 0, {"", ""}},
          {Call::LoginST, R"({"status":0,"data":{"tradeToken":"T3"}})", 0, 0, {"T3", ""}},
          {Call::LoginST, R"({"status":0})", 0, 0, {"", ""}},
          {Call::FirstPwdST, R"({"status":0,"data":{"tradeToken":"T4"}})", 0, 0, {"T4", ""}},
          {Call::FirstPwdST, "", bad, -1, {"", ""}}}},
        {"a reply that ends the session",
         {{Call::Login, R"({"status":0,"data":{"tradeToken":"T1","random_code":"R1"}})", 0, 0, {"T1", "R1"}},
          {Call::Login, R"({"status":1101,"info":"登录已失效"})", -1, 1101, {"", ""}}}},
    };

    // The delegate is one shared instance, so a single spy serves all sequences and has to be
    // cleared before each step.
    QSignalSpy invalidToken(CTradeHttpDelegate::GetInstance(), &CTradeHttpDelegate::TokenInvalid);
    for (const auto& sequence : sequences) {
        SCOPED_TRACE(sequence.label);
        // A new loopback for each sequence gives it a registry of its own. Within the sequence the
        // registry stays the same, which is what lets leftovers show.
        Loopback loopback;
        CHttpDataComponent& registry = *loopback.registry;
        int stepNo = 0;
        for (const Step& step : sequence.steps) {
            SCOPED_TRACE("step " + std::to_string(++stepNo));
            // The handler runs later, while the request is being served, so it captures its own
            // copy of the body. Setting it again in each step replaces the reply of the step
            // before.
            loopback.server.setFallback([body = QByteArray(step.body)](const HttpRequestRecord&) {
                return HttpReply::json(body);
            });
            // Without this the count expected to be 1 below would include signals from earlier
            // steps.
            invalidToken.clear();
            CTradeRequest& request = NewCall(registry, step.call);
            // The watch must be in place before Request is called, or an early response could be
            // missed.
            CallWatch watch(request);
            // The pointer turns null when the request is destroyed, which makes the end of the
            // call observable. The plain reference must not be used after that point.
            const QPointer<CTradeRequest> watched(&request);
            request.Request();
            // A fatal check: the counts and the response state mean something only once the call
            // has finished.
            ASSERT_TRUE(Loopback::WaitGone(watched));
            // A lost session is announced by the delegate's signal, once, and the request itself
            // reports no response. With status 1101 the response object still keeps the status,
            // but shows neither T1 nor R1.
            if (step.code < 0) {
                EXPECT_EQ(watch.responses, 0);
                EXPECT_EQ(invalidToken.count(), 1);
            } else {
                EXPECT_EQ(watch.responses, 1);
                EXPECT_EQ(watch.code, step.code);
            }
            // The request is gone by now; the response is read from the registry, as a caller
            // would do afterwards.
            EXPECT_EQ(StatusOf(registry, step.call), step.status);
            EXPECT_EQ(ShownBy(registry, step.call), step.shown);
        }
    }
}

TEST(TradeAccountOpening, KnownBrokersAreFiledTheirStateKeptAndAnUnknownBrokerIsSkipped)
{
    using Broker = CRspOpenCount::EBokerType;
    // broker -> uid, status_num
    using Filed = std::map<Broker, std::pair<std::string, int>>;
    // The rows form one history, because all of them are parsed into the same object. The first
    // files u0, u1 and u2; the third replaces u1 by i2 with -3, and the rows after it still expect
    // i2. Moving or removing a row changes what later rows must expect.
    const struct
    {
        const char* label;
        std::string body;
        // Unlike the records, this is not carried over: after International in the third row, the
        // refused reply and the one without a recommendation both give Interactive. The
        // differently written "kesthongkong" gives Interactive too, so names are matched by case.
        Broker recommended;
        // A status_num that is not a whole number is expected as 0: the text "2" and the number
        // 2.5 both end so, while 1 and -3 are kept.
        Filed filed; // all that the object holds after the reply
    } replies[] = {
        {"the three brokers, as numbers and as other types",
         R"({"status":0,"data":{"recommend_broker":"KestHongKong","account_lists":[)"
         R"({"uid":"u0","broker":"KestHongKong","status_num":1},)"
         R"({"uid":"u1","broker":"KestInternational","status_num":"2"},)"
         R"({"uid":"u2","broker":"KestInteractive","status_num":2.5}]}})",
         CRspOpenCount::HongKong, {{CRspOpenCount::HongKong, {"u0", 1}}, {CRspOpenCount::International, {"u1", 0}},
                                   {CRspOpenCount::Interactive, {"u2", 0}}}},
        {"unknown, missing and differently written brokers leave the known state alone",
         R"({"status":0,"data":{"recommend_broker":"kesthongkong","account_lists":[)"
         R"({"uid":"saxo","broker":"KestSaxo","status_num":2},{"uid":"none","status_num":2},)"
         R"({"uid":"case","broker":"KESTHONGKONG"},{"uid":"blank","broker":""},"KestHongKong",7,null]}})",
         CRspOpenCount::Interactive, {{CRspOpenCount::HongKong, {"u0", 1}}, {CRspOpenCount::International, {"u1", 0}},
                                      {CRspOpenCount::Interactive, {"u2", 0}}}},
        {"the later of two elements of one broker wins; brokers not listed keep their state",
         R"({"status":0,"data":{"recommend_broker":"KestInternational","account_lists":[)"
         R"({"uid":"i1","broker":"KestInternational","status_num":1},)"
         R"({"uid":"i2","broker":"KestInternational","status_num":-3}]}})",
         CRspOpenCount::International, {{CRspOpenCount::HongKong, {"u0", 1}},
                                        {CRspOpenCount::International, {"i2", -3}},
                                        {CRspOpenCount::Interactive, {"u2", 0}}}},
        {"a refused call reports nothing",
         R"({"status":5,"info":"x","data":{"recommend_broker":"KestHongKong","account_lists":[)"
         R"({"uid":"forged","broker":"KestHongKong","status_num":9}]}})",
         CRspOpenCount::Interactive, {{CRspOpenCount::HongKong, {"u0", 1}},
                                      {CRspOpenCount::International, {"i2", -3}},
                                      {CRspOpenCount::Interactive, {"u2", 0}}}},
        {"no list, a list of another type, no recommendation",
         R"({"status":0,"data":{"account_lists":{"uid":"o","broker":"KestHongKong"}}})", CRspOpenCount::Interactive,
         {{CRspOpenCount::HongKong, {"u0", 1}}, {CRspOpenCount::International, {"i2", -3}},
          {CRspOpenCount::Interactive, {"u2", 0}}}},
    };

    // Declared outside the loop so that the records of one reply are still there for the next.
    CRspOpenCount response;
    for (const auto& reply : replies) {
        SCOPED_TRACE(reply.label);
        TradeReplyAccess::Parse(response, reply.body, nullptr);
        EXPECT_EQ(response.GetRecomendBroker(), reply.recommended);
        Filed filed;
        for (const Broker broker :
             {CRspOpenCount::HongKong, CRspOpenCount::International, CRspOpenCount::Interactive}) {
            CRspOpenCount::StOpenAccountInfo info;
            // A marker that tells a lookup without a result from one that writes into its
            // argument: when the lookup returns false, the uid must still be this text.
            info.uid = "untouched";
            if (response.GetOpenAccountDetail(broker, info))
                filed[broker] = {info.uid, info.status_num};
            else
                EXPECT_EQ(info.uid, "untouched");
        }
        EXPECT_EQ(filed, reply.filed);
        // The loop above asks for the three known brokers only. The size check catches a record
        // filed under another key, such as one for KestSaxo, which the loop would never see.
        EXPECT_EQ(response.account_lists.size(), reply.filed.size());
    }
}

// Gives each text of the element a different value, so that two members filled from each other's
// key would be noticed. The element's own status is the text "s" and must not be mixed up with the
// numeric status of the reply.
TEST(TradeAccountOpening, ARecordCarriesEveryTextOfItsElement)
{
    CRspOpenCount response;
    TradeReplyAccess::Parse(response,
                            R"({"status":0,"data":{"account_lists":[{"uid":"u","status":"s","account_type":"a",)"
                            R"("broker":"KestInteractive","broker_name":"盈透","trade_account":"t",)"
                            R"("open_url":"https://open.example.com/ib","status_num":2}]}})",
                            nullptr);
    CRspOpenCount::StOpenAccountInfo info;
    // A fatal check, because without a record the comparison below would only look at a
    // default-constructed info.
    ASSERT_TRUE(response.GetOpenAccountDetail(CRspOpenCount::Interactive, info));
    // Compares the eight members in one go. status_num arrives as a whole number here and is kept
    // as 2, in contrast to the text "2" in the test above.
    EXPECT_EQ(std::tie(info.uid, info.status, info.account_type, info.broker, info.broker_name, info.trade_account,
                       info.open_url, info.status_num),
              std::make_tuple(std::string("u"), std::string("s"), std::string("a"), std::string("KestInteractive"),
                              std::string("盈透"), std::string("t"), std::string("https://open.example.com/ib"), 2));
}
