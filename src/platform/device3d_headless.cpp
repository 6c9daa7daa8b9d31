#include "platform/device3d_headless.h"
#include "platform/devicetexture.h"
#include "platform/trianglebatch.h"

#include <algorithm>

namespace plat {

namespace {
constexpr std::uint32_t kHeadlessMaxTexture = 4096;
}

HeadlessDevice3D::HeadlessDevice3D(int width, int height)
    : m_width(width)
    , m_height(height)
{
    m_caps.maxTextureWidth = m_caps.maxTextureHeight = kHeadlessMaxTexture;
    m_caps.textureStages = kTextureStages;
    m_caps.modulateAlphaAddColor = true;
    m_caps.vertexFog = true;
    m_caps.linearMipLinear = true;
}

bool HeadlessDevice3D::BeginScene()
{
    if (m_inScene || m_beginSceneFails) {
        return false;
    }
    m_inScene = true;
    return true;
}

void HeadlessDevice3D::Clear(bool color, std::uint32_t argb, bool, float)
{
    if (color) {
        m_clearColor = argb;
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
    pixels.assign(std::size_t(m_width) * m_height, m_clearColor | 0xFF000000u);
    return true;
}

bool HeadlessDevice3D::Present(bool)
{
    ++m_presents;
    return true;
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

} // namespace plat
