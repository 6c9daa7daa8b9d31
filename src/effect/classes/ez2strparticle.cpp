/*
 * Plays a layered clip on one pooled particle. SetFile takes a counted reference to the clip and
 * rewinds it; each Step handles delay, time limit and repeats, projects the anchor and advances
 * the layers; Render turns the visible layers into screen quads. The per-layer playback state is
 * what Step hands to Render, so a clip shows nothing before its first step. A finished clip
 * reports its end by setting the life to -1, and the clip reference goes back on reset, release,
 * reload or destruction.
 */
#include "effect/classes/ez2strparticle.h"

#include "3dlib/ezeffectres.h"
#include "3dlib/matrix.h"
#include "3dlib/renderer.h"
#include "3dlib/texture.h"
#include "actor/actorhost.h"
#include "actor/gameactor.h"
#include "effect/effect.h"
#include "effect/effectlimits.h"
#include "effect/effectmath.h"
#include "effect/effectmemorymgr.h"
#include "effect/scripted/strplayback.h"
#include "resource/floattoint.h"
#include "resource/resmgr.h"
#include "resource/strfile.h"
#include "state/clientstate.h"
#include "world/view.h"

#include <algorithm>
#include <cmath>

namespace {

// The depth every layer quad is drawn at (the float with bits 0x38021CC8).
constexpr float kClipLayerDepth = 3.1021e-5f;
constexpr float kLayerRhwStep = 0.00001f;
// The list bit every clip quad carries.
constexpr std::int32_t kClipListBit = 0x20;
constexpr float kSkipLift = -80;

} // namespace

CEZ2STRParticle::~CEZ2STRParticle()
{
    GiveBackClip();
}

void CEZ2STRParticle::ResetParticle()
{
    CParticle::ResetParticle();
    ResetPlayback();
}

void CEZ2STRParticle::ReleaseHeld()
{
    CParticle::ReleaseHeld();
    GiveBackClip();
    // The free pool counts particles by their size alone: the layers' storage goes too.
    std::vector<SLayerPlayback>().swap(m_layers);
}

// Pairs with the AddRef in SetFile. Clearing the pointer makes a second call harmless.
void CEZ2STRParticle::GiveBackClip()
{
    if (m_clip) {
        m_clip->Release();
        m_clip = nullptr;
    }
}

// The limit on layer indices for stepping and drawing: 0 without a clip, and at most
// kStrLayerSlots however many layers the clip has.
int CEZ2STRParticle::LayerCount() const
{
    return m_clip ? std::min(m_clip->GetLayerCount(), kStrLayerSlots) : 0;
}

void CEZ2STRParticle::ResetPlayback()
{
    GiveBackClip();
    m_layersFinished = 0;
    m_layersToFinish = 0;
    m_layers = {};
    m_frame = 0;
    m_endless = false;
    m_playTimeActive = false;
    m_playTimeLimit = 0;
    m_repeatCount = 0;
    m_startDelay = 0;
    m_clipRotation = 0;
    m_clipScale = 1.0f;
    m_alphaFactor = 1.0f;
    m_adjustSize = false;
    m_sizeOwnerId = 0;
    m_anchorX = 0;
    m_anchorY = 0;
    m_fileName.clear();
    m_folder.clear();
}

void CEZ2STRParticle::SetFile(std::string_view name)
{
    GiveBackClip();
    m_clip = dynamic_cast<CEZeffectRes*>(InstanceCResMgr().GetFromString(name));
    if (m_clip) {
        m_clip->AddRef();
        // The storage only grows here, so after a change to a shorter clip it can hold more
        // entries than LayerCount; loops must use LayerCount, not the vector's size.
        m_layers.resize(std::max(m_layers.size(), std::size_t(LayerCount())));
    }
    m_fileName = std::string(name);
    // Example: "a\b.str" gives the folder "a\", slash included, from which RenderLayer then asks
    // for textures. A bare name leaves the folder empty.
    const std::size_t slash = m_fileName.rfind('\\');
    m_folder = slash == std::string::npos ? std::string() : m_fileName.substr(0, slash + 1);
    Restart();
}

// Rewinds the frame and the layer keys only. Delay, time limit and repeat count keep their values,
// because Step also calls this between repeats.
void CEZ2STRParticle::Restart()
{
    if (!m_clip) {
        return;
    }
    m_layersFinished = 0;
    m_frame = 0;
    m_layersToFinish = StrLayersToFinish(m_clip->File());
    std::for_each_n(m_layers.begin(), LayerCount(), [](SLayerPlayback& layer) { layer.key = 0; });
}

// The order matters: the delay holds everything back, the time limit then beats repeats, and only
// a step that goes on moves the layers. False means there is no clip or it has ended.
bool CEZ2STRParticle::Step(float dx, float dy, float)
{
    if (!m_clip) {
        return false;
    }
    if (m_startDelay > 0) {
        m_startDelay -= kStepMs;
        return true;
    }
    // The flag remembers that a limit was set. The limit is counted down below and may land
    // exactly on 0, which would otherwise read as "no limit".
    if (m_playTimeLimit != 0) {
        m_playTimeActive = true;
    }
    if (m_playTimeActive && m_frame >= m_playTimeLimit) {
        m_life = -1.0f;
        return false;
    }
    if (m_layersFinished >= m_layersToFinish) {
        // Without a life time the frame is always past the limit: the repeats decide.
        if (!m_endless && m_frame >= m_playTimeLimit) {
            if (m_repeatCount <= 0) {
                m_life = -1.0f;
                return false;
            }
            --m_repeatCount;
        }
        Restart();
    }
    // Without a view or renderer the anchor of the previous step stays in use.
    if (const CView* view = EffectView(); view && g_Renderer) {
        D3DTLVERTEX projected;
        g_Renderer->ProjectVertex(m_pos.data(), view->ViewMatrix(), projected);
        m_anchorX = projected.x + dx;
        m_anchorY = projected.y + dy;
    }
    const SStrFile& clip = m_clip->File();
    for (int layer = 0; layer < LayerCount(); ++layer) {
        SLayerPlayback& playback = m_layers[std::size_t(layer)];
        playback.visible
            = StrStepLayer(clip.layers[std::size_t(layer)], m_frame, playback.key, playback.state, m_layersFinished);
    }
    ++m_frame;
    if (m_playTimeActive) {
        // The limit falls by kStepMs while the frame rises by 1, and play ends at the step where
        // the frame has caught up.
        m_playTimeLimit -= kStepMs;
    }
    return true;
}

// Skips by running real steps, so start delay, repeats and time limit count as if the time had
// passed. Half of a 120-frame clip is 60 steps; a negative or unusable result gives none, and
// kMaxSkipSteps bounds the loop.
void CEZ2STRParticle::SkipFraction(float fraction)
{
    if (!m_clip) {
        return;
    }
    const std::int64_t steps = TruncToInt32(double(m_clip->GetFrameCount()) * double(fraction)).value_or(0);
    const std::int64_t capped = std::min<std::int64_t>(steps, kMaxSkipSteps);
    for (std::int64_t i = 0; i < capped; ++i) {
        Step(0, kSkipLift, 0);
    }
}

void CEZ2STRParticle::Render(const CMatrix& view)
{
    // Drawing starts at layer 1; layer 0 is stepped but not shown.
    for (int layer = 1; layer < LayerCount(); ++layer) {
        if (const SLayerPlayback& playback = m_layers[std::size_t(layer)]; playback.visible) {
            RenderLayer(layer, playback.state, view, layer);
        }
    }
}

void CEZ2STRParticle::RenderLayer(int layer, const SStrKeyFrame& state, const CMatrix& view, int index)
{
    if (!g_Renderer || !m_clip) {
        return;
    }
    SQuadPrim* quad = g_Renderer->BorrowQuadPrimitive();
    if (!quad) {
        return;
    }
    float px = 0;
    float py = 0;
    float rhw = 0;
    // This point is the pivot for scale and rotation. It is projected at draw time and has no
    // lift, unlike the anchor from Step that the corners are placed by.
    g_Renderer->ProjectPoint(m_pos.data(), view, px, py, rhw);
    float g = g_Renderer->GetScreenScale(rhw);
    if (m_adjustSize) {
        if (const auto* owner = dynamic_cast<const CGameActor*>(GetActorById(m_sizeOwnerId))) {
            owner->ApplySizeScale(&g);
        }
    }
    CMatrix turn;
    const bool turns = m_clipRotation > 0;
    if (turns) {
        turn.MakeZRotation(m_clipRotation * kDegreesToRadians);
    }

    const int slot = StrTextureSlot(state.textureIndex);
    CTexture* texture = m_folder.empty() ? m_clip->GetTexture(layer, slot) : m_clip->GetTextureIn(layer, slot, m_folder);
    // Packed as alpha, red, green, blue from the top byte down. The alpha factor touches alpha
    // only: 200 at a factor of 0.5 goes in as 100.
    const std::uint32_t colour = StrColourByte(m_alphaFactor * state.colour[3]) << 24
        | StrColourByte(state.colour[0]) << 16 | StrColourByte(state.colour[1]) << 8 | StrColourByte(state.colour[2]);

    const std::array<SStrQuadCorner, 4> corners = StrLayerCorners(state, *texture, g, m_anchorX, m_anchorY, py);
    for (std::size_t i = 0; i < 4; ++i) {
        // Scales away from the pivot: a corner at 130 with the pivot at 100 and a scale of 2 lands
        // at 160. The turn follows around the same pivot.
        float x = (corners[i].x - px) * m_clipScale + px;
        float y = (corners[i].y - py) * m_clipScale + py;
        if (turns) {
            const float ox = x - px;
            const float oy = y - py;
            x = ox * turn.m[0] + oy * turn.m[3] + px;
            y = ox * turn.m[1] + oy * turn.m[4] + py;
        }
        D3DTLVERTEX& vertex = quad->quad[i];
        vertex.x = x;
        vertex.y = y;
        vertex.z = kClipLayerDepth;
        // All layers share one depth, and rhw drops slightly with each: layer 3 gets 0.00003 less
        // than the projected value.
        vertex.rhw = rhw - float(index) * kLayerRhwStep;
        vertex.diffuse = colour;
        vertex.specular = 0xFFFFFFFFu;
        vertex.u = corners[i].u;
        vertex.v = corners[i].v;
    }
    quad->texture = texture;
    quad->srcBlend = std::uint32_t(state.sourceBlend);
    quad->destBlend = std::uint32_t(state.destinationBlend);
    quad->stageMode = std::uint32_t(state.multiTexturePreset);
    m_renderFlags |= kClipListBit;
    Submit(quad, std::uint32_t(m_renderFlags));
}

// Makes a clip particle without an effect around it. The result is null when the pool gives none;
// a clip that fails to load still returns a particle.
CEZ2STRParticle* AllocClipParticle(
    const std::array<float, 3>& position, std::string_view fileName, bool endless, bool minimalVariant)
{
    auto* particle = AllocParticle<CEZ2STRParticle>(position, 5);
    if (!particle) {
        return nullptr;
    }
    particle->m_endless = endless;
    if (minimalVariant && g_clientState.m_mapSession.alternateEffect != 0) {
        particle->SetFile("mineffect\\" + std::string(fileName));
    } else {
        particle->SetFile(fileName);
    }
    return particle;
}
