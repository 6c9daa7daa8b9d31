#pragma once

#include "nlib/singleton.h"

#include <cstdint>
#include <map>
#include <vector>

// What StartEffects needs of an actor coming into view: its place, the effect manager's
// registry effects and the actor's own effect start. The packet handlers that bring actors
// into view pass an adapter over the actor.
class IChampionEffectTarget {
public:
    struct SPosition {
        float x = 0;
        float y = 0;
        float z = 0;
    };

    virtual ~IChampionEffectTarget() = default;
    virtual SPosition Position() const = 0;
    // Asks the effect manager for registry effect `effectId` of `ownerId` at `position` (the
    // further arguments 0, -1 and 0); false when it made nothing.
    virtual bool CreateRegistryEffect(std::int32_t ownerId, std::int32_t effectId, const SPosition& position) = 0;
    // Starts the effect on the actor itself at `position`.
    virtual void LaunchEffect(std::int32_t effectId, const SPosition& position) = 0;
};

class CChampionMonsterMgr;
extern CChampionMonsterMgr* g_ChampionMonsterMgr;

// The monster kinds (job ids) that "System/monster_size_effect_new.lub" lists, with the factor
// their sprites are scaled by and the effects they get when they come into view. Created and
// loaded by the start-up chain, destroyed at shut-down; never changed after the load. Main
// thread only.
class CChampionMonsterMgr : public NSingleton<CChampionMonsterMgr, g_ChampionMonsterMgr> {
public:
    class lcData {
    public:
        explicit lcData(float sizeFactor)
            : m_sizeFactor(sizeFactor)
        {
        }
        virtual ~lcData() = default;

        float m_sizeFactor;
        std::vector<std::int32_t> m_effects; // in the order the script added them
    };

    CChampionMonsterMgr() = default;
    virtual ~CChampionMonsterMgr() = default;

    // Runs the script, which calls AddItem (job id, size factor) and AddEffect (job id,
    // effect id). False after a box captioned "ChampionMonsterMgr"; entries added before
    // the failure stay.
    bool Init();
    bool Load() { return Init(); }

    bool HasMonster(std::int32_t jobId) const { return m_entries.contains(jobId); }
    // The size factor of a listed job, 0 for any other.
    double GetSizeFactor(std::int32_t jobId) const;
    double GetScale(std::int32_t jobId) const { return GetSizeFactor(jobId); }
    // Starts each effect of a listed job in order: a registry effect of `ownerId` at the
    // actor's place, or, when the effect manager makes none, the actor's own. Always -1.
    std::int32_t StartEffects(std::int32_t jobId, IChampionEffectTarget& actor, std::int32_t ownerId) const;

    // For the row functions: the first entry of a job wins; effects of an unlisted job are lost.
    void AddItem(std::int32_t jobId, float sizeFactor) { m_entries.try_emplace(jobId, sizeFactor); }
    void AddEffect(std::int32_t jobId, std::int32_t effectId);

private:
    std::map<std::int32_t, lcData> m_entries;
};
