#pragma once

#include "Action.h"

#include <filesystem>
#include <string>

// "remove": moves a file (or a link) to its backup name; finishing discards or restores
// the backup. A path that is already gone is skipped.
class KESTPATCH_EXPORT RemoveFile : public Action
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
    bool m_skip = false;
};
