/*
 * Builds the quads a window keeps between frames and composes a list of them into that window's
 * own texture. The append methods set a quad's corners and then attach its texture, either held
 * with a use or merely borrowed; copying and destroying quads keeps those uses balanced.
 * RenderQuadsToTexture makes the texture if needed, saves the device states, switches the render
 * target, draws the quads in list order and works out whether the result is fully opaque.
 */
#include "ui/window/uirpdata.h"

#include "3dlib/3ddevice.h"
#include "3dlib/renderer.h"
#include "3dlib/screenocclusion.h"
#include "3dlib/texmgr.h"
#include "3dlib/texture.h"
#include "platform/device3d.h"
#include "platform/devicetexture.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <optional>
#include <string>

using plat::RenderState;
using plat::StageState;

SUIQuad ToWindowQuad(const SQuadPrim& prim)
{
    SUIQuad quad;
    for (int i = 0; i < 4; ++i) {
        quad.vertex[i] = prim.quad[i];
    }
    // Not held: whoever supplied the primitive must keep its texture alive for as long as this
    // quad or a copy of it may be drawn.
    quad.SetTexture(prim.texture, false);
    return quad;
}

// The member initialisers have already made this quad empty, so the Release inside SetTexture
// finds nothing to give back. With no move operations declared, a growing vector also copies its
// quads through here, each copy taking its own use before the old element drops one.
SUIQuad::SUIQuad(const SUIQuad& other)
{
    *this = other;
}

SUIQuad& SUIQuad::operator=(const SUIQuad& other)
{
    if (this != &other) {
        std::copy(std::begin(other.vertex), std::end(other.vertex), std::begin(vertex));
        SetTexture(other.m_texture, other.m_held);
    }
    return *this;
}

SUIQuad::~SUIQuad()
{
    Release();
}

void SUIQuad::Release()
{
    if (m_texture && m_held) {
        m_texture->ReleaseUse();
    }
    m_texture = nullptr;
    m_held = false;
}

void SUIQuad::SetTexture(CTexture* texture, bool hold)
{
    // The new use is taken before the old one is dropped, so setting the same held texture again
    // never leaves it without this quad's use.
    if (texture && hold) {
        texture->AddUse();
    }
    Release();
    m_texture = texture;
    m_held = texture && hold;
}

// Bit 0 of the index selects left or right and bit 1 top or bottom, which gives the strip order:
// vertex 2 is (left, bottom) with (u0, v1).
void SUIQuad::Set(
    float left, float top, float right, float bottom, float u0, float v0, float u1, float v1, std::uint32_t argb)
{
    const float xs[4] = { left, right, left, right };
    const float ys[4] = { top, top, bottom, bottom };
    const float us[4] = { u0, u1, u0, u1 };
    const float vs[4] = { v0, v0, v1, v1 };
    for (int i = 0; i < 4; ++i) {
        D3DTLVERTEX& v = vertex[i];
        v.x = xs[i];
        v.y = ys[i];
        v.z = kUIVertexZ;
        v.rhw = kUIVertexRhw;
        v.diffuse = argb;
        v.specular = 0xFF000000u;
        v.u = us[i];
        v.v = vs[i];
    }
}

UIRPData::~UIRPData() = default;

void UIRPData::SetColorQuad(int width, int height, std::uint32_t argb)
{
    m_quads.clear();
    SUIQuad& quad = m_quads.emplace_back();
    quad.Set(0, 0, float(width), float(height), 0, 0, 0, 0, argb);
}

void UIRPData::AddTexture(int x, int y, std::string_view textureName, std::uint32_t argb, int width, int height)
{
    CTexture* texture = g_TexMgr.GetTexture(textureName, false, true);
    const float tw = float(std::max<std::uint32_t>(texture->Width(), 1));
    const float th = float(std::max<std::uint32_t>(texture->Height(), 1));
    const int usedWidth = int(texture->UsedWidth());
    const int usedHeight = int(texture->UsedHeight());
    const int w = width != 0 ? width : usedWidth;
    const int h = height != 0 ? height : usedHeight;
    SUIQuad& quad = m_quads.emplace_back();
    // Texture coordinates are fractions of the full texture, of which the picture may fill only
    // the used part. With 100 of 128 texels used, w = 40 ends at (40 + offset) / 128 and crops the
    // picture, while w = 200 ends at (100 + offset) / 128 and stretches the 100 texels to twice
    // their width.
    quad.Set(float(x), float(y), float(x + w), float(y + h), TexelOffset.u / tw, TexelOffset.v / th,
        (float(std::min(usedWidth, w)) + TexelOffset.u) / tw, (float(std::min(usedHeight, h)) + TexelOffset.v) / th,
        argb);
    quad.SetTexture(texture, true);
}

void UIRPData::AddTextureQuad(int x, int y, CTexture* texture, std::uint32_t argb, int width, int height)
{
    if (!texture) {
        return;
    }
    const float tw = float(std::max<std::uint32_t>(texture->Width(), 1));
    const float th = float(std::max<std::uint32_t>(texture->Height(), 1));
    SUIQuad& quad = m_quads.emplace_back();
    // Unlike in AddTexture, the far edge is the used size whatever the drawn size, so a small
    // width shrinks the picture instead of cropping it, and a width of 0 gives an empty quad.
    quad.Set(float(x), float(y), float(x + width), float(y + height), TexelOffset.u / tw, TexelOffset.v / th,
        (float(texture->UsedWidth()) + TexelOffset.u) / tw, (float(texture->UsedHeight()) + TexelOffset.v) / th, argb);
    quad.SetTexture(texture, false);
}

namespace {

// The states the off-screen pass sets, put back as they were when it ends.
class SavedStates {
public:
    explicit SavedStates(plat::Device3D& device)
        : m_device(device)
    {
        for (std::size_t i = 0; i < kRender.size(); ++i) {
            m_render[i] = device.GetRenderState(kRender[i]);
        }
        for (std::size_t i = 0; i < kStage.size(); ++i) {
            m_stage[i] = device.GetStageState(0, kStage[i]);
        }
        m_stage1Color = device.GetStageState(1, StageState::ColorOp);
        m_stage1Alpha = device.GetStageState(1, StageState::AlphaOp);
    }
    ~SavedStates()
    {
        for (std::size_t i = 0; i < kRender.size(); ++i) {
            m_device.SetRenderState(kRender[i], m_render[i]);
        }
        for (std::size_t i = 0; i < kStage.size(); ++i) {
            m_device.SetStageState(0, kStage[i], m_stage[i]);
        }
        m_device.SetStageState(1, StageState::ColorOp, m_stage1Color);
        m_device.SetStageState(1, StageState::AlphaOp, m_stage1Alpha);
    }
    SavedStates(const SavedStates&) = delete;
    SavedStates& operator=(const SavedStates&) = delete;

private:
    // These two lists and the two stage 1 fields cover exactly what SetOffscreenStates sets. A
    // state added there needs an entry here too, or its off-screen value would stay in force for
    // later drawing.
    static constexpr std::array kRender { RenderState::ZEnable, RenderState::AlphaBlendEnable, RenderState::SrcBlend,
        RenderState::DestBlend, RenderState::AlphaTestEnable, RenderState::FogEnable, RenderState::CullMode };
    static constexpr std::array kStage { StageState::ColorOp, StageState::ColorArg1, StageState::ColorArg2,
        StageState::AlphaOp, StageState::AlphaArg1, StageState::AlphaArg2, StageState::MagFilter, StageState::MinFilter,
        StageState::MipFilter, StageState::AddressU, StageState::AddressV };

    plat::Device3D& m_device;
    std::array<std::uint32_t, kRender.size()> m_render {};
    std::array<std::uint32_t, kStage.size()> m_stage {};
    std::uint32_t m_stage1Color = 0, m_stage1Alpha = 0;
};

std::uint32_t U(auto value)
{
    return std::uint32_t(value);
}

// Window pictures are composed as the screen list draws them: blended by source alpha, the
// texture modulated by the vertex colour, one texel per pixel.
void SetOffscreenStates(plat::Device3D& device)
{
    device.SetRenderState(RenderState::ZEnable, 0);
    device.SetRenderState(RenderState::AlphaBlendEnable, 1);
    device.SetRenderState(RenderState::SrcBlend, U(plat::BlendFactor::SrcAlpha));
    device.SetRenderState(RenderState::DestBlend, U(plat::BlendFactor::InvSrcAlpha));
    device.SetRenderState(RenderState::AlphaTestEnable, 0);
    device.SetRenderState(RenderState::FogEnable, 0);
    device.SetRenderState(RenderState::CullMode, U(plat::CullMode::None));
    device.SetStageState(0, StageState::ColorOp, U(plat::TextureOp::Modulate));
    device.SetStageState(0, StageState::ColorArg1, plat::kArgTexture);
    device.SetStageState(0, StageState::ColorArg2, plat::kArgDiffuse);
    device.SetStageState(0, StageState::AlphaOp, U(plat::TextureOp::Modulate));
    device.SetStageState(0, StageState::AlphaArg1, plat::kArgTexture);
    device.SetStageState(0, StageState::AlphaArg2, plat::kArgDiffuse);
    device.SetStageState(0, StageState::MagFilter, U(plat::TextureFilter::Point));
    device.SetStageState(0, StageState::MinFilter, U(plat::TextureFilter::Point));
    device.SetStageState(0, StageState::MipFilter, U(plat::TextureFilter::None));
    device.SetStageState(0, StageState::AddressU, U(plat::TextureAddress::Clamp));
    device.SetStageState(0, StageState::AddressV, U(plat::TextureAddress::Clamp));
    device.SetStageState(1, StageState::ColorOp, U(plat::TextureOp::Disable));
    device.SetStageState(1, StageState::AlphaOp, U(plat::TextureOp::Disable));
}

// Puts the target back on every way out.
class TargetSwitch {
public:
    // Members are initialised in the order of their declaration, so m_previous is read before
    // SetRenderTarget replaces the target. Declaring m_switched ahead of it would save the new
    // target as the old one.
    TargetSwitch(plat::Device3D& device, plat::RenderTarget& target)
        : m_device(device)
        , m_previous(device.GetRenderTarget())
        , m_switched(device.SetRenderTarget(&target))
    {
    }
    ~TargetSwitch()
    {
        if (m_switched) {
            m_device.SetRenderTarget(m_previous);
        }
    }
    TargetSwitch(const TargetSwitch&) = delete;
    TargetSwitch& operator=(const TargetSwitch&) = delete;
    bool Switched() const { return m_switched; }

private:
    plat::Device3D& m_device;
    plat::RenderTarget* m_previous;
    bool m_switched;
};

// One level, the size fitted as every texture's: the picture is drawn into level 0 only, and
// further levels would keep stale texels.
std::unique_ptr<CTexture> MakeWindowTexture(plat::Device3D& device, int width, int height)
{
    auto fittedWidth = std::uint32_t(width);
    auto fittedHeight = std::uint32_t(height);
    g_3dDevice.FitTextureSize(fittedWidth, fittedHeight);
    // The fitting changes both sizes in place; a result too small for the whole window is refused
    // rather than cutting the picture.
    if (fittedWidth < std::uint32_t(width) || fittedHeight < std::uint32_t(height)) {
        return nullptr;
    }
    std::unique_ptr<plat::DeviceTexture> texture
        = device.CreateTexture(fittedWidth, fittedHeight, plat::TexFormat::Argb8888, 1);
    if (!texture) {
        return nullptr;
    }
    auto made = std::make_unique<CTexture>(std::move(texture));
    made->SetUsedSize(std::uint32_t(width), std::uint32_t(height));
    return made;
}

// Whether every pixel of `whole` has full alpha after the quad is blended over a picture of
// which `opaqueBefore` said so. Blending by source alpha applies to the alpha too: a quad of
// full opacity over `whole` makes it opaque, one whose pixels are each fully opaque or fully
// transparent keeps it so, and any other may leave some pixel's alpha below full.
bool KeepsFullAlpha(const SQuadPrim& prim, const plat::PixelRect& whole, bool opaqueBefore)
{
    // A fully opaque quad never lowers alpha, but it makes the picture opaque only if it covers
    // all of it alone. Two opaque halves of a 200 x 100 window still give false, so the test errs
    // towards not opaque.
    if (const std::optional<plat::PixelRect> rect = OpaqueScreenRect(prim)) {
        return opaqueBefore
            || (rect->left <= whole.left && rect->top <= whole.top && rect->right >= whole.right
                && rect->bottom >= whole.bottom);
    }
    // A source alpha of 0.5 over full alpha gives 0.5 * 0.5 + 1 * 0.5 = 0.75, so only pixels of
    // alpha 0 or 1 leave the picture opaque.
    return opaqueBefore && HasBinaryAlpha(prim);
}

void ReportOnce(bool& reported, const char* what)
{
    if (!reported) {
        reported = true;
        std::fprintf(stderr, "window composition: %s\n", what);
    }
}

} // namespace

bool RenderQuadsToTexture(
    int width, int height, const std::vector<SUIQuad>& quads, std::unique_ptr<CTexture>& windowTexture)
{
    static bool s_switchReported = false;
    plat::Device3D* device = g_3dDevice.Device();
    if (!device || !g_Renderer || width <= 0 || height <= 0) {
        return false;
    }
    // The full texture size is compared, not the used one: a window that shrinks, or grows within
    // the fitted size, keeps its texture. If no replacement can be made, the old texture stays in
    // place.
    if (!windowTexture || windowTexture->Width() < std::uint32_t(width)
        || windowTexture->Height() < std::uint32_t(height)) {
        std::unique_ptr<CTexture> made = MakeWindowTexture(*device, width, height);
        if (!made) {
            return false;
        }
        windowTexture = std::move(made);
    }
    const std::unique_ptr<plat::RenderTarget> target = device->CreateTextureTarget(*windowTexture->DeviceTexture());
    if (!target) {
        return false;
    }
    // These objects are destroyed in reverse order: the previous target is put back, then the
    // states, and only then is the target object freed, when it is no longer bound.
    const SavedStates saved(*device);
    const TargetSwitch use(*device, *target);
    if (!use.Switched()) {
        ReportOnce(s_switchReported, "the device cannot draw into a window texture");
        return true;
    }
    SetOffscreenStates(*device);
    // The scene first: a texture cleared without it would lose its picture.
    if (!device->BeginScene()) {
        return true;
    }
    device->Clear(true, 0, false, 1.0f);
    const plat::PixelRect whole { 0, 0, width, height };
    // The clear leaves alpha 0 everywhere, so the picture starts as not opaque.
    bool opaque = false;
    SQuadPrim prim;
    for (const SUIQuad& quad : quads) {
        std::copy(std::begin(quad.vertex), std::end(quad.vertex), std::begin(prim.quad));
        prim.texture = quad.Texture();
        g_Renderer->DrawNow(prim);
        opaque = KeepsFullAlpha(prim, whole, opaque);
    }
    device->EndScene();
    // Set only after drawing: the early returns above leave a reused texture with the used size
    // and opacity of the picture it still shows.
    windowTexture->SetUsedSize(std::uint32_t(width), std::uint32_t(height));
    windowTexture->SetDrawnOpaque(opaque);
    return true;
}
