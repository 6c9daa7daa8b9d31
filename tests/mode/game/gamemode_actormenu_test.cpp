/*
 * Opens the right-click menu on another player, a companion or an NPC-like actor and compares the
 * entry numbers that the game mode collects. SetUp arranges the conditions under which
 * OpenActorMenu builds a menu, and each test then changes one of them. Open clears the logs,
 * builds the menu once and returns its entries, while the host callback writes window 18's
 * messages into menuLog. Much of the state is global, such as the mouse, the client state, the
 * hooks and the privileged ids, so TearDown has to put it back.
 */
#include "gamemodemapfixture.h"

#include "actor/actorviewof.h"
#include "appbase/clientinfo.h"
#include "appmode/modemsg.h"
#include "gamedata/formatmsg.h"
#include "gamedata/guildinfo.h"
#include "mode/game/gamemodehooks.h"
#include "platform/virtualkey.h"
#include "platform/windowmessage.h"
#include "state/clientstatehooks.h"
#include "state/prohibitionlogentry.h"
#include "support/bytewriter.h"
#include "support/errorboxrecorder.h"
#include "support/ownunits.h"
#include "world/actorpicknode.h"
#include "world/world.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr std::uint32_t kMenuPlayerId = 3001;
constexpr int kMenuPlayerJob = 4;

const std::vector<std::string_view> kMenuMap = {
    "......",
    "......",
    "......",
};

// Kept at file level because MenuTestKeyHeld is a free function and has no fixture to read from.
std::set<int> s_menuKeysDown;
// The world the client state looks actors up in, as the program's look-up finds the game mode's.
const CWorld* s_menuWorld = nullptr;

// Gives no value when no world is set or the id is not in it, so a look-up outside a running test
// finds nobody.
std::optional<SActorView> MenuWorldActor(int aid)
{
    const CGameObject* actor = s_menuWorld ? s_menuWorld->GetGameActorByAID(static_cast<std::uint32_t>(aid)) : nullptr;
    return actor ? std::optional(ActorViewOf(*actor)) : std::nullopt;
}

bool MenuTestKeyHeld(int virtualKey)
{
    return s_menuKeysDown.contains(virtualKey);
}

// The game mode with another player at (3, 1), its name card, the mouse at (100, 80) with the
// right button just released there, and window 18's messages recorded as "add <text>", "line"
// and "end".
class GameModeActorMenuTest : public GameModeMapFixture {
protected:
    void SetUp() override
    {
        GameModeMapFixture::SetUp();
        s_menuKeysDown.clear();
        EnterMap(kMenuMap, 1, 1);
        mode->keyHeld = &MenuTestKeyHeld;
        target = AddStandingActor(kMenuPlayerId, 3, 1);
        s_menuWorld = mode->World();
        // Takes the hooks in force, changes one and writes them back, so the others the fixture
        // may have set stay as they are.
        SClientStateHooks stateHooks = ClientStateHooks();
        stateHooks.findActor = &MenuWorldActor;
        SetClientStateHooks(stateHooks);
        mode->NameCards().SetName(kMenuPlayerId, "alice");
        // For message 31 value1 is a pointer to the entry's text; it is copied into a string
        // during the call, so the log does not depend on how long that text lives.
        host.onWindowMsg = [this](int id, int message, std::intptr_t value1, std::intptr_t, std::intptr_t, std::intptr_t) {
            if (id != 18) {
                return;
            }
            if (message == 31) {
                menuLog.push_back(std::string("add ") + reinterpret_cast<const char*>(value1));
            } else {
                menuLog.push_back(message == 72 ? "line" : message == 30 ? "end" : "?");
            }
        };
        g_mouse.OnMessage(nullptr, plat::WM_MOUSEMOVE, 0, plat::MakeLParam(100, 80));
        RightRelease();
        // The press position has to equal the cursor position. With 99 instead of 100 the menu
        // stays closed, as the gate test shows.
        mode->rightPressX = 100;
        mode->rightPressY = 80;
        pick.objectId = static_cast<std::int32_t>(kMenuPlayerId);
        pick.classId = kMenuPlayerJob;
        pick.kind = 0;
    }
    // The world pointer and the look-up hook are dropped before the base class takes its own state
    // down, so neither can lead to a world that is gone.
    void TearDown() override
    {
        s_menuKeysDown.clear();
        SetPrivileged(false);
        g_clientState.m_refuseInvitations = 0;
        g_clientState.m_isPartyLeader = 0;
        g_clientState.m_partyList.clear();
        SetOwnUnits(-1, -1, -1, -1);
        SetGameModeHooks({});
        SClientStateHooks stateHooks = ClientStateHooks();
        stateHooks.findActor = nullptr;
        SetClientStateHooks(stateHooks);
        s_menuWorld = nullptr;
        GameModeMapFixture::TearDown();
    }
    // Each button message gets its own Update, so the mouse state passes through pressed to
    // released. The release lasts until the next Update; a test that calls Update again has to
    // call this again before it opens a menu.
    void RightRelease()
    {
        g_mouse.OnMessage(nullptr, plat::WM_RBUTTONDOWN, 0, plat::MakeLParam(100, 80));
        g_mouse.Update();
        g_mouse.OnMessage(nullptr, plat::WM_RBUTTONUP, 0, plat::MakeLParam(100, 80));
        g_mouse.Update();
    }
    // Makes the own account privileged by listing its id, or ordinary by leaving the list empty.
    // The list is cleared first, so repeated calls do not pile up copies.
    static void SetPrivileged(bool on)
    {
        auto& ids = const_cast<SClientInfo&>(GetClientInfo()).privilegedAids;
        ids.clear();
        if (on) {
            ids.push_back(kMapFixtureOwnId);
        }
    }
    // The menu kinds and the window calls of one build.
    std::vector<std::int32_t> Open()
    {
        // Everything an earlier build left is removed first, so an empty result means that this
        // call added no entry.
        menuLog.clear();
        host.log.clear();
        mode->menuEntries.clear();
        mode->OpenActorMenu(&pick, false);
        return mode->menuEntries;
    }
    CRecordingGameActor* target = nullptr;
    SPickRecord pick;
    std::vector<std::string> menuLog;
};

// Closes one gate at a time and opens it again before the next, so each empty menu has a single
// cause. The order matters towards the end: the name card is removed and not put back, and the own
// character is tried last.
TEST_F(GameModeActorMenuTest, GatesKeepTheMenuClosed)
{
    mode->OpenActorMenu(&pick, true);
    EXPECT_TRUE(mode->menuEntries.empty()) << "suppressed";
    mode->OpenActorMenu(nullptr, false);
    EXPECT_TRUE(mode->menuEntries.empty()) << "no pick";
    for (const int key : { plat::VK_SHIFT, plat::VK_MENU }) {
        s_menuKeysDown = { key };
        EXPECT_TRUE(Open().empty()) << key;
    }
    s_menuKeysDown.clear();
    mode->rightPressX = 99;
    EXPECT_TRUE(Open().empty()) << "the cursor moved since the click";
    mode->rightPressX = 100;
    g_mouse.Update(); // the release is over
    EXPECT_TRUE(Open().empty()) << "no release in this frame";
    // The Update above ended the release, so without a new one the following checks would pass for
    // the wrong reason.
    RightRelease();
    pick.classId = 1002;
    EXPECT_TRUE(Open().empty()) << "a monster for an ordinary account";
    pick.classId = kMenuPlayerJob;
    mode->NameCards().RemoveCard(kMenuPlayerId);
    EXPECT_TRUE(Open().empty()) << "no name card";
    EXPECT_FALSE(mode->NameCards().HasCard(kMenuPlayerId)) << "a closed gate makes no card";
    pick.objectId = static_cast<std::int32_t>(kMapFixtureOwnId);
    EXPECT_TRUE(Open().empty()) << "the own character";
    EXPECT_FALSE(mode->NameCards().HasCard(kMapFixtureOwnId));
    SetGameModeHooks({});
}

TEST_F(GameModeActorMenuTest, OwnCompanionsGetTheirOwnMenus)
{
    // The pick class and the object type as the drawing files them: a pet (object type 7) is
    // picked with class 3.
    struct SCompanionRow {
        const char* what;
        std::size_t unit;
        int kind;
        std::uint8_t objectType;
        std::vector<std::int32_t> entries;
    };
    const SCompanionRow rows[] = {
        { "homunculus", 1, 4, 8, { 37, 38, 39 } },
        { "mercenary", 2, 4, 9, { 40, 41 } },
        { "pet", 0, 3, 7, { 33, 29, 30, 32, 31 } },
    };
    pick.classId = 6001;
    for (const SCompanionRow& row : rows) {
        // Clears all four unit ids before one is set, so that only the row's slot names the target
        // as an own unit and the row before has no effect.
        SetOwnUnits(-1, -1, -1, -1);
        SetOwnUnit(row.unit, static_cast<int>(kMenuPlayerId));
        pick.kind = row.kind;
        target->m_objectType = row.objectType;
        EXPECT_EQ(Open(), row.entries) << row.what;
        EXPECT_EQ(mode->menuTargetId, kMenuPlayerId) << row.what;
        // The window is moved as the last step of the build, to one pixel right of and below the
        // cursor at (100, 80).
        EXPECT_EQ(host.log.back(), "move 18 101 81") << row.what;
    }
}

TEST_F(GameModeActorMenuTest, APlayersEntriesFollowItsStateAndTheOwnAccount)
{
    EXPECT_EQ(Open(), (std::vector<std::int32_t> { 42, 4, 20, 10, 58, 12 }));
    // Six entries, three lines and the end make ten messages: entries 42 and 4, a line, entries
    // 20, 10 and 58, a line, entry 12, a line and the end.
    ASSERT_EQ(menuLog.size(), 10u);
    EXPECT_EQ(menuLog[2], "line");
    EXPECT_EQ(menuLog[6], "line");
    EXPECT_EQ(menuLog[8], "line");
    EXPECT_EQ(menuLog[9], "end");
    EXPECT_NE(std::find(host.log.begin(), host.log.end(), "make 18"), host.log.end());

    // Option bit 1 on the own character removes the equipment and trade entries.
    player->m_option = 0x2;
    EXPECT_EQ(Open(), (std::vector<std::int32_t> { 20, 10, 58, 12 }));
    player->m_option = 0;
    // Leading a party: the invitation unless the target is a member already. The switch that
    // refuses invitations to the own character is no party state.
    g_clientState.m_refuseInvitations = 1;
    EXPECT_EQ(Open(), (std::vector<std::int32_t> { 42, 4, 20, 10, 58, 12 }));
    g_clientState.m_isPartyLeader = 1;
    // Entry 5, the invitation, comes directly after 4.
    EXPECT_EQ(Open(), (std::vector<std::int32_t> { 42, 4, 5, 20, 10, 58, 12 }));
    SMemberInfo member;
    member.m_name = "alice";
    // Only the name is filled in, and it equals the one on the target's name card; that is enough
    // for the target to count as a member.
    g_clientState.m_partyList.push_back(member);
    EXPECT_EQ(Open(), (std::vector<std::int32_t> { 42, 4, 20, 10, 58, 12 }));
    // A blocked name offers lifting the block.
    SGameModeHooks hooks;
    hooks.isWhisperBlocked = [](std::string_view name) { return name == "alice"; };
    SetGameModeHooks(hooks);
    // Entry 13 takes the place of 12 at the end of the menu.
    EXPECT_EQ(Open().back(), 13);
    // A privileged account gets the administration entries in their places.
    SetPrivileged(true);
    // Entry 28 goes to the front and 44, 23, 24, 35 and 34 to the back. Entry 13 is still there
    // because the hook that blocks the name remains set.
    EXPECT_EQ(Open(), (std::vector<std::int32_t> { 28, 42, 4, 20, 10, 58, 13, 44, 23, 24, 35, 34 }));
    // A vending target gives the single removal entry (and nothing to an ordinary account).
    target->m_stallOpen = 1;
    EXPECT_EQ(Open(), std::vector<std::int32_t> { 65 });
    SetPrivileged(false);
    EXPECT_TRUE(Open().empty());
}

// The id line in a privileged account's menu shows the real name on an ordinary map even when the
// target hides it, and question marks once a packet has made the map a player-fight or emblem map.
TEST_F(GameModeActorMenuTest, AHiddenNameReadsAsQuestionMarksOnAPlayerFightOrEmblemMap)
{
    SetPrivileged(true);
    target->m_nameHidden = 1;
    // Builds a new menu on each call, so it shows the flags as they are at that moment. Without an
    // id line it returns an empty text, which matches none of the expected lines.
    const auto idLine = [this] {
        Open();
        for (const std::string& line : menuLog) {
            if (line.find("(GID)") != std::string::npos) {
                return line;
            }
        }
        return std::string();
    };
    EXPECT_EQ(idLine(), "add Server : 3001 (GID) : alice");
    CWorld& world = *mode->World();
    world.m_mapFlagB = 1;
    EXPECT_EQ(idLine(), "add Server : 3001 (GID) : alice") << "the team-battle flag";
    world.m_mapFlagB = 0;
    // Map kind 1 makes a player-fight map (flag C), map type 8 an emblem map (flag A).
    for (const auto& packet : { ByteWriter().U16(0x0199).U16(1), ByteWriter().U16(0x01D6).U16(8) }) {
        // Both flags are cleared before each packet, so the mask must come from that packet and
        // not from the one before.
        world.m_mapFlagC = world.m_mapFlagA = 0;
        ASSERT_TRUE(host.connection.InjectReceived(packet.Data()));
        mode->ProcessPackets();
        // Six marks stand for the five letters of "alice", so the mask does not give away the
        // length of the name.
        EXPECT_EQ(idLine(), "add Server : 3001 (GID) : ??????");
    }
}

TEST_F(GameModeActorMenuTest, AnNpcLikeTargetGivesNoMenu)
{
    for (const int objectType : { 1, 6, 12 }) {
        target->m_objectType = objectType;
        EXPECT_TRUE(Open().empty()) << objectType;
    }
    // The same target with object type 0 does get a menu, which shows that the type alone closed
    // it in the loop.
    target->m_objectType = 0;
    EXPECT_FALSE(Open().empty());
}

TEST_F(GameModeActorMenuTest, TheChatBanRecordCountsTheLoggedBansOfThisServer)
{
    SClientStateHooks hooks;
    // Links account id 3001 to character id 77, the id under which the bans below are logged.
    hooks.findActor = [](int aid) {
        return aid == static_cast<int>(kMenuPlayerId) ? std::optional(SActorView { aid, 77 }) : std::nullopt;
    };
    SetClientStateHooks(hooks);
    g_clientState.m_worldName = "Iris";
    const auto ban = [](int charId, const char* server) {
        ProhibitionLogEntry entry;
        entry.charId = charId;
        entry.SetNames("alice", server);
        return entry;
    };
    // Only the first two entries count: the third is from another server and the fourth belongs to
    // character 78. Message 713 is therefore expected with the number 2.
    g_clientState.m_prohibitionLog = { ban(77, "Iris"), ban(77, "Iris"), ban(77, "Other"), ban(78, "Iris") };
    SetPrivileged(true);
    Open();
    EXPECT_NE(std::find(menuLog.begin(), menuLog.end(), "add " + FormatMsg(713, 2)), menuLog.end());
    g_clientState.m_prohibitionLog.clear();
    g_clientState.m_worldName.clear();
    SetClientStateHooks({});
}

// The ban goes to the server and into the list; a log file that cannot be written says so.
TEST_F(GameModeActorMenuTest, AChatBanTheLogCannotStoreNamesTheLogFile)
{
    SClientStateHooks hooks;
    hooks.findActor = [](int aid) {
        return aid == static_cast<int>(kMenuPlayerId) ? std::optional(SActorView { aid, 77 }) : std::nullopt;
    };
    SetClientStateHooks(hooks);
    // A folder with the log's name stands where the file should go, so it cannot be opened for
    // writing.
    root.MakeFolder("ProhibitionLog.gd");
    ErrorBoxRecorder boxes;
    // No menu is opened in this test, so the target that the ban refers to is set by hand.
    mode->menuTargetId = kMenuPlayerId;
    mode->SendMsg(GMSG_CHAT_BAN_INCREASE, 30);
    EXPECT_EQ(boxes.Boxes(), std::vector<std::string> { "ProhibitionLog.gd" });
    // The entry stays in the list in memory although the file could not be written. Its character
    // id 77 comes from the look-up hook.
    ASSERT_EQ(g_clientState.m_prohibitionLog.size(), 1u);
    EXPECT_EQ(g_clientState.m_prohibitionLog[0].charId, 77);
    g_clientState.m_prohibitionLog.clear();
    SetClientStateHooks({});
}

} // namespace
