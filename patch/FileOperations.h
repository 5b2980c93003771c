#pragma once

#include "kestpatch_export.h"

#include <QString>

#include <sys/types.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

struct KESTPATCH_EXPORT FileCloser
{
    void operator()(std::FILE* file) const;
};
using FileHandle = std::unique_ptr<std::FILE, FileCloser>;

// The file operations through which an update changes a folder tree: moving a file to
// its backup name and back, discarding backups, renaming, deleting and copying files and
// trees, creating parent folders and opening a file for patching. Each failure is written
// to the debug log with the operation's name, the path and errno, and is returned as one
// of the update's result codes.
//
// Every operation is confined to the tree below `root`: relative paths count from the
// root, and a change to a path outside it, or below a link that leads out of it, is
// refused (code 3, -1, false or no stream, as the operation reports failures) and
// logged as "<operation>: path leaves the tree: <path>". Entries are inspected with
// lstat: removing or copying a tree removes or re-creates its links as links and never
// follows them. Sources of copies may lie anywhere (relative ones count from the root
// too); they are only read.
class KESTPATCH_EXPORT FileOperations
{
public:
    enum Code
    {
        Stopped = -1,                 // a tree copy was asked to stop
        Ok = 0,
        StatusUnreadable = 2,         // the source's status cannot be read
        WriteFailed = 3,              // a rename or folder creation failed, or the path leaves the tree
        CopySourceMissing = 6,        // the source of a tree copy cannot be read or listed
        CopyFolderFailed = 7,         // a destination folder cannot be created or given its mode
        CopyFailed = 11,
        NotAFile = 12,
        DestinationNotRemovable = 13,
        BackupNotMoved = 14,
    };

    // Suffix of backup names: "<path>.moz-backup".
    static const char* const BackupSuffix;
    // Folder below the root that receives backups which cannot be deleted; nothing creates
    // it, and `purge_tobedeleted` empties it at the start of the next update.
    static const char* const ToBeDeletedFolder;

    // `root` is made absolute against the current directory; it need not exist yet.
    explicit FileOperations(std::filesystem::path root);

    const std::filesystem::path& root() const { return m_root; }
    static std::filesystem::path backup_name(const std::filesystem::path& path);

    // Moves the file to its backup name.
    int backup_create(const std::filesystem::path& path);
    // Moves the backup back over the path; a missing backup is logged and gives 0.
    int backup_restore(const std::filesystem::path& path);
    // Deletes the backup, or moves it into "tobedeleted" under a name starting with "moz".
    int backup_discard(const std::filesystem::path& path);
    // Renames, creating the destination's parents and replacing an existing destination.
    // A source that is not a regular file is refused (12) only when folders are allowed
    // and it is not a folder either; otherwise it is renamed as it is.
    int rename_file(const std::filesystem::path& source, const std::filesystem::path& destination,
                    bool allowFolders = false);
    // Creates every missing folder before the last "/", outer first.
    int ensure_parent_dir(const std::filesystem::path& path);
    // Deletes one file or link (a file is made owner-writable first): 0 or -1.
    int ensure_remove(const std::filesystem::path& path);
    // Deletes a file, link or whole folder tree. A missing path gives -1 and no log line.
    // The first failure ends the deletion unless `goOn` is true.
    int ensure_remove_recursive(const std::filesystem::path& path, bool goOn = false);
    // Copies one regular file (content and mode bits) or re-creates one link, replacing
    // the destination; the destination changes only once the copy is complete.
    int ensure_copy(const std::filesystem::path& source, const std::filesystem::path& destination);
    // Copies a file, link or folder tree, leaving out every entry named "temp.work". `stop`,
    // when given, is asked before every entry; once it answers true the copy ends with -1
    // and what was copied so far stays.
    int ensure_copy_recursive(const std::filesystem::path& source, const std::filesystem::path& destination,
                              const std::function<bool()>& stop = {});
    // Creates every missing folder along a '/'-separated path, except its last piece.
    bool ensure_createdir_recursive(const QString& path);
    // Opens a file with an fopen mode ("rb", "rb+", "wb+", ...). For a mode that writes,
    // the file is made owner-writable first, is never reached through a link, and gets
    // the permission bits of `permissions` once open; if they do not hold, there is no
    // stream. A read-only open leaves the mode alone. errno tells why there is none.
    FileHandle open_with_permissions(const std::filesystem::path& path, const char* mode, mode_t permissions);
    // Deletes everything in "tobedeleted": 0, or -1 when something stays.
    int purge_tobedeleted();

    // The absolute, normal form of `path` inside the tree, or none when it leaves the tree
    // (logged as "<operation>: path leaves the tree: <path>", errno EACCES). For callers
    // that inspect or change a path themselves.
    std::optional<std::filesystem::path> Confine(const std::filesystem::path& path, const char* operation) const;

private:
    std::filesystem::path Absolute(const std::filesystem::path& path) const;
    bool ParentsStayInside(const std::filesystem::path& path) const;
    int RemoveFile(const std::filesystem::path& path);
    int RemoveTree(const std::filesystem::path& path, bool goOn);
    int CopyTree(const std::filesystem::path& source, const std::filesystem::path& destination,
                 const std::function<bool()>& stop);
    int CopyOne(const std::filesystem::path& source, const std::filesystem::path& destination);
    int Rename(const std::filesystem::path& source, const std::filesystem::path& destination, bool allowFolders);
    int MakeParents(const std::filesystem::path& path);

    std::filesystem::path m_root;
};
