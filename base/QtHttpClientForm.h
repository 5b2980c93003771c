#pragma once

#include "kestbase_export.h"

#include <QByteArray>

#include <map>
#include <string>

namespace QtHttpClient {

// The fields of one call, UTF-8 name to UTF-8 value, in byte-wise name order.
// insert/emplace keep the first value given for a name.
using Form = std::map<std::string, std::string>;

// Request headers, name to value, sent in the map's order.
using Headers = std::map<std::string, std::string>;

// application/x-www-form-urlencoded text of the form: name=value pairs in name order,
// joined by "&", with every byte outside the RFC 3986 unreserved set percent-encoded,
// so that values holding "&", "=", "+" or "%" reach the server unchanged.
KESTBASE_EXPORT QByteArray EncodeForm(const Form& form);

} // namespace QtHttpClient
