/*
 * Removes one folder in stages. Parse takes the path, Prepare checks it, Execute only looks
 * whether it is still there, and Finish does the removal if the final status is Ok. A folder found
 * missing by Prepare or Execute sets m_skip, which makes the later stages return early.
 */
#include "RemoveDir.h"

#include "Manifest.h"
#include "UpdateCode.h"
#include "UpdateLog.h"
#include "UpdateWorkspace.h"

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

int RemoveDir::Parse(std::string_view& line)
{
    auto path = get_valid_path(line, true);
    if (!path)
        return UpdateCode::ParseError;
    m_dir = std::move(*path);
    return UpdateCode::Ok;
}

int RemoveDir::Prepare()
{
    const auto absolute = InTree(m_dir, "PREPARE REMOVEDIR");
    if (!absolute)
        return UpdateCode::WriteFailed;
    m_absolute = *absolute;

    struct stat st {};
    const bool present = ::lstat(m_absolute.c_str(), &st) == 0;
    // Kept at once, because the logging below may change errno before it is reported.
    const int error = errno;
    // ENOTDIR means that a parent in the path is not a folder, so nothing can exist below it.
    if (!present && (error == ENOENT || error == ENOTDIR)) {
        m_skip = true;
        SetProgressCost(0);
        return UpdateCode::Ok;
    }
    UpdateLog("PREPARE REMOVEDIR " + m_dir + "/");
    if (!present) {
        UpdateLog("failed to read directory status info: " + m_dir + "/, err: " + std::to_string(error));
        return UpdateCode::ReadFailed;
    }
    // Anything else, a link included, passes here; rmdir then refuses it in Finish, which is only
    // logged.
    if (!S_ISDIR(st.st_mode))
        return UpdateCode::Ok;
    const int rv = ::access(m_absolute.c_str(), W_OK);
    if (rv != 0) {
        UpdateLog("access failed: " + m_dir + "/, rv: " + std::to_string(rv) + ", err: " + std::to_string(errno));
        return UpdateCode::NoFolderAccess;
    }
    return UpdateCode::Ok;
}

int RemoveDir::Execute()
{
    if (m_skip)
        return UpdateCode::Ok;
    UpdateLog("EXECUTE REMOVEDIR " + m_dir + "/");
    if (PathPresence(m_absolute) == 0) {
        UpdateLog("directory no longer exists; skipping");
        m_skip = true;
    }
    return UpdateCode::Ok;
}

void RemoveDir::Finish(int status)
{
    if (m_skip || status != UpdateCode::Ok)
        return;
    UpdateLog("FINISH REMOVEDIR " + m_dir + "/");
    if (PathPresence(m_absolute) == 0) {
        UpdateLog("directory no longer exists; skipping");
        return;
    }
    // rmdir removes only an empty folder and never follows a link.
    if (::rmdir(m_absolute.c_str()) != 0)
        UpdateLog("non-fatal error removing directory: " + m_dir + "/, rv: 0, err: " + std::to_string(errno));
}
