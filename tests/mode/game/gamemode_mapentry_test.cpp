/*
 * Drives a game mode into a small map and checks what the entry, the frames after it and the exit
 * do to the screen, the client state, the sound manager and the packets sent. The fixture prepares
 * shared globals (client state, map information, hooks, screen overlays) before a test calls
 * EnterMap, and puts them back afterwards. Tests that enter several maps leave each with OnExit
 * and then reset the mode, so the next entry starts from a new one. Results are read from counters
 * behind replaced hooks, from the host and actor logs, and from a null audio output.
 */
#include "3dlib/actres.h"
#include "3dlib/screenoverlays.h"
#include "3dlib/sprres.h"
#include "actor/actormsg.h"
#include "appbase/clientinfo.h"
#include "appbase/crashcontext.h"
#include "appbase/soundmgr.h"
#include "appbase/wave.h"
#include "appmode/modehooks.h"
#include "appmode/modemsg.h"
#include "gamedata/gamedatahooks.h"
#include "gamedata/mapinfomgr.h"
#include "gamedata/mapnamebanner.h"
#include "mode/game/actorstephooks.h"
#include "gamemodemapfixture.h"
#include "support/nullaudiosound.h"
#include "state/viewsettings.h"
#include "support/actwriter.h"
#include "support/bytewriter.h"
#include "support/sprwriter.h"
#include "support/wavewriter.h"
#include "world/view.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <list>
#include <string>
#include <tuple>
#include <vector>

namespace {

// Four rows of eight cells, so x runs from 0 to 7 and y from 0 to 3; the entry cells used with it,
// (2, 2) and (2, 3), lie inside.
const std::vector<std::string_view> kEntryMap = { "........", "........", "........", "........" };

// Banners the map information manager makes, counted by what they are asked.
int s_bannersMade = 0;
int s_bannerDraws = 0;

// The draw count is shared by the whole file, not kept per banner. A second banner made without a
// reset in between would end at its first draw: the count goes from 3 to 4, and 4 < 3 is false.
class CCountingBanner final : public IMapNameBanner {
public:
    bool Draw() override { return ++s_bannerDraws < 3; } // ends in its third frame
};

// Ignores the texts it is given, so a test learns only how often a banner was asked for, not what
// it would have said.
std::unique_ptr<IMapNameBanner> MakeCountingBanner(const SMapNameBannerTexts&)
{
    ++s_bannersMade;
    return std::make_unique<CCountingBanner>();
}

// The client information is handed out const; the cast lets a test change the shared object in
// place. Whatever a test writes stays for the next one unless TearDown puts it back, as it does
// with serviceType.
SClientInfo& EntryClientInfo()
{
    return const_cast<SClientInfo&>(GetClientInfo());
}

// Built from the iterator range and not from a C string, so zero bytes inside the binary data are
// kept.
std::string Bytes(const std::vector<std::uint8_t>& bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

// The map "raduveri" entered through OnInit, with its banner, the screen overlays and the
// client state's own values put back afterwards.
class GameModeMapEntryTest : public GameModeMapFixture {
protected:
    // The base fixture goes first, then the map's name and the map information manager, because a
    // later EnterMap needs both. The hooks are copied and one member is exchanged, which leaves
    // the others as they were.
    void SetUp() override
    {
        GameModeMapFixture::SetUp();
        // Nine bytes: the eight letters and the terminating zero.
        std::memcpy(g_clientState.m_mapName.data(), "raduveri", 9);
        ASSERT_TRUE(CMapInfoMgr::CreateInstance());
        g_MapInfoMgr->SetMapDisplayName("raduveri.rsw", "Raduveri", true);
        SGameDataHooks hooks = GameDataHooks();
        hooks.makeMapNameBanner = &MakeCountingBanner;
        SetGameDataHooks(hooks);
        s_bannersMade = 0;
        s_bannerDraws = 0;
        g_ScreenOverlays.Reset();
    }
    void TearDown() override
    {
        // Only a test that still holds its mode is left here; those that called OnExit themselves
        // have reset the pointer, so no mode is left twice. It comes before the hooks and the map
        // information manager go, while the mode can still use them.
        if (mode) {
            mode->OnExit();
        }
        SGameDataHooks hooks = GameDataHooks();
        hooks.makeMapNameBanner = nullptr;
        SetGameDataHooks(hooks);
        CMapInfoMgr::DestroyInstance();
        g_ScreenOverlays.SetHooks({});
        g_ScreenOverlays.Reset();
        // These globals outlive the fixture, so a test that sets another field of the client state
        // has to add it here or restore it itself.
        g_clientState.m_mapName.fill(0);
        g_clientState.m_bShowMapName = 0;
        g_clientState.m_firstMapAfterLogin = false;
        g_clientState.m_mapEntered = false;
        g_clientState.m_windowPosList.clear();
        g_clientState.m_play = SPlayValues {};
        EntryClientInfo().serviceType = 0;
        GameModeMapFixture::TearDown();
    }

    // The sprite pair "이팩트\<name>" with one image and `actions` actions of one motion.
    void WriteEffectSprite(const char* name, int actions) const
    {
        // Sixteen pixels with all bits set fill the 4 x 4 image.
        const std::vector<std::uint8_t> spr = SprWriter(0x201).AddColorImage(4, 4, std::vector<std::uint32_t>(16, ~0u)).Build();
        ActWriter::SClip clip;
        clip.kind = 1;
        ActWriter::SMotion motion;
        motion.clips = { clip };
        // The actions share the same single-clip motion; only their number differs between the
        // sprites a test asks for.
        ActWriter act(0x205);
        for (int i = 0; i < actions; ++i) {
            act.AddAction({ motion });
        }
        // The u8 prefix fixes the folder's name as UTF-8, independent of the encoding used for
        // ordinary literals.
        const std::filesystem::path folder(u8"data/sprite/이팩트/");
        root.WriteFile(folder / (std::string(name) + ".spr"), Bytes(spr));
        root.WriteFile(folder / (std::string(name) + ".act"), Bytes(act.Build()));
    }

    // The sound manager over a null output at effect volume 100, with one short wave at
    // "data/wav/<waveName>"; the test destroys the manager. Null when it could not be made.
    plat::NullAudio* StartSoundWith(const std::string& waveName)
    {
        // The type is registered with the prefix "wav\\", so tests name a sound without its
        // folder: the file "data/wav/bell.wav" is played as "bell.wav".
        soundWaves.RegisterType("wav", "wav\\", PrototypeOf<CWave>());
        root.WriteFile("data/wav/" + waveName, Bytes(PcmWaveFile(20)));
        plat::NullAudio* audio = CreateNullAudioSoundMgr(soundWaves);
        if (audio) {
            g_SoundMgr->SetEffectVolume(100);
        }
        return audio;
    }

    // A member and not a local of StartSoundWith, because the sound manager made over it goes on
    // being used after that function returns. Each test has its own fixture object, so the wave
    // type is registered afresh.
    CResMgr soundWaves;
};

} // namespace

TEST_F(GameModeMapEntryTest, EntryShowsTheMapNameUnderItsOptionAndTheFramesDrawIt)
{
    // The pass with the option off has to come first. The draw count is not reset between the
    // passes, so it must still be 0 after the first and reach 3 only in the second.
    for (const int shown : { 0, 1 }) {
        SCOPED_TRACE(shown);
        s_bannersMade = 0;
        g_clientState.m_bShowMapName = shown;
        EnterMap(kEntryMap, 2, 2);
        EXPECT_EQ(s_bannersMade, shown);
        mode->OnUpdate();
        mode->OnUpdate();
        mode->OnUpdate();
        EXPECT_EQ(g_MapInfoMgr->HasBanner(), false) << "ended in its third frame";
        EXPECT_EQ(s_bannerDraws, shown * 3);
        mode->OnExit();
        mode.reset();
    }
}

// An instance's name carries a three-character number that begins four characters before its
// last '@'; the banner is the one of the map without that number.
TEST_F(GameModeMapEntryTest, AnInstanceShowsTheBannerOfItsMapWithoutTheInstanceNumber)
{
    // Only the shortened names are registered. In "0011@raduveri" the last '@' is at index 4, so
    // the number starts at index 0 and removing "001" leaves "1@raduveri". In "x0011@raduveri" it
    // starts at index 1 and "x1@raduveri" is left.
    g_MapInfoMgr->SetMapDisplayName("1@raduveri.rsw", "Instance", true);
    g_MapInfoMgr->SetMapDisplayName("x1@raduveri.rsw", "Longer instance", true);
    g_clientState.m_bShowMapName = 1;
    for (const char* name : { "0011@raduveri", "x0011@raduveri" }) {
        SCOPED_TRACE(name);
        s_bannersMade = 0;
        // The copy below leaves out the terminating zero, so the array is cleared first; that also
        // removes what is left of the previous name.
        g_clientState.m_mapName.fill(0);
        std::memcpy(g_clientState.m_mapName.data(), name, std::strlen(name));
        EnterMap(kEntryMap, 2, 2);
        EXPECT_EQ(s_bannersMade, 1);
        mode->OnExit();
        mode.reset();
    }
}

TEST_F(GameModeMapEntryTest, TheMapsFirstDrawnFrameFadesInItsMusic)
{
    // Being static, the counter can be used by the lambda without a capture, but it keeps its
    // value if the test is repeated in one process; hence the assignment that follows.
    static int s_musicFades;
    s_musicFades = 0;
    const SModeHooks saved = ModeHooks();
    SModeHooks hooks = saved;
    hooks.fadeInMusic = [] { ++s_musicFades; };
    SetModeHooks(hooks);
    EnterMap(kEntryMap, 2, 2);
    // Two draws against one expected fade: the second shows that the music is faded in once per
    // map and not in each frame.
    mode->DrawFadeIn();
    mode->DrawFadeIn();
    SetModeHooks(saved);
    EXPECT_EQ(s_musicFades, 1);
}

TEST_F(GameModeMapEntryTest, ACrashReportNamesTheMapTheEntryCellAndTheOwnJob)
{
    const int job = g_clientState.m_job;
    const std::vector<std::string> names = g_clientState.m_jobNames;
    // Makes sure that index 7 exists without ever shortening a longer table.
    g_clientState.m_jobNames.resize(std::max<std::size_t>(names.size(), 8));
    g_clientState.m_jobNames[7] = "Knight";
    // Column and row differ here, so exchanged coordinates would be noticed in the checks of CellX
    // and CellY.
    EnterMap(kEntryMap, 2, 3);
    EXPECT_TRUE(g_crashContext.IsGameModeRunning());
    char text[CCrashContext::kNameBytes];
    g_crashContext.CopyMapName(text, sizeof text);
    EXPECT_STREQ(text, "raduveri.rsw");
    EXPECT_EQ(g_crashContext.CellX(), 2);
    EXPECT_EQ(g_crashContext.CellY(), 3);
    // The job changes after the entry, so the name found in the report must have been brought
    // there by the following frame.
    g_clientState.m_job = 7;
    mode->OnUpdate();
    g_crashContext.CopyJobName(text, sizeof text);
    EXPECT_STREQ(text, "Knight");
    mode->OnExit();
    mode.reset();
    EXPECT_FALSE(g_crashContext.IsGameModeRunning()) << "no map line outside the game mode";
    // TearDown does not cover the job and the job names, so they are put back here.
    g_clientState.m_job = job;
    g_clientState.m_jobNames = names;
}

TEST_F(GameModeMapEntryTest, EntryTurnsTheScreenByTheParkedDistortionAndAsksForTheGuildPage)
{
    // The distortion is set before the entry, which reads it and passes the result to the own
    // character as a status message. A turn of 1 is expected only in the suspended mode with an
    // ordinary count; 10001 in that mode gives 0, and so does count 1 in mode 1.
    struct SRow {
        const char* what;
        std::uint8_t mode;
        int count;
        int turned;
    };
    const SRow rows[] = {
        { "parked by the status", CScreenOverlays::kSuspendedMode, CScreenOverlays::kScreenTurnCount, 1 },
        { "the least count", CScreenOverlays::kSuspendedMode, 1, 1 },
        { "raised by a map-server move", CScreenOverlays::kSuspendedMode, 10001, 0 },
        { "a running distortion", 1, 1, 0 },
        { "nothing", 0, 0, 0 },
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.what);
        g_ScreenOverlays.SetDistortion(row.count, row.mode);
        // The variant that keeps the logs is needed because the lines checked below are written
        // during the entry itself.
        EnterMapKeepingLogs(kEntryMap, 2, 2);
        const std::string status = "msg " + std::to_string(AMSG_STATE) + " 34 " + std::to_string(row.turned) + " 0 0";
        EXPECT_NE(std::find(actorLog.begin(), actorLog.end(), status), actorLog.end());
        EXPECT_EQ(host.Count("send 4F 01 00 00 00 00"), 1) << "guild page 0 at every entry";
        mode->OnExit();
        mode.reset();
        // The logs are kept over an entry, so without clearing them a row could pass on the lines
        // of the row before it, and the count of guild page requests would grow.
        actorLog.clear();
        host.log.clear();
    }
}

TEST_F(GameModeMapEntryTest, TheFirstMapAfterLoginAsksForHelpAndTheListOnlyOnServiceZero)
{
    for (const int service : { 0, 1 }) {
        SCOPED_TRACE(service);
        EntryClientInfo().serviceType = service;
        // Set in each pass, so that the entry with service 1 is a first map too and differs from
        // the other pass only in its service.
        g_clientState.m_firstMapAfterLogin = true;
        EnterMapKeepingLogs(kEntryMap, 2, 2);
        EXPECT_EQ(host.Count("send C0 01"), service == 0 ? 1 : 0);
        // The help (chat command 14) opens the chat window before the first-map welcome does.
        EXPECT_EQ(host.Count("manager msg 3"), service == 0 ? 2 : 1);
        // Cleared so that the count after the reset covers only what ResetWorldState itself sends.
        host.log.clear();
        mode->ResetWorldState(); // a move within the map
        EXPECT_EQ(host.Count("send C0 01"), 0);
        mode->OnExit();
        mode.reset();
        host.log.clear();
    }
}

TEST_F(GameModeMapEntryTest, EveryEntryMakesTheOwnGaugeAndItFollowsTheCharacter)
{
    EnterMapKeepingLogs(kEntryMap, 2, 2);
    // Serial 0 stands for no gauge. The serial also names the window in the host's log, which ties
    // the "add window" line to this very gauge.
    const std::uint32_t first = mode->PlayerGaugeSerial();
    ASSERT_NE(first, 0u);
    EXPECT_EQ(host.Count("add window " + std::to_string(first) + " under all"), 1);
    // The per-map reset has closed the old gauge: the next entry makes a new one.
    mode->ResetWorldState();
    const std::uint32_t second = mode->PlayerGaugeSerial();
    EXPECT_NE(second, first);
    EXPECT_EQ(host.Count("add window " + std::to_string(second) + " under all"), 1);

    player->m_screenX = 300;
    player->m_screenY = 200;
    player->m_scale = 2.0f;
    // Moves the gauge without running a frame, so the position set by hand just before is the one
    // it uses. X becomes 300 - 30 = 270, and Y becomes 200 + 12 * 2.0 = 224.
    mode->UpdateTimedWindows();
    const UIWindow* gauge = host.FindWindowBySerial(second);
    ASSERT_NE(gauge, nullptr);
    EXPECT_EQ(gauge->GetX(), 270);
    EXPECT_EQ(gauge->GetY(), 224); // 12 below per unit of the character's scale
}

TEST_F(GameModeMapEntryTest, LeavingSavesTheCameraIntoItsSlotAndTheMiniPartyPlaces)
{
    // The four view values are globals that later tests share. The indoor pair is also compared
    // after the exit; the outdoor pair is written back at the end.
    const float indoorDistance = g_indoorViewDistance, indoorLatitude = g_indoorViewLatitude;
    const float outdoorDistance = g_outdoorViewDistance, outdoorLatitude = g_outdoorViewLatitude;
    EnterMap(kEntryMap, 2, 2);
    // The outdoor checks below hold only for slot 1, so the test stops here if the map was given
    // the other one.
    ASSERT_EQ(mode->cameraSlot, 1);
    mode->View()->PlaceDistance(333.0f);
    mode->View()->PlacePitch(-30.0f);
    g_clientState.SetCharName("Mira");
    g_clientState.AddWindowPos(3, 140);
    g_clientState.AddWindowPos(5, 7);
    // A copy taken before the exit, since the live list is cleared later and filled again from
    // what was stored.
    const std::list<SWindowPos> places = g_clientState.m_windowPosList;
    mode->OnExit();
    mode.reset();
    EXPECT_EQ(g_outdoorViewDistance, 333.0f);
    EXPECT_EQ(g_outdoorViewLatitude, -30.0f);
    EXPECT_EQ(g_indoorViewDistance, indoorDistance) << "the other slot is left alone";
    EXPECT_EQ(g_indoorViewLatitude, indoorLatitude);

    // A new run reads the places back.
    g_clientState.m_windowPosList.clear();
    // The list is empty at this point, so the entries compared below can only come from this read.
    // They have to return in the same order, and the size is checked first so that the iterator
    // cannot run past the end.
    g_clientState.ReadMiniPartyInfo();
    ASSERT_EQ(g_clientState.m_windowPosList.size(), places.size());
    auto read = g_clientState.m_windowPosList.begin();
    for (const SWindowPos& place : places) {
        EXPECT_EQ(read->m_key, place.m_key);
        EXPECT_EQ(read->m_value, place.m_value);
        ++read;
    }
    g_outdoorViewDistance = outdoorDistance;
    g_outdoorViewLatitude = outdoorLatitude;
    g_clientState.SetCharName("");
}

TEST_F(GameModeMapEntryTest, RankMapsDrawTheRankAndTheTimeAttackCaption)
{
    // The count of cached resources stands in for the drawing: a sprite adds two of them, its
    // image file and its action file, the first time it is needed.
    CResMgr& resources = InstanceCResMgr();
    resources.RegisterType("act", "sprite\\", PrototypeOf<CActRes>());
    resources.RegisterType("spr", "sprite\\", PrototypeOf<CSprRes>());
    WriteEffectSprite("RankFont", 11);
    WriteEffectSprite("TimeFont", 11);
    WriteEffectSprite("TimeAttack", 1);
    EnterMap(kEntryMap, 2, 2);
    mode->ownRankValue = 5;
    mode->ownRankNumber = 3;
    mode->OnUpdate();
    // The frame before this has loaded what an ordinary frame uses, so later growth comes from the
    // rank and time attack sprites alone.
    const std::size_t plain = resources.CachedCount();
    mode->OnUpdate();
    EXPECT_EQ(resources.CachedCount(), plain) << "no rank outside a rank map";

    // The own character takes the first place: the time since then and the caption, in any
    // map.
    mode->ownRankNumber = 1;
    g_clientState.m_play.firstPlaceMs = clock.Ms32();
    mode->OnUpdate();
    EXPECT_EQ(resources.CachedCount(), plain + 4) << "the time font and the caption outside a rank map";

    // Marks the map as a rank map. The rank font's pair now joins the four resources already
    // counted, 4 + 2 = 6.
    mode->World()->m_mapFlagC = 1;
    mode->OnUpdate();
    EXPECT_EQ(resources.CachedCount(), plain + 6) << "and the rank font in a rank map";
    g_clientState.m_play.firstPlaceMs = 0;
}

TEST_F(GameModeMapEntryTest, ScoreMapsShowTheScoresTheirPacketGives)
{
    std::vector<std::tuple<int, int, int>> digits;
    SScreenOverlayHooks hooks;
    // Replaces the question whether this is a score map, so the ordinary test map counts as one;
    // the digit hook then records positions instead of drawing.
    hooks.scoreBoardMap = [] { return true; };
    hooks.drawRankDigit = [&digits](int x, int y, int digit) { digits.emplace_back(x, y, digit); };
    g_ScreenOverlays.SetHooks(hooks);
    EnterMap(kEntryMap, 2, 2);
    mode->OnUpdate();
    EXPECT_TRUE(digits.empty()) << "a new map has no scores";

    ASSERT_TRUE(host.connection.InjectReceived(ByteWriter().U16(0x02DE).U16(12).U16(3).Data()));
    mode->OnUpdate();
    constexpr int kW = 640;
    // Digits are drawn from the last one leftwards, 32 pixels apart: 12 gives the 2 at x 465 and
    // then the 1 at x 433. The second score, 3, stands 58 pixels lower at the same right edge.
    EXPECT_EQ(digits, (std::vector<std::tuple<int, int, int>> {
                          { kW - 175, 50, 2 }, { kW - 207, 50, 1 }, { kW - 175, 108, 3 } }));
}

// Music switched on again plays the map's music: after "/bgm" off and on, after the settings'
// toggle, and in a map entered while music was off.
TEST_F(GameModeMapEntryTest, MusicSwitchedOnAgainPlaysTheMapsMusic)
{
    constexpr const char* kMapMusic = "bgm\\01.mp3"; // no music table: every map's default piece
    root.WriteFile("bgm/01.mp3", "music");
    CResMgr waves;
    plat::NullAudio* audio = CreateNullAudioSoundMgr(waves);
    ASSERT_NE(audio, nullptr);
    // The message carries only the address of this array, so it has to outlive each call of
    // bgmCommand.
    const std::array<std::string, 3> noArguments {};
    const auto bgmCommand
        = [&] { mode->SendMsg(GMSG_RUN_CHAT_COMMAND, 7, reinterpret_cast<std::intptr_t>(&noArguments)); };
    struct SRow {
        const char* name;
        bool onAtEntry;
        std::function<void()> offAndOn;
    };
    // The first two rows start with music on and switch it twice; the third starts with music off,
    // so a single command must end with it on.
    const SRow rows[] = {
        { "the chat command twice", true,
            [&] {
                bgmCommand();
                bgmCommand();
            } },
        { "the settings' toggle", true,
            [&] {
                g_SoundMgr->SetMusicOn(false);
                mode->SendMsg(GMSG_TOGGLE_BGM);
                g_SoundMgr->SetMusicOn(true);
                mode->SendMsg(GMSG_TOGGLE_BGM);
            } },
        { "on in a map entered with music off", false, [&] { bgmCommand(); } },
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        // Clears the piece of the row before; otherwise the row that enters with music off could
        // not expect an empty name.
        g_SoundMgr->StopBgm();
        g_SoundMgr->SetMusicOn(row.onAtEntry);
        EnterMap(kEntryMap, 2, 2);
        EXPECT_EQ(g_SoundMgr->GetCurrentBgm(), row.onAtEntry ? kMapMusic : "");
        row.offAndOn();
        EXPECT_TRUE(g_SoundMgr->IsMusicOn());
        EXPECT_EQ(g_SoundMgr->GetCurrentBgm(), kMapMusic);
        EXPECT_FALSE(audio->IsMusicFinished()) << "a stream plays";
        mode->OnExit();
        mode.reset();
    }
    // Destroyed before the local resource manager it was made over goes out of scope.
    CSoundMgr::DestroyInstance();
}

// The server's piece plays once; when it has ended the next frame returns to the map's own
// music and forgets that a server piece played.
TEST_F(GameModeMapEntryTest, TheMapsMusicReturnsWhenTheServersPieceEnds)
{
    root.WriteFile("bgm/01.mp3", "music");
    root.WriteFile("bgm/theme01.mp3", "music");
    CResMgr waves;
    plat::NullAudio* audio = CreateNullAudioSoundMgr(waves);
    ASSERT_NE(audio, nullptr);
    EnterMap(kEntryMap, 2, 2);
    // The piece's name travels without folder or extension in a fixed field of 24 bytes; the
    // expected path shows that "bgm\\" and ".mp3" are added on this side.
    ASSERT_TRUE(host.connection.InjectReceived(ByteWriter().U16(0x07FE).Fixed("theme01", 24).Data()));
    mode->OnUpdate();
    EXPECT_EQ(g_SoundMgr->GetCurrentBgm(), "bgm\\theme01.mp3");
    mode->OnUpdate();
    EXPECT_EQ(g_SoundMgr->GetCurrentBgm(), "bgm\\theme01.mp3") << "the piece still plays";
    // Reports the end of the stream by hand, so the test need not wait. Only the frame after it
    // may change the piece.
    audio->EndMusic();
    mode->OnUpdate();
    EXPECT_EQ(g_SoundMgr->GetCurrentBgm(), "bgm\\01.mp3");
    EXPECT_FALSE(g_SoundMgr->IsOneShotMusic());
    CSoundMgr::DestroyInstance();
}

// The own character made at entry starts its status effects itself: the map type the server
// sends after the entry leaves them running.
TEST_F(GameModeMapEntryTest, TheMapTypeAfterTheEntryLeavesTheStatusEffects)
{
    int restarts = 0;
    const SActorStepHooks saved = ActorStepHooks();
    SActorStepHooks hooks = saved;
    hooks.restartOwnStatusEffects = [&restarts](CGameActor&) { ++restarts; };
    SetActorStepHooks(hooks);
    EnterMap(kEntryMap, 2, 2);
    EXPECT_TRUE(g_clientState.m_mapEntered);
    ASSERT_TRUE(host.connection.InjectReceived(ByteWriter().U16(0x01D6).U16(0).Data()));
    mode->OnUpdate();
    // Put back before the counter goes out of scope, because the replaced hook holds a reference
    // to it.
    SetActorStepHooks(saved);
    EXPECT_EQ(restarts, 0);
}

TEST_F(GameModeMapEntryTest, TimedSoundsOfAnActorSoundFromItsPlace)
{
    plat::NullAudio* audio = StartSoundWith("bell.wav");
    ASSERT_NE(audio, nullptr);
    EnterMap(kEntryMap, 2, 2);
    CRecordingGameActor* near = AddStandingActor(70, 2, 2);
    CRecordingGameActor* far = AddStandingActor(71, 2, 2);
    // Offsets of 60 and 80 on the two ground axes give a distance of 100, as 60² + 80² = 100². The
    // other actor stands 300 away along one axis.
    near->m_pos = { player->m_pos[0] + 60.0f, player->m_pos[1], player->m_pos[2] + 80.0f }; // 100 away
    far->m_pos = { player->m_pos[0] + 300.0f, player->m_pos[1], player->m_pos[2] };
    for (const std::uint32_t id : { 70u, 71u }) {
        STimedSound sound { "bell.wav", id, 1000, {} };
        // A delay of 0 from the current time makes both sounds due at once, so distance alone
        // decides which of them is heard.
        sound.nextPlay.Start(clock.Ms32(), 0);
        mode->TimedSounds().push_back(sound);
    }
    mode->PlayTimedSounds();
    const std::vector<plat::NullAudio::Played> played = audio->SamplesPlayed();
    ASSERT_EQ(played.size(), 1u) << "the far one is out of hearing";
    EXPECT_EQ(played[0].volume, 40) << "attenuated as 40 / 100 of the volume";
    CSoundMgr::DestroyInstance();
}

// A change of the own fight rank sounds at the own character, the listener, wherever on the map
// it stands: far from the map's centre too.
TEST_F(GameModeMapEntryTest, TheOwnRankChangeSoundsAtTheOwnCharacterFarFromTheMapsCentre)
{
    plat::NullAudio* audio = StartSoundWith("effect/number_change.wav");
    ASSERT_NE(audio, nullptr);
    // 120 cells wide: the own cell is 55 cells, 275 world units, off the centre.
    const std::string row(120, '.');
    // A cell is 5 units wide: (115 - 60) * 5 = 275. A sound measured from the map's centre would
    // be weakened or lost at that distance, so full volume shows that the listener is the
    // character.
    EnterMap({ row, row, row, row }, 115, 2);
    mode->World()->m_mapFlagC = 1;
    mode->ownRankNumber = 12;
    ASSERT_TRUE(host.connection.InjectReceived(ByteWriter().U16(0x019A).U32(kMapFixtureOwnId).I32(7).I32(500).Data()));
    // Handles the packet without running a whole frame, so the one sample recorded belongs to the
    // rank change.
    mode->ProcessPackets();
    EXPECT_EQ(mode->ownRankNumber, 7);
    const std::vector<plat::NullAudio::Played> played = audio->SamplesPlayed();
    ASSERT_EQ(played.size(), 1u);
    EXPECT_EQ(played[0].volume, 100) << "at full volume";
    CSoundMgr::DestroyInstance();
}

TEST_F(GameModeMapEntryTest, EnteringAMapForgetsTheOwnCompanionsUntilTheServerNamesThemAgain)
{
    // Ids, flags and status values are all set to something other than their cleared state, so
    // each check below can hold only if the entry has reset that field.
    g_clientState.m_homun.m_id = 71;
    g_clientState.m_merc.m_id = 72;
    g_clientState.m_hasHomun = true;
    g_clientState.m_hasMerc = true;
    g_clientState.m_homunStatus.fill(5);
    EnterMap(kEntryMap, 2, 2);
    EXPECT_FALSE(g_clientState.IsOwnUnitType8Id(71));
    EXPECT_FALSE(g_clientState.IsOwnUnitType9Id(72));
    EXPECT_EQ(g_clientState.CompanionId(0), -1);
    EXPECT_FALSE(g_clientState.m_hasHomun);
    EXPECT_FALSE(g_clientState.m_hasMerc);
    EXPECT_EQ(g_clientState.m_homunStatus, (std::array<int, 6> {}));
}
