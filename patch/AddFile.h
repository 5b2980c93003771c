#pragma once

#include "Action.h"
#include "ConditionalAction.h"

#include <filesystem>
#include <string>

// "add": writes the archive item of the path's name to the path, moving an existing file
// to its backup name first. The new file takes the item's mode (flags & 0755; 0644 when
// that is 0). Finishing with a failure deletes the new file and restores the backup.
class KESTPATCH_EXPORT AddFile : public Action
{
public:
    using Action::Action;

    int Parse(std::string_view& line) override;
    int Prepare() override;
    int Execute() override;
    void Finish(int status) override;

private:
    std::string m_file;
    std::filesystem::path m_absolute;
    bool m_added = false;
};

// "add-if": adds only when the test path is present.
class KESTPATCH_EXPORT AddIfFile : public ConditionalAction<AddFile, true>
{
public:
    explicit AddIfFile(UpdateWorkspace& workspace);
};

// "add-if-not": adds only when the test path is absent.
class KESTPATCH_EXPORT AddIfNotFile : public ConditionalAction<AddFile, false>
{
public:
    explicit AddIfNotFile(UpdateWorkspace& workspace);
};
