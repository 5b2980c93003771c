#pragma once

#include "QtHttpClientForm.h"
#include "kesttradecenter_export.h"

#include <initializer_list>
#include <optional>
#include <string>
#include <utility>

class CTradeRequest;

// Fills the form of one trading call. Every value is text; a key given twice keeps its
// first value. Numbers are written locale-independently:
//   Int          plain decimal ("-3", "0")
//   Fixed3       the value's shortest exact decimal with exactly three places
//                ("1234.500", "612345.670")
//   Shortest     the value's shortest exact decimal in plain notation ("12.5", "1000000")
// A money value that a field cannot carry as given (not finite, or more decimals than
// Fixed3 has places) and a side outside its two values are never rounded or left out:
// they refuse the whole call, which then ends with CTradeRequest::kInvalidField and a
// text naming the field.
// Passwords go out as Base64 of the deployment's password prefix followed by the
// password's UTF-8 bytes; a password that may not go out (see CTradeRequest) is left
// out of the form altogether.
class KESTTRADECENTER_EXPORT CTradeForm
{
public:
    CTradeForm(QtHttpClient::Form* form, CTradeRequest& request);

    CTradeForm& Text(const char* key, const std::string& value);
    CTradeForm& TextIfNotEmpty(const char* key, const std::string& value);
    CTradeForm& Int(const char* key, int value);
    CTradeForm& IntIfPositive(const char* key, int value);
    CTradeForm& Fixed3(const char* key, double value);
    CTradeForm& Shortest(const char* key, double value);
    CTradeForm& Password(const char* key, const std::string& password);
    // The text that texts gives for value; the key is left out when value has none.
    CTradeForm& Mapped(const char* key, int value, std::initializer_list<std::pair<int, const char*>> texts);
    // The side of an order: the text that texts gives for value; refuses the call when
    // value has none, since the back end may take a missing side for a buy.
    CTradeForm& Side(const char* key, int value, std::initializer_list<std::pair<int, const char*>> texts);

    static std::string IntText(int value);
    // The shortest decimal that reads back as value, in plain notation; "nan" or "inf"
    // (signed) for a value that is not finite.
    static std::string ShortestText(double value);
    // ShortestText(value) with exactly places decimals; none when value is not finite
    // or its shortest decimal has more than places decimals.
    static std::optional<std::string> FixedText(double value, int places);

private:
    CTradeForm& Refuse(const char* key, const char* what);

    QtHttpClient::Form* m_form;
    CTradeRequest& m_request;
};
