/*
 * Checks the evaluators that turn rotation, position, scale and texture channel keys into a matrix
 * or an array of floats for a given time. The V1 functions take whole frames and in some cases
 * leave the matrix as it was; the V2 functions take fractional times, and their positions and
 * rotations start from a base matrix before the first key. Matrices hold the scale in entries 0, 4
 * and 8 and the translation in 9 to 11. Tests that must detect a missing write start from a matrix
 * that no evaluation produces.
 */
#include "3dlib/keyframes.h"
#include "3dlib/matrix.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

constexpr float kKeyTolerance = 1e-5f;

// The rotation about z by an angle in degrees, as a key.
SRotKey ZTurnKey(std::int32_t frame, float degrees)
{
    // A quaternion stores half the angle, so degrees become radians by pi / 360: a 90-degree turn
    // gives the sine and cosine of 45 degrees.
    const float half = degrees * 3.14159265f / 360.0f;
    return { frame, 0.0f, 0.0f, std::sin(half), std::cos(half) };
}

CMatrix RotationOf(const SRotKey& q)
{
    CMatrix m;
    m.SetRotationFromKey({ 0, q.qx, q.qy, q.qz, q.qw });
    return m;
}

// Compares with a tolerance, because the expected rotations pass through sine and cosine and may
// differ in the last digits.
void ExpectSameMatrix(const CMatrix& a, const CMatrix& b)
{
    for (std::size_t i = 0; i < a.m.size(); ++i) {
        EXPECT_NEAR(a.m[i], b.m[i], kKeyTolerance) << "entry " << i;
    }
}

// A matrix that no evaluation gives, to see whether one was written.
CMatrix Untouched()
{
    CMatrix m;
    m.MakeScale(7.0f, 7.0f, 7.0f);
    return m;
}

TEST(KeyframesV1, IdentityRotationKeysGiveIdentityUntilTheLastFrame)
{
    const std::vector<SRotKey> keys = { { 0, 0, 0, 0, 1 }, { 10, 0, 0, 0, 1 } };
    for (std::int32_t frame = 0; frame <= 12; ++frame) {
        CMatrix m = Untouched();
        EvalRotationV1(keys, frame, m);
        // Frame 10 is the last key, and from there on the evaluator must not write at all, not
        // even an identity.
        if (frame < 10) {
            EXPECT_TRUE(m.IsIdentity()) << frame;
        } else {
            ExpectSameMatrix(m, Untouched());
        }
    }
}

TEST(KeyframesV1, RotationSlerpsTheShortWay)
{
    // The second key is the 90-degree turn written negated: the same rotation.
    SRotKey turn = ZTurnKey(10, 90.0f);
    // Against the identity key the negated quaternion has a negative dot product. Without a sign
    // change the path would cover 270 degrees the other way and be at 135 halfway, instead of at
    // 45.
    turn = { 10, -turn.qx, -turn.qy, -turn.qz, -turn.qw };
    const std::vector<SRotKey> keys = { ZTurnKey(0, 0.0f), turn };
    CMatrix m;
    EvalRotationV1(keys, 5, m);
    ExpectSameMatrix(m, RotationOf(ZTurnKey(0, 45.0f)));
}

TEST(KeyframesV1, PositionAndScaleLists)
{
    const std::vector<SPosKey> moves = { { 0, 0, 0, 0 }, { 10, 10, 20, 30 } };
    CMatrix m = Untouched();
    // Frame 5 is halfway between the keys, so each part is half of 10, 20 and 30.
    EvalPositionV1(moves, 5, m);
    EXPECT_FLOAT_EQ(m.m[9], 5.0f);
    EXPECT_FLOAT_EQ(m.m[10], 10.0f);
    EXPECT_FLOAT_EQ(m.m[11], 15.0f);

    // Equal frames before the time give the earlier key instead of a division by zero.
    const std::vector<SPosKey> sameFrame = { { 5, 1, 2, 3 }, { 5, 9, 9, 9 } };
    EvalPositionV1(sameFrame, 2, m);
    EXPECT_FLOAT_EQ(m.m[9], 1.0f);
    EXPECT_FLOAT_EQ(m.m[11], 3.0f);

    const std::vector<SScaleKey> oneScale = { { 0, 2, 3, 4 } };
    const std::vector<SScaleKey> twoScales = { { 0, 2, 2, 2 }, { 10, 4, 4, 4 } };
    // The number of keys decides: one key is applied as it is, two keys leave the matrix alone
    // here, and an empty list gives the identity.
    EvalScaleV1(oneScale, 3, m);
    EXPECT_FLOAT_EQ(m.m[4], 3.0f);
    m = Untouched();
    EvalScaleV1(twoScales, 5, m);
    ExpectSameMatrix(m, Untouched());
    EvalScaleV1({}, 5, m);
    EXPECT_TRUE(m.IsIdentity());
}

TEST(KeyframesV2, PositionStartsFromTheBaseTranslation)
{
    CMatrix base;
    base.MakeTranslation(2.0f, 4.0f, 0.0f);
    const std::vector<SPosKey> keys = { { 10, 12, 4, 10 }, { 20, 22, 4, 10 } };
    struct Case {
        float time;
        float x;
    };
    // At 5 the value lies halfway from the base's 2 to the first key: 2 + 10 x 5 / 10 = 7. At 15
    // it is halfway between the keys, 17, and at 25 the last key holds at 22.
    for (const Case c : { Case { 5.0f, 7.0f }, Case { 15.0f, 17.0f }, Case { 25.0f, 22.0f } }) {
        CMatrix m;
        EvalPositionV2(keys, c.time, base, m);
        EXPECT_FLOAT_EQ(m.m[9], c.x) << c.time;
        EXPECT_FLOAT_EQ(m.m[10], 4.0f) << c.time;
    }
    CMatrix m;
    // Without keys the translation of the base is all that is left.
    EvalPositionV2({}, 3.0f, base, m);
    EXPECT_FLOAT_EQ(m.m[9], 2.0f);
}

TEST(KeyframesV2, RotationTakesTheShortWayAndMultiplies)
{
    SRotKey turn = ZTurnKey(10, 90.0f);
    turn = { 10, -turn.qx, -turn.qy, -turn.qz, -turn.qw };
    const std::vector<SRotKey> keys = { ZTurnKey(0, 0.0f), turn };
    CMatrix scaled;
    scaled.MakeScale(2.0f, 2.0f, 2.0f);
    // The evaluator multiplies its rotation onto what the matrix already holds, so the scale of 2
    // must survive, with the rotation as the right-hand factor.
    CMatrix m = scaled;
    EvalRotationV2(keys, 5.0f, CMatrix {}, m);
    CMatrix expected;
    expected.Multiply(scaled, RotationOf(ZTurnKey(0, 45.0f)));
    ExpectSameMatrix(m, expected);

    // Before the first key the base's own quaternion is the start: halfway to an identity
    // key at frame 10 is half the base's turn (not the identity a start from zero gives).
    const CMatrix base = RotationOf(ZTurnKey(0, 90.0f));
    SRotationKey baseKey;
    base.ToRotationKey(baseKey);
    // Reads the angle back from the base's own quaternion, since its sign depends on the
    // conversion. The expected result is half of whatever angle comes out.
    const float baseDegrees = 2.0f * std::atan2(baseKey.z, baseKey.w) * 180.0f / 3.14159265f;
    const std::vector<SRotKey> late = { ZTurnKey(10, 0.0f), ZTurnKey(20, 30.0f) };
    // Back to the identity, or the rotation from the first half would be multiplied in.
    m = CMatrix {};
    EvalRotationV2(late, 5.0f, base, m);
    ExpectSameMatrix(m, RotationOf(ZTurnKey(0, baseDegrees / 2.0f)));
}

TEST(KeyframesV2, EqualFramesAndEmptyListsStayFinite)
{
    const std::vector<SScaleKey> scales = { { 0, 2, 2, 2 }, { 0, 4, 4, 4 } };
    const std::vector<SRotKey> turns = { { 0, 0, 0, 0.6f, 0.8f }, { 0, 0, 0, 0, 1 } };
    CMatrix scale;
    // Time -1 lies before two keys that share frame 0, so the distance between frames is zero and
    // must not become a divisor.
    EvalScaleV2(scales, -1.0f, scale);
    CMatrix rotation;
    EvalRotationV2(turns, -1.0f, CMatrix {}, rotation);
    for (std::size_t i = 0; i < 12; ++i) {
        EXPECT_TRUE(std::isfinite(scale.m[i]) && std::isfinite(rotation.m[i])) << i;
    }
    // Past both keys the later one in the list wins.
    EvalScaleV2(scales, 3.0f, scale);
    EXPECT_FLOAT_EQ(scale.m[0], 4.0f);
    EvalScaleV2({}, 3.0f, scale);
    EXPECT_TRUE(scale.IsIdentity());
}

TEST(KeyframesV2, ChannelsInterpolateAndLeaveAbsentOnesAlone)
{
    const TexChannelMap channels
        = { { 0, { { 4, 0.25f } } }, { 2, { { 0, 1.0f }, { 10, 3.0f } } }, { 4, {} }, { 7, { { 0, 9.0f } } } };
    struct Case {
        float time;
        float channel2;
    };
    // Channel 2 at time 5 is 1 + 2 x 5 / 10 = 2, and after frame 10 it stays at 3. Channel 0 has
    // one key, at frame 4, which counts at every time. Channel 4 is empty and channel 7 lies past
    // the five outputs, so neither writes anything.
    for (const Case c : { Case { 5.0f, 2.0f }, Case { 12.0f, 3.0f }, Case { 0.0f, 1.0f } }) {
        std::array<float, 5> out = { -1.0f, -1.0f, -1.0f, -1.0f, -1.0f };
        EvalTexChannels(channels, c.time, out);
        EXPECT_FLOAT_EQ(out[0], 0.25f);
        EXPECT_FLOAT_EQ(out[2], c.channel2) << c.time;
        EXPECT_FLOAT_EQ(out[1], -1.0f);
        EXPECT_FLOAT_EQ(out[3], -1.0f);
        EXPECT_FLOAT_EQ(out[4], -1.0f);
    }
}

} // namespace
