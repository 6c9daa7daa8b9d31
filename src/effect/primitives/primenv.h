#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

class CGameObject;
class CMatrix;
class CQenEffectBase;
class CTexture;
struct SEffectTargetRecord;
struct SWaveRequest;

// The values of one actor that the primitives read, copied at the moment of the question.
struct SPrimActorView {
    std::uint32_t aid = 0; // account id
    std::array<float, 3> pos {};
    float facingDegrees = 0;
    std::uint8_t stateByte = 0; // the actor's body condition; 0 for a sound body
    std::uint8_t visible = 1;
    std::uint8_t bodyVisible = 1;
    // False for an actor without a sprite, whose cleared visible byte does not hide its effects.
    bool spriteBody = true;
    std::uint32_t option = 0; // the option word (IsOptionBit2: hidden)
    float mountHeight = 0;
};

// One of the own character's statuses as the status icons read it: whether it lasts until the
// server ends it, what is left of it, and the clock that was read (the replay clock during
// playback).
struct SPrimStatus {
    bool lasting = false;
    std::uint32_t remainingMs = 0;
    std::uint32_t nowMs = 0;
};

// A texture laid on one ground cell: the cell `cellOffset` (x, z) cells from the one under the
// world point (x, z), with its colour and the (u, v) of its corners (x0, z0), (x1, z0), (x0,
// z1), (x1, z1). The texture is borrowed for the call.
struct SGroundCellDecal {
    float x = 0;
    float z = 0;
    std::array<int, 2> cellOffset {};
    std::uint32_t argb = 0;
    CTexture* texture = nullptr;
    std::array<float, 8> uv {};
};

// The world, the camera and the settings as the primitives see them: value answers that cannot
// dangle. The defaults here are the answers without a game mode (angles 0, ground 0, no actors,
// no map, requests dropped); the program installs the adapter over the game mode's hosts at
// start-up and tests install a fake. Main thread only.
class IPrimEnv {
public:
    virtual ~IPrimEnv() = default;

    // The camera's yaw and pitch in degrees; false (both 0) without a camera.
    virtual bool CameraAngles(float& yaw, float& pitch) const
    {
        yaw = 0;
        pitch = 0;
        return false;
    }
    // The player for the own account id, else another actor of the world.
    virtual std::optional<SPrimActorView> ViewOfActor(std::uint32_t /*aid*/) const { return std::nullopt; }
    // Other actors only.
    virtual std::optional<SPrimActorView> ViewOfOtherActor(std::uint32_t /*aid*/) const { return std::nullopt; }
    // A known object (a master's owner); nothing for null or an object that is no actor.
    virtual std::optional<SPrimActorView> ViewOf(const CGameObject* /*object*/) const { return std::nullopt; }
    virtual std::optional<SPrimActorView> PlayerView() const { return std::nullopt; }
    // The ground's height (y) at a world point; 0 without a map.
    virtual float GroundHeight(float /*x*/, float /*z*/) const { return 0; }
    // Either of the map's two rule flags that make party members' effects always shown.
    virtual bool IsPartyRuleMap() const { return false; }
    // The current map file name with ".rsw"; empty without a map.
    virtual std::string MapName() const { return {}; }
    virtual std::uint32_t OwnAccountId() const { return 0; }
    virtual bool IsOnlinePartyMember(std::uint32_t /*aid*/) const { return false; }
    // The effects display option and the map's simplified-effects mode.
    virtual bool EffectsShown() const { return true; }
    virtual bool SimplifiedEffects() const { return false; }
    // Starts an effect on an actor and hands it the target record and the parameter triple, or
    // a null pointer for none (AMSG_EFFECT_START); false when the actor or the effect does not
    // exist.
    virtual bool LaunchEffectOnActor(std::uint32_t /*aid*/, int /*effectId*/, const SEffectTargetRecord& /*target*/,
        const std::array<float, 3>* /*param*/)
    {
        return false;
    }

    // The own character's first status of an id; nothing without a game mode or such a status.
    virtual std::optional<SPrimStatus> OwnStatus(std::uint32_t /*statusId*/) const { return std::nullopt; }
    // Lays out the cool-time gauge of a status over its icon at screen point (x, y) and queues it
    // with the world's gauges; nothing when the status has no gauge.
    virtual void PlaceStatusGauge(std::uint32_t /*statusId*/, int /*x*/, int /*y*/) { }
    // Hands the queued world gauges to the renderer, or drops them undrawn when `discard`.
    virtual void FlushStatusGauges(bool /*discard*/) { }
    // Whether the own character is blind.
    virtual bool IsPlayerBlind() const { return false; }
    // Plays an effect's sound (the wave name is only read during the call).
    virtual void PlayWave(const SWaveRequest& /*request*/) { }

    // Asks the game mode for a camera shake; dropped without one.
    virtual void ShakeCamera() { }
    // Starts an effect on the world's player at its own position and returns it, borrowed for
    // this call only; null without a player or when no effect was made.
    virtual CQenEffectBase* LaunchEffectOnPlayer(int /*effectId*/) { return nullptr; }

    // Paints a decal on the game mode's ground through its own cell drawing, so it follows the
    // relief; nothing without a game mode, a world or a ground, or where the ground has no cell.
    virtual void DrawGroundCellDecal(const CMatrix& /*view*/, const SGroundCellDecal& /*decal*/) { }
};

// The environment in use: the installed one, else the neutral answers above. SetPrimEnv
// returns the one it replaced.
IPrimEnv& PrimEnv();
IPrimEnv* SetPrimEnv(IPrimEnv* env);
