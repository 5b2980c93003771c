#pragma once

#include "kestpatch_export.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

class UpdateWorkspace;

// One line of an update manifest. An update parses every line into an action, prepares
// all of them (checks only: the tree is not changed), executes them in order (each keeps
// a backup of whatever it replaces or removes) and finishes all of them with the result:
// 0 discards the backups, anything else restores them. Codes are those of UpdateCode.
class KESTPATCH_EXPORT Action
{
public:
    explicit Action(UpdateWorkspace& workspace);
    virtual ~Action();

    Action(const Action&) = delete;
    Action& operator=(const Action&) = delete;

    // Takes the arguments from the rest of the manifest line, which moves past them.
    virtual int Parse(std::string_view& line) = 0;
    virtual int Prepare() = 0;
    virtual int Execute() = 0;
    virtual void Finish(int status) = 0;

    // Weight of the action in the progress of Execute: 1, or 0 for a removal that has
    // nothing to remove.
    int ProgressCost() const { return m_progressCost; }

protected:
    UpdateWorkspace& Workspace() const { return m_workspace; }
    void SetProgressCost(int cost) { m_progressCost = cost; }

    // The absolute form of a manifest path inside the tree, or none when it leads out of it
    // (logged with `operation`).
    std::optional<std::filesystem::path> InTree(const std::string& path, const char* operation) const;

private:
    UpdateWorkspace& m_workspace;
    int m_progressCost = 1;
};

// Whether something, a link included, is at the path: 1 yes, 0 no (nothing there, or a
// parent that is not a folder), -1 the status cannot be read (errno tells why).
KESTPATCH_EXPORT int PathPresence(const std::filesystem::path& path);
