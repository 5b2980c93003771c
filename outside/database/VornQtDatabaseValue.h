#pragma once

#include "vornqtdatabase_export.h"

#include <cstdint>
#include <string>
#include <variant>

// One typed value of a table cell: nothing (SQL NULL), a 64-bit integer, a double or a
// UTF-8 text. Values go to the store only as bound parameters, never as SQL text.
class VORNQTDATABASE_EXPORT VornQtDatabaseValue
{
public:
    enum class Type { Null, Integer, Real, Text };

    VornQtDatabaseValue() = default;
    VornQtDatabaseValue(int64_t value) : m_value(value) {}
    VornQtDatabaseValue(int value) : m_value(int64_t{value}) {}
    VornQtDatabaseValue(double value) : m_value(value) {}
    VornQtDatabaseValue(std::string value) : m_value(std::move(value)) {}
    VornQtDatabaseValue(const char* value) : m_value(std::string(value)) {}

    Type GetType() const { return static_cast<Type>(m_value.index()); }
    bool IsNull() const { return GetType() == Type::Null; }

    // The value in the asked type: an integer read as a double is widened, a double read as
    // an integer is truncated toward zero; anything else (null, text as a number, a number as
    // text) gives `fallback`.
    int64_t ToInt64(int64_t fallback = 0) const;
    double ToDouble(double fallback = 0.0) const;
    std::string ToText(const std::string& fallback = std::string()) const;

    bool operator==(const VornQtDatabaseValue& other) const { return m_value == other.m_value; }
    bool operator!=(const VornQtDatabaseValue& other) const { return !(*this == other); }

private:
    std::variant<std::monostate, int64_t, double, std::string> m_value;
};
