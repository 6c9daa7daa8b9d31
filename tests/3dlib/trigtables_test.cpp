/*
 * Checks the sine, cosine and radian tables indexed by whole degrees, and the depth value between
 * the near and far planes.
 */
#include "3dlib/trigtables.h"
#include "3dlib/zbuffervalue.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(TrigTables, WholeDegreesWithTheirSignAndReduction)
{
    BuildTrigTables();
    const STrigTables& t = g_trigTables;
    EXPECT_EQ(t.radians[180], float(180.0f / 180.0 * 3.141592f));
    EXPECT_EQ(t.sine[30], float(std::sin(double(t.radians[30]))));
    EXPECT_EQ(GetSin(-30), -t.sine[30]);
    EXPECT_EQ(GetCos(-30), t.cosine[30]);
    EXPECT_EQ(GetRadian(-90), -t.radians[90]);
    EXPECT_EQ(GetCos(720), t.cosine[0]);
    EXPECT_EQ(GetSin(-361), -t.sine[1]);
    EXPECT_EQ(GetSin(400), t.sine[40]);
    EXPECT_EQ(GetSin(-400), -t.sine[40]);
    // A full turn must read entry 360: with 3.141592 as pi, its sine is not exactly sine[0].
    EXPECT_EQ(GetSin(360), t.sine[360]);
    EXPECT_EQ(GetSin(-360), -t.sine[360]);
    EXPECT_NEAR(GetSin(90), 1.0f, 1e-6f);
}

TEST(ZBufferValue, ZeroAtTheNearAndOneAtTheFarPlane)
{
    // The argument is a reciprocal distance, so 0.1 means 10 and 1/1500 means 1500.
    EXPECT_NEAR(GetZBufferValue(0.1f), 0.0f, 1e-6f);
    EXPECT_NEAR(GetZBufferValue(1.0f / 1500.0f), 1.0f, 1e-5f);
    EXPECT_LT(GetZBufferValue(1.0f), 0.0f); // nearer than the near plane: not clamped
}
