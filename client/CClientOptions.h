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

    // The id of the single-instance claim: the installed client's, or with a configuration
    // folder one of that folder's own, so that such a run never hands itself over to
    // another client of the user, nor takes its messages.
    QString InstanceId() const;

    // The per-user cache folder of this process and of what it starts ($XDG_CACHE_HOME):
    // with a configuration folder "<folder>/cache", so that the update folder, the
    // single-instance claim when there is no runtime folder and the caches of the fonts and
    // the graphics driver stay in the folder too; empty: the user's own. Set before the
    // application object exists, since it reads the environment.
    QString CacheHome() const;
    void ApplyCacheHome() const;
};
