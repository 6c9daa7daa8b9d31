/*
 * Gives primitives a made-up environment: queries are answered from public fields, while requests
 * such as launches, waves, gauges and shakes are recorded for the test to read and not carried
 * out. Actors sit in one map by account id, and the views by object, of the player and of other
 * actors all go through it. A test therefore has to add an actor before an entry in the owner map
 * or the player's id can give a view.
 */
#pragma once

#include "actor/actorrecords.h"
#include "appbase/soundmgr.h"
#include "effect/primitives/primenv.h"
#include "world/gameobject.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

// The primitives' environment as a table of values: actors by id, owners by object, and the
// launches asked for.
class FakePrimEnv final : public IPrimEnv {
public:
    struct SLaunch {
        std::uint32_t aid;
        int effectId;
        SEffectTargetRecord target;
        // Empty when the launch passed no parameter, which a test can tell apart from a passed {
        // 0, 0, 0 }.
        std::optional<std::array<float, 3>> param;
    };

    bool CameraAngles(float& y, float& p) const override
    {
        y = yaw;
        p = pitch;
        return true;
    }
    std::optional<SPrimActorView> ViewOfActor(std::uint32_t aid) const override { return Find(aid); }
    std::optional<SPrimActorView> ViewOfOtherActor(std::uint32_t aid) const override
    {
        // With ownAid 7, a request for 7 gives nothing even if actor 7 exists, while
        // ViewOfActor(7) returns it.
        return aid == ownAid ? std::nullopt : Find(aid);
    }
    std::optional<SPrimActorView> ViewOf(const CGameObject* object) const override
    {
        const auto it = owners.find(object);
        // Two lookups, object to account id and then id to actor. An object whose id has no actor
        // gives an empty view, just as an unlisted object does.
        return it == owners.end() ? std::nullopt : Find(it->second);
    }
    std::optional<SPrimActorView> PlayerView() const override { return Find(ownAid); }
    float GroundHeight(float, float) const override { return groundHeight; }
    bool IsPartyRuleMap() const override { return partyRuleMap; }
    std::string MapName() const override { return mapName; }
    std::uint32_t OwnAccountId() const override { return ownAid; }
    bool IsOnlinePartyMember(std::uint32_t aid) const override { return party.count(aid) != 0; }
    bool EffectsShown() const override { return effectsShown; }
    bool SimplifiedEffects() const override { return simplified; }
    bool LaunchEffectOnActor(
        std::uint32_t aid, int effectId, const SEffectTargetRecord& target, const std::array<float, 3>* param) override
    {
        // A non-fatal check: the test is marked as failed, but the launch is still recorded and
        // true returned.
        EXPECT_FALSE(inRenderWalk) << "effect " << effectId << " launched while the world is drawn";
        // The parameter is copied, so the record stays readable after the caller's array is gone.
        launches.push_back({ aid, effectId, target, param ? std::optional(*param) : std::nullopt });
        return true;
    }

    std::optional<SPrimStatus> OwnStatus(std::uint32_t statusId) const override
    {
        const auto it = statuses.find(statusId);
        return it == statuses.end() ? std::nullopt : std::optional<SPrimStatus>(it->second);
    }
    void PlaceStatusGauge(std::uint32_t statusId, int x, int y) override { placed.push_back({ statusId, x, y }); }
    void FlushStatusGauges(bool discard) override { flushes.push_back(discard); }
    bool IsPlayerBlind() const override { return blind; }
    void PlayWave(const SWaveRequest& request) override
    {
        // Given in the member order of SWave; both distances are ints, so swapping them would
        // still compile.
        waves.push_back({ std::string(request.waveName), request.x, request.y, request.z, request.maxDistance,
            request.minDistance, request.volumeFactor });
    }

    void ShakeCamera() override { ++shakes; }
    CQenEffectBase* LaunchEffectOnPlayer(int effectId) override
    {
        playerLaunches.push_back(effectId);
        return playerEffect;
    }

    void DrawGroundCellDecal(const CMatrix&, const SGroundCellDecal& decal) override { decals.push_back(decal); }

    // An actor with the id; the view's aid is set to it.
    SPrimActorView& AddActor(std::uint32_t aid)
    {
        // Adding an id twice returns the entry already there with its values. The reference stays
        // valid as more actors are added, since a std::map does not move its elements.
        auto& view = actors[aid];
        view.aid = aid;
        return view;
    }

    float yaw = 0;
    float pitch = 0;
    float groundHeight = 0;
    bool partyRuleMap = false;
    std::string mapName;
    std::uint32_t ownAid = 0;
    std::set<std::uint32_t> party;
    bool effectsShown = true;
    bool simplified = false;
    std::map<std::uint32_t, SPrimActorView> actors;
    std::map<const CGameObject*, std::uint32_t> owners; // owner object -> its account id
    std::vector<SLaunch> launches;
    // Set by a test while it draws, as the world's render walk would be.
    bool inRenderWalk = false;

    struct SPlaced {
        std::uint32_t statusId;
        int x, y;
    };
    struct SWave {
        std::string name;
        float x, y, z;
        int maxDistance, minDistance;
        float volumeFactor;
    };
    std::map<std::uint32_t, SPrimStatus> statuses;
    std::vector<SPlaced> placed;
    std::vector<bool> flushes; // the discard argument of each flush
    bool blind = false;
    std::vector<SWave> waves;
    int shakes = 0;
    std::vector<int> playerLaunches;
    CQenEffectBase* playerEffect = nullptr; // what a launch on the player returns
    std::vector<SGroundCellDecal> decals;

private:
    std::optional<SPrimActorView> Find(std::uint32_t aid) const
    {
        // Unlike the operator[] in AddActor, find inserts nothing, so asking for an unknown id
        // leaves the table as it was. The view handed back is a copy.
        const auto it = actors.find(aid);
        return it == actors.end() ? std::nullopt : std::optional<SPrimActorView>(it->second);
    }
};
