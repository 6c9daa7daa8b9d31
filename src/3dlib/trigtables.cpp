/*
 * Serves sine, cosine and radians of whole degrees from tables, and finds a heading by searching
 * the cosine table. BuildTrigTables has to run before the getters or GetDirAngle, as the tables
 * hold zeros until then.
 */
#include "3dlib/trigtables.h"

#include <cmath>

STrigTables g_trigTables;

namespace {

constexpr float kPi = 3.141592f;

int ReduceDegrees(int degrees)
{
    // Exactly 360 and -360 pass unreduced, which is why the tables have 361 entries; 725 becomes
    // 5.
    return degrees > 360 || degrees < -360 ? degrees % 360 : degrees;
}

float Lookup(int degrees, const std::array<float, 361>& positive, const std::array<float, 361>& negative)
{
    const int d = ReduceDegrees(degrees);
    return d >= 0 ? positive[d] : negative[-d];
}

} // namespace

void BuildTrigTables()
{
    STrigTables& t = g_trigTables;
    for (int i = 0; i <= 360; ++i) {
        const float a = float(double(float(i)) / 180.0 * kPi);
        t.radians[i] = a;
        t.negatedRadians[i] = -a;
        t.sine[i] = float(std::sin(double(a)));
        t.cosine[i] = float(std::cos(double(a)));
        t.negatedSine[i] = -t.sine[i];
        t.negatedCosine[i] = -t.cosine[i];
    }
}

float GetRadian(int degrees)
{
    return Lookup(degrees, g_trigTables.radians, g_trigTables.negatedRadians);
}

float GetSin(int degrees)
{
    return Lookup(degrees, g_trigTables.sine, g_trigTables.negatedSine);
}

float GetCos(int degrees)
{
    // Cosine is even, so the same table serves both signs.
    return Lookup(degrees, g_trigTables.cosine, g_trigTables.cosine);
}

std::int16_t GetDirAngle(float dx, float dz)
{
    const float length = std::sqrt(dx * dx + dz * dz);
    // The negated comparison also catches NaN.
    if (!(length > 0.0f) || !std::isfinite(length)) {
        return 180;
    }
    // The degree tables are built with pi rounded down, so their cosine of 90 degrees is 3e-7
    // rather than 0; the tolerance keeps the four axis directions on 0, 90, 180 and 270.
    constexpr float kTableTolerance = 1e-6f;
    const float c = dx / length;
    for (int i = 0; i <= 180; ++i) {
        // Cosine falls from 0 to 180 degrees, so the first hit rounds the angle up: 30.4 degrees
        // gives 31.
        if (c + kTableTolerance >= GetCos(i)) {
            return std::int16_t(dz / length < 0.0f ? 360 - i : i);
        }
    }
    return 180;
}
