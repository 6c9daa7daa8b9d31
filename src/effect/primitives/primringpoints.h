#pragma once

#include "effect/effectmath.h"

// The points along a ring or an arc that the ring wall, band and strip kinds join into
// segments, and the wave that runs along their edges. Plain functions, no state.

// Visits the points at the offsets 0, d, 2d, ... while the offset is at most `span`, with the
// whole-degree step d = span / segments. visit(k, angle) gets the point number k (from 0, not
// held) and the angle (start + offset) mod 360 in 0..359; the point of a full ring (span 360)
// at offset 360 takes `closeAngle` instead, so that the ring closes exactly. A negative span, or
// one too short for a step of a whole degree, visits nothing: with a step of 0 the walk would
// never pass the span's end.
template <class Visit> void WalkRingPoints(int start, int span, int segments, int closeAngle, Visit&& visit)
{
    if (segments <= 0 || span < 0) {
        return;
    }
    const int step = span / segments;
    if (step <= 0) {
        return;
    }
    int k = 0;
    for (int offset = 0; offset <= span; offset += step, ++k) {
        const bool closing = span == 360 && offset == 360;
        visit(k, closing ? closeAngle : PosMod(start + offset, 360));
    }
}

// The phase (0..359) of the wave along part k's edge at age n: parts 0 and 1 at the age's pace
// (n, n + 90), parts 2 and 3 twice as fast (2 (n + 90), 2 (n + 135)).
inline int WavePhase(int n, int k)
{
    return PosMod(k < 2 ? n + 90 * k : 2 * (n + 45 * k), 360);
}
