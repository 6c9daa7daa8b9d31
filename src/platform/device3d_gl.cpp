/*
 * Draws the engine's projected triangles with OpenGL into an off-window back buffer, which Present
 * shows. Submit gathers draws into one batch; Flush sends the batch to GL after ApplyStates has
 * put the stored states there. A batch is drawn with a single set of states, so a setter that
 * affects drawing flushes the old draws before it changes anything. Textures may be destroyed on
 * other threads, which only queue the work under a mutex for the device's thread to carry out.
 * Off-screen targets take the back buffer's place while current and refer to their device, so they
 * must go before it.
 */
#include "platform/device3d_gl.h"
#include "platform/devicecounter.h"
#include "platform/devicestates.h"
#include "platform/devicetexture.h"
#include "platform/trianglebatch.h"

// Makes the GL header declare its functions as well as its constants, so it must stand before that
// include.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>
#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <map>
#include <mutex>
#include <optional>
#include <thread>
#include <tuple>
#include <utility>

namespace plat {

namespace {

// Stages use units 0 to 2, so unit 3 can be rebound for an upload without disturbing what
// ApplyStates bound.
constexpr int kScratchUnit = kTextureStages; // texture unit used for uploads only
// Submit flushes before a draw would take the batch past 1,048,576 vertices. A single draw larger
// than that still goes in whole, into an empty batch.
constexpr std::size_t kMaxBatchVertices = 1u << 20;

// Both lists run in the same order from never to always, so an offset is enough: LessEqual is 4,
// and GL_NEVER + 3 is GL_LEQUAL. The code must be 1 to 8.
GLenum GlCompare(std::uint32_t func)
{
    return GL_NEVER + (func - 1);
}

// The two codes that stand for a pair of factors have no single GL factor, so they end in the
// GL_ONE fallback, as does a number outside the enum.
GLenum GlBlend(std::uint32_t factor)
{
    switch (static_cast<BlendFactor>(factor)) {
    case BlendFactor::Zero:
        return GL_ZERO;
    case BlendFactor::One:
        return GL_ONE;
    case BlendFactor::SrcColor:
        return GL_SRC_COLOR;
    case BlendFactor::InvSrcColor:
        return GL_ONE_MINUS_SRC_COLOR;
    case BlendFactor::SrcAlpha:
        return GL_SRC_ALPHA;
    case BlendFactor::InvSrcAlpha:
        return GL_ONE_MINUS_SRC_ALPHA;
    case BlendFactor::DestAlpha:
        return GL_DST_ALPHA;
    case BlendFactor::InvDestAlpha:
        return GL_ONE_MINUS_DST_ALPHA;
    case BlendFactor::DestColor:
        return GL_DST_COLOR;
    case BlendFactor::InvDestColor:
        return GL_ONE_MINUS_DST_COLOR;
    case BlendFactor::SrcAlphaSat:
        return GL_SRC_ALPHA_SATURATE;
    case BlendFactor::BothSrcAlpha:
    case BlendFactor::BothInvSrcAlpha:
        break;
    }
    return GL_ONE;
}

GLint GlAddress(std::uint32_t address)
{
    switch (static_cast<TextureAddress>(address)) {
    case TextureAddress::Mirror:
        return GL_MIRRORED_REPEAT;
    case TextureAddress::Clamp:
        return GL_CLAMP_TO_EDGE;
    case TextureAddress::Border:
        return GL_CLAMP_TO_BORDER;
    case TextureAddress::Wrap:
        break;
    }
    return GL_REPEAT;
}

// GL folds the minification and mip filters into one value. Min Linear with mip Point gives
// GL_LINEAR_MIPMAP_NEAREST; with mip None the plain filter is returned, so the smaller levels are
// not sampled.
GLint GlMinFilter(std::uint32_t min, std::uint32_t mip)
{
    const bool linear = min == std::uint32_t(TextureFilter::Linear);
    switch (static_cast<TextureFilter>(mip)) {
    case TextureFilter::Point:
        return linear ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST;
    case TextureFilter::Linear:
        return linear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_LINEAR;
    case TextureFilter::None:
        break;
    }
    return linear ? GL_LINEAR : GL_NEAREST;
}

// The output order is r, g, b, a although alpha is the top byte of the input: 0x80FF0000 gives 1,
// 0, 0 and about 0.502.
void ColorToFloats(std::uint32_t argb, float out[4])
{
    out[0] = float((argb >> 16) & 0xFF) / 255.0f;
    out[1] = float((argb >> 8) & 0xFF) / 255.0f;
    out[2] = float(argb & 0xFF) / 255.0f;
    out[3] = float(argb >> 24) / 255.0f;
}

class GlDevice3D;

// Blits are cut by the scissor; these copy whole frames, so the scissor is off around them.
class ScissorOff {
public:
    // `on` says whether the test is on now. When it is false neither end touches GL, so a scissor
    // that was off stays off.
    explicit ScissorOff(bool on)
        : m_on(on)
    {
        if (m_on) {
            glDisable(GL_SCISSOR_TEST);
        }
    }
    ~ScissorOff()
    {
        if (m_on) {
            glEnable(GL_SCISSOR_TEST);
        }
    }
    ScissorOff(const ScissorOff&) = delete;
    ScissorOff& operator=(const ScissorOff&) = delete;

private:
    bool m_on;
};

// An RGBA8 texture with its framebuffer, drawn top-down like the back buffer: either the
// target's own texture or the GPU copy of a device texture, which the target only borrows.
class GlRenderTarget final : public RenderTarget {
public:
    GlRenderTarget(GlDevice3D& owner, int width, int height);
    GlRenderTarget(GlDevice3D& owner, const DeviceTexture& texture);
    ~GlRenderTarget() override;

    // Settled by Attach in the constructor. The create methods drop an incomplete target, so
    // callers do not get one.
    bool IsComplete() const { return m_complete; }
    GLuint Framebuffer() const { return m_framebuffer; }

private:
    void Attach(GLuint texture);

    GlDevice3D& m_owner;
    // m_ownTexture stays 0 when the target borrows a device texture; the destructor goes by that
    // to decide whether there is a texture to delete.
    GLuint m_framebuffer = 0, m_ownTexture = 0;
    bool m_complete = false;
};

// The OpenGL device. The back buffer is a framebuffer object drawn top-down (row 0 is the top
// of the screen), so read-back and uploaded textures share one orientation; Present flips it
// into the window. GL state is applied lazily when a batch is drawn.
class GlDevice3D final : public Device3D, private DeviceTextureOwner {
public:
    // Takes over `context`, which the destructor deletes, also after a failed Init. The
    // constructing thread is remembered so that ReleaseTexture can tell whether it may call GL.
    GlDevice3D(SDL_Window* window, SDL_GLContext context, int width, int height)
        : m_window(window)
        , m_context(context)
        , m_width(width)
        , m_height(height)
        , m_thread(std::this_thread::get_id())
    {
        m_counter.SetScreen(width, height);
    }
    ~GlDevice3D() override;

    // Needs the context to be current. `error` must not be null, since failures write through it;
    // what was made before a failure is left to the destructor.
    bool Init(std::string* error);

    const DeviceCaps& Caps() const override { return m_caps; }
    int Width() const override { return m_width; }
    int Height() const override { return m_height; }
    bool BeginScene() override;
    void EndScene() override;
    void Clear(bool color, std::uint32_t argb, bool depth, float z) override;
    bool SetRenderState(RenderState state, std::uint32_t value) override;
    std::uint32_t GetRenderState(RenderState state) const override { return m_states.Render(state); }
    bool SetStageState(int stage, StageState state, std::uint32_t value) override;
    std::uint32_t GetStageState(int stage, StageState state) const override { return m_states.Stage(stage, state); }
    void SetTexture(int stage, DeviceTexture* texture) override;
    // Only stored, without a flush or a dirty flag: it changes no pixel, so the gathered draws can
    // stay in one batch.
    void SetWorldTransform(const Matrix4& world) override { m_states.SetWorld(world); }
    const Matrix4& GetWorldTransform() const override { return m_states.World(); }
    void SetDirectionalLight(const DirectionalLight& light) override { m_states.SetDirectionalLight(light); }
    const DirectionalLight& GetDirectionalLight() const override { return m_states.Light(); }
    bool Draw(Topology topology, const TLVertex* vertices, std::uint32_t count) override
    {
        return Submit(topology, vertices, count, nullptr, 0);
    }
    bool Draw(Topology topology, const TLVertex2* vertices, std::uint32_t count) override
    {
        return Submit(topology, vertices, count, nullptr, 0);
    }
    bool DrawIndexed(Topology topology, const TLVertex* vertices, std::uint32_t count, const std::uint16_t* indices,
        std::uint32_t indexCount) override
    {
        return Submit(topology, vertices, count, indices, indexCount);
    }
    bool DrawIndexed(Topology topology, const TLVertex2* vertices, std::uint32_t count, const std::uint16_t* indices,
        std::uint32_t indexCount) override
    {
        return Submit(topology, vertices, count, indices, indexCount);
    }
    std::unique_ptr<DeviceTexture> CreateTexture(
        std::uint32_t width, std::uint32_t height, TexFormat format, std::uint32_t levels) override;
    bool ReadBackBuffer(std::vector<std::uint32_t>& pixels) override;
    bool LockBackBuffer(BackBufferLock& out) override;
    void UnlockBackBuffer() override;
    bool SaveFrame() override;
    bool RestoreFrame() override;
    bool Present(bool waitForVBlank) override;
    std::unique_ptr<RenderTarget> CreateRenderTarget(int width, int height) override;
    bool SetRenderTarget(RenderTarget* target) override;
    RenderTarget* GetRenderTarget() const override { return m_target; }
    bool ReadRenderTarget(RenderTarget& target, std::vector<std::uint32_t>& pixels) override;
    std::unique_ptr<RenderTarget> CreateTextureTarget(DeviceTexture& texture) override;
    bool SetScissor(const PixelRect* rect) override;
    const DeviceCounts& Counts() const override { return m_counter.Totals(); }
    const DeviceCounts& LastFrameCounts() const override { return m_counter.LastFrame(); }
    void MeasureFill(bool on) override { m_counter.MeasureFill(on); }

    // A target going away stops being the current one.
    void ForgetTarget(const GlRenderTarget* target);

private:
    using SamplerKey
        = std::tuple<std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t>;

    void ReleaseTexture(DeviceTexture& texture) override;

    template <class Vertex>
    bool Submit(Topology topology, const Vertex* vertices, std::uint32_t count, const std::uint16_t* indices,
        std::uint32_t indexCount);
    void Flush();
    void ApplyStates();
    GLuint Sampler(int stage);
    void DeleteQueuedTextures();
    void UnbindReleasedTextures();
    void Unbind(int stage);
    void CopyFrame(GLuint from, GLuint to);
    GLuint DrawFramebuffer() const { return m_target ? m_target->Framebuffer() : m_framebuffer; }
    void BindDrawTarget();

    // Borrowed: the destructor deletes the context but leaves the window.
    SDL_Window* m_window;
    SDL_GLContext m_context;
    int m_width, m_height;
    std::thread::id m_thread;
    DeviceCaps m_caps;
    DeviceStates m_states;
    // Not owned. An entry may point to a texture already destroyed on another thread until
    // UnbindReleasedTextures clears it, so Submit and SetTexture run that first.
    std::array<DeviceTexture*, kTextureStages> m_textures {};
    // What the gathered draws were made with, taken while the bound textures were certainly
    // alive: a texture destroyed on another thread may be gone by the time they are flushed.
    std::array<std::uint32_t, kTextureStages> m_boundNames {};
    std::array<GlStageTexture, kTextureStages> m_boundTextures {};
    // Starts true so that the first flush sets everything.
    bool m_statesDirty = true;
    bool m_inScene = false;
    // No value means no scissor; a stored but empty rectangle lets nothing be drawn.
    std::optional<PixelRect> m_scissor;
    // The interval last given to SDL. -1 equals neither 0 nor 1, so the first Present sets it.
    int m_swapInterval = -1;

    GLuint m_framebuffer = 0, m_colorTexture = 0, m_depthBuffer = 0;
    GLuint m_savedFramebuffer = 0, m_savedTexture = 0;
    // Backs the pointer that LockBackBuffer gives out, so it must not be resized while m_locked is
    // true.
    std::vector<std::uint32_t> m_lockedPixels;
    bool m_locked = false;
    GlRenderTarget* m_target = nullptr;
    GLuint m_vertexArray = 0, m_vertexBuffer = 0, m_indexBuffer = 0;
    GLuint m_whiteTexture = 0;
    std::unique_ptr<GlProgramCache> m_programs;
    std::map<SamplerKey, GLuint> m_samplers;
    TriangleBatch m_batch;
    DeviceCounter m_counter;

    std::mutex m_queueMutex;
    std::vector<std::uint32_t> m_deleteQueue; // GL textures of textures destroyed on other threads
    std::vector<const DeviceTexture*> m_releasedTextures; // ... and those textures, to unbind
    // Lets each draw find out without taking the mutex that nothing was released.
    std::atomic<bool> m_texturesReleased { false };
};

bool GlDevice3D::Init(std::string* error)
{
    GLint maxTexture = 0;
    // The smaller limit wins: a driver that allows 16384 gives 4096, one that allows 2048 gives
    // 2048.
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTexture);
    m_caps.maxTextureWidth = m_caps.maxTextureHeight
        = std::min<std::uint32_t>(std::uint32_t(maxTexture), kMaxTextureSide);
    m_caps.textureStages = kTextureStages;
    m_caps.modulateAlphaAddColor = true;
    m_caps.vertexFog = true;
    m_caps.linearMipLinear = true;
    for (auto [name, field] : { std::pair { GL_RENDERER, &m_caps.renderer }, std::pair { GL_VERSION, &m_caps.driver } }) {
        // glGetString can return null, which a std::string cannot be assigned from.
        const auto* text = reinterpret_cast<const char*>(glGetString(name));
        *field = text ? text : "";
    }

    // The back buffer has no alpha, so a destination alpha reads as 1, as on a 32-bit display
    // surface without alpha. Its z-buffer has 16 bits, the depth the engine chooses.
    glGenTextures(1, &m_colorTexture);
    glBindTexture(GL_TEXTURE_2D, m_colorTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB8, m_width, m_height, 0, GL_RGB, GL_UNSIGNED_BYTE, nullptr);
    glGenRenderbuffers(1, &m_depthBuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, m_depthBuffer);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT16, m_width, m_height);
    glGenFramebuffers(1, &m_framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_colorTexture, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, m_depthBuffer);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        *error = "the back buffer cannot be made";
        return false;
    }
    // The saved frame lives beside the back buffer, so saving and restoring are GPU copies.
    glGenTextures(1, &m_savedTexture);
    glBindTexture(GL_TEXTURE_2D, m_savedTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB8, m_width, m_height, 0, GL_RGB, GL_UNSIGNED_BYTE, nullptr);
    glGenFramebuffers(1, &m_savedFramebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, m_savedFramebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_savedTexture, 0);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        *error = "the saved frame cannot be made";
        return false;
    }
    // New texture storage has undefined content. This clear makes a RestoreFrame before the first
    // SaveFrame give black.
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
    glViewport(0, 0, m_width, m_height);
    glDepthRange(0.0, 1.0);
    glDisable(GL_DITHER);

    // A core profile draws only with a vertex array bound. This one stays bound together with both
    // buffers, so Flush can fill them and draw without binding anything.
    glGenVertexArrays(1, &m_vertexArray);
    glBindVertexArray(m_vertexArray);
    glGenBuffers(1, &m_vertexBuffer);
    glGenBuffers(1, &m_indexBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, m_vertexBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_indexBuffer);
    // The layout is that of the two-pair vertex, the form the batch holds: 40 bytes, colours at 16
    // and 20, texture pairs at 24 and 32.
    const GLsizei stride = sizeof(TLVertex2);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(TLVertex2, x)));
    // A colour 0xAARRGGBB lies in memory as B, G, R, A on a little-endian machine. GL_BGRA puts it
    // back into r, g, b, a order, and GL_TRUE scales 255 to 1.0.
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(
        1, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(offsetof(TLVertex2, diffuse)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(
        2, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(offsetof(TLVertex2, specular)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(TLVertex2, u)));
    glEnableVertexAttribArray(4);
    glVertexAttribPointer(4, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(TLVertex2, u2)));

    // A stage without a texture samples opaque white.
    const std::uint32_t white = 0xFFFFFFFFu;
    glGenTextures(1, &m_whiteTexture);
    glBindTexture(GL_TEXTURE_2D, m_whiteTexture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_BGRA, GL_UNSIGNED_BYTE, &white);

    m_programs = std::make_unique<GlProgramCache>(m_width, m_height);
    // GL keeps an error until it is asked for, so this one check covers the calls above.
    if (glGetError() != GL_NO_ERROR) {
        *error = "the OpenGL objects of the device cannot be made";
        return false;
    }
    return true;
}

GlDevice3D::~GlDevice3D()
{
    // This may flush a last batch, which needs the programs, samplers and buffers, so it comes
    // before they are deleted.
    DeleteQueuedTextures();
    m_programs.reset();
    for (const auto& [key, sampler] : m_samplers) {
        glDeleteSamplers(1, &sampler);
    }
    glDeleteTextures(1, &m_whiteTexture);
    glDeleteBuffers(1, &m_indexBuffer);
    glDeleteBuffers(1, &m_vertexBuffer);
    glDeleteVertexArrays(1, &m_vertexArray);
    glDeleteFramebuffers(1, &m_savedFramebuffer);
    glDeleteTextures(1, &m_savedTexture);
    glDeleteFramebuffers(1, &m_framebuffer);
    glDeleteRenderbuffers(1, &m_depthBuffer);
    glDeleteTextures(1, &m_colorTexture);
    // Comes last because the deletes above need the context. Names still 0 after a failed Init are
    // ignored by GL.
    SDL_GL_DeleteContext(m_context);
}

bool GlDevice3D::BeginScene()
{
    if (m_inScene) {
        return false;
    }
    m_inScene = true;
    DeleteQueuedTextures();
    return true;
}

void GlDevice3D::EndScene()
{
    Flush();
    // Draws made after this are still accepted, since Submit does not look at the flag.
    m_inScene = false;
}

void GlDevice3D::Clear(bool color, std::uint32_t argb, bool depth, float z)
{
    // The gathered draws were made before the clear, so they must reach GL before it.
    Flush();
    // A clear ignores the write masks and the scissor; GL's does not, so open them for it.
    glDisable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_FRAMEBUFFER, DrawFramebuffer());
    GLbitfield mask = 0;
    if (color) {
        float rgba[4];
        ColorToFloats(argb, rgba);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glClearColor(rgba[0], rgba[1], rgba[2], rgba[3]);
        mask |= GL_COLOR_BUFFER_BIT;
    }
    // A render target has no depth buffer; GL then ignores the depth bit.
    if (depth) {
        glDepthMask(GL_TRUE);
        glClearDepth(std::clamp(z, 0.0f, 1.0f));
        mask |= GL_DEPTH_BUFFER_BIT;
    }
    if (mask != 0) {
        glClear(mask);
    }
    // ApplyStates does not touch the scissor, so it is turned on again here, while the write masks
    // come back through the dirty flag.
    if (m_scissor) {
        glEnable(GL_SCISSOR_TEST);
    }
    m_statesDirty = true;
}

// Set at once rather than with the other states, so that no blit after the last draw is cut.
bool GlDevice3D::SetScissor(const PixelRect* rect)
{
    if ((rect ? std::optional(*rect) : std::nullopt) == m_scissor) {
        return true;
    }
    Flush();
    m_scissor = rect ? std::optional(*rect) : std::nullopt;
    m_counter.CountScissor(rect);
    if (!rect) {
        glDisable(GL_SCISSOR_TEST);
        return true;
    }
    // The target is drawn top-down: its row 0 is GL's row 0.
    glEnable(GL_SCISSOR_TEST);
    // GL takes a size instead of the far edges and refuses a negative one. Columns 10 to 110 and
    // rows 20 to 70 become 10, 20, 100, 50; a right edge below the left becomes width 0, which
    // lets no pixel through.
    glScissor(rect->left, rect->top, std::max(rect->right - rect->left, 0), std::max(rect->bottom - rect->top, 0));
    return true;
}

bool GlDevice3D::SetRenderState(RenderState state, std::uint32_t value)
{
    // Judged before anything is stored: a refused or unchanged value returns without a flush, so
    // setting a state to what it already is does not split the batch.
    switch (m_states.CheckRender(state, value)) {
    case DeviceStates::Change::Refused:
        return false;
    case DeviceStates::Change::Same:
        return true;
    case DeviceStates::Change::Changed:
        break;
    }
    // The gathered draws belong to the old value and ApplyStates reads m_states, so the flush must
    // come before the store.
    Flush();
    m_states.SetRender(state, value);
    m_counter.CountRenderState(state);
    m_statesDirty = true;
    return true;
}

bool GlDevice3D::SetStageState(int stage, StageState state, std::uint32_t value)
{
    // The same order as in SetRenderState: check, flush, store, mark dirty.
    switch (m_states.CheckStage(stage, state, value)) {
    case DeviceStates::Change::Refused:
        return false;
    case DeviceStates::Change::Same:
        return true;
    case DeviceStates::Change::Changed:
        break;
    }
    Flush();
    m_states.SetStage(stage, state, value);
    m_counter.CountStageState();
    m_statesDirty = true;
    return true;
}

void GlDevice3D::SetTexture(int stage, DeviceTexture* texture)
{
    // Must come before the comparison below. A new texture may lie at the address of one destroyed
    // on another thread; with the old pointer still in place it would pass for already bound, and
    // a later cleanup would unbind it.
    UnbindReleasedTextures();
    if (stage < 0 || stage >= kTextureStages || m_textures[stage] == texture) {
        return;
    }
    // This draws with m_boundNames, which still hold what the last Submit stored, so the old
    // texture object is not read.
    Flush();
    m_textures[stage] = texture;
    m_counter.CountTextureBind();
    m_statesDirty = true;
}

// Puts one draw into the batch and leaves the GL calls to Flush. A draw that IsDrawable refuses
// returns false before textures, counts or the batch are touched.
template <class Vertex>
bool GlDevice3D::Submit(Topology topology, const Vertex* vertices, std::uint32_t count, const std::uint16_t* indices,
    std::uint32_t indexCount)
{
    if (!IsDrawable(topology, count, indices, indexCount)) {
        return false;
    }
    UnbindReleasedTextures();
    // A texture changed since its last upload is uploaded now; the draws gathered before saw
    // its old texels, so they are drawn first.
    for (DeviceTexture* texture : m_textures) {
        if (texture && texture->HasChanges()) {
            Flush();
            SyncGlTexture(*texture, kScratchUnit);
            // A first upload gives the texture its GL name, so the stage bindings have to be
            // applied again.
            m_statesDirty = true;
        }
    }
    // An empty stage gets name 0, which ApplyStates replaces with the white texture. Overwriting
    // the values of earlier draws is harmless, because SetTexture flushes whenever a binding
    // changes.
    for (int stage = 0; stage < kTextureStages; ++stage) {
        const DeviceTexture* texture = m_textures[stage];
        m_boundNames[stage] = texture ? texture->GpuName() : 0;
        m_boundTextures[stage] = { texture != nullptr, texture && texture->Format() == TexFormat::Rgb565Keyed };
    }
    if (m_batch.Vertices().size() + count > kMaxBatchVertices) {
        Flush();
    }
    // Counted per call and not per batch, so the figures tell what the program asked for. The cull
    // mode is passed because culled triangles add no fill.
    m_counter.CountDraw(
        topology, vertices, count, indices, indexCount, static_cast<CullMode>(m_states.Render(RenderState::CullMode)));
    return m_batch.Append(topology, vertices, count, indices, indexCount);
}

void GlDevice3D::Flush()
{
    if (m_batch.Empty()) {
        return;
    }
    ApplyStates();
    const auto& vertices = m_batch.Vertices();
    const auto& indices = m_batch.Indices();
    // Both buffers are still bound from Init. Giving them new storage on each flush lets the
    // driver keep the old data for a draw in progress instead of waiting for it.
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(TLVertex2)), vertices.data(), GL_STREAM_DRAW);
    glBufferData(
        GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(std::uint32_t)), indices.data(), GL_STREAM_DRAW);
    // The batch is drawn as separate triangles, whatever topologies were submitted. Its indices
    // have 32 bits because a large batch has more vertices than 16 bits can number.
    glDrawElements(GL_TRIANGLES, GLsizei(indices.size()), GL_UNSIGNED_INT, nullptr);
    m_batch.Clear();
}

// Brings GL in line with m_states, the bound names and the current target, all in one go. While
// the flag is clear nothing is bound again here, so code that changes GL state in between has to
// restore it or set the flag.
void GlDevice3D::ApplyStates()
{
    if (!m_statesDirty) {
        return;
    }
    m_statesDirty = false;
    const DeviceStates& s = m_states;
    glBindFramebuffer(GL_FRAMEBUFFER, DrawFramebuffer());
    if (s.Render(RenderState::ZEnable)) {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GlCompare(s.Render(RenderState::ZFunc)));
    } else {
        // With the depth test off GL writes no depth either, even when the depth mask is open.
        glDisable(GL_DEPTH_TEST);
    }
    glDepthMask(s.Render(RenderState::ZWriteEnable) ? GL_TRUE : GL_FALSE);
    // The back buffer has no alpha channel to write; a render target has one.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, m_target ? GL_TRUE : GL_FALSE);
    if (s.Render(RenderState::AlphaBlendEnable)) {
        glEnable(GL_BLEND);
        glBlendFunc(GlBlend(s.Render(RenderState::SrcBlend)), GlBlend(s.Render(RenderState::DestBlend)));
    } else {
        glDisable(GL_BLEND);
    }
    // Screen winding with y down is the opposite of GL's with y up; the target is drawn
    // top-down, so a clockwise screen triangle is counter-clockwise to GL.
    switch (static_cast<CullMode>(s.Render(RenderState::CullMode))) {
    case CullMode::None:
        glDisable(GL_CULL_FACE);
        break;
    // The corners (0,0), (1,0), (0,1) run clockwise on a screen with y down but counter-clockwise
    // to GL. They form a GL front face, so dropping clockwise triangles means GL_FRONT.
    case CullMode::Clockwise:
        glEnable(GL_CULL_FACE);
        glFrontFace(GL_CCW);
        glCullFace(GL_FRONT);
        break;
    case CullMode::CounterClockwise:
        glEnable(GL_CULL_FACE);
        glFrontFace(GL_CCW);
        glCullFace(GL_BACK);
        break;
    }

    for (int stage = 0; stage < kTextureStages; ++stage) {
        glActiveTexture(GL_TEXTURE0 + stage);
        // Name 0 would sample as black in GL, so the white texture stands in for it.
        glBindTexture(GL_TEXTURE_2D, m_boundNames[stage] != 0 ? m_boundNames[stage] : m_whiteTexture);
        // A bound sampler object overrides the texture's own filter and wrap settings, so one
        // texture can be sampled differently in two stages.
        glBindSampler(GLuint(stage), Sampler(stage));
    }
    const GlProgramCache::Program& program = m_programs->Get(MakeShaderKey(s, m_boundTextures));
    glUseProgram(program.name);
    // Uniform values belong to a program, so they are sent after each switch; the chosen one may
    // still hold older values. The reference goes out as 0..255, not scaled to 0..1.
    glUniform1f(program.alphaRefLocation, float(s.Render(RenderState::AlphaRef)));
    float fog[4];
    ColorToFloats(s.Render(RenderState::FogColor), fog);
    glUniform3f(program.fogColorLocation, fog[0], fog[1], fog[2]);
    // Vertex positions are in pixels of the target, so the size must follow the current one.
    glUniform2f(program.targetLocation, float(m_target ? m_target->Width() : m_width),
        float(m_target ? m_target->Height() : m_height));
}

// Finds or makes the sampler object for a stage's six sampling states. Stages with equal states
// share one. The objects live until the destructor, so the map grows with the combinations used.
GLuint GlDevice3D::Sampler(int stage)
{
    auto get = [&](StageState state) { return m_states.Stage(stage, state); };
    // The std::get indices below rely on this order: 0 and 1 are the addresses, 2 to 4 the
    // filters, 5 the border colour.
    const SamplerKey key { get(StageState::AddressU), get(StageState::AddressV), get(StageState::MagFilter),
        get(StageState::MinFilter), get(StageState::MipFilter), get(StageState::BorderColor) };
    auto found = m_samplers.find(key);
    if (found != m_samplers.end()) {
        return found->second;
    }
    GLuint sampler = 0;
    glGenSamplers(1, &sampler);
    glSamplerParameteri(sampler, GL_TEXTURE_WRAP_S, GlAddress(std::get<0>(key)));
    glSamplerParameteri(sampler, GL_TEXTURE_WRAP_T, GlAddress(std::get<1>(key)));
    glSamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER,
        std::get<2>(key) == std::uint32_t(TextureFilter::Linear) ? GL_LINEAR : GL_NEAREST);
    glSamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER, GlMinFilter(std::get<3>(key), std::get<4>(key)));
    float border[4];
    ColorToFloats(std::get<5>(key), border);
    glSamplerParameterfv(sampler, GL_TEXTURE_BORDER_COLOR, border);
    m_samplers.emplace(key, sampler);
    return sampler;
}

std::unique_ptr<DeviceTexture> GlDevice3D::CreateTexture(
    std::uint32_t width, std::uint32_t height, TexFormat format, std::uint32_t levels)
{
    // The upload waits for Submit or CreateTextureTarget on the device's thread. The caps passed
    // here do not change after Init.
    return DeviceTexture::Create(this, m_caps, width, height, format, levels);
}

// Off the main thread the context cannot be used, and the main thread may be drawing: the
// texture's GL copy and its stage bindings are handed over, and the main thread drops them
// before its next use of a bound texture.
void GlDevice3D::ReleaseTexture(DeviceTexture& texture)
{
    if (std::this_thread::get_id() != m_thread) {
        std::lock_guard guard(m_queueMutex);
        // A texture that was never uploaded has no GL name to delete but may still be bound to a
        // stage, so its pointer is queued in either case.
        if (texture.GpuName() != 0) {
            m_deleteQueue.push_back(texture.GpuName());
        }
        m_releasedTextures.push_back(&texture);
        // Set after both lists are filled and with the lock held, so a thread that sees the flag
        // finds the entries once it gets the lock.
        m_texturesReleased = true;
        return;
    }
    UnbindReleasedTextures();
    for (int stage = 0; stage < kTextureStages; ++stage) {
        if (m_textures[stage] == &texture) {
            Unbind(stage);
        }
    }
    // Gathered draws that use this texture were flushed by Unbind above, or by SetTexture when it
    // left its stage, so the name is no longer needed.
    if (texture.GpuName() != 0) {
        DeleteGlTexture(texture.GpuName());
    }
}

// The gathered draws are flushed with the GL names taken when they were made, which stay
// valid until DeleteQueuedTextures runs.
void GlDevice3D::Unbind(int stage)
{
    Flush();
    m_textures[stage] = nullptr;
    // Cleared only after the flush, which still draws with these values.
    m_boundNames[stage] = 0;
    m_boundTextures[stage] = {};
    m_statesDirty = true;
}

void GlDevice3D::UnbindReleasedTextures()
{
    // The flag is lowered before the list is taken. A release in between raises it again, so at
    // worst the next call finds an empty list; the other order could lose an entry.
    if (!m_texturesReleased.exchange(false)) {
        return;
    }
    std::vector<const DeviceTexture*> released;
    {
        // The list is taken under the lock and worked through outside it, so other threads do not
        // wait for the flushes in Unbind.
        std::lock_guard guard(m_queueMutex);
        released.swap(m_releasedTextures);
    }
    for (const DeviceTexture* texture : released) {
        for (int stage = 0; stage < kTextureStages; ++stage) {
            // Only the addresses are compared; the texture may be gone and must not be read.
            if (m_textures[stage] == texture) {
                Unbind(stage);
            }
        }
    }
}

void GlDevice3D::DeleteQueuedTextures()
{
    // Unbinding flushes the gathered draws that still use queued names. Deleting first would take
    // the textures away from those draws.
    UnbindReleasedTextures();
    std::vector<std::uint32_t> names;
    {
        std::lock_guard guard(m_queueMutex);
        names.swap(m_deleteQueue);
    }
    for (std::uint32_t name : names) {
        DeleteGlTexture(name);
    }
}

bool GlDevice3D::ReadBackBuffer(std::vector<std::uint32_t>& pixels)
{
    Flush();
    pixels.resize(std::size_t(m_width) * m_height);
    // Reads the back buffer even while a render target is current. Only the read binding changes,
    // so drawing goes on where it was.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m_framebuffer);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    // Row 0 is the top already, so nothing is flipped. The buffer stores no alpha, and GL fills in
    // 0xFF for it.
    glReadPixels(0, 0, m_width, m_height, GL_BGRA, GL_UNSIGNED_BYTE, pixels.data());
    return glGetError() == GL_NO_ERROR;
}

bool GlDevice3D::LockBackBuffer(BackBufferLock& out)
{
    // A second lock is refused before the read, which would overwrite the pixels the first one is
    // working on.
    if (m_locked || !ReadBackBuffer(m_lockedPixels)) {
        return false;
    }
    m_locked = true;
    out.pixels = m_lockedPixels.data();
    out.pitchBytes = m_width * 4;
    out.bitsPerPixel = 32;
    return true;
}

void GlDevice3D::UnlockBackBuffer()
{
    if (!m_locked) {
        return;
    }
    m_locked = false;
    // Draws made into the back buffer during the lock go out first and are then covered, since the
    // whole frame is uploaded.
    Flush();
    // Using the scratch unit keeps the stage bindings intact, so the states need not be marked
    // dirty.
    glActiveTexture(GL_TEXTURE0 + kScratchUnit);
    glBindTexture(GL_TEXTURE_2D, m_colorTexture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, m_width, m_height, GL_BGRA, GL_UNSIGNED_BYTE, m_lockedPixels.data());
    glBindTexture(GL_TEXTURE_2D, 0);
}

// Copies a whole frame between two framebuffers of the back buffer's size. The flush comes first
// so that gathered draws are part of what a save copies and lie beneath what a restore puts back.
void GlDevice3D::CopyFrame(GLuint from, GLuint to)
{
    Flush();
    glBindFramebuffer(GL_READ_FRAMEBUFFER, from);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, to);
    const ScissorOff whole(m_scissor.has_value());
    glBlitFramebuffer(0, 0, m_width, m_height, 0, 0, m_width, m_height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    // Bound again here because the dirty flag may be clear, and the next batch would then go into
    // `to`.
    glBindFramebuffer(GL_FRAMEBUFFER, DrawFramebuffer());
}

bool GlDevice3D::SaveFrame()
{
    CopyFrame(m_framebuffer, m_savedFramebuffer);
    return glGetError() == GL_NO_ERROR;
}

bool GlDevice3D::RestoreFrame()
{
    CopyFrame(m_savedFramebuffer, m_framebuffer);
    return glGetError() == GL_NO_ERROR;
}

bool GlDevice3D::Present(bool waitForVBlank)
{
    Flush();
    m_counter.CountPresent();
    DeleteQueuedTextures();
    const int interval = waitForVBlank ? 1 : 0;
    if (interval != m_swapInterval) {
        SDL_GL_SetSwapInterval(interval);
        m_swapInterval = interval;
    }
    int drawableWidth = 0, drawableHeight = 0;
    // Asked on each call, since the window's size in pixels can change and need not equal the back
    // buffer's.
    SDL_GL_GetDrawableSize(m_window, &drawableWidth, &drawableHeight);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m_framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    const bool scaled = drawableWidth != m_width || drawableHeight != m_height;
    const ScissorOff whole(m_scissor.has_value());
    // The destination's top and bottom are swapped, so source row 0, the top of the picture, lands
    // on the window's highest GL row. At equal sizes GL_NEAREST copies the pixels unchanged.
    glBlitFramebuffer(0, 0, m_width, m_height, 0, drawableHeight, drawableWidth, 0, GL_COLOR_BUFFER_BIT,
        scaled ? GL_LINEAR : GL_NEAREST);
    SDL_GL_SwapWindow(m_window);
    // Later drawing belongs in the current target, not in the window.
    glBindFramebuffer(GL_FRAMEBUFFER, DrawFramebuffer());
    return glGetError() == GL_NO_ERROR;
}

GlRenderTarget::GlRenderTarget(GlDevice3D& owner, int width, int height)
    : RenderTarget(width, height)
    , m_owner(owner)
{
    glGenTextures(1, &m_ownTexture);
    glBindTexture(GL_TEXTURE_2D, m_ownTexture);
    // Only level 0 exists. By default GL expects a full mip chain and treats a texture without one
    // as incomplete under a mip filter.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
    glBindTexture(GL_TEXTURE_2D, 0);
    Attach(m_ownTexture);
}

GlRenderTarget::GlRenderTarget(GlDevice3D& owner, const DeviceTexture& texture)
    : RenderTarget(int(texture.Width()), int(texture.Height()))
    , m_owner(owner)
{
    // The GL name must exist by now, which is why CreateTextureTarget uploads the texture
    // beforehand.
    Attach(texture.GpuName());
}

// Wraps level 0 of `texture` in a new framebuffer. The earlier binding is put back, because the
// device does not bind its target again while its states are clean.
void GlRenderTarget::Attach(GLuint texture)
{
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glGenFramebuffers(1, &m_framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    m_complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previous));
}

GlRenderTarget::~GlRenderTarget()
{
    // If this is the current target, the device flushes the gathered draws into it, so the
    // framebuffer must still exist.
    m_owner.ForgetTarget(this);
    glDeleteFramebuffers(1, &m_framebuffer);
    if (m_ownTexture != 0) {
        glDeleteTextures(1, &m_ownTexture);
    }
}

std::unique_ptr<RenderTarget> GlDevice3D::CreateRenderTarget(int width, int height)
{
    if (width <= 0 || height <= 0 || std::uint32_t(width) > m_caps.maxTextureWidth
        || std::uint32_t(height) > m_caps.maxTextureHeight) {
        return nullptr;
    }
    Flush();
    auto target = std::make_unique<GlRenderTarget>(*this, width, height);
    // Returning null destroys the target, which frees its GL objects.
    if (!target->IsComplete()) {
        return nullptr;
    }
    return target;
}

// The texture's pending writes go up first: copied later, they would cover the drawing.
std::unique_ptr<RenderTarget> GlDevice3D::CreateTextureTarget(DeviceTexture& texture)
{
    if (texture.Format() != TexFormat::Argb8888) {
        return nullptr;
    }
    Flush();
    // A texture that was never uploaded has no GL copy to attach, so it goes up even without
    // pending changes.
    if (texture.GpuName() == 0 || texture.HasChanges()) {
        SyncGlTexture(texture, kScratchUnit);
        m_statesDirty = true;
    }
    auto target = std::make_unique<GlRenderTarget>(*this, texture);
    if (!target->IsComplete()) {
        return nullptr;
    }
    return target;
}

// The viewport has to fit the new target, and this is where it is kept in step. The dirty flag is
// needed too, as ApplyStates derives the alpha write mask and the size given to the shader from
// the target.
void GlDevice3D::BindDrawTarget()
{
    glBindFramebuffer(GL_FRAMEBUFFER, DrawFramebuffer());
    glViewport(0, 0, m_target ? m_target->Width() : m_width, m_target ? m_target->Height() : m_height);
    m_statesDirty = true;
}

bool GlDevice3D::SetRenderTarget(RenderTarget* target)
{
    // The gathered draws belong to the old target, so they go out before m_target changes.
    Flush();
    if (target != m_target) {
        m_counter.CountTarget(target ? target->Width() : m_width, target ? target->Height() : m_height);
    }
    m_target = static_cast<GlRenderTarget*>(target);
    BindDrawTarget();
    return true;
}

// Called from the target's destructor. The flush runs while m_target still points to it, so its
// draws do not land in the back buffer. A target that is not current has none waiting, since
// SetRenderTarget flushed them.
void GlDevice3D::ForgetTarget(const GlRenderTarget* target)
{
    if (m_target == target) {
        Flush();
        m_target = nullptr;
        m_counter.CountTarget(m_width, m_height);
        BindDrawTarget();
    }
}

bool GlDevice3D::ReadRenderTarget(RenderTarget& target, std::vector<std::uint32_t>& pixels)
{
    Flush();
    pixels.resize(std::size_t(target.Width()) * std::size_t(target.Height()));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GlRenderTarget&>(target).Framebuffer());
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    glReadPixels(0, 0, target.Width(), target.Height(), GL_BGRA, GL_UNSIGNED_BYTE, pixels.data());
    // The read binding was moved to `target`; this sets reading and drawing back to the current
    // one.
    glBindFramebuffer(GL_FRAMEBUFFER, DrawFramebuffer());
    return glGetError() == GL_NO_ERROR;
}

} // namespace

// Makes the context and hands it to a new device. A failure returns null with the reason in
// `error`; when that is null the text goes to a local string, so Init has a place to write.
std::unique_ptr<Device3D> CreateGlDevice3D(SDL_Window* window, int width, int height, std::string* error)
{
    std::string ignored;
    std::string& why = error ? *error : ignored;
    if (!window || width <= 0 || height <= 0) {
        why = "no window or an empty back buffer";
        return nullptr;
    }
    // SDL reads these attributes when it makes the context, so they must be set first. The new
    // context is then current on this thread, as Init needs.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context) {
        why = std::string("no OpenGL 3.3 context: ") + SDL_GetError();
        return nullptr;
    }
    auto device = std::make_unique<GlDevice3D>(window, context, width, height);
    // The device owns the context by now, so returning null here deletes both.
    if (!device->Init(&why)) {
        return nullptr;
    }
    return device;
}

} // namespace plat
