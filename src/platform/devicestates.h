#pragma once

#include "platform/device3d.h"

#include <array>
#include <cstdint>

namespace plat {

template <class E> constexpr std::size_t StateIndex(E e)
{
    return static_cast<std::size_t>(e);
}

// The render and texture stage states, the world transform and the light of a device, with
// the values the device starts with and the check of each value. Both device backends keep
// one; a recorded draw carries a copy.
class DeviceStates {
public:
    enum class Change : std::uint8_t { Refused, Same, Changed };

    DeviceStates();

    // What setting the value would do, without setting it.
    Change CheckRender(RenderState state, std::uint32_t value) const;
    Change CheckStage(int stage, StageState state, std::uint32_t value) const;
    // Set a value; false (nothing changed) when it is refused.
    bool SetRender(RenderState state, std::uint32_t value);
    bool SetStage(int stage, StageState state, std::uint32_t value);

    std::uint32_t Render(RenderState state) const { return m_render[StateIndex(state)]; }
    std::uint32_t Stage(int stage, StageState state) const { return m_stages[stage][StateIndex(state)]; }
    void SetWorld(const Matrix4& world) { m_world = world; }
    const Matrix4& World() const { return m_world; }
    void SetDirectionalLight(const DirectionalLight& light) { m_light = light; }
    const DirectionalLight& Light() const { return m_light; }

    bool operator==(const DeviceStates&) const = default;

private:
    static bool Normalize(RenderState state, std::uint32_t& value);
    static bool Normalize(StageState state, std::uint32_t& value);

    std::array<std::uint32_t, StateIndex(RenderState::Count)> m_render {};
    std::array<std::array<std::uint32_t, StateIndex(StageState::Count)>, kTextureStages> m_stages {};
    Matrix4 m_world = kIdentityMatrix;
    DirectionalLight m_light;
};

} // namespace plat
