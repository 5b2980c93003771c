/*
 * Checks the encoded type, then decodes the bytes as UTF-8.
 */
#include "VornQtGDITextEncoding.h"

#include <algorithm>
#include <climits>

QString VornQtGDIDecodeText(const std::string& text, int encodedType, bool* known)
{
    const bool isKnown = encodedType == VornQtGDITextEncodedLocal8Bit || encodedType == VornQtGDITextEncodedUtf8;
    if (known)
        *known = isKnown;
    if (!isKnown)
        return QString();
    // The length goes in as an int, so bytes beyond INT_MAX are cut off.
    return QString::fromUtf8(text.data(), static_cast<int>(std::min<size_t>(text.size(), INT_MAX)));
}
