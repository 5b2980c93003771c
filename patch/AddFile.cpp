/*
 * Writes one archive item into the tree in a way that can be undone. Prepare must run before
 * Execute, because it stores the confined absolute path that Execute tests for an existing file.
 * Execute notes in m_added that it has opened the new file, and Finish uses that note to decide
 * whether there is a file to delete.
 */
#include "AddFile.h"

#include "MarReader.h"
#include "Manifest.h"
#include "UpdateCode.h"
#include "UpdateLog.h"
#include "UpdateWorkspace.h"

#include <cerrno>
#include <cstdio>

namespace {

mode_t AddedFileMode(uint32_t flags)
{
    // Flags of 0666 become 0644, and 0022 leaves no bit at all, so the default 0644 applies.
    const mode_t mode = flags & 0755;
    return mode != 0 ? mode : 0644;
}

} // namespace

int AddFile::Parse(std::string_view& line)
{
    auto path = get_valid_path(line, false);
    if (!path)
        return UpdateCode::ParseError;
    m_file = std::move(*path);
    return UpdateCode::Ok;
}

int AddFile::Prepare()
{
    UpdateLog("PREPARE ADD " + m_file);
    const auto absolute = InTree(m_file, "PREPARE ADD");
    if (!absolute)
        return UpdateCode::WriteFailed;
    m_absolute = *absolute;
    return UpdateCode::Ok;
}

int AddFile::Execute()
{
    UpdateLog("EXECUTE ADD " + m_file);
    FileOperations& tree = Workspace().Tree();
    // Only a path known to be absent skips the backup; an unreadable status (-1) takes the backup
    // branch too.
    int rv = PathPresence(m_absolute) == 0 ? tree.ensure_parent_dir(m_file) : tree.backup_create(m_file);
    if (rv != UpdateCode::Ok)
        return rv;

    MarReader& archive = Workspace().Archive();
    const MarEntry* item = archive.FindItem(m_file);
    if (!item) {
        UpdateLog("EXECUTE ADD: the archive has no item: " + m_file);
        return UpdateCode::ReadFailed;
    }
    FileHandle file = tree.open_with_permissions(m_file, "wb", AddedFileMode(item->flags));
    if (!file) {
        UpdateLog("EXECUTE ADD: unable to create file: " + m_file + ", err: " + std::to_string(errno));
        return UpdateCode::WriteFailed;
    }
    // From here on the file is ours: a failed run deletes it again, half written or not.
    m_added = true;
    rv = archive.ExtractToStream(m_file, file.get());
    // Closing writes out the last buffered bytes, so a full disk may show only here. An earlier
    // extraction error is kept.
    if (std::fclose(file.release()) != 0 && rv == UpdateCode::Ok)
        rv = UpdateCode::ShortData;
    if (rv != UpdateCode::Ok)
        UpdateLog("EXECUTE ADD: extracting failed: " + m_file + ", rv: " + std::to_string(rv));
    return rv;
}

void AddFile::Finish(int status)
{
    UpdateLog("FINISH ADD " + m_file);
    FileOperations& tree = Workspace().Tree();
    // The new file goes first, since the backup returns to the same path.
    if (status != UpdateCode::Ok && m_added)
        tree.ensure_remove(m_file);
    if (status != UpdateCode::Ok)
        tree.backup_restore(m_file);
    else
        tree.backup_discard(m_file);
}

AddIfFile::AddIfFile(UpdateWorkspace& workspace)
    : ConditionalAction(workspace)
{
}

AddIfNotFile::AddIfNotFile(UpdateWorkspace& workspace)
    : ConditionalAction(workspace)
{
}
