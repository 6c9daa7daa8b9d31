#include "3dlib/matrix.h"
#include "3dlib/raytest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

void ExpectNearMatrix(const CMatrix& a, const CMatrix& b, float tolerance = 1e-5f)
{
    for (int i = 0; i < 12; ++i) {
        EXPECT_NEAR(a.m[i], b.m[i], tolerance) << "entry " << i;
    }
}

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
        product.Multiply(base, factor);
        ExpectNearMatrix(appended, product);
    }
}

TEST(Matrix, ProductAppliesTheLeftMatrixFirstAndInverseUndoesIt)
{
    CMatrix rotate, move, both;
    rotate.MakeZRotation(float(M_PI / 2));
    move.MakeTranslation(10, 0, 0);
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
            const float dot = view.m[a] * view.m[b] + view.m[3 + a] * view.m[3 + b] + view.m[6 + a] * view.m[6 + b];
            EXPECT_NEAR(dot, a == b ? 1.0f : 0.0f, 1e-5f) << a << "," << b;
        }
    }
    const auto t = view.Apply(target);
    EXPECT_NEAR(t[0], 0.0f, 1e-4f);
    EXPECT_NEAR(t[1], 0.0f, 1e-4f);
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
    EXPECT_NEAR(again.x, -key.x, 1e-5f);
    EXPECT_NEAR(again.z, -key.z, 1e-5f);
    EXPECT_NEAR(again.w, key.w, 1e-5f);

    const float xAxis[3] = { 1, 0, 0 };
    CMatrix axis, x;
    axis.MakeAxisRotation(xAxis, 0.6f);
    x.MakeXRotation(0.6f);
    ExpectNearMatrix(axis, x);
}

TEST(RayTest, BoxHitsWithinTheRayLength)
{
    SOrientedBox box;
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
