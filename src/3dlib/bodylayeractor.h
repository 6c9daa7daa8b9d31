#pragma once

#include "3dlib/matrix.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

class CActRes;
class CMotion;
class CSprRes;
struct CSprClip;
struct CSprImg;
struct SCharLayerQuad;

// Where one player is drawn this frame: the view transform, the projected screen position
// with its reciprocal depth, the position in view space, the two scales and the number of
// layer quads queued so far.
struct SBodyLayerFrame {
    CMatrix view;
    float screenX = 0;
    float screenY = 0;
    float rhw = 0;
    std::array<float, 3> worldPos {};
    float screenScale = 0;
    float spriteScale = 0;
    int layerCount = 0;
};

// The smallest and largest screen coordinates of a player's body and head quads.
struct SScreenBox {
    float left = 0;
    float top = 0;
    float right = 0;
    float bottom = 0;
    float rhw = 0;
};

// What the player body layer drawer needs of the player it draws: its look, its layer
// resources and its sprite-quad routines. The player actor implements it; the drawer holds
// it for one call only. Main thread only.
class IBodyLayerActor {
public:
    static constexpr std::size_t kEventTextBytes = 128;

    virtual ~IBodyLayerActor() = default;

    // The look.
    virtual std::array<float, 3> Position() const = 0;
    virtual int Job() const = 0;
    // The job whose body is drawn (a mount or riding body).
    virtual int DisplayJob() const = 0;
    virtual int Sex() const = 0;
    // 1 or 2 turns the head one direction further or back.
    virtual int HairTurn() const = 0;
    virtual int BaseAction() const = 0;
    // The base action plus a direction 0 to 7.
    virtual int Action() const = 0;
    virtual int Frame() const = 0;
    // Headgear view of slot 2, 3 or 4 (2 is the bottom item) and the garment view.
    virtual int HeadgearView(int kind) const = 0;
    virtual int GarmentView() const = 0;
    virtual int BodyPalette() const = 0;
    virtual int HeadPalette() const = 0;
    virtual std::string BodyPaletteName() const = 0;
    virtual std::string HeadPaletteName() const = 0;
    virtual std::string ImfName() const = 0;
    virtual bool IsWeaponHidden() const = 0;
    // The garment is one of the layers; otherwise DrawGarmentOnTop draws it.
    virtual bool IsGarmentLayer() const = 0;
    // Body and head quads widen the screen box.
    virtual bool TracksScreenBox() const = 0;
    virtual std::uint32_t EffectState() const = 0;
    virtual int IntSize() const = 0;
    virtual float SizeFactor() const = 0;
    virtual void SetSizeValue(float value) = 0;
    virtual float SizeValue() const = 0;
    // The clock an animated headgear counts from.
    virtual std::uint32_t AnimationClockMs() const = 0;

    // The layer resources of kinds 0 to 8; null when missing.
    virtual CSprRes* GetLayerSprite(int kind) const = 0;
    virtual CActRes* GetLayerAct(int kind) const = 0;
    // The motion of the layer for the current action and frame. For some mounted jobs the
    // head is placed against another action and frame: then useAlt is set with those.
    virtual const CMotion* GetLayerMotion(int kind, const CActRes& act, int& altAction, int& altFrame, int& useAlt)
        = 0;
    // 1 or more: the actor is drawn as that one sprite instead of layers.
    virtual int GetSingleSpriteId() const = 0;
    virtual void DrawAsSingleSprite(const SBodyLayerFrame& frame) = 0;
    // Pass 0 before the layers, pass 1 after the body.
    virtual void DrawGarmentOnTop(int pass, SBodyLayerFrame& frame) = 0;
    // Shrinks or grows the screen scale for the effect states that do so.
    virtual void ApplyStateScale(float& scale) = 0;
    // Fills the layer's screen quad; false when it is not visible.
    virtual bool RenderBody(int slot, const SBodyLayerFrame& frame, const CSprClip& clip, const CSprImg& image,
        int dx, int dy, SCharLayerQuad& quad) = 0;
    virtual void AdjustItemLayerDepth(int kind, SCharLayerQuad& quad) = 0;
    virtual void AdjustLayerDepth(int kind, SCharLayerQuad& quad) = 0;
    // The mounted bob: may move the offsets (the head also the head offsets).
    virtual void AdjustLayerOffset(int kind, int& dx, int& dy, int& headX, int& headY) = 0;
    virtual std::intptr_t SendMsg(int message, std::intptr_t value1) = 0;
    // May move the quad and change its blend flags before it is queued.
    virtual void ApplyLayerEffects(SCharLayerQuad& quad, const CSprClip& clip, int kind,
        const SBodyLayerFrame& frame, const std::uint32_t* palette, int& blendFlags, int dx, int dy) = 0;
    virtual void DrawSpriteQuad(const SCharLayerQuad& quad, const std::uint32_t* palette, int blendFlags) = 0;
    // The same turned by 180 degrees around (x, y).
    virtual void DrawSpriteQuadRotated180(
        const SCharLayerQuad& quad, const std::uint32_t* palette, int blendFlags, float x, float y)
        = 0;
    virtual void DrawLayerOverlays(const SCharLayerQuad& quad, const std::uint32_t* palette) = 0;
    virtual bool IgnoresRidingState(int kind) const = 0;
    // The riding body's anchor y less the head motion's, 0 when unavailable.
    virtual int GetRidingBodyOffset(const CMotion& headMotion) const = 0;
    // A glow layer's event: the pending-event flag and, unless the name is empty, the event
    // text (at most kEventTextBytes - 1 bytes).
    virtual void RaiseLayerEvent(std::string_view name) = 0;
    virtual void UpdateScreenBox(float x, float y, const SScreenBox& box) = 0;
    virtual void SetOffset(float x, float y) = 0;
    virtual void SetRenderedThisFrame() = 0;
};
