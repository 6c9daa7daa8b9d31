#pragma once

#include "effect/primitives/primenv.h"

// The program's primitive environment: answers from the game mode's actor and effect hosts, the
// world, the camera and the client state, and the neutral answers while there is no game mode.
// One static object installed at start-up; main thread only.
class CPrimEnvAdapter final : public IPrimEnv {
public:
    bool CameraAngles(float& yaw, float& pitch) const override;
    std::optional<SPrimActorView> ViewOfActor(std::uint32_t aid) const override;
    std::optional<SPrimActorView> ViewOfOtherActor(std::uint32_t aid) const override;
    std::optional<SPrimActorView> ViewOf(const CGameObject* object) const override;
    std::optional<SPrimActorView> PlayerView() const override;
    float GroundHeight(float x, float z) const override;
    bool IsPartyRuleMap() const override;
    std::string MapName() const override;
    std::uint32_t OwnAccountId() const override;
    bool IsOnlinePartyMember(std::uint32_t aid) const override;
    bool EffectsShown() const override;
    bool SimplifiedEffects() const override;
    bool LaunchEffectOnActor(
        std::uint32_t aid, int effectId, const SEffectTargetRecord& target, const std::array<float, 3>* param) override;
    std::optional<SPrimStatus> OwnStatus(std::uint32_t statusId) const override;
    void PlaceStatusGauge(std::uint32_t statusId, int x, int y) override;
    void FlushStatusGauges(bool discard) override;
    bool IsPlayerBlind() const override;
    void PlayWave(const SWaveRequest& request) override;
    void ShakeCamera() override;
    CQenEffectBase* LaunchEffectOnPlayer(int effectId) override;
    void DrawGroundCellDecal(const CMatrix& view, const SGroundCellDecal& decal) override;
};
