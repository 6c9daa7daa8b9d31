#pragma once

#include "state/skillfxlink.h"

class CGameActor;
class CGameMode;

// The client state's skill presentation over the running game mode: scripted effects on the
// actors of its world, the game mode's launchers, cells and camera, and the effect sounds.
// Registry effects come from the effect manager (none while it does not exist). A scripted
// effect's handle is its address, valid only during the call that received it, as the link's
// contract says; a registry effect's handle is its serial, looked up again when used. One object, registered at start-up; main thread only.
class CGameSkillFxLink final : public ISkillFxLink {
public:
    // `currentMode` answers the running game mode, or null.
    explicit CGameSkillFxLink(CGameMode* (*currentMode)());

    FxHandle LaunchScriptedEffect(int aid, int effectId) override;
    // Message 14 with the position as the target record (no exact actor ids).
    void SendEffectPosition(FxHandle effect, const SFxPosition& position) override;
    void SendEffectCount(FxHandle effect, std::int64_t count) override;
    bool ShowsScriptedEffect(int aid, int effectId) override;
    int ScriptedEffectFrames(int effectId) override;

    bool IsRegisteredEffect(int effectId) override;
    bool OwnsRegistryEffect(int ownerAid, int effectId) override;
    FxHandle CreateRegistryEffect(const SRegistryEffectRequest& request) override;
    void SetStartDelay(FxHandle effect, int delayMs) override;

    bool HasGameMode() override;
    int OwnPlayerAid() override;
    float ViewAngleDegrees() override;
    void WorldToCell(float x, float z, int& cellX, int& cellY) override;
    SFxPosition CellToWorld(int cellX, int cellY) override;
    float GroundHeight(float x, float z) override;
    void LaunchEffectOnActorPair(int effectId, int sourceAid, int targetAid) override;
    void LaunchDummyEffect(const SFxPosition& at, int effectId, int frames) override;
    void LaunchArrow(const SFxPosition& from, const SFxPosition& to, float speed) override;
    void ShakeScreen() override;

    void PlayWave(std::string_view fileName, const SFxPosition& at) override;

private:
    // The running game mode while it has a world; null otherwise.
    CGameMode* Mode() const;
    // The actor of an account id (the own player included) in the game mode's world.
    CGameActor* Actor(int aid) const;

    CGameMode* (*m_currentMode)();
};
