/*
 * Checks the sound manager through a null audio output that records what it is asked to play, with
 * time taken from a manual clock. Effects pass through the filters, then the distance rule, then
 * need a free voice; music goes by path to a single stream whose volume a fade thread moves. The
 * manager is a global instance that owns the output, so each test must create it first and destroy
 * it before the next. Because fades run on their own thread, their results are polled for, while
 * effects are checked directly after the call. A last test plays music through SDL in real time.
 */
#include "appbase/soundmgr.h"

#include "appbase/setupsettings.h"
#include "appbase/wave.h"
#include "platform/audio_null.h"
#include "resource/resmgr.h"
#include "support/manualclock.h"
#include "support/bytestext.h"
#include "support/eventually.h"
#include "support/recordingmessagesink.h"
#include "support/tempinstallroot.h"
#include "support/wavewriter.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

// The manager takes its angle functions as plain function pointers working in whole degrees, so
// these two convert to radians and narrow to float.
float Sine(int degrees)
{
    return static_cast<float>(std::sin(degrees * 3.141592653589793 / 180));
}
float Cosine(int degrees)
{
    return static_cast<float>(std::cos(degrees * 3.141592653589793 / 180));
}

class SoundMgrTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Effects are named without a folder, as in "hit.wav"; this registration ties the
        // extension to the wav folder and to CWave as the type to build.
        waves.RegisterType("wav", "wav\\", PrototypeOf<CWave>());
        root.WriteFile("data/wav/hit.wav", AsText(PcmWaveFile(100)));
        root.WriteFile("data/wav/short.wav", AsText(PcmWaveFile(50)));
        root.WriteFile(u8"data/wav/버튼소리.wav", AsText(PcmWaveFile(20)));
        root.WriteFile("bgm/01.mp3", "one");
        root.WriteFile("bgm/02.mp3", "two");
        // Type 0 asks for 48 voices, the number the voice test counts up to.
        setup.numSampleType = 0;
    }
    // Runs before the fixture's members are destroyed, so the manager and its fade thread are gone
    // while the clock and the resource manager still exist.
    void TearDown() override { CSoundMgr::DestroyInstance(); }

    // Builds the manager with an opener that keeps the requested configuration and a raw pointer
    // to the output it hands over. The pointer is good only until DestroyInstance, and the opener
    // is not called at all in mode 0, which leaves it null.
    bool Create(int soundMode)
    {
        setup.soundMode = static_cast<std::uint32_t>(soundMode);
        return CSoundMgr::CreateInstance(
            setup,
            [this](const plat::AudioConfig& config) {
                opened = config;
                auto made = std::make_unique<plat::NullAudio>(config);
                audio = made.get();
                return made;
            },
            waves);
    }

    // Every effect uses a maximum distance of 250 and a minimum of 40; the expected volumes below
    // follow from these two numbers.
    int Play(const char* name, float x, float y, float z, float factor = 1)
    {
        return g_SoundMgr->PlayWave({ name, x, y, z, 250, 40, factor });
    }

    // Gives an empty record when nothing was played, so a failed start shows as a wrong value
    // instead of a read from an empty list.
    plat::NullAudio::Played LastPlayed() const
    {
        const auto played = audio->SamplesPlayed();
        return played.empty() ? plat::NullAudio::Played {} : played.back();
    }

    TempInstallRoot root;
    ManualClock clock { 1000 };
    ScopedClock scopedClock { clock };
    RecordingMessageSink boxes;
    ScopedMessageSink scopedBoxes { boxes };
    CResMgr waves;
    SSetupSettings setup;
    plat::NullAudio* audio = nullptr; // owned by the manager
    std::optional<plat::AudioConfig> opened;
};

TEST_F(SoundMgrTest, VolumesAreClampedAndTheMusicVolumeReachesTheOutput)
{
    EXPECT_EQ(CSoundMgr::GetBgmVolume(), 0) << "no manager";
    ASSERT_TRUE(Create(CSoundMgr::kModeFlat));
    EXPECT_EQ(CSoundMgr::GetBgmVolume(), 100);
    g_SoundMgr->SetBgmVolume(200);
    EXPECT_EQ(CSoundMgr::GetBgmVolume(), 127);
    EXPECT_EQ(audio->MusicVolume(), 127);
    g_SoundMgr->SetEffectVolume(-5);
    EXPECT_EQ(g_SoundMgr->GetEffectVolume(), 0);
    g_SoundMgr->SetEffect3dVolume(128);
    EXPECT_EQ(g_SoundMgr->GetEffect3dVolume(), 127);
    g_SoundMgr->SetBgmTargetVolume(-1);
    EXPECT_EQ(g_SoundMgr->GetBgmTargetVolume(), 0);
    EXPECT_FALSE(CSoundMgr::CreateInstance(setup, nullptr, waves)) << "exists already";
}

TEST_F(SoundMgrTest, TheSetupValuesChooseTheOutput)
{
    // The sample type picks 48, 32 or 16 voices, the rate type 22050, 11025 or 8000 Hz, and the
    // bits type 16 or 8 bits. The last row shows that values out of range fall to the lowest
    // choice: 7, 9, 9 gives 16 voices, 8000 Hz and 8 bits. Mode 1 opens one channel and mode 2
    // opens two.
    const struct {
        int mode, samples, rate, bits;
        plat::AudioConfig expected;
    } cases[] = {
        { 1, 0, 0, 0, { 22050, 16, 1, 48 } },
        { 2, 1, 1, 1, { 11025, 8, 2, 32 } },
        { 2, 2, 2, 0, { 8000, 16, 2, 16 } },
        { 1, 7, 9, 9, { 8000, 8, 1, 16 } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(&c - cases);
        setup.numSampleType = static_cast<std::uint32_t>(c.samples);
        setup.digitalRateType = static_cast<std::uint32_t>(c.rate);
        setup.digitalBitsType = static_cast<std::uint32_t>(c.bits);
        ASSERT_TRUE(Create(c.mode));
        ASSERT_TRUE(opened.has_value());
        EXPECT_EQ(opened->rateHz, c.expected.rateHz);
        EXPECT_EQ(opened->bits, c.expected.bits);
        EXPECT_EQ(opened->channels, c.expected.channels);
        EXPECT_EQ(opened->voices, c.expected.voices);
        CSoundMgr::DestroyInstance();
    }
    setup.soundMode = 1;
    // An opener that yields no output makes creation fail, and the global pointer must stay null
    // rather than point at a half-built manager.
    EXPECT_FALSE(CSoundMgr::CreateInstance(setup, [](const plat::AudioConfig&) { return nullptr; }, waves));
    EXPECT_EQ(g_SoundMgr, nullptr);
}

TEST_F(SoundMgrTest, SoundModeZeroOpensNothingAndPlaysNothing)
{
    ASSERT_TRUE(Create(CSoundMgr::kModeOff));
    EXPECT_FALSE(opened.has_value());
    EXPECT_EQ(Play("hit.wav", 0, 0, 0), 0);
    g_SoundMgr->PlayBgm("bgm\\01.mp3", 0);
    EXPECT_EQ(g_SoundMgr->GetCurrentBgm(), "");
    EXPECT_FALSE(g_SoundMgr->IsBgmFinished());
    g_SoundMgr->StopAllEffects();
    g_SoundMgr->SetListenerDirection(90);
}

TEST_F(SoundMgrTest, FlatEffectsFallOffWithDistance)
{
    // From the minimum distance on, the volume is 100 x 40 / distance, cut to a whole number. At
    // (30, 0, 40) the distance is 50, which gives 80; at 249 it is 16.06, which gives 16. The
    // factor is applied afterwards and the result is held to 127, so a factor of 2 at close range
    // gives 127 and not 200. A position that is not a number plays nothing.
    const struct {
        float x, y, z, factor;
        int volume; // -1: not played
    } cases[] = {
        { 40, 0, 0, 1, 100 }, // at the minimum distance
        { 0, 0, 10, 1, 100 },
        { 80, 0, 0, 1, 50 }, // twice the minimum
        { 0, 80, 0, 1, 50 }, // height counts
        { 30, 0, 40, 1, 80 },
        { 80, 0, 0, 0.5f, 25 }, // the factor after the distance rule
        { 0, 0, 10, 2, 127 },
        { 249, 0, 0, 1, 16 },
        { 250, 0, 0, 1, -1 }, // at the maximum distance
        { 0, 0, 400, 1, -1 },
        { NAN, 0, 0, 1, -1 },
    };
    ASSERT_TRUE(Create(CSoundMgr::kModeFlat));
    for (const auto& c : cases) {
        SCOPED_TRACE(&c - cases);
        // Frees the voices of earlier rows, so that a row can fail only through the distance rule.
        // The count is taken afterwards to prove that a refused effect never reached the output.
        g_SoundMgr->StopAllEffects();
        const std::size_t before = audio->SamplesPlayed().size();
        const int started = Play("hit.wav", c.x, c.y, c.z, c.factor);
        if (c.volume < 0) {
            EXPECT_EQ(started, 0);
            EXPECT_EQ(audio->SamplesPlayed().size(), before);
        } else {
            EXPECT_NE(started, 0);
            EXPECT_EQ(LastPlayed().volume, c.volume);
            EXPECT_FALSE(LastPlayed().is3d);
        }
    }
}

TEST_F(SoundMgrTest, EveryVoiceBusyDropsTheEffectAndTheFirstFinishedVoiceIsReused)
{
    ASSERT_TRUE(Create(CSoundMgr::kModeFlat));
    // Even voices get the 50 ms wave and odd ones the 100 ms wave, so that half of them end first.
    for (int i = 0; i < 48; ++i) {
        ASSERT_NE(Play(i % 2 ? "hit.wav" : "short.wav", 0, 0, 0), 0) << i;
    }
    EXPECT_EQ(Play("hit.wav", 0, 0, 0), 0) << "the 49th effect";
    clock.AdvanceMs(50); // the short waves on the even voices end
    ASSERT_NE(Play("hit.wav", 0, 0, 0), 0);
    EXPECT_EQ(LastPlayed().voice, 0);
    // Voice 1 still has 50 ms to play, so the search for the lowest free voice passes it and takes
    // 2.
    ASSERT_NE(Play("hit.wav", 0, 0, 0), 0);
    EXPECT_EQ(LastPlayed().voice, 2);
}

TEST_F(SoundMgrTest, PositionalEffectsArePlacedAroundTheTurningListener)
{
    ASSERT_TRUE(Create(CSoundMgr::kModePositional));
    g_SoundMgr->SetEffect3dVolume(100);
    ASSERT_NE(Play("hit.wav", 0, 0, 20, 0.5f), 0);
    EXPECT_TRUE(LastPlayed().is3d);
    EXPECT_EQ(LastPlayed().volume, 50) << "int(3-D volume x factor) inside the minimum distance";

    g_SoundMgr->SetListenerDirection(90); // no angle functions yet: the listener keeps its facing
    // The source is at 80, twice the minimum distance, so 100 x 40 / 80 gives 50.
    ASSERT_NE(Play("hit.wav", 80, 0, 0), 0);
    EXPECT_EQ(LastPlayed().volume, 50);
    EXPECT_NEAR(LastPlayed().pan, 1, 1e-4) << "to the right of a listener facing +z";

    g_SoundMgr->SetAngleFunctions(&Sine, &Cosine);
    // The source stays at +x while the listener turns. At 180 degrees it lies to the left (-1), at
    // 0 to the right (1), and at 90 and 270 straight ahead or behind, where the pan is 0.
    const struct {
        int angle;
        float pan;
    } turns[] = { { 180, -1 }, { 90, 0 }, { 0, 1 }, { 270, 0 } };
    for (const auto& t : turns) {
        g_SoundMgr->SetListenerDirection(t.angle);
        g_SoundMgr->StopAllEffects();
        ASSERT_NE(Play("hit.wav", 80, 0, 0), 0);
        EXPECT_NEAR(LastPlayed().pan, t.pan, 1e-4) << t.angle;
    }
    g_SoundMgr->StopAllEffects();
    // Distance 300 is past the maximum of 250. A flat effect would be refused there with 0, but a
    // positional one starts at volume 0.
    ASSERT_NE(Play("hit.wav", 0, 0, 300), 0) << "a far positional effect still takes its voice";
    EXPECT_EQ(LastPlayed().volume, 0);
}

TEST_F(SoundMgrTest, FiltersStopEffectsBeforeTheyPlay)
{
    ASSERT_TRUE(Create(CSoundMgr::kModeFlat));
    g_SoundMgr->SetButtonSoundOnly(true);
    EXPECT_EQ(Play("hit.wav", 0, 0, 0), 0);
    EXPECT_NE(Play(CSoundMgr::kButtonSound, 0, 0, 0), 0);
    g_SoundMgr->SetButtonSoundOnly(false);
    g_SoundMgr->SetEffectsOn(false);
    EXPECT_EQ(Play("hit.wav", 0, 0, 0), 0);
    g_SoundMgr->SetEffectsOn(true);
    EXPECT_EQ(Play("missing.wav", 0, 0, 0), 0);
    EXPECT_EQ(Play("..\\..\\..\\etc\\passwd.wav", 0, 0, 0), 0);
    // Of all the calls above only the button sound got through; the missing file and the name that
    // climbs out of the root count as not played.
    EXPECT_EQ(audio->SamplesPlayed().size(), 1u);
}

TEST_F(SoundMgrTest, MusicStartsOnceAndFollowsTheMap)
{
    ASSERT_TRUE(Create(CSoundMgr::kModeFlat));
    g_SoundMgr->SetBgmVolume(90);
    g_SoundMgr->PlayBgm("bgm\\01.mp3", 0);
    // Only the name decides whether music restarts. The new loop count of 3 is dropped with the
    // call, so the count below is still 0.
    g_SoundMgr->PlayBgm("bgm\\01.mp3", 3);
    EXPECT_EQ(audio->MusicStarts(), 1) << "the same name does not restart";
    EXPECT_EQ(audio->MusicPath(), root.Path() / "bgm" / "01.mp3");
    EXPECT_EQ(audio->MusicLoopCount(), 0);
    EXPECT_EQ(audio->MusicVolume(), 90);

    g_SoundMgr->PlayBgm("BGM\\02.MP3", 2);
    EXPECT_EQ(audio->MusicStarts(), 2);
    EXPECT_EQ(audio->MusicLoopCount(), 2);
    // The current name is kept just as the caller spelled it, upper case and backslash included.
    EXPECT_EQ(g_SoundMgr->GetCurrentBgm(), "BGM\\02.MP3");
    EXPECT_FALSE(g_SoundMgr->IsBgmFinished());
    audio->EndMusic();
    EXPECT_TRUE(g_SoundMgr->IsBgmFinished());

    g_SoundMgr->SetMusicOn(false);
    g_SoundMgr->SetMapBgm("bgm\\01.mp3");
    EXPECT_EQ(g_SoundMgr->GetMapBgm(), "bgm\\01.mp3");
    EXPECT_EQ(audio->MusicStarts(), 2) << "music off: the map music is only remembered";
    // A null name stands for the remembered map music. It starts here although music is switched
    // off, so the switch holds back SetMapBgm but not this direct call.
    g_SoundMgr->PlayBgm(nullptr, 0);
    EXPECT_EQ(audio->MusicStarts(), 3);
    EXPECT_EQ(g_SoundMgr->GetCurrentBgm(), "bgm\\01.mp3");

    g_SoundMgr->StopBgm();
    EXPECT_EQ(g_SoundMgr->GetCurrentBgm(), "");
    // Finished means that a started piece came to its end; after StopBgm there is no piece, so the
    // answer is false.
    EXPECT_FALSE(g_SoundMgr->IsBgmFinished());
    g_SoundMgr->SetMusicOn(true);
    g_SoundMgr->SetMapBgm("bgm\\02.mp3");
    EXPECT_EQ(audio->MusicStarts(), 4);
    EXPECT_EQ(audio->MusicLoopCount(), 0);

    g_SoundMgr->PlayBgm("..\\..\\..\\etc\\passwd", 1);
    EXPECT_EQ(audio->MusicStarts(), 4) << "names stay inside the install root";
    EXPECT_FALSE(g_SoundMgr->IsBgmFinished());
}

TEST_F(SoundMgrTest, FadesMoveOneStepEveryTenMilliseconds)
{
    ASSERT_TRUE(Create(CSoundMgr::kModeFlat));
    g_SoundMgr->PlayBgm("bgm\\01.mp3", 0);
    g_SoundMgr->SetBgmVolume(0);
    g_SoundMgr->SetBgmTargetVolume(20);
    // Steps are timed by the manual clock, but the thread runs in real time, hence the polling.
    // One step is taken at once, from 0 to 1, and 50 ms then bring five more, to 6.
    g_SoundMgr->FadeInBgm();
    EXPECT_TRUE(Eventually([] { return CSoundMgr::GetBgmVolume() == 1; })) << "the first step at once";
    clock.AdvanceMs(50);
    EXPECT_TRUE(Eventually([] { return CSoundMgr::GetBgmVolume() == 6; }));
    // Sleeps on the real clock while the manual one stands still, which gives the thread a chance
    // to take a step it should not take.
    plat::SystemClock().SleepMs(30);
    EXPECT_EQ(CSoundMgr::GetBgmVolume(), 6) << "no step before its time";
    clock.AdvanceMs(1000);
    EXPECT_TRUE(Eventually([] { return CSoundMgr::GetBgmVolume() == 20; }));
    plat::SystemClock().SleepMs(30);
    EXPECT_EQ(CSoundMgr::GetBgmVolume(), 20) << "stops at the target";
    EXPECT_EQ(audio->MusicVolume(), 20);

    g_SoundMgr->FadeOutBgm();
    // The fade-out goes from 20 to 19 at once, and 90 ms add nine steps down to 10.
    clock.AdvanceMs(90);
    EXPECT_TRUE(Eventually([] { return CSoundMgr::GetBgmVolume() == 10; }));
    g_SoundMgr->FadeInBgm(); // turns the fade-out round where it is
    EXPECT_TRUE(Eventually([] { return CSoundMgr::GetBgmVolume() == 11; }));
    // 11 plus three steps is 14. A fade-out still running beside the fade-in would pull the volume
    // away from that value.
    clock.AdvanceMs(30);
    EXPECT_TRUE(Eventually([] { return CSoundMgr::GetBgmVolume() == 14; }));
    plat::SystemClock().SleepMs(30);
    EXPECT_EQ(CSoundMgr::GetBgmVolume(), 14) << "the fade-out is gone";

    g_SoundMgr->FadeOutBgm();
    // A fade-out ends at 0 and pays no heed to the target of 20, which belongs to the fade-in.
    clock.AdvanceMs(1000);
    EXPECT_TRUE(Eventually([] { return CSoundMgr::GetBgmVolume() == 0; }));
    EXPECT_EQ(audio->MusicVolume(), 0);
}

TEST_F(SoundMgrTest, DestroyingTheManagerEndsARunningFade)
{
    ASSERT_TRUE(Create(CSoundMgr::kModeFlat));
    g_SoundMgr->PlayBgm("bgm\\01.mp3", 0);
    g_SoundMgr->FadeOutBgm();
    // The fade has 100 steps to go from the starting volume, so after 20 ms it is far from done
    // when the manager is destroyed.
    clock.AdvanceMs(20);
    CSoundMgr::DestroyInstance(); // joins the fade thread before the output closes
    EXPECT_EQ(g_SoundMgr, nullptr);
}

// Uses no fixture, so there is no manual clock, and the 50 ms piece really has to play out. The
// wave type is not registered because music is opened by path and not through the resource
// manager. With no TearDown, the test destroys the manager itself.
TEST(SoundMgrSdl, MusicPlayedOnceFinishesOnTheDummyDriver)
{
    TempInstallRoot root;
    root.WriteFile("bgm/jingle.wav", AsText(PcmWaveFile(50)));
    CResMgr waves;
    SSetupSettings setup;
    setup.soundMode = CSoundMgr::kModeFlat;
    const auto open = [](const plat::AudioConfig& config) { return plat::CreateAudio(plat::AudioBackend::Sdl, config); };
    ASSERT_TRUE(CSoundMgr::CreateInstance(setup, open, waves));
    g_SoundMgr->PlayBgm("bgm\\jingle.wav", 1);
    EXPECT_TRUE(Eventually([] { return g_SoundMgr->IsBgmFinished(); }));
    CSoundMgr::DestroyInstance();
}

} // namespace
