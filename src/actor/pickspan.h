#pragma once

// Widens the pick span [low, high] to at least `minimum` pixels, half of the shortfall on
// each side (integer halving), so that tiny sprites can still be pointed at.
inline void WidenPickSpan(float& low, float& high, int minimum)
{
    const int size = int(high - low);
    if (size < minimum) {
        const int half = (minimum - size) / 2;
        low -= float(half);
        high += float(half);
    }
}
