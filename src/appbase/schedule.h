#pragma once

#include <cstdint>

// Hands out the ids of timed tasks (one process-wide sequence, so a task's creator can find it
// again) and holds the bounds of the random interval. One static object; main thread only.
class CSchedulerIDAlocator {
public:
    // The next id: 1 for the first task of the process.
    int NextId() { return ++m_lastId; }
    int RandomBaseSec() const { return m_randomBaseSec; }
    int RandomRangeSec() const { return m_randomRangeSec; }

    // Tests: start the sequence over.
    void Reset() { m_lastId = 0; }

private:
    int m_lastId = 0;
    int m_randomBaseSec = 30;
    int m_randomRangeSec = 300;
};

extern CSchedulerIDAlocator g_schedulerIdAlocator;

// One timed client task. The scheduler owns it once added, runs it when due and deletes it on
// the tick after it marked itself inactive. Subclasses decide whether their Run calls this
// one; a subclass that does not keeps its last-run time and stays due on every later tick.
class CSchedule {
public:
    enum RepeatKind { REPEAT_ONCE = 0, REPEAT_INTERVAL = 1, REPEAT_RANDOM = 2 };

    // `id` comes from g_schedulerIdAlocator.NextId(); times are seconds since 1970.
    CSchedule(int id, std::int64_t lastRunSec, int intervalSec, int repeatKind);
    virtual ~CSchedule() = default;

    // Once: the task goes inactive. Repeat: last run = now. Random: a new interval of 30 to
    // 330 seconds, then last run = now.
    virtual void Run(std::int64_t nowSec);

    // Due when the interval is positive and more than that many seconds have passed.
    bool IsDue(std::int64_t nowSec) const;

    int GetId() const { return m_id; }
    bool IsActive() const { return m_active; }
    void SetActive(bool active) { m_active = active; }
    int GetKindCode() const { return m_kindCode; }
    void SetKindCode(int code) { m_kindCode = code; }
    std::int64_t GetLastRun() const { return m_lastRunSec; }
    void SetLastRun(std::int64_t sec) { m_lastRunSec = sec; }
    int GetInterval() const { return m_intervalSec; }
    // Subclasses that count down to a moment choose their next interval themselves.
    void SetInterval(int sec) { m_intervalSec = sec; }

private:
    int m_id;
    std::int64_t m_lastRunSec;
    int m_intervalSec;
    int m_repeatKind;
    bool m_active = true;
    int m_kindCode = 0;
};
