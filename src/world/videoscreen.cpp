/*
 * Keeps the places where one video is shown and works out how loud it is for a listener, from the
 * nearest place alone.
 */
#include "world/videoscreen.h"

#include "resource/floattoint.h"

#include <algorithm>
#include <cmath>

CVideoScreen::CVideoScreen(std::string name)
    : m_name(std::move(name))
{
}

void CVideoScreen::AddPosition(float x, float y, float z)
{
    // Coordinates are compared exactly, and the z stored first is kept.
    const bool known = std::any_of(m_positions.begin(), m_positions.end(),
        [&](const std::array<float, 3>& position) { return position[0] == x && position[1] == y; });
    if (!known) {
        m_positions.push_back({ x, y, z });
    }
}

std::optional<int> CVideoScreen::VolumeAt(const std::array<float, 3>& listener, int effectVolume) const
{
    if (m_positions.empty()) {
        return std::nullopt;
    }
    // Starts beyond the default radius, so a distance that is not a number, which fails the
    // comparison below, leaves the result silent.
    float distance = 250.0f;
    for (const std::array<float, 3>& position : m_positions) {
        const float d = std::hypot(position[0] - listener[0], position[1] - listener[1], position[2] - listener[2]);
        if (d <= distance) {
            distance = d;
        }
    }
    if (!(distance < m_soundRadius)) {
        return 0;
    }
    // With an effect volume of 120, a radius of 150 and a distance of 75 this gives 60, and 15360
    // is returned.
    const float volume = float(std::clamp(effectVolume, 0, 127)) / m_soundRadius * (m_soundRadius - distance);
    return TruncToInt32(volume).value_or(0) * 256;
}
