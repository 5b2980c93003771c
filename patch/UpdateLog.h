#pragma once

#include "PatchLog.h"

#include <QDebug>
#include <QString>

#include <string>

// One debug-log line of the update engine.
inline void UpdateLog(const std::string& text)
{
    qCDebug(lcKestPatch).noquote() << QString::fromStdString(text);
}
