#pragma once

#include "kestpatch_export.h"

#include <QString>
#include <QStringList>

#include <sys/types.h>

#include <optional>

// The command line with which the client hands an update over to the updater:
//
//   <update folder>/KestUpdater --install-dir <installation folder> --client-pid <pid>
//
// The client builds it with Build; the updater reads it with Parse and never falls back
// to its working directory, so both always mean the same installation and process.
class KESTPATCH_EXPORT UpdateHandOver
{
public:
    static const QString UpdaterName;       // "KestUpdater"
    static const QString InstallDirOption;  // "--install-dir"
    static const QString ClientPidOption;   // "--client-pid"

    struct Command
    {
        QString program;        // absolute path of the updater
        QStringList arguments;  // without the program
    };

    struct Target
    {
        QString installDir;  // absolute, links resolved, without a trailing "/"
        pid_t clientPid = 0;
    };

    // The updater in `updateFolder`, told to update `installDir` once `clientPid` has
    // ended. Nothing is checked here: the client checks the copy into the update folder,
    // the updater checks what it is given.
    static Command Build(const QString& updateFolder, const QString& installDir, qint64 clientPid);

    // Reads the arguments after the program name: both options exactly once, each
    // followed by its value, in either order, and nothing else. The installation folder
    // must be absolute, exist, not be "/", and hold the files "KestClient" and
    // "KestappCon.ini"; the pid must be decimal digits above 1. Otherwise no result, and
    // `error` (when given) says why.
    static std::optional<Target> Parse(const QStringList& arguments, QString* error = nullptr);
};
