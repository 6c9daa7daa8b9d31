/*
 * Loads the attendance period and the reward of each day from a Lua script. Init runs the script,
 * and each row function validates its arguments before it changes the manager that owns the load.
 * A day holds one reward, which GetReward looks up afterwards.
 */
#include "gamedata/checkattendancemgr.h"

#include "gamedata/tablescript.h"

CCheckAttendanceMgr* g_CheckAttendanceMgr = nullptr;

namespace {

constexpr SRowCheck kConfigChecks[] = {
    { 1, true, "[InsertCheckAttendanceConfig] argument 1st is must number" },
    { 2, true, "[InsertCheckAttendanceConfig] argument 2nd is must number" },
};
// The item id may be a number or a text holding one.
constexpr SRowCheck kAttendanceRewardChecks[] = {
    { 1, true, "[InsertCheckAttendanceReward] argument 1st is must number" },
    { 2, false, "[InsertCheckAttendanceReward] argument 2nd is must string" },
    { 3, true, "[InsertCheckAttendanceReward] argument 3rd is must number" },
};

int InsertCheckAttendanceConfig(lua_State* state)
{
    const SRowArgs args(state, 2);
    CCheckAttendanceMgr& manager = args.Owner<CCheckAttendanceMgr>();
    return TakeRow(
        state, FirstFailedCheck(args, kConfigChecks), [&] { manager.SetPeriod(args.Int(1), args.Int(2)); });
}

int InsertCheckAttendanceReward(lua_State* state)
{
    const SRowArgs args(state, 3);
    // Leaves before the arguments are converted, so the value checks below only see arguments that
    // passed the type checks.
    if (const char* failure = FirstFailedCheck(args, kAttendanceRewardChecks)) {
        return TakeRow(state, failure, [] {});
    }
    const std::int32_t day = args.Int(1);
    const std::int32_t itemId = args.Int(2);
    const std::int32_t count = args.Int(3);
    // Keeps GetReward clear: an item id of 0 there can only mean a day without a reward. Negative
    // ids pass this test.
    if (itemId == 0) {
        return RefuseRow(state, "[InsertCheckAttendanceReward] Check ItemID : %d", itemId);
    }
    if (count <= 0) {
        return RefuseRow(state, "[InsertCheckAttendanceReward] Check ItemCnt : [%d] %d", itemId, count);
    }
    // Written before the insertion is tried, because the lambda below can only return a pointer.
    // The buffer belongs to this function, so it outlives the TakeRow call that uses the message.
    char taken[kRowMessageBytes];
    std::snprintf(taken, sizeof(taken), "[InsertCheckAttendanceReward] Day %d already exists : %d, %d", day, itemId,
        count);
    CCheckAttendanceMgr& manager = args.Owner<CCheckAttendanceMgr>();
    // Here the change itself can fail: a null result accepts the row, a text refuses it.
    return TakeRow(state, nullptr,
        [&]() -> const char* { return manager.AddReward(day, itemId, count) ? nullptr : taken; });
}

constexpr SLuaFunction kAttendanceRows[] = {
    { "InsertCheckAttendanceConfig", &InsertCheckAttendanceConfig },
    { "InsertCheckAttendanceReward", &InsertCheckAttendanceReward },
};

} // namespace

bool CCheckAttendanceMgr::Init()
{
    const STableScript script { "System/CheckAttendance.lub", "CCheckAttendanceMgr", kAttendanceRows,
        ETableScriptMessage::ErrorColon };
    return LoadTableScript(script, this);
}

std::pair<std::int32_t, std::int32_t> CCheckAttendanceMgr::GetReward(std::int32_t day) const
{
    const auto found = m_rewards.find(day);
    // The pair is item id, then count; 0, 0 stands for a day without a reward.
    return found != m_rewards.end() ? std::pair(found->second.m_itemId, found->second.m_count) : std::pair(0, 0);
}

// A later config row replaces the earlier period; the order of the two dates is not checked.
void CCheckAttendanceMgr::SetPeriod(std::int32_t startDate, std::int32_t endDate)
{
    m_startDate = startDate;
    m_endDate = endDate;
}

bool CCheckAttendanceMgr::AddReward(std::int32_t day, std::int32_t itemId, std::int32_t count)
{
    // try_emplace leaves an existing day untouched, so the first reward wins and the false result
    // lets the row function report the duplicate.
    return m_rewards.try_emplace(day, itemId, count).second;
}
