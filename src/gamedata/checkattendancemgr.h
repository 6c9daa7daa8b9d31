#pragma once

#include "gamedata/loadedsingleton.h"

#include <cstdint>
#include <map>
#include <utility>

class CCheckAttendanceMgr;
extern CCheckAttendanceMgr* g_CheckAttendanceMgr;

// The daily attendance event from "System/CheckAttendance.lub": its period (dates as
// year x 10000 + month x 100 + day, 0 until the script sets them) and the reward item of each
// attendance day. Created, and loaded, by the client state's construction, which also
// destroys it; a failed load leaves no manager. Main thread only.
class CCheckAttendanceMgr : public CLoadedSingleton<CCheckAttendanceMgr, g_CheckAttendanceMgr> {
public:
    class lcReward {
    public:
        lcReward(std::int32_t itemId, std::int32_t count)
            : m_itemId(itemId)
            , m_count(count)
        {
        }
        virtual ~lcReward() = default;

        std::int32_t m_itemId;
        std::int32_t m_count;
    };

    CCheckAttendanceMgr() = default;
    virtual ~CCheckAttendanceMgr() = default;

    // Runs the script, which calls InsertCheckAttendanceConfig and
    // InsertCheckAttendanceReward. False after a box captioned "CCheckAttendanceMgr".
    bool Init();

    // The day's reward as (item id, count); (0, 0) for a day without one.
    std::pair<std::int32_t, std::int32_t> GetReward(std::int32_t day) const;
    std::int32_t StartDate() const { return m_startDate; }
    std::int32_t EndDate() const { return m_endDate; }
    const std::map<std::int32_t, lcReward>& Rewards() const { return m_rewards; }

    // For the row functions. A day keeps its first reward: false when it has one already.
    void SetPeriod(std::int32_t startDate, std::int32_t endDate);
    bool AddReward(std::int32_t day, std::int32_t itemId, std::int32_t count);

private:
    std::int32_t m_startDate = 0;
    std::int32_t m_endDate = 0;
    std::map<std::int32_t, lcReward> m_rewards;
};
