#pragma once

#include "3dlib/aliases.h"
#include "platform/device3d.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>

namespace plat {
class RegistryStore;
class Window;
}
class CRenderer;

// Results of the device operations: 0 is success, negative values are failures.
constexpr std::int32_t kD3dOk = 0;
constexpr std::int32_t kD3dErrGeneric = std::int32_t(0x82000000u); // a step failed without a reason
constexpr std::int32_t kD3dErrCreateDevice = std::int32_t(0x82000004u); // the 3-D device cannot be made
constexpr std::int32_t kD3dErrStillReferenced = std::int32_t(0x8200000Bu);
constexpr std::int32_t kD3dErrNoPrimary = std::int32_t(0x8200000Eu); // present without a device
constexpr std::int32_t kD3dErrInvalidArg = std::int32_t(0x80070057u);
constexpr std::int32_t kD3dErrOutOfMemory = std::int32_t(0x8007000Eu);
constexpr std::int32_t kD3dErrFail = std::int32_t(0x80004005u);

// Init flags.
constexpr std::uint32_t kInitFullScreen = 0x1;
constexpr std::uint32_t kInitBackBuffer = 0x2;

// A device or driver id as the setup values store it.
using SDeviceGuid = std::array<std::uint8_t, 16>;

// The display mode start-up asks for: the options WIDTH, HEIGHT and BITPERPIXEL.
struct SDisplayModeRequest {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint32_t bitCount = 0; // the back buffer is 32-bit whatever is asked
    std::uint32_t refreshRate = 0;
};

// The sub-texel offset, in texels, added to the texture coordinates of every screen-aligned
// textured quad. Measured by C3dDevice::CalibrateTexelOffset.
struct STexelOffset {
    float u = 0.5f;
    float v = 0.5f;
};
extern STexelOffset TexelOffset;

// The mip-map words texture creation adds: description flags and capabilities. Set on the main
// thread and read by textures made on the loader thread, hence atomic.
struct STextureMipmapFlags {
    std::atomic<std::uint32_t> descFlags { 0 }; // 0x20000 when mip-mapped
    std::atomic<std::uint32_t> caps { 0 }; // 0x400008 when mip-mapped
};
extern STextureMipmapFlags TextureMipmapFlags;

// 1 when the device can add a modulated lightmap in one pass on stage 1.
extern std::uint8_t CanModulateAlphaAddColor;

// The 3-D device of the process, over the platform's device: the back buffer and its depth
// buffer, the saved frame, the display's pixel layout from which colours are packed and
// pixels unpacked, and the texture-size limits. One static object (g_3dDevice), empty until
// Init; main thread only.
class C3dDevice : public C3dDeviceAliases<C3dDevice> {
public:
    using DeviceFactory = std::function<std::unique_ptr<plat::Device3D>(
        plat::Window& window, int width, int height, std::string* error)>;

    // The platform device comes from plat::CreateDevice3D unless a factory is set (tests).
    void SetDeviceFactory(DeviceFactory factory) { m_factory = std::move(factory); }
    // The settings store that keeps the measured texel offset between runs; null (the default,
    // which tests keep) measures on every CreateRenderer.
    void SetSettingsStore(plat::RegistryStore* store) { m_settings = store; }

    // Opens the device on the main window with a back buffer of the mode's size in full
    // screen (flag kInitFullScreen), the window's client size otherwise, and sets the default
    // render states. 0 on success; kD3dErrInvalidArg without a window or device id, or
    // without a mode in full screen; kD3dErrCreateDevice when the platform device cannot be
    // made. A failed Init leaves the object as before, so Init can be tried again.
    std::int32_t Init(plat::Window* window, const SDeviceGuid* driverGuid, const SDeviceGuid* deviceGuid,
        const SDisplayModeRequest* mode, std::uint32_t flags);
    // Makes the renderer for this device (never null): display format code, texture limits,
    // CanModulateAlphaAddColor, TextureMipmapFlags, screen size, guard band and the texel
    // offset (see SetUpTexelOffset). An unusable pixel layout only shows a message.
    CRenderer* CreateRenderer();
    void DeleteRenderer(CRenderer* renderer);
    // Releases the platform device; 0.
    std::int32_t ReleaseAll();

    // Shows the back buffer, which keeps its picture. kD3dErrNoPrimary without a device,
    // kD3dErrFail when the platform cannot present.
    std::int32_t Present(bool waitForVBlank);
    // Clears the back buffer to the colour and the depth to 1.0 / only the depth.
    void ClearTargetAndZ(std::uint32_t argb);
    void ClearZ();
    std::int32_t SaveFrame();
    std::int32_t RestoreFrame();
    bool LockBackBuffer(plat::BackBufferLock& out);
    void UnlockBackBuffer();
    // The platform's surfaces are never lost: 0.
    std::int32_t RestoreAllSurfaces() { return kD3dOk; }
    // A message box shows over the window as it is: nothing to prepare.
    void PrepareForMessageBox() { }
    // The trilinear wish (setup value TRILINEARFILTER), read by UpdateMipmapFlags.
    void SetTrilinearFilter(bool wanted) { m_trilinear = wanted; }
    void UpdateMipmapFlags();

    // Sets TexelOffset: the offset kept in the settings store for this renderer, driver and
    // screen size; else a new measurement, which is then kept; else, when it fails, the offset
    // of the device's kind, with one line on stderr.
    void SetUpTexelOffset();
    // Measures TexelOffset by drawing a 2 x 2 checker at 1/256-texel offsets and keeping the
    // one that reproduces it best (a coarse grid first, then every offset around its best);
    // false (offset unchanged) when a scene cannot be drawn or read or no offset reproduces
    // the checker.
    bool CalibrateTexelOffset();

    // The size a texture for an image of w x h gets: powers of two within the texture limits
    // and the aspect limit.
    void FitTextureSize(std::uint32_t& width, std::uint32_t& height) const;
    // Palette entries (red, green, blue, unused) to ARGB1555 words; the colour-key magenta
    // (red and blue at least 254, green at most 3) becomes 0, transparent.
    static void ConvertPalette(std::uint32_t* out, const std::uint8_t* entries, std::uint32_t count);
    // The display pixel of a colour, and a display pixel's channels widened to 0-255.
    std::uint32_t PackColor(std::uint32_t red, std::uint32_t green, std::uint32_t blue) const;
    std::uint32_t PixelRed(std::uint32_t pixel) const { return Channel(pixel, 0); }
    std::uint32_t PixelGreen(std::uint32_t pixel) const { return Channel(pixel, 1); }
    std::uint32_t PixelBlue(std::uint32_t pixel) const { return Channel(pixel, 2); }
    // The display's pixel layout: Init sets 32-bit X8R8G8B8, the only layout of the platform.
    void SetDisplayLayout(std::uint32_t bitCount, std::uint32_t redMask, std::uint32_t greenMask,
        std::uint32_t blueMask, std::uint32_t alphaMask);
    std::uint32_t BitCount() const { return m_bitCount; }

    plat::Device3D* Device() const { return m_device.get(); }
    std::uint32_t Width() const { return m_width; }
    std::uint32_t Height() const { return m_height; }
    bool IsFullScreen() const { return m_fullScreen; }
    plat::Window* Window() const { return m_window; }

private:
    struct SChannel {
        std::uint32_t mask = 0;
        std::uint32_t position = 0;
        std::uint32_t narrowing = 8;
    };
    std::uint32_t Channel(std::uint32_t pixel, int channel) const;
    void SetDefaultStates();
    // The render states the measurement draws in (alpha test, blending and z off, linear
    // filters on stage 0), which stay set after it.
    void SetMeasurementStates();
    // Scores the candidates in scenes of at most `cells` cells.
    bool CalibrationPasses(
        std::span<const std::uint32_t> candidates, std::uint32_t cells, std::uint32_t& best, int& bestScore);
    bool CalibrationPass(std::span<const std::uint32_t> candidates, std::uint32_t& best, int& bestScore);

    DeviceFactory m_factory;
    plat::RegistryStore* m_settings = nullptr;
    plat::Window* m_window = nullptr;
    std::unique_ptr<plat::Device3D> m_device;
    std::uint32_t m_width = 0, m_height = 0;
    bool m_fullScreen = false;
    bool m_trilinear = false;
    std::uint32_t m_bitCount = 0;
    std::array<SChannel, 4> m_channels {}; // red, green, blue, alpha
    plat::DeviceCaps m_caps;
};

extern C3dDevice g_3dDevice;
