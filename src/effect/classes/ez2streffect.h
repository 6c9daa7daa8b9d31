#pragma once

#include "effect/effect.h"

#include <cstdint>
#include <string>
#include <string_view>

class CEZ2STRParticle;
class CGameActor;

// The effect that plays one effect clip (".str") at a point in the world through one pooled
// clip particle: 403 fixed ids and every hat-effect id. Per id it picks the clip, may pin it
// to its owner's head (hat effects), loops, stays one per owner, plays timed sounds and picks
// its render list. Created and deleted by the effect manager only; main thread only.
class CEZ2STREffect : public CEffect {
public:
    // Hat-effect ids start past this one; Lua tables index them by id - kHatIdBase.
    static constexpr int kHatIdBase = 1658;

    CEZ2STREffect();
    ~CEZ2STREffect() override;

    void SetDrawCallback(DrawCallback callback) override;
    void Init() override;
    void Update() override;
    void Render() override;
    void Release() override;
    bool IsAlive() override;
    void InitSound() override;
    void SetStartPosition(float fraction) override;
    void SetLifeTime(float milliseconds) override;
    void SetRepeatCount(int count) override;
    void SetStartDelay(int milliseconds) override;
    void SetRotation(float degrees) override;
    // Gives the particle back and starts again: id 1412 then plays the new name, every other
    // id its own clip again.
    void SetFileName(std::string_view fileName) override;
    void SetRenderFlags(int flags) override;
    void SetScale(float scale) override;
    void SetAlpha(float alpha) override;
    void SetParam22(float a, float b, float c, bool flag, int value) override;

    // Picks the clip of an id and loads it into the particle; an id without a name loads
    // nothing.
    virtual void LoadEffectFile(CEZ2STRParticle& particle, int effectId);

    // What the data scripts add to a hat effect's head offsets. They are constants of the
    // scripts, so an effect asks once at Init instead of in every step.
    struct SHatAnswers {
        double addedX = 0;
        int addedY = 0;
        bool ignoresRiding = false;
    };
    // The scripts' answers for a hat-effect id; zeros for any other id or a failed call.
    static SHatAnswers AskHatAnswers(int effectId);

    // Moves the particle onto its owner's head for head-pinned ids; false when it did not.
    bool AdjustHatPosition(CEZ2STRParticle& particle);
    static float GetHatOffsetX(int effectId, std::string_view clipName, const SHatAnswers& hat);
    static int GetHatOffsetY(int effectId, const CGameActor& owner, const SHatAnswers& hat);

    // The id sets of the class.
    static bool IsHatEffect(int effectId);
    static bool IsEndless(int effectId);
    static bool IsOnePerOwner(int effectId);
    static bool IsHeadPinned(int effectId);
    static bool IsOwnerBound(int effectId);
    // The fixed clip name of an id; null for ids whose name is built or asked for.
    static const char* FixedClipName(int effectId);

    CEZ2STRParticle* Particle() const { return m_particle; }
    const std::string& FileName() const { return m_fileName; }
    std::uint32_t DarkenColor() const { return m_darkenColor; }

private:
    // Owned while set: given back to its pool by Release and SetFileName.
    CEZ2STRParticle* m_particle = nullptr;
    std::string m_fileName;
    bool m_adjustPosition = false;
    SHatAnswers m_hat;
    std::uint32_t m_darkenColor = 0;
};
