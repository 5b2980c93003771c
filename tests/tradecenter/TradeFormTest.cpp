/*
 * Checks the text that numbers and passwords become in the forms of trade calls. Number cases call
 * the static formatting functions of CTradeForm directly and compare the text, with a
 * comma-decimal locale set where the system has one. Password cases go through a real request,
 * because whether a password may enter the form depends on that request's address and on the
 * configured prefix. Each such case therefore sets the prefix first, then makes the request, then
 * fills a fresh form.
 */
#include "CHttpDataComponent.h"
#include "CReqClientAuth.h"
#include "CTradeForm.h"
#include "TradeCallTable.h"
#include "TradeTestSupport.h"

#include <QByteArray>

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>

namespace {

// A registry whose calls all point at url; the requests it makes are only used to build forms.
class TradeFormPassword : public ::testing::Test
{
protected:
    // Each call replaces the registry, so a reference from an earlier call must not be used after
    // the next one.
    CReqClientAuth& NewRequest(const std::string& url)
    {
        // Lets a test loop over addresses: the previous request is removed from its own registry
        // before m_registry is replaced.
        TearDown();
        m_registry = std::make_shared<CHttpDataComponent>();
        TradeCalls::RegisterAll(*m_registry, [url](ApiUrlCfg::ApiUrlSection, const std::string&) { return url; });
        CReqClientAuth& request = m_registry->GetRequest<CReqClientAuth>();
        m_request = &request;
        return request;
    }
    // Runs from NewRequest as well as from gtest after the test. The reset at the end makes a
    // repeated call do nothing, and a test that made no request passes through unharmed.
    void TearDown() override
    {
        if (m_registry)
            m_registry->RemoveRequest(m_request);
        m_registry.reset();
    }

    std::shared_ptr<CHttpDataComponent> m_registry;
    // Read only while m_registry is set; NewRequest sets the two together.
    CHttpRequest* m_request = nullptr;
};

} // namespace

TEST(TradeFormNumbers, AreWrittenFromTheirShortestDecimalWhateverTheLocale)
{
    struct Case
    {
        const char* label;
        // A callable, not a finished string, so the conversion runs inside the loop below, after
        // the locale has been switched.
        std::function<std::string()> text;
        std::string expected;
    };
    // A three-place field's text, or "refused" where the call must not go out.
    const auto fixed3 = [](double value) { return CTradeForm::FixedText(value, 3).value_or("refused"); };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // A value is refused when its shortest decimal needs more than three places. 0.1 + 0.2 is
    // 0.30000000000000004 as a double and is refused, while 16384.001 has exactly three places and
    // passes. Negative zero loses its sign.
    const Case cases[] = {
        {"int 0", [] { return CTradeForm::IntText(0); }, "0"},
        {"int -3", [] { return CTradeForm::IntText(-3); }, "-3"},
        {"int min", [] { return CTradeForm::IntText(INT_MIN); }, "-2147483648"},
        {"amount 2", [&] { return fixed3(2.0); }, "2.000"},
        {"amount 1234.5", [&] { return fixed3(1234.5); }, "1234.500"},
        {"amount -5", [&] { return fixed3(-5.0); }, "-5.000"},
        {"amount -0.0", [&] { return fixed3(-0.0); }, "0.000"},
        {"amount 0.001", [&] { return fixed3(0.001); }, "0.001"},
        {"amount -0.015", [&] { return fixed3(-0.015); }, "-0.015"},
        {"amount 1e21", [&] { return fixed3(1e21); }, "1000000000000000000000.000"},
        // Never rounded: a fourth decimal is not the user's price.
        {"amount 1234.5678", [&] { return fixed3(1234.5678); }, "refused"},
        {"amount 0.0001", [&] { return fixed3(0.0001); }, "refused"},
        {"amount -0.0001", [&] { return fixed3(-0.0001); }, "refused"},
        {"amount 2.0005", [&] { return fixed3(2.0005); }, "refused"},
        {"amount 999.9995", [&] { return fixed3(999.9995); }, "refused"},
        {"amount 0.1 + 0.2", [&] { return fixed3(0.1 + 0.2); }, "refused"},
        {"amount 1e-7", [&] { return fixed3(1e-7); }, "refused"},
        {"amount not a number", [&] { return fixed3(nan); }, "refused"},
        {"amount infinity", [&] { return fixed3(-inf); }, "refused"},
        // Prices a float could not hold keep every digit.
        {"price 99999.99", [&] { return fixed3(99999.99); }, "99999.990"},
        {"price 612345.67", [&] { return fixed3(612345.67); }, "612345.670"},
        {"price 16384.001", [&] { return fixed3(16384.001); }, "16384.001"},
        {"price 123456789.125", [&] { return fixed3(123456789.125); }, "123456789.125"},
        {"IB price 12.5", [] { return CTradeForm::ShortestText(12.5); }, "12.5"},
        {"IB price 100", [] { return CTradeForm::ShortestText(100.0); }, "100"},
        {"IB price 12345.67", [] { return CTradeForm::ShortestText(12345.67); }, "12345.67"},
        {"IB price one million", [] { return CTradeForm::ShortestText(1e6); }, "1000000"},
        {"IB price 1e-7", [] { return CTradeForm::ShortestText(1e-7); }, "0.0000001"},
        {"IB price -0", [] { return CTradeForm::ShortestText(-0.0); }, "0"},
    };
    // Number text must not follow the process locale.
    const char* const saved = std::setlocale(LC_NUMERIC, nullptr);
    // Copied because a later setlocale call may overwrite the string it returned.
    const std::string savedLocale = saved ? saved : "C";
    // Null when the locale is not installed; the cases then still run under the current one, and
    // the failure text shows which applied.
    const bool comma = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
    for (const Case& c : cases)
        EXPECT_EQ(c.text(), c.expected) << c.label << (comma ? " (de_DE numeric locale)" : "");
    // The locale belongs to the whole process, so it is put back for the tests that follow.
    std::setlocale(LC_NUMERIC, savedLocale.c_str());
}

TEST_F(TradeFormPassword, PasswordsGoOutAsBase64OfThePrefixAndTheirUtf8Bytes)
{
    TradeTest::PasswordPrefix prefix;
    CReqClientAuth& request = NewRequest("http://127.0.0.1:1/clientAuth");
    struct Case
    {
        const char* label;
        std::string password;
        QByteArray expected; // an independent encoding of prefix + password
    };
    const Case cases[] = {
        {"digits", "12345678", "S3A3IXgtcHJlZml4XzE1MTIzNDU2Nzg="},
        {"non-ASCII, with '+'", "密码", "S3A3IXgtcHJlZml4XzE15a+G56CB"},
        {"with '/'", "???", "S3A3IXgtcHJlZml4XzE1Pz8/"},
        {"empty: the prefix alone", "", "S3A3IXgtcHJlZml4XzE1"},
    };
    for (const Case& c : cases) {
        QtHttpClient::Form form;
        // The second call on the same key must leave the first value in place.
        CTradeForm(&form, request).Password("password", c.password).Password("password", "second value ignored");
        EXPECT_EQ(QByteArray::fromStdString(form["password"]), c.expected) << c.label;
        // Checks the table itself, so a changed kPrefix shows up here and not just as a wrong
        // form.
        EXPECT_EQ(QByteArray::fromBase64(c.expected).toStdString(), TradeTest::kPrefix + c.password) << c.label;
    }
}

TEST_F(TradeFormPassword, APasswordThatMayNotGoOutIsLeftOutOfTheForm)
{
    struct Case
    {
        const char* label;
        std::string url;
        std::string prefix;
        bool sent;
    };
    // Over https any of these hosts will do; over http the host must be the machine itself, in any
    // letter case. An empty prefix withholds the password even over https.
    const Case cases[] = {
        {"https", "https://trade.example.com/clientAuth", TradeTest::kPrefix, true},
        {"http to 127.0.0.1", "http://127.0.0.1:8080/clientAuth", TradeTest::kPrefix, true},
        {"http to localhost", "http://LocalHost:8080/clientAuth", TradeTest::kPrefix, true},
        {"http to ::1", "http://[::1]:8080/clientAuth", TradeTest::kPrefix, true},
        {"http to another host", "http://trade.example.com/clientAuth", TradeTest::kPrefix, false},
        {"http to a private address", "http://192.168.1.10/clientAuth", TradeTest::kPrefix, false},
        {"no prefix configured", "https://trade.example.com/clientAuth", "", false},
    };
    for (const Case& c : cases) {
        TradeTest::PasswordPrefix prefix(c.prefix);
        CReqClientAuth& request = NewRequest(c.url);
        QtHttpClient::Form form;
        // The token goes in first, to show that a withheld password leaves the other fields alone.
        CTradeForm(&form, request).Text("token", "t").Password("password", "12345678");
        EXPECT_EQ(form.count("password"), c.sent ? 1u : 0u) << c.label;
        EXPECT_EQ(form.at("token"), "t") << c.label;
    }
}
