#pragma once

#include <QString>

// The update server's answer ("update.json"). Every text starts as one blank " ", the
// marker for "not given" that callers compare with; an empty text is a given empty value.

// One archive on offer.
struct TPatchInfo
{
    QString type = QStringLiteral(" ");      // "complete" or "partial", as the server wrote it
    QString url = QStringLiteral(" ");       // download address of the archive
    QString hashfunc = QStringLiteral(" ");  // digest algorithm of hashvalue
    QString hashvalue = QStringLiteral(" ");
    QString size = QStringLiteral(" ");      // length in bytes, decimal digits
};

struct TUpdateInfo
{
    QString Type = QStringLiteral(" ");
    QString UpdateType = QStringLiteral(" ");  // "auto", "normal" or "force"
    QString Version = QStringLiteral(" ");     // dot-separated numbers
    QString desc = QStringLiteral(" ");        // what the new version brings
    QString Detailsurl = QStringLiteral(" ");
    TPatchInfo completePatch;
    TPatchInfo partialPatch;
};
