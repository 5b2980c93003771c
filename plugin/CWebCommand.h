#pragma once

#include "kestplugin_export.h"

#include <QString>

// One command of a page script: a JSON object {"type": integer, "data": object}.
struct KESTPLUGIN_EXPORT CWebCommand
{
    enum Type
    {
        OpenUrl = 0,
        OpenPdf = 1,
        LoginResult = 3,
        BullListManQuote = 6,
        BullListManAddOrder = 7,
    };

    // -1 when the text has no type: not JSON, not an object, or no "type" key. A
    // "type" that is not a whole number reads as 0.
    int type = -1;
    // The type is one of the above and "data" holds every key it needs.
    bool complete = false;

    QString url;               // OpenUrl, OpenPdf
    bool loginResult = false;  // LoginResult: "code" present and non-zero
    QString market;            // BullListManQuote, BullListManAddOrder
    QString symbol;            // BullListManQuote, BullListManAddOrder
    QString futureType;        // BullListManAddOrder

    static CWebCommand Parse(const QString& text);
};
