/*
 * Copies, renames, backs up and deletes files below one root folder and turns down paths that lead
 * out of it. Methods such as rename_file and ensure_remove pass their path through Confine, which
 * makes it absolute and checks it by name and by links; helpers such as Rename and RemoveTree then
 * take the checked path as it is. The source of a copy is not confined, so it may lie elsewhere. A
 * backup is a renamed neighbour of its file: backup_create makes it, and backup_restore or
 * backup_discard ends it.
 */
#include "FileOperations.h"

#include "DirListing.h"
#include "PatchLog.h"

#include <QDebug>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

const char* const FileOperations::BackupSuffix = ".moz-backup";
// Holds backups that could not be deleted, until purge_tobedeleted empties it.
const char* const FileOperations::ToBeDeletedFolder = "tobedeleted";

namespace {

// CopyTree leaves out entries of this name at every level, not just at the top.
const char* const kSkippedEntry = "temp.work";
// Copies are written under this name beside the destination and renamed over it when complete.
const char* const kCopyTemplate = ".kest-copy-XXXXXX";

void Log(const std::string& text)
{
    qCDebug(lcKestPatch).noquote() << QString::fromStdString(text);
}

std::string Num(long long value)
{
    return std::to_string(value);
}

bool IsDotOrDotDot(const char* name)
{
    return std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0;
}

// True when `path` is `base` or lies below it; both absolute and lexically normal.
bool IsWithin(const fs::path& path, const fs::path& base)
{
    // Whole path parts are compared, not characters: "/opt/app2" is not within "/opt/app", though
    // the text begins the same.
    auto it = path.begin();
    for (const fs::path& part : base) {
        if (it == path.end() || *it != part)
            return false;
        ++it;
    }
    return true;
}

fs::path WithoutTrailingSeparator(fs::path path)
{
    // "/a/b/" ends in an empty file name, so its parent path is "/a/b". The bare "/" has no
    // relative part and is kept.
    if (!path.has_filename() && path.has_relative_path())
        return path.parent_path();
    return path;
}

bool EndsWithSeparator(const fs::path& path)
{
    return !path.empty() && path.native().back() == '/';
}

// The folders from `root` down to `path`'s parent (or `path` itself with `includeLast`).
std::vector<fs::path> FoldersAlong(const fs::path& root, const fs::path& path, bool includeLast)
{
    // For root "/r" and path "/r/a/b" this gives "/r" and "/r/a", plus "/r/a/b" with includeLast.
    // The order is top down, so a caller can create the folders one after another. The path must
    // lie within the root; the root itself gives an empty list.
    std::vector<fs::path> folders;
    if (path == root)
        return folders;
    folders.push_back(root);
    const fs::path relative = path.lexically_relative(root);
    fs::path current = root;
    auto last = relative.end();
    if (!includeLast)
        --last;
    for (auto it = relative.begin(); it != last; ++it) {
        current /= *it;
        folders.push_back(current);
    }
    return folders;
}

bool WriteAll(int fd, const char* data, size_t size)
{
    // write() may take fewer bytes than asked, so the loop goes on from where it stopped; a call
    // interrupted by a signal is repeated.
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += written;
        size -= static_cast<size_t>(written);
    }
    return true;
}

// Copies the rest of `in` to `out`; in-kernel where the file systems allow it.
bool CopyData(int in, int out)
{
    bool inKernel = true;
    bool copiedAny = false;
    for (;;) {
        // The null offsets make the call use and advance both files' own positions, so each round
        // goes on where the last one ended. One call asks for at most 1 GiB.
        const ssize_t copied = ::copy_file_range(in, nullptr, out, nullptr, size_t(1) << 30, 0);
        if (copied > 0) {
            copiedAny = true;
            continue;
        }
        // Zero means the end of the file only after some data has moved; a first zero may also
        // come from a pseudo file and is checked by reading.
        if (copied == 0 && copiedAny)
            return true;
        if (copied < 0 && errno == EINTR)
            continue;
        // Once part of the data has moved, an error is final: the fallback below is meant for
        // pairs of files where the kernel copy never started.
        if (copied < 0 && copiedAny)
            return false;
        // Nothing moved yet: either the file is empty, or this pair of files cannot be
        // copied in the kernel (another file system, a pseudo file); read and write instead.
        if (copied < 0 && errno != EXDEV && errno != ENOSYS && errno != EOPNOTSUPP && errno != EINVAL)
            return false;
        inKernel = false;
        break;
    }
    if (inKernel)
        return true;

    // Neither file position has moved at this point, so reading starts where the caller left `in`.
    std::vector<char> buffer(256 * 1024);
    for (;;) {
        const ssize_t got = ::read(in, buffer.data(), buffer.size());
        if (got == 0)
            return true;
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (!WriteAll(out, buffer.data(), static_cast<size_t>(got)))
            return false;
    }
}

// A new, unused name beside `destination` that a copy is first written under.
fs::path CopyTemplate(const fs::path& destination)
{
    return destination.parent_path() / kCopyTemplate;
}

} // namespace

void FileCloser::operator()(std::FILE* file) const
{
    if (file)
        std::fclose(file);
}

FileOperations::FileOperations(fs::path root)
{
    // The root is made absolute once, so a later change of the current folder does not move it.
    // Links in it are not resolved and it need not exist yet; if no absolute path can be had, the
    // root is used as given.
    std::error_code error;
    fs::path absolute = fs::absolute(root, error);
    m_root = WithoutTrailingSeparator((error ? root : absolute).lexically_normal());
}

fs::path FileOperations::backup_name(const fs::path& path)
{
    // The suffix is added to the whole name, extension included: "lib.so" becomes
    // "lib.so.moz-backup" in the same folder.
    fs::path backup = path;
    backup += BackupSuffix;
    return backup;
}

fs::path FileOperations::Absolute(const fs::path& path) const
{
    // Relative paths count from the root, not from the current folder. With root "/r", "a/../b"
    // becomes "/r/b", while "../b" becomes "/b", which Confine then refuses.
    return WithoutTrailingSeparator((path.is_absolute() ? path : m_root / path).lexically_normal());
}

std::optional<fs::path> FileOperations::Confine(const fs::path& path, const char* operation) const
{
    // The result is the normalised absolute path, and callers must go on with that one, since it
    // is what was checked. The last part may itself be a link; only the folders above it are
    // followed.
    const fs::path absolute = Absolute(path);
    // A NUL would cut the name the system sees short of the one checked here.
    if (path.native().find('\0') == std::string::npos && IsWithin(absolute, m_root) && ParentsStayInside(absolute))
        return absolute;
    Log(std::string(operation) + ": path leaves the tree: " + path.string());
    // Set after logging, which may change errno.
    errno = EACCES;
    return std::nullopt;
}

bool FileOperations::ParentsStayInside(const fs::path& path) const
{
    // Worked out only when a link is met. The root may itself be reached through a link, so
    // targets are compared with its resolved form: if "/opt/app" leads to "/data/app", a link to
    // "/data/app/lib" is inside, though it does not begin with "/opt/app".
    std::optional<fs::path> realRoot;
    for (const fs::path& folder : FoldersAlong(m_root, path, false)) {
        if (folder == m_root)
            continue;
        struct stat st {};
        // A missing folder is created as a real one by whoever writes below it.
        if (::lstat(folder.c_str(), &st) != 0)
            return true;
        if (!S_ISLNK(st.st_mode))
            continue;
        std::error_code error;
        const fs::path target = fs::canonical(folder, error);
        if (error)
            return false;
        if (!realRoot) {
            realRoot = fs::canonical(m_root, error);
            if (error)
                return false;
        }
        // A link between folders of the tree is accepted; one whose final target lies outside
        // makes the whole path unusable.
        if (!IsWithin(target, *realRoot))
            return false;
    }
    return true;
}

int FileOperations::backup_create(const fs::path& path)
{
    const auto absolute = Confine(path, "backup_create");
    if (!absolute)
        return WriteFailed;
    // The file is moved, not copied, so its name is free afterwards. An earlier backup of the same
    // name is replaced, and a missing file gives StatusUnreadable.
    return Rename(*absolute, backup_name(*absolute), false);
}

int FileOperations::backup_restore(const fs::path& path)
{
    const auto absolute = Confine(path, "backup_restore");
    if (!absolute)
        return WriteFailed;
    const fs::path backup = backup_name(*absolute);
    struct stat st {};
    // No backup means there is nothing to bring back: that counts as success and leaves whatever
    // is at the path.
    if (::lstat(backup.c_str(), &st) != 0) {
        Log("backup_restore: backup file doesn't exist: " + backup.string());
        return Ok;
    }
    // The rename puts the old file over the new one in one step, so the path is not empty in
    // between.
    return Rename(backup, *absolute, false);
}

int FileOperations::backup_discard(const fs::path& path)
{
    const auto absolute = Confine(path, "backup_discard");
    if (!absolute)
        return WriteFailed;
    // Two attempts: delete the backup, else move it into the "tobedeleted" folder, from where
    // purge_tobedeleted removes it. BackupNotMoved means that both failed and the backup is still
    // in its place.
    const fs::path backup = backup_name(*absolute);
    struct stat st {};
    if (::lstat(backup.c_str(), &st) != 0)
        return Ok;
    if (RemoveFile(backup) == 0)
        return Ok;

    Log("backup_discard: unable to remove: " + backup.string());
    // The folder is not created here: without it the backup simply stays.
    std::string aside = (m_root / ToBeDeletedFolder / "mozXXXXXX").string();
    int fd = -1;
    // Checks that "tobedeleted" is not a link out of the tree before a file is made in it.
    // mkostemp then writes the name it chose into `aside`.
    if (ParentsStayInside(aside))
        fd = ::mkostemp(aside.data(), O_CLOEXEC);
    if (fd >= 0)
        ::close(fd);
    // The empty file only reserved the name; the rename replaces it with the backup.
    if (fd < 0 || Rename(backup, aside, false) != Ok) {
        Log("backup_discard: failed to rename file:" + backup.string() + ", dst:" + aside);
        return BackupNotMoved;
    }
    Log("backup_discard: file renamed and will be removed at the next update: " + aside);
    return Ok;
}

int FileOperations::purge_tobedeleted()
{
    const fs::path folder = m_root / ToBeDeletedFolder;
    struct stat st {};
    // lstat does not follow links, so a link called "tobedeleted" is reported below as not a
    // folder and its target is left alone.
    if (::lstat(folder.c_str(), &st) != 0)
        return 0;
    if (!S_ISDIR(st.st_mode)) {
        Log("purge_tobedeleted: not a folder: " + folder.string());
        return -1;
    }
    // One entry that cannot be deleted does not keep the others from being tried; the result is
    // then -1. The folder itself stays, so that backup_discard can use it again.
    int result = 0;
    auto listing = DirListing::open(folder);
    while (const char* name = listing->next()) {
        if (!IsDotOrDotDot(name) && RemoveTree(folder / name, true) != 0)
            result = -1;
    }
    if (listing->error() != DirListing::NoError) {
        Log("purge_tobedeleted: unable to list: " + folder.string() + ", err: " + Num(listing->error()));
        result = -1;
    }
    return result;
}

int FileOperations::rename_file(const fs::path& source, const fs::path& destination, bool allowFolders)
{
    // Both ends are checked before anything changes, so a refused destination leaves the source
    // untouched.
    const auto from = Confine(source, "rename_file");
    if (!from)
        return WriteFailed;
    const auto to = Confine(destination, "rename_file");
    if (!to)
        return WriteFailed;
    return Rename(*from, *to, allowFolders);
}

int FileOperations::Rename(const fs::path& source, const fs::path& destination, bool allowFolders)
{
    // rename() does not create folders, so the destination's parents are made first. Both paths
    // must already have passed Confine.
    const int parents = MakeParents(destination);
    if (parents != Ok)
        return parents;

    struct stat st {};
    if (::lstat(source.c_str(), &st) != 0) {
        Log("rename_file: failed to read file status info: " + source.string() + ", err: " + Num(errno));
        return StatusUnreadable;
    }
    if (!S_ISREG(st.st_mode)) {
        if (allowFolders && !S_ISDIR(st.st_mode)) {
            Log("rename_file: path present, but not a file: " + source.string());
            return NotAFile;
        }
        Log("rename_file: proceeding to rename the directory");
    }

    // rename() replaces a file in one step, so the destination is removed first only
    // where it cannot: a folder at either end.
    struct stat existing {};
    // RemoveFile cannot delete a folder, so a folder at the destination ends in
    // DestinationNotRemovable. A plain file in the way of a folder being moved is deleted.
    if (::lstat(destination.c_str(), &existing) == 0 && (S_ISDIR(existing.st_mode) || S_ISDIR(st.st_mode))
        && RemoveFile(destination) != 0) {
        Log("rename_file: destination file exists and could not be removed: " + destination.string());
        return DestinationNotRemovable;
    }
    if (::rename(source.c_str(), destination.c_str()) != 0) {
        Log("rename_file: failed to rename file - src: " + source.string() + ", dst:" + destination.string()
            + ", err: " + Num(errno));
        return WriteFailed;
    }
    return Ok;
}

int FileOperations::ensure_parent_dir(const fs::path& path)
{
    const auto absolute = Confine(path, "ensure_parent_dir");
    if (!absolute)
        return WriteFailed;
    // Confine strips the trailing separator, which decides whether the last name is a folder, so
    // it is read from the original path and put back. "a/b/" creates both a and b, "a/b" only a.
    if (EndsWithSeparator(path))
        return MakeParents(*absolute / "");
    return MakeParents(*absolute);
}

int FileOperations::MakeParents(const fs::path& path)
{
    const bool includeLast = EndsWithSeparator(path);
    for (const fs::path& folder : FoldersAlong(m_root, WithoutTrailingSeparator(path), includeLast)) {
        // Creating first and looking at the error afterwards needs no separate check for
        // existence, and a folder that another process makes meanwhile does no harm.
        if (::mkdir(folder.c_str(), 0755) == 0)
            continue;
        int error = errno;
        if (error == EEXIST) {
            struct stat st {};
            // stat follows links, so a link to a folder counts as one; a file in the way is
            // reported as ENOTDIR.
            if (::stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
                continue;
            error = ENOTDIR;
        }
        Log("ensure_parent_dir: failed to create directory: " + folder.string() + ", err: " + Num(error));
        errno = error;
        return WriteFailed;
    }
    return Ok;
}

bool FileOperations::ensure_createdir_recursive(const QString& path)
{
    qCDebug(lcKestPatch).noquote() << QStringLiteral("ensure_createdir_recursive pszDir:") + path;
    const fs::path given(path.toStdString());
    const auto absolute = Confine(given, "ensure_createdir_recursive");
    if (!absolute)
        return false;
    struct stat st {};
    // Whatever already has this name, folder or not, counts as success.
    if (::lstat(absolute->c_str(), &st) == 0)
        return true;
    bool result = true;
    // Without a trailing separator the last part is taken for a file name and only its parents are
    // created.
    for (const fs::path& folder : FoldersAlong(m_root, *absolute, EndsWithSeparator(given))) {
        if (::lstat(folder.c_str(), &st) == 0)
            continue;
        result = ::mkdir(folder.c_str(), 0755) == 0;
        if (!result)
            Log("ensure_createdir_recursive: failed to create directory: " + folder.string() + ", err: " + Num(errno));
    }
    // Nothing can be created below a folder that could not be made, so the last result holds for
    // the whole chain.
    return result;
}

int FileOperations::ensure_remove(const fs::path& path)
{
    const auto absolute = Confine(path, "ensure_remove");
    if (!absolute)
        return -1;
    // Deletes files and links, the link and not its target; a folder makes it fail. A refused path
    // gives -1 as well, with errno EACCES.
    return RemoveFile(*absolute);
}

int FileOperations::RemoveFile(const fs::path& path)
{
    // Unlike on some systems, deleting needs no write permission on the file itself, so
    // its mode is left alone: a failed deletion changes nothing.
    const int rv = ::unlink(path.c_str());
    if (rv != 0) {
        const int error = errno;
        Log("ensure_remove: failed to remove file: " + path.string() + ", rv: " + Num(rv) + ", err: " + Num(error));
        errno = error;
    }
    return rv;
}

int FileOperations::ensure_remove_recursive(const fs::path& path, bool goOn)
{
    const auto absolute = Confine(path, "ensure_remove_recursive");
    if (!absolute)
        return -1;
    // With goOn an entry that fails does not stop the rest from being deleted; without it the
    // first failure ends the work.
    return RemoveTree(*absolute, goOn);
}

int FileOperations::RemoveTree(const fs::path& path, bool goOn)
{
    // A link to a folder is not a folder to lstat, so the link is deleted and its target stays
    // whole.
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0)
        return -1;
    if (!S_ISDIR(st.st_mode))
        return RemoveFile(path);

    // Entries of a folder can only be deleted while the folder is writable and searchable.
    if ((st.st_mode & S_IRWXU) != S_IRWXU)
        ::chmod(path.c_str(), (st.st_mode & 07777) | S_IRWXU);
    int failure = 0;
    auto listing = DirListing::open(path);
    while (const char* name = listing->next()) {
        if (IsDotOrDotDot(name))
            continue;
        // The listing of this folder stays open during the call, so a deep tree holds one open
        // folder per level.
        const int rv = RemoveTree(path / name, goOn);
        if (rv != 0) {
            // With goOn the last failure is the one returned. If b of a, b and c fails, c is still
            // deleted; without goOn the entries listed after b stay.
            failure = rv;
            if (!goOn)
                break;
        }
    }
    listing->close();
    // A folder that still holds an entry cannot be removed, so rmdir is not tried.
    if (failure != 0)
        return failure;

    // The listing's error needs no check of its own: rmdir refuses a folder that still has
    // entries.
    const int rv = ::rmdir(path.c_str());
    if (rv != 0) {
        const int error = errno;
        Log("ensure_remove_recursive: unable to remove directory: " + path.string() + ", rv: " + Num(rv)
            + ", err: " + Num(error));
        errno = error;
    }
    return rv;
}

int FileOperations::ensure_copy(const fs::path& source, const fs::path& destination)
{
    const auto to = Confine(destination, "ensure_copy");
    if (!to)
        return WriteFailed;
    // Only the destination is confined. A relative source still counts from the root, not from the
    // current folder.
    return CopyOne(Absolute(source), *to);
}

int FileOperations::CopyOne(const fs::path& source, const fs::path& destination)
{
    // Takes the error number as an argument because logging and cleaning up may change errno,
    // which is set again for the caller.
    auto fail = [&](int error) {
        Log("ensure_copy: failed to copy the file " + source.string() + " over to " + destination.string()
            + ", err: " + Num(error));
        errno = error;
        return CopyFailed;
    };

    struct stat st {};
    if (::lstat(source.c_str(), &st) != 0)
        return fail(errno);
    struct stat existing {};
    // A file cannot be renamed over a folder, so this is found out before any data is written.
    if (::lstat(destination.c_str(), &existing) == 0 && S_ISDIR(existing.st_mode))
        return fail(EISDIR);

    // The temporary file lies in the destination's folder, so the final rename stays on one file
    // system and a reader sees the old file or the complete new one. The folder must exist
    // already; it is not created here.
    std::string temporary = CopyTemplate(destination).string();
    if (S_ISLNK(st.st_mode)) {
        std::error_code error;
        // The link is copied with its text unchanged: a relative target then counts from the
        // copy's place.
        const fs::path target = fs::read_symlink(source, error);
        if (error)
            return fail(error.value());
        // mkstemp only reserves a fresh name; the link takes its place.
        const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
        if (fd < 0)
            return fail(errno);
        ::close(fd);
        // symlink() does not replace an existing file, so the reserved one has to go first.
        if (::unlink(temporary.c_str()) != 0 || ::symlink(target.c_str(), temporary.c_str()) != 0) {
            const int failure = errno;
            ::unlink(temporary.c_str());
            return fail(failure);
        }
    } else if (S_ISREG(st.st_mode)) {
        // O_NOFOLLOW makes the open fail if a link has taken the file's place since the lstat
        // above.
        const int in = ::open(source.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        if (in < 0)
            return fail(errno);
        const int out = ::mkostemp(temporary.data(), O_CLOEXEC);
        if (out < 0) {
            const int failure = errno;
            ::close(in);
            return fail(failure);
        }
        // mkostemp creates the file with mode 0600, so the source's bits are set explicitly, once
        // the content is in. Owner and times are not carried over.
        bool copied = CopyData(in, out) && ::fchmod(out, st.st_mode & 07777) == 0;
        int failure = copied ? 0 : errno;
        ::close(in);
        // Closing can report a write error that had not shown before, so it counts as a failed
        // copy; an earlier error keeps precedence.
        if (::close(out) != 0 && copied) {
            copied = false;
            failure = errno;
        }
        if (!copied) {
            ::unlink(temporary.c_str());
            return fail(failure);
        }
    } else {
        // Devices, pipes and sockets have no content to copy (and a pipe would block).
        return fail(EINVAL);
    }

    if (::rename(temporary.c_str(), destination.c_str()) != 0) {
        const int failure = errno;
        ::unlink(temporary.c_str());
        return fail(failure);
    }
    return Ok;
}

int FileOperations::ensure_copy_recursive(const fs::path& source, const fs::path& destination,
                                          const std::function<bool()>& stop)
{
    const auto to = Confine(destination, "ensure_copy_recursive");
    if (!to)
        return WriteFailed;
    // The source may lie outside the tree. An empty `stop` means that the copy cannot be
    // interrupted.
    return CopyTree(Absolute(source), *to, stop);
}

int FileOperations::CopyTree(const fs::path& source, const fs::path& destination, const std::function<bool()>& stop)
{
    // Asked before each file and folder, so a file already being copied is finished first. What
    // has been copied so far stays, and the caller must remove it.
    if (stop && stop()) {
        Log("ensure_copy_recursive: stopped before: " + source.string());
        return Stopped;
    }
    struct stat st {};
    if (::lstat(source.c_str(), &st) != 0) {
        Log("ensure_copy_recursive: path doesn't exist: " + source.string() + ", rv: -1, err: " + Num(errno));
        return CopySourceMissing;
    }
    // Files and links are handled by CopyOne. A pipe, socket or device fails there and so ends the
    // whole copy.
    if (!S_ISDIR(st.st_mode))
        return CopyOne(source, destination);

    // Created private and given the source's mode once filled, so that a read-only
    // folder can be copied too.
    if (::mkdir(destination.c_str(), 0700) != 0) {
        int error = errno;
        struct stat existing {};
        if (error == EEXIST && (::stat(destination.c_str(), &existing) != 0 || !S_ISDIR(existing.st_mode)))
            error = ENOTDIR;
        // A folder that already exists is filled further: entries of the same name are replaced,
        // others stay. The check below looks only at the parents of the path it gets, so a name is
        // appended to have the destination itself examined.
        if (error != EEXIST) {
            Log("ensure_copy_recursive: could not create destination directory: " + source.string()
                + ", rv: -1, err: " + Num(error));
            return CopyFolderFailed;
        }
        // An existing destination may be a link; what goes below it must stay in the tree.
        if (!ParentsStayInside(destination / kSkippedEntry)) {
            Log("ensure_copy_recursive: path leaves the tree: " + destination.string());
            errno = EACCES;
            return WriteFailed;
        }
    }

    auto listing = DirListing::open(source);
    while (const char* name = listing->next()) {
        if (IsDotOrDotDot(name) || std::strcmp(name, kSkippedEntry) == 0)
            continue;
        // Each listing keeps its own name buffer, so `name` is not overwritten by the nested
        // calls. The first failure is passed straight up.
        const int rv = CopyTree(source / name, destination / name, stop);
        if (rv != Ok)
            return rv;
    }
    // next() also returns null when the listing breaks off; without this check a partial copy
    // would pass for a complete one.
    if (listing->error() != DirListing::NoError) {
        Log("ensure_copy_recursive: unable to list directory: " + source.string() + ", err: "
            + Num(listing->error()));
        return CopySourceMissing;
    }

    // An existing destination may be a link to a folder; chmod would change its target, so the
    // mode is set on real folders only.
    struct stat made {};
    if (::lstat(destination.c_str(), &made) == 0 && S_ISDIR(made.st_mode)
        && ::chmod(destination.c_str(), st.st_mode & 07777) != 0) {
        Log("ensure_copy_recursive: could not set the mode of directory: " + destination.string()
            + ", err: " + Num(errno));
        return CopyFolderFailed;
    }
    return Ok;
}

FileHandle FileOperations::open_with_permissions(const fs::path& path, const char* mode, mode_t permissions)
{
    const auto absolute = Confine(path, "open_with_permissions");
    if (!absolute)
        return nullptr;

    // A null mode becomes an empty one and is refused with EINVAL like any unknown letter: "rb+"
    // is accepted, "rw" is not.
    const std::string text = mode ? mode : "";
    if (text.empty() || std::strchr("rwa", text[0]) == nullptr
        || text.find_first_not_of("bt+xe", 1) != std::string::npos) {
        errno = EINVAL;
        return nullptr;
    }
    // "r" only reads, and `permissions` is then ignored. "w", "a" and every mode with "+" write,
    // and the file ends up with exactly those bits.
    const bool update = text.find('+') != std::string::npos;
    const bool writes = text[0] != 'r' || update;
    // "w" gives O_WRONLY with O_CREAT and O_TRUNC, "a+" gives O_RDWR with O_CREAT and O_APPEND.
    // "r+" has no O_CREAT, so a missing file is an error.
    int flags = update ? O_RDWR : (writes ? O_WRONLY : O_RDONLY);
    if (text[0] == 'w')
        flags |= O_CREAT | O_TRUNC;
    else if (text[0] == 'a')
        flags |= O_CREAT | O_APPEND;
    if (text.find('x') != std::string::npos)
        flags |= O_EXCL;
    // A stream that writes never goes through a link; a new file stays private until
    // its bits are set below.
    if (writes)
        flags |= O_NOFOLLOW;
    flags |= O_CLOEXEC;

    if (writes) {
        struct stat st {};
        // A read-only file could not be opened for writing, so its owner gets read and write
        // first: 0444 becomes 0644.
        if (::lstat(absolute->c_str(), &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & 0600) != 0600)
            ::chmod(absolute->c_str(), (st.st_mode & 07777) | 0600);
    }
    const int fd = ::open(absolute->c_str(), flags, 0600);
    if (fd < 0)
        return nullptr;
    // The remaining letters are dropped: "x" has already acted through the open flags,
    // close-on-exec is set in any case, and "b" and "t" make no difference on Linux.
    const std::string streamMode = std::string(1, text[0]) + (update ? "+" : "");
    FileHandle stream(::fdopen(fd, streamMode.c_str()));
    // Until a stream exists nothing else owns the descriptor, so it is closed by hand; later,
    // resetting the stream closes both.
    if (!stream) {
        const int error = errno;
        ::close(fd);
        errno = error;
        return nullptr;
    }
    if (!writes)
        return stream;

    struct stat st {};
    int error = 0;
    // Drops the file type, so a full mode such as 0100644 can be passed and gives 0644.
    const mode_t bits = permissions & 07777;
    // The bits are read back because a file system may accept the call without storing them; a
    // difference is reported as EPERM.
    if (::fchmod(fd, bits) != 0 || ::fstat(fd, &st) != 0)
        error = errno;
    else if ((st.st_mode & 07777) != bits)
        error = EPERM;
    if (error != 0) {
        // Closing the stream may change errno, so the error is set after it.
        stream.reset();
        errno = error;
        return nullptr;
    }
    return stream;
}
