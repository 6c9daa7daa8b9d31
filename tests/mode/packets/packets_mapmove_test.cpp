/*
 * Checks what the game mode does when the server moves the player on the same connection, names
 * the kind or type of the map, or picks the music. A move to the current map rebuilds the world in
 * place, one to another map asks the mode manager for a new world, and a name that is no plain
 * file name ends in the failed move. The map type then sets flags on the world and effect settings
 * in the client state, using the property manager that the fixture creates. The packets are built
 * as bytes and mostly delivered through the pump, while the replay test calls the handler itself.
 */
#include "actorworldpacketfixture.h"
#include "support/nullaudiosound.h"
#include "appbase/soundmgr.h"
#include "appmode/modehooks.h"
#include "gamedata/msgstringtable.h"
#include "mode/packets/packetview.h"
#include "net/replaymgr.h"
#include "platform/audio_null.h"
#include "resource/resmgr.h"
#include "state/mappropertymgr.h"
#include "support/bytewriter.h"
#include "support/tempinstallroot.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// The layout is the id, 16 name bytes, then x and y as signed 16-bit values. It carries no address
// or port, since the connection stays.
std::vector<std::uint8_t> MapMoveChange(std::string_view fileName, std::int16_t x = 7, std::int16_t y = 9)
{
    return ByteWriter().U16(0x0091).Fixed(fileName, 16).I16(x).I16(y).Data();
}

class MapMovePacketsTest : public ActorWorldPacketFixture {
protected:
    void SetUp() override
    {
        ActorWorldPacketFixture::SetUp();
        // The current map decides the branch a move takes: alpha01.gat is a move within the map
        // and any other valid name is a change of map.
        std::strcpy(g_clientState.m_mapName.data(), "alpha01");
        ASSERT_TRUE(CMapPropertyMgr::CreateInstance());
        CReplayMgr::CreateInstance();
    }
    void TearDown() override
    {
        // The managers are global instances, destroyed in the reverse order of their creation. The
        // client state is global too and is cleared field by field.
        CReplayMgr::DestroyInstance();
        CMapPropertyMgr::DestroyInstance();
        g_clientState.m_mapName.fill('\0');
        g_clientState.m_mapSession = SMapSessionValues {};
        g_clientState.m_posX = g_clientState.m_posY = 0;
        g_clientState.m_mapNumber = 0;
        g_clientState.m_cmdMinEffect = 0;
        g_clientState.m_mapEntered = false;
        ActorWorldPacketFixture::TearDown();
    }
    std::string MapName() const { return g_clientState.m_mapName.data(); }
};

TEST_F(MapMovePacketsTest, TheSameMapRebuildsTheWorldAndAnotherSwitchesTheMode)
{
    // Id 200 is added twice and id 4 once, so the check can tell the removal of one entry from the
    // removal of every entry with that id or of the whole list.
    for (int i = 0; i < 2; ++i) {
        g_ownStatusList.Add(200, 0, 0, 1000, 0);
    }
    g_ownStatusList.Add(4, 0, 0, 1000, 0);
    mode->OnRecvQuestMark(kActorWorldStrangerId, 1, 2, 3, 4);
    mode->NameCards().SetName(kActorWorldStrangerId, "stranger");
    mode->ownRankNumber = 1;
    mode->ownRankValue = 9;

    // A static can be used by the hook without a capture. It keeps its value between runs of the
    // test, hence the separate reset to 0.
    static int s_musicFades;
    s_musicFades = 0;
    const SModeHooks savedModeHooks = ModeHooks();
    SModeHooks modeHooks = savedModeHooks;
    modeHooks.fadeInMusic = [] { ++s_musicFades; };
    SetModeHooks(modeHooks);
    host.log.clear();
    // The negative y checks that the cell is read as signed: -3 must not arrive as 65533.
    Deliver(MapMoveChange("alpha01.gat", 12, -3));
    // The move fades out to black and its music to silence; the next drawn frame fades both in.
    mode->DrawFadeIn();
    // The saved hooks go back before the first check, so a failed ASSERT further down cannot leave
    // the counting hook installed.
    SetModeHooks(savedModeHooks);
    EXPECT_EQ(s_musicFades, 1);
    EXPECT_EQ(host.Count("send 7D 00"), 1) << "the server waits for the map-loaded notice";
    EXPECT_TRUE(mode->World()->Actors().empty()) << "every actor goes with the rebuild";
    EXPECT_FALSE(mode->NameCards().HasCard(kActorWorldStrangerId)) << "the names go with the actors";
    // The player is kept apart from the actor list, which is empty at this point, and exists again
    // right after the rebuild.
    EXPECT_NE(mode->World()->Player(), nullptr);
    EXPECT_TRUE(mode->QuestMarks().empty());
    EXPECT_EQ(mode->ownRankNumber, 0) << "the own fight rank goes with the own character";
    EXPECT_EQ(mode->ownRankValue, 0);
    EXPECT_EQ(modeMgr.GetNextWorldName(), "");
    EXPECT_EQ(g_clientState.m_posX, 12) << "the entry cell is the own character's cell";
    EXPECT_EQ(g_clientState.m_posY, -3);
    // Only the first listed status of the map-change ids goes.
    ASSERT_EQ(g_ownStatusList.Entries().size(), 2u);
    EXPECT_EQ(g_ownStatusList.Entries()[0].id, 200u);
    EXPECT_EQ(g_ownStatusList.Entries()[1].id, 4u);

    host.log.clear();
    Deliver(MapMoveChange("beta02.gat"));
    EXPECT_EQ(MapName(), "beta02");
    EXPECT_EQ(modeMgr.GetNextModeType(), CModeMgr::kGameMode);
    // The world is asked for by its own file: the base name is kept and .gat is replaced by .rsw.
    EXPECT_EQ(modeMgr.GetNextWorldName(), "beta02.rsw");
    EXPECT_EQ(host.Count("wait " + std::string(GetMsgString(121))), 1);
    EXPECT_EQ(host.Count("modal result 168"), 1);
    // The status list is global and the fixture's own TearDown does not clear it, so the two
    // entries left are removed here.
    g_ownStatusList.Clear();
}

TEST_F(MapMovePacketsTest, MapNamesThatAreNoPlainFileNameTakeTheFailedMovePath)
{
    // The names are a path to the parent folder, one too short to hold an extension, one with a
    // folder, and an extension with nothing before it. Each must leave the current map name alone.
    for (const char* name : { "..\\x.gat", "ab", "a/b.gat", ".gat" }) {
        host.log.clear();
        Deliver(MapMoveChange(name));
        EXPECT_EQ(MapName(), "alpha01") << name;
        EXPECT_EQ(modeMgr.GetNextWorldName(), "login.rsw") << name; // the failed move goes back to the login
        EXPECT_EQ(host.Count("box 메시지 280x120 " + std::string(GetMsgString(1))), 1) << name;
    }
    // Sixteen bytes without a zero are the whole name.
    Deliver(MapMoveChange("abcdefghijkl.gat"));
    EXPECT_EQ(MapName(), "abcdefghijkl");
}

TEST_F(MapMovePacketsTest, AMapChangeSuspendsAReplayThatRecordsOrPlays)
{
    struct Case {
        int before;
        int after;
        bool recordWindowGoes;
    };
    // A suspended state belongs to each running one, so that the replay can later go on as what it
    // was. Window 198 is deleted only when a recording is suspended.
    for (const Case& c : { Case { CReplayMgr::kRecording, CReplayMgr::kRecordingSuspended, true },
             Case { CReplayMgr::kPlaying, CReplayMgr::kPlayingSuspended, false } }) {
        host.log.clear();
        g_ReplayMgr->SetMode(c.before);
        // The first pass ends on beta02. Without this reset the second pass would be a move within
        // the map, which suspends nothing.
        std::strcpy(g_clientState.m_mapName.data(), "alpha01");
        // During playback the replay feeds the handlers itself. The new map's entry resumes it.
        const std::vector<std::uint8_t> packet = MapMoveChange("beta02.gat");
        mode->OnRecvMapChange(CPacketView(packet));
        EXPECT_EQ(g_ReplayMgr->GetMode(), c.after);
        EXPECT_EQ(host.Count("delete 198"), c.recordWindowGoes ? 1 : 0);
    }
    // A move within the map is an entry at once: the recording goes on.
    g_ReplayMgr->SetMode(CReplayMgr::kRecording);
    std::strcpy(g_clientState.m_mapName.data(), "alpha01");
    const std::vector<std::uint8_t> same = MapMoveChange("alpha01.gat");
    mode->OnRecvMapChange(CPacketView(same));
    EXPECT_EQ(g_ReplayMgr->GetMode(), CReplayMgr::kRecording);
    // The replay is set back to idle before the fixture destroys its manager.
    g_ReplayMgr->SetMode(CReplayMgr::kIdle);
}

TEST_F(MapMovePacketsTest, MapKindsAndTypesSetTheWorldFlagsFromTheReducedEffectsDefault)
{
    struct Case {
        std::uint16_t id;
        std::uint16_t value;
        std::uint32_t fight;
        std::uint32_t emblem;
        std::uint32_t flagB;
        std::uint32_t fight2;
        int reduced;
        int fightMap;
    };
    // The packet id matters as well as the value: value 5 sets the fight flag under both ids, but
    // fightMap only under 0x01D6. The emblem flag and the reduced effects go together in this
    // table, and a value without a meaning of its own clears everything.
    const Case cases[] = {
        { 0x0199, 1, 1, 0, 0, 0, 0, 0 },
        { 0x0199, 2, 0, 0, 0, 1, 0, 0 },
        { 0x0199, 3, 0, 1, 0, 0, 1, 0 },
        { 0x0199, 4, 0, 0, 0, 0, 0, 0 },
        { 0x0199, 5, 1, 0, 0, 0, 0, 0 },
        { 0x0199, 9, 0, 0, 0, 0, 0, 0 },
        { 0x01D6, 5, 1, 0, 0, 0, 0, 1 },
        { 0x01D6, 6, 1, 0, 0, 0, 0, 1 },
        { 0x01D6, 8, 0, 1, 0, 0, 1, 0 },
        { 0x01D6, 18, 0, 1, 0, 0, 1, 0 },
        { 0x01D6, 19, 1, 0, 1, 0, 0, 0 },
        { 0x01D6, 12, 0, 0, 0, 0, 0, 0 },
        { 0x01D6, 0xFFFF, 0, 0, 0, 0, 0, 0 },
    };
    for (const Case& c : cases) {
        // Each row gets a new world, so a flag set by an earlier row cannot pass for a result. The
        // mode takes ownership; the raw pointer stays valid until the next SetWorld.
        auto world = std::make_unique<CWorld>();
        CWorld* fresh = world.get();
        mode->SetWorld(std::move(world));
        mode->fightMap = 0;
        g_clientState.m_mapSession.alternateEffect = 1; // reset to the default (0) first
        host.log.clear();
        Deliver(ByteWriter().U16(c.id).U16(c.value).Data());
        const std::string where = std::to_string(c.id) + " " + std::to_string(c.value);
        EXPECT_EQ(fresh->m_mapFlagC, c.fight) << where;
        EXPECT_EQ(fresh->m_mapFlagA, c.emblem) << where;
        EXPECT_EQ(fresh->m_mapFlagB, c.flagB) << where;
        EXPECT_EQ(fresh->m_mapFlagD, c.fight2) << where;
        EXPECT_EQ(g_clientState.m_mapSession.alternateEffect, c.reduced) << where;
        EXPECT_EQ(mode->fightMap, c.fightMap) << where;
        // The comparison gives 0 or 1, which is also the expected count: only kind 4 under 0x0199
        // prints the notice.
        EXPECT_EQ(host.Count("chat 9B9BFF kind 0 " + std::string(GetMsgString(855))), c.id == 0x0199 && c.value == 4)
            << where;
    }
    // The last row sent 0xFFFF, which reads as -1 in a signed 16-bit value.
    EXPECT_EQ(g_clientState.m_mapNumber, -1) << "the map type is kept signed";

    // Property 9 of the type makes an emblem map, property 15 reduces the effects.
    g_MapPropertyMgr->ApplyMapPropertyFlags(30, 1u << 2);
    Deliver(ByteWriter().U16(0x01D6).U16(30).Data());
    EXPECT_EQ(mode->World()->m_mapFlagA, 1u);
    g_MapPropertyMgr->ApplyMapPropertyFlags(31, 1u << 3);
    Deliver(ByteWriter().U16(0x01D6).U16(31).Data());
    EXPECT_EQ(g_clientState.m_mapSession.alternateEffect, 1);
}

TEST_F(MapMovePacketsTest, AMapTypeBeforeTheMapIsEnteredRestartsTheOwnStatusEffects)
{
    int restarts = 0;
    SActorStepHooks hooks = ActorStepHooks();
    hooks.restartOwnStatusEffects = [&restarts](CGameActor&) { ++restarts; };
    SetActorStepHooks(hooks);
    Deliver(ByteWriter().U16(0x01D6).U16(0).Data());
    EXPECT_EQ(restarts, 1);
    // Once the map is entered, the same packet must leave the running effects alone, so the count
    // stays at 1.
    g_clientState.m_mapEntered = true;
    Deliver(ByteWriter().U16(0x01D6).U16(0).Data());
    EXPECT_EQ(restarts, 1);
    // A move within the map rebuilds the own character: its next map type starts them again.
    Deliver(MapMoveChange("alpha01.gat"));
    Deliver(ByteWriter().U16(0x01D6).U16(0).Data());
    EXPECT_EQ(restarts, 2);
}

TEST_F(MapMovePacketsTest, TheServersMusicPlaysOnceFromTheMusicFolder)
{
    TempInstallRoot root;
    root.WriteFile("bgm/theme01.mp3", "music");
    // The resource manager is handed to the sound manager and is declared in this scope, so the
    // sound manager is destroyed at the end of the test, before it goes.
    CResMgr waves;
    plat::NullAudio* audio = CreateNullAudioSoundMgr(waves);
    ASSERT_NE(audio, nullptr);
    const auto bgm = [](std::string_view name) { return ByteWriter().U16(0x07FE).Fixed(name, 24).Data(); };

    Deliver(bgm("theme01"));
    // The packet holds only the bare name; the handler adds the folder and the extension.
    EXPECT_EQ(g_SoundMgr->GetCurrentBgm(), "bgm\\theme01.mp3");
    EXPECT_EQ(audio->MusicStarts(), 1);
    EXPECT_EQ(audio->MusicLoopCount(), 1);
    EXPECT_TRUE(g_SoundMgr->IsOneShotMusic());

    // The flag is cleared by hand so that a refused request which still set it would be noticed.
    g_SoundMgr->SetOneShotMusic(false);
    Deliver(bgm("..\\x"));
    Deliver(bgm(""));
    g_SoundMgr->SetMusicOn(false);
    Deliver(bgm("theme02"));
    // The count is still 1 after three more packets: a name with a path, an empty name, and a
    // plain name while the music is off.
    EXPECT_EQ(audio->MusicStarts(), 1);
    EXPECT_FALSE(g_SoundMgr->IsOneShotMusic());
    CSoundMgr::DestroyInstance();
}

} // namespace
