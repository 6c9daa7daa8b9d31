/*
 * Loads per-job size factors and effect lists from a Lua script and answers lookups from them.
 * Init runs the script, whose calls reach the row functions here; these check their arguments and
 * pass them to the manager. Later, GetSizeFactor and StartEffects only read the map.
 */
#include "gamedata/championmonstermgr.h"

#include "gamedata/luanumber.h"
#include "gamedata/tablescript.h"

CChampionMonsterMgr* g_ChampionMonsterMgr = nullptr;

namespace {

// AddItem and AddEffect check the same two numbers, the last first.
const char* CheckTwoNumbers(const SRowArgs& args)
{
    return !args.IsNumber(2) ? "2nd argment is must number" : !args.IsNumber(1) ? "1st argment is must number" : nullptr;
}

int AddChampionItem(lua_State* state)
{
    const SRowArgs args(state, 2);
    CChampionMonsterMgr& manager = args.Owner<CChampionMonsterMgr>();
    return TakeRow(state, CheckTwoNumbers(args),
        [&] { manager.AddItem(args.Int(1), LuaNumberToFloat(args.Number(2))); });
}

int AddEffect(lua_State* state)
{
    const SRowArgs args(state, 2);
    CChampionMonsterMgr& manager = args.Owner<CChampionMonsterMgr>();
    return TakeRow(state, CheckTwoNumbers(args), [&] { manager.AddEffect(args.Int(1), args.Int(2)); });
}

constexpr SLuaFunction kChampionRows[] = {
    { "AddItem", &AddChampionItem },
    { "AddEffect", &AddEffect },
};

} // namespace

bool CChampionMonsterMgr::Init()
{
    const STableScript script { "System/monster_size_effect_new.lub", "ChampionMonsterMgr", kChampionRows,
        ETableScriptMessage::ErrorFound };
    return LoadTableScript(script, this);
}

double CChampionMonsterMgr::GetSizeFactor(std::int32_t jobId) const
{
    const auto found = m_entries.find(jobId);
    // The 0.0 means "not listed" and is not a neutral scale, so callers must test for it before
    // multiplying.
    return found != m_entries.end() ? found->second.m_sizeFactor : 0.0;
}

std::int32_t CChampionMonsterMgr::StartEffects(
    std::int32_t jobId, IChampionEffectTarget& actor, std::int32_t ownerId) const
{
    const auto found = m_entries.find(jobId);
    if (found == m_entries.end()) {
        return -1;
    }
    for (const std::int32_t effectId : found->second.m_effects) {
        // Read anew for each effect, so an actor moved by the previous start is followed; both
        // ways of starting get the same place.
        const IChampionEffectTarget::SPosition position = actor.Position();
        if (!actor.CreateRegistryEffect(ownerId, effectId, position)) {
            actor.LaunchEffect(effectId, position);
        }
    }
    // The same value as for an unlisted job, so the result does not tell whether anything started.
    return -1;
}

// The script must call AddItem for a job before its AddEffect rows. Repeated effect ids are kept,
// and such an effect starts once per entry.
void CChampionMonsterMgr::AddEffect(std::int32_t jobId, std::int32_t effectId)
{
    const auto found = m_entries.find(jobId);
    if (found != m_entries.end()) {
        found->second.m_effects.push_back(effectId);
    }
}
