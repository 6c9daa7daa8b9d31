#pragma once

#include "world/videoplayer.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

// One video playing in a loop on the models of a map that show it: the texture of its name
// gets its frames, and its sound falls off with the distance between the player and the
// nearest of those models.
class CVideoScreen {
public:
    static constexpr float kSoundRadius = 150.0f;

    explicit CVideoScreen(std::string name);

    // A model at (x, y, z); a stored position with the same x and y (whatever its z) counts as
    // the same model.
    void AddPosition(float x, float y, float z);
    // The track volume for a listener: none without positions; else 0 at the sound radius or
    // beyond (or for positions that are not numbers), rising linearly to effectVolume x 256 at
    // distance 0. The effect volume is clamped to 0-127.
    std::optional<int> VolumeAt(const std::array<float, 3>& listener, int effectVolume) const;

    const std::string& Name() const { return m_name; }
    CVideoPlayer& Player() { return m_player; }
    const std::vector<std::array<float, 3>>& Positions() const { return m_positions; }

private:
    std::string m_name;
    CVideoPlayer m_player;
    float m_soundRadius = kSoundRadius;
    std::vector<std::array<float, 3>> m_positions;
};
