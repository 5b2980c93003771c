#include "CTradeForm.h"

#include "CPasswordTransport.h"
#include "CTradeRequest.h"
#include "TradeLog.h"


#include <algorithm>
#include <charconv>
#include <system_error>

namespace {

template <class T>
std::string ToChars(T value, std::chars_format format)
{
    char buffer[400]; // enough for any double in plain notation
    const std::to_chars_result result = std::to_chars(buffer, buffer + sizeof buffer, value, format);
    return result.ec == std::errc() ? std::string(buffer, result.ptr) : std::string();
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

} // namespace

CTradeForm::CTradeForm(QtHttpClient::Form* form, const CTradeRequest& request) : m_form(form), m_request(request) {}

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

CTradeForm& CTradeForm::Fixed3(const char* key, double value)
{
    return Text(key, RoundDecimal(ShortestText(value), 3));
}

CTradeForm& CTradeForm::Fixed3(const char* key, float value)
{
    return Text(key, RoundDecimal(ShortestText(value), 3));
}

CTradeForm& CTradeForm::Shortest(const char* key, float value)
{
    return Text(key, ShortestText(value));
}

CTradeForm& CTradeForm::Password(const char* key, const std::string& password)
{
    // A password call refuses to go out before this runs; this also keeps the secret in
    // for a class that forgot to declare that it carries one.
    if (m_request.PasswordRefusal()) {
        qCWarning(lcKestTrade) << "password field left out of the form:" << key;
        return *this;
    }
    return Text(key, CPasswordTransport::Encode(password));
}

CTradeForm& CTradeForm::Mapped(const char* key, int value, std::initializer_list<std::pair<int, const char*>> texts)
{
    for (const auto& [number, text] : texts) {
        if (number == value)
            return Text(key, text);
    }
    return *this;
}

std::string CTradeForm::IntText(int value)
{
    char buffer[16];
    return std::string(buffer, std::to_chars(buffer, buffer + sizeof buffer, value).ptr);
}

std::string CTradeForm::ShortestText(double value)
{
    return value == 0.0 ? "0" : ToChars(value, std::chars_format::fixed); // no "-0"
}

std::string CTradeForm::ShortestText(float value)
{
    return value == 0.0f ? "0" : ToChars(value, std::chars_format::fixed);
}

std::string CTradeForm::RoundDecimal(const std::string& decimal, int places)
{
    const bool negative = !decimal.empty() && decimal.front() == '-';
    std::string digits = decimal.substr(negative ? 1 : 0);
    const std::size_t point = digits.find('.');
    std::string whole = digits.substr(0, point);
    std::string fraction = point == std::string::npos ? std::string() : digits.substr(point + 1);
    const auto allDigits = [](const std::string& text) { return std::all_of(text.begin(), text.end(), IsDigit); };
    if (whole.empty() || !allDigits(whole) || !allDigits(fraction))
        return decimal;

    const bool roundUp = fraction.size() > std::size_t(places) && fraction[std::size_t(places)] >= '5';
    fraction.resize(std::size_t(places), '0');
    std::string number = whole + fraction;
    if (roundUp) {
        auto it = number.rbegin();
        for (; it != number.rend() && *it == '9'; ++it)
            *it = '0';
        if (it == number.rend())
            number.insert(number.begin(), '1');
        else
            ++*it;
    }
    const std::size_t wholeLength = number.size() - std::size_t(places);
    std::string result = number.substr(0, wholeLength);
    if (places > 0)
        result += '.' + number.substr(wholeLength);
    const bool zero = number.find_first_not_of('0') == std::string::npos;
    return negative && !zero ? '-' + result : result;
}
