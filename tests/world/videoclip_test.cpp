// The video player and the world's video screens over the program's own video runtime and a
// real clip: the frames reach the texture at the clip's pace, a clip played once ends without
// its last frame, a loop starts again with its first after its last, and a screen's sound track rises on the
// sound manager's output as the player walks up to it.
#include "3dlib/texmgr.h"
#include "3dlib/texture.h"
#include "appbase/setupsettings.h"
#include "appbase/soundmgr.h"
#include "platform/audio_null.h"
#include "resource/resmgr.h"
#include "support/headlessrendererfixture.h"
#include "support/libavclipwriter.h"
#include "support/manualclock.h"
#include "support/recordingmessagesink.h"
#include "support/tempinstallroot.h"
#include "support/texturetexel.h"
#include "world/videoplayer.h"
#include "world/videoscreen.h"
#include "world/videoscreenlist.h"

#include <gtest/gtest.h>

namespace {

constexpr SLibavClip kClip { .width = 16, .height = 8, .frames = 5, .framesPerSecond = 10, .soundRateHz = 11025 };
constexpr std::uint32_t kFrameMs = 100;

class VideoClipTest : public HeadlessRendererFixture {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(StartHeadlessRenderer(64, 48));
        STexMgrHooks hooks;
        hooks.openVideo = &CVideoScreenList::OpenActive;
        CTexMgr::SetHooks(hooks);
        const std::vector<std::uint8_t> clip = WriteLibavClip(kClip);
        ASSERT_FALSE(clip.empty());
        const std::string_view bytes(reinterpret_cast<const char*>(clip.data()), clip.size());
        root.WriteFile("data/video/clip.bik", bytes);
        root.WriteFile("movie/clip.bik", bytes);
        plat::InstallVideoRuntime(runtime.get());
    }
    void TearDown() override
    {
        plat::InstallVideoRuntime(nullptr);
        g_TexMgr.ReleaseAll();
        CTexMgr::SetHooks({});
        StopHeadlessRenderer();
    }

    // One game step a frame's time later.
    bool Step(CVideoPlayer& player)
    {
        clock.AdvanceMs(kFrameMs);
        return player.Advance();
    }

    TempInstallRoot root;
    RecordingMessageSink sink;
    ScopedMessageSink scopedSink { sink };
    ManualClock clock { 5000 };
    ScopedClock scopedClock { clock };
    std::unique_ptr<plat::VideoRuntime> runtime = plat::CreateLibavVideoRuntime(&CSoundMgr::OpenInstancePcmStream);
};

TEST_F(VideoClipTest, AClipPlayedOnceEndsBeforeItsLastFrameAndALoopShowsItsFirstAgain)
{
    std::unique_ptr<CTexture> texture = g_TexMgr.CreateTexture(16, 8, kTexFormat8888);
    ASSERT_NE(texture, nullptr);
    CVideoPlayer once;
    ASSERT_TRUE(once.Open("video\\clip.bik", CVideoPlayer::kPlayOnce, true)) << once.LastError();
    for (std::uint32_t frame = 1; frame < 5; ++frame) {
        ASSERT_TRUE(Step(once)) << frame;
        EXPECT_FALSE(once.Advance()) << "the next frame is not due yet";
        ASSERT_TRUE(once.CopyToTexture(texture.get()));
        EXPECT_EQ(TopLeftTexel(*texture), LibavClipColourOf(frame)) << frame;
    }
    EXPECT_FALSE(Step(once)) << "decoding the last frame ends the clip";
    EXPECT_EQ(once.GetState(), CVideoPlayer::kEnded);
    EXPECT_EQ(TopLeftTexel(*texture), LibavClipColourOf(4)) << "its last frame is never shown";

    CVideoPlayer loop;
    ASSERT_TRUE(loop.Open("movie\\clip.bik", CVideoPlayer::kLoop, false)) << loop.LastError();
    std::vector<std::uint32_t> shown;
    for (int step = 0; step < 10; ++step) {
        ASSERT_TRUE(Step(loop)) << step;
        ASSERT_TRUE(loop.CopyToTexture(texture.get()));
        shown.push_back(TopLeftTexel(*texture));
    }
    // A loop shows its last frame too, then its first again.
    std::vector<std::uint32_t> expected;
    for (std::uint32_t frame : { 1, 2, 3, 4, 5, 1, 2, 3, 4, 5 }) {
        expected.push_back(LibavClipColourOf(frame));
    }
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(loop.GetState(), CVideoPlayer::kPlaying);
    EXPECT_TRUE(sink.Boxes().empty());
}

TEST_F(VideoClipTest, AScreensSoundRisesOnTheSoundOutputAsThePlayerWalksUpToIt)
{
    CResMgr waves;
    SSetupSettings setup;
    setup.soundMode = CSoundMgr::kModeFlat;
    const CSoundMgr::AudioFactory openAudio
        = [](const plat::AudioConfig& config) { return std::make_unique<plat::NullAudio>(config); };
    ASSERT_TRUE(CSoundMgr::CreateInstance(setup, openAudio, waves));
    struct SSoundMgrGone {
        ~SSoundMgrGone() { CSoundMgr::DestroyInstance(); }
    } soundMgrGone;
    g_SoundMgr->SetEffectVolume(120);
    {
        CVideoScreenList list;
        list.Register("clip.bik", { 0.0f, 0.0f, 0.0f });
        list.Register("clip.bik", { 0.0f, 50.0f, 0.0f });
        ASSERT_EQ(list.Count(), 1u);
        CTexture* texture = g_TexMgr.GetTexture("clip.bik", false, false);
        ASSERT_EQ(texture->UsedWidth(), 16u);
        // The container puts a frame's sound after its picture: the track opens with frame 2.
        const std::array<float, 3> away { 1000.0f, 0.0f, 0.0f };
        list.ProcessAll(&away);
        std::vector<int> heard;
        for (const float distance : { 300.0f, 150.0f, 120.0f, 75.0f, 30.0f, 0.0f }) {
            const std::array<float, 3> player { distance, 0.0f, 0.0f };
            clock.AdvanceMs(kFrameMs);
            list.ProcessAll(&player);
            const std::vector<int> volumes = g_SoundMgr->GetStreamVolumes();
            ASSERT_EQ(volumes.size(), 1u) << distance;
            heard.push_back(volumes[0]);
        }
        // 120 x (150 - distance) / 150, to whole steps.
        EXPECT_EQ(heard, (std::vector<int> { 0, 0, 24, 60, 96, 120 }));
        EXPECT_NE(TopLeftTexel(*texture), 0u) << "the screen shows the clip";
    }
    EXPECT_TRUE(g_SoundMgr->GetStreamVolumes().empty()) << "the track goes with the world";
}

} // namespace
