/*
 * Lets the layer drawing work on a player character without knowing CPc: state is read through
 * small getters, and drawing calls are passed back to the character. Nearly all state lives in
 * m_pc; the adapter's own m_lastRect links two steps, being passed to RenderBody and then to
 * ApplyLayerEffects, so these belong together for each layer. Some calls also feed the character's
 * next step, such as the scale used to place the health bar and the sound name left by a layer
 * event.
 */
#include "actor/pcbodylayer.h"

#include "actor/pc.h"

#include "3dlib/actres.h"

std::array<float, 3> CPcBodyLayer::Position() const
{
    return m_pc.m_pos;
}

int CPcBodyLayer::Job() const
{
    return m_pc.m_job;
}

int CPcBodyLayer::DisplayJob() const
{
    return m_pc.GetDisplayJob();
}

int CPcBodyLayer::Sex() const
{
    return m_pc.m_sex;
}

int CPcBodyLayer::HairTurn() const
{
    return m_pc.m_headTurn;
}

int CPcBodyLayer::BaseAction() const
{
    return m_pc.m_baseAction;
}

int CPcBodyLayer::Action() const
{
    return m_pc.m_curAction;
}

// In action kinds 0 and 6 this frame number is normally the head turn, not a running animation.
int CPcBodyLayer::Frame() const
{
    return m_pc.m_curMotion;
}

// Knows the three headgear kinds; any other kind gives 0.
int CPcBodyLayer::HeadgearView(int kind) const
{
    switch (kind) {
    case CPc::kBottom:
        return m_pc.m_bottomAccessory;
    case CPc::kTop:
        return m_pc.m_topAccessory;
    case CPc::kMiddle:
        return m_pc.m_midAccessory;
    default:
        return 0;
    }
}

int CPcBodyLayer::GarmentView() const
{
    return m_pc.m_robe;
}

int CPcBodyLayer::BodyPalette() const
{
    return m_pc.m_usePalette;
}

int CPcBodyLayer::HeadPalette() const
{
    return m_pc.m_headPalette;
}

std::string CPcBodyLayer::BodyPaletteName() const
{
    return m_pc.m_paletteName;
}

std::string CPcBodyLayer::HeadPaletteName() const
{
    return m_pc.m_headPaletteName;
}

std::string CPcBodyLayer::ImfName() const
{
    return m_pc.m_imfName;
}

// Only the value 1 hides the weapon; other riding values leave it visible.
bool CPcBodyLayer::IsWeaponHidden() const
{
    return m_pc.m_riding == 1;
}

bool CPcBodyLayer::IsGarmentLayer() const
{
    return m_pc.m_helmRobe != 0;
}

float CPcBodyLayer::SizeFactor() const
{
    return m_pc.m_scale;
}

// CPc::StepHpBar multiplies its offset by this value, so the health bar follows the size set here.
void CPcBodyLayer::SetSizeValue(float value)
{
    m_pc.m_screenScale = value;
}

float CPcBodyLayer::SizeValue() const
{
    return m_pc.m_screenScale;
}

// A start time, not an elapsed one: the caller subtracts it from the clock. SetAction renews it
// when a new action begins.
std::uint32_t CPcBodyLayer::AnimationClockMs() const
{
    return m_pc.m_actionStartTime;
}

CSprRes* CPcBodyLayer::GetLayerSprite(int kind) const
{
    return m_pc.GetLayerSpr(kind);
}

CActRes* CPcBodyLayer::GetLayerAct(int kind) const
{
    return m_pc.GetLayerAct(kind);
}

// The outputs are filled in either way, and useAlt tells whether the layer's action differs from
// the body's. With the body at 35, a layer action of 35 gives 0 and 83 gives 1. The frame is the
// body's in both cases, and the caller does not own the returned motion.
const CMotion* CPcBodyLayer::GetLayerMotion(int kind, const CActRes& act, int& altAction, int& altFrame, int& useAlt)
{
    const int action = m_pc.GetLayerAction(kind);
    useAlt = action != m_pc.m_curAction ? 1 : 0;
    altAction = action;
    altFrame = m_pc.m_curMotion;
    return &act.GetMotion(action, m_pc.m_curMotion);
}

// CPc treats a value of 1 or more as disguised.
int CPcBodyLayer::GetSingleSpriteId() const
{
    return m_pc.GetDisguiseJob();
}

void CPcBodyLayer::DrawAsSingleSprite(const SBodyLayerFrame& frame)
{
    m_pc.DrawDisguisedBody(frame);
}

void CPcBodyLayer::DrawGarmentOnTop(int pass, SBodyLayerFrame& frame)
{
    m_pc.DrawRobe(pass, frame);
}

void CPcBodyLayer::ApplyStateScale(float& scale)
{
    m_pc.ApplySizeEffects(scale);
}

SBodyAnchor CPcBodyLayer::AnchorOf(const SBodyLayerFrame& frame)
{
    return SBodyAnchor { frame.screenX, frame.screenY, frame.rhw, frame.worldPos[2], 0 };
}

bool CPcBodyLayer::RenderBody(
    int, const SBodyLayerFrame& frame, const CSprClip& clip, const CSprImg& image, int dx, int dy, SCharLayerQuad& quad)
{
    // Naming the class runs CRenderObject's own version, even where CPc overrides it.
    return m_pc.CRenderObject::RenderBody(
        frame.layerCount, frame.screenScale, clip, image, AnchorOf(frame), dx, dy, false, quad, m_lastRect);
}

void CPcBodyLayer::AdjustItemLayerDepth(int kind, SCharLayerQuad& quad)
{
    m_pc.GetAccessoryDepthShift(kind, quad);
}

void CPcBodyLayer::AdjustLayerDepth(int kind, SCharLayerQuad& quad)
{
    m_pc.GetLayerDepthShift(kind, quad);
}

std::intptr_t CPcBodyLayer::SendMsg(int message, std::intptr_t value1)
{
    // Sent without a sender, so cases that compare the sender, such as the detaching disguise
    // mark, do not match.
    return m_pc.SendMsg(nullptr, message, value1, 0, 0, 0);
}

void CPcBodyLayer::ApplyLayerEffects(SCharLayerQuad& quad, const CSprClip&, int kind, const SBodyLayerFrame&,
    const std::uint32_t* palette, int& blendFlags, int, int)
{
    // The flags go through an unsigned copy and back, so that changes made by ApplyClipEffects
    // reach the caller.
    auto flags = std::uint32_t(blendFlags);
    m_pc.ApplyClipEffects(quad, m_lastRect, kind, palette, flags);
    blendFlags = int(flags);
}

void CPcBodyLayer::DrawSpriteQuad(const SCharLayerQuad& quad, const std::uint32_t* palette, int blendFlags)
{
    m_pc.CRenderObject::DrawSpriteQuad(quad, palette, std::uint32_t(blendFlags), 0, 0);
}

void CPcBodyLayer::DrawSpriteQuadRotated180(
    const SCharLayerQuad& quad, const std::uint32_t* palette, int blendFlags, float x, float y)
{
    m_pc.DrawSpriteQuadTurned(quad, palette, std::uint32_t(blendFlags), x, y);
}

void CPcBodyLayer::DrawLayerOverlays(const SCharLayerQuad& quad, const std::uint32_t* palette)
{
    // The effects take a quad they may change; the copy keeps the caller's quad as it was.
    SCharLayerQuad copy = quad;
    m_pc.RenderAfterClipEffects(copy, palette);
}

bool CPcBodyLayer::IgnoresRidingState(int kind) const
{
    return m_pc.IsLayerFreeOfRiding(kind);
}

int CPcBodyLayer::GetRidingBodyOffset(const CMotion& headMotion) const
{
    return m_pc.GetBodyAnchorShift(headMotion);
}

void CPcBodyLayer::RaiseLayerEvent(std::string_view name)
{
    // A glow frame whose event was a wave name (emptied by the layer drawing) leaves a sound
    // still waiting as it is.
    if (!name.empty()) {
        // There is a single slot, so a second name arriving before CPc::OnProcess plays the first
        // replaces it. Longer names are cut to kEventTextBytes - 1 characters.
        m_pc.m_pendingFrameSound = std::string(name.substr(0, kEventTextBytes - 1));
    }
}

void CPcBodyLayer::UpdateScreenBox(float x, float y, const SScreenBox& box)
{
    m_pc.RegisterPickBox(box, x, y);
}

void CPcBodyLayer::SetOffset(float x, float y)
{
    m_pc.SetOffset(x, y);
}

void CPcBodyLayer::SetRenderedThisFrame()
{
    m_pc.m_drawnOnce = 1;
}
