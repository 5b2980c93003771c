#pragma once

#include "kestpatch_export.h"

#include <memory>
#include <vector>

class Action;

// The actions of one update in manifest order; owns them. Prepare, Execute and Finish run
// every action in turn, report progress through CUpdateManager::SigUpdateProgress
// (prepare 30-45, execute 45-85, finish 85-100) and look at the manager's stop flag
// between actions: a raised flag ends Prepare or Execute with -1.
class KESTPATCH_EXPORT ActionQueue
{
public:
    ActionQueue();
    ~ActionQueue();

    ActionQueue(const ActionQueue&) = delete;
    ActionQueue& operator=(const ActionQueue&) = delete;

    void Append(std::unique_ptr<Action> action);
    int Count() const { return int(m_actions.size()); }

    // 7 for an empty queue, else the first failing action's code.
    int Prepare();
    // The first failing action's code; the actions after it do not run.
    int Execute();
    // Every action, including those that never executed, with the result of the run.
    void Finish(int status);

    // Progress of step `done` of `count` within `span` percent from `base`: computed in
    // single precision and truncated, as the progress bar has always been fed.
    static int Percent(int done, int count, int span, int base);

private:
    bool Cancelled() const;

    std::vector<std::unique_ptr<Action>> m_actions;
};
