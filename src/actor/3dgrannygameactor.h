#pragma once

#include "actor/gameactor.h"
#include "actor/grannydraw.h"
#include "platform/grannyruntime.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class C3dGrannyModelRes;
class CTexture;

// A monster drawn from a skinned 3-D model instead of sprites: a full actor (movement, states,
// messages, effects) whose body is its model's pose, animated by the action, turned smoothly
// toward its facing and lit by the map's light. The model loads in SetBasicLook; without one
// (this build has no decoder for the model format) it draws nothing but can still be picked.
// Owned by the world's object list; main thread only.
class C3dGrannyGameActor : public CGameActor, private IGrannyMeshHooks {
public:
    static constexpr int kControlCount = 20;
    static constexpr std::size_t kAttackAnimation = 2;
    // Facing changes within this many degrees do not turn the model; larger ones turn it this
    // many degrees per step.
    static constexpr int kTurnDeadZone = 12;
    static constexpr float kTurnStep = 6.0f;
    // Model mode 2 shows the guild's emblem on this mesh, at this size.
    static constexpr int kEmblemMesh = 1;
    static constexpr std::uint32_t kEmblemTextureSize = 24;
    // One job's model starts an effect at one mesh each time it is drawn.
    static constexpr int kMeshEffectJob = 1181;
    static constexpr int kMeshEffectMesh = 28;
    static constexpr int kMeshEffect = 373;
    // Jobs 1181 and 1284 span a wider screen rectangle than the model's default 10.
    static constexpr float kWideScreenBox = 30.0f;

    explicit C3dGrannyGameActor(std::string modelName);
    ~C3dGrannyGameActor() override;

    bool OnProcess() override;
    void Render(const CMatrix& viewMatrix) override;
    // The action picks the animation (0 stand, 1, 2, 3, 4, 5, 11, 12); play mode 1 plays it once.
    void SetMotionDelay(int action, int ignored, int playMode) override;
    void ProcessMotion() override;
    void SetBasicLook(int job, int sex, int flag) override;
    void UpdateWalkFrame() override { }
    int GetAttackMotion() const override { return 0; }
    // Leaves the model's corpse through the game mode.
    void MakeCorpse() override;

    // The animation index of an action.
    static int AnimationOfAction(int action);
    // The smooth turn of one step toward the facing.
    void TurnTowardFacing();

    C3dGrannyModelRes* m_modelRes = nullptr; // one reference held
    // This actor's own instance of the model, so that its animations are its own; owned.
    plat::GrannyModelInstance* m_modelInstance = nullptr;
    std::array<plat::GrannyControl*, kControlCount> m_controls {};
    std::vector<plat::GrannyPnt332> m_meshBuffer;
    std::uint32_t m_clockMs = 0;
    float m_animTime = 0;
    float m_modelYaw = 0;
    std::uint8_t m_modelAlpha = 255;
    std::int32_t m_animIndex = 0;
    std::string m_modelName;
    std::uint8_t m_firstStep = 1;
    // The guild emblem drawn by model mode 2; made on first use, then refreshed from the image.
    std::unique_ptr<CTexture> m_emblemTexture;

private:
    CTexture* OnMesh(int mesh, const std::array<float, 3>& referencePoint) override;
    // The emblem texture refreshed from the current emblem of the actor's guild; null when the
    // guild has no emblem image.
    CTexture* RefreshEmblemTexture();
    // The model clock runs at twice real time (times `factor`); the seconds it moved.
    float AdvanceClock(float factor);
    void StopAnimations();
    // Once the attack animation has played out, the stand animation plays again; true then.
    bool ReturnToStandAfterAttack();
    void ReleaseModel();
    // A fixed pick box around the screen point, so a monster without its model can be targeted.
    void RegisterFallbackPickBox(const CMatrix& viewMatrix);
    // The drawn model's screen rectangle as the pick box; only the anchor when it is off the
    // screen.
    void RegisterModelPickBox(const CMatrix& viewMatrix, const CMatrix& modelMatrix, const std::array<float, 3>& eye);
};
