#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Builds action files ("AC") for tests, fuzz seeds and benchmarks, in the clip layout of the
// writer's version: 16 bytes below 0x200, 32 up to 0x203 (zoomX stands for both zooms), 36 in
// 0x204 and 44 in 0x205 (with the image size). Fields a version lacks are not written.
class ActWriter {
public:
    struct SClip {
        std::int32_t x = 0, y = 0, imageIndex = 0;
        std::uint32_t mirror = 0;
        std::uint8_t red = 255, green = 255, blue = 255, alpha = 255;
        float zoomX = 1, zoomY = 1;
        std::int32_t angle = 0, kind = 0;
        std::int32_t width = 0, height = 0; // 0x205
    };
    struct SMotion {
        std::vector<SClip> clips;
        // Written as the clip count instead of clips.size() (a lying count) when set.
        std::optional<std::int32_t> declaredClips;
        std::array<std::int32_t, 4> box1 { 1, 2, 3, 4 };
        std::array<std::int32_t, 4> box2 { 5, 6, 7, 8 };
        std::int32_t eventId = -1;
        std::vector<std::array<std::int32_t, 3>> attachPoints; // x, y, attribute
    };

    explicit ActWriter(std::uint16_t version)
        : m_version(version)
    {
    }

    ActWriter& AddAction(std::vector<SMotion> motions);
    ActWriter& AddEvent(std::string name);
    // The delays written from 0x202 on; actions without one get 4.0.
    ActWriter& SetDelay(std::size_t action, float delay);

    std::vector<std::uint8_t> Build() const;
    std::string BuildString() const;

private:
    std::uint16_t m_version;
    std::vector<std::vector<SMotion>> m_actions;
    std::vector<std::string> m_events;
    std::vector<float> m_delays;
};
