#pragma once

#include "QtHttpClientForm.h"
#include "kesttradecenter_export.h"

#include <initializer_list>
#include <string>
#include <utility>

class CTradeRequest;

// Fills the form of one trading call. Every value is text; a key given twice keeps its
// first value. Numbers are written locale-independently:
//   Int          plain decimal ("-3", "0")
//   Fixed3       the value's shortest exact decimal, rounded half away from zero to
//                exactly three places ("1234.500", "99999.990" for 99999.99f)
//   Shortest     the value's shortest exact decimal in plain notation ("12.5", "1000000")
// Passwords go out as Base64 of the deployment's password prefix followed by the
// password's UTF-8 bytes; a password that may not go out (see CTradeRequest) is left
// out of the form altogether.
class KESTTRADECENTER_EXPORT CTradeForm
{
public:
    CTradeForm(QtHttpClient::Form* form, const CTradeRequest& request);

    CTradeForm& Text(const char* key, const std::string& value);
    CTradeForm& TextIfNotEmpty(const char* key, const std::string& value);
    CTradeForm& Int(const char* key, int value);
    CTradeForm& IntIfPositive(const char* key, int value);
    CTradeForm& Fixed3(const char* key, double value);
    CTradeForm& Fixed3(const char* key, float value);
    CTradeForm& Shortest(const char* key, float value);
    CTradeForm& Password(const char* key, const std::string& password);
    // The text that texts gives for value; the key is left out when value has none.
    CTradeForm& Mapped(const char* key, int value, std::initializer_list<std::pair<int, const char*>> texts);

    static std::string IntText(int value);
    static std::string ShortestText(double value);
    static std::string ShortestText(float value);
    // decimal: plain decimal text such as ShortestText gives. Text that is not a plain
    // decimal (nan, inf) comes back unchanged.
    static std::string RoundDecimal(const std::string& decimal, int places);

private:
    QtHttpClient::Form* m_form;
    const CTradeRequest& m_request;
};
