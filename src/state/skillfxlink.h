#pragma once

#include "state/actorview.h"

#include <cstdint>
#include <string_view>

// A point of the world as the actors and effects give it: x, height, z.
struct SFxPosition {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};

inline SFxPosition ActorPosition(const SActorView& actor)
{
    return { actor.x, actor.height, actor.z };
}

// An effect the link made, for the messages and the start delay meant for it; 0 when none
// was made. It is valid only during the call that received it.
using FxHandle = std::uintptr_t;

// A registry effect to create: owner and target are account ids (0 for none), the parameter
// -1 unless a skill names one. The reuse flag is always 0.
struct SRegistryEffectRequest {
    int ownerAid = 0;
    int effectId = 0;
    SFxPosition position;
    int targetAid = 0;
    int parameter = -1;
};

// ISkillFxLink is what the client state's skill presentation needs of the effect manager,
// the scripted effects, the game mode and the sound manager, which all sit above it. The
// subsystem that owns the effects registers one at start-up (SClientStateHooks::skillFx);
// without one no skill is shown. Actors are named by account id. Main thread only.
class ISkillFxLink {
public:
    virtual ~ISkillFxLink() = default;

    // The scripted effect `effectId` on the actor (offset 0, parameter 0); 0 when the actor
    // is gone or the effect was not made.
    virtual FxHandle LaunchScriptedEffect(int aid, int effectId) = 0;
    // Message 14 (a position to travel to) and message 44 (a count) to a scripted effect.
    virtual void SendEffectPosition(FxHandle effect, const SFxPosition& position) = 0;
    virtual void SendEffectCount(FxHandle effect, std::int64_t count) = 0;
    // Whether the actor shows the scripted effect now.
    virtual bool ShowsScriptedEffect(int aid, int effectId) = 0;
    // The frame count of a scripted effect in the duration table; -1 for an id outside it.
    virtual int ScriptedEffectFrames(int effectId) = 0;

    // Registry effects: whether the id is one, whether the owner has one of that id now, and
    // a new one (0 when not made) with its start delay.
    virtual bool IsRegisteredEffect(int effectId) = 0;
    virtual bool OwnsRegistryEffect(int ownerAid, int effectId) = 0;
    virtual FxHandle CreateRegistryEffect(const SRegistryEffectRequest& request) = 0;
    virtual void SetStartDelay(FxHandle effect, int delayMs) = 0;

    // The game mode's part. Every operation below does nothing (and the look-ups answer 0)
    // while no game mode runs; HasGameMode tells the caller before it asks.
    virtual bool HasGameMode() = 0;
    // The own player's account id; 0 while the world has no own player.
    virtual int OwnPlayerAid() = 0;
    virtual float ViewAngleDegrees() = 0;
    virtual void WorldToCell(float x, float z, int& cellX, int& cellY) = 0;
    // The centre of a cell, at height 0, and the ground height of the cell-attribute map.
    virtual SFxPosition CellToWorld(int cellX, int cellY) = 0;
    virtual float GroundHeight(float x, float z) = 0;
    virtual void LaunchEffectOnActorPair(int effectId, int sourceAid, int targetAid) = 0;
    virtual void LaunchDummyEffect(const SFxPosition& at, int effectId, int frames) = 0;
    virtual void LaunchArrow(const SFxPosition& from, const SFxPosition& to, float speed) = 0;
    // Message 122: the screen shakes.
    virtual void ShakeScreen() = 0;

    // A sound sample at a position, distances 250 and 40, volume factor 1.
    virtual void PlayWave(std::string_view fileName, const SFxPosition& at) = 0;
};
