/*
 * Takes the owned actions through three passes and maps each pass to its own range of the progress
 * bar. Prepare and Execute end at the first code other than Ok or at a raised stop flag and return
 * that code. Finish never ends early, so that each action can discard or restore its backups. The
 * queue does not remember how a pass ended, so the caller has to hand the result to Finish.
 */
#include "ActionQueue.h"

#include "Action.h"
#include "CUpdateManager.h"
#include "UpdateCode.h"
#include "UpdateLog.h"

namespace {

const QString kCancelling = QStringLiteral("取消更新...");
const QString kPreparing = QStringLiteral("准备解压文件中...");
const QString kExecuting = QStringLiteral("正在执行更新...");
const QString kFinishing = QStringLiteral("正在结束更新...请稍候");
const QString kFailed = QStringLiteral("更新失败...");

void Report(const QString& text, int percent)
{
    CUpdateManager::GetInstance()->SetPos(text, percent);
}

} // namespace

ActionQueue::ActionQueue() = default;

ActionQueue::~ActionQueue() = default;

void ActionQueue::Append(std::unique_ptr<Action> action)
{
    m_actions.push_back(std::move(action));
}

int ActionQueue::Percent(int done, int count, int span, int base)
{
    // Step 1 of 4 in Prepare gives 0.25 * 15 + 30 = 33.75, shown as 33. The count must not be 0,
    // as the result would have no int value.
    const float value = static_cast<float>(done) / static_cast<float>(count) * static_cast<float>(span)
                        + static_cast<float>(base);
    return static_cast<int>(value);
}

bool ActionQueue::Cancelled() const
{
    if (!CUpdateManager::GetInstance()->StopUpdateOrNot())
        return false;
    Report(kCancelling, 100);
    return true;
}

int ActionQueue::Prepare()
{
    if (m_actions.empty()) {
        UpdateLog("empty action list");
        return UpdateCode::EmptyActionList;
    }
    const int count = Count();
    for (int i = 0; i < count; ++i) {
        if (Cancelled())
            return UpdateCode::Cancelled;
        const int rv = m_actions[size_t(i)]->Prepare();
        if (rv != UpdateCode::Ok)
            return rv;
        Report(kPreparing, Percent(i + 1, count, 15, 30));
    }
    return UpdateCode::Ok;
}

int ActionQueue::Execute()
{
    int total = 0;
    for (const auto& action : m_actions)
        total += action->ProgressCost();
    int done = 0;
    for (const auto& action : m_actions) {
        // Looked at before and after each action, so that a stop asked for while one
        // action runs keeps every later one from running.
        if (Cancelled())
            return UpdateCode::Cancelled;
        const int rv = action->Execute();
        if (rv != UpdateCode::Ok) {
            UpdateLog("### execution failed");
            return rv;
        }
        // A stop raised while the last action runs still turns the result into Cancelled, although
        // every action has executed.
        if (Cancelled())
            return UpdateCode::Cancelled;
        done += action->ProgressCost();
        // When all actions weigh 0 there is nothing to divide by, so no progress is reported.
        if (total > 0)
            Report(kExecuting, Percent(done, total, 40, 45));
    }
    return UpdateCode::Ok;
}

void ActionQueue::Finish(int status)
{
    const int count = Count();
    for (int i = 0; i < count; ++i) {
        m_actions[size_t(i)]->Finish(status);
        const int percent = Percent(i + 1, count, 15, 85);
        // 100 would say that the run has ended.
        if (percent != 100)
            Report(kFinishing, percent);
    }
    // The stop flag goes before the status, so a cancelled run shows the cancel text and not the
    // failure text.
    if (CUpdateManager::GetInstance()->StopUpdateOrNot())
        Report(kCancelling, 100);
    else if (status != UpdateCode::Ok)
        Report(kFailed, 0);
}
