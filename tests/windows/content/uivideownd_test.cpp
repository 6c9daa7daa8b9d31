// The video window: its letter-boxed drawing, its end, the skip button and the Escape question
// (also when the video ends under the box), pausing, replacing, and the music it silences.
#include "windows/content/uivideownd.h"

#include "3dlib/texmgr.h"
#include "3dlib/texture.h"
#include "appbase/setupsettings.h"
#include "appbase/soundmgr.h"
#include "gamedata/msgstringtable.h"
#include "infowindowtestsupport.h"
#include "resource/resmgr.h"
#include "support/fakevideoruntime.h"
#include "support/headlessrendererfixture.h"
#include "support/recordingmessagesink.h"
#include "support/tempinstallroot.h"

#include <gtest/gtest.h>

namespace {

// The expected video sizes below follow from this window size and not from the 64 by 48 passed to
// the renderer.
constexpr int kScreenWidth = 400;
constexpr int kScreenHeight = 300;

class VideoWndTest : public HeadlessRendererFixture {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(StartHeadlessRenderer(64, 48));
        SSetupSettings setup;
        setup.soundMode = 0;
        ASSERT_TRUE(CSoundMgr::CreateInstance(setup, nullptr, waves));
        g_SoundMgr->SetBgmVolume(100);
        root.WriteFile("movie/wide.bik", "W");
        host.factories[UIVideoWnd::kWindowId] = [] {
            auto* window = new UIVideoWnd;
            window->Create(kScreenWidth, kScreenHeight);
            return window;
        };
    }
    void TearDown() override
    {
        // The window goes first: closing it gives the music its volume back through the sound
        // manager, which must therefore still exist.
        host.DeleteWindow(UIVideoWnd::kWindowId);
        CSoundMgr::DestroyInstance();
        g_TexMgr.ReleaseAll();
        StopHeadlessRenderer();
    }
    UIVideoWnd* Window() { return dynamic_cast<UIVideoWnd*>(host.GetWindow(UIVideoWnd::kWindowId)); }
    UIVideoWnd* Play()
    {
        auto* window = dynamic_cast<UIVideoWnd*>(host.MakeWindow(UIVideoWnd::kWindowId));
        // The path travels as a pointer inside an integer parameter. A string literal lives for
        // the whole program, so the pointer stays valid whenever it is read.
        window->SendMsg(nullptr, 150, reinterpret_cast<std::intptr_t>("movie\\wide.bik"), 0, 0, 0);
        return window;
    }
    // The top and height of the quad that shows the video, or -1s when only black is drawn.
    static std::pair<float, float> VideoQuad(const UIVideoWnd& window)
    {
        // Quad 0 is the black background and quad 1 the video. Vertices 0 and 2 are opposite in
        // height, so their difference is the height shown.
        if (window.Quads().size() < 2) {
            return { -1.0f, -1.0f };
        }
        const SUIQuad& quad = window.Quads()[1];
        return { quad.vertex[0].y, quad.vertex[2].y - quad.vertex[0].y };
    }

    TempInstallRoot root;
    RecordingMessageSink sink;
    ScopedMessageSink scopedSink { sink };
    CResMgr waves;
    InfoWndHost host;
};

TEST_F(VideoWndTest, WithoutADecoderTheWindowShowsTheReasonOnceAndStaysBlack)
{
    // No FakeVideoRuntime is created in this test, and that is what leaves the window without a
    // decoder.
    UIVideoWnd* window = Play();
    ASSERT_EQ(sink.Boxes().size(), 1u);
    EXPECT_EQ(sink.Boxes()[0].text, plat::kNoVideoDecoderText);
    window->OnProcess();
    window->OnDraw();
    ASSERT_EQ(window->Quads().size(), 1u);
    EXPECT_EQ(window->Quads()[0].vertex[0].diffuse, 0xFF000000u);
    EXPECT_EQ(window->Quads()[0].Texture(), nullptr);
    EXPECT_EQ(Window(), window);
    // Counted again after a step and a draw, so neither may repeat the box. The window also stays
    // open until someone closes it.
    EXPECT_EQ(sink.Boxes().size(), 1u);
}

TEST_F(VideoWndTest, AWideVideoSitsBetweenBarsATallOneFillsTheWindow)
{
    FakeVideoRuntime runtime;
    // The height is the window's width times the video's height over its width, at most 300. For
    // 16 by 9 that is 400 * 9 / 16 = 225, and the spare 75 rows put the top at 37.5, cut to 37.
    // For 9 by 16 it would be 711, so the video fills the window.
    const struct {
        std::uint32_t width, height;
        float top, shown;
    } cases[] = {
        { 16, 9, 37.0f, 225.0f },
        { 4, 3, 0.0f, 300.0f },
        { 9, 16, 0.0f, 300.0f },
    };
    for (const auto& c : cases) {
        runtime.width = c.width;
        runtime.height = c.height;
        UIVideoWnd* window = Play();
        window->OnDraw();
        EXPECT_EQ(VideoQuad(*window), std::make_pair(c.top, c.shown)) << c.width << "x" << c.height;
        ASSERT_NE(window->Texture(), nullptr);
        EXPECT_EQ(window->Texture()->UsedWidth(), c.width);
        EXPECT_EQ(window->Quads()[1].Texture(), window->Texture());
    }
    EXPECT_EQ(runtime.Opened().size(), 3u) << "each 150 replaced the video";
}

TEST_F(VideoWndTest, TheWindowClosesOnTheStepThatDecodesTheLastFrame)
{
    FakeVideoRuntime runtime;
    UIVideoWnd* window = Play();
    for (int step = 1; step <= 4; ++step) {
        window->OnProcess();
        ASSERT_EQ(Window(), window) << step;
    }
    window->OnProcess();
    // The fifth step closes the window from inside its own call, so the old pointer must not be
    // used any more; the host is asked by id instead.
    EXPECT_EQ(Window(), nullptr);
    EXPECT_EQ(runtime.decoded, (std::vector<std::uint32_t> { 1, 2, 3, 4, 5 }));
}

TEST_F(VideoWndTest, EscapeAsksAndOnlyYesStopsTheSkipButtonStopsAtOnce)
{
    FakeVideoRuntime runtime;
    UIVideoWnd* window = Play();
    host.boxAnswer = 171;
    // Message 0 carries the key, and 27 is Escape. The answer 171 keeps the window, so the same
    // pointer serves for the second try with 170.
    window->SendMsg(nullptr, 0, 27, 0, 0, 0);
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0], (SInfoWndCall { 2, GetMsgString(UIVideoWnd::kStopQuestionMsg), 0 }));
    EXPECT_EQ(Window(), window);
    window->SendMsg(nullptr, 0, 'a', 0, 0, 0);
    EXPECT_EQ(host.boxes.size(), 1u) << "other keys ask nothing";

    host.boxAnswer = 170;
    window->SendMsg(nullptr, 0, 27, 0, 0, 0);
    EXPECT_EQ(Window(), nullptr);

    window = Play();
    window->SendMsg(nullptr, 6, UIVideoWnd::kSkipButtonId, 0, 0, 0);
    EXPECT_EQ(Window(), nullptr);
}

TEST_F(VideoWndTest, AVideoThatEndsUnderTheEscapeBoxIsLeftAlone)
{
    FakeVideoRuntime runtime;
    UIVideoWnd* window = Play();
    // Four steps leave one frame to go. The step taken during the box is the fifth, which ends the
    // video and closes the window before the yes arrives.
    for (int step = 0; step < 4; ++step) {
        window->OnProcess();
    }
    host.duringBox = [&] { window->OnProcess(); };
    host.boxAnswer = 170;
    window->SendMsg(nullptr, 0, 27, 0, 0, 0);
    EXPECT_EQ(Window(), nullptr);
    // A yes normally closes the window. Here it is already gone, so the handler must notice that
    // after the box and not delete it a second time.
    EXPECT_EQ(host.deletedIds, (std::vector<int> { UIVideoWnd::kWindowId })) << "deleted once, by the video's end";
}

TEST_F(VideoWndTest, PauseTogglesAndTheMusicComesBackUnlessSilencedTwice)
{
    FakeVideoRuntime runtime;
    UIVideoWnd* window = Play();
    window->SendMsg(nullptr, 151, 0, 0, 0, 0);
    window->SendMsg(nullptr, 151, 0, 0, 0, 0);
    EXPECT_EQ(runtime.pauses, (std::vector<bool> { true, false }));

    window->SendMsg(nullptr, 159, 64, 1, 0, 0);
    window->SendMsg(nullptr, 159, 900, 0, 0, 0);
    // Volumes are passed on times 256 after a limit of 127, so 64 becomes 16384 and 900 becomes
    // 32512.
    EXPECT_EQ(runtime.volumes, (std::vector<int> { 64 * 256, 127 * 256 }));
    // Only the second 159 silenced the music: its next parameter is 0, while the first one passed
    // 1 and left the music alone.
    EXPECT_EQ(CSoundMgr::GetBgmVolume(), 0);
    host.DeleteWindow(UIVideoWnd::kWindowId);
    EXPECT_EQ(CSoundMgr::GetBgmVolume(), 100) << "one silencing: the music comes back";

    window = Play();
    window->SendMsg(nullptr, 159, 10, 0, 0, 0);
    window->SendMsg(nullptr, 159, 10, 0, 0, 0);
    host.DeleteWindow(UIVideoWnd::kWindowId);
    // The first 159 saves 100 and sets 0, the second saves that 0, and closing the window restores
    // the value saved last.
    EXPECT_EQ(CSoundMgr::GetBgmVolume(), 0) << "the second silencing saved the silence";
}

} // namespace
