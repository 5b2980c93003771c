/*
 * Removes one file by way of a backup, so that the step can be undone until the whole update is
 * decided. Prepare checks the kind of path and the access to its folder, Execute has the tree
 * create the backup, and Finish restores or discards it by the final status. m_skip marks a path
 * that was already gone, for which no backup function is called.
 */
#include "RemoveFile.h"

#include "Manifest.h"
#include "UpdateCode.h"
#include "UpdateLog.h"
#include "UpdateWorkspace.h"

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

int RemoveFile::Parse(std::string_view& line)
{
    auto path = get_valid_path(line, false);
    if (!path)
        return UpdateCode::ParseError;
    m_file = std::move(*path);
    return UpdateCode::Ok;
}

int RemoveFile::Prepare()
{
    const auto absolute = InTree(m_file, "PREPARE REMOVEFILE");
    if (!absolute)
        return UpdateCode::WriteFailed;
    m_absolute = *absolute;

    struct stat st {};
    const bool present = ::lstat(m_absolute.c_str(), &st) == 0;
    // Kept at once, because the logging below may change errno before it is tested or reported.
    const int error = errno;
    if (!present && (error == ENOENT || error == ENOTDIR)) {
        m_skip = true;
        SetProgressCost(0);
        return UpdateCode::Ok;
    }
    UpdateLog("PREPARE REMOVEFILE " + m_file);
    if (!present) {
        UpdateLog("failed to read file status info: " + m_file + ", err:" + std::to_string(error));
        return UpdateCode::ReadFailed;
    }
    // A link goes as a link; what it points at is none of the update's business.
    if (!S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode)) {
        UpdateLog("path present, but not a file: " + m_file);
        return UpdateCode::NotAFile;
    }
    // Used for the log text only: "bin/tool" gives "bin", and "tool" gives ".".
    const std::string::size_type slash = m_file.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : m_file.substr(0, slash);
    // Renaming or deleting an entry needs write permission on its folder, not on the file itself.
    if (::access(m_absolute.parent_path().c_str(), W_OK) != 0) {
        UpdateLog("access failed: " + folder + ", err: " + std::to_string(errno));
        return UpdateCode::NoFileAccess;
    }
    return UpdateCode::Ok;
}

int RemoveFile::Execute()
{
    if (m_skip)
        return UpdateCode::Ok;
    UpdateLog("EXECUTE REMOVEFILE " + m_file);
    if (PathPresence(m_absolute) == 0) {
        UpdateLog("file cannot be removed because it does not exist; skipping");
        // Keeps Finish from restoring or discarding a backup that was not made.
        m_skip = true;
        return UpdateCode::Ok;
    }
    const int rv = Workspace().Tree().backup_create(m_file);
    if (rv != UpdateCode::Ok)
        UpdateLog("backup_create failed: " + std::to_string(rv));
    return rv;
}

void RemoveFile::Finish(int status)
{
    if (m_skip)
        return;
    UpdateLog("FINISH REMOVEFILE " + m_file);
    if (status != UpdateCode::Ok)
        Workspace().Tree().backup_restore(m_file);
    else
        Workspace().Tree().backup_discard(m_file);
}
