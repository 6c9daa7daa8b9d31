/*
 * Works out a shot's base point, step and last counter once, in the constructor; the other methods
 * only read them, so a position depends on the counter alone.
 */
#include "effect/classes/straightflight.h"

#include <cmath>

namespace straightflight {

constexpr float kPi = 3.141592f;
constexpr float kShortShot = 40.0f;
constexpr float kLead = 4.0f;
constexpr float kLift = 10.0f;

} // namespace straightflight

CStraightFlight::CStraightFlight(std::array<float, 3> start, std::array<float, 3>& target, float steps)
{
    using namespace straightflight;
    start[1] -= kLift;
    target[1] -= kLift;
    m_target = target;
    std::array<float, 3> toTarget {};
    for (std::size_t axis = 0; axis < 3; ++axis) {
        toTarget[axis] = target[axis] - start[axis];
        m_step[axis] = toTarget[axis] / steps;
    }
    const float length
        = std::sqrt(toTarget[0] * toTarget[0] + toTarget[1] * toTarget[1] + toTarget[2] * toTarget[2]);
    m_base = start;
    // The negated test also catches NaN, and it must come before the divisions by length below.
    if (!(length > 0) || !std::isfinite(length)) {
        m_step = {};
        m_lastCounter = 0;
        return;
    }
    if (length < kShortShot) {
        // A way of 20 planned in 10 steps gets factor 2: steps of 4 units instead of 2, and a last
        // counter of 5.
        m_speedFactor = kShortShot / length;
        for (float& value : m_step) {
            value *= m_speedFactor;
        }
    }
    m_lastCounter = steps / m_speedFactor;
    for (std::size_t axis = 0; axis < 3; ++axis) {
        // Only the base moves; the steps still span the whole way, so the point at the last
        // counter lies 4 units past the target.
        m_base[axis] += kLead * toTarget[axis] / length;
    }
}

std::array<float, 3> CStraightFlight::PointAt(int counter) const
{
    std::array<float, 3> point {};
    for (std::size_t axis = 0; axis < 3; ++axis) {
        point[axis] = m_base[axis] + m_step[axis] * float(counter);
    }
    return point;
}

float CStraightFlight::HeadingDegrees(float viewAngle) const
{
    float angle = std::atan2(m_target[2] - m_base[2], m_target[0] - m_base[0]) * 180.0f / straightflight::kPi + viewAngle;
    if (angle < 0) {
        angle += 360;
    }
    return angle;
}
