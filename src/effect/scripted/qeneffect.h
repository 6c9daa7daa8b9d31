#pragma once

#include "actor/qeneffectbase.h"
#include "effect/effectlimits.h"
#include "effect/primitives/primmaster.h"
#include "resource/strfile.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class CAbleToMakeEffect;
class CEZeffectRes;
class CEffectPrim;
class CMatrix;

// The interpolated state of one clip layer: the key fields from the position on (frame and
// kind unused).
using SStrLayerState = SStrKeyFrame;

// One running scripted effect: each step it runs the recipe of its id, which plays waves,
// launches primitives and steps the id's ".str" clip, drawn as screen quads above its owner.
// The world's object list owns it; its owner lists it by object id (see CQenEffectBase) and
// its primitives by pointer, each telling the other when it goes. Recipe code reads and writes
// the fields freely. Main thread only.
//
// Destruction: the primitives are told first, then the clip is released, then the base tells
// the owner; the owner only unlinks, so the order is not observable.
class CQenEffect : public CQenEffectBase, public IPrimMaster {
public:
    CQenEffect();
    ~CQenEffect() override;
    CQenEffect(const CQenEffect&) = delete;
    CQenEffect& operator=(const CQenEffect&) = delete;
    // Message 44 caps the level at this.
    static constexpr int kMaxLevel = 50;

    // Clip names that failed to load are not asked for again for the rest of the process;
    // this forgets them, for a new install root whose files may hold them (tests).
    static void ForgetFailedClips();

    // Links the owner (the base), then binds the effect to it: duration, launch vector, clip.
    void InitEffect(CAbleToMakeEffect* owner, int effectId, float x, float y, float z) override;
    // The effect's own messages: 14 (SEffectTargetRecord, second a vector), 24, 25, 44, 46, 80,
    // 127 and 143; every other one is ignored.
    std::intptr_t SendMsg(CGameObject* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;
    // The step: the gate, the owner's flag reset, the recipe and the end by duration.
    bool OnProcess() override;
    // Draws the clip's visible layers (never layer 0).
    void Render(const CMatrix& viewMatrix) override;

    // The recipes of ids 300..373 and of ids from 491 on (but 1657); false ends the effect.
    virtual bool ProcessGroup2();
    virtual bool ProcessGroup3();
    virtual int GetDuration() const { return m_duration; }
    virtual void SetDuration(int frames) { m_duration = frames; }

    // The owner, resolved from its object id; null once it left.
    CAbleToMakeEffect* Master() const;

    // A new primitive of a kind at an offset from the effect, listed here and in the world, and
    // made m_curPrim; null (nothing made) without a world and while kMaxLivePrimitives live.
    CEffectPrim* LaunchEffectPrim(int kind, float dx, float dy, float dz);
    // Loads and holds a clip by name. A name that failed once this run is not asked again; a
    // failed load keeps the clip held, a good one releases it first.
    void LoadStrClip(const std::string& name);
    void RestartStrLayer();
    // One step of the clip, anchored at the owner's screen point plus (dx, dy); false without a
    // clip or when it finished and may not restart.
    bool StepStrLayer(float dx, float dy, float dz);
    // The screen anchor becomes the master's projected position plus (dx, dy); unchanged
    // without a camera, a renderer or a master.
    void AnchorAtMaster(float dx, float dy);
    void DrawStrLayer(int layer, const SStrLayerState& state, const CMatrix& viewMatrix);

    // IPrimMaster
    std::array<float, 3> Position() const override { return m_pos; }
    CGameObject* Owner() const override;
    std::array<float, 2> ScreenAnchor() const override { return m_strAnchor; }
    int EffectId() const override { return m_effectId; }
    int FrameCounter() const override { return m_frameCount; }
    int Duration() const override { return GetDuration(); }
    std::array<float, 3> TrackedPoint() const override { return m_launchVec; }
    void SetTrackedPoint(const std::array<float, 3>& point) override { m_launchVec = point; }
    std::uint32_t TrackedPointId(int axis) const override;
    void SetGroundHit() override { m_stateFlag = 1; }
    SColorOverride ColorOverride() const override;
    bool IsForceRender() const override { return CQenEffectBase::IsForceRender(); }
    void OnPrimitiveGone(CEffectPrim& primitive) override;

    std::array<float, 4> m_msgParam {};
    float m_angle = 0;
    float m_angle2 = 0;
    std::array<float, 2> m_strAnchor {};
    int m_effectId = 0;
    int m_repeatCount = 1;
    int m_stateFlag = 0;
    int m_level = 0;
    int m_frameCount = 0;
    int m_duration = 0;
    std::array<float, 3> m_launchVec {};
    // The exact actor id twin of each axis of m_launchVec (0: none), from message 14.
    std::array<std::uint32_t, 3> m_launchAid {};
    std::array<float, 3> m_vecB {};
    std::array<float, 3> m_vecC {};
    std::vector<CEffectPrim*> m_primList;
    CEZeffectRes* m_strRes = nullptr;
    const SStrFile* m_strClip = nullptr;
    // The playback state, shown flag and key of each layer, for as many layers as the clips
    // loaded so far hold (at most kStrLayerSlots): most effects play no clip, and a slot for
    // every possible layer weighed 16 KB an effect.
    std::vector<SStrLayerState> m_layerState;
    int m_strLayersDone = 0;
    int m_strLayersToFinish = 0;
    std::vector<std::uint8_t> m_layerShown;
    std::vector<int> m_layerKey;
    int m_strPlayCount = 0;
    int m_strRepeatMax = 0;
    CEffectPrim* m_curPrim = nullptr;
    std::array<int, 4> m_colorOverride { -1, -1, -1, -1 };
    // The wave names the recipe played in the current step: a routine called many times in
    // one step plays its wave once (emptied before each step's recipe).
    std::vector<std::string> m_wavesThisStep;

private:
    void Init(CAbleToMakeEffect* master, int effectId, const std::array<float, 3>& vector);
    bool RunOwnRecipe();
    void ReleaseClip();
    void DetachPrimitives();
    // The master's projected screen y, 1/w and screen scale: the same for every layer of a
    // frame, so the drawing resolves and projects the master once, not once per quad.
    struct SMasterOnScreen {
        float y = 0;
        float rhw = 0;
        float scale = 0;
    };
    void StepLayer(int layer);
    // Needs a renderer.
    static SMasterOnScreen ProjectMaster(const CAbleToMakeEffect& master, const CMatrix& viewMatrix);
    // One layer's quad; needs a renderer and a clip resource.
    void DrawLayer(const SMasterOnScreen& master, int layer, const SStrLayerState& state);
    static int LayersToFinish(const SStrFile& clip);
    // Gives every layer of the clip its slots.
    void MakeLayerSlots();
};

// A point as a row vector times the matrix's rotation rows, plus its translation.
void TransformPoint(std::array<float, 3>& out, const std::array<float, 3>& p, const CMatrix& m);
