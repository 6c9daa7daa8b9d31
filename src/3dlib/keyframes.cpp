/*
 * Turns lists of timed keys into matrices and texture values: a time is placed between two
 * neighbouring keys, its position becomes a factor, and the two values are blended with it. The V1
 * functions take an integer frame and write a whole matrix or leave it alone. The V2 functions
 * build one matrix together and need the order scale, rotation, position, because the first
 * overwrites it, the second multiplies it and the third replaces its translation. The searches
 * stop at the first later key, so they rely on ascending frames.
 */
#include "3dlib/keyframes.h"

#include "3dlib/floatmath.h"
#include "3dlib/matrix.h"

#include <cmath>

namespace {

// The position of a time between two key frames; 0 for equal frames, which would divide by
// zero.
float Factor(float time, float from, float to)
{
    return to == from ? 0.0f : (time - from) / (to - from);
}

float Lerp(float a, float b, float t)
{
    // Gives a at t = 0 and b at t = 1; a factor outside 0 to 1 continues the line beyond the two
    // values.
    return a * (1.0f - t) + b * t;
}

float Dot(const SRotKey& a, const SRotKey& b)
{
    return a.qx * b.qx + a.qy * b.qy + a.qz * b.qz + a.qw * b.qw;
}

SRotKey Blend(const SRotKey& q0, float w0, const SRotKey& q1, float w1)
{
    return { 0, w0 * q0.qx + w1 * q1.qx, w0 * q0.qy + w1 * q1.qy, w0 * q0.qz + w1 * q1.qz, w0 * q0.qw + w1 * q1.qw };
}

void SetRotation(CMatrix& out, const SRotKey& q)
{
    out.SetRotationFromKey({ 0, q.qx, q.qy, q.qz, q.qw });
}

// The first key, from the second on, whose frame lies after the frame; 0 when there is none.
template <class Key> std::size_t SegmentV1(std::span<const Key> keys, std::int32_t frame)
{
    // Starting at 1 keeps keys[i - 1] valid for the callers and frees 0 to mean "none". A frame
    // before the first key also yields 1, with a negative factor: frame 5 between keys at 10 and
    // 20 gives -0.5.
    for (std::size_t i = 1; i < keys.size(); ++i) {
        if (keys[i].frame > frame) {
            return i;
        }
    }
    return 0;
}

template <class Key> float FactorV1(std::span<const Key> keys, std::size_t i, std::int32_t frame)
{
    return Factor(float(frame), float(keys[i - 1].frame), float(keys[i].frame));
}

// Where a second-generation time falls: the keys to blend (from -1 standing for the base
// value at frame 0) and the factor. The list is not empty.
struct SSpanV2 {
    std::ptrdiff_t from;
    std::size_t to;
    float t;
};

template <class Key> SSpanV2 SpanV2(std::span<const Key> keys, float time)
{
    // On an empty list this would wrap to a huge index, so the callers test for that first.
    const std::size_t last = keys.size() - 1;
    // Equal from and to mark a value held without blending. A lone key is held at all times, even
    // before its own frame.
    if (last == 0 || time >= float(keys[last].frame)) {
        return { std::ptrdiff_t(last), last, 0.0f };
    }
    // The base value acts as a key at frame 0: time 5 before a first key at 20 gives factor 0.25.
    if (time < float(keys[0].frame)) {
        return { -1, 0, Factor(time, 0.0f, float(keys[0].frame)) };
    }
    std::size_t i = 1;
    // A time exactly on a key opens the span that starts there: with keys at 0, 10 and 20, time 10
    // gives from 1, to 2 and factor 0.
    while (float(keys[i].frame) <= time) {
        ++i; // stops at the last key at the latest: its frame lies after the time
    }
    return { std::ptrdiff_t(i - 1), i, Factor(time, float(keys[i - 1].frame), float(keys[i].frame)) };
}

// The three components of a key (the position or the scale) blended over a span.
template <class Key, class Get>
std::array<float, 3> BlendV2(std::span<const Key> keys, const SSpanV2& span, const std::array<float, 3>& base, Get get)
{
    const std::array<float, 3> from = span.from < 0 ? base : get(keys[std::size_t(span.from)]);
    const std::array<float, 3> to = get(keys[span.to]);
    return { Lerp(from[0], to[0], span.t), Lerp(from[1], to[1], span.t), Lerp(from[2], to[2], span.t) };
}

} // namespace

SRotKey SlerpKeysV1(const SRotKey& q0, const SRotKey& q1, float t)
{
    float d = Dot(q0, q1);
    // A quaternion and its negative are the same rotation, so a negative dot product flips the
    // weight of q1 and the blend takes the shorter arc.
    const float sign = d < 0.0f ? -1.0f : 1.0f;
    d = std::fabs(d);
    float w0 = 1.0f - t;
    float w1 = t;
    // Near-equal quaternions would make s almost 0, so they keep the linear weights; so does a d
    // rounded above 1, which acos cannot take. With d = 0.5 and t = 0.5 the angle is 60 degrees
    // and both weights are about 0.577.
    if (1.0f - d >= 0.000001f) {
        const float a = std::acos(d);
        const float s = SinF(a);
        w0 = SinF(a - t * a) / s;
        w1 = SinF(t * a) / s;
    }
    return Blend(q0, w0, q1, sign * w1);
}

SRotKey SlerpKeysV2(const SRotKey& q0, const SRotKey& q1, float t)
{
    float d = Dot(q0, q1);
    SRotKey from = q0;
    if (d < 0.0f) {
        d = -d;
        // Flipping q0 rather than q1 makes the result end on q1 with its own sign, unlike
        // SlerpKeysV1.
        from = { 0, -q0.qx, -q0.qy, -q0.qz, -q0.qw };
    }
    float w0 = 1.0f - t;
    float w1 = t;
    // Linear weights shorten the quaternion a little: at d = 0.96 and t = 0.5 its length is about
    // 0.99, and it is passed on at that length.
    if (d <= 0.95f) {
        const float a = std::acos(d);
        const float s = SinF(a);
        w0 = SinF((1.0f - t) * a) / s;
        w1 = SinF(t * a) / s;
    }
    return Blend(from, w0, q1, w1);
}

void EvalPositionV1(std::span<const SPosKey> keys, std::int32_t frame, CMatrix& out)
{
    if (keys.empty()) {
        out.MakeIdentity();
        return;
    }
    if (keys.size() == 1) {
        out.MakeTranslation(keys[0].x, keys[0].y, keys[0].z);
        return;
    }
    const std::size_t i = SegmentV1(keys, frame);
    if (i == 0) {
        return;
    }
    const float t = FactorV1(keys, i, frame);
    const SPosKey& a = keys[i - 1];
    const SPosKey& b = keys[i];
    out.MakeTranslation(Lerp(a.x, b.x, t), Lerp(a.y, b.y, t), Lerp(a.z, b.z, t));
}

void EvalRotationV1(std::span<const SRotKey> keys, std::int32_t frame, CMatrix& out)
{
    if (keys.empty()) {
        out.MakeIdentity();
        return;
    }
    if (keys.size() == 1) {
        SetRotation(out, keys[0]);
        return;
    }
    const std::size_t i = SegmentV1(keys, frame);
    if (i == 0) {
        return;
    }
    // Only w is compared, and exactly; x, y and z play no part in this shortcut.
    if (keys[i - 1].qw == 1.0f && keys[i].qw == 1.0f) {
        out.MakeIdentity();
        return;
    }
    SetRotation(out, SlerpKeysV1(keys[i - 1], keys[i], FactorV1(keys, i, frame)));
}

void EvalScaleV1(std::span<const SScaleKey> keys, std::int32_t, CMatrix& out)
{
    if (keys.empty()) {
        out.MakeIdentity();
    } else if (keys.size() == 1) {
        out.MakeScale(keys[0].sx, keys[0].sy, keys[0].sz);
    }
}

void EvalScaleV2(std::span<const SScaleKey> keys, float time, CMatrix& out)
{
    if (keys.empty()) {
        out.MakeIdentity();
        return;
    }
    // With a first key of sx = 3 at frame 10, time 5 gives 1 * 0.5 + 3 * 0.5 = 2.
    const auto scale = BlendV2(keys, SpanV2(keys, time), { 1.0f, 1.0f, 1.0f }, [](const SScaleKey& k) {
        return std::array<float, 3> { k.sx, k.sy, k.sz };
    });
    out.MakeScale(scale[0], scale[1], scale[2]);
}

void EvalRotationV2(std::span<const SRotKey> keys, float time, const CMatrix& base, CMatrix& inOut)
{
    // Without keys the whole base is multiplied in, its translation included; EvalPositionV2
    // replaces that row afterwards. With keys, SetRotation overwrites all of this copy.
    CMatrix rotation = base;
    if (!keys.empty()) {
        const SSpanV2 span = SpanV2(keys, time);
        SRotKey from;
        if (span.from < 0) {
            SRotationKey baseKey;
            base.ToRotationKey(baseKey);
            from = { 0, baseKey.x, baseKey.y, baseKey.z, baseKey.w };
        } else {
            from = keys[std::size_t(span.from)];
        }
        // A from of -1 converts to the largest std::size_t, so it cannot equal to and goes through
        // the blend.
        const SRotKey q = std::size_t(span.from) == span.to ? keys[span.to] : SlerpKeysV2(from, keys[span.to], span.t);
        SetRotation(rotation, q);
    }
    // Multiply must not write into one of its operands, hence the copy.
    const CMatrix before = inOut;
    inOut.Multiply(before, rotation);
}

void EvalPositionV2(std::span<const SPosKey> keys, float time, const CMatrix& base, CMatrix& inOut)
{
    std::array<float, 3> position { base.m[9], base.m[10], base.m[11] };
    if (!keys.empty()) {
        position = BlendV2(keys, SpanV2(keys, time), position, [](const SPosKey& k) {
            return std::array<float, 3> { k.x, k.y, k.z };
        });
    }
    // Assigned rather than multiplied in, so the scale and rotation already in the matrix do not
    // affect the position.
    inOut.m[9] = position[0];
    inOut.m[10] = position[1];
    inOut.m[11] = position[2];
}

void EvalTexChannels(const TexChannelMap& channels, float time, std::array<float, 5>& out)
{
    for (std::int32_t channel = 0; channel < std::int32_t(out.size()); ++channel) {
        const auto found = channels.find(channel);
        if (found == channels.end() || found->second.empty()) {
            continue;
        }
        const std::vector<STexAnimKey>& keys = found->second;
        // The last value stands for a time at or past the last key, and for a lone key at any
        // time.
        float value = keys.back().value;
        if (time < float(keys.back().frame)) {
            for (std::size_t i = 1; i < keys.size(); ++i) {
                if (float(keys[i].frame) > time) {
                    const float t = Factor(time, float(keys[i - 1].frame), float(keys[i].frame));
                    value = Lerp(keys[i - 1].value, keys[i].value, t);
                    break;
                }
            }
        }
        out[std::size_t(channel)] = value;
    }
}
