#pragma once

#include <QString>
#include <QStringList>

// The options of the client program. The configuration folder holds the JSON
// configuration files and, below it, the per-user cache; without the option they are the
// program's folder and the user's home, as for an installed client. A demo or a test
// names a folder of its own, so that the user's configuration is never touched.
struct CClientOptions
{
    QString configDir; // empty: the installed layout

    // Reads the arguments after the program name (Qt's own options already removed).
    // Unknown arguments are reported in *error and the options stay usable; a restart
    // passes the same arguments again.
    static CClientOptions Parse(const QStringList& arguments, QString* error = nullptr);
};
