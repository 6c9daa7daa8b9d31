/*
 * Turns one player's state into sprite quads for a frame. Render projects the actor, gets a layer
 * kind for each of nine draw slots, and takes each accepted kind through GetLayerPair, the actor's
 * motion lookup and DrawLayer. DrawLayer works out clip, offset, palette and blend flags; it
 * queues body, head, weapon, glow and shield quads at once, while headgear and garment quads wait
 * in m_deferred for DrawPrioritizedLayers. The head's offset and drawn flag are shared state that
 * headgear depends on, so the head's slot has to come first.
 */
#include "3dlib/funcrenderbodylayer.h"

#include "3dlib/actres.h"
#include "3dlib/characterrender.h"
#include "3dlib/charlayerhooks.h"
#include "3dlib/charlayerrules.h"
#include "3dlib/layerkindatslot.h"
#include "3dlib/paletteres.h"
#include "3dlib/renderer.h"
#include "3dlib/screenscales.h"
#include "3dlib/sprres.h"
#include "resource/frameresourcecache.h"
#include "resource/imfres.h"
#include "state/clientstate.h"

#include <algorithm>

namespace {

constexpr std::uint32_t kOrcFaceBit = 1u << 11;
constexpr int kLayerMessage = 120;

bool IsItemLayer(int kind)
{
    return (kind >= 2 && kind <= 4) || kind == 8;
}

// Every player asks for these by name on every frame.
template <class T> T* FrameResource(std::string_view name)
{
    // A static inside the template gives one cache per resource type, shared by all players and
    // built on the first call.
    static CFrameResourceCache<T> cache;
    return cache.Get(name);
}

} // namespace

int FuncRenderBodyLayer::Direction() const
{
    // The direction is the action's distance from its base: base action 32 and action 35 give 3.
    // DrawLayer treats the result as 0 to 7.
    return m_actor->Action() - m_actor->BaseAction();
}

int FuncRenderBodyLayer::ViewId(int kind) const
{
    if (kind >= 2 && kind <= 4) {
        return m_actor->HeadgearView(kind);
    }
    return kind == 8 ? m_actor->GarmentView() : 0;
}

void FuncRenderBodyLayer::Render(const CMatrix& view, int mode, std::int8_t variant)
{
    if (!m_actor || !g_Renderer) {
        return;
    }
    IBodyLayerActor& actor = *m_actor;
    Project(view);
    m_mode = mode;
    m_variant = variant;
    m_headX = 0;
    m_headY = 0;
    m_headDrawn = false;
    // A hidden head still passes through DrawLayer and sets its offset and drawn flag, so headgear
    // keeps its anchor; just the head's own quad is not queued.
    m_headHidden = CClientState::IsSpecialHeadView(actor.HeadgearView(3), actor.HeadgearView(4), actor.HeadgearView(2));
    m_drawn = false;
    m_deferred.Clear();

    // This path needs m_frame, so Project runs before it. It returns ahead of all layer work and
    // of the screen box, offset and rendered-this-frame calls at the end.
    if (actor.GetSingleSpriteId() >= 1) {
        actor.DrawAsSingleSprite(m_frame);
        return;
    }
    actor.DrawGarmentOnTop(0, m_frame);
    m_imf = FrameResource<CImfRes>(actor.ImfName());
    // The box starts inside out so that the first quad on the screen sets all four edges: at 800
    // by 600 it begins as left 800, top 600, right 0, bottom 0.
    m_box = SScreenBox { float(g_Renderer->Width()), float(g_Renderer->Height()), 0, 0, m_frame.rhw };

    const int baseAction = actor.BaseAction();
    const int action = actor.Action();
    const int frame = actor.Frame();
    const std::array<int, 9> kinds = GetLayerKindsBySlot(m_imf, baseAction, action, frame);
    // The remap lives across the whole loop and is fed every slot's kind in order, before any of
    // the skips below.
    CSlotLayerRemap remap;
    for (int slot = 8; slot >= 0; --slot) {
        const int kind = remap.Next(kinds[std::size_t(slot)]);
        if (kind < 0 || kind > 8) {
            continue;
        }
        // These kinds show in battle actions only. The three listed jobs lose kind 7, while a
        // hidden weapon drops kinds 5 and 6 but leaves the shield.
        if (kind >= 5 && kind <= 7) {
            if (!IsBattleAction(action)) {
                continue;
            }
            const int job = actor.DisplayJob();
            if (kind == 7 && (job == 4086 || job == 4087 || job == 4112)) {
                continue;
            }
            if (kind != 7 && actor.IsWeaponHidden()) {
                continue;
            }
        }
        // Headgear is dropped unless the head came out in an earlier, higher-numbered slot,
        // because its position is built on the head's offset.
        if ((kind >= 2 && kind <= 4 && !m_headDrawn) || (kind == 8 && !actor.IsGarmentLayer())) {
            continue;
        }
        CSpriteResPair pair;
        if (!GetLayerPair(kind, pair)) {
            continue;
        }
        const CActRes& act = *pair.Action();
        // Each layer has its own action resource, which may hold fewer actions or motions than the
        // body's, so the actor's indices are checked against this one.
        if (action < 0 || action >= act.GetActionCount() || frame < 0 || frame >= act.GetMotionCount(action)) {
            continue;
        }
        int altAction = 0;
        int altFrame = 0;
        int useAlt = 0;
        const CMotion* motion = actor.GetLayerMotion(kind, act, altAction, altFrame, useAlt);
        if (!motion) {
            continue;
        }
        std::string eventName;
        if (GetGlowEvent(kind, act, motion->eventId, eventName)) {
            actor.RaiseLayerEvent(
                std::string_view(eventName).substr(0, IBodyLayerActor::kEventTextBytes - 1));
        }
        // When an item has a whole multiple of the head's motions, its motion is picked in
        // proportion: with 3 head and 12 item motions, frame 2 takes item motion 2 * 4 = 8. For
        // other counts the motion from GetLayerMotion stays.
        if (IsItemLayer(kind)) {
            const CActRes* headAct = actor.GetLayerAct(1);
            const int h = headAct ? int(headAct->GetAction(action).size()) : 0;
            const int k = int(act.GetAction(action).size());
            if (h > 0 && k > h && k % h == 0) {
                motion = &act.GetMotion(action, frame * (k / h));
            }
        }
        DrawLayer(slot, kind, *motion, pair, altAction, altFrame, useAlt);
    }
    DrawPrioritizedLayers();

    if (m_drawn) {
        actor.UpdateScreenBox(m_frame.screenX, m_frame.screenY, m_box);
    } else {
        actor.SetOffset(m_frame.screenX, m_frame.screenY);
    }
    actor.SetRenderedThisFrame();
}

bool FuncRenderBodyLayer::GetLayerPair(int kind, CSpriteResPair& out) const
{
    out = CSpriteResPair {};
    if (!m_actor || kind < 0 || kind > 8) {
        return false;
    }
    CSprRes* spr = m_actor->GetLayerSprite(kind);
    CActRes* act = m_actor->GetLayerAct(kind);
    if (!spr || !act) {
        return false;
    }
    // The swap comes after the check that the actor's own head resources exist. Headgear offsets
    // still read GetLayerAct(1), so they follow the actor's own head action and not the orc
    // face's.
    if (kind == 1 && (m_actor->EffectState() & kOrcFaceBit) != 0) {
        spr = FrameResource<CSprRes>("이팩트\\orcface.spr");
        act = FrameResource<CActRes>("이팩트\\orcface.act");
    }
    out = CSpriteResPair(spr, act);
    return out.IsValid();
}

bool FuncRenderBodyLayer::GetGlowEvent(int kind, const CActRes& act, int eventId, std::string& name)
{
    name.clear();
    if (kind != 6 || eventId == -1) {
        return false;
    }
    name = act.GetEventName(eventId);
    // The result stays true for a sound name, so Render still raises the event, with empty text.
    if (name.size() >= 4 && name.find(".wav") != std::string::npos) {
        name.clear();
    }
    return true;
}

// A named palette that cannot be loaded falls back to the sprite's own. Deferred entries hold the
// returned raw pointer until they are drained, so the resource behind it must live through the
// whole Render call.
const std::uint32_t* FuncRenderBodyLayer::LayerPalette(int kind, const CSpriteResPair& pair) const
{
    std::string name;
    if (kind == 0 && m_actor->BodyPalette() > 0) {
        name = m_actor->BodyPaletteName();
    } else if (kind == 1 && m_actor->HeadPalette() > 0) {
        name = m_actor->HeadPaletteName();
    }
    if (!name.empty()) {
        if (const auto* palette = FrameResource<CPaletteRes>(name)) {
            return palette->Palette().data();
        }
    }
    return pair.Sprite()->Palette().data();
}

int FuncRenderBodyLayer::BlendFlags(int kind, const SCharLayerQuad& quad) const
{
    if (kind == 2 || kind == 3 || kind == 8) {
        return 1;
    }
    if (kind == 4) {
        return m_actor->HeadgearView(4) == 185 ? 17 : 1;
    }
    // The variants need a colour whose top byte is 0xFF; 0xFEFFFFFF fails the test and gets 257.
    // From DrawLayer, just kinds 0, 1, 5, 6 and 7 get this far.
    if (quad.color >= 0xFF000000u && m_mode == 1) {
        if (m_variant == 1) {
            return kind == 5 ? 5 : 257;
        }
        if (m_variant == 2) {
            return kind <= 1 ? 17 : 257;
        }
    }
    return 257;
}

void FuncRenderBodyLayer::Queue(const SCharLayerQuad& quad, const std::uint32_t* palette, int blendFlags)
{
    if (CClientState::IsSpecialServerMode()) {
        m_actor->DrawSpriteQuadRotated180(quad, palette, blendFlags, m_frame.screenX, m_frame.screenY);
    } else {
        m_actor->DrawSpriteQuad(quad, palette, blendFlags);
    }
}

void FuncRenderBodyLayer::DrawLayer(
    int slot, int kind, const CMotion& motion, const CSpriteResPair& pair, int altAction, int altFrame, int useAlt)
{
    IBodyLayerActor& actor = *m_actor;
    const int clipCount = int(motion.clips.size());
    for (int index = 0; index < clipCount; ++index) {
        // The head uses clip 1 only, kind 7 every clip, the rest clip 0 only. A head motion with a
        // single clip therefore leaves m_headDrawn false, which also drops the headgear.
        if ((kind == 1 && index != 1) || (kind != 1 && kind != 7 && index != 0)) {
            continue;
        }
        const CSprClip* clip = &motion.clips[std::size_t(index)];
        if (clip->imageIndex == -1) {
            continue;
        }
        if (kind == 1) {
            m_headDrawn = true;
        }
        int dx = 0;
        int dy = 0;
        if (CClientState::IsDoramJob(actor.Job())) {
            // Hair turn 1 adds a step and 2 takes one away, wrapping round eight directions: 7 + 1
            // becomes 0, and 0 - 1 becomes 7.
            int direction = Direction() + (actor.HairTurn() == 1 ? 1 : actor.HairTurn() == 2 ? -1 : 0);
            direction = direction < 0 ? 7 : direction > 7 ? 0 : direction;
            int doramX = 0;
            int doramY = 0;
            CCharacterRender::GetDoramOffset(ViewId(kind), direction, actor.Sex(), doramX, doramY);
            dx += doramX;
            dy += doramY;
        }
        int offX = 0;
        int offY = 0;
        // The offsets are passed in the order y, x. The call may point clip at another motion's
        // clip, so the code after it must use clip and not motion.clips[index].
        const CSprImg* image = GetLayerOffset(kind, clip, index, pair, motion, altAction, altFrame, useAlt, offY, offX);
        if (!image) {
            continue;
        }
        dx += offX;
        dy += offY;
        actor.AdjustLayerOffset(kind, dx, dy, m_headX, m_headY);

        SCharLayerQuad quad;
        if (!actor.RenderBody(slot, m_frame, *clip, *image, dx, dy, quad)) {
            continue;
        }
        quad.image = image;
        if (IsItemLayer(kind)) {
            actor.AdjustItemLayerDepth(kind, quad);
        } else {
            actor.AdjustLayerDepth(kind, quad);
        }
        const std::uint32_t* palette = LayerPalette(kind, pair);
        int code = 166;
        actor.SendMsg(kLayerMessage, reinterpret_cast<std::intptr_t>(&code));
        int blendFlags = BlendFlags(kind, quad);
        // Weapons and items do not widen the box. Both horizontal edges go into each comparison,
        // so the result holds even when a quad's left is greater than its right.
        if (kind <= 1 && actor.TracksScreenBox()) {
            m_box.left = std::min({ m_box.left, quad.left, quad.right });
            m_box.top = std::min(m_box.top, quad.top);
            m_box.right = std::max({ m_box.right, quad.left, quad.right });
            m_box.bottom = std::max(m_box.bottom, quad.bottom);
        }
        ++m_frame.layerCount;
        m_drawn = true;
        actor.ApplyLayerEffects(quad, *clip, kind, m_frame, palette, blendFlags, dx, dy);

        if (!IsItemLayer(kind)) {
            if (!(kind == 1 && m_headHidden)) {
                Queue(quad, palette, blendFlags);
            }
            actor.DrawLayerOverlays(quad, palette);
            if (kind == 0) {
                actor.DrawGarmentOnTop(1, m_frame);
            }
            continue;
        }
        const int viewId = ViewId(kind);
        // An item without a view, or with priority -1, is not queued, though it has already
        // counted in layerCount and m_drawn.
        if (viewId <= 0) {
            continue;
        }
        const int priority = CCharacterRender::GetHeadgearPriority(Direction(), kind, viewId);
        if (priority == -1) {
            continue;
        }
        m_deferred.File(priority, SDeferred { quad, palette, blendFlags });
    }
}

const SBodyLayerFrame& FuncRenderBodyLayer::Project(const CMatrix& view)
{
    IBodyLayerActor& actor = *m_actor;
    m_frame = SBodyLayerFrame {};
    m_frame.view = view;
    const std::array<float, 3> pos = actor.Position();
    m_frame.worldPos = view.Apply(pos.data());
    g_Renderer->ProjectPoint(pos.data(), view, m_frame.screenX, m_frame.screenY, m_frame.rhw);
    m_frame.screenScale = g_Renderer->GetScreenScale(m_frame.rhw);
    // The size value is handed over before the job scale is multiplied in: a screen scale of 2.68
    // gives 2.0 for any job. spriteScale reads the actor's size value back, so it has to be
    // computed after this.
    actor.SetSizeValue(m_frame.screenScale / 1.34f);
    actor.ApplyStateScale(m_frame.screenScale);
    m_frame.screenScale *= LayerJobScale(actor.DisplayJob());
    m_frame.spriteScale = actor.SizeValue()
        * (g_screenScales.spriteScale[0] * float(actor.IntSize()) * actor.SizeFactor());
    return m_frame;
}

const CSprImg* FuncRenderBodyLayer::GetLayerOffset(int kind, const CSprClip*& clip, int clipIndex,
    const CSpriteResPair& pair, const CMotion& motion, int altAction, int altFrame, int useAlt, int& y, int& x)
{
    IBodyLayerActor& actor = *m_actor;
    x = 0;
    y = 0;
    const CSprImg* image = pair.Sprite()->GetImage(clip->kind, clip->imageIndex);
    const int action = actor.Action();
    const int frame = actor.Frame();
    if (kind == 1) {
        const CActRes* bodyAct = actor.GetLayerAct(0);
        int dx = 0;
        int dy = 0;
        if (bodyAct && AttachOffset(bodyAct->GetMotion(action, frame), motion, dx, dy)) {
            // Kept for the item layers, which are placed relative to the head. Without an offset
            // from the anchors both keep the 0 that Render gave them.
            m_headX = x = dx;
            m_headY = y = dy;
        }
        return image;
    }
    if (!IsItemLayer(kind)) {
        return image;
    }
    const CActRes* headAct = actor.GetLayerAct(1);
    int shown = 0;
    const CMotion* animated
        = StartItemAnimation(headAct, pair.Action(), action, frame, actor.AnimationClockMs(), shown);
    if (animated && shown != frame) {
        // Clip and image are replaced together, or not at all when the other motion's image is
        // missing, so the two stay matched.
        const CSprClip& next = animated->GetClip(clipIndex);
        if (const CSprImg* nextImage = pair.Sprite()->GetImage(next.kind, next.imageIndex)) {
            clip = &next;
            image = nextImage;
        }
    }
    const CMotion& headMotion = !headAct ? CMotion::EmptyMotion()
        : useAlt == 1                    ? headAct->GetMotion(altAction, altFrame)
                                         : headAct->GetMotion(action, frame);
    int dx = 0;
    int dy = 0;
    if (AttachOffset(headMotion, motion, dx, dy)) {
        x = dx;
        y = dy;
    }
    x += m_headX;
    y += actor.IgnoresRidingState(kind) ? actor.GetRidingBodyOffset(headMotion) : m_headY;
    // The zoom is that of the clip to be drawn, after any animation swap, and the division covers
    // the head's offset as well as the item's own.
    x = DivideByClipScale(x, clip->zoomX);
    y = DivideByClipScale(y, clip->zoomY);
    return image;
}

void FuncRenderBodyLayer::DrawPrioritizedLayers()
{
    // DrawLayer leaves out the overlays of these kinds, so each is drawn here right after its own
    // quad.
    m_deferred.Drain([this](const SDeferred& entry) {
        Queue(entry.quad, entry.palette, entry.blendFlags);
        m_actor->DrawLayerOverlays(entry.quad, entry.palette);
    });
}
