// The build's model runtime reads nothing and accepts null handles everywhere.
#include "platform/grannyruntime.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

TEST(GrannyRuntime, NullRuntimeReadsNothingAndTakesNullHandles)
{
    // Available() is false while VersionsMatch() is true, so a matching version alone does not
    // tell a caller that models can be read.
    plat::GrannyRuntime& runtime = plat::Granny();
    EXPECT_FALSE(runtime.Available());
    EXPECT_TRUE(runtime.VersionsMatch());
    // The input is not empty, so the null result below is the answer to real data too, not just to
    // an empty buffer.
    const std::vector<std::uint8_t> bytes(64, 0x47);
    EXPECT_EQ(runtime.ReadEntireFileFromMemory(bytes), nullptr);
    EXPECT_EQ(runtime.GetFileInfo(nullptr), nullptr);
    EXPECT_EQ(runtime.InstantiateModel(nullptr), nullptr);
    EXPECT_EQ(runtime.PlayControlledAnimation(0, nullptr, nullptr), nullptr);
    EXPECT_EQ(runtime.WorldPoseComposite(nullptr, 0), nullptr);
    EXPECT_FALSE(runtime.HasControl(nullptr, nullptr));
    EXPECT_EQ(runtime.ControlDurationLeft(nullptr), 0.0f);
    runtime.FreeFile(nullptr);
    runtime.FreeModelInstance(nullptr);
}
