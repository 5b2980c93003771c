#pragma once

#include "Action.h"

#include <filesystem>
#include <string>

// "rmdir": removes a folder once every action has succeeded; by then the actions before
// it have emptied it. A folder that is gone is skipped; one that cannot be removed stays,
// which is no error.
class KESTPATCH_EXPORT RemoveDir : public Action
{
public:
    using Action::Action;

    int Parse(std::string_view& line) override;
    int Prepare() override;
    int Execute() override;
    void Finish(int status) override;

private:
    std::string m_dir; // without its trailing "/"
    std::filesystem::path m_absolute;
    bool m_skip = false;
};
