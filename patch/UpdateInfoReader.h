#pragma once

#include "UpdateInfo.h"
#include "kestpatch_export.h"

#include <QByteArray>
#include <QString>

// Reads the update server's answer into the update information and judges the version
// it offers.
class KESTPATCH_EXPORT UpdateInfoReader
{
public:
    // Largest answer taken from the server or read back from the update folder.
    static constexpr qint64 MaxSize = 1024 * 1024;

    // Copies the fields of the JSON object in `json` into `info`. A field is taken only
    // when it is present and a JSON text ("size" only when its text is decimal digits);
    // fields the answer lacks keep their earlier values. Elements of "patch" whose
    // "type" is "complete" or "partial" in any letter case fill that archive's entry,
    // a later element over an earlier one field by field; of a key given twice in one
    // object, the first counts.
    // False, with `info` unchanged, when `json` is not a JSON object or array in UTF-8;
    // an array changes nothing and still gives true.
    static bool Merge(const QByteArray& json, TUpdateInfo& info);

    // Whether a client may be offered this version: at least three dot-separated pieces,
    // and from 1.0.0 on, except 1.0.0.8.
    static bool PassesVersionGate(const QString& version);
};
