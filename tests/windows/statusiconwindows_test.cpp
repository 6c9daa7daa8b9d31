// The small windows without a title bar: the status icons and the image window.
#include "windows/uirpimagewnd2.h"

#include "3dlib/texmgr.h"
#include "support/headlessrendererfixture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

class StatusIconWindows : public HeadlessRendererFixture {
protected:
    void SetUp() override { ASSERT_TRUE(StartHeadlessRenderer(320, 240)); }
    void TearDown() override
    {
        g_TexMgr.ReleaseAll();
        StopHeadlessRenderer();
    }
};

// Before SetImage the window draws nothing; afterwards a base quad of its size and the picture
// once per repeat.
TEST_F(StatusIconWindows, TheImageWindowDrawsItsPictureAsManyTimesAsItsRepeatCount)
{
    UIRPImageWnd2 unset;
    unset.Create(301, 132);
    unset.OnDraw();
    EXPECT_TRUE(unset.Quads().empty());

    for (const int repeat : { 5, 1, 0, -2 }) {
        UIRPImageWnd2 window;
        window.Create(301, 132);
        window.SetImage("background.tga", repeat);
        window.OnDraw();
        window.OnDraw();
        const auto& quads = window.Quads();
        ASSERT_EQ(quads.size(), std::size_t(1 + std::max(repeat, 0))) << repeat;
        EXPECT_EQ(quads[0].Texture(), nullptr);
        EXPECT_EQ(quads[0].vertex[3].x, 301.0f);
        EXPECT_EQ(quads[0].vertex[3].y, 132.0f);
        for (std::size_t i = 1; i < quads.size(); ++i) {
            EXPECT_NE(quads[i].Texture(), nullptr) << repeat;
        }
    }
}

} // namespace
