/*
 * Runs the device interface in plain memory. State setters feed m_states and the counter, and each
 * accepted draw is stored as a DrawRecord with a copy of the states, textures, target and scissor
 * in force. Pixels change through clears, locks and restored frames, on the back buffer or on the
 * current target, which is either a buffer of its own or a texture's level 0. Targets hold a
 * reference to the device and report their destruction to it, so the device must outlive them.
 */
#include "platform/device3d_headless.h"
#include "platform/devicetexture.h"
#include "platform/trianglebatch.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

namespace plat {

namespace {
// Counted in records, not bytes: a record list with more room than this is shrunk when the next
// scene begins.
constexpr std::size_t kKeptRecordRoom = 4096;
}

// A target of the headless device: clears fill its pixels; draws are recorded only.
class HeadlessRenderTarget : public RenderTarget {
public:
    HeadlessRenderTarget(HeadlessDevice3D& owner, int width, int height)
        : RenderTarget(width, height)
        , m_owner(owner)
    {
    }
    // Keeps the device from holding a pointer to a dead target. Only the address is compared
    // there, which matters because the derived part is already destroyed at this point.
    ~HeadlessRenderTarget() override { m_owner.ForgetTarget(this); }

    virtual void Fill(std::uint32_t argb) = 0;
    virtual void Read(std::vector<std::uint32_t>& pixels) = 0;

private:
    HeadlessDevice3D& m_owner;
};

namespace {

// A target with pixels of its own.
class OwnPixelsTarget final : public HeadlessRenderTarget {
public:
    // Starts as transparent black, unlike the back buffer, which starts opaque.
    OwnPixelsTarget(HeadlessDevice3D& owner, int width, int height)
        : HeadlessRenderTarget(owner, width, height)
        , m_pixels(std::size_t(width) * std::size_t(height), 0)
    {
    }

    void Fill(std::uint32_t argb) override { std::fill(m_pixels.begin(), m_pixels.end(), argb); }
    void Read(std::vector<std::uint32_t>& pixels) override { pixels = m_pixels; }

private:
    std::vector<std::uint32_t> m_pixels;
};

// A target whose pixels are level 0 of an Argb8888 texture, written in place.
class TexturePixelsTarget final : public HeadlessRenderTarget {
public:
    // Keeps a reference, so the texture must outlive this target.
    TexturePixelsTarget(HeadlessDevice3D& owner, DeviceTexture& texture)
        : HeadlessRenderTarget(owner, int(texture.Width()), int(texture.Height()))
        , m_texture(texture)
    {
    }

    void Fill(std::uint32_t argb) override
    {
        EachRow([&](std::uint8_t* row) {
            for (int x = 0; x < Width(); ++x) {
                std::memcpy(row + std::size_t(x) * 4, &argb, 4);
            }
        });
    }
    void Read(std::vector<std::uint32_t>& pixels) override
    {
        // Sized before the rows are walked, because out moves through it one packed row of Width()
        // pixels at a time, without the texture's pitch.
        pixels.resize(std::size_t(Width()) * std::size_t(Height()));
        std::uint32_t* out = pixels.data();
        EachRow([&](const std::uint8_t* row) {
            std::memcpy(out, row, std::size_t(Width()) * 4);
            out += Width();
        });
    }

private:
    // Calls function with the start of each row, top to bottom, between one Lock and its Unlock.
    // If the lock is refused, function is not called at all, so Fill then changes nothing.
    template <class RowFunction> void EachRow(RowFunction&& function)
    {
        TexLock lock;
        if (!m_texture.Lock(0, nullptr, lock)) {
            return;
        }
        for (int y = 0; y < Height(); ++y) {
            // Rows are stepped by the pitch in bytes, which need not equal Width() * 4.
            function(lock.bits + std::size_t(y) * std::size_t(lock.pitchBytes));
        }
        m_texture.Unlock();
    }

    DeviceTexture& m_texture;
};

} // namespace

// m_savedFrame copies m_pixels, which works because the class declares m_pixels first; keep that
// order. It also means that RestoreFrame before any SaveFrame gives an opaque black image.
HeadlessDevice3D::HeadlessDevice3D(int width, int height)
    : m_width(width)
    , m_height(height)
    , m_pixels(std::size_t(width) * height, 0xFF000000u)
    , m_savedFrame(m_pixels)
{
    m_caps.maxTextureWidth = m_caps.maxTextureHeight = kMaxTextureSide;
    m_caps.textureStages = kTextureStages;
    m_caps.modulateAlphaAddColor = true;
    m_caps.renderer = "headless";
    m_caps.texelOffsetMeasurable = false;
    m_caps.vertexFog = true;
    m_caps.linearMipLinear = true;
    m_counter.SetScreen(width, height);
}

bool HeadlessDevice3D::BeginScene()
{
    // Scenes do not nest: a second BeginScene before EndScene fails and leaves the records of the
    // running scene alone.
    if (m_inScene || m_beginSceneFails) {
        return false;
    }
    m_inScene = true;
    // The records of one scene at a time, so a long run never grows them; the room an
    // unusually large scene took (the texel calibration draws 65,536 quads) is given back.
    m_draws.clear();
    if (m_draws.capacity() > kKeptRecordRoom) {
        m_draws.shrink_to_fit();
    }
    return true;
}

// The depth arguments are ignored, but a depth-only clear still adds to m_clears. A target takes
// the colour as given while the back buffer is forced opaque: 0x00102030 is stored there as
// 0xFF102030.
void HeadlessDevice3D::Clear(bool color, std::uint32_t argb, bool, float)
{
    if (color && m_target) {
        static_cast<HeadlessRenderTarget&>(*m_target).Fill(argb);
    } else if (color) {
        std::fill(m_pixels.begin(), m_pixels.end(), argb | 0xFF000000u);
    }
    ++m_clears;
}

bool HeadlessDevice3D::SetRenderState(RenderState state, std::uint32_t value)
{
    // The check has to come before SetRender; afterwards the new value would already be in place
    // and the change would compare as Same and go uncounted.
    if (m_states.CheckRender(state, value) == DeviceStates::Change::Changed) {
        m_counter.CountRenderState(state);
    }
    return m_states.SetRender(state, value);
}

bool HeadlessDevice3D::SetStageState(int stage, StageState state, std::uint32_t value)
{
    if (m_states.CheckStage(stage, state, value) == DeviceStates::Change::Changed) {
        m_counter.CountStageState();
    }
    return m_states.SetStage(stage, state, value);
}

void HeadlessDevice3D::SetTexture(int stage, DeviceTexture* texture)
{
    // A stage out of range is ignored, and binding the texture a stage already has is not counted.
    if (stage >= 0 && stage < kTextureStages && m_textures[stage] != texture) {
        m_textures[stage] = texture;
        m_counter.CountTextureBind();
    }
}

bool HeadlessDevice3D::SetScissor(const PixelRect* rect)
{
    // Comparing optionals covers null as well: null after null is no change, null after a
    // rectangle is one. The rectangle is copied, so the caller's need not stay alive.
    if ((rect ? std::optional(*rect) : std::nullopt) != m_scissor) {
        m_scissor = rect ? std::optional(*rect) : std::nullopt;
        m_counter.CountScissor(rect);
    }
    return true;
}

template <class Vertex>
bool HeadlessDevice3D::Record(Topology topology, const Vertex* vertices, std::uint32_t count,
    const std::uint16_t* indices, std::uint32_t indexCount)
{
    // A refused draw leaves no record and no count.
    if (!IsDrawable(topology, count, indices, indexCount)) {
        return false;
    }
    DrawRecord record;
    record.topology = topology;
    record.vertexCount = count;
    record.indexCount = indices ? indexCount : 0;
    record.twoTexturePairs = std::is_same_v<Vertex, TLVertex2>;
    std::copy(m_textures.begin(), m_textures.end(), record.textures.begin());
    // A full copy, so later state changes do not alter earlier records. The textures and the
    // target are kept as bare pointers and do not keep their objects alive.
    record.states = m_states;
    record.inScene = m_inScene;
    record.target = m_target;
    record.scissor = m_scissor;
    m_draws.push_back(record);
    m_counter.CountDraw(
        topology, vertices, count, indices, indexCount, static_cast<CullMode>(m_states.Render(RenderState::CullMode)));
    return true;
}

bool HeadlessDevice3D::Draw(Topology topology, const TLVertex* vertices, std::uint32_t count)
{
    return Record(topology, vertices, count, nullptr, 0);
}

bool HeadlessDevice3D::Draw(Topology topology, const TLVertex2* vertices, std::uint32_t count)
{
    return Record(topology, vertices, count, nullptr, 0);
}

bool HeadlessDevice3D::DrawIndexed(Topology topology, const TLVertex* vertices, std::uint32_t count,
    const std::uint16_t* indices, std::uint32_t indexCount)
{
    return Record(topology, vertices, count, indices, indexCount);
}

bool HeadlessDevice3D::DrawIndexed(Topology topology, const TLVertex2* vertices, std::uint32_t count,
    const std::uint16_t* indices, std::uint32_t indexCount)
{
    return Record(topology, vertices, count, indices, indexCount);
}

std::unique_ptr<DeviceTexture> HeadlessDevice3D::CreateTexture(
    std::uint32_t width, std::uint32_t height, TexFormat format, std::uint32_t levels)
{
    return DeviceTexture::Create(nullptr, m_caps, width, height, format, levels);
}

bool HeadlessDevice3D::ReadBackBuffer(std::vector<std::uint32_t>& pixels)
{
    pixels.resize(m_pixels.size());
    // Writes through LockBackBuffer can leave any alpha in m_pixels, so it is made opaque in the
    // copy handed out.
    std::transform(m_pixels.begin(), m_pixels.end(), pixels.begin(), [](std::uint32_t p) { return p | 0xFF000000u; });
    return true;
}

bool HeadlessDevice3D::LockBackBuffer(BackBufferLock& out)
{
    // One lock at a time. The pointer handed out leads straight to m_pixels, so writes take effect
    // at once and UnlockBackBuffer has nothing to copy back.
    if (m_locked) {
        return false;
    }
    m_locked = true;
    out.pixels = m_pixels.data();
    out.pitchBytes = m_width * 4;
    out.bitsPerPixel = 32;
    return true;
}

bool HeadlessDevice3D::SaveFrame()
{
    m_savedFrame = m_pixels;
    return true;
}

bool HeadlessDevice3D::RestoreFrame()
{
    m_pixels = m_savedFrame;
    return true;
}

bool HeadlessDevice3D::Present(bool)
{
    // A present that is set to fail is still counted and still closes the counter's frame.
    ++m_presents;
    m_counter.CountPresent();
    return !m_presentFails;
}

// Resets the records, clears and presents only; states, pixels and the totals in Counts() stay.
void HeadlessDevice3D::ClearRecords()
{
    m_draws.clear();
    m_clears = 0;
    m_presents = 0;
}

std::unique_ptr<Device3D> CreateHeadlessDevice3D(int width, int height)
{
    return std::make_unique<HeadlessDevice3D>(width, height);
}

std::unique_ptr<RenderTarget> HeadlessDevice3D::CreateRenderTarget(int width, int height)
{
    // The sign is tested first, so the casts to unsigned see positive sizes only.
    if (width <= 0 || height <= 0 || std::uint32_t(width) > m_caps.maxTextureWidth
        || std::uint32_t(height) > m_caps.maxTextureHeight) {
        return nullptr;
    }
    return std::make_unique<OwnPixelsTarget>(*this, width, height);
}

std::unique_ptr<RenderTarget> HeadlessDevice3D::CreateTextureTarget(DeviceTexture& texture)
{
    // TexturePixelsTarget writes 4 bytes per pixel, which would run past the rows of a 16-bit
    // texture.
    if (texture.Format() != TexFormat::Argb8888) {
        return nullptr;
    }
    return std::make_unique<TexturePixelsTarget>(*this, texture);
}

bool HeadlessDevice3D::SetRenderTarget(RenderTarget* target)
{
    // Going back to the back buffer with null works even while target failures are switched on.
    if (target && m_targetFails) {
        return false;
    }
    if (target != m_target) {
        m_counter.CountTarget(target ? target->Width() : m_width, target ? target->Height() : m_height);
    }
    m_target = target;
    return true;
}

void HeadlessDevice3D::ForgetTarget(const RenderTarget* target)
{
    // Destroying the current target sends draws back to the back buffer, which counts as a target
    // change like any other. Destroying another target changes nothing.
    if (m_target == target) {
        m_target = nullptr;
        m_counter.CountTarget(m_width, m_height);
    }
}

bool HeadlessDevice3D::ReadRenderTarget(RenderTarget& target, std::vector<std::uint32_t>& pixels)
{
    // The cast relies on the target having been made by a headless device.
    static_cast<HeadlessRenderTarget&>(target).Read(pixels);
    return true;
}

} // namespace plat
