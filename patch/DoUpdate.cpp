#include "DoUpdate.h"

#include "ActionQueue.h"
#include "Action.h"
#include "CUpdateManager.h"
#include "FileOperations.h"
#include "Manifest.h"
#include "MarReader.h"
#include "UpdateCode.h"
#include "UpdateLog.h"
#include "UpdateWorkspace.h"

#include <QFile>

#include <cerrno>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

const char* const kTestManifest = "test.manifest";
const char* const kPreComplete = "precomplete";
const char* const kPatchDataFolder = "patchdata";

void RemoveLeftover(FileOperations& ops, const char* name)
{
    const fs::path path = ops.root() / name;
    if (PathPresence(path) == 0) {
        UpdateLog(std::string("'") + name + "' cannot be removed because it does not exist.");
        return;
    }
    if (ops.ensure_remove(path) != 0)
        UpdateLog(std::string("'") + name + "' removed failed.");
}

void CleanUp(FileOperations& updateFolder, FileOperations& tree)
{
    RemoveLeftover(updateFolder, kTestManifest);
    RemoveLeftover(tree, kPreComplete);
}

void RemovePatchData(FileOperations& updateFolder)
{
    const fs::path patchData = updateFolder.root() / kPatchDataFolder;
    if (PathPresence(patchData) != 0)
        updateFolder.ensure_remove_recursive(patchData, true);
}

bool MakeWorkingFolder(const fs::path& working)
{
    if (::mkdir(working.c_str(), 0700) == 0)
        return true;
    int error = errno;
    struct stat st {};
    if (error == EEXIST) {
        // The copy goes into it: it must be a folder of its own, not a link to one.
        if (::lstat(working.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
            return true;
        error = ENOTDIR;
    }
    UpdateLog("DoUpdate: unable to create the working folder: " + working.string() + ", err: "
              + std::to_string(error));
    return false;
}

int ExtractManifest(MarReader& archive, const fs::path& destination)
{
    const int rv = archive.ExtractToFile("updatev3.manifest", destination);
    if (rv == UpdateCode::Ok)
        return rv;
    return archive.ExtractToFile("updatev2.manifest", destination);
}

int Apply(UpdateWorkspace& workspace, FileOperations& updateFolder, const fs::path& manifest)
{
    MarReader& archive = workspace.Archive();
    int rv = ExtractManifest(archive, manifest);
    if (rv != UpdateCode::Ok) {
        UpdateLog("DoUpdate: error extracting manifest file");
        UpdateLog("---rv=" + std::to_string(rv));
        return rv;
    }
    const auto text = GetManifestContents(manifest);
    if (!text) {
        UpdateLog("DoUpdate: error opening manifest file: " + manifest.string());
        return UpdateCode::ReadFailed;
    }
    ActionQueue queue;
    rv = ParseManifest(*text, workspace, queue);
    if (rv != UpdateCode::Ok)
        return rv;
    rv = queue.Prepare();
    if (rv != UpdateCode::Ok)
        return rv;
    rv = queue.Execute();
    queue.Finish(rv);
    CleanUp(updateFolder, workspace.Tree());
    return rv;
}

} // namespace

int DoUpdate(const fs::path& archive, const fs::path& installation, const fs::path& working)
{
    UpdateLog("RealUpdate path: " + archive.string());
    UpdateLog("RealUpdate InstallDirPath: " + installation.string());
    UpdateLog("RealUpdate WorkingDirPath: " + working.string());

    const QString folder = CUpdateManager::UpdateFolder();
    if (folder.isEmpty()) {
        UpdateLog("DoUpdate: the update folder is not usable");
        return UpdateCode::NoWorkingFolder;
    }
    FileOperations updateFolder(fs::path(QFile::encodeName(folder).toStdString()));
    if (!MakeWorkingFolder(working))
        return UpdateCode::NoWorkingFolder;

    UpdateWorkspace workspace(working, updateFolder.root() / kPatchDataFolder, *MarReader::GetInstance());
    FileOperations& tree = workspace.Tree();
    // Nothing may act on a partial copy: restoring from it would lose files. A closed
    // updater must not wait for a large installation to be copied whole.
    int rv = tree.ensure_copy_recursive(installation, tree.root(),
                                        [] { return CUpdateManager::GetInstance()->StopUpdateOrNot(); });
    if (rv != UpdateCode::Ok) {
        UpdateLog("DoUpdate: copying the installation failed, rv: " + std::to_string(rv));
        return rv;
    }
    // Backups that an earlier update could not delete came along with the copy.
    tree.purge_tobedeleted();
    // Only now, so that the copy's "precomplete" goes as the installation's would.
    CleanUp(updateFolder, tree);
    RemovePatchData(updateFolder);

    rv = workspace.Archive().Open(archive);
    if (rv != UpdateCode::Ok) {
        UpdateLog("DoUpdate: error opening the archive, rv: " + std::to_string(rv));
        return rv;
    }
    rv = Apply(workspace, updateFolder, updateFolder.root() / kTestManifest);
    // The actions, which delete their own patch data files, are gone by now; their folders stay.
    RemovePatchData(updateFolder);
    return rv;
}
