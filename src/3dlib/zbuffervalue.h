#pragma once

// The z-buffer value of a depth given as its reciprocal w (rhw = 1 / w): 0 at w = 10 and 1 at
// w = 1500, not clamped beyond. 1.0067114 is 1500 / 1490 as a float.
inline float GetZBufferValue(float rhw)
{
    return (1.0f / rhw - 10.0f) * 1.0067114f * rhw;
}
