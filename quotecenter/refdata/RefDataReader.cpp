/*
 * Parses numbers with a "C" locale object of its own, created on the first call and then kept for
 * later ones.
 */
#include "RefDataReader.h"

#include <clocale>
#include <cstdlib>
#include <locale.h>

namespace RefDataReader {

double LeadingNumber(const std::string& text)
{
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    return cLocale ? strtod_l(text.c_str(), nullptr, cLocale) : 0.0;
}

} // namespace RefDataReader
