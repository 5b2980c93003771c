/*
 * Turns a quote text into fixed-point text in up to two passes: first the parsed number, then zero
 * with the same decimals if that number cannot be printed.
 */
#include "FormatIndexValue.h"

#include "RefDataReader.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

namespace {

constexpr int kMaxDecimals = 17;
constexpr std::size_t kMaxLength = 64;

// Fixed point through to_chars: the nearest text to the double, whatever the locale.
bool Print(double value, int decimals, std::string& out)
{
    std::array<char, kMaxLength> buffer{};
    const std::to_chars_result result =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::fixed, decimals);
    if (result.ec != std::errc())
        return false;
    // to_chars writes no terminating null, so the text's end has to come from result.ptr.
    out.assign(buffer.data(), result.ptr);
    return true;
}

} // namespace

std::string FormatIndexValue(const std::string& text, int decimals)
{
    decimals = std::clamp(decimals, 0, kMaxDecimals);
    const double value = RefDataReader::LeadingNumber(text);
    std::string out;
    if (std::isfinite(value) && Print(value, decimals, out))
        return out;
    // This cannot fail: zero with 17 decimals takes 19 of the 64 characters.
    Print(0.0, decimals, out);
    return out;
}
