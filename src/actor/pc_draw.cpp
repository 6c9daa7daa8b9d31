/*
 * Draws a player character and decides, layer by layer, which action it shows and how far its
 * depth is moved. Render settles visibility, trail effects and shadow, then goes through
 * DrawLayersOrOperatorBody to either a body-only path or DrawLayers, which hands this object to
 * the body-layer drawer by way of CPcBodyLayer. The robe and the transformed body have their own
 * clip loops; both work on the projected frame they are given and take their anchor from it. The
 * frame's layer count orders what is drawn, so DrawRobe raises it after drawing.
 */
#include "actor/pc.h"

#include "actor/drawflags.h"
#include "actor/heldresource.h"
#include "actor/isoneof.h"
#include "actor/pcbodylayer.h"

#include "3dlib/actres.h"
#include "3dlib/characterrender.h"
#include "3dlib/charlayerhooks.h"
#include "3dlib/charlayerrules.h"
#include "3dlib/funcrenderbodylayer.h"
#include "3dlib/renderer.h"
#include "3dlib/sprres.h"
#include "gamedata/luabridge.h"
#include "gamedata/msgstringtable.h"
#include "resource/resmgr.h"
#include "state/clientstate.h"
#include "state/optionbits.h"
#include "state/ownstatuslist.h"

#include <algorithm>

namespace {

constexpr std::uint32_t kRobeFlags = 1;
constexpr std::uint32_t kSeeHiddenStatus = 184;
constexpr float kNearCamera = 320.0f;
constexpr float kRobeDepthStep = 6.5e-6f;

bool IsMountedHeadJob(int job)
{
    return IsOneOf(job, { 4046, 4047, 4048, 4225, 4226, 4238, 4239, 4241, 4243, 4244 });
}

bool IsNear()
{
    return GameCameraDistance() < kNearCamera;
}

void Shift(SCharLayerQuad& quad, float bottom, float top)
{
    quad.wBottom += bottom;
    quad.wTop += top;
}

CLuaBridge* Lua()
{
    return g_clientState.m_luaBridge.get();
}

// Whether the robe is drawn after the body for the look and frame; true when the script
// does not answer.
bool IsRobeOnTop(int robe, int sex, int job, int action, int motion)
{
    bool onTop = true;
    CLuaBridge* lua = Lua();
    if (!lua) {
        return onTop;
    }
    if (g_clientState.m_useNewDrawOrder != 0) {
        int unused = 0;
        if (!lua->Call("_New_DrawOnTop", "ddddd>bd", robe, sex, job, action, motion, &onTop, &unused)) {
            // A failed call puts the default back, whatever it may have left in the variable.
            onTop = true;
        }
    } else if (!lua->Call("DrawOnTop", "ddddd>b", robe, sex, job, action, motion, &onTop)) {
        onTop = true;
    }
    return onTop;
}

// The items of the middle head gear that stay on the head of a rider whatever the script says.
constexpr int kRidingFreeMiddleGear[]
    = { 1582, 1656, 1669, 1705, 1715, 1741, 1754, 1756, 1757, 1804, 1812, 1815, 1818 };

} // namespace

void CPc::Render(const CMatrix& viewMatrix)
{
    const auto word = std::uint32_t(m_option);
    if (IsOptionBitSet(word, 14)) {
        LaunchTrailEffect(1);
    }
    if (m_renderFlags & 0x8000) {
        LaunchTrailEffect(2);
    }
    // Counts from 0 to 39 and starts over, advancing even on frames in which nothing is drawn.
    m_trailCycle = std::uint8_t((m_trailCycle + 1) % 40);
    // With this status active, an actor that would otherwise stay undrawn is drawn unless option
    // bit 6 is set; this path returns before the shadow.
    if (g_ownStatusList.IsActive(kSeeHiddenStatus) && !(m_visible && m_bodyVisible) && !IsOptionBit6(word)) {
        SetColor(-1, 0, 0, 0);
        DrawLayers(viewMatrix, 0, 0);
        return;
    }
    if (m_visible) {
        // Action kind 3 casts no shadow, and kind 6 casts one only for a hover job.
        const bool sitting = m_actionKind == 6;
        if ((!sitting && m_actionKind != 3) || (sitting && IsHoverJob(GetDisplayJob()))) {
            DrawShadow(viewMatrix, m_scale);
        }
    }
    if (m_visible && m_bodyVisible) {
        DrawLayersOrOperatorBody(viewMatrix, 0, 0);
        return;
    }
    // An actor that draws nothing still gets its screen position updated, as the drawing paths
    // that project it were skipped.
    UpdateScreenPos(viewMatrix);
}

void CPc::DrawLayersOrOperatorBody(const CMatrix& viewMatrix, int mode, int variant)
{
    if (IsKoreanOperatorAid(std::uint32_t(m_gid))) {
        DrawSecondOperatorBody(viewMatrix);
    } else {
        DrawLayers(viewMatrix, mode, variant);
    }
}

// Draws the clips of the body layer and nothing else. It needs the renderer, and with an empty
// body layer it only records the screen offset.
void CPc::DrawSecondOperatorBody(const CMatrix& viewMatrix)
{
    if (!g_Renderer) {
        return;
    }
    const CActRes* act = m_layerAct[kBody];
    const CSprRes* spr = m_layerSpr[kBody];
    CPcBodyLayer layers(*this);
    FuncRenderBodyLayer drawer(&layers);
    const SBodyLayerFrame& frame = drawer.Project(viewMatrix);
    const SBodyAnchor anchor = CPcBodyLayer::AnchorOf(frame);
    // The box starts inside out, so the first quad that extends it sets all four edges.
    SScreenBox box { 1e9f, 1e9f, -1e9f, -1e9f, frame.rhw };
    bool drawn = false;
    if (act && spr) {
        const std::uint32_t* palette = BodyPalette(*spr);
        for (const CSprClip& clip : act->GetMotion(m_curAction, m_curMotion).clips) {
            const CSprImg* image = clip.imageIndex == -1 ? nullptr : spr->GetImage(clip.kind, clip.imageIndex);
            SCharLayerQuad quad;
            SClipRect rect;
            if (!image
                || !RenderBody(frame.layerCount, frame.screenScale, clip, *image, anchor, 0, 0, false, quad, rect)) {
                continue;
            }
            DrawSpriteQuad(quad, palette, kOpaqueFlags, 0, 0);
            ExtendBox(box, quad);
            drawn = true;
        }
    }
    // The pick box is registered only when a clip was drawn, since the untouched start values
    // describe no area.
    if (drawn) {
        RegisterPickBox(box, frame.screenX, frame.screenY);
    } else {
        SetOffset(frame.screenX, frame.screenY);
    }
}

void CPc::DrawLayers(const CMatrix& viewMatrix, int mode, int variant)
{
    CPcBodyLayer layers(*this);
    FuncRenderBodyLayer drawer(&layers);
    drawer.Render(viewMatrix, mode, std::int8_t(variant));
}

// For the mounted-head jobs, layers 1 to 4 (head and head gears) can take another action than the
// body from action 88 on, unless m_riding is set. Example: action 91 at motion 4 falls in the row
// of 90 and gives 7 for sex 1 and 6 for sex 0; at motion 3, sex 0 finds -1 and keeps 91.
int CPc::GetLayerAction(int layer) const
{
    const int action = m_curAction;
    if (!IsMountedHeadJob(GetDisplayJob()) || m_riding || layer < 1 || layer > 4 || action < 88) {
        return action;
    }
    const int motion = m_curMotion;
    const bool male = m_sex == 1;
    // Per row: the action for motions 3, 4 and 5 (-1 keeps the action) for sex 1, then sex 0.
    struct SRow {
        int first;
        std::array<int, 3> male;
        std::array<int, 3> female;
    };
    static constexpr SRow kRows[] = {
        { 88, { 6, 5, -1 }, { -1, 6, 5 } },
        { 90, { 6, 7, -1 }, { -1, 6, 7 } },
        { 92, { 2, 1, -1 }, { -1, 2, 1 } },
        { 94, { 2, 3, -1 }, { -1, 2, 3 } },
    };
    for (const SRow& row : kRows) {
        if (action == row.first || action == row.first + 1) {
            if (motion < 3 || motion > 5) {
                return action;
            }
            const int chosen = (male ? row.male : row.female)[std::size_t(motion - 3)];
            return chosen < 0 ? action : chosen;
        }
    }
    // Actions 88 to 95 are settled by the rows. From 96 up only motion 1 changes anything: 96 and
    // 97 give 0, 98 and 99 give 6, and higher ones give 2.
    if (motion != 1) {
        return action;
    }
    if (action == 96 || action == 97) {
        return 0;
    }
    if (action == 98 || action == 99) {
        return 6;
    }
    return 2;
}

const CMotion* CPc::GetLayerMotion(int layer, const CActRes& act) const
{
    return &act.GetMotion(GetLayerAction(layer), m_curMotion);
}

// With a near camera the shifts rise from bottom over middle to top gear, which keeps overlapping
// gears at separate depths. Farther away only the top gear is shifted, and only at its upper edge.
void CPc::GetAccessoryDepthShift(int layer, SCharLayerQuad& quad) const
{
    const bool near = IsNear();
    if (layer == kBottom && near) {
        Shift(quad, 2.7e-5f, 2.7e-5f);
    } else if (layer == kTop) {
        if (near) {
            Shift(quad, 4e-5f, 1e-4f);
        } else {
            Shift(quad, 0, 4.5e-5f);
        }
    } else if (layer == kMiddle && near) {
        Shift(quad, 3e-5f, 3e-5f);
    }
}

// The head is shifted only with a near camera, the weapon at any distance; other layers stay as
// they are.
void CPc::GetLayerDepthShift(int layer, SCharLayerQuad& quad) const
{
    if (layer == kHead && IsNear()) {
        Shift(quad, 6e-6f, 6e-6f);
    } else if (layer == kWeapon) {
        Shift(quad, 6e-5f, 6e-5f);
    }
}

// True only while mounted, by m_riding or one of the eight option bits, and in base action 0, 8,
// 16 or 64. The script is asked first; the fixed list then applies to the middle gear alone.
bool CPc::IsLayerFreeOfRiding(int layer) const
{
    const auto word = std::uint32_t(m_option);
    bool mounted = m_riding != 0;
    for (const int bit : { 5, 19, 21, 22, 23, 24, 25, 26 }) {
        mounted = mounted || IsOptionBitSet(word, bit);
    }
    if (!mounted || !IsOneOf(m_baseAction, { 0, 8, 16, 64 })) {
        return false;
    }
    const int item = layer == kTop ? m_topAccessory : layer == kMiddle ? m_midAccessory : m_bottomAccessory;
    if (CCharacterRender::ScriptIgnoresRiding(item)) {
        return true;
    }
    return layer == kMiddle
        && std::ranges::find(kRidingFreeMiddleGear, m_midAccessory) != std::end(kRidingFreeMiddleGear);
}

// The vertical part of the attach offset between the body's current motion and the given head
// motion. It is 0 when the body act cannot be had or the two motions give no offset.
int CPc::GetBodyAnchorShift(const CMotion& headMotion) const
{
    const std::string name
        = g_clientState.GetBodyActName(CClientState::GetBaseJob(GetDisplayJob()), m_sex, m_costume, 0);
    const auto* act = name.empty() ? nullptr : InstanceCResMgr().GetAs<CActRes>(name);
    int dx = 0;
    int dy = 0;
    if (!act || !AttachOffset(act->GetMotion(m_curAction, m_curMotion), headMotion, dx, dy)) {
        return 0;
    }
    return dy;
}

// The draw-order answer must equal the pass, so of the two passes at most one draws the robe. On
// an early return the layer count stays as it was.
void CPc::DrawRobe(int pass, SBodyLayerFrame& frame)
{
    // A robe below 1 includes the initial -1, and a head-gear robe is left to layer 8.
    if (m_robe < 1 || m_helmRobe || (m_curAction >= 64 && m_curAction <= 71)) {
        return;
    }
    const int display = GetDisplayJob();
    const bool newOrder = g_clientState.m_useNewDrawOrder != 0;
    // The older script function is given m_job; the new one gets the display job, or its riding
    // counterpart while mounted.
    const int job = newOrder ? (m_riding ? CClientState::GetRobeJob(display) : display) : m_job;
    const int onTop = IsRobeOnTop(m_robe, m_sex, job, m_curAction, m_curMotion) ? 1 : 0;
    if (onTop != pass || (m_sex == 0 && IsOneOf(display, { 4086, 4087, 4112 }))) {
        return;
    }
    const std::string sprName = g_clientState.GetRobeSprName(display, m_sex, m_robe, m_riding != 0);
    const std::string actName = g_clientState.GetRobeActName(display, m_sex, m_robe, m_riding != 0);
    CResMgr& resources = InstanceCResMgr();
    if (sprName.empty() || actName.empty() || !resources.IsExistFromString(sprName)
        || !resources.IsExistFromString(actName)) {
        return;
    }
    const auto* spr = resources.GetAs<CSprRes>(sprName);
    const auto* act = resources.GetAs<CActRes>(actName);
    if (!spr || !act) {
        return;
    }
    const SBodyAnchor anchor = CPcBodyLayer::AnchorOf(frame);
    const auto alpha = static_cast<std::uint8_t>(g_clientState.GetTransparentItemAlpha(m_robe));
    // The clip is copied because its alpha is overwritten, and the motion belongs to a shared
    // resource.
    for (CSprClip clip : act->GetMotion(m_curAction, m_curMotion).clips) {
        const CSprImg* image = clip.imageIndex == -1 ? nullptr : spr->GetImage(clip.kind, clip.imageIndex);
        clip.alpha = alpha;
        SCharLayerQuad quad;
        SClipRect rect;
        if (!image || !RenderBody(frame.layerCount, frame.screenScale, clip, *image, anchor, 0, 0, false, quad, rect)) {
            continue;
        }
        // At a view latitude of -40 or more the robe is shifted by minus one step, and actions 58
        // to 61 add one step; when both apply they cancel out. Without the latitude hook the first
        // shift is left out.
        if (pass == 0) {
            float latitude = 0;
            const auto viewLatitude = CharLayerHooks().viewLatitude;
            if (viewLatitude && viewLatitude(latitude) && latitude >= -40.0f) {
                Shift(quad, -kRobeDepthStep, -kRobeDepthStep);
            }
            if (m_curAction >= 58 && m_curAction <= 61) {
                Shift(quad, kRobeDepthStep, kRobeDepthStep);
            }
        } else if (g_clientState.IsTopLayer(m_robe)) {
            const float lift = IsNear() ? 2.51e-4f : 1.1e-4f;
            quad.wBottom += lift;
            quad.wTop += lift;
        }
        std::uint32_t flags = kRobeFlags;
        ApplyClipEffects(quad, rect, kRobeLayer, spr->Palette().data(), flags);
        QueueClip(quad, spr->Palette().data(), flags, anchor);
    }
    // The layers after the robe are ordered in front of it.
    ++frame.layerCount;
}

void CPc::DrawDisguisedBody(const SBodyLayerFrame& frame)
{
    const int disguise = GetDisguiseJob();
    const CActRes* act = m_layerAct[kBody];
    const CSprRes* spr = m_layerSpr[kBody];
    if (disguise < 0 || !act || !spr) {
        return;
    }
    int action = m_curAction;
    int motion = m_curMotion;
    if (m_actionKind == 3 || m_actionLocked) {
        // The offset within the action group, such as 3 for action 67 with base 64, is carried
        // over to the monster's own base action. Taking the last motion holds the final pose.
        action = GetMonsterBaseAction(m_actionKind) + (m_curAction - m_baseAction);
        motion = act->GetMotionCount(action) - 1;
    }
    const CMotion* shown = &act->GetMotion(action, motion);
    // An action without clips falls back to action 0, so that the body does not vanish.
    if (shown->clips.empty()) {
        shown = &act->GetMotion(0, m_curMotion);
    }
    const SBodyAnchor anchor = CPcBodyLayer::AnchorOf(frame);
    SScreenBox box { 1e9f, 1e9f, -1e9f, -1e9f, frame.rhw };
    bool drawn = false;
    for (std::size_t i = 0; i < shown->clips.size(); ++i) {
        const CSprClip& clip = shown->clips[i];
        const CSprImg* image = clip.imageIndex == -1 ? nullptr : spr->GetImage(clip.kind, clip.imageIndex);
        SCharLayerQuad quad;
        SClipRect rect;
        // Disguise 1708 orders its clips among themselves by index; for others the clips share the
        // frame's current layer count.
        const int order = disguise == 1708 ? int(i) : frame.layerCount;
        if (!image || !RenderBody(order, frame.screenScale, clip, *image, anchor, 0, 0, false, quad, rect)) {
            continue;
        }
        if (disguise == 1708) {
            if (i == 1 && m_actionKind == 0) {
                Shift(quad, 8e-6f, 8e-5f);
            }
        } else if (GameCameraDistance() <= kNearCamera) {
            Shift(quad, -2.5e-6f, -2.5e-6f);
        }
        std::uint32_t flags = kOpaqueFlags;
        const std::uint32_t* palette = BodyPalette(*spr);
        ApplyClipEffects(quad, rect, kBody, palette, flags);
        QueueClip(quad, palette, flags, anchor);
        ExtendBox(box, quad);
        drawn = true;
    }
    if (drawn) {
        RegisterPickBox(box, frame.screenX, frame.screenY);
    } else {
        SetOffset(frame.screenX, frame.screenY);
    }
}
