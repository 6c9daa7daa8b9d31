/*
 * Builds the quads of one character, either for a flat list (RenderToList) or for the world
 * (RenderToWorld). Both fill an SCompose with the view, screen position and scale and hand it to
 * Compose, which adds the shadow, robe, body and head, and after them the headgear filed by
 * priority. Resources and the layer plan are kept in m_look and reused until something they depend
 * on changes, so LookResources has to run before Robe, Shadow and LayerPlan, which work on what it
 * keeps. Depth is stored as a reciprocal: a larger value is nearer to the camera.
 */
#include "3dlib/characterrender.h"

#include "3dlib/actres.h"
#include "3dlib/charlayerhooks.h"
#include "3dlib/charlayerrules.h"
#include "3dlib/layerkindatslot.h"
#include "3dlib/paletteres.h"
#include "3dlib/renderer.h"
#include "3dlib/screenscales.h"
#include "3dlib/spritequadprim.h"
#include "3dlib/sprres.h"
#include "3dlib/texture.h"
#include "3dlib/trigtables.h"
#include "3dlib/uiresourcemgr.h"
#include "platform/clock.h"
#include "gamedata/luaanswercache.h"
#include "gamedata/luabridge.h"
#include "resource/floattoint.h"
#include "resource/imfres.h"
#include "resource/resmgr.h"
#include "state/clientstate.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

constexpr int kActExt = 0;
constexpr int kSprExt = 1;
constexpr std::uint32_t kBodyFlags = 0x101;
constexpr std::uint32_t kShadowFlags = 0x101;
constexpr std::uint32_t kItemFlags = 1;
constexpr float kRobeDepthStep = 0.0000065f;
// How often a composer stamps the last use of its kept resources: about once a second at the
// frame rate, far below the resource manager's idle limit.
constexpr int kRendersPerStamp = 60;
constexpr float kDegrees = 3.141592f / 180.0f;
constexpr const char* kLayerTable = "TB_Layer_Priority";
constexpr int kRidingIgnoredGear[]
    = { 1582, 1656, 1669, 1705, 1715, 1741, 1754, 1756, 1757, 1804, 1812, 1815, 1818 };

CLuaBridge* Lua()
{
    return g_clientState.m_luaBridge.get();
}

template <class T> T* Resource(const std::string& name)
{
    return name.empty() ? nullptr : InstanceCResMgr().GetAs<T>(name);
}

// The result is a divisor in BuildLayerQuad, so a scale that is zero or negative is replaced by
// 1.34.
float TextScale()
{
    return g_screenScales.textScale > 0 ? g_screenScales.textScale : 1.34f;
}

// Takes the two x values in either order, since a mirrored quad has its left greater than its
// right. A quad that just touches an edge, such as bottom = 0, counts as off screen.
bool IsOffScreen(float top, float bottom, float x0, float x1)
{
    const float width = float(g_Renderer->Width());
    const float height = float(g_Renderer->Height());
    return top >= height || bottom <= 0 || std::min(x0, x1) >= width || std::max(x0, x1) <= 0;
}

// Packs as 0xAARRGGBB: alpha 255, red 16, green 32 and blue 48 give 0xFF102030.
std::uint32_t ClipColor(const CSprClip& clip)
{
    return std::uint32_t(clip.alpha) << 24 | std::uint32_t(clip.red) << 16 | std::uint32_t(clip.green) << 8
        | clip.blue;
}

const std::uint32_t* OwnPalette(const CSprRes* spr)
{
    return spr ? spr->Palette().data() : nullptr;
}

} // namespace

CCharacterRender::CCharacterRender(int width, int height)
    : m_width(width)
    , m_height(height)
{
}

void CCharacterRender::SetRobe(int robe)
{
    m_robe = robe;
    m_robeIsHelm = IsHelmRobe(robe, m_robeIsHelm != 0) ? 1 : 0;
}

bool CCharacterRender::IsHelmRobe(int robe, bool preset)
{
    bool helm = preset;
    if (CLuaBridge* lua = Lua()) {
        lua->CallTableFunc(kLayerTable, "IsHelmRobe", "d>b", robe, &helm);
    }
    return helm;
}

// The cache is static and so shared by all composers; its key must list each value the script
// answer depends on, including which of the two script functions is asked. Without a bridge the
// robe is on top.
bool CCharacterRender::IsRobeOnTop() const
{
    static CLuaAnswerCache<6, bool> answers;
    CLuaBridge* lua = Lua();
    const bool newOrder = g_clientState.m_useNewDrawOrder != 0;
    return answers.Get(lua, { newOrder ? 1 : 0, m_robe, m_sex, m_job, m_action, m_motion }, [&] {
        bool onTop = true;
        if (!lua) {
            return onTop;
        }
        if (newOrder) {
            int unused = 0;
            lua->Call("_New_DrawOnTop", "ddddd>bd", m_robe, m_sex, m_job, m_action, m_motion, &onTop, &unused);
        } else {
            lua->Call("DrawOnTop", "ddddd>b", m_robe, m_sex, m_job, m_action, m_motion, &onTop);
        }
        return onTop;
    });
}

void CCharacterRender::GetDoramOffset(int id, int direction, int sex, int& x, int& y)
{
    static CLuaAnswerCache<3, std::array<int, 2>> answers;
    CLuaBridge* lua = Lua();
    const std::array<int, 2> offset = answers.Get(lua, { id, direction, sex }, [&] {
        std::array<int, 2> d {};
        if (lua) {
            lua->Call("OffsetItemPos_GetOffsetForDoram", "ddd>dd", id, direction, sex, &d[0], &d[1]);
        }
        return d;
    });
    x = offset[0];
    y = offset[1];
}

// Gives -1 without a bridge, the value for which DrawLayer leaves the headgear out.
int CCharacterRender::GetHeadgearPriority(int direction, int layer, int id)
{
    static CLuaAnswerCache<3, int> answers;
    CLuaBridge* lua = Lua();
    return answers.Get(lua, { direction, layer, id }, [&] {
        int priority = -1;
        if (lua) {
            lua->Call("GetLayerPriority", "ddd>d", direction, layer, id, &priority);
        }
        return priority;
    });
}

// Maps the character's motion to the gear's own motions. When the gear has a whole multiple of the
// head's motions the index is stretched: with 3 head and 6 gear motions, motion 2 becomes 2 * (6 /
// 3) = 4; otherwise it is unchanged. If `clip` is given, `image` must be too; for animated gear
// both may be replaced by those of the animation's motion, while the returned index stays the
// unanimated one.
int CCharacterRender::GetHeadgearMotion(const CActRes& headAct, const CActRes& gearAct, const CSprRes* gearSpr,
    int clipIndex, const CSprClip** clip, const CSprImg** image) const
{
    const int headCount = headAct.GetMotionCount(m_action);
    const int itemCount = gearAct.GetMotionCount(m_action);
    int shownIndex = m_motion;
    if (headCount >= 1 && headCount < itemCount && itemCount % headCount == 0) {
        shownIndex = m_motion * (itemCount / headCount);
    }
    if (!clip || !CClientState::IsItemAnimated(headCount, itemCount)) {
        return shownIndex;
    }
    // The animation counts from clock 0, as the window variant has always done.
    int shown = 0;
    const CMotion* animated = StartItemAnimation(&headAct, &gearAct, m_action, m_motion, 0, shown);
    if (animated && shown != m_motion) {
        const CSprClip& next = animated->GetClip(clipIndex);
        *clip = &next;
        if (next.imageIndex != -1 && gearSpr) {
            if (const CSprImg* nextImage = gearSpr->GetImage(next.kind, next.imageIndex)) {
                *image = nextImage;
            }
        }
    }
    return shownIndex;
}

bool CCharacterRender::IsIgnoredRidingState(int layer) const
{
    return IgnoresRidingState(layer, ScriptIgnoresRiding);
}

bool CCharacterRender::ScriptIgnoresRiding(int id)
{
    static CLuaAnswerCache<1, bool> answers;
    CLuaBridge* lua = Lua();
    return answers.Get(lua, { id }, [&] {
        bool answer = false;
        if (lua) {
            lua->CallTableFunc(kLayerTable, "IsIgnoredRidingState", "d>b", id, &answer);
        }
        return answer;
    });
}

// Only the action groups starting at 0, 8, 16 and 64 can ignore riding: action 19 gives 19 - 3 =
// 16 and goes on, action 35 gives 32 and is refused. The script is asked through `askScripts` so
// that LayerOffset can pass a version that keeps the answer with the look. For layer 4 the
// built-in list can also say yes, though in group 64 just for action 64 itself.
template <class Ask>
bool CCharacterRender::IgnoresRidingState(int layer, Ask&& askScripts) const
{
    const int group = m_action - m_action % 8;
    if (group != 0 && group != 8 && group != 16 && group != 64) {
        return false;
    }
    const int id = layer == 3 ? m_accessory[1] : layer == 4 ? m_accessory[2] : m_accessory[0];
    if (askScripts(id)) {
        return true;
    }
    return layer == 4 && IsRidingIgnoredGear(m_accessory[2]) && (group != 64 || m_action == 64);
}

bool CCharacterRender::IsRidingIgnoredGear(int id)
{
    return std::ranges::find(kRidingIgnoredGear, id) != std::end(kRidingIgnoredGear);
}

// Keeps the answer per layer and direction. The id is not part of the index because the look fixes
// it, and a new look empties the table. A negative action gives a negative remainder, which cannot
// index the table, so that case asks directly.
int CCharacterRender::LookPriority(int layer, int id)
{
    const int direction = m_action % 8;
    if (direction < 0) {
        return GetHeadgearPriority(direction, layer, id);
    }
    std::optional<int>& kept = m_look.priorities[std::size_t(layer)][std::size_t(direction)];
    if (!kept) {
        kept = GetHeadgearPriority(direction, layer, id);
    }
    return *kept;
}

// Places the head on the body of the base job instead of the drawn body and returns just the
// vertical part, which LayerOffset uses in place of the remembered head height. Gives 0 when the
// body's actions or the attach offset are not available.
int CCharacterRender::GetUnmountedHeadOffsetY(const CMotion& headMotion) const
{
    if (!g_UIResourceMgr) {
        return 0;
    }
    const CActRes* act
        = Resource<CActRes>(g_UIResourceMgr->GetBodyName(kActExt, LayerBaseJob(m_job), m_sex, m_costume));
    int dx = 0;
    int dy = 0;
    if (!act || !AttachOffset(act->GetMotion(m_action, m_motion), headMotion, dx, dy)) {
        return 0;
    }
    return dy;
}

// Scales a clip around the screen point (sx, sy) and gives the quad its depth. With scale and zoom
// 1, clip.x = -10, offX = 4, a 20-wide image and sx = 100, the x range is 94 to 114, so left is 94
// and right 115; mirrored, left is 114 and right 95, which flips the picture without touching the
// texture coordinates. `out` is written only when the quad is on screen.
bool CCharacterRender::BuildLayerQuad(int count, float scale, const CSprClip& clip, float sx, float sy,
    const std::array<float, 3>& viewPos, const CSprImg& image, int offX, int offY, SCharLayerQuad& out) const
{
    const float kx = clip.zoomX * scale;
    const float ky = clip.zoomY * scale;
    const float top = float(clip.y + offY) * ky + sy;
    const float bottom = float(image.FullHeight() + clip.y + offY) * ky + sy + 1;
    const float nearX = float(clip.x + offX) * kx + sx;
    const float farX = float(image.FullWidth() + clip.x + offX) * kx + sx;
    const bool mirrored = (clip.mirror & 1) != 0;
    const float left = mirrored ? farX : nearX;
    const float right = mirrored ? nearX + 1 : farX + 1;
    if (IsOffScreen(top, bottom, left, right)) {
        return false;
    }
    // The layers of a character overlap, so the draw count sets them apart: the first gets 3 depth
    // steps, the third 5, plus a part that follows the scale.
    const float bias = float(count + 3) * g_screenScales.layerDepthStep
        + scale / TextScale() * g_screenScales.scaleDepthStep;
    const float slope = g_screenScales.spriteScale[0];
    out = SCharLayerQuad {};
    out.top = top;
    out.left = left;
    out.bottom = bottom;
    out.right = right;
    out.wBottom = 1.0f / ((bottom - sy) * slope + viewPos[2]) + bias;
    out.wTop = 1.0f / ((top - sy) * slope + viewPos[2]) + bias;
    out.color = ClipColor(clip);
    out.angle = float(clip.angle);
    out.image = &image;
    return true;
}

// The body is left alone and just the head is shifted against it: nearer to the camera within a
// distance of 320, or further away when m_accessory[1] is 1095, by more when closer than 32.
void CCharacterRender::BiasBodyHeadDepth(int layer, SCharLayerQuad& quad) const
{
    if (layer != kHead) {
        return;
    }
    const float distance = GameCameraDistance();
    float bias = 0;
    if (m_accessory[1] == 1095) {
        bias = distance < 32 ? -0.000008f : -0.0000005f;
    } else if (distance < 320) {
        bias = 0.000025f;
    }
    quad.wBottom += bias;
    quad.wTop += bias;
}

// Layer 3 is the one that is also shifted at a distance of 320 and beyond, and there only at its
// top edge. A robe worn as headgear matches no case and keeps its depth.
void CCharacterRender::BiasHeadgearDepth(int layer, SCharLayerQuad& quad) const
{
    const bool near = GameCameraDistance() < 320;
    float bottom = 0;
    float top = 0;
    if (layer == 2 && near) {
        bottom = top = 0.000027f;
    } else if (layer == 3) {
        bottom = near ? 0.00004f : 0.0f;
        top = near ? 0.0001f : 0.000045f;
    } else if (layer == 4 && near) {
        bottom = top = 0.00003f;
    }
    quad.wBottom += bottom;
    quad.wTop += top;
}

SQuadPrim* CCharacterRender::MakePrimitive(const SCharLayerQuad& quad, const std::uint32_t* palette, int blend) const
{
    if (!g_Renderer || !quad.image) {
        return nullptr;
    }
    const CSprImg& image = *quad.image;
    CTexture* texture = image.texture.get();
    SSpriteTexCoords uv;
    if (texture) {
        // The image may fill only part of its texture: 24 pixels in a 32-wide texture end at 0.75.
        // The minimum of 1 prevents a division by zero.
        uv.right = float(image.image.width) / float(std::max<std::uint32_t>(texture->Width(), 1));
        uv.bottom = float(image.image.height) / float(std::max<std::uint32_t>(texture->Height(), 1));
    } else {
        texture = g_Renderer->SpriteTexture(&image.image, palette, uv);
    }
    if (!texture) {
        return nullptr;
    }
    std::array<float, 4> xs { quad.left, quad.right, quad.left, quad.right };
    std::array<float, 4> ys { quad.top, quad.top, quad.bottom, quad.bottom };
    // Turns the corners around the quad's centre in whole degrees. At 90 degrees a corner offset
    // of (10, 0) becomes (0, 10), which is clockwise on a screen whose y grows downwards.
    if (quad.angle > 0) {
        const int degrees = TruncToInt32(quad.angle).value_or(0);
        const float sine = GetSin(degrees);
        const float cosine = GetCos(degrees);
        const float cx = (quad.left + quad.right) / 2;
        const float cy = (quad.top + quad.bottom) / 2;
        for (std::size_t i = 0; i < 4; ++i) {
            const float dx = xs[i] - cx;
            const float dy = ys[i] - cy;
            xs[i] = cx + dx * cosine - dy * sine;
            ys[i] = cy + dx * sine + dy * cosine;
        }
    }
    // Borrowed after the texture is known, so the null returns above use up no primitive.
    SQuadPrim* prim = g_Renderer->BorrowQuadPrimitive();
    FillSpriteQuad(*prim, xs, ys, uv, quad.wTop, quad.wBottom, quad.color, texture, blend == 5);
    return prim;
}

// Projects the ground point below the character and lays the shadow sprite around it. The ground
// height is asked for first, so without ground, or with a size factor of 0, `fetch` is not called
// and no shadow resource is looked up.
template <class Fetch>
SQuadPrim* CCharacterRender::MakeShadowWith(const CMatrix& view, float sizeFactor, Fetch&& fetch) const
{
    const auto groundHeight = CharLayerHooks().groundHeight;
    float height = 0;
    if (sizeFactor == 0 || !g_Renderer || !groundHeight || !groundHeight(m_pos[0], m_pos[2], height)) {
        return nullptr;
    }
    const float ground[3] = { m_pos[0], height, m_pos[2] };
    const float viewZ = view.Apply(ground)[2];
    float sx = 0;
    float sy = 0;
    float rhw = 0;
    if (m_width == 0 && m_height == 0) {
        g_Renderer->ProjectPoint(ground, view, sx, sy, rhw);
    } else {
        g_Renderer->ProjectPointAt(
            ground, view, sx, sy, rhw, float(m_width) + m_anchorX, float(m_height) + m_anchorY);
    }
    // `fetch` may return a reference or a value; binding to a const reference keeps a returned
    // value alive to the end of the function.
    const SLayer& shadow = fetch();
    const CSprRes* spr = shadow.spr;
    const CActRes* act = shadow.act;
    if (!spr || !act) {
        return nullptr;
    }
    const CSprClip& clip = act->GetMotion(0, 0).GetClip(0);
    const CSprImg* image = clip.imageIndex == -1 ? nullptr : spr->GetImage(clip.kind, 0);
    if (!image) {
        return nullptr;
    }
    const float k = g_clientState.GetNpcLocationRadius(m_job, m_riding) * sizeFactor * g_Renderer->GetScreenScale(rhw);
    const float kx = clip.zoomX * k;
    const float ky = clip.zoomY * k;
    SCharLayerQuad quad;
    quad.top = float(clip.y) * ky + sy;
    quad.bottom = float(image->FullHeight() + clip.y) * ky + sy + 1;
    quad.left = float(clip.x) * kx + sx;
    quad.right = float(image->FullWidth() + clip.x) * kx + sx + 1;
    if (IsOffScreen(quad.top, quad.bottom, quad.left, quad.right)) {
        return nullptr;
    }
    const float slope = g_screenScales.spriteScale[1];
    // The slope is subtracted here, where BuildLayerQuad adds it: with a positive slope the lower
    // edge comes nearer to the camera, as for something flat on the ground.
    quad.wBottom = 1.0f / (viewZ - (quad.bottom - sy) * slope) + 0.00001f;
    quad.wTop = 1.0f / (viewZ - (quad.top - sy) * slope) + 0.00001f;
    quad.color = ClipColor(clip);
    quad.angle = float(clip.angle);
    quad.image = image;
    return MakePrimitive(quad, OwnPalette(spr));
}

SQuadPrim* CCharacterRender::MakeShadow(const CMatrix& view, float sizeFactor) const
{
    return MakeShadowWith(view, sizeFactor, [] {
        return SLayer { Resource<CSprRes>("shadow.spr"), Resource<CActRes>("shadow.act") };
    });
}

// Sets up its own camera from pitch, yaw and distance, aimed at m_pos. Compose writes to m_scratch
// because it produces flags as well, and only the primitives are passed on. They are appended, so
// what `out` already holds stays.
std::vector<SQuadPrim*>& CCharacterRender::RenderToList(std::vector<SQuadPrim*>& out)
{
    if (!g_Renderer) {
        return out;
    }
    SCompose c;
    CMatrix camera;
    camera.MakeXRotation(m_pitch * kDegrees);
    camera.AppendYRotation(m_yaw * kDegrees);
    const float back[3] = { 0, 0, -m_distance };
    const std::array<float, 3> eye = camera.Apply(back);
    c.view.MakeLookAt(eye.data(), m_pos.data(), m_up.data());
    c.viewPos = c.view.Apply(m_pos.data());
    g_Renderer->ProjectPointAt(
        m_pos.data(), c.view, c.sx, c.sy, c.rhw, float(m_width) + m_anchorX, float(m_height) + m_anchorY);
    c.scale = g_Renderer->GetScreenScale(c.rhw) * LayerJobScale(m_job);
    c.headOffset = &m_headOffsetList;
    m_scratch.clear();
    c.out = &m_scratch;
    Compose(c);
    if (g_clientState.IsTopLayer(m_robe)) {
        AddRobe(c, true);
    }
    for (const SCharWorldPrim& record : m_scratch) {
        out.push_back(record.prim);
    }
    return out;
}

// Takes the view matrix from the layer hooks and leaves everything as it was when there is none.
// Quads are appended and `anyDrawn` is only ever raised, so one list and one flag can serve
// several characters.
void CCharacterRender::RenderToWorld(std::vector<SCharWorldPrim>& out, bool trackBounds, bool& anyDrawn)
{
    const auto viewMatrix = CharLayerHooks().viewMatrix;
    SCompose c;
    if (!g_Renderer || !viewMatrix || !viewMatrix(c.view)) {
        return;
    }
    c.world = true;
    c.trackBounds = trackBounds;
    g_Renderer->ProjectPoint(m_pos.data(), c.view, c.sx, c.sy, c.rhw);
    m_screenX = c.sx;
    m_screenY = c.sy;
    // Starts inside out, with left and top at the far screen edges and right and bottom at 0, so
    // that the first body or head quad sets all four sides. With no such quad, or trackBounds off,
    // it stays that way.
    m_bounds = SScreenBox { float(g_Renderer->Width()), float(g_Renderer->Height()), 0, 0, c.rhw };
    c.viewPos = c.view.Apply(m_pos.data());
    c.scale = g_Renderer->GetScreenScale(c.rhw) * LayerJobScale(m_job);
    c.headOffset = &m_headOffsetWorld;
    c.out = &out;
    Compose(c);
    anyDrawn = anyDrawn || c.anyDrawn;
}

int CCharacterRender::BodyJob() const
{
    return m_riding == 1 ? CClientState::GetRobeJob(m_job) : m_job;
}

int CCharacterRender::ItemId(int layer) const
{
    if (layer == kRobeAsHeadgear) {
        return m_robe;
    }
    return layer >= 2 && layer <= 4 ? m_accessory[std::size_t(layer - 2)] : 0;
}

CCharacterRender::SLayer CCharacterRender::BodyLayer(bool world) const
{
    if (!g_UIResourceMgr) {
        return {};
    }
    if (!world && m_job == 22) {
        return { Resource<CSprRes>(g_UIResourceMgr->GetBodyNameByKey(kSprExt, m_headJob, 22, m_sex, 0)),
            Resource<CActRes>(g_UIResourceMgr->GetBodyNameByKey(kActExt, m_headJob, 22, m_sex, 0)) };
    }
    const int job = BodyJob();
    return { Resource<CSprRes>(g_UIResourceMgr->GetBodyName(kSprExt, job, m_sex, m_costume)),
        Resource<CActRes>(g_UIResourceMgr->GetBodyName(kActExt, job, m_sex, m_costume)) };
}

void CCharacterRender::Emit(SCompose& c, std::uint32_t flags, SQuadPrim* prim)
{
    if (prim) {
        c.out->push_back({ flags, prim });
    }
}

// Must hold everything the kept resources, priorities and script answers depend on; a value left
// out would keep old ones in use after it changes. Action and motion are absent because the layer
// plan compares them itself.
CCharacterRender::SLookKey CCharacterRender::CurrentLook(bool world) const
{
    const CLuaBridge* lua = Lua();
    return SLookKey { m_job, m_headJob, m_sex, m_head, m_accessory, m_costume, m_bodyPalette, m_headPalette, m_robe,
        m_robeIsHelm, m_riding, world, g_UIResourceMgr, lua ? lua->ScriptGeneration() : 0,
        InstanceCResMgr().CacheGeneration(), CharLayerHooksGeneration() };
}

const CCharacterRender::SLookResources& CCharacterRender::LookResources(bool world)
{
    const SLookKey key = CurrentLook(world);
    if (!m_look.fetched || !(m_look.key == key)) {
        // Replacing the whole struct also drops the plan, robe, shadow, priorities and riding
        // answers. As `world` is part of the key, a composer that alternates between list and
        // world fetches again each time.
        m_look = SLookResources {};
        m_look.fetched = true;
        m_look.key = key;
        std::array<SLayer, 9>& layers = m_look.layers;
        layers[kBody] = BodyLayer(world);
        if (g_UIResourceMgr) {
            const CUIResourceMgr& names = *g_UIResourceMgr;
            m_look.imf = Resource<CImfRes>(names.GetImfName(world ? m_job : m_headJob, m_sex));
            layers[kHead] = { Resource<CSprRes>(names.GetHeadName(kSprExt, m_headJob, m_sex, &m_head)),
                Resource<CActRes>(names.GetHeadName(kActExt, m_headJob, m_sex, &m_head)) };
            for (int layer : { 2, 3, 4, kRobeAsHeadgear }) {
                // A robe that is not a helm is drawn by AddRobe, so its headgear slot stays empty
                // and PlanLayer skips it.
                if (layer == kRobeAsHeadgear && !m_robeIsHelm) {
                    continue;
                }
                const int id = ItemId(layer);
                layers[std::size_t(layer)]
                    = { Resource<CSprRes>(names.GetAccessoryName(kSprExt, m_job, m_sex, m_head, id)),
                          Resource<CActRes>(names.GetAccessoryName(kActExt, m_job, m_sex, m_head, id)) };
            }
            if (m_bodyPalette > 0) {
                m_look.bodyPalette = Resource<CPaletteRes>(
                    names.GetBodyPaletteName(BodyJob(), m_sex, m_bodyPalette, m_costume));
            }
            if (m_headPalette > 0) {
                m_look.headPalette
                    = Resource<CPaletteRes>(names.GetHeadPaletteName(m_head, m_job, m_sex, m_headPalette));
            }
        }
    }
    // A fetch stamped them already; after that, every so many renders is enough to keep them
    // far from the idle limit while the character is drawn, without a clock read per render.
    if (++m_look.rendersSinceStamp < kRendersPerStamp) {
        return m_look;
    }
    m_look.rendersSinceStamp = 0;
    const std::uint32_t now = plat::Ms32();
    const auto stamp = [now](CRes* resource) {
        if (resource) {
            resource->StampLastUse(now);
        }
    };
    for (const SLayer& layer : m_look.layers) {
        stamp(layer.spr);
        stamp(layer.act);
    }
    for (CRes* resource : { static_cast<CRes*>(m_look.imf), static_cast<CRes*>(m_look.bodyPalette),
             static_cast<CRes*>(m_look.headPalette), static_cast<CRes*>(m_look.shadow.spr),
             static_cast<CRes*>(m_look.shadow.act), static_cast<CRes*>(m_look.robe.spr),
             static_cast<CRes*>(m_look.robe.act) }) {
        stamp(resource);
    }
    return m_look;
}

// Needs g_UIResourceMgr, which AddRobe checks before calling. Both files must exist before either
// is fetched, and the flag is set first, so a robe with a missing file is looked for once per look
// and then stays null.
const CCharacterRender::SLayer& CCharacterRender::Robe()
{
    if (m_look.robeFetched) {
        return m_look.robe;
    }
    m_look.robeFetched = true;
    const std::string sprName = g_UIResourceMgr->GetRobeName(kSprExt, m_job, m_sex, m_robe, m_riding != 0);
    const std::string actName = g_UIResourceMgr->GetRobeName(kActExt, m_job, m_sex, m_robe, m_riding != 0);
    CResMgr& resources = InstanceCResMgr();
    if (!sprName.empty() && !actName.empty() && resources.IsExistFromString(sprName)
        && resources.IsExistFromString(actName)) {
        m_look.robe = { Resource<CSprRes>(sprName), Resource<CActRes>(actName) };
    }
    return m_look.robe;
}

const CCharacterRender::SLayer& CCharacterRender::Shadow()
{
    if (!m_look.shadowFetched) {
        m_look.shadowFetched = true;
        m_look.shadow = { Resource<CSprRes>("shadow.spr"), Resource<CActRes>("shadow.act") };
    }
    return m_look.shadow;
}

// Headgear is filed in m_deferred while the layers are drawn and turned into primitives at the
// end, so it follows the body and head in the output whatever its slot.
void CCharacterRender::Compose(SCompose& c)
{
    const SLookResources& look = LookResources(c.world);
    if (m_drawShadow == 1) {
        Emit(c, kShadowFlags, MakeShadowWith(c.view, 1.0f, [this]() -> const SLayer& { return Shadow(); }));
    }
    AddRobe(c, false);

    const bool hideHead = CClientState::IsSpecialHeadView(m_accessory[1], m_accessory[2], m_accessory[0]);
    m_deferred.Clear();
    const SLayerPlan& plan = LayerPlan(c, look);
    for (int i = 0; i < plan.count; ++i) {
        DrawLayer(c, plan.layers[std::size_t(i)], hideHead);
    }

    m_deferred.Drain([&](const SDeferred& entry) { Emit(c, entry.flags, MakePrimitive(entry.quad, entry.palette)); });
}

// Returns the kept plan if the action, the motion and the head offset it started from are the
// same. Planning the head changes that offset, so the first repeat of a pose may plan again; after
// that, start and result agree and the plan is reused. A plan with animated gear is not reused, as
// its clip changes with the clock.
const CCharacterRender::SLayerPlan& CCharacterRender::LayerPlan(SCompose& c, const SLookResources& look)
{
    SLayerPlan& plan = m_look.plan;
    if (plan.reusable && plan.action == m_action && plan.motion == m_motion && plan.headOffset == *c.headOffset) {
        return plan;
    }
    plan = SLayerPlan {};
    plan.action = m_action;
    plan.motion = m_motion;
    plan.headOffset = *c.headOffset;
    bool headPlaced = false;
    bool animated = false;
    CSlotLayerRemap remap;
    const int direction = m_action % 8;
    for (int slot = 8; slot >= 0; --slot) {
        const int layer = remap.Next(GetLayerKindAtSlot(look.imf, slot, m_action - direction, m_action, m_motion));
        SPlannedLayer& planned = plan.layers[std::size_t(plan.count)];
        if (PlanLayer(c, layer, look.layers, headPlaced, animated, planned)) {
            ++plan.count;
        }
    }
    plan.reusable = !animated;
    return plan;
}

// Headgear layers 2 to 4 need a head already placed in this pass, since their offset builds on the
// head's; a robe worn as headgear does not. `out` is written after the last check, so a refused
// layer leaves it unchanged.
bool CCharacterRender::PlanLayer(SCompose& c, int layer, const std::array<SLayer, 9>& layers, bool& headPlaced,
    bool& animated, SPlannedLayer& out)
{
    const bool gear = (layer >= 2 && layer <= 4) || layer == kRobeAsHeadgear;
    if (layer != kBody && layer != kHead && !gear) {
        return false;
    }
    const SLayer& res = layers[std::size_t(layer)];
    if (!res.spr || !res.act || (layer >= 2 && layer <= 4 && !headPlaced)) {
        return false;
    }
    if (m_motion < 0 || m_motion >= res.act->GetMotionCount(m_action)) {
        return false;
    }
    const CActRes* headAct = layers[kHead].act;
    const int index = gear && headAct ? GetHeadgearMotion(*headAct, *res.act) : m_motion;
    const CMotion& motion = res.act->GetMotion(m_action, index);
    // The head takes its picture from clip 1 of its motion, the other layers from clip 0.
    const int clipIndex = layer == kHead ? 1 : 0;
    const CSprClip* clip = &motion.GetClip(clipIndex);
    if (clip->imageIndex == -1) {
        return false;
    }
    if (layer == kHead) {
        headPlaced = true;
    }
    const CSprImg* image = res.spr->GetImage(clip->kind, clip->imageIndex);
    if (!image) {
        return false;
    }
    if (gear && headAct) {
        // This second call can swap in the animated clip and image; `motion` stays the unanimated
        // one, so the attach point does not follow the animation.
        GetHeadgearMotion(*headAct, *res.act, res.spr, clipIndex, &clip, &image);
        animated = animated
            || CClientState::IsItemAnimated(headAct->GetMotionCount(m_action), res.act->GetMotionCount(m_action));
    }
    out = SPlannedLayer {};
    out.layer = layer;
    out.clip = clip;
    out.image = image;
    LayerOffset(c, layer, layers, motion, *clip, out.offX, out.offY);

    out.palette = OwnPalette(res.spr);
    if (layer == kBody && m_look.bodyPalette) {
        out.palette = m_look.bodyPalette->Palette().data();
    } else if (layer == kHead && m_look.headPalette) {
        out.palette = m_look.headPalette->Palette().data();
    }
    if (gear) {
        const int id = ItemId(layer);
        out.priority = id <= 0 ? -1 : LookPriority(layer, id);
    }
    return true;
}

// An off-screen layer uses no draw count. Headgear with priority -1 is dropped after the count has
// moved on, so it still takes its depth step and counts as drawn.
void CCharacterRender::DrawLayer(SCompose& c, const SPlannedLayer& planned, bool hideHead)
{
    const int layer = planned.layer;
    const bool gear = layer != kBody && layer != kHead;
    SCharLayerQuad quad;
    if (!BuildLayerQuad(
            c.count, c.scale, *planned.clip, c.sx, c.sy, c.viewPos, *planned.image, planned.offX, planned.offY, quad)) {
        return;
    }
    c.anyDrawn = true;
    ++c.count;
    if (gear) {
        BiasHeadgearDepth(layer, quad);
        if (planned.priority == -1) {
            return;
        }
        const std::uint32_t flags = layer == 4 && m_accessory[2] == 185 ? 0u : kItemFlags;
        m_deferred.File(planned.priority, SDeferred { quad, planned.palette, flags });
        return;
    }
    BiasBodyHeadDepth(layer, quad);

    if (c.world && c.trackBounds) {
        m_bounds.left = std::min({ m_bounds.left, quad.left, quad.right });
        m_bounds.top = std::min(m_bounds.top, quad.top);
        m_bounds.right = std::max({ m_bounds.right, quad.left, quad.right });
        m_bounds.bottom = std::max(m_bounds.bottom, quad.bottom);
    }
    // Tested after the bounds are widened, so a hidden head still takes up its space in the screen
    // box.
    if (layer == kHead && hideHead) {
        return;
    }
    Emit(c, kBodyFlags, MakePrimitive(quad, planned.palette));
    if (layer == kBody) {
        m_bodyFlags = int(kBodyFlags);
        m_bodyClipX = planned.clip->x;
        m_bodyClipY = planned.clip->y;
        AddRobe(c, true);
    }
}

// The head is placed on the body's attach point and its offset remembered; headgear adds its own
// offset from the head to the remembered one. The remembered value outlives the render, so when
// the head finds no attach offset the headgear uses the last one known.
void CCharacterRender::LayerOffset(SCompose& c, int layer, const std::array<SLayer, 9>& layers,
    const CMotion& motion, const CSprClip& clip, int& offX, int& offY)
{
    if (CClientState::IsDoramJob(m_job)) {
        GetDoramOffset(ItemId(layer), m_action % 8, m_sex, offX, offY);
    }
    std::array<int, 2>& remembered = *c.headOffset;
    if (layer == kHead) {
        const SLayer body = layers[kBody];
        int dx = 0;
        int dy = 0;
        if (body.act && AttachOffset(body.act->GetMotion(m_action, m_motion), motion, dx, dy)) {
            offX += dx;
            offY += dy;
            remembered = { offX, offY };
        }
        return;
    }
    if (layer == kBody) {
        return;
    }
    const CActRes* headAct = layers[kHead].act;
    const CMotion& headMotion = headAct ? headAct->GetMotion(m_action, m_motion) : CMotion::EmptyMotion();
    int dx = 0;
    int dy = 0;
    if (AttachOffset(headMotion, motion, dx, dy)) {
        offX += dx;
        offY += dy;
    }
    offX += remembered[0];
    const bool ignoresRiding = IgnoresRidingState(layer, [&](int id) {
        std::optional<bool>& kept = m_look.ignoresRiding[std::size_t(layer)];
        if (!kept) {
            kept = ScriptIgnoresRiding(id);
        }
        return *kept;
    });
    offY += ignoresRiding ? GetUnmountedHeadOffsetY(headMotion) : remembered[1];
    // BuildLayerQuad multiplies offsets by the clip's zoom, so they are divided by it here: 12 at
    // zoom 1.5 becomes 8, and 8 * 1.5 is 12 again.
    offX = DivideByClipScale(offX, clip.zoomX);
    offY = DivideByClipScale(offY, clip.zoomY);
}

// Compose calls this before the layers and DrawLayer after the body; c.robeOnTop, asked for once
// per render, decides which call draws. The other call still moves the draw count on, so the robe
// takes a depth step in both places. Nothing is drawn while the three body values are all -1;
// DrawLayer sets them when it reaches a body.
void CCharacterRender::AddRobe(SCompose& c, bool onTop)
{
    if (m_robe <= 0 || m_robeIsHelm == 1 || (m_action >= 64 && m_action <= 71)
        || (m_bodyFlags == -1 && m_bodyClipX == -1 && m_bodyClipY == -1)) {
        return;
    }
    if (c.robeOnTop == -1) {
        c.robeOnTop = IsRobeOnTop() ? 1 : 0;
    }
    if ((c.robeOnTop == 1) != onTop) {
        ++c.count;
        return;
    }
    if (!g_UIResourceMgr) {
        return;
    }
    const CSprRes* spr = Robe().spr;
    const CActRes* act = Robe().act;
    if (!spr || !act) {
        return;
    }
    float latitude = 0;
    const auto viewLatitude = CharLayerHooks().viewLatitude;
    // A robe behind the body is moved back a step at a view latitude of -40 or above. Actions 58
    // to 61 move it forward by the same step, so when both apply the shifts cancel out.
    const bool lower = !onTop && viewLatitude && viewLatitude(latitude) && latitude >= -40.0f;
    const bool raise = m_action >= 58 && m_action <= 61;
    // The clip is a copy, because its alpha is changed and the motion belongs to a shared
    // resource. The robe's clips use one draw count between them, so they get the same depth bias.
    for (CSprClip clip : act->GetMotion(m_action, m_motion).clips) {
        if (clip.imageIndex == -1) {
            continue;
        }
        const CSprImg* image = spr->GetImage(clip.kind, clip.imageIndex);
        if (!image) {
            continue;
        }
        clip.alpha = static_cast<std::uint8_t>(g_clientState.GetTransparentItemAlpha(m_robe));
        SCharLayerQuad quad;
        if (!BuildLayerQuad(c.count, c.scale, clip, c.sx, c.sy, c.viewPos, *image, 0, 0, quad)) {
            continue;
        }
        c.anyDrawn = true;
        if (lower) {
            quad.wBottom -= kRobeDepthStep;
            quad.wTop -= kRobeDepthStep;
        }
        if (raise) {
            quad.wBottom += kRobeDepthStep;
            quad.wTop += kRobeDepthStep;
        }
        Emit(c, kItemFlags, MakePrimitive(quad, OwnPalette(spr)));
    }
    ++c.count;
}
