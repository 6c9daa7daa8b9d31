#include "3dlib/3ddevice.h"
#include "3dlib/primrun.h"
#include "3dlib/renderer.h"
#include "3dlib/screenocclusion.h"
#include "3dlib/texture.h"
#include "3dlib/vertexbuffer.h"
#include "appbase/crashcontext.h"
#include "platform/clock.h"

#include <algorithm>
#include <functional>
#include <iterator>

using plat::RenderState;
using plat::StageState;
using plat::TextureAddress;
using plat::TextureOp;

namespace {

constexpr const char* kBreadcrumbFile = "3dlib\\renderer";
constexpr std::uint32_t kAlphaRefOpaqueList = 207;
constexpr int kBackBufferBits = 32;

template <class E> constexpr std::uint32_t U(E e)
{
    return std::uint32_t(e);
}

constexpr std::uint32_t kT = plat::kArgTexture;
constexpr std::uint32_t kD = plat::kArgDiffuse;
constexpr std::uint32_t kC = plat::kArgCurrent;
constexpr std::uint32_t kTc = plat::kArgTexture | plat::kArgComplement;
constexpr std::uint32_t kTa = plat::kArgTexture | plat::kArgAlphaReplicate;

struct SStageOp {
    TextureOp op;
    std::uint32_t arg1;
    std::uint32_t arg2;
};

// One row per stage mode: stage 0 colour and alpha, stage 1 colour (Disable turns stage 1
// off; otherwise stage 1 takes its alpha from its texture).
struct SStageModeRow {
    SStageOp color0, alpha0, color1;
};

constexpr SStageOp kModTD { TextureOp::Modulate, kT, kD };
constexpr SStageOp kSelectT { TextureOp::SelectArg1, kT, kD };
constexpr SStageOp kSelectD { TextureOp::SelectArg2, kT, kD };
constexpr SStageOp kOff { TextureOp::Disable, kT, kC };

constexpr SStageModeRow kStageModes[16] = {
    { kModTD, kModTD, kOff },
    { kModTD, kSelectT, kOff },
    { kModTD, kSelectT, kOff },
    { { TextureOp::Add, kT, kD }, kSelectD, kOff },
    { { TextureOp::BlendTextureAlpha, kT, kD }, kSelectD, kOff },
    { kModTD, kSelectD, { TextureOp::Modulate, kT, kC } },
    { { TextureOp::Modulate, kTc, kD }, kSelectD, { TextureOp::Modulate, kTc, kC } },
    { kSelectT, kSelectT, { TextureOp::Modulate, kTa, kC } },
    { kModTD, kSelectT, { TextureOp::Add, kT, kC } },
    { kModTD, kSelectD, { TextureOp::BlendTextureAlpha, kT, kC } },
    { kModTD, kSelectD, { TextureOp::BlendDiffuseAlpha, kT, kC } },
    { kModTD, kSelectD, { TextureOp::Add, kT, kC } },
    { kModTD, kSelectD, { TextureOp::Add, kTc, kC } },
    { { TextureOp::Add, kT, kD }, kSelectT, { TextureOp::Modulate, kT, kC } },
    { kModTD, kSelectD, { TextureOp::Modulate2x, kT, kC } },
    { kModTD, kSelectD, { TextureOp::AddSigned, kT, kC } },
};

plat::DeviceTexture* DeviceOf(const CTexture* texture)
{
    return texture ? texture->DeviceTexture() : nullptr;
}

// The run of the list being drawn, emptied at the end of every list; only the drawing thread
// draws lists, so one run serves every renderer.
CPrimRun& ListRun()
{
    static CPrimRun run;
    return run;
}

void JoinRun(plat::Device3D& device, const SRenderPrim& prim)
{
    if (!ListRun().Append(prim)) {
        ListRun().Draw(device);
        if (!ListRun().Append(prim)) {
            prim.DrawNow(device);
        }
    }
}

// A mesh's matrix (three rotation rows and a translation row) as the device's 4 x 4 form.
plat::Matrix4 WorldTransformOf(const SMeshDraw& mesh)
{
    plat::Matrix4 world {};
    for (std::size_t row = 0; row < 4; ++row) {
        std::copy(std::begin(mesh.matrix[row]), std::end(mesh.matrix[row]), world[row].begin());
        world[row][3] = row == 3 ? 1.0f : 0.0f;
    }
    return world;
}

std::uint64_t SerialOf(const CTexture* texture)
{
    return texture ? texture->BindSerial() : 0;
}

// Below this many hidden pixels an entry is drawn whole rather than in pieces: each piece is a
// draw of its own.
constexpr double kMinHiddenPixels = 4096;

// The most pieces an entry that cannot be cut is drawn in, each a draw under its own scissor:
// more are joined, drawing some hidden pixels again.
constexpr std::size_t kMaxScissoredPieces = 4;

double PixelArea(const plat::PixelRect& rect)
{
    return double(rect.right - rect.left) * double(rect.bottom - rect.top);
}

// The part of an entry's footprint outside which it leaves every pixel as it is.
plat::PixelRect ChangingPart(const SRenderPrim& prim, const plat::PixelRect& footprint)
{
    const std::optional<plat::PixelRect> visible = VisibleScreenRect(prim);
    if (!visible) {
        return footprint;
    }
    const plat::PixelRect part { std::max(footprint.left, visible->left), std::max(footprint.top, visible->top),
        std::min(footprint.right, visible->right), std::min(footprint.bottom, visible->bottom) };
    return part.IsEmpty() ? plat::PixelRect {} : part;
}

bool TextureLess(const CTexture* a, const CTexture* b)
{
    return std::less<const CTexture*>()(a, b);
}

} // namespace

void CRenderer::SetRender(RenderState state, std::uint32_t value)
{
    m_device.SetRenderState(state, value);
}

void CRenderer::SetStage(int stage, StageState state, std::uint32_t value)
{
    m_device.SetStageState(stage, state, value);
}

void CRenderer::SetAddress(int stage, TextureAddress address)
{
    SetStage(stage, StageState::AddressU, U(address));
    SetStage(stage, StageState::AddressV, U(address));
}

void CRenderer::Clear(bool withColor)
{
    if (withColor) {
        m_3dDevice.ClearTargetAndZ(0xFF000000u);
    } else {
        m_3dDevice.ClearZ();
    }
}

void CRenderer::ClearToBackground()
{
    m_3dDevice.ClearTargetAndZ(m_backgroundColor);
}

bool CRenderer::DrawScene()
{
    m_deviceWidth = m_device.Width();
    m_deviceHeight = m_device.Height();
    if (!m_device.BeginScene()) {
        ResetLists();
        return false;
    }
    // Where the frame was, for a crash report.
    g_crashContext.SetBreadcrumb(kBreadcrumbFile, 807);
    DrawLists();
    g_crashContext.SetBreadcrumb(kBreadcrumbFile, 809);
    ResetLists();
    g_crashContext.SetBreadcrumb(kBreadcrumbFile, 810);
    m_device.EndScene();
    g_crashContext.SetBreadcrumb(kBreadcrumbFile, 812);
    return true;
}

void CRenderer::BindTexture(int stage, const CTexture* texture)
{
    const std::uint64_t serial = SerialOf(texture);
    if (m_boundSerial[stage] != serial) {
        m_device.SetTexture(stage, DeviceOf(texture));
        m_boundSerial[stage] = serial;
    }
}

void CRenderer::DrawPrim(const SRenderPrim& prim)
{
    BindTexture(0, prim.texture);
    prim.DrawNow(m_device);
}

// A list changes no state between its primitives but the texture, so those that follow each
// other with one texture go to the device as one draw.
void CRenderer::DrawList(RenderList list)
{
    const auto run = [this](const SRenderPrim& prim) {
        if (SerialOf(prim.texture) != m_boundSerial[0]) {
            ListRun().Draw(m_device);
            BindTexture(0, prim.texture);
        }
        JoinRun(m_device, prim);
    };
    const std::size_t i = std::size_t(list);
    if (list == RenderList::Screen) {
        DrawScreenList();
        return;
    }
    if (IsKeyedList(list)) {
        auto& entries = m_keyedLists[i];
        // Far (small rhw) first; equal keys by record address.
        std::sort(entries.begin(), entries.end(), [](const SKeyedPrim& a, const SKeyedPrim& b) {
            return a.key < b.key || (a.key == b.key && std::less<const SRenderPrim*>()(a.prim, b.prim));
        });
        for (const SKeyedPrim& entry : entries) {
            run(*entry.prim);
        }
        ListRun().Draw(m_device);
        return;
    }
    auto& prims = m_primLists[i];
    std::sort(prims.begin(), prims.end(),
        [](const SRenderPrim* a, const SRenderPrim* b) { return TextureLess(a->texture, b->texture); });
    for (const SRenderPrim* prim : prims) {
        run(*prim);
    }
    ListRun().Draw(m_device);
}

// Walks the screen list from the top down and decides for each entry what of it to draw: what
// later opaque rectangles hide is left out. The windows lie over each other several screens
// deep, and filling their hidden pixels is the larger part of the frame on a software
// rasteriser.
void CRenderer::PlanScreenList()
{
    const auto& entries = m_keyedLists[std::size_t(RenderList::Screen)];
    m_screenStats = { entries.size(), 0, 0, 0.0 };
    m_screenDraws.assign(entries.size(), SScreenDraw {});
    m_screenPieces.clear();
    m_occlusion.Reset();
    for (std::size_t i = entries.size(); i-- > 0;) {
        const SRenderPrim& prim = *entries[i].prim;
        // An entry that touches no pixel is drawn all the same: it costs no fill.
        const std::optional<plat::PixelRect> footprint = ScreenFootprint(prim, m_deviceWidth, m_deviceHeight);
        if (!footprint || footprint->IsEmpty()) {
            continue;
        }
        const double area = PixelArea(*footprint);
        double uncovered = area;
        const std::size_t mark = m_screenPieces.size();
        // Only the part that can change a pixel counts: transparent margins of the texture
        // are left out like hidden parts.
        const plat::PixelRect changing = m_screenFillSaving ? ChangingPart(prim, *footprint) : *footprint;
        bool inPieces = m_screenFillSaving && m_occlusion.Uncover(changing, m_screenPieces).has_value();
        if (!inPieces && changing != *footprint) {
            m_screenPieces.push_back(changing);
            inPieces = true;
        }
        if (inPieces && m_screenPieces.size() - mark > kMaxScissoredPieces) {
            SQuadPrim probe;
            if (!CutScreenQuad(prim, m_screenPieces[mark], probe)) {
                JoinPieces(m_screenPieces, mark, kMaxScissoredPieces);
            }
        }
        const std::size_t pieces = m_screenPieces.size() - mark;
        if (inPieces) {
            uncovered = 0;
            for (std::size_t p = mark; p < m_screenPieces.size(); ++p) {
                uncovered += PixelArea(m_screenPieces[p]);
            }
        }
        if (inPieces && (pieces == 0 || area - uncovered >= kMinHiddenPixels)) {
            m_screenDraws[i] = { false, std::uint32_t(mark), std::uint32_t(pieces) };
            ++(pieces == 0 ? m_screenStats.hidden : m_screenStats.split);
        } else {
            m_screenPieces.resize(mark);
            uncovered = area;
        }
        m_screenStats.filledPixels += uncovered;
        if (const std::optional<plat::PixelRect> opaque = OpaqueScreenRect(prim)) {
            m_occlusion.Add(*opaque);
        }
    }
}

// In the order of queuing, later entries on top, as PlanScreenList decided. A piece drawn under
// the scissor gets exactly the pixels the whole entry would give there, and so does a piece cut
// out as a quad of its own where CutScreenQuad can. Entries and cut pieces that follow each
// other with one texture and one blending go to the device as one draw. Entries of binary
// alpha are drawn without blending where the alpha test drops their transparent pixels, which
// saves reading the pixels under them.
void CRenderer::DrawScreenList()
{
    PlanScreenList();
    const auto& entries = m_keyedLists[std::size_t(RenderList::Screen)];
    const bool dropsTransparent = m_device.GetRenderState(RenderState::AlphaTestEnable) != 0
        && m_device.GetRenderState(RenderState::AlphaFunc) == U(plat::CompareFunc::GreaterEqual)
        && m_device.GetRenderState(RenderState::AlphaRef) >= 1
        && m_device.GetRenderState(RenderState::AlphaBlendEnable) != 0
        && m_device.GetRenderState(RenderState::SrcBlend) == U(plat::BlendFactor::SrcAlpha)
        && m_device.GetRenderState(RenderState::DestBlend) == U(plat::BlendFactor::InvSrcAlpha);
    bool blending = true;
    bool scissored = false;
    // Joins a primitive to the run, after what was drawn under other states.
    const auto join = [this, &scissored](const SRenderPrim& prim) {
        if (scissored) {
            ListRun().Draw(m_device);
            m_device.SetScissor(nullptr);
            scissored = false;
        }
        if (SerialOf(prim.texture) != m_boundSerial[0]) {
            ListRun().Draw(m_device);
            BindTexture(0, prim.texture);
        }
        JoinRun(m_device, prim);
    };
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const SScreenDraw& draw = m_screenDraws[i];
        const SRenderPrim& prim = *entries[i].prim;
        if (!draw.whole && draw.count == 0) {
            continue;
        }
        const bool blend = !(m_screenFillSaving && dropsTransparent && HasBinaryAlpha(prim));
        if (blend != blending) {
            ListRun().Draw(m_device);
            SetRender(RenderState::AlphaBlendEnable, blend ? 1 : 0);
            blending = blend;
        }
        if (draw.whole) {
            join(prim);
            continue;
        }
        std::uint32_t p = draw.first;
        for (; p < draw.first + draw.count; ++p) {
            SQuadPrim* cut = m_quadPool.Borrow();
            if (!CutScreenQuad(prim, m_screenPieces[p], *cut)) {
                break;
            }
            join(*cut);
        }
        if (p == draw.first + draw.count) {
            continue;
        }
        ListRun().Draw(m_device);
        for (; p < draw.first + draw.count; ++p) {
            scissored = m_device.SetScissor(&m_screenPieces[p]);
            DrawPrim(prim);
            if (!scissored) {
                break; // a device without a scissor: the whole entry went
            }
        }
    }
    ListRun().Draw(m_device);
    if (scissored) {
        m_device.SetScissor(nullptr);
    }
    if (!blending) {
        SetRender(RenderState::AlphaBlendEnable, 1);
    }
}

// Primitives that follow each other with the same texture, stage mode and blend codes go to
// the device as one draw.
void CRenderer::DrawCustomList(RenderList list)
{
    const SRenderPrim* previous = nullptr;
    for (const SRenderPrim* prim : m_primLists[std::size_t(list)]) {
        const bool same = previous && SerialOf(prim->texture) == SerialOf(previous->texture)
            && prim->stageMode == previous->stageMode && prim->srcBlend == previous->srcBlend
            && prim->destBlend == previous->destBlend;
        if (!same) {
            ListRun().Draw(m_device);
            BindTexture(0, prim->texture);
            SetStageMode(prim->stageMode);
            // A code the device does not know is refused and the previous factor stays.
            SetRender(RenderState::SrcBlend, prim->srcBlend);
            SetRender(RenderState::DestBlend, prim->destBlend);
        }
        JoinRun(m_device, *prim);
        previous = prim;
    }
    ListRun().Draw(m_device);
}

void CRenderer::DrawMeshList(RenderList list)
{
    auto& meshes = m_meshLists[std::size_t(list)];
    std::sort(meshes.begin(), meshes.end(),
        [](const SMeshDraw* a, const SMeshDraw* b) { return TextureLess(a->texture, b->texture); });
    for (const SMeshDraw* mesh : meshes) {
        BindTexture(0, mesh->texture);
        const CVertexBuffer* buffer = mesh->vertexBuffer;
        if (mesh->vertexCount == 0 || !buffer || mesh->firstVertex > buffer->Capacity()
            || mesh->vertexCount > buffer->Capacity() - mesh->firstVertex) {
            continue;
        }
        m_device.SetWorldTransform(WorldTransformOf(*mesh));
        m_device.Draw(plat::Topology::TriangleList, buffer->Vertices() + mesh->firstVertex, mesh->vertexCount);
    }
}

void CRenderer::DrawGroundMultiTexture()
{
    auto& prims = m_prim2Lists[std::size_t(RenderList::GroundMultiTexture)];
    std::sort(prims.begin(), prims.end(), [](const SRenderPrim2* a, const SRenderPrim2* b) {
        if (a->texture0 != b->texture0) {
            return TextureLess(a->texture0, b->texture0);
        }
        return TextureLess(a->texture1, b->texture1);
    });
    for (const SRenderPrim2* prim : prims) {
        BindTexture(0, prim->texture0);
        BindTexture(1, prim->texture1);
        DrawPrimArrays(m_device, *prim);
    }
}

void CRenderer::DrawMultiTexture()
{
    auto& prims = m_prim2Lists[std::size_t(RenderList::MultiTexture)];
    if (prims.empty()) {
        return;
    }
    std::sort(prims.begin(), prims.end(), [](const SRenderPrim2* a, const SRenderPrim2* b) {
        if (a->texture0 != b->texture0) {
            return TextureLess(a->texture0, b->texture0);
        }
        return TextureLess(a->texture1, b->texture1);
    });
    SetStage(0, StageState::ColorArg1, kT);
    SetStage(0, StageState::ColorOp, U(TextureOp::SelectArg1));
    SetStage(0, StageState::AlphaArg1, kT);
    SetStage(0, StageState::AlphaOp, U(TextureOp::SelectArg1));
    SetStage(1, StageState::ColorArg1, kT);
    SetStage(1, StageState::ColorArg2, kC);
    SetStage(1, StageState::ColorOp, U(TextureOp::Modulate));
    SetStage(1, StageState::AlphaArg1, kT);
    SetStage(1, StageState::AlphaArg2, kC);
    SetStage(1, StageState::AlphaOp, U(TextureOp::Modulate));
    SetStage(2, StageState::ColorOp, U(TextureOp::Disable));
    SetStage(2, StageState::AlphaOp, U(TextureOp::Disable));
    SetAddress(0, TextureAddress::Wrap);
    SetAddress(1, TextureAddress::Clamp);
    for (const SRenderPrim2* prim : prims) {
        if (prim->vertexCount <= 0) {
            continue;
        }
        // Bound every time, as the list always did.
        m_device.SetTexture(0, DeviceOf(prim->texture0));
        m_device.SetTexture(1, DeviceOf(prim->texture1));
        m_boundSerial = { SerialOf(prim->texture0), SerialOf(prim->texture1) };
        DrawPrimArrays(m_device, *prim);
    }
    SetStage(0, StageState::ColorArg1, kT);
    SetStage(0, StageState::ColorOp, U(TextureOp::Modulate));
    SetStage(0, StageState::AlphaArg1, kT);
    SetStage(0, StageState::AlphaOp, U(TextureOp::Modulate));
    SetStage(1, StageState::ColorOp, U(TextureOp::Disable));
    SetStage(1, StageState::AlphaOp, U(TextureOp::Disable));
    SetAddress(0, TextureAddress::Clamp);
    SetAddress(1, TextureAddress::Border);
    m_device.SetTexture(1, nullptr);
    m_boundSerial[1] = 0;
}

void CRenderer::DrawBlendedPair()
{
    auto drawPair = [this] {
        SetAddress(0, TextureAddress::Clamp);
        DrawList(RenderList::Blended);
        SetAddress(0, TextureAddress::Wrap);
        DrawList(RenderList::BlendedWrapped);
        SetAddress(0, TextureAddress::Clamp);
    };
    if (m_alphaTwoPass != 1) {
        drawPair();
        return;
    }
    const std::uint32_t zWrite = m_device.GetRenderState(RenderState::ZWriteEnable);
    const std::uint32_t alphaTest = m_device.GetRenderState(RenderState::AlphaTestEnable);
    const std::uint32_t alphaRef = m_device.GetRenderState(RenderState::AlphaRef);
    const std::uint32_t alphaFunc = m_device.GetRenderState(RenderState::AlphaFunc);
    // Fully opaque texels first, writing depth; then the translucent rest over them.
    SetRender(RenderState::ZWriteEnable, 1);
    SetRender(RenderState::AlphaTestEnable, 1);
    SetRender(RenderState::AlphaRef, 255);
    SetRender(RenderState::AlphaFunc, U(plat::CompareFunc::Equal));
    drawPair();
    SetRender(RenderState::ZWriteEnable, 0);
    SetRender(RenderState::AlphaTestEnable, 1);
    SetRender(RenderState::AlphaRef, 255);
    SetRender(RenderState::AlphaFunc, U(plat::CompareFunc::Less));
    drawPair();
    SetRender(RenderState::ZWriteEnable, zWrite);
    SetRender(RenderState::AlphaTestEnable, alphaTest);
    SetRender(RenderState::AlphaRef, alphaRef);
    SetRender(RenderState::AlphaFunc, alphaFunc);
}

void CRenderer::DrawLists()
{
    const std::uint32_t one = U(plat::BlendFactor::One);
    const std::uint32_t srcAlpha = U(plat::BlendFactor::SrcAlpha);
    const std::uint32_t invSrcAlpha = U(plat::BlendFactor::InvSrcAlpha);
    auto blend = [this](std::uint32_t src, std::uint32_t dest) {
        SetRender(RenderState::SrcBlend, src);
        SetRender(RenderState::DestBlend, dest);
    };

    // 1. Opaque states.
    SetStage(0, StageState::MipFilter, U(plat::TextureFilter::Linear));
    ApplyFog();
    SetStage(0, StageState::ColorOp, U(TextureOp::Modulate));
    SetStage(0, StageState::AlphaOp, U(TextureOp::Modulate));
    SetStage(1, StageState::ColorOp, U(TextureOp::Disable));
    SetStage(1, StageState::AlphaOp, U(TextureOp::Disable));
    SetRender(RenderState::FogEnable, m_fogOn ? 1 : 0);
    SetRender(RenderState::AlphaRef, kAlphaRefOpaqueList);
    SetRender(RenderState::AlphaTestEnable, 1);
    SetRender(RenderState::AlphaBlendEnable, 0);
    SetRender(RenderState::ZEnable, 1);
    SetRender(RenderState::ZWriteEnable, 1);

    // 2. Opaque lists.
    SetAddress(0, TextureAddress::Clamp);
    DrawList(RenderList::Opaque);
    SetAddress(0, TextureAddress::Wrap);
    DrawList(RenderList::OpaqueWrapped);
    SetAddress(0, TextureAddress::Clamp);

    // 3. Meshes.
    DrawMeshList(RenderList::Mesh);

    // 4.
    SetRender(RenderState::Lighting, 1);
    SetRender(RenderState::CullMode, U(plat::CullMode::Clockwise));

    // 5. Ground, with its lightmaps in one pass on stage 1 or blended over it in a second.
    const bool lightmaps = IsLightmapOptionOn();
    if (lightmaps && CanModulateAlphaAddColor) {
        SetRender(RenderState::ColorKeyEnable, 0);
        SetStage(1, StageState::ColorOp, U(TextureOp::ModulateAlphaAddColor));
        DrawGroundMultiTexture();
        SetRender(RenderState::ColorKeyEnable, 1);
        SetStage(1, StageState::ColorOp, U(TextureOp::Disable));
    } else if (lightmaps) {
        DrawList(RenderList::Ground);
        SetRender(RenderState::ColorKeyEnable, 0);
        SetStage(0, StageState::ColorOp, U(TextureOp::SelectArg1));
        SetStage(0, StageState::AlphaOp, U(TextureOp::SelectArg1));
        SetRender(RenderState::AlphaBlendEnable, 1);
        SetRender(RenderState::AlphaRef, 1);
        blend(one, srcAlpha);
        DrawList(RenderList::Lightmap);
        SetRender(RenderState::ColorKeyEnable, 1);
        SetStage(0, StageState::ColorOp, U(TextureOp::Modulate));
        SetStage(0, StageState::AlphaOp, U(TextureOp::Modulate));
        SetRender(RenderState::AlphaBlendEnable, 0);
        SetRender(RenderState::AlphaRef, kAlphaRefOpaqueList);
    } else {
        DrawList(RenderList::Ground);
    }

    // 6. Blended states.
    SetRender(RenderState::ColorKeyEnable, 0);
    SetRender(RenderState::Lighting, 0);
    SetRender(RenderState::CullMode, U(plat::CullMode::None));
    SetRender(RenderState::AlphaRef, 1);
    SetRender(RenderState::AlphaBlendEnable, 1);

    // 7.
    DrawMultiTexture();

    // 8. Custom early list: each entry brings its own stage mode and blend factors.
    const std::uint32_t fogEnable = m_device.GetRenderState(RenderState::FogEnable);
    const std::uint32_t zWrite = m_device.GetRenderState(RenderState::ZWriteEnable);
    SetRender(RenderState::FogEnable, 0);
    SetRender(RenderState::ZWriteEnable, 0);
    blend(one, one);
    DrawCustomList(RenderList::CustomEarly);
    SetStageMode(0);
    SetRender(RenderState::FogEnable, fogEnable);
    SetRender(RenderState::ZWriteEnable, zWrite);
    blend(srcAlpha, invSrcAlpha);
    SetRender(RenderState::ZEnable, 0);

    // 9.
    DrawList(RenderList::BlendedNoDepth);
    SetRender(RenderState::ZEnable, 1);

    // 10.
    DrawList(RenderList::BlendedEarly);
    blend(one, one);

    // 11.
    DrawList(RenderList::AdditiveEarly);
    SetRender(RenderState::ZWriteEnable, 0);
    blend(srcAlpha, invSrcAlpha);

    // 12.
    DrawBlendedPair();

    // 13.
    const std::uint32_t alphaRef = m_device.GetRenderState(RenderState::AlphaRef);
    SetRender(RenderState::AlphaRef, kAlphaRefOpaqueList);
    DrawList(RenderList::AlphaTestedBlended);
    SetRender(RenderState::AlphaRef, alphaRef);

    // 14.
    DrawMeshList(RenderList::MeshLate);

    // 15.
    SetRender(RenderState::FogEnable, 0);
    blend(one, one);
    DrawList(RenderList::Additive);

    // 16.
    SetAddress(0, TextureAddress::Wrap);
    DrawCustomList(RenderList::Custom);
    SetStageMode(0);
    SetAddress(0, TextureAddress::Clamp);

    // 17.
    SetRender(RenderState::ZEnable, 0);
    blend(one, one);
    DrawList(RenderList::AdditiveOverlay);

    // 18.
    blend(srcAlpha, invSrcAlpha);
    DrawList(RenderList::Screen);

    // 19.
    blend(srcAlpha, invSrcAlpha);
    SetStage(0, StageState::MipFilter, U(plat::TextureFilter::None));
}

void CRenderer::SetStageMode(std::uint32_t mode)
{
    if (mode >= std::size(kStageModes)) {
        return;
    }
    const SStageModeRow& row = kStageModes[mode];
    SetStage(0, StageState::TexCoordIndex, 0);
    SetStage(0, StageState::ColorArg1, row.color0.arg1);
    SetStage(0, StageState::ColorArg2, row.color0.arg2);
    SetStage(0, StageState::ColorOp, U(row.color0.op));
    SetStage(0, StageState::AlphaArg1, row.alpha0.arg1);
    SetStage(0, StageState::AlphaArg2, row.alpha0.arg2);
    SetStage(0, StageState::AlphaOp, U(row.alpha0.op));
    if (row.color1.op == TextureOp::Disable) {
        SetStage(1, StageState::ColorOp, U(TextureOp::Disable));
        SetStage(1, StageState::AlphaOp, U(TextureOp::Disable));
        return;
    }
    SetStage(1, StageState::TexCoordIndex, 1);
    SetStage(1, StageState::ColorArg1, row.color1.arg1);
    SetStage(1, StageState::ColorArg2, row.color1.arg2);
    SetStage(1, StageState::ColorOp, U(row.color1.op));
    SetStage(1, StageState::AlphaArg1, kT);
    SetStage(1, StageState::AlphaOp, U(TextureOp::SelectArg1));
}

void CRenderer::Flip(bool waitForVBlank)
{
    ++m_frameCount;
    const std::uint32_t now = plat::Ms32();
    if (float(plat::MsSince(now, m_fpsStart)) >= 1000.0f) {
        m_fpsStart = now;
        m_fps = m_framesThisSecond;
        m_framesThisSecond = 0;
    } else {
        ++m_framesThisSecond;
    }
    // The back buffer's layout is known without reading it: record it, as a lock would.
    m_backBufferBitCount = kBackBufferBits;
    m_backBufferPitch = m_device.Width() * (kBackBufferBits / 8);
    m_backBufferPixels = nullptr;
    if (m_3dDevice.Present(waitForVBlank) < 0) {
        m_3dDevice.RestoreFrame();
    }
}

void CRenderer::SaveFrame()
{
    m_3dDevice.SaveFrame();
}

void CRenderer::RestoreFrame()
{
    m_3dDevice.RestoreFrame();
}

bool CRenderer::LockBackBuffer()
{
    plat::BackBufferLock lock;
    if (!m_3dDevice.LockBackBuffer(lock)) {
        return false;
    }
    m_backBufferPixels = lock.pixels;
    m_backBufferPitch = lock.pitchBytes;
    m_backBufferBitCount = lock.bitsPerPixel;
    return true;
}

void CRenderer::UnlockBackBuffer()
{
    m_3dDevice.UnlockBackBuffer();
    m_backBufferPixels = nullptr;
}

void CRenderer::SetDirectionalLight(const float direction[3], const float diffuse[3], const float ambient[3])
{
    plat::DirectionalLight light;
    light.direction = { -direction[0], -direction[1], -direction[2] };
    light.diffuse = { diffuse[0], diffuse[1], diffuse[2], 255.0f };
    light.ambient = { ambient[0], ambient[1], ambient[2], 255.0f };
    light.enabled = true;
    m_device.SetDirectionalLight(light);
}
