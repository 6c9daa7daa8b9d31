// The video player's frames, the world's video screens (one per name, volumes by distance,
// failed opens) and the texture manager's video hook, over a fake video runtime.
#include "world/videoscreenlist.h"

#include "3dlib/texmgr.h"
#include "3dlib/texture.h"
#include "appbase/setupsettings.h"
#include "appbase/soundmgr.h"
#include "resource/resmgr.h"
#include "support/fakevideoruntime.h"
#include "support/headlessrendererfixture.h"
#include "support/recordingmessagesink.h"
#include "support/tempinstallroot.h"
#include "support/texturetexel.h"
#include "world/videoplayer.h"
#include "world/videoscreen.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <thread>

namespace {

// Gives each test a fresh install root with two videos, one opened as a disk file and one through
// the resource manager. The open hook is installed here because g_TexMgr knows nothing of video
// screens: asking it for a video's texture reaches the active CVideoScreenList only through this
// hook.
class VideoTest : public HeadlessRendererFixture {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(StartHeadlessRenderer(64, 48));
        STexMgrHooks hooks;
        hooks.openVideo = &CVideoScreenList::OpenActive;
        CTexMgr::SetHooks(hooks);
        root.WriteFile("movie/intro.bik", "BIK");
        root.WriteFile("data/video/screen.bik", "SCREEN");
    }
    void TearDown() override
    {
        // The textures go while the renderer they were created on still runs; the hook is cleared
        // next so that later tests don't open videos by accident.
        g_TexMgr.ReleaseAll();
        CTexMgr::SetHooks({});
        StopHeadlessRenderer();
    }

    TempInstallRoot root;
    RecordingMessageSink sink;
    // Declared after sink and therefore destroyed before it, so the message sink in force never
    // refers to a dead object.
    ScopedMessageSink scopedSink { sink };
    FakeVideoRuntime runtime;
};

TEST_F(VideoTest, APlayedOnceVideoNeverShowsItsLastFrameAndALoopStartsAgain)
{
    std::unique_ptr<CTexture> texture = g_TexMgr.CreateTexture(4, 2, kTexFormat8888);
    ASSERT_NE(texture, nullptr);
    CVideoPlayer once;
    // The last argument chooses the source: false opens a path on disk, true asks the resource
    // manager for the file.
    ASSERT_TRUE(once.Open("movie\\intro.bik", CVideoPlayer::kPlayOnce, false));
    EXPECT_EQ(once.GetState(), CVideoPlayer::kPlaying);
    // The fake video has five frames, yet only four are shown: the fifth Advance decodes frame 5,
    // returns false and closes the stream, so there is nothing left to copy.
    for (std::uint32_t frame = 1; frame <= 4; ++frame) {
        ASSERT_TRUE(once.Advance()) << frame;
        ASSERT_TRUE(once.CopyToTexture(texture.get()));
        EXPECT_EQ(TopLeftTexel(*texture), FakeVideoRuntime::ColourOf(frame));
    }
    EXPECT_FALSE(once.Advance()) << "decoding the last frame ends the video";
    EXPECT_EQ(once.GetState(), CVideoPlayer::kEnded);
    EXPECT_EQ(once.Stream(), nullptr);
    // Advancing an ended player stays a plain false, and the texture keeps the last frame that was
    // copied, number 4.
    EXPECT_FALSE(once.Advance());
    EXPECT_EQ(TopLeftTexel(*texture), FakeVideoRuntime::ColourOf(4));

    // The decode log belongs to the runtime and is shared by its players; without clearing it, the
    // first video's frames would stand in front of the loop's.
    runtime.decoded.clear();
    CVideoPlayer loop;
    ASSERT_TRUE(loop.Open("movie\\intro.bik", CVideoPlayer::kLoop, false));
    // Six steps over five frames: in loop mode frame 5 counts as a normal step and the sixth wraps
    // round to frame 1. Nothing is copied on the way, so the texture then shows only the newest
    // frame.
    for (int i = 0; i < 6; ++i) {
        ASSERT_TRUE(loop.Advance()) << i;
    }
    ASSERT_TRUE(loop.CopyToTexture(texture.get()));
    EXPECT_EQ(TopLeftTexel(*texture), FakeVideoRuntime::ColourOf(1));
    EXPECT_EQ(runtime.decoded, (std::vector<std::uint32_t> { 1, 2, 3, 4, 5, 1 }));
}

TEST_F(VideoTest, LateFramesAreSkippedFramesNotDueWaitAndOtherSizesAreRefused)
{
    std::unique_ptr<CTexture> texture = g_TexMgr.CreateTexture(4, 2, kTexFormat8888);
    std::unique_ptr<CTexture> other = g_TexMgr.CreateTexture(8, 8, kTexFormat8888);
    // Frame 2 is reported late. The second Advance decodes it, drops it and goes on to frame 3
    // within the same call, so two calls leave three entries in the log.
    runtime.skipFrames = { 2 };
    CVideoPlayer player;
    ASSERT_TRUE(player.Open("movie\\intro.bik", CVideoPlayer::kPlayOnce, false));
    ASSERT_TRUE(player.Advance());
    ASSERT_TRUE(player.Advance());
    ASSERT_TRUE(player.CopyToTexture(texture.get()));
    EXPECT_EQ(TopLeftTexel(*texture), FakeVideoRuntime::ColourOf(3)) << "frame 2 was late";
    EXPECT_EQ(runtime.decoded, (std::vector<std::uint32_t> { 1, 2, 3 }));

    // A frame that isn't due gives false as well, just as an ended video does, but the decode log
    // must not grow.
    runtime.due = false;
    EXPECT_FALSE(player.Advance());
    EXPECT_EQ(runtime.decoded.size(), 3u) << "nothing decoded before it is due";

    // The video is 4 x 2 and this texture 8 x 8. The copy is refused as a whole, so the texel
    // keeps its initial 0, and a null texture is refused in the same way.
    EXPECT_FALSE(player.CopyToTexture(other.get()));
    EXPECT_EQ(TopLeftTexel(*other), 0u);
    EXPECT_FALSE(player.CopyToTexture(nullptr));

    // A stream that calls every frame late still gives one frame per step.
    runtime.due = true;
    // With every frame late, a looping player that skipped until it met one in time would never
    // return. The test mainly proves that Advance comes back and that the player still counts as
    // playing; the call's result is left open.
    runtime.skipFrames = { 1, 2, 3, 4, 5, 6, 7 };
    CVideoPlayer late;
    ASSERT_TRUE(late.Open("movie\\intro.bik", CVideoPlayer::kLoop, false));
    late.Advance();
    EXPECT_EQ(late.GetState(), CVideoPlayer::kPlaying);
}

TEST_F(VideoTest, OpeningReadsTheArchivesOrTheDiskAndReportsRefusals)
{
    CVideoPlayer player;
    // The fake logs the bytes it was handed, so "memory SCREEN" proves that the content came
    // through the resource manager rather than by a disk path.
    EXPECT_TRUE(player.Open("video\\screen.bik", CVideoPlayer::kLoop, true));
    EXPECT_FALSE(player.Open("video\\missing.bik", CVideoPlayer::kLoop, true));
    EXPECT_FALSE(player.Open("movie\\missing.bik", CVideoPlayer::kPlayOnce, false));
    // Neither failed name appears here: a file that can't be found fails before the runtime is
    // asked.
    EXPECT_EQ(runtime.Opened(), (std::vector<std::string> { "memory SCREEN" }));
    ASSERT_EQ(sink.Boxes().size(), 1u) << "only the missing disk file shows a box";

    // From here the file exists but the runtime turns it down, so the runtime's own text must
    // arrive both in LastError and in a second box.
    runtime.refuse = true;
    EXPECT_FALSE(player.Open("movie\\intro.bik", CVideoPlayer::kPlayOnce, false));
    EXPECT_EQ(player.LastError(), "refused");
    ASSERT_EQ(sink.Boxes().size(), 2u);
    EXPECT_EQ(sink.Boxes().back().text, "refused");
    EXPECT_EQ(sink.Boxes().back().caption, "Error");
}

TEST_F(VideoTest, WithoutADecoderEveryOpenFailsWithItsReason)
{
    plat::InstallVideoRuntime(nullptr);
    CVideoPlayer player;
    EXPECT_FALSE(player.Open("movie\\intro.bik", CVideoPlayer::kPlayOnce, false));
    EXPECT_EQ(player.LastError(), plat::kNoVideoDecoderText);
    // The null above replaced the fixture's runtime for the whole process, so it is put back by
    // hand.
    plat::InstallVideoRuntime(&runtime);
}

TEST_F(VideoTest, OneScreenPerNameAndFailedOpensAreTriedAgainEachWithItsBox)
{
    CVideoScreenList list;
    CVideoScreen* screen = list.FindOrCreate("screen.bik", CVideoPlayer::kLoop);
    ASSERT_NE(screen, nullptr);
    // A known name returns the stored screen without opening the video again, and an empty name is
    // turned away before any open. That is why three calls leave one screen and one open.
    EXPECT_EQ(list.FindOrCreate("screen.bik", CVideoPlayer::kLoop), screen);
    EXPECT_EQ(list.FindOrCreate("", CVideoPlayer::kLoop), nullptr);
    EXPECT_EQ(list.Count(), 1u);
    EXPECT_EQ(runtime.Opened().size(), 1u);

    root.WriteFile("data/video/broken.bik", "X");
    runtime.refuse = true;
    // A failed open isn't remembered. Both calls reach the runtime, which takes the opens from 1
    // to 3 and the boxes from 0 to 2, while the list still holds one screen.
    EXPECT_EQ(list.FindOrCreate("broken.bik", CVideoPlayer::kLoop), nullptr);
    EXPECT_EQ(list.FindOrCreate("broken.bik", CVideoPlayer::kLoop), nullptr);
    EXPECT_EQ(list.Count(), 1u);
    EXPECT_EQ(runtime.Opened().size(), 3u) << "tried again";
    EXPECT_EQ(sink.Boxes().size(), 2u) << "a box at every attempt";
    // Its texture is one more attempt; the placeholder it leaves is drawn on every later frame.
    for (int frame = 0; frame < 3; ++frame) {
        // Only the first request goes through the hook to the list and adds the third box. A
        // texture manager that asked again on each frame would show a box per frame.
        g_TexMgr.GetTexture("broken.bik", false, true);
    }
    EXPECT_EQ(sink.Boxes().size(), 3u);
    EXPECT_EQ(list.FindOrCreate("nofile.bik", CVideoPlayer::kLoop), nullptr);
    EXPECT_EQ(sink.Boxes().size(), 3u) << "no file: no box";

    screen->AddPosition(1.0f, 2.0f, 3.0f);
    // Positions are compared by x and y alone. This one differs from the first only in z and is
    // dropped; the next differs in y and is kept, so three calls leave two positions.
    screen->AddPosition(1.0f, 2.0f, 9.0f);
    screen->AddPosition(1.0f, 5.0f, 3.0f);
    EXPECT_EQ(screen->Positions().size(), 2u) << "the same x and y is the same model";
}

TEST_F(VideoTest, TheVolumeFallsOffWithTheDistanceToTheNearestModel)
{
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    CVideoScreen screen("screen.bik");
    // No value means that there is nothing to set, which callers must tell apart from a volume of
    // 0, the answer for a listener out of range.
    EXPECT_EQ(screen.VolumeAt({ 0, 0, 0 }, 127), std::nullopt) << "no positions: no volume";
    screen.AddPosition(0.0f, 0.0f, 0.0f);
    // The volume falls in a straight line to 0 at distance 150, is cut to a whole number and then
    // multiplied by 256. At 75 it is 127 * 75 / 150 = 63.5, so 63; at 100 it is 127 * 50 / 150 =
    // 42.3, so 42. The effect volume is first held within 0 to 127, and a NaN distance counts as
    // silence.
    const struct {
        std::array<float, 3> listener;
        int effectVolume;
        int volume;
    } cases[] = {
        { { 0, 0, 0 }, 127, 127 * 256 },
        { { 75, 0, 0 }, 127, 63 * 256 },
        { { 0, 60, 80 }, 127, 42 * 256 }, // distance 100
        { { 150, 0, 0 }, 127, 0 },
        { { 400, 0, 0 }, 127, 0 },
        { { kNaN, 0, 0 }, 127, 0 },
        { { 0, 0, 0 }, 500, 127 * 256 },
        { { 0, 0, 0 }, -3, 0 },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(screen.VolumeAt(c.listener, c.effectVolume), c.volume)
            << c.listener[0] << "," << c.listener[1] << "," << c.listener[2] << " at " << c.effectVolume;
    }
    screen.AddPosition(500.0f, 0.0f, 0.0f);
    // The listener is 450 from the first position and 50 from the second. The nearer gives 127 *
    // 100 / 150 = 84.7, cut to 84; the first alone would give 0.
    EXPECT_EQ(screen.VolumeAt({ 450, 0, 0 }, 127), 84 * 256) << "the nearer model counts";
    CVideoScreen lost("x.bik");
    // A NaN position still counts as a position, so the answer is 0 and not the empty value.
    lost.AddPosition(kNaN, 0.0f, 0.0f);
    EXPECT_EQ(lost.VolumeAt({ 0, 0, 0 }, 127), 0);
}

TEST_F(VideoTest, ScreensCopyTheirFramesIntoTheTextureOfTheirNameAndFollowThePlayer)
{
    CResMgr waves;
    SSetupSettings setup;
    setup.soundMode = 0;
    ASSERT_TRUE(CSoundMgr::CreateInstance(setup, nullptr, waves));
    // Screen volumes start from the sound manager's effect volume, so one has to exist before the
    // list is stepped with a player.
    g_SoundMgr->SetEffectVolume(127);
    {
        // The list becomes the active one by being constructed and stops being it at the end of
        // this block, which the last OpenActive call relies on.
        CVideoScreenList list;
        list.Register("screen.bik", { 10.0f, 0.0f, 0.0f });
        CTexture* texture = g_TexMgr.GetTexture("screen.bik", false, true);
        ASSERT_EQ(texture->UsedWidth(), 4u) << "the hook made the texture at the video's size";
        EXPECT_EQ(texture->Format(), kTexFormat8888);

        // Without a listener the frames still advance, but no volume is sent.
        list.ProcessAll(nullptr);
        EXPECT_EQ(TopLeftTexel(*texture), FakeVideoRuntime::ColourOf(1));
        EXPECT_TRUE(runtime.volumes.empty()) << "no player, no volume";
        const std::array<float, 3> player { 10.0f, 0.0f, 0.0f };
        // Step moves the video on by one frame like ProcessAll. The player stands exactly at the
        // registered position, so the distance is 0 and the full 127 * 256 goes out.
        list.Step(&player);
        EXPECT_EQ(TopLeftTexel(*texture), FakeVideoRuntime::ColourOf(2));
        EXPECT_EQ(runtime.volumes, (std::vector<int> { 127 * 256 }));

        std::uint32_t width = 0, height = 0;
        EXPECT_TRUE(CVideoScreenList::OpenActive("screen.bik", width, height));
        EXPECT_EQ(width, 4u);
        EXPECT_EQ(height, 2u);
    }
    std::uint32_t width = 0, height = 0;
    EXPECT_FALSE(CVideoScreenList::OpenActive("screen.bik", width, height)) << "no world, no list";
    CSoundMgr::DestroyInstance();
}

TEST_F(VideoTest, TheLoaderThreadMayAddScreensWhileTheMainThreadPlaysThem)
{
    // The files are all written before the thread starts, so the two threads share only the list
    // and what lies beneath it.
    for (int i = 0; i < 8; ++i) {
        root.WriteFile("data/video/s" + std::to_string(i) + ".bik", "S");
    }
    CVideoScreenList list;
    list.Register("screen.bik", { 0.0f, 0.0f, 0.0f });
    // Mixes both ways in which a loader touches the list: registering new screens, and looking up
    // one that the main thread is playing at that moment.
    std::thread loader([&] {
        for (int i = 0; i < 8; ++i) {
            list.Register("s" + std::to_string(i) + ".bik", { float(i), 0.0f, 0.0f });
            std::uint32_t width = 0, height = 0;
            CVideoScreenList::OpenActive("screen.bik", width, height);
        }
    });
    const std::array<float, 3> player { 0.0f, 0.0f, 0.0f };
    // No assertion stands between the start of the thread and its join, as an early return would
    // destroy a running std::thread and end the process.
    for (int frame = 0; frame < 20; ++frame) {
        list.ProcessAll(&player);
    }
    // The count is read only after the join: one screen from the main thread and eight from the
    // loader, however the two interleaved.
    loader.join();
    EXPECT_EQ(list.Count(), 9u);
}

} // namespace
