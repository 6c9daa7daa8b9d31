/*
 * Opens the platform's 3-D device on a window and stands between it and the renderer: presenting,
 * clearing, frame saving and locking are passed on to it, and colours are packed by its pixel
 * layout. Init has to succeed before CreateRenderer, because it fills in the size, capabilities
 * and channel layout that CreateRenderer turns into a format code, a guard band and the
 * process-wide flags. FitTextureSize depends on the same capabilities. After ReleaseAll the
 * passed-on calls fail or do nothing until Init runs again.
 */
#include "3dlib/3ddevice.h"
#include "3dlib/renderer.h"
#include "platform/display.h"
#include "platform/msgbox.h"

#include <algorithm>
#include <bit>
#include <cstdio>

STexelOffset TexelOffset;
STextureMipmapFlags TextureMipmapFlags;
std::uint8_t CanModulateAlphaAddColor = 0;
C3dDevice g_3dDevice;

namespace {

constexpr std::uint32_t kMipmapDescFlags = 0x20000;
constexpr std::uint32_t kMipmapCaps = 0x400008;

void ShowError(const char* text)
{
    plat::ShowMessageBox(text, "Error", { plat::MessageButtons::Ok, plat::MessageIcon::Error });
}

} // namespace

std::int32_t C3dDevice::Init(plat::Window* window, const SDeviceGuid*, const SDeviceGuid* deviceGuid,
    const SDisplayModeRequest* mode, std::uint32_t flags)
{
    m_window = window;
    const bool fullScreen = (flags & kInitFullScreen) != 0;
    if (!window || !deviceGuid || (fullScreen && !mode)) {
        return kD3dErrInvalidArg;
    }
    m_fullScreen = fullScreen;
    int width = window->ClientSize().width;
    int height = window->ClientSize().height;
    if (fullScreen) {
        width = int(mode->width);
        height = int(mode->height);
    }
    std::string error;
    m_device
        = m_factory ? m_factory(*window, width, height, &error) : plat::CreateDevice3D(*window, width, height, &error);
    if (!m_device) {
        std::fprintf(stderr, "3-D device: %s\n", error.c_str());
        m_fullScreen = false;
        return kD3dErrCreateDevice;
    }
    // The size is read back from the device, not kept from the request, so that the renderer's
    // screen size and guard band fit the buffer that was really made.
    m_width = std::uint32_t(m_device->Width());
    m_height = std::uint32_t(m_device->Height());
    m_caps = m_device->Caps();
    // The platform's back buffer is always 32-bit X8R8G8B8, whatever depth was asked.
    SetDisplayLayout(32, 0xFF0000u, 0xFF00u, 0xFFu, 0);
    SetDefaultStates();
    return kD3dOk;
}

void C3dDevice::SetDefaultStates()
{
    using plat::RenderState;
    using plat::StageState;
    plat::Device3D& d = *m_device;
    auto render = [&](RenderState state, auto value) { d.SetRenderState(state, std::uint32_t(value)); };
    auto stage = [&](int s, StageState state, auto value) { d.SetStageState(s, state, std::uint32_t(value)); };
    render(RenderState::CullMode, plat::CullMode::None);
    render(RenderState::ZFunc, plat::CompareFunc::LessEqual);
    render(RenderState::TexturePerspective, 1);
    // With these two values a pixel of alpha 240 passes and one of 239 is dropped, once alpha
    // testing is switched on, which does not happen here.
    render(RenderState::AlphaFunc, plat::CompareFunc::GreaterEqual);
    render(RenderState::AlphaRef, 240);
    render(RenderState::ColorKeyEnable, 1);
    render(RenderState::ZEnable, 1);
    render(RenderState::ZWriteEnable, 1);
    render(RenderState::SrcBlend, plat::BlendFactor::SrcAlpha);
    render(RenderState::DestBlend, plat::BlendFactor::InvSrcAlpha);

    stage(0, StageState::TexCoordIndex, 0);
    stage(0, StageState::ColorArg1, plat::kArgTexture);
    stage(0, StageState::ColorArg2, plat::kArgDiffuse);
    stage(0, StageState::ColorOp, plat::TextureOp::Modulate);
    stage(0, StageState::AlphaArg1, plat::kArgTexture);
    stage(0, StageState::AlphaArg2, plat::kArgDiffuse);
    stage(0, StageState::AlphaOp, plat::TextureOp::Modulate);
    stage(1, StageState::TexCoordIndex, 1);
    stage(1, StageState::ColorArg1, plat::kArgTexture);
    stage(1, StageState::ColorOp, plat::TextureOp::ModulateAlphaAddColor);
    stage(1, StageState::ColorArg2, plat::kArgCurrent);
    stage(1, StageState::AlphaOp, plat::TextureOp::Disable);
    stage(2, StageState::ColorOp, plat::TextureOp::Disable);
    stage(2, StageState::AlphaOp, plat::TextureOp::Disable);
    for (int s = 0; s < 2; ++s) {
        stage(s, StageState::MinFilter, plat::TextureFilter::Linear);
        stage(s, StageState::MagFilter, plat::TextureFilter::Linear);
    }
    for (StageState address : { StageState::AddressU, StageState::AddressV }) {
        stage(0, address, plat::TextureAddress::Clamp);
        stage(1, address, plat::TextureAddress::Border);
    }
    // Opaque black outside the stage 1 texture: as Direct3D defines ModulateAlphaAddColor (texture
    // colour + texture alpha x current), it gives 0 + 1 x current and leaves the stage 0 colour as
    // it was.
    stage(1, StageState::BorderColor, 0xFF000000u);
}

CRenderer* C3dDevice::CreateRenderer()
{
    // The red mask picks the format code. The layout Init sets (red 0xFF0000, 32 bits) matches no
    // case and keeps 4.
    std::int32_t format = 4;
    switch (m_channels[0].mask) {
    case 0xF800:
        format = 2;
        break;
    case 0x7C00:
        format = 3;
        break;
    case 0x001F:
        ShowError("BGR 565 MODE. NOT SUPPORTED");
        format = 2;
        break;
    default:
        if (m_bitCount != 32) {
            ShowError("NOT SUPPORTED MODE");
            format = -1;
        }
        break;
    }
    CanModulateAlphaAddColor = (m_caps.textureStages >= 2 && m_caps.modulateAlphaAddColor) ? 1 : 0;
    UpdateMipmapFlags();

    // The caller owns the renderer and gives it back through DeleteRenderer.
    auto* renderer = new CRenderer(*this);
    renderer->SetPixelFormat(format);
    renderer->SetScreenSize(int(m_width), int(m_height));
    // The band reaches 640 pixels past the left and right edges and 480 past top and bottom: 800 x
    // 600 gives -640 to 1440 across and -480 to 1080 down.
    renderer->SetGuardBand(-640.0f, -480.0f, float(m_width) + 640.0f, float(m_height) + 480.0f);
    // With a device open this leaves depth testing, alpha testing and blending off, overriding the
    // ZEnable set by Init.
    SetUpTexelOffset();
    return renderer;
}

void C3dDevice::DeleteRenderer(CRenderer* renderer)
{
    delete renderer;
}

std::int32_t C3dDevice::ReleaseAll()
{
    m_device.reset();
    m_window = nullptr;
    m_width = m_height = 0;
    m_fullScreen = false;
    return kD3dOk;
}

std::int32_t C3dDevice::Present(bool waitForVBlank)
{
    if (!m_device) {
        return kD3dErrNoPrimary;
    }
    return m_device->Present(waitForVBlank) ? kD3dOk : kD3dErrFail;
}

void C3dDevice::ClearTargetAndZ(std::uint32_t argb)
{
    if (m_device) {
        m_device->Clear(true, argb, true, 1.0f);
    }
}

void C3dDevice::ClearZ()
{
    if (m_device) {
        m_device->Clear(false, 0, true, 1.0f);
    }
}

std::int32_t C3dDevice::SaveFrame()
{
    // The && is evaluated before the ?:, so a missing device gives kD3dErrFail here, not the
    // kD3dErrNoPrimary of Present.
    return m_device && m_device->SaveFrame() ? kD3dOk : kD3dErrFail;
}

std::int32_t C3dDevice::RestoreFrame()
{
    return m_device && m_device->RestoreFrame() ? kD3dOk : kD3dErrFail;
}

bool C3dDevice::LockBackBuffer(plat::BackBufferLock& out)
{
    return m_device && m_device->LockBackBuffer(out);
}

void C3dDevice::UnlockBackBuffer()
{
    if (m_device) {
        m_device->UnlockBackBuffer();
    }
}

void C3dDevice::UpdateMipmapFlags()
{
    // SetTrilinearFilter only stores the wish, so a change reaches the flags when this runs again.
    const bool mipmapped = m_trilinear && m_caps.linearMipLinear;
    TextureMipmapFlags.descFlags = mipmapped ? kMipmapDescFlags : 0;
    TextureMipmapFlags.caps = mipmapped ? kMipmapCaps : 0;
}

void C3dDevice::FitTextureSize(std::uint32_t& width, std::uint32_t& height) const
{
    // Sizes round up and 0 counts as 1: 100 x 60 becomes 128 x 64 before the limits apply.
    std::uint32_t w = std::bit_ceil(std::max<std::uint32_t>(width, 1));
    std::uint32_t h = std::bit_ceil(std::max<std::uint32_t>(height, 1));
    w = std::min(std::max(w, m_caps.minTextureWidth), m_caps.maxTextureWidth);
    h = std::min(std::max(h, m_caps.minTextureHeight), m_caps.maxTextureHeight);
    const std::uint32_t aspect = m_caps.maxTextureAspect;
    // An aspect limit of 0 means none. Otherwise the shorter side grows and the longer one stays:
    // with a limit of 8, 1024 x 16 becomes 1024 x 128.
    if (aspect != 0 && w != 0 && h != 0) {
        if (w / h > aspect) {
            h = w / aspect;
        }
        if (h / w > aspect) {
            w = h / aspect;
        }
    }
    width = w;
    height = h;
}

void C3dDevice::ConvertPalette(std::uint32_t* out, const std::uint8_t* entries, std::uint32_t count)
{
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint32_t r = entries[i * 4], g = entries[i * 4 + 1], b = entries[i * 4 + 2];
        if (r >= 254 && g <= 3 && b >= 254) {
            out[i] = 0;
        } else {
            // The top bit marks the entry opaque and each channel keeps its upper five bits: 255,
            // 128, 0 becomes 0x8000 + 0x7C00 + 0x0200 = 0xFE00.
            out[i] = 0x8000u | (r >> 3) << 10 | (g >> 3) << 5 | (b >> 3);
        }
    }
}

std::uint32_t C3dDevice::PackColor(std::uint32_t red, std::uint32_t green, std::uint32_t blue) const
{
    const std::uint32_t values[3] = { red, green, blue };
    std::uint32_t pixel = 0;
    for (int c = 0; c < 3; ++c) {
        // Each value must be within 0 to 255, or it spills into the neighbouring channel. A
        // channel without a mask has narrowing 8, which shifts such a value to 0.
        pixel += (values[c] >> m_channels[c].narrowing) << m_channels[c].position;
    }
    return pixel;
}

std::uint32_t C3dDevice::Channel(std::uint32_t pixel, int channel) const
{
    const SChannel& c = m_channels[channel];
    // The bits lost in packing come back as zeros, so a full five-bit channel (31) reads 248, not
    // 255.
    return ((pixel & c.mask) >> c.position) << c.narrowing;
}

void C3dDevice::SetDisplayLayout(std::uint32_t bitCount, std::uint32_t redMask, std::uint32_t greenMask,
    std::uint32_t blueMask, std::uint32_t alphaMask)
{
    m_bitCount = bitCount;
    const std::uint32_t masks[4] = { redMask, greenMask, blueMask, alphaMask };
    for (int c = 0; c < 4; ++c) {
        SChannel& channel = m_channels[c];
        channel = SChannel { masks[c], 0, 8 };
        if (masks[c] != 0) {
            channel.position = std::uint32_t(std::countr_zero(masks[c]));
            // The span runs from the lowest to the highest set bit, so a mask must be one unbroken
            // run. Green 0x07E0 has position 5 and span 32 - 21 - 5 = 6, hence narrowing 2.
            const std::uint32_t span = 32u - std::uint32_t(std::countl_zero(masks[c])) - channel.position;
            channel.narrowing = span >= 8 ? 0 : 8 - span;
        }
    }
}
