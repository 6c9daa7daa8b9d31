/*
 * Wraps a device so that tests can read which calls reached it and in what order. The logged
 * methods write their line first and then pass the same arguments on, so a call that fails is
 * still in the log. Write is the one gate to the log: with logging off the lines are dropped, but
 * the calls still go through. The two failure switches make a call return false without involving
 * the inner device.
 */
#include "loggingdevice.h"

#include <cstdio>
#include <utility>

namespace {

// The enum value is the index into the table, so the names must stay in the order of the enum. The
// assertion compares only the number of entries.
const char* RenderStateName(plat::RenderState state)
{
    static const char* const names[] = { "ZEnable", "ZWriteEnable", "ZFunc", "AlphaTestEnable", "AlphaFunc", "AlphaRef",
        "AlphaBlendEnable", "SrcBlend", "DestBlend", "CullMode", "ColorKeyEnable", "FogEnable", "FogColor", "FogStart",
        "FogEnd", "FogDensity", "FogTableMode", "FogVertexMode", "RangeFogEnable", "Lighting", "TexturePerspective" };
    static_assert(std::size(names) == std::size_t(plat::RenderState::Count));
    return names[std::size_t(state)];
}

// Follows the same rule as the render states: one name per value, in enum order.
const char* StageStateName(plat::StageState state)
{
    static const char* const names[] = { "ColorOp", "ColorArg1", "ColorArg2", "AlphaOp", "AlphaArg1", "AlphaArg2",
        "TexCoordIndex", "AddressU", "AddressV", "BorderColor", "MagFilter", "MinFilter", "MipFilter" };
    static_assert(std::size(names) == std::size_t(plat::StageState::Count));
    return names[std::size_t(state)];
}

const char* TopologyName(plat::Topology topology)
{
    switch (topology) {
    case plat::Topology::TriangleList:
        return "list";
    case plat::Topology::TriangleStrip:
        return "strip";
    case plat::Topology::TriangleFan:
        return "fan";
    }
    // Reached only by a value outside the three cases above.
    return "?";
}

} // namespace

// Members are initialized in the order of their declaration, so m_inner must stay declared before
// m_caps, which reads through it. The capabilities are a copy: a test can change them without
// touching the inner device, which must not be null.
LoggingDevice::LoggingDevice(std::unique_ptr<plat::Device3D> inner)
    : m_inner(std::move(inner))
    , m_caps(m_inner->Caps())
{
}

// Stores only the pointer and does not keep the texture alive. The lookup stops at the first
// match, so the first name given to a pointer stays in force.
void LoggingDevice::Name(const plat::DeviceTexture* texture, std::string name)
{
    m_names.emplace_back(texture, std::move(name));
}

// Hands out the lines and leaves the log empty, so the next call returns only what happened in
// between.
std::vector<std::string> LoggingDevice::TakeLog()
{
    return std::exchange(m_log, {});
}

void LoggingDevice::Write(std::string line)
{
    if (m_logging) {
        m_log.push_back(std::move(line));
    }
}

std::string LoggingDevice::TextureName(const plat::DeviceTexture* texture) const
{
    if (!texture) {
        return "null";
    }
    for (const auto& [named, name] : m_names) {
        if (named == texture) {
            return name;
        }
    }
    return "?";
}

bool LoggingDevice::BeginScene()
{
    Write("Begin");
    // With the switch on, the inner device is never asked to begin, though "Begin" is already
    // logged.
    return !m_beginSceneFails && m_inner->BeginScene();
}

void LoggingDevice::EndScene()
{
    Write("End");
    m_inner->EndScene();
}

void LoggingDevice::Clear(bool color, std::uint32_t argb, bool depth, float z)
{
    // Eight hex digits and the terminator fit easily. Clearing colour 0xFF000000 together with
    // depth logs "Clear colour FF000000 depth"; the depth value itself is not logged.
    char colour[16];
    std::snprintf(colour, sizeof colour, "%08X", argb);
    Write(std::string("Clear") + (color ? std::string(" colour ") + colour : "") + (depth ? " depth" : ""));
    m_inner->Clear(color, argb, depth, z);
}

// Values are logged in decimal, so a state set to 0xCF appears as 207.
bool LoggingDevice::SetRenderState(plat::RenderState state, std::uint32_t value)
{
    Write(std::string("R ") + RenderStateName(state) + "=" + std::to_string(value));
    return m_inner->SetRenderState(state, value);
}

bool LoggingDevice::SetStageState(int stage, plat::StageState state, std::uint32_t value)
{
    Write("S" + std::to_string(stage) + " " + StageStateName(state) + "=" + std::to_string(value));
    return m_inner->SetStageState(stage, state, value);
}

void LoggingDevice::SetTexture(int stage, plat::DeviceTexture* texture)
{
    Write("T" + std::to_string(stage) + " " + TextureName(texture));
    m_inner->SetTexture(stage, texture);
}

// The logged number counts vertices, not triangles: a strip of two triangles appears as 4.
bool LoggingDevice::Draw(plat::Topology topology, const plat::TLVertex* vertices, std::uint32_t count)
{
    Write(std::string("Draw ") + TopologyName(topology) + " " + std::to_string(count));
    return m_inner->Draw(topology, vertices, count);
}

bool LoggingDevice::Draw(plat::Topology topology, const plat::TLVertex2* vertices, std::uint32_t count)
{
    // The "2" tells this vertex type apart from the other overload in the log.
    Write(std::string("Draw2 ") + TopologyName(topology) + " " + std::to_string(count));
    return m_inner->Draw(topology, vertices, count);
}

bool LoggingDevice::DrawIndexed(plat::Topology topology, const plat::TLVertex* vertices, std::uint32_t count,
    const std::uint16_t* indices, std::uint32_t indexCount)
{
    // Logs vertices before indices: a quad made of two listed triangles gives "DrawIndexed list
    // 4/6".
    Write(std::string("DrawIndexed ") + TopologyName(topology) + " " + std::to_string(count) + "/"
        + std::to_string(indexCount));
    return m_inner->DrawIndexed(topology, vertices, count, indices, indexCount);
}

bool LoggingDevice::DrawIndexed(plat::Topology topology, const plat::TLVertex2* vertices, std::uint32_t count,
    const std::uint16_t* indices, std::uint32_t indexCount)
{
    Write(std::string("DrawIndexed2 ") + TopologyName(topology) + " " + std::to_string(count) + "/"
        + std::to_string(indexCount));
    return m_inner->DrawIndexed(topology, vertices, count, indices, indexCount);
}

// Only the lock and the unlock are logged; pixels written in between leave no trace in the log.
bool LoggingDevice::LockBackBuffer(plat::BackBufferLock& out)
{
    Write("Lock");
    return m_inner->LockBackBuffer(out);
}

void LoggingDevice::UnlockBackBuffer()
{
    Write("Unlock");
    m_inner->UnlockBackBuffer();
}

bool LoggingDevice::SaveFrame()
{
    Write("SaveFrame");
    return m_inner->SaveFrame();
}

bool LoggingDevice::RestoreFrame()
{
    Write("RestoreFrame");
    return m_inner->RestoreFrame();
}

bool LoggingDevice::Present(bool waitForVBlank)
{
    Write(waitForVBlank ? "Present wait" : "Present");
    // A forced failure returns before the inner device presents anything.
    return !m_presentFails && m_inner->Present(waitForVBlank);
}
