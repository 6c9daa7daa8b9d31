#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The 3-D device: a back buffer with a 16-bit z-buffer, a persistent state machine of render
// and texture stage states, textures in the engine's pixel formats, and drawing of vertices the
// engine has already projected to the screen. The numeric values of the enums below are the
// codes the engine keeps in its data and records (blend factors from effect files, primitive
// types, stage operations), so a stored code is passed through unchanged.
namespace plat {

class DeviceTexture;
class Window;

// A pre-transformed vertex: x, y in pixels of the target, z in 0..1 (depth), rhw = 1 / w of the
// eye-space point. Colours are 0xAARRGGBB. The specular colour's alpha is the fog factor
// (1 = no fog); its RGB is never added.
struct TLVertex {
    float x = 0, y = 0, z = 0, rhw = 0;
    std::uint32_t diffuse = 0;
    std::uint32_t specular = 0xFF000000u;
    float u = 0, v = 0;
};
// The same with a second texture-coordinate pair.
struct TLVertex2 {
    float x = 0, y = 0, z = 0, rhw = 0;
    std::uint32_t diffuse = 0;
    std::uint32_t specular = 0xFF000000u;
    float u = 0, v = 0, u2 = 0, v2 = 0;
};
static_assert(sizeof(TLVertex) == 32 && sizeof(TLVertex2) == 40);

enum class Topology : std::uint8_t {
    TriangleList = 4,
    TriangleStrip = 5,
    TriangleFan = 6,
};

enum class BlendFactor : std::uint8_t {
    Zero = 1,
    One = 2,
    SrcColor = 3,
    InvSrcColor = 4,
    SrcAlpha = 5,
    InvSrcAlpha = 6,
    DestAlpha = 7,
    InvDestAlpha = 8,
    DestColor = 9,
    InvDestColor = 10,
    SrcAlphaSat = 11,
    // As a source factor these set both factors: SrcAlpha / InvSrcAlpha, or the reverse.
    BothSrcAlpha = 12,
    BothInvSrcAlpha = 13,
};

enum class CompareFunc : std::uint8_t {
    Never = 1,
    Less = 2,
    Equal = 3,
    LessEqual = 4,
    Greater = 5,
    NotEqual = 6,
    GreaterEqual = 7,
    Always = 8,
};

// Winding as seen on the screen, y pointing down.
enum class CullMode : std::uint8_t {
    None = 1,
    Clockwise = 2,
    CounterClockwise = 3,
};

// Render states; the value of each is a plain number, an enum code above, a 0/1 flag, a colour
// 0xAARRGGBB or, for the fog distances, the bits of a float.
enum class RenderState : std::uint8_t {
    ZEnable, // 0/1, default 1
    ZWriteEnable, // 0/1, default 1
    ZFunc, // CompareFunc, default LessEqual
    AlphaTestEnable, // 0/1, default 0
    AlphaFunc, // CompareFunc, default Always
    AlphaRef, // 0..255, default 0; compared with the 8-bit alpha
    AlphaBlendEnable, // 0/1, default 0
    SrcBlend, // BlendFactor, default One
    DestBlend, // BlendFactor, default Zero
    CullMode, // CullMode, default CounterClockwise
    ColorKeyEnable, // 0/1, default 0: discards the key texels of Rgb565Keyed textures
    FogEnable, // 0/1, default 0: rgb = mix(fog colour, rgb, specular alpha)
    FogColor, // 0xAARRGGBB, default 0
    // Kept for the engine's bookkeeping; pre-transformed vertices carry their own fog factor,
    // so these do not change what is drawn.
    FogStart,
    FogEnd,
    FogDensity,
    FogTableMode,
    FogVertexMode,
    RangeFogEnable,
    Lighting,
    TexturePerspective,
    Count,
};

// A 4 x 4 matrix by rows; a point (x, y, z, 1) is a row multiplied by it.
using Matrix4 = std::array<std::array<float, 4>, 4>;
inline constexpr Matrix4 kIdentityMatrix { { { 1, 0, 0, 0 }, { 0, 1, 0, 0 }, { 0, 0, 1, 0 }, { 0, 0, 0, 1 } } };

// Light 0: a directional light; `direction` is the way its light travels, the colours are
// r, g, b, a. Off, black and without a direction until it is set.
struct DirectionalLight {
    std::array<float, 3> direction {};
    std::array<float, 4> diffuse {};
    std::array<float, 4> ambient {};
    bool enabled = false;

    bool operator==(const DirectionalLight&) const = default;
};

// Texture stages 0..kTextureStages-1; each samples its own texture.
constexpr int kTextureStages = 3;
// The largest width and height of a texture any device makes; a device reports less where
// its driver allows less.
inline constexpr std::uint32_t kMaxTextureSide = 4096;

enum class TextureOp : std::uint8_t {
    Disable = 1,
    SelectArg1 = 2,
    SelectArg2 = 3,
    Modulate = 4,
    Modulate2x = 5,
    Add = 7,
    AddSigned = 8,
    BlendDiffuseAlpha = 12,
    BlendTextureAlpha = 13,
    ModulateAlphaAddColor = 18, // arg1.rgb + arg1.a * arg2.rgb (colour only)
};

// A stage argument: one source, optionally with the modifier flags or-ed in.
enum TextureArg : std::uint32_t {
    kArgDiffuse = 0,
    kArgCurrent = 1, // the previous stage's result; the diffuse colour at stage 0
    kArgTexture = 2, // this stage's texture; opaque white when none is set
    kArgComplement = 0x10, // 1 - x
    kArgAlphaReplicate = 0x20, // x.aaaa
};

enum class TextureAddress : std::uint8_t {
    Wrap = 1,
    Mirror = 2,
    Clamp = 3,
    Border = 4,
};

// Magnification and minification take Point or Linear; the mip filter also takes None.
enum class TextureFilter : std::uint8_t {
    None = 1,
    Point = 2,
    Linear = 3,
};

enum class StageState : std::uint8_t {
    ColorOp, // TextureOp; stage 0 Modulate, the others Disable
    ColorArg1, // TextureArg; default kArgTexture
    ColorArg2, // TextureArg; default kArgCurrent
    AlphaOp, // TextureOp; stage 0 SelectArg1, the others Disable
    AlphaArg1, // default kArgTexture
    AlphaArg2, // default kArgCurrent
    TexCoordIndex, // 0 or 1; default the stage number (clamped to 1)
    AddressU, // TextureAddress, default Wrap
    AddressV,
    BorderColor, // 0xAARRGGBB, default 0
    MagFilter, // TextureFilter, default Point
    MinFilter,
    MipFilter, // default None
    Count,
};

// Pixel formats of textures. A Rgb565Keyed texture has the source colour key 0xF81F
// (magenta): with ColorKeyEnable on its key texels are not drawn, otherwise they are drawn as
// any other texel. The other formats have no key.
enum class TexFormat : std::uint8_t {
    Argb1555 = 0,
    Argb4444 = 1,
    Rgb565Keyed = 2,
    Argb8888 = 4,
};

// What the device can do, in the terms the engine asks about.
struct DeviceCaps {
    std::uint32_t minTextureWidth = 1;
    std::uint32_t minTextureHeight = 1;
    std::uint32_t maxTextureWidth = 0;
    std::uint32_t maxTextureHeight = 0;
    std::uint32_t maxTextureAspect = 0; // 0 = no limit
    int textureStages = 0;
    bool modulateAlphaAddColor = false;
    bool vertexFog = false;
    bool linearMipLinear = false;
    // Who draws: the renderer's and the driver's names. A measurement that depends on how the
    // hardware meets texels and pixels is valid for these two only.
    std::string renderer;
    std::string driver;
    // The texel offset, in texels, at which this kind of device samples texel centres at pixel
    // centres, for when it is not or cannot be measured. A device that draws no pixels (the
    // recording one) is not measured.
    bool texelOffsetMeasurable = true;
    float texelOffsetU = 0.5f;
    float texelOffsetV = 0.5f;
};

// A rectangle of whole pixels of the drawing target, rows from the top: columns [left, right),
// rows [top, bottom).
struct PixelRect {
    int left = 0, top = 0, right = 0, bottom = 0;

    bool IsEmpty() const { return left >= right || top >= bottom; }
    bool operator==(const PixelRect&) const = default;
};

// What a device was asked to do: draw calls, changes of the bound textures, of the blend states
// and of the other states (render and stage states, the scissor, the drawing target), the
// vertices sent, and the fill, the area of every drawn triangle inside the target and the
// scissor, in screens (pixels over the back buffer's width x height), while the device is asked
// to measure it. Culled triangles fill nothing. These are what the program controls on any device, whatever the device's own speed.
struct DeviceCounts {
    std::uint64_t drawCalls = 0;
    std::uint64_t textureBinds = 0;
    std::uint64_t blendChanges = 0;
    std::uint64_t stateChanges = 0;
    std::uint64_t vertices = 0;
    double fillScreens = 0;

    DeviceCounts& operator+=(const DeviceCounts& other);
    DeviceCounts& operator-=(const DeviceCounts& other);
    friend DeviceCounts operator-(DeviceCounts a, const DeviceCounts& b) { return a -= b; }
};

struct DisplayMode {
    int width = 0;
    int height = 0;
    int bitsPerPixel = 0;
};

// The back buffer while locked: Width() x Height() pixels 0xXXRRGGBB (the top byte is not
// kept), rows from the top, `pitchBytes` apart.
struct BackBufferLock {
    std::uint32_t* pixels = nullptr;
    int pitchBytes = 0;
    int bitsPerPixel = 32;
};

// A device the settings can choose. There is one: the OpenGL device.
struct DeviceInfo {
    std::string description;
    std::array<std::uint8_t, 16> driverGuid {};
    std::array<std::uint8_t, 16> deviceGuid {};
    bool hardware = true;
    std::vector<int> renderDepths;
};

// The display modes of the first display, each size at 16 and 32 bits (the back buffer is
// always 32-bit; 16 is listed because saved settings ask for it). Initialises SDL video on
// first use; never call from a static constructor. Empty when there is no video.
std::vector<DisplayMode> ListDisplayModes();
std::vector<DeviceInfo> ListDevices();

// An off-screen colour target with alpha and without a depth buffer, that clears and draws can
// go into instead of the back buffer. Made by a device; used and destroyed on the device's
// thread, before the device.
class RenderTarget {
public:
    RenderTarget(int width, int height)
        : m_width(width)
        , m_height(height)
    {
    }
    virtual ~RenderTarget() = default;
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;

    int Width() const { return m_width; }
    int Height() const { return m_height; }

private:
    int m_width, m_height;
};

// The 3-D device. Owned by the renderer; every call except CreateTexture happens on the thread
// that created it (the main thread). Textures made by a device must be destroyed before it.
class Device3D {
public:
    virtual ~Device3D() = default;

    virtual const DeviceCaps& Caps() const = 0;
    // Size of the back buffer in pixels.
    virtual int Width() const = 0;
    virtual int Height() const = 0;

    // Scene brackets. Drawing outside them is allowed. BeginScene is false when a scene is
    // already open.
    virtual bool BeginScene() = 0;
    virtual void EndScene() = 0;

    // Clears colour (to 0xAARRGGBB) and/or depth, whatever the z-write state.
    virtual void Clear(bool color, std::uint32_t argb, bool depth, float z) = 0;

    // States persist until changed. A value outside its state's range is refused (false) and
    // the previous value stays; BothSrcAlpha/BothInvSrcAlpha as SrcBlend set both factors.
    virtual bool SetRenderState(RenderState state, std::uint32_t value) = 0;
    virtual std::uint32_t GetRenderState(RenderState state) const = 0;
    virtual bool SetStageState(int stage, StageState state, std::uint32_t value) = 0;
    virtual std::uint32_t GetStageState(int stage, StageState state) const = 0;
    // Binds a texture to a stage (0..kTextureStages-1); null unbinds.
    virtual void SetTexture(int stage, DeviceTexture* texture) = 0;
    // The world transform (the identity at first) and light 0 persist like the other states
    // and go with them into what a draw is recorded with. The vertices drawn here come
    // projected and lit by the engine, so neither changes a pixel.
    virtual void SetWorldTransform(const Matrix4& world) = 0;
    virtual const Matrix4& GetWorldTransform() const = 0;
    virtual void SetDirectionalLight(const DirectionalLight& light) = 0;
    virtual const DirectionalLight& GetDirectionalLight() const = 0;

    // Draws vertices as a list, strip or fan of triangles. Vertices of the one-pair form have
    // the second pair (0, 0). Indexed forms take 16-bit indices into the vertices; an index
    // past the end makes the call draw nothing (false).
    virtual bool Draw(Topology topology, const TLVertex* vertices, std::uint32_t count) = 0;
    virtual bool Draw(Topology topology, const TLVertex2* vertices, std::uint32_t count) = 0;
    virtual bool DrawIndexed(Topology topology, const TLVertex* vertices, std::uint32_t count,
        const std::uint16_t* indices, std::uint32_t indexCount)
        = 0;
    virtual bool DrawIndexed(Topology topology, const TLVertex2* vertices, std::uint32_t count,
        const std::uint16_t* indices, std::uint32_t indexCount)
        = 0;

    // A texture with `levels` mip levels (at least 1); callable from any thread. Null when a
    // size is zero or above the caps.
    virtual std::unique_ptr<DeviceTexture> CreateTexture(
        std::uint32_t width, std::uint32_t height, TexFormat format, std::uint32_t levels)
        = 0;

    // The back buffer as Width() x Height() pixels 0xFFRRGGBB, rows from the top.
    virtual bool ReadBackBuffer(std::vector<std::uint32_t>& pixels) = 0;

    // Gives the back buffer's pixels for reading and writing until UnlockBackBuffer, which
    // puts what was written back into the back buffer. False when it is locked already.
    virtual bool LockBackBuffer(BackBufferLock& out) = 0;
    virtual void UnlockBackBuffer() = 0;

    // The saved frame: a copy of the back buffer kept on the device (black until the first
    // save). SaveFrame copies the back buffer into it, RestoreFrame copies it back.
    virtual bool SaveFrame() = 0;
    virtual bool RestoreFrame() = 0;

    // Shows the back buffer in the window; the back buffer keeps its content. With
    // `waitForVBlank` the swap waits for the display's refresh.
    virtual bool Present(bool waitForVBlank) = 0;

    // Off-screen drawing. A device without it gives no target. CreateRenderTarget is null for
    // an empty size or one above the caps. SetRenderTarget sends clears and draws to `target`
    // (one of this device's; null: the back buffer again); false, with the previous target
    // kept, when it cannot switch. A target being destroyed stops being the current one.
    // ReadRenderTarget gives a target's pixels 0xAARRGGBB, rows from the top.
    virtual std::unique_ptr<RenderTarget> CreateRenderTarget(int /*width*/, int /*height*/) { return nullptr; }
    virtual bool SetRenderTarget(RenderTarget* target) { return target == nullptr; }
    virtual RenderTarget* GetRenderTarget() const { return nullptr; }
    virtual bool ReadRenderTarget(RenderTarget& /*target*/, std::vector<std::uint32_t>& /*pixels*/) { return false; }
    // A target whose clears and draws go straight into level 0 of `texture`, an Argb8888
    // texture of this device, which is then drawn as any other texture: nothing is read back
    // or uploaded again. What is drawn there lives in the device's copy only; the texture's
    // memory keeps its texels until they are written again (a later write is copied over the
    // drawing, rectangle by rectangle). The texture must outlive the target and must not be
    // bound to a stage while the target is current. Null for another format and on a device
    // that cannot draw into textures.
    virtual std::unique_ptr<RenderTarget> CreateTextureTarget(DeviceTexture& /*texture*/) { return nullptr; }

    // Lets the following draws change only the pixels inside `rect` (null: the whole target);
    // clears and the saved frame ignore it. False, with nothing limited, on a device without
    // a scissor.
    virtual bool SetScissor(const PixelRect* rect) { return rect == nullptr; }

    // What the device was asked to do since it was made, and in the frame that the last
    // Present closed. A device that does not count gives zeros.
    virtual const DeviceCounts& Counts() const;
    // Works out the fill of the draws from now on (`on`) or no longer. Off at first: it walks
    // every drawn triangle, which only a reader of the counts should pay for.
    virtual void MeasureFill(bool /*on*/) {}
    virtual const DeviceCounts& LastFrameCounts() const { return Counts(); }
};

// The OpenGL device on the program's window (made with OpenGL support), with a `width` x
// `height` back buffer that a full-screen window shows scaled. Null (with the reason in
// `error`) when the window is headless or no OpenGL 3.3 context can be made.
std::unique_ptr<Device3D> CreateDevice3D(Window& window, int width, int height, std::string* error);
// A device without a GPU that keeps textures in memory and records each draw (see
// device3d_headless.h).
std::unique_ptr<Device3D> CreateHeadlessDevice3D(int width, int height);

} // namespace plat
