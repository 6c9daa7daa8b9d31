#pragma once

#include "resource/strfile.h"

#include "support/strwriter.h"

// A clip of two layers whose key frames run 0..frames-1: a 20-pixel white square at the
// canvas centre.
inline StrWriter RunningClip(int frames)
{
    SStrKeyFrame first;
    first.x = 320;
    first.y = 240;
    first.uv[2] = first.uv[3] = 1;
    first.cornerX[0] = first.cornerX[2] = -10;
    first.cornerX[1] = first.cornerX[3] = 10;
    first.cornerY[0] = first.cornerY[1] = -10;
    first.cornerY[2] = first.cornerY[3] = 10;
    for (float& channel : first.colour) {
        channel = 255;
    }
    SStrKeyFrame last = first;
    last.frame = frames - 1;
    StrWriter clip;
    clip.Header(60, frames).Layer({ "t" }, { first, last }).Layer({ "t" }, { first, last });
    return clip;
}
