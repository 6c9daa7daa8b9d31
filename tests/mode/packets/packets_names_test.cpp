/*
 * Delivers packets that carry character, party, guild, pet and friend names and checks each place
 * that keeps or shows them. Free functions are installed as client state hooks and append to one
 * global list, while chat lines come from the host log of the base fixture. The name dictionary,
 * guild data and client state are global, so SetUp and TearDown must put them back or one test
 * would change the next. Within a test, state is kept from packet to packet, and several checks
 * depend on that order.
 */
#include "actorworldpacketfixture.h"
#include "gamedata/formatmsg.h"
#include "gamedata/guildinfo.h"
#include "gamedata/mannerwords.h"
#include "gamedata/msgstringtable.h"
#include "gamedata/playernamedictionary.h"
#include "mode/game/handlerwindows.h"
#include "state/clientstatehooks.h"
#include "support/bytewriter.h"
#include "ui/window/uiwindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

namespace {

// The two ids differ so that swapping account and character would show, as in the expected call
// "mode msg 176 2000077 150001".
constexpr std::uint32_t kNamesCharId = 150001;
constexpr std::uint32_t kNamesFriendAid = 2000077;

// Global because the free functions used as hooks have no fixture to write to. SetUp empties it,
// and a test clears it again before a second step.
std::vector<std::string> g_namesCalls;

void NamesRecordModeMsg(int message, int value1, int value2)
{
    g_namesCalls.push_back(
        "mode msg " + std::to_string(message) + " " + std::to_string(value1) + " " + std::to_string(value2));
}

// Reports a chat window in every test of this fixture, so the text sent to it can be recorded.
bool NamesHasChatWnd()
{
    return true;
}

void NamesChatWndText(int message, std::string_view text)
{
    g_namesCalls.push_back("chat wnd " + std::to_string(message) + " " + std::string(text));
}

void NamesManagerText(int message, std::string_view text)
{
    g_namesCalls.push_back("manager " + std::to_string(message) + " " + std::string(text));
}

void NamesInvalidate(int windowId)
{
    g_namesCalls.push_back("invalidate " + std::to_string(windowId));
}

// A pet information window as the handlers see it: the name control's text.
class NamesPetWindow final : public UIWindow, public IPetNameDisplay {
public:
    void SetPetName(std::string_view name) override { shown = name; }
    // Starts empty, so a name found here must have come through SetPetName.
    std::string shown;
};

class NamePacketsTest : public ActorWorldPacketFixture {
protected:
    void SetUp() override
    {
        ActorWorldPacketFixture::SetUp();
        ASSERT_TRUE(CPlayerNameDictionary::CreateInstance());
        // Copies the current hooks and changes five of them, so that whatever else is installed
        // stays in force.
        SClientStateHooks hooks = ClientStateHooks();
        hooks.sendCurrentModeMsg = &NamesRecordModeMsg;
        hooks.hasChatWnd = &NamesHasChatWnd;
        hooks.sendChatWndTextMsg = &NamesChatWndText;
        hooks.sendWindowMgrTextMsg = &NamesManagerText;
        hooks.invalidateWindow = &NamesInvalidate;
        SetClientStateHooks(hooks);
        g_namesCalls.clear();
        g_GuildInfo = CGuildInfo {};
    }
    // Undoes SetUp and the values the tests leave in global state. The hooks are cleared first, so
    // the cleanup below no longer reaches the recorders, and the base fixture goes last because it
    // was set up first.
    void TearDown() override
    {
        SClientStateHooks hooks = ClientStateHooks();
        hooks.sendCurrentModeMsg = nullptr;
        hooks.hasChatWnd = nullptr;
        hooks.sendChatWndTextMsg = nullptr;
        hooks.sendWindowMgrTextMsg = nullptr;
        hooks.invalidateWindow = nullptr;
        SetClientStateHooks(hooks);
        g_GuildInfo = CGuildInfo {};
        g_clientState.ClearFriendList();
        g_clientState.m_partyName.clear();
        g_clientState.m_isPartyLeader = 0;
        g_clientState.m_petAid = 0;
        g_clientState.m_petInfo = SPetInfo {};
        CPlayerNameDictionary::DestroyInstance();
        ActorWorldPacketFixture::TearDown();
    }
    // The account id is the same for each friend; only the character id and the name vary. An
    // empty name makes an entry that still waits for its name.
    void AddFriend(std::uint32_t charId, const char* name)
    {
        SMemberInfo member;
        member.m_aid = static_cast<int>(kNamesFriendAid);
        member.m_gid = static_cast<int>(charId);
        member.m_name = name;
        g_clientState.AddFriend(member);
    }
    // Looks at the first friend only. The text "(none)" keeps an empty list apart from a friend
    // whose name is empty.
    std::string FriendName() const
    {
        return g_clientState.GetFriendCount() == 0 ? "(none)" : g_clientState.GetFriendAt(0).m_name;
    }
    // Builds packet 0x0104 for a member who is called "Cid" whatever the id. Role 0 stands for the
    // leader, and a state of 1 is what costs a member the map mark; both are shown by the map test
    // below.
    void PartyMember(
        std::uint32_t aid, std::uint32_t role, std::uint8_t state, const char* map, const char* party = "Crew")
    {
        Deliver(ByteWriter()
                    .U16(0x0104)
                    .U32(aid)
                    .U32(role)
                    .U16(0)
                    .U16(0)
                    .U8(state)
                    .Fixed(party, 24)
                    .Fixed("Cid", 24)
                    .Fixed(map, 16)
                    .Data());
    }
};

TEST_F(NamePacketsTest, ACharacterNameReachesEveryPlaceThatWaitsForIt)
{
    // Four places wait for the same id: the mode, the client state, the guild master and a friend
    // with an empty name. The single packet below has to serve them all.
    mode->AddPendingName(kNamesCharId, 1);
    g_clientState.AddPendingNameRequest(kNamesCharId);
    g_GuildInfo.SetMasterCharId(static_cast<int>(kNamesCharId));
    AddFriend(kNamesCharId, "");

    Deliver(ByteWriter().U16(0x0194).U32(kNamesCharId).Fixed("Dora", 24).Data());
    EXPECT_EQ(g_PlayerNameDictionary->GetName(kNamesCharId), "Dora");
    EXPECT_FALSE(mode->IsPendingName(kNamesCharId));
    EXPECT_EQ(g_GuildInfo.m_masterName, "Dora");
    EXPECT_FALSE(g_clientState.IsPendingName(kNamesCharId));
    EXPECT_EQ(FriendName(), "Dora");
    // Only the answered request gives the two 154 texts, first to the chat window and then to the
    // manager. Window 34 is redrawn afterwards.
    EXPECT_EQ(g_namesCalls, (std::vector<std::string> { "chat wnd 154 Dora", "manager 154 Dora", "invalidate 34" }));

    // An empty name removes the friend (message 176 to the mode) and answers no request.
    g_clientState.AddPendingNameRequest(kNamesCharId);
    g_namesCalls.clear();
    // The 24 zero bytes keep the packet at its full length, so what is tested is an empty name and
    // not a short packet.
    Deliver(ByteWriter().U16(0x0194).U32(kNamesCharId).Zeros(24).Data());
    EXPECT_EQ(FriendName(), "(none)");
    EXPECT_TRUE(g_clientState.IsPendingName(kNamesCharId));
    EXPECT_EQ(g_namesCalls, (std::vector<std::string> { "mode msg 176 2000077 150001", "invalidate 34" }));
}

TEST_F(NamePacketsTest, ANameResultAppliesItsNameOrTheUnknownText)
{
    struct Case {
        std::int16_t result;
        std::string stored;
    };
    // Result 3 stores the name sent and 4 stores message 581 in its place. The others, the
    // negative one included, must store nothing.
    const Case cases[] = { { 3, "Eli" }, { 4, GetMsgString(581) }, { 0, "(none)" }, { 5, "(none)" }, { -1, "(none)" } };
    for (const Case& c : cases) {
        // A fresh dictionary for each case: the name stored for result 3 would otherwise still be
        // there when result 0 is checked.
        CPlayerNameDictionary::DestroyInstance();
        ASSERT_TRUE(CPlayerNameDictionary::CreateInstance());
        Deliver(ByteWriter().U16(0x0AF7).I16(c.result).U32(kNamesCharId).Fixed("Eli", 24).Data());
        EXPECT_EQ(
            g_PlayerNameDictionary->HasName(kNamesCharId) ? g_PlayerNameDictionary->GetName(kNamesCharId) : "(none)",
            c.stored)
            << c.result;
    }
}

TEST_F(NamePacketsTest, ActorNamesFillTheNameCardAndTheOwnPetKeepsItsName)
{
    Deliver(ByteWriter()
                .U16(0x0195)
                .U32(kActorWorldStrangerId)
                .Fixed("Finn", 24)
                .Fixed("Crew", 24)
                .Fixed("Guild", 24)
                .Bytes(std::string("Captain of the long guard").substr(0, 24))
                .Data());
    const CActorNameCard& card = mode->GetNameCard(kActorWorldStrangerId);
    EXPECT_TRUE(card.ready);
    EXPECT_EQ(card.name, "Finn");
    EXPECT_EQ(card.partyName, "Crew");
    EXPECT_EQ(card.guildName, "Guild");
    // The position text is 25 characters cut to 24, so its field has no closing zero. All 24 are
    // kept and nothing after them is read.
    EXPECT_EQ(card.positionName, "Captain of the long guar");
    EXPECT_EQ(card.titleName, "");

    NamesPetWindow petWindow;
    // The host now points to a local object, so the entry has to be removed before the test
    // returns.
    host.windowObjects[88] = &petWindow;
    g_clientState.m_petAid = static_cast<int>(kActorWorldMemberId);
    // The percent sign shows that the name is passed on as plain text and not used as a format.
    // The second text field ends up in extraLine, not in the party name.
    Deliver(ByteWriter().U16(0x0ADF).U32(kActorWorldMemberId).U32(12).Fixed("100% Pup", 24).Fixed("Brave", 24).Data());
    const CActorNameCard& pet = mode->GetNameCard(kActorWorldMemberId);
    EXPECT_EQ(pet.name, "100% Pup");
    EXPECT_EQ(pet.partyName, "");
    EXPECT_EQ(pet.extraLine, "Brave");
    EXPECT_EQ(pet.groupNumber, 12);
    EXPECT_EQ(g_clientState.m_petInfo.name.Get(), "100% Pup");
    EXPECT_EQ(petWindow.shown, "100% Pup");

    // The stranger is not the own pet, so the pet information must still hold the earlier name.
    Deliver(ByteWriter().U16(0x0ADF).U32(kActorWorldStrangerId).U32(0).Fixed("Gus", 24).Zeros(24).Data());
    EXPECT_EQ(g_clientState.m_petInfo.name.Get(), "100% Pup");
    host.windowObjects.clear();
}

// A server may answer names for ids never in view, in every packet that carries a name: the
// cards stay bounded, the first step past the bound says so once, and the cards of the actors in
// view and the own card outlive it.
TEST_F(NamePacketsTest, NamesForIdsOutOfViewStayWithinTheBound)
{
    // Builds each of the five packets in its own layout. The default branch is 0x0AFD, whose
    // length field is 14: 2 for the id, 2 for the length, 4 for the actor and 6 for "Nobody".
    const auto names = [](std::uint16_t packetId, std::uint32_t id, const char* name) {
        ByteWriter packet;
        packet.U16(packetId);
        switch (packetId) {
        case 0x0195: packet.U32(id).Fixed(name, 24).Fixed("Crew", 24).Fixed("Guild", 24).Fixed("Rank", 24); break;
        case 0x0ADF: packet.U32(id).U32(0).Fixed(name, 24).Zeros(24); break;
        case 0x0A30: packet.U32(id).Fixed(name, 24).Zeros(72).U32(0); break;
        case 0x0095: packet.U32(id).Fixed(name, 24); break;
        default: packet.U16(14).U32(id).Fixed(name, 6); break;
        }
        return packet.Data();
    };
    // These two cards exist before the flood, so they are the oldest and would go first if age
    // alone decided.
    Deliver(names(0x0195, kActorWorldStrangerId, "Finn"));
    Deliver(names(0x0095, kActorWorldOwnId, "Me"));
    constexpr std::uint16_t kNamePackets[] = { 0x0195, 0x0ADF, 0x0A30, 0x0095, 0x0AFD };
    testing::internal::CaptureStderr();
    // Each id is new and so asks for a card of its own, three times as many as fit. The remainder
    // by 5 rotates the packets, so every kind also arrives once the bound is reached.
    for (std::uint32_t i = 0; i < 3 * CActorNameCardHolder::kMaxCards; ++i) {
        Deliver(names(kNamePackets[i % std::size(kNamePackets)], 7000000 + i, "Nobody"));
        ASSERT_LE(mode->NameCards().CardCount(), CActorNameCardHolder::kMaxCards);
    }
    const std::string log = testing::internal::GetCapturedStderr();
    // One line break means one message, however many cards were turned away or replaced.
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
    const CActorNameCard& card = mode->GetNameCard(kActorWorldStrangerId);
    EXPECT_TRUE(card.ready);
    EXPECT_EQ(card.name, "Finn");
    EXPECT_EQ(mode->GetActorName(kActorWorldOwnId), "Me");
    EXPECT_EQ(mode->GetActorName(7000000 + 3 * CActorNameCardHolder::kMaxCards - 1), "Nobody")
        << "the newest answer is kept";
}

TEST_F(NamePacketsTest, APartyInviteResultPrintsItsLine)
{
    struct Case {
        std::uint16_t id;
        std::uint32_t result;
        std::vector<std::string> lines;
    };
    // Most results print in this colour; result 2 is the one here that uses FFFF00.
    const auto red = [](const std::string& text) { return "chat 0000FF kind 0 " + text; };
    const auto msg = [](int id) { return std::string(GetMsgString(id)); };
    // Results 1 and 2 put the name in front of the text, while 8 fills it into the format. The
    // value 0x102 has 2 as its low byte, so reading only one byte would wrongly print the line of
    // result 2.
    const std::vector<Case> cases = {
        { 0x00FD, 0, { red(msg(80)) } },
        { 0x00FD, 1, { red("Hal" + msg(2060)) } },
        { 0x00FD, 2, { "chat FFFF00 kind 0 Hal" + msg(2061) } },
        { 0x00FD, 3, { red(msg(83)) } },
        { 0x00FD, 4, { red(msg(608)) } },
        { 0x00FD, 5, { red(msg(1324)) } },
        { 0x00FD, 6, {} },
        { 0x00FD, 7, { red(msg(71)) } },
        { 0x00FD, 8, { red(FormatMsg(1388, "Hal")) } },
        { 0x00FD, 9, { red(msg(1871)) } },
        { 0x00FD, 10, { red(msg(3027)) } },
        { 0x00FD, 11, { red(msg(3226)) } },
        { 0x02C5, 18, { red(msg(3634)) } },
        { 0x02C5, 0x102, {} },
        { 0x02C5, 12, {} },
    };
    for (const Case& c : cases) {
        host.log.clear();
        ByteWriter packet;
        packet.U16(c.id).Fixed("Hal", 24);
        // The older packet holds its result in one byte, the other in four; a wrong width would
        // change the packet's length.
        if (c.id == 0x00FD) {
            packet.U8(static_cast<std::uint8_t>(c.result));
        } else {
            packet.U32(c.result);
        }
        Deliver(packet.Data());
        EXPECT_EQ(Chat(), c.lines) << c.id << " " << c.result;
        // The manager message comes once for each packet, even when no line is printed.
        EXPECT_EQ(host.Count("manager msg 3"), 1);
    }
}

TEST_F(NamePacketsTest, APartyMemberJoinsTheListAndLosesItsMarkOffTheMap)
{
    mode->SetWorldName("town01.rsw");
    // Sets a mark and returns the id, so it can wrap the argument. The mark is thus in place
    // before the packet is delivered, and a missing one must have been removed by the handler.
    const auto marked = [this](std::uint32_t aid) {
        mode->PartyMarks()[aid] = SMinimapMark {};
        return aid;
    };
    // The packet names a .gat map and the world a .rsw one. The name is stored with .rsw, so the
    // two match and the mark stays.
    PartyMember(marked(kActorWorldMemberId), 1, 0, "town01.gat");
    EXPECT_TRUE(mode->PartyMarks().contains(kActorWorldMemberId));
    EXPECT_EQ(g_clientState.GetPartyMemberByName("Cid").m_mapName, "town01.rsw");
    EXPECT_EQ(g_clientState.m_partyName, "Crew");

    PartyMember(marked(kActorWorldMemberId), 1, 1, "town01.gat");
    EXPECT_FALSE(mode->PartyMarks().contains(kActorWorldMemberId));
    PartyMember(marked(kActorWorldMemberId), 1, 0, "field02.gat");
    EXPECT_FALSE(mode->PartyMarks().contains(kActorWorldMemberId));
    // Names of 0 to 3 characters are too short to hold a four-character ending such as ".gat".
    // They are stored unchanged and match no map.
    for (const char* shortMap : { "", "a", "ab", "abc" }) {
        PartyMember(marked(kActorWorldMemberId), 1, 0, shortMap);
        EXPECT_FALSE(mode->PartyMarks().contains(kActorWorldMemberId)) << shortMap;
        EXPECT_EQ(g_clientState.GetPartyMemberByName("Cid").m_mapName, shortMap);
    }

    // The word is matched without regard to case and masked letter by letter, so "RudeCrew"
    // becomes "****Crew". The list is global and is emptied before the check, so a failure cannot
    // leave the word behind.
    g_MannerWords.Add("rude");
    PartyMember(kActorWorldMemberId, 1, 0, "town01.gat", "RudeCrew");
    g_MannerWords.Clear();
    EXPECT_EQ(g_clientState.m_partyName, "****Crew");

    // State 1 and another map would each remove a member's mark, but the own one stays. Role 1 is
    // no leader, and role 0 in the next packet sets the flag.
    PartyMember(marked(kActorWorldOwnId), 1, 1, "field02.gat");
    EXPECT_TRUE(mode->PartyMarks().contains(kActorWorldOwnId));
    EXPECT_EQ(g_clientState.m_isPartyLeader, 0);
    PartyMember(kActorWorldOwnId, 0, 0, "town01.gat");
    EXPECT_EQ(g_clientState.m_isPartyLeader, 1);
}

TEST_F(NamePacketsTest, AFriendResultAddsTheFriendOrPrintsWhyNot)
{
    struct Case {
        std::int16_t result;
        std::string line;
    };
    const auto red = [](const std::string& text) { return "chat 0000FF kind 0 " + text; };
    // Result 0 comes last because it is the only one that adds a friend. The list is not cleared
    // between cases, so any case after it would find a count of 1.
    const Case cases[] = {
        { 2, red(GetMsgString(819)) },
        { 1, red(FormatMsg(822, "Ida")) },
        { 3, red(FormatMsg(820, "Ida")) },
        { 4, red(FormatMsg(2737, "Ida")) },
        { 6, red(FormatMsg(3448, "Ida")) },
        { 7, red(FormatMsg(3449, "Ida")) },
        { 8, red(FormatMsg(3450, "Ida")) },
        { 5, "" },
        { 0, "chat FFFF00 kind 0 " + FormatMsg(821, "Ida") },
    };
    for (const Case& c : cases) {
        host.log.clear();
        Deliver(ByteWriter().U16(0x0209).I16(c.result).U32(kNamesFriendAid).U32(kNamesCharId).Fixed("Ida", 24).Data());
        // Result 5 expects no chat line at all, which the empty text stands for.
        EXPECT_EQ(Chat(), c.line.empty() ? std::vector<std::string> {} : std::vector<std::string> { c.line })
            << c.result;
        EXPECT_EQ(g_clientState.GetFriendCount(), c.result == 0 ? 1 : 0) << c.result;
    }
    const SMemberInfo added = g_clientState.GetFriendAt(0);
    // The account id comes first in the packet and the character id second.
    EXPECT_EQ(added.m_aid, static_cast<int>(kNamesFriendAid));
    EXPECT_EQ(added.m_gid, static_cast<int>(kNamesCharId));
    EXPECT_EQ(added.m_name, "Ida");
}

} // namespace
