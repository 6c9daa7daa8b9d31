#pragma once

#include "3dlib/bodylayeractor.h"
#include "3dlib/charlayerrules.h"
#include "3dlib/charlayerquad.h"
#include "3dlib/spriterespair.h"

#include <cstdint>
#include <string>

class CActRes;
class CImfRes;
class CMotion;
struct CSprClip;
struct CSprImg;

// Draws one player in the world from its nine layers (body, head, three headgear, weapon,
// glow, shield, garment): picks the layers and their order per draw slot, their frames,
// palettes, offsets and blend flags, and queues each layer quad through the player's
// sprite-quad routines. Headgear and garment layers are ordered by the data scripts and
// queued together at the end. Built on the stack by the player's draw operation for one
// Render call. Main thread only.
class FuncRenderBodyLayer {
public:
    explicit FuncRenderBodyLayer(IBodyLayerActor* actor)
        : m_actor(actor)
    {
    }
    virtual ~FuncRenderBodyLayer() = default;

    // Queues the actor's layers for this frame; nothing without an actor.
    void Render(const CMatrix& view, int mode, std::int8_t variant);
    // Projects the actor and fills the frame's screen place and scales, as Render does first;
    // needs an actor and g_Renderer.
    const SBodyLayerFrame& Project(const CMatrix& view);
    // The layer's sprite and action; false (an invalid pair) when either is missing. The head
    // shows the orc face while bit 11 of the effect state is set.
    bool GetLayerPair(int kind, CSpriteResPair& out) const;
    void DrawLayer(int slot, int kind, const CMotion& motion, const CSpriteResPair& pair, int altAction, int altFrame,
        int useAlt);
    // The image of the clip (possibly of an animated headgear's other motion, which also
    // replaces `clip`) and the layer's offset from its anchors.
    const CSprImg* GetLayerOffset(int kind, const CSprClip*& clip, int clipIndex, const CSpriteResPair& pair,
        const CMotion& motion, int altAction, int altFrame, int useAlt, int& y, int& x);
    // The glow layer's event name (kind 6, an event id other than -1); sound names are emptied.
    static bool GetGlowEvent(int kind, const CActRes& act, int eventId, std::string& name);
    void DrawPrioritizedLayers();

    // What the last Render left: for tests and the actor's bookkeeping.
    const SBodyLayerFrame& Frame() const { return m_frame; }
    int HeadOffsetX() const { return m_headX; }
    int HeadOffsetY() const { return m_headY; }
    bool IsDrawn() const { return m_drawn; }
    const SScreenBox& ScreenBox() const { return m_box; }

private:
    // Without member initializers: the deferred list holds these in place, and a nested
    // record's initializers are not usable before its enclosing class is complete.
    struct SDeferred {
        SCharLayerQuad quad;
        const std::uint32_t* palette;
        int blendFlags;
    };

    int Direction() const;
    // Kinds 2, 3, 4: the headgear slot's view; 8: the garment; other kinds 0.
    int ViewId(int kind) const;
    int BlendFlags(int kind, const SCharLayerQuad& quad) const;
    const std::uint32_t* LayerPalette(int kind, const CSpriteResPair& pair) const;
    void Queue(const SCharLayerQuad& quad, const std::uint32_t* palette, int blendFlags);

    IBodyLayerActor* m_actor;
    SBodyLayerFrame m_frame;
    int m_mode = 0;
    std::int8_t m_variant = 0;
    const CImfRes* m_imf = nullptr;
    int m_headX = 0;
    int m_headY = 0;
    bool m_headDrawn = false;
    bool m_headHidden = false;
    SScreenBox m_box;
    bool m_drawn = false;
    CPriorityLayers<SDeferred> m_deferred;
};
