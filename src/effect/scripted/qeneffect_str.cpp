/*
 * Plays and draws the ".str" clip of a scripted effect. StepStrLayer, called from the recipe,
 * fixes the screen anchor and moves each layer to the clip frame m_frameCount, leaving its
 * interpolated state and shown flag in the per-layer vectors. Render later reads those vectors and
 * turns the shown layers into screen quads, so drawing does not advance the clip. The layer slots
 * must exist before any stepping or restarting.
 */
#include "effect/scripted/qeneffect.h"

#include "3dlib/ezeffectres.h"
#include "3dlib/matrix.h"
#include "3dlib/renderer.h"
#include "3dlib/texture.h"
#include "actor/abletomakeeffect.h"
#include "actor/actorhost.h"
#include "effect/scripted/strplayback.h"
#include "resource/strfile.h"
#include "state/clientstate.h"
#include "world/view.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kScriptedLayerDepth = 0.00003102122f;
constexpr std::uint32_t kLayerListFlags = 5;

int LayerCount(const SStrFile& clip)
{
    return std::min(int(clip.layers.size()), kStrLayerSlots);
}

} // namespace

void CQenEffect::RestartStrLayer()
{
    m_strLayersDone = 0;
    m_frameCount = 0;
    if (!m_strClip) {
        return;
    }
    m_strLayersToFinish = LayersToFinish(*m_strClip);
    // Finished layers hold key -1, so all keys go back to 0 to play again. The layer states are
    // kept until a key of kind 0 overwrites them.
    std::fill_n(m_layerKey.begin(), LayerCount(*m_strClip), 0);
}

void CQenEffect::MakeLayerSlots()
{
    const auto layers = std::size_t(LayerCount(*m_strClip));
    // The three vectors grow together and never shrink, so a shorter clip reuses the slots.
    // StepLayer and RestartStrLayer index them without a size check and rely on this having run
    // for the current clip.
    if (m_layerState.size() < layers) {
        m_layerState.resize(layers);
        m_layerShown.resize(layers);
        m_layerKey.resize(layers);
    }
}

int CQenEffect::LayersToFinish(const SStrFile& clip)
{
    return StrLayersToFinish(clip);
}

bool CQenEffect::StepStrLayer(float dx, float dy, float)
{
    if (!m_strClip) {
        return false;
    }
    // The end is noticed on the call after the last layer finished. With m_strRepeatMax 2 the
    // first two ends restart the clip and the third returns false, three plays in all. After a
    // restart the same call goes on to step frame 0.
    if (m_strLayersDone >= m_strLayersToFinish) {
        ++m_strPlayCount;
        if (m_strPlayCount > m_strRepeatMax) {
            return false;
        }
        RestartStrLayer();
    }
    AnchorAtMaster(dx, dy);
    for (int layer = 0; layer < LayerCount(*m_strClip); ++layer) {
        StepLayer(layer);
    }
    return true;
}

void CQenEffect::AnchorAtMaster(float dx, float dy)
{
    const IActorHost* host = ActorHost();
    const CView* view = host ? host->View() : nullptr;
    const CAbleToMakeEffect* master = Master();
    if (view && master && g_Renderer) {
        D3DTLVERTEX projected;
        g_Renderer->ProjectVertex(master->m_pos.data(), view->ViewMatrix(), projected);
        // The offset is added after projection, so it is in screen units and does not shrink with
        // distance.
        m_strAnchor = { projected.x + dx, projected.y + dy };
    }
}

void CQenEffect::StepLayer(int layer)
{
    const std::size_t slot = std::size_t(layer);
    m_layerShown[slot] = StrStepLayer(
        m_strClip->layers[slot], m_frameCount, m_layerKey[slot], m_layerState[slot], m_strLayersDone) ? 1 : 0;
}

void CQenEffect::Render(const CMatrix& viewMatrix)
{
    if (g_clientState.m_isEffectOn == 0 && !IsForceRender()) {
        return;
    }
    // The owner is looked up only when there is a clip to draw.
    const CAbleToMakeEffect* master = m_strClip ? Master() : nullptr;
    if (!master) {
        return;
    }
    if (!g_Renderer || !m_strRes) {
        return;
    }
    const SMasterOnScreen onScreen = ProjectMaster(*master, viewMatrix);
    for (int layer = 1; layer < LayerCount(*m_strClip); ++layer) {
        if (m_layerShown[std::size_t(layer)] == 1) {
            DrawLayer(onScreen, layer, m_layerState[std::size_t(layer)]);
        }
    }
}

// Draws one layer in a state the caller supplies. Unlike Render it ignores m_layerShown and the
// effect setting, and it projects the owner again on each call.
void CQenEffect::DrawStrLayer(int layer, const SStrLayerState& state, const CMatrix& viewMatrix)
{
    const CAbleToMakeEffect* master = Master();
    if (master && g_Renderer && m_strRes) {
        DrawLayer(ProjectMaster(*master, viewMatrix), layer, state);
    }
}

CQenEffect::SMasterOnScreen CQenEffect::ProjectMaster(const CAbleToMakeEffect& master, const CMatrix& viewMatrix)
{
    SMasterOnScreen onScreen;
    float x = 0;
    // The screen x is dropped because the quads take theirs from m_strAnchor; y is needed only as
    // the mirror line, and 1/w gives the scale.
    g_Renderer->ProjectPoint(master.m_pos.data(), viewMatrix, x, onScreen.y, onScreen.rhw);
    onScreen.scale = g_Renderer->GetScreenScale(onScreen.rhw);
    return onScreen;
}

void CQenEffect::DrawLayer(const SMasterOnScreen& master, int layer, const SStrLayerState& state)
{
    const float masterY = master.y;
    const float rhw = master.rhw;
    const float scale = master.scale;
    SQuadPrim* quad = g_Renderer->BorrowQuadPrimitive();
    if (!quad) {
        return;
    }

    const int slot = StrTextureSlot(state.textureIndex);
    CTexture* texture = m_strRes->GetTexture(layer, slot);
    const std::array<SStrQuadCorner, 4> corners
        = StrLayerCorners(state, *texture, scale, m_strAnchor[0], m_strAnchor[1], masterY);
    // Packed as alpha, red, green, blue from the top byte, with alpha in colour[3]: { 255, 128, 0,
    // 255 } becomes 0xFFFF8000.
    const std::uint32_t colour = StrColourByte(state.colour[3]) << 24 | StrColourByte(state.colour[0]) << 16
        | StrColourByte(state.colour[1]) << 8 | StrColourByte(state.colour[2]);
    for (std::size_t i = 0; i < 4; ++i) {
        D3DTLVERTEX& vertex = quad->quad[i];
        vertex.x = corners[i].x;
        vertex.y = corners[i].y;
        // Depth is the same for all layers and does not follow the owner's distance, while rhw
        // does.
        vertex.z = kScriptedLayerDepth;
        vertex.rhw = rhw;
        vertex.diffuse = colour;
        vertex.specular = 0xFFFFFFFFu;
        vertex.u = corners[i].u;
        vertex.v = corners[i].v;
    }
    quad->texture = texture;
    quad->srcBlend = std::uint32_t(state.sourceBlend);
    quad->destBlend = std::uint32_t(state.destinationBlend);
    quad->stageMode = std::uint32_t(state.multiTexturePreset);
    g_Renderer->AddPrimitive(quad, kLayerListFlags);
}
