/*
 * Ties one update's two folders to its archive, held by reference, so the archive must outlive the
 * workspace.
 */
#include "UpdateWorkspace.h"

namespace fs = std::filesystem;

UpdateWorkspace::UpdateWorkspace(fs::path tree, fs::path patchData, MarReader& archive)
    : m_tree(std::move(tree))
    , m_patchData(std::move(patchData))
    , m_archive(archive)
{
}

fs::path UpdateWorkspace::PatchDataPath(const std::string& path) const
{
    // "bin/a.dll" becomes "bin/a.dll.patch" below the patch data root.
    return m_patchData.root() / (path + ".patch");
}
