// Kept off-screen targets: one per size, reused, bounded in number.
#include "3dlib/rendertargetcache.h"
#include "platform/device3d.h"

#include <gtest/gtest.h>

namespace {

TEST(RenderTargetCache, OneTargetPerSizeKeptUpToTheLimit)
{
    const std::unique_ptr<plat::Device3D> device = plat::CreateHeadlessDevice3D(64, 64);
    CRenderTargetCache cache;
    plat::RenderTarget* first = cache.Get(*device, 174, 52);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Width(), 174);
    EXPECT_EQ(first->Height(), 52);
    EXPECT_EQ(cache.Get(*device, 174, 52), first);
    plat::RenderTarget* second = cache.Get(*device, 52, 174);
    EXPECT_NE(second, first);
    EXPECT_EQ(cache.Size(), 2u);

    // A size the device refuses keeps nothing.
    EXPECT_EQ(cache.Get(*device, 0, 10), nullptr);
    EXPECT_EQ(cache.Size(), 2u);

    // Past the limit the oldest goes; the others stay as they were.
    for (int width = 1; cache.Size() < CRenderTargetCache::kMaxTargets; ++width) {
        ASSERT_NE(cache.Get(*device, width, 1), nullptr);
    }
    ASSERT_NE(cache.Get(*device, 1, 2), nullptr);
    EXPECT_EQ(cache.Size(), CRenderTargetCache::kMaxTargets);
    EXPECT_EQ(cache.Get(*device, 52, 174), second);
    EXPECT_EQ(cache.Size(), CRenderTargetCache::kMaxTargets);

    // Cleared before the device goes.
    cache.Clear();
    EXPECT_EQ(cache.Size(), 0u);
}

} // namespace
