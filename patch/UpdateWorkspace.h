#pragma once

#include "FileOperations.h"
#include "kestpatch_export.h"

#include <filesystem>
#include <string>

class MarReader;

// What the actions of one update work with: the tree being built (a copy of the
// installation, never the installation itself), a private folder for the patch data that
// the archive carries, and the open archive. Every manifest path is relative to the tree.
class KESTPATCH_EXPORT UpdateWorkspace
{
public:
    UpdateWorkspace(std::filesystem::path tree, std::filesystem::path patchData, MarReader& archive);

    UpdateWorkspace(const UpdateWorkspace&) = delete;
    UpdateWorkspace& operator=(const UpdateWorkspace&) = delete;

    // Confined to the tree being built.
    FileOperations& Tree() { return m_tree; }
    // Confined to the patch data folder.
    FileOperations& PatchData() { return m_patchData; }
    MarReader& Archive() { return m_archive; }

    // Where the patch for the manifest path is kept between Prepare and Execute.
    std::filesystem::path PatchDataPath(const std::string& path) const;

private:
    FileOperations m_tree;
    FileOperations m_patchData;
    MarReader& m_archive;
};
