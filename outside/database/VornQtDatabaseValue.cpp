/*
 * Reads a cell as an integer, a double or text by asking the variant which type it holds, and
 * gives the caller's fallback when no conversion applies.
 */
#include "VornQtDatabaseValue.h"

#include <cmath>
#include <limits>

int64_t VornQtDatabaseValue::ToInt64(int64_t fallback) const
{
    if (const auto* integer = std::get_if<int64_t>(&m_value))
        return *integer;
    if (const auto* real = std::get_if<double>(&m_value)) {
        // Out of range or not a number cannot be an integer.
        constexpr double kLimit = 9223372036854775808.0; // 2^63
        // The cast is undefined outside the integer's range, so the test comes first; -2.7 passes
        // it and gives -2.
        if (std::isfinite(*real) && *real > -kLimit && *real < kLimit)
            return static_cast<int64_t>(*real);
    }
    return fallback;
}

double VornQtDatabaseValue::ToDouble(double fallback) const
{
    if (const auto* real = std::get_if<double>(&m_value))
        return *real;
    if (const auto* integer = std::get_if<int64_t>(&m_value))
        return static_cast<double>(*integer);
    return fallback;
}

std::string VornQtDatabaseValue::ToText(const std::string& fallback) const
{
    if (const auto* text = std::get_if<std::string>(&m_value))
        return *text;
    return fallback;
}
