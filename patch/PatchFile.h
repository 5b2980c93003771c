#pragma once

#include "Action.h"
#include "BinaryPatch.h"
#include "ConditionalAction.h"

#include <filesystem>
#include <memory>
#include <string>

// "patch": Prepare extracts the binary patch (an archive item) into the patch data
// folder; Execute checks the installed file against it, moves the file to its backup
// name and writes the patched file in its place with the old file's mode. The patch data
// file is deleted once applied, or with the action.
class KESTPATCH_EXPORT PatchFile : public Action
{
public:
    using Action::Action;
    ~PatchFile() override;

    int Parse(std::string_view& line) override;
    int Prepare() override;
    int Execute() override;
    void Finish(int status) override;

private:
    void DropPatchData();

    std::string m_patchItem;
    std::string m_file;
    std::filesystem::path m_absolute;
    PatchHeader m_header;
    std::unique_ptr<unsigned char[]> m_source;
    std::filesystem::path m_patchData; // empty once deleted
};

// "patch-if": patches only when the test path is present.
class KESTPATCH_EXPORT PatchIfFile : public ConditionalAction<PatchFile, true>
{
public:
    explicit PatchIfFile(UpdateWorkspace& workspace);
};
