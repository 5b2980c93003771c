/*
 * Turns the typed values of a trading call into form texts, through methods that return the form
 * so that calls can be chained. The methods end in Text, which stores the pair, or in Refuse,
 * which stores nothing and marks the request instead. A chain runs on after a refusal, and the
 * request reports it when it is about to be sent.
 */
#include "CTradeForm.h"

#include "CPasswordTransport.h"
#include "CTradeRequest.h"
#include "TradeLog.h"

#include <charconv>
#include <cmath>
#include <system_error>

CTradeForm::CTradeForm(QtHttpClient::Form* form, CTradeRequest& request) : m_form(form), m_request(request) {}

CTradeForm& CTradeForm::Text(const char* key, const std::string& value)
{
    m_form->emplace(key, value);
    return *this;
}

CTradeForm& CTradeForm::TextIfNotEmpty(const char* key, const std::string& value)
{
    return value.empty() ? *this : Text(key, value);
}

CTradeForm& CTradeForm::Int(const char* key, int value)
{
    return Text(key, IntText(value));
}

CTradeForm& CTradeForm::IntIfPositive(const char* key, int value)
{
    return value > 0 ? Int(key, value) : *this;
}

// 1234.5 goes out as "1234.500", while 0.0005 needs four decimals and refuses the call.
CTradeForm& CTradeForm::Fixed3(const char* key, double value)
{
    if (!std::isfinite(value))
        return Refuse(key, "is not a finite number");
    const std::optional<std::string> text = FixedText(value, 3);
    if (!text)
        return Refuse(key, "has more than the 3 decimals it carries");
    return Text(key, *text);
}

CTradeForm& CTradeForm::Shortest(const char* key, double value)
{
    if (!std::isfinite(value))
        return Refuse(key, "is not a finite number");
    return Text(key, ShortestText(value));
}

CTradeForm& CTradeForm::Password(const char* key, const std::string& password)
{
    // A password call refuses to go out before this runs; this also keeps the secret in
    // for a class that forgot to declare that it carries one.
    if (m_request.PasswordRefusal()) {
        // Logs the key only, never the password.
        qCWarning(lcKestTrade) << "password field left out of the form:" << key;
        return *this;
    }
    return Text(key, CPasswordTransport::Encode(password));
}

// Unlike Side, a value without a text is no error here: the form stays as it was.
CTradeForm& CTradeForm::Mapped(const char* key, int value, std::initializer_list<std::pair<int, const char*>> texts)
{
    for (const auto& [number, text] : texts) {
        if (number == value)
            return Text(key, text);
    }
    return *this;
}

CTradeForm& CTradeForm::Side(const char* key, int value, std::initializer_list<std::pair<int, const char*>> texts)
{
    for (const auto& [number, text] : texts) {
        if (number == value)
            return Text(key, text);
    }
    return Refuse(key, "gives neither buy nor sell");
}

CTradeForm& CTradeForm::Refuse(const char* key, const char* what)
{
    m_request.RefuseField(std::string("Refused to send: \"") + key + "\" " + what);
    return *this;
}

std::string CTradeForm::IntText(int value)
{
    // The longest int, "-2147483648", takes 11 characters.
    char buffer[16];
    return std::string(buffer, std::to_chars(buffer, buffer + sizeof buffer, value).ptr);
}

std::string CTradeForm::ShortestText(double value)
{
    // Negative zero also compares equal to 0.0.
    if (value == 0.0)
        return "0"; // no "-0"
    char buffer[400]; // enough for any double in plain notation
    // Without a precision, to_chars writes the fewest digits that read back as the same double;
    // the fixed format rules out an exponent.
    const std::to_chars_result result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    return result.ec == std::errc() ? std::string(buffer, result.ptr) : std::string();
}

// Pads but never rounds. For three places, "12.5" has one decimal and gains "00", and "1000" gains
// "." and "000". The sum 0.1 + 0.2 is written as 0.30000000000000004 and gives none.
std::optional<std::string> CTradeForm::FixedText(double value, int places)
{
    if (!std::isfinite(value) || places < 0)
        return std::nullopt;
    std::string text = ShortestText(value);
    const std::size_t point = text.find('.');
    const std::size_t decimals = point == std::string::npos ? 0 : text.size() - point - 1;
    if (decimals > std::size_t(places))
        return std::nullopt;
    if (places > 0)
        text.append(point == std::string::npos ? "." : "").append(std::size_t(places) - decimals, '0');
    return text;
}
