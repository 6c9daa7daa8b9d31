#pragma once

#include "resource/strfile.h"

#include <array>
#include <cstdint>

class CTexture;

// The key-frame playback of effect clips (".str") that the clip particle and the scripted
// effect share: one layer's step and the helpers of its drawing.

// The layers whose end a pass waits for: all, less a first layer without keys (it never ends).
int StrLayersToFinish(const SStrFile& clip);

// One frame of one layer at clip frame `frame`: moves keyIndex on (-1 once the layer ran out,
// counting it in layersDone), applies the current key to state and answers whether the layer
// shows this frame.
bool StrStepLayer(const SStrLayer& layer, std::int32_t frame, int& keyIndex, SStrKeyFrame& state, int& layersDone);

// The low byte of a clip colour channel; a value that is not a number or out of range is 0.
std::uint32_t StrColourByte(float value);

// One corner of a layer's screen quad: its place and its texture coordinates (scaled to the
// part of the texture in use).
struct SStrQuadCorner {
    float x = 0;
    float y = 0;
    float u = 0;
    float v = 0;
};

// The four corners of a layer drawn with `texture`: its corners in their mirror order, turned
// by its angle, scaled by `scale` about the canvas centre placed at (anchorX, anchorY); on the
// special server mode mirrored about `mirrorY`.
std::array<SStrQuadCorner, 4> StrLayerCorners(
    const SStrKeyFrame& state, const CTexture& texture, float scale, float anchorX, float anchorY, float mirrorY);
