#pragma once

#include "3dlib/bodylayeractor.h"
#include "actor/renderobject.h"

class CPc;

// A player character as the body-layer drawer sees it: answers the drawer's questions from the
// character's look and hands its clips to the character's sprite routines. Built on the stack
// beside the drawer for one draw; borrows the character. Main thread only.
class CPcBodyLayer final : public IBodyLayerActor {
public:
    explicit CPcBodyLayer(CPc& pc)
        : m_pc(pc)
    {
    }

    std::array<float, 3> Position() const override;
    int Job() const override;
    int DisplayJob() const override;
    int Sex() const override;
    int HairTurn() const override;
    int BaseAction() const override;
    int Action() const override;
    int Frame() const override;
    int HeadgearView(int kind) const override;
    int GarmentView() const override;
    int BodyPalette() const override;
    int HeadPalette() const override;
    std::string BodyPaletteName() const override;
    std::string HeadPaletteName() const override;
    std::string ImfName() const override;
    bool IsWeaponHidden() const override;
    bool IsGarmentLayer() const override;
    bool TracksScreenBox() const override { return true; }
    // The character keeps no effect-state word: the state-only heads never show.
    std::uint32_t EffectState() const override { return 0; }
    int IntSize() const override { return 1; }
    float SizeFactor() const override;
    void SetSizeValue(float value) override;
    float SizeValue() const override;
    std::uint32_t AnimationClockMs() const override;

    CSprRes* GetLayerSprite(int kind) const override;
    CActRes* GetLayerAct(int kind) const override;
    const CMotion* GetLayerMotion(int kind, const CActRes& act, int& altAction, int& altFrame, int& useAlt) override;
    int GetSingleSpriteId() const override;
    void DrawAsSingleSprite(const SBodyLayerFrame& frame) override;
    void DrawGarmentOnTop(int pass, SBodyLayerFrame& frame) override;
    void ApplyStateScale(float& scale) override;
    bool RenderBody(int slot, const SBodyLayerFrame& frame, const CSprClip& clip, const CSprImg& image, int dx, int dy,
        SCharLayerQuad& quad) override;
    void AdjustItemLayerDepth(int kind, SCharLayerQuad& quad) override;
    void AdjustLayerDepth(int kind, SCharLayerQuad& quad) override;
    // The mounted bob belongs to no player rule: the offsets stay.
    void AdjustLayerOffset(int, int&, int&, int&, int&) override { }
    std::intptr_t SendMsg(int message, std::intptr_t value1) override;
    void ApplyLayerEffects(SCharLayerQuad& quad, const CSprClip& clip, int kind, const SBodyLayerFrame& frame,
        const std::uint32_t* palette, int& blendFlags, int dx, int dy) override;
    void DrawSpriteQuad(const SCharLayerQuad& quad, const std::uint32_t* palette, int blendFlags) override;
    void DrawSpriteQuadRotated180(
        const SCharLayerQuad& quad, const std::uint32_t* palette, int blendFlags, float x, float y) override;
    void DrawLayerOverlays(const SCharLayerQuad& quad, const std::uint32_t* palette) override;
    bool IgnoresRidingState(int kind) const override;
    int GetRidingBodyOffset(const CMotion& headMotion) const override;
    void RaiseLayerEvent(std::string_view name) override;
    void UpdateScreenBox(float x, float y, const SScreenBox& box) override;
    void SetOffset(float x, float y) override;
    void SetRenderedThisFrame() override;

    // The anchor of a drawer frame for the character's own clip placement.
    static SBodyAnchor AnchorOf(const SBodyLayerFrame& frame);

private:
    CPc& m_pc;
    // The integer rectangle of the clip RenderBody placed last, for its drawing effects.
    SClipRect m_lastRect;
};
