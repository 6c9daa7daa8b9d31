#pragma once

#include <array>
#include <cstdint>

// Whole-degree angle tables: radians, sine and cosine of 0..360 degrees and their negations,
// filled once at start-up before anything is drawn and only read afterwards. Effects read the
// sine and cosine tables directly in their per-frame steps.
struct STrigTables {
    std::array<float, 361> radians {};
    std::array<float, 361> negatedRadians {};
    std::array<float, 361> sine {};
    std::array<float, 361> negatedSine {};
    std::array<float, 361> cosine {};
    std::array<float, 361> negatedCosine {};
};

extern STrigTables g_trigTables;

// Fills g_trigTables: angle i in radians is (float)i / 180 x 3.141592, its sine and cosine
// rounded to float.
void BuildTrigTables();

// The table values of a whole-degree angle. An angle beyond +-360 is first reduced to the
// remainder of its division by 360 (with its sign: 400 -> 40, -400 -> -40); a negative angle
// takes the negated radians and sine and the cosine of its magnitude.
float GetRadian(int degrees);
float GetSin(int degrees);
float GetCos(int degrees);

// The heading in whole degrees (0..359) of a direction in the ground plane: the smallest whole
// degree i in 0..180 with dx / length >= cos(i), mirrored to 360 - i when dz is negative; 180
// when no degree qualifies (a zero or non-finite direction).
std::int16_t GetDirAngle(float dx, float dz);
