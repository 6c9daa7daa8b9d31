#pragma once

#include <array>

// The straight flight of a clip shot (the cart cannon, the triangle-shot arrow): start and
// target are lifted 10 units, the shot leaves 4 units toward the target and covers the way in
// `steps` equal steps, or in steps of 4 units when the way is shorter than 40. A way of length
// 0 (or not finite) has no direction: the shot shows one position where it is. Plain value.
class CStraightFlight {
public:
    // No flight yet: one position at the origin.
    CStraightFlight() = default;
    // Plans the flight from start to target; target is lifted as the shot sees it.
    CStraightFlight(std::array<float, 3> start, std::array<float, 3>& target, float steps);

    // The point of step `counter`: the base point plus counter steps.
    std::array<float, 3> PointAt(int counter) const;
    // Whether step `counter` still belongs to the flight.
    bool Covers(int counter) const { return float(counter) <= m_lastCounter; }
    // The direction from the base point toward the target in degrees plus the view angle,
    // brought into 0..360.
    float HeadingDegrees(float viewAngle) const;

    const std::array<float, 3>& Base() const { return m_base; }
    const std::array<float, 3>& Step() const { return m_step; }
    float SpeedFactor() const { return m_speedFactor; }
    float LastCounter() const { return m_lastCounter; }

private:
    std::array<float, 3> m_base {};
    std::array<float, 3> m_step {};
    std::array<float, 3> m_target {};
    float m_speedFactor = 1.0f;
    float m_lastCounter = 0;
};
