#pragma once

#include "vornqtuicomponent_export.h"

#include <QString>

#include <string>

// How the bytes of a text handed to the drawing layer are decoded. The int base makes
// other values legal to store; they decode to an empty text.
enum VornQtGDITextEncodedType : int
{
    VornQtGDITextEncodedLocal8Bit = 0,
    VornQtGDITextEncodedUtf8 = 1,
};

// The one place the chart library turns its byte-string texts into QString. The
// library's texts are UTF-8 on every system, the fixed Chinese words included, so
// both encoded types decode as UTF-8 whatever the process locale (a C locale would
// otherwise turn them into question marks). Any other type decodes to an empty text
// and sets *known to false.
VORNQTUICOMPONENT_EXPORT QString VornQtGDIDecodeText(const std::string& text, int encodedType,
                                                     bool* known = nullptr);
