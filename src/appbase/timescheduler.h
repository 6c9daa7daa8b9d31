#pragma once

#include "nlib/singleton.h"

#include <list>
#include <memory>

class CSchedule;
class CTimeScheduler;
extern CTimeScheduler* g_TimeScheduler;

// The list of timed client tasks, ticked once per frame by the current mode. It owns every
// task added to it and deletes a task on the first tick after the task went inactive (or at
// its own destruction). Main thread only.
class CTimeScheduler : public NSingleton<CTimeScheduler, g_TimeScheduler> {
public:
    CTimeScheduler();
    ~CTimeScheduler();

    // Takes ownership, sets the task's last run to now and appends it; returns the task
    // (null for null). A creator that keeps the id must look it up again each time.
    CSchedule* AddSchedule(std::unique_ptr<CSchedule> task);
    // The first task with that id, or null (it may have finished already).
    CSchedule* FindSchedule(int id) const;
    // One tick: runs every active task that is due, deletes the inactive ones.
    void Process();

    std::size_t Count() const { return m_tasks.size(); }

private:
    std::list<std::unique_ptr<CSchedule>> m_tasks;
};
