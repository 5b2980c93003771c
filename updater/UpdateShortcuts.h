#pragma once

#include <QString>

// The client's shortcuts after an update: per-user XDG entries on the desktop and in
// the applications menu's "Kest港美股安装包" folder. An entry that already exists
// is left as it is, and no folder is created.
namespace UpdateShortcuts {

QString DesktopEntryPath();
QString MenuEntryPath();

// Writes both entries starting `clientProgram`; returns how many were written.
int Create(const QString& clientProgram);

// The entry's text; the Exec value is quoted and escaped so that no character of the
// path adds arguments or field codes.
QByteArray EntryText(const QString& clientProgram);

} // namespace UpdateShortcuts
