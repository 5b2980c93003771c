/*
 * Replaces one file of the tree by the result of applying a binary patch from the archive. Parse
 * takes the item name and the path, Prepare extracts the patch into a work file, Execute applies
 * it to the old content, and Finish discards or restores the backup according to the status.
 * Execute relies on m_absolute and m_patchData, which Prepare sets. The work file belongs to the
 * action and is dropped after use or, at the latest, by the destructor.
 */
#include "PatchFile.h"

#include "MarReader.h"
#include "Manifest.h"
#include "UpdateCode.h"
#include "UpdateLog.h"
#include "UpdateWorkspace.h"

#include <QString>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

PatchFile::~PatchFile()
{
    DropPatchData();
}

void PatchFile::DropPatchData()
{
    // An empty path means there is no work file, so the destructor's call after a completed
    // Execute does nothing.
    if (m_patchData.empty())
        return;
    if (PathPresence(m_patchData) == 1)
        Workspace().PatchData().ensure_remove(m_patchData);
    m_patchData.clear();
}

int PatchFile::Parse(std::string_view& line)
{
    const auto item = NextToken("\"", line);
    // For "p" "a/b" the first call gives p, this one takes the blank between the quotes, and
    // get_valid_path then reads a/b.
    if (!item || !NextToken("\"", line))
        return UpdateCode::ParseError;
    auto path = get_valid_path(line, false);
    if (!path)
        return UpdateCode::ParseError;
    // The members are set only once both arguments are valid.
    m_patchItem = std::string(*item);
    m_file = std::move(*path);
    return UpdateCode::Ok;
}

int PatchFile::Prepare()
{
    UpdateLog("PREPARE PATCH: " + m_file);
    const auto absolute = InTree(m_file, "PREPARE PATCH");
    if (!absolute)
        return UpdateCode::WriteFailed;
    m_absolute = *absolute;

    FileOperations& patchData = Workspace().PatchData();
    const fs::path dataPath = Workspace().PatchDataPath(m_file);
    patchData.ensure_createdir_recursive(QString::fromStdString(dataPath.string()));
    if (PathPresence(dataPath) == 1)
        patchData.ensure_remove(dataPath);
    FileHandle file = patchData.open_with_permissions(dataPath, "wb", 0600);
    if (!file) {
        UpdateLog("PREPARE PATCH: unable to create patch data file: " + dataPath.string() + ", err: "
                  + std::to_string(errno));
        return UpdateCode::WriteFailed;
    }
    // Recorded before extracting, so that a partly written file is dropped too.
    m_patchData = dataPath;
    int rv = Workspace().Archive().ExtractToStream(m_patchItem, file.get());
    // release() gives up ownership, so the stream is closed only once. A failed close can mean
    // lost buffered bytes; an earlier error keeps priority.
    if (std::fclose(file.release()) != 0 && rv == UpdateCode::Ok)
        rv = UpdateCode::ShortData;
    if (rv != UpdateCode::Ok)
        UpdateLog("PREPARE PATCH: extracting failed: " + m_patchItem + ", rv: " + std::to_string(rv));
    return rv;
}

int PatchFile::Execute()
{
    UpdateLog("EXECUTE PATCH mFile: " + m_file);
    UpdateLog("EXECUTE PATCH spath: " + m_patchData.string());

    FileHandle patch = Workspace().PatchData().open_with_permissions(m_patchData, "rb", 0);
    if (!patch)
        return UpdateCode::ReadFailed;
    int rv = ReadPatchHeader(patch.get(), m_header);
    if (rv != UpdateCode::Ok)
        return rv;

    // Never through a link: the file to patch must be a file of the tree. Non-blocking, so
    // that a pipe in its place cannot stall the update.
    const int fd = ::open(m_absolute.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    struct stat st {};
    const bool regular = fd >= 0 && ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    if (!regular) {
        // errno tells the reason only when open itself failed; otherwise the log shows EINVAL.
        const int error = fd < 0 ? errno : EINVAL;
        if (fd >= 0)
            ::close(fd);
        UpdateLog("unable to open destination file: " + m_file + ", err: " + std::to_string(error));
        return UpdateCode::ReadFailed;
    }
    // On success the stream owns fd and closes it; on failure fd is still open and has to be
    // closed by hand.
    FileHandle source(::fdopen(fd, "rb"));
    if (!source) {
        const int error = errno;
        ::close(fd);
        UpdateLog("unable to open destination file: " + m_file + ", err: " + std::to_string(error));
        return UpdateCode::ReadFailed;
    }
    // The old content is loaded into m_source before the backup is made and the output is opened
    // under the same name.
    rv = LoadSourceFile(m_absolute, m_header, m_source, source.get());
    source.reset();
    if (rv != UpdateCode::Ok) {
        UpdateLog("LoadSourceFile failed");
        return rv;
    }

    FileOperations& tree = Workspace().Tree();
    rv = tree.backup_create(m_file);
    if (rv != UpdateCode::Ok)
        return rv;

    // The patched file keeps the mode of the file it replaces.
    FileHandle output = tree.open_with_permissions(m_file, "wb+", st.st_mode & 07777);
    if (!output) {
        UpdateLog("unable to create new file: " + m_file + ", err: " + std::to_string(errno));
        return UpdateCode::PatchedFileNotCreated;
    }
    // Sized in advance where the file system allows it, so that a full disk shows at once.
    if (m_header.destLength > 0)
        ::posix_fallocate(::fileno(output.get()), 0, off_t(m_header.destLength));

    rv = ApplyBinaryPatch(m_header, patch.get(), m_source.get(), output.get());
    // The patch stream is closed before its file is removed.
    patch.reset();
    DropPatchData();
    m_source.reset();
    if (std::fclose(output.release()) != 0 && rv == UpdateCode::Ok)
        rv = UpdateCode::PatchWriteFailed;
    return rv;
}

void PatchFile::Finish(int status)
{
    UpdateLog("FINISH PATCH " + m_file);
    UpdateLog("FINISH PATCH status: " + std::to_string(status));
    if (status != UpdateCode::Ok)
        Workspace().Tree().backup_restore(m_file);
    else
        Workspace().Tree().backup_discard(m_file);
}

PatchIfFile::PatchIfFile(UpdateWorkspace& workspace)
    : ConditionalAction(workspace)
{
}
