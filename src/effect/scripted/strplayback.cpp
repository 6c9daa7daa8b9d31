/*
 * Steps and shapes single layers of a ".str" clip, with all playback state held by the caller.
 * StrStepLayer moves a key index and an interpolated state on to the given frame and counts
 * finished layers, which the caller compares with StrLayersToFinish. StrLayerCorners then turns a
 * state into four screen corners with texture coordinates. Morph keys add to the previous state,
 * so each frame must be stepped once and in order.
 */
#include "effect/scripted/strplayback.h"

#include "3dlib/texture.h"
#include "resource/floattoint.h"
#include "state/clientstate.h"

#include <cmath>
#include <vector>

namespace {

// The texture frame after one morph step of anitypes 2 to 5 over `count` textures; d is the
// clip frames since the key. With fewer than two textures the looping kinds stay on frame 0.
float NextTextureFrame(const SStrKeyFrame& key, float frame, int count, std::int64_t d)
{
    const float delay = key.textureAnimSpeed;
    switch (key.textureAnimMode) {
    case 1: return frame + key.textureIndex;
    case 2: {
        const float next = frame + delay;
        // Stops on the last texture: with 4 textures a next frame of 4.2 becomes 3.
        return next >= float(count) ? float(count - 1) : next;
    }
    case 3: {
        if (count <= 1) {
            return 0;
        }
        const float next = frame + delay;
        return next >= float(count) ? std::fmod(next, float(count)) : next;
    }
    case 4: {
        if (count <= 1) {
            return 0;
        }
        float next = frame - delay;
        if (next < 0) {
            // Wraps backwards. With 3 textures, frame 0.5 and delay 1 give -0.5; fmod keeps the
            // sign, so 3 is added to reach 2.5.
            next = std::fmod(next, float(count));
            if (next < 0) {
                next += float(count);
            }
        }
        return next;
    }
    case 5: {
        if (count <= 1) {
            return 0;
        }
        // Folds e back and forth over the textures: with 4 of them f is 3, and e of 2, 4 and 6
        // gives 2, 2 and 0. The check above keeps f from being 0.
        const std::int64_t e = TruncToInt32(double(d) * double(delay) + double(frame)).value_or(0);
        const std::int64_t f = count - 1;
        const std::int64_t q = e / f;
        return float(q % 2 != 0 ? (q + 1) * f - e : e - q * f);
    }
    default: return frame;
    }
}

// A morph key holds increments per step, not target values. Blend modes and the other fields not
// added here stay as the last key of kind 0 set them.
void AddMorph(SStrKeyFrame& state, const SStrKeyFrame& key)
{
    state.x += key.x;
    state.y += key.y;
    for (int i = 0; i < 4; ++i) {
        state.uv[i] += key.uv[i];
        state.uv2[i] += key.uv2[i];
        state.cornerX[i] += key.cornerX[i];
        state.cornerY[i] += key.cornerY[i];
        state.colour[i] += key.colour[i];
    }
    state.angle += key.angle;
}

} // namespace

int StrLayersToFinish(const SStrFile& clip)
{
    const int count = int(clip.layers.size());
    // An empty layer 0 never counts as done in StrStepLayer, so it must not be waited for: five
    // layers with an empty first need four.
    return !clip.layers.empty() && clip.layers[0].keyFrames.empty() ? count - 1 : count;
}

bool StrStepLayer(const SStrLayer& layer, std::int32_t frame, int& keyIndex, SStrKeyFrame& state, int& layersDone)
{
    const std::vector<SStrKeyFrame>& keys = layer.keyFrames;
    const int keyCount = int(keys.size());
    if (keyCount == 0 || keyIndex < 0 || keyIndex >= keyCount) {
        return false;
    }
    const SStrKeyFrame* key = &keys[std::size_t(keyIndex)];
    const std::int64_t d = std::int64_t(frame) - key->frame;
    if (d < 0) {
        return false;
    }
    // The next key is taken only when its frame is hit exactly, so a jump past it would leave the
    // layer on the old key.
    if (d > 0 && keyIndex + 1 < keyCount && keys[std::size_t(keyIndex + 1)].frame == frame) {
        key = &keys[std::size_t(keyIndex + 1)];
        // Reaching the last key marks the layer finished with -1, yet that key is still applied
        // and shown in this step. With keys at 0, 10 and 20 the layer shows at frame 20 and is
        // gone at 21.
        keyIndex = keyIndex + 1 >= keyCount - 1 ? -1 : keyIndex + 1;
        if (keyIndex == -1) {
            ++layersDone;
        }
    }
    if (key->kind == 0) {
        state = *key;
        // A key of kind 0 may share its frame with a morph key. The first is copied now and the
        // index moves on, so the morph starts adding on the next step.
        if (keyIndex != -1 && keyIndex + 1 < keyCount && keys[std::size_t(keyIndex + 1)].frame == key->frame) {
            ++keyIndex;
        }
    } else {
        AddMorph(state, *key);
        state.textureIndex = NextTextureFrame(*key, state.textureIndex, int(layer.textureNames.size()), d);
    }
    return true;
}

std::uint32_t StrColourByte(float value)
{
    // Wraps rather than clamps: 300.7 is cut to 300 and yields 44.
    return std::uint32_t(TruncToInt32(value).value_or(0)) & 0xFFu;
}

std::array<SStrQuadCorner, 4> StrLayerCorners(
    const SStrKeyFrame& state, const CTexture& texture, float scale, float anchorX, float anchorY, float mirrorY)
{
    constexpr double kAngleUnitsPerDegree = 2.8444444444444;
    constexpr double kPi = 3.141592;
    constexpr float kCanvasHalfWidth = 320;
    constexpr float kCanvasHalfHeight = 240;

    const float u = state.uv[0];
    const float v = state.uv[1];
    const float us = state.uv[2];
    const float vs = state.uv[3];
    const auto& cx = state.cornerX;
    const auto& cy = state.cornerY;
    // When a layer is flipped, its corners are taken in the other order and the texture
    // coordinates swap with them, so a corner keeps its part of the picture. Each axis is decided
    // on its own.
    const bool xOrdered = cx[1] > cx[0];
    const std::array<float, 4> xs
        = xOrdered ? std::array { cx[3], cx[0], cx[2], cx[1] } : std::array { cx[2], cx[1], cx[3], cx[0] };
    const std::array<float, 4> tus
        = xOrdered ? std::array { u, u, u + us, u + us } : std::array { u + us, u + us, u, u };
    const bool yOrdered = cy[2] > cy[1];
    const std::array<float, 4> ys
        = yOrdered ? std::array { cy[3], cy[0], cy[2], cy[1] } : std::array { cy[0], cy[3], cy[1], cy[2] };
    const std::array<float, 4> tvs
        = yOrdered ? std::array { v + vs, v, v + vs, v } : std::array { v, v + vs, v, v + vs };

    // Coordinates cover only the used part of the texture: 100 used of 128 scales u by 0.78125. A
    // zero size falls back to 1 to avoid dividing by zero.
    const float uScale = texture.Width() ? float(texture.UsedWidth()) / float(texture.Width()) : 1.0f;
    const float vScale = texture.Height() ? float(texture.UsedHeight()) / float(texture.Height()) : 1.0f;
    // A full turn is about 1024 angle units, so 256 is 90 degrees.
    const double radians = double(state.angle) / kAngleUnitsPerDegree / 180.0 * kPi;
    const float c = float(std::cos(radians));
    const float s = float(std::sin(radians));
    const bool mirrored = CClientState::IsSpecialServerMode();
    std::array<SStrQuadCorner, 4> corners;
    for (std::size_t i = 0; i < 4; ++i) {
        // Rotation is about the layer's own origin, before scaling. A state at (320, 240), the
        // canvas centre, puts that origin on the anchor.
        const float xr = xs[i] * c - ys[i] * s;
        const float yr = ys[i] * c + xs[i] * s;
        const float offsetY = (state.y - kCanvasHalfHeight + yr) * scale;
        corners[i].x = (state.x - kCanvasHalfWidth + xr) * scale + anchorX;
        // Mirroring reflects y about mirrorY: with mirrorY 200, anchorY 180 and offset 30, the
        // plain 210 becomes 190.
        corners[i].y = mirrored ? 2 * mirrorY - anchorY - offsetY : offsetY + anchorY;
        corners[i].u = tus[i] * uScale;
        corners[i].v = tvs[i] * vScale;
    }
    return corners;
}
