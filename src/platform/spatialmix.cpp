/*
 * Turns a sound's position relative to the listener into a distance gain and a pan, from which the
 * mix derives channel levels and a voice volume.
 */
#include "platform/spatialmix.h"

#include "platform/musicfade.h"

#include <algorithm>
#include <cmath>

namespace plat {
namespace {

Vec3 Minus(const Vec3& a, const Vec3& b)
{
    return { a.x - b.x, a.y - b.y, a.z - b.z };
}
float Dot(const Vec3& a, const Vec3& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
float Length(const Vec3& v)
{
    return std::sqrt(Dot(v, v));
}
// With x right, y up and z forward, up x face points to the listener's right.
Vec3 Cross(const Vec3& a, const Vec3& b)
{
    return { a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x };
}

} // namespace

// A pan of 0.5 gives 128 here and 255 on the right, where 1.5 is clamped to 1.
int SpatialMix::LeftLevel() const
{
    return static_cast<int>(std::lround(255 * std::clamp(1 - pan, 0.0f, 1.0f)));
}
int SpatialMix::RightLevel() const
{
    return static_cast<int>(std::lround(255 * std::clamp(1 + pan, 0.0f, 1.0f)));
}
int SpatialMix::Volume(int volume) const
{
    return static_cast<int>(ClampVolume(volume) * gain);
}

SpatialMix Spatialize(const Listener& listener, const Placement3d& placement)
{
    SpatialMix mix;
    const Vec3 toSound = Minus(placement.position, listener.position);
    const float distance = Length(toSound);
    // Tested first, so a maximum below the minimum distance still silences the sound.
    if (!std::isfinite(distance) || distance >= placement.maxDistance) {
        mix.gain = 0;
    } else if (distance > placement.minDistance && distance > 0) {
        // With a minimum of 10, a sound 40 away gets 0.25.
        mix.gain = std::max(placement.minDistance, 0.0f) / distance;
    }
    const Vec3 right = Cross(listener.up, listener.face);
    const float rightLength = Length(right);
    // The quotient is the cosine of the angle to the listener's right. A sound at the listener, or
    // up parallel to face, would divide by zero and keeps pan 0.
    if (distance > 0 && rightLength > 0 && std::isfinite(distance)) {
        mix.pan = std::clamp(Dot(toSound, right) / (distance * rightLength), -1.0f, 1.0f);
    }
    return mix;
}

} // namespace plat
