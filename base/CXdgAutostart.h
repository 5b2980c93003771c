#pragma once

#include "kestbase_export.h"

#include <QString>

// Start of a program at login through an XDG autostart entry
// ($XDG_CONFIG_HOME/autostart/<name>.desktop, ~/.config when the variable is unset).
class KESTBASE_EXPORT CXdgAutostart
{
public:
    static QString EntryPath(const QString& name);
    // True when the entry exists, is not hidden and names a program.
    static bool IsEnabled(const QString& name);
    // Writes the entry starting `program`; false (with a log line) when it cannot be written.
    static bool Enable(const QString& name, const QString& program);
    // Removes the entry; false (with a log line) when it stays.
    static bool Disable(const QString& name);
    // The Exec value of a desktop entry that starts `program` with no arguments, quoted and
    // escaped so that no character of the path can add arguments or field codes.
    static QString ExecValue(const QString& program);
};
