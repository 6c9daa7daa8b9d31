/*
 * Tests matrices, quaternions and ray intersection by reaching one result along two routes, or by
 * comparing with numbers worked out by hand. The matrix tests treat points as row vectors, so the
 * left factor of a product acts first and entries 9 to 11 hold the translation. Sample supplies a
 * rotated and moved matrix wherever an identity would hide a wrong order. The quaternion tests
 * lean on the matrix makers as their reference, so a change of turning direction in one class
 * shows up as a disagreement with the other.
 */
#include "3dlib/matrix.h"
#include "3dlib/quaternion.h"
#include "3dlib/raytest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

// Compares the twelve stored entries, four rows of three. EXPECT_NEAR does not stop the test, so
// one run lists each entry that differs.
void ExpectNearMatrix(const CMatrix& a, const CMatrix& b, float tolerance = 1e-5f)
{
    for (int i = 0; i < 12; ++i) {
        EXPECT_NEAR(a.m[i], b.m[i], tolerance) << "entry " << i;
    }
}

// The translation is appended last, so entries 9 to 11 are exactly 4, -2 and 9. There is no scale,
// which the orthogonal inverse further down depends on.
CMatrix Sample()
{
    CMatrix m;
    m.MakeYRotation(0.7f);
    m.AppendXRotation(-0.3f);
    const float move[3] = { 4, -2, 9 };
    m.AppendTranslation(move);
    return m;
}

} // namespace

TEST(Matrix, EveryAppendEqualsMultiplyingByTheMatchingMake)
{
    // The base must not be the identity: with an identity base, multiplying on the wrong side
    // would give the same matrix and the test would still pass.
    const CMatrix base = Sample();
    struct SCase {
        const char* name;
        std::function<void(CMatrix&)> append;
        std::function<void(CMatrix&)> make;
    };
    const float v[3] = { 1.5f, -3, 0.25f };
    const SCase cases[] = {
        { "scale", [](CMatrix& m) { m.AppendScale(2, 3, -1); }, [](CMatrix& m) { m.MakeScale(2, 3, -1); } },
        { "translation", [&](CMatrix& m) { m.AppendTranslation(v); },
            [&](CMatrix& m) { m.MakeTranslation(v[0], v[1], v[2]); } },
        { "x", [](CMatrix& m) { m.AppendXRotation(0.4f); }, [](CMatrix& m) { m.MakeXRotation(0.4f); } },
        { "y", [](CMatrix& m) { m.AppendYRotation(-1.1f); }, [](CMatrix& m) { m.MakeYRotation(-1.1f); } },
        { "z", [](CMatrix& m) { m.AppendZRotation(2.5f); }, [](CMatrix& m) { m.MakeZRotation(2.5f); } },
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CMatrix appended = base;
        c.append(appended);
        CMatrix factor, product;
        c.make(factor);
        // The base stands left because appending acts after what is already there. For the scale
        // case the translation row (4, -2, 9) becomes (8, -6, -9).
        product.Multiply(base, factor);
        ExpectNearMatrix(appended, product);
    }
}

TEST(Matrix, ProductAppliesTheLeftMatrixFirstAndInverseUndoesIt)
{
    CMatrix rotate, move, both;
    rotate.MakeZRotation(float(M_PI / 2));
    move.MakeTranslation(10, 0, 0);
    // The order shows in the result: moving first would take (1,0,0) to (11,0,0), and the quarter
    // turn would then give (0,11,0) instead of (10,1,0).
    both.Multiply(rotate, move);
    const float p[3] = { 1, 0, 0 };
    const auto q = both.Apply(p);
    EXPECT_NEAR(q[0], 10.0f, 1e-5f); // (1,0,0) turned to (0,1,0), then moved
    EXPECT_NEAR(q[1], 1.0f, 1e-5f);

    const CMatrix m = Sample();
    CMatrix inverse, identity;
    inverse.Inverse(m);
    identity.Multiply(m, inverse);
    ExpectNearMatrix(identity, CMatrix {});
    EXPECT_TRUE(identity.IsIdentity());
}

TEST(Matrix, IsIdentityToleratesOnlyTinyDeviations)
{
    CMatrix m;
    // The two offsets bracket the built-in tolerance of IsIdentity: it must lie between a
    // millionth and a ten-thousandth.
    m.MakeTranslation(0.0001f, 0, 0);
    EXPECT_FALSE(m.IsIdentity());
    m.MakeTranslation(0.000001f, 0, 0);
    EXPECT_TRUE(m.IsIdentity());
}

TEST(Matrix, LookAtIsOrthonormalAndPutsTheTargetAhead)
{
    const float eye[3] = { 3, 8, -20 }, target[3] = { 0, 0, 0 }, up[3] = { 0, 1, 0 };
    CMatrix view;
    view.MakeLookAt(eye, target, up);
    for (int a = 0; a < 3; ++a) {
        for (int b = 0; b < 3; ++b) {
            // Entries a, 3 + a and 6 + a form column a, so this is the dot product of two columns:
            // 1 for a column with itself, 0 for two different ones.
            const float dot = view.m[a] * view.m[b] + view.m[3 + a] * view.m[3 + b] + view.m[6 + a] * view.m[6 + b];
            EXPECT_NEAR(dot, a == b ? 1.0f : 0.0f, 1e-5f) << a << "," << b;
        }
    }
    const auto t = view.Apply(target);
    EXPECT_NEAR(t[0], 0.0f, 1e-4f);
    EXPECT_NEAR(t[1], 0.0f, 1e-4f);
    // The target lies at positive z, at its distance from the eye: the square root of 473, about
    // 21.75. The eye itself maps to z = 0.
    EXPECT_NEAR(t[2], std::sqrt(9.0f + 64.0f + 400.0f), 1e-4f);
    const auto e = view.Apply(eye);
    EXPECT_NEAR(e[2], 0.0f, 1e-4f);
}

TEST(Matrix, RotationKeysRoundTripAndAxisRotationMatchesTheAxisMakers)
{
    CMatrix rotation;
    rotation.MakeYRotation(0.9f);
    rotation.AppendZRotation(0.4f);
    SRotationKey key;
    // A stale frame number is planted to prove that the conversion overwrites it with 0.
    key.frame = 77;
    rotation.ToRotationKey(key);
    EXPECT_EQ(key.frame, 0);
    EXPECT_NEAR(key.x * key.x + key.y * key.y + key.z * key.z + key.w * key.w, 1.0f, 1e-5f);
    // The key holds the rotation the other way round: made back into a matrix it undoes the
    // original.
    CMatrix back, product;
    back.SetRotationFromKey(key);
    product.Multiply(rotation, back);
    EXPECT_TRUE(product.IsIdentity());
    SRotationKey again;
    back.ToRotationKey(again);
    // The inverse of a unit quaternion has its vector part negated and the same w, so the key of
    // the inverse matrix mirrors the first key.
    EXPECT_NEAR(again.x, -key.x, 1e-5f);
    EXPECT_NEAR(again.z, -key.z, 1e-5f);
    EXPECT_NEAR(again.w, key.w, 1e-5f);

    // A half turn has a trace of -1: the key is still a finite unit quaternion that undoes it.
    CMatrix halfTurn, undone;
    halfTurn.MakeYRotation(3.14159265f);
    halfTurn.ToRotationKey(key);
    back.SetRotationFromKey(key);
    undone.Multiply(halfTurn, back);
    EXPECT_NEAR(key.x * key.x + key.y * key.y + key.z * key.z + key.w * key.w, 1.0f, 1e-5f);
    EXPECT_TRUE(undone.IsIdentity());

    const float xAxis[3] = { 1, 0, 0 };
    CMatrix axis, x;
    axis.MakeAxisRotation(xAxis, 0.6f);
    x.MakeXRotation(0.6f);
    ExpectNearMatrix(axis, x);
}

TEST(RayTest, BoxHitsWithinTheRayLength)
{
    SOrientedBox box;
    // Only the diagonal of the axes and one centre coordinate are set, so the test counts on a
    // default box having zeros elsewhere. The box then spans 9 to 11 in x and -1 to 1 in y and z.
    for (int i = 0; i < 3; ++i) {
        box.halfExtent[i] = 1;
        box.axis[i][i] = 1;
    }
    box.center[0] = 10;
    struct SCase {
        float origin[3];
        float direction[3];
        float length;
        int hit;
    };
    const SCase cases[] = {
        { { 0, 0, 0 }, { 1, 0, 0 }, 100, 1 }, // ahead
        { { 0, 0, 0 }, { 1, 0, 0 }, 8, 0 }, // too short: enters at 9
        { { 0, 0, 0 }, { -1, 0, 0 }, 100, 0 }, // behind
        { { 0, 0.5f, 0 }, { 1, 0, 0 }, 100, 1 }, // parallel to y and z, inside their slabs
        { { 0, 1.5f, 0 }, { 1, 0, 0 }, 100, 0 }, // parallel, outside the y slab
        { { 10, 0, 0 }, { 1, 0, 0 }, 2, 1 }, // from inside: exit at 1
        { { 10, 0, 0 }, { 1, 0, 0 }, 0.5f, 0 }, // from inside, exit beyond the length
    };
    for (const SCase& c : cases) {
        SRay ray;
        for (int i = 0; i < 3; ++i) {
            ray.origin[i] = c.origin[i];
            ray.direction[i] = c.direction[i];
        }
        EXPECT_EQ(IntersectRayBox(ray, c.length, box), c.hit)
            << c.origin[0] << " " << c.origin[1] << " len " << c.length;
    }
}

TEST(RayTest, TriangleReportsBarycentricsAndHitsBehindTheOrigin)
{
    // With a at the corner and b and c one unit along x and y, the barycentrics u and v equal the
    // ray's x and y, and the plane is five units away.
    const float a[3] = { 0, 0, 5 }, b[3] = { 1, 0, 5 }, c[3] = { 0, 1, 5 };
    struct SCase {
        float x, y, dz;
        int hit;
    };
    const SCase cases[] = {
        { 0.25f, 0.25f, 1, 1 }, { 0.25f, 0.25f, -1, 1 }, // behind the origin: still a hit, with t < 0
        { 0.75f, 0.75f, 1, 0 }, // u + v > 1
        { -0.1f, 0.5f, 1, 0 }, // u < 0
    };
    for (const SCase& k : cases) {
        SRay ray {};
        ray.origin[0] = k.x;
        ray.origin[1] = k.y;
        ray.direction[2] = k.dz;
        float u = 0, v = 0, t = 0;
        ASSERT_EQ(IntersectRayTriangle(ray, a, b, c, u, v, t), k.hit != 0) << k.x << "," << k.y << " dz " << k.dz;
        if (k.hit) {
            EXPECT_NEAR(u, k.x, 1e-6f);
            EXPECT_NEAR(v, k.y, 1e-6f);
            EXPECT_NEAR(t, 5.0f * k.dz, 1e-5f);
        }
    }
    SRay parallel {};
    parallel.direction[0] = 1;
    float u, v, t;
    EXPECT_FALSE(IntersectRayTriangle(parallel, a, b, c, u, v, t));
}

namespace {

// The sign is taken from the dot product before comparing, so callers may pass either of the two
// quaternions that stand for a rotation.
void ExpectSameRotation(const SQuaternion& a, const SQuaternion& b, float tolerance = 1e-5f)
{
    // q and -q are one rotation.
    const float sign = QuaternionDot(a, b) < 0 ? -1.0f : 1.0f;
    EXPECT_NEAR(a.w, sign * b.w, tolerance);
    EXPECT_NEAR(a.x, sign * b.x, tolerance);
    EXPECT_NEAR(a.y, sign * b.y, tolerance);
    EXPECT_NEAR(a.z, sign * b.z, tolerance);
}

} // namespace

TEST(Quaternion, ConversionsAgreeWithTheMatrixMakers)
{
    const float xAxis[3] = { 1, 0, 0 }, yAxis[3] = { 0, 1, 0 }, zAxis[3] = { 0, 0, 1 };
    // Single-axis Euler angles are the axis rotations; a product is the two applied in turn.
    ExpectSameRotation(QuaternionFromEuler(0.4f, 0, 0), QuaternionFromAxisAngle(xAxis, 0.4f));
    ExpectSameRotation(QuaternionFromEuler(0, 0, -1.1f), QuaternionFromAxisAngle(zAxis, -1.1f));
    const SQuaternion xy = QuaternionProduct(QuaternionFromAxisAngle(yAxis, 0.5f), QuaternionFromAxisAngle(xAxis, 0.4f));
    ExpectSameRotation(QuaternionFromEuler(0.4f, 0.5f, 0), xy);

    // To a matrix and back, for small turns and for half turns about each axis (where the
    // trace is -1 and only the largest-diagonal branches stay exact).
    const float axis[3] = { 0.48f, 0.6f, 0.64f };
    // As a float the last angle lies just above pi, so the cosine of its half, the w of q, can
    // fall a hair below zero. The quaternion read back must have w of at least 0, so it may be the
    // negative of q.
    for (float angle : { 0.3f, 2.0f, 3.14159265f }) {
        for (const float* a : { axis, xAxis, yAxis, zAxis }) {
            const SQuaternion q = QuaternionFromAxisAngle(a, angle);
            CMatrix m;
            m.MakeRotation(q);
            CMatrix viaAxis;
            viaAxis.MakeAxisRotation(a, angle);
            ExpectNearMatrix(m, viaAxis);
            const SQuaternion back = QuaternionFromMatrix(m);
            EXPECT_GE(back.w, 0.0f);
            ExpectSameRotation(back, q, 1e-4f);
            float gotAxis[3], gotAngle = 0;
            QuaternionToAxisAngle(q, gotAxis, gotAngle);
            EXPECT_NEAR(gotAngle, angle, 1e-4f);
            for (int i = 0; i < 3; ++i) {
                EXPECT_NEAR(gotAxis[i], a[i], 1e-4f);
            }
        }
    }
    // The angle starts at 1 so that a result of 0 must have been written by the call. Without a
    // turn there is no axis to recover, and x is the agreed answer.
    float noAxis[3], noAngle = 1;
    QuaternionToAxisAngle(SQuaternion {}, noAxis, noAngle);
    EXPECT_EQ(noAngle, 0.0f);
    EXPECT_EQ(noAxis[0], 1.0f);
}

TEST(Quaternion, SlerpTakesTheShortArcAndTurnsLinearWhenClose)
{
    const float zAxis[3] = { 0, 0, 1 };
    const SQuaternion from = QuaternionFromAxisAngle(zAxis, 0.2f);
    const SQuaternion to = QuaternionFromAxisAngle(zAxis, 1.4f);
    ExpectSameRotation(QuaternionSlerp(from, to, 0), from);
    ExpectSameRotation(QuaternionSlerp(from, to, 1), to);
    // A quarter of the way from 0.2 to 1.4 is 0.2 + 0.25 * 1.2 = 0.5. The halfway check below
    // expects 0.8 by the same sum.
    ExpectSameRotation(QuaternionSlerp(from, to, 0.25f), QuaternionFromAxisAngle(zAxis, 0.5f));
    // The negated target is the same rotation: the path is the same short one.
    const SQuaternion negated { -to.w, -to.x, -to.y, -to.z };
    ExpectSameRotation(QuaternionSlerp(from, negated, 0.5f), QuaternionFromAxisAngle(zAxis, 0.8f));
    // Equal ends: no division by a zero sine.
    const SQuaternion same = QuaternionSlerp(from, from, 0.5f);
    EXPECT_TRUE(std::isfinite(same.w));
    ExpectSameRotation(same, from);
}

TEST(Matrix, PrependsOrthogonalInverseRowsAndColumns)
{
    const CMatrix sample = Sample();
    // M = S · M and M = T · M against the products.
    CMatrix scale, translation, expected, m = sample;
    scale.MakeScale(2, -1, 0.5f);
    expected.Multiply(scale, sample);
    m.PrependScale(2, -1, 0.5f);
    ExpectNearMatrix(m, expected);
    const float move[3] = { 1, 2, -3 };
    translation.MakeTranslation(1, 2, -3);
    expected.Multiply(translation, sample);
    m = sample;
    m.PrependTranslation(move);
    ExpectNearMatrix(m, expected);

    CMatrix inverse, general, product;
    // This shortcut holds only for a rotation with a translation, which Sample is; it must then
    // agree with the general inverse.
    inverse.InverseOrthogonal(sample);
    general.Inverse(sample);
    ExpectNearMatrix(inverse, general);
    product.Multiply(sample, inverse);
    EXPECT_TRUE(product.IsIdentity());

    const float axis[3] = { 0, 1, 0 }, at[3] = { 5, 6, 7 };
    CMatrix placed, rotated;
    // The point becomes the translation row as it is, applied after the turn. It is not a pivot
    // that the rotation goes around.
    placed.MakeAxisRotation(axis, 0.9f, at);
    rotated.MakeYRotation(0.9f);
    rotated.AppendTranslation(at);
    ExpectNearMatrix(placed, rotated);

    // Rows 1 and 2 point along z and y so that dividing columns differs from normalizing rows: the
    // 2 in column 2 is divided by 4, and the 4 in column 1 by 2.
    const float r0[3] = { 3, 0, 0 }, r1[3] = { 0, 0, 2 }, r2[3] = { 0, 4, 0 }, r3[3] = { 7, 8, 9 };
    CMatrix rows;
    rows.MakeFromRows(r0, r1, r2, r3);
    EXPECT_EQ(rows.ThirdColumn(), (std::array<float, 3> { 0, 2, 0 }));
    EXPECT_EQ(rows.m[9], 7.0f);
    rows.DivideColumnsByRowLengths();
    // Column i over the length of row i: 3, 2 and 4.
    EXPECT_EQ(rows.m, (std::array<float, 12> { 1, 0, 0, 0, 0, 0.5f, 0, 2, 0, 7, 8, 9 }));
}

TEST(RayTest, BoundedTriangleAndPointLineDistance)
{
    const float a[3] = { 0, 0, 5 }, b[3] = { 1, 0, 5 }, c[3] = { 0, 1, 5 };
    SRay ray {};
    ray.origin[0] = ray.origin[1] = 0.25f;
    float u = -1, v = -1, t = -1;
    // The miss comes first and the hit last, so the t checked after the loop is the one from the
    // hit.
    for (float dz : { -1.0f, 1.0f }) {
        ray.direction[2] = dz;
        EXPECT_EQ(IntersectRayTriangleWithin(ray, 10, a, b, c, u, v, t), dz > 0) << dz;
    }
    EXPECT_NEAR(t, 5.0f, 1e-5f);
    EXPECT_FALSE(IntersectRayTriangleWithin(ray, 4.9f, a, b, c, u, v, t));
    // The length limit is inclusive: a hit at exactly 5 counts, while 4.9 falls short.
    EXPECT_TRUE(IntersectRayTriangleWithin(ray, 5.0f, a, b, c, u, v, t));

    SRay line {};
    line.direction[0] = 2; // not a unit direction
    const float point[3] = { 7, 3, 4 };
    // The line is the x axis, so only y and z count: 9 + 16 = 25. A formula that assumed a unit
    // direction would go wrong here.
    EXPECT_NEAR(PointLineDistanceSquared(point, line), 25.0f, 1e-4f);
    line.direction[0] = 0;
    // Without a direction the line shrinks to its origin, which leaves the distance to a point: 49
    // + 9 + 16 = 74.
    EXPECT_NEAR(PointLineDistanceSquared(point, line), 74.0f, 1e-4f);
}
