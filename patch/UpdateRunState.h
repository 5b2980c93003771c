#pragma once

#include "kestpatch_export.h"

#include <QByteArray>
#include <QString>

#include <sys/types.h>

#include <optional>

// How far an update run got, kept as "update-run.state" in the update folder while the
// run is under way, so that a run started after a kill knows whether the installation was
// already switched. Written whole or not at all, and removed when the run ends: a record
// that is there belongs to a run that was cut off.
class KESTPATCH_EXPORT UpdateRunState
{
public:
    enum class Step
    {
        None,         // no run recorded (or the record is unreadable)
        Downloading,  // fetching an archive
        Applying,     // building the new tree in the working folder
        Switching,    // the new tree, `tree`, is about to take the installation's place
        Switched,     // the installation is the new tree, `tree`; the old one may still need removing
        Done,         // a finished run, as earlier updaters kept it; nothing resumes from it
    };

    // Identity of a folder, which moves with it when it is renamed.
    struct FolderId
    {
        dev_t device = 0;
        ino_t inode = 0;
        bool operator==(const FolderId& other) const { return device == other.device && inode == other.inode; }
    };

    static const char* const FileName;

    Step step = Step::None;
    QString installation;  // the installation folder the run works on
    QString version;       // the version it installs
    std::optional<FolderId> tree;

    // The record in `folder`; Step::None (with a log line unless there is no file) when
    // there is none or it cannot be read.
    static UpdateRunState Load(const QString& folder);
    // The record in these bytes; Step::None when they hold none.
    static UpdateRunState Parse(const QByteArray& bytes);
    QByteArray ToJson() const;
    bool Save(const QString& folder) const;
    // Removes the record in `folder`; true when none is left.
    static bool Clear(const QString& folder);

    // Whether this record is of a run on `installation` for `version` that was cut off
    // once the installation held the new tree: the switch was made, or about to be made,
    // and the installation still is the recorded tree. A finished run, or a record without
    // the tree, never counts.
    bool Installed(const QString& installation, const QString& version) const;

    static std::optional<FolderId> IdOf(const QString& folder);
};
