/*
 * Keeps the tasks in the order they were added; each Process call walks them once, dropping the
 * inactive and running the due.
 */
#include "appbase/timescheduler.h"

#include "appbase/schedule.h"
#include "platform/clock.h"

CTimeScheduler* g_TimeScheduler = nullptr;

CTimeScheduler::CTimeScheduler() = default;
CTimeScheduler::~CTimeScheduler() = default;

CSchedule* CTimeScheduler::AddSchedule(std::unique_ptr<CSchedule> task)
{
    if (!task) {
        return nullptr;
    }
    task->SetLastRun(plat::UnixTime());
    m_tasks.push_back(std::move(task));
    return m_tasks.back().get();
}

CSchedule* CTimeScheduler::FindSchedule(int id) const
{
    for (const auto& task : m_tasks) {
        if (task->GetId() == id) {
            return task.get();
        }
    }
    return nullptr;
}

void CTimeScheduler::Process()
{
    // Appending to a list leaves its iterators valid, so a task added during Run is reached in
    // this same pass.
    for (auto it = m_tasks.begin(); it != m_tasks.end();) {
        CSchedule& task = **it;
        if (!task.IsActive()) {
            it = m_tasks.erase(it);
            continue;
        }
        const std::int64_t nowSec = plat::UnixTime();
        if (task.IsDue(nowSec)) {
            // A task that goes inactive here stays findable until the next tick.
            task.Run(nowSec);
        }
        ++it;
    }
}
