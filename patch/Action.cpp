/*
 * Common ground of the manifest actions, which leave path confinement to the workspace's tree.
 */
#include "Action.h"

#include "UpdateWorkspace.h"

#include <cerrno>
#include <sys/stat.h>

Action::Action(UpdateWorkspace& workspace)
    : m_workspace(workspace)
{
}

Action::~Action() = default;

std::optional<std::filesystem::path> Action::InTree(const std::string& path, const char* operation) const
{
    return m_workspace.Tree().Confine(path, operation);
}

int PathPresence(const std::filesystem::path& path)
{
    // lstat does not follow a final link, so a dangling link counts as present.
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0)
        return 1;
    return errno == ENOENT || errno == ENOTDIR ? 0 : -1;
}
