#include "platform/device3d_headless.h"
#include "platform/devicetexture.h"
#include "platform/trianglebatch.h"

#include <algorithm>

namespace plat {

namespace {
constexpr std::uint32_t kHeadlessMaxTexture = 4096;
constexpr std::size_t kKeptRecordRoom = 4096;
}

class HeadlessRenderTarget final : public RenderTarget {
public:
    HeadlessRenderTarget(HeadlessDevice3D& owner, int width, int height)
        : RenderTarget(width, height)
        , m_owner(owner)
        , pixels(std::size_t(width) * std::size_t(height), 0)
    {
    }
    ~HeadlessRenderTarget() override
    {
        if (m_owner.m_target == this) {
            m_owner.m_target = nullptr;
        }
    }

private:
    HeadlessDevice3D& m_owner;

public:
    std::vector<std::uint32_t> pixels;
};

HeadlessDevice3D::HeadlessDevice3D(int width, int height)
    : m_width(width)
    , m_height(height)
    , m_pixels(std::size_t(width) * height, 0xFF000000u)
    , m_savedFrame(m_pixels)
{
    m_caps.maxTextureWidth = m_caps.maxTextureHeight = kHeadlessMaxTexture;
    m_caps.textureStages = kTextureStages;
    m_caps.modulateAlphaAddColor = true;
    m_caps.renderer = "headless";
    m_caps.texelOffsetMeasurable = false;
    m_caps.vertexFog = true;
    m_caps.linearMipLinear = true;
}

bool HeadlessDevice3D::BeginScene()
{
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

void HeadlessDevice3D::Clear(bool color, std::uint32_t argb, bool, float)
{
    if (color && m_target) {
        auto& target = static_cast<HeadlessRenderTarget&>(*m_target).pixels;
        std::fill(target.begin(), target.end(), argb);
    } else if (color) {
        std::fill(m_pixels.begin(), m_pixels.end(), argb | 0xFF000000u);
    }
    ++m_clears;
}

void HeadlessDevice3D::SetTexture(int stage, DeviceTexture* texture)
{
    if (stage >= 0 && stage < kTextureStages) {
        m_textures[stage] = texture;
    }
}

bool HeadlessDevice3D::Record(
    Topology topology, std::uint32_t count, const std::uint16_t* indices, std::uint32_t indexCount, bool twoPairs)
{
    if (!IsDrawable(topology, count, indices, indexCount)) {
        return false;
    }
    DrawRecord record;
    record.topology = topology;
    record.vertexCount = count;
    record.indexCount = indices ? indexCount : 0;
    record.twoTexturePairs = twoPairs;
    std::copy(m_textures.begin(), m_textures.end(), record.textures.begin());
    record.states = m_states;
    record.inScene = m_inScene;
    record.target = m_target;
    m_draws.push_back(record);
    return true;
}

bool HeadlessDevice3D::Draw(Topology topology, const TLVertex*, std::uint32_t count)
{
    return Record(topology, count, nullptr, 0, false);
}

bool HeadlessDevice3D::Draw(Topology topology, const TLVertex2*, std::uint32_t count)
{
    return Record(topology, count, nullptr, 0, true);
}

bool HeadlessDevice3D::DrawIndexed(
    Topology topology, const TLVertex*, std::uint32_t count, const std::uint16_t* indices, std::uint32_t indexCount)
{
    return Record(topology, count, indices, indexCount, false);
}

bool HeadlessDevice3D::DrawIndexed(
    Topology topology, const TLVertex2*, std::uint32_t count, const std::uint16_t* indices, std::uint32_t indexCount)
{
    return Record(topology, count, indices, indexCount, true);
}

std::unique_ptr<DeviceTexture> HeadlessDevice3D::CreateTexture(
    std::uint32_t width, std::uint32_t height, TexFormat format, std::uint32_t levels)
{
    return DeviceTexture::Create(nullptr, m_caps, width, height, format, levels);
}

bool HeadlessDevice3D::ReadBackBuffer(std::vector<std::uint32_t>& pixels)
{
    pixels.resize(m_pixels.size());
    std::transform(m_pixels.begin(), m_pixels.end(), pixels.begin(), [](std::uint32_t p) { return p | 0xFF000000u; });
    return true;
}

bool HeadlessDevice3D::LockBackBuffer(BackBufferLock& out)
{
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
    ++m_presents;
    return !m_presentFails;
}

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
    if (width <= 0 || height <= 0 || std::uint32_t(width) > m_caps.maxTextureWidth
        || std::uint32_t(height) > m_caps.maxTextureHeight) {
        return nullptr;
    }
    return std::make_unique<HeadlessRenderTarget>(*this, width, height);
}

bool HeadlessDevice3D::SetRenderTarget(RenderTarget* target)
{
    if (target && m_targetFails) {
        return false;
    }
    m_target = target;
    return true;
}

bool HeadlessDevice3D::ReadRenderTarget(RenderTarget& target, std::vector<std::uint32_t>& pixels)
{
    pixels = static_cast<HeadlessRenderTarget&>(target).pixels;
    return true;
}

} // namespace plat
