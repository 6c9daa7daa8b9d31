/*
 * Checks packets that change what shows over and around actors. One test compares the joined
 * handler rows with a list of packet lengths, and others deliver name-card and gauge packets to a
 * world of actors, then read the card or the actor log. The warning-area test calls the mode's
 * handler directly on a flat map, where hooks record effects, planes and end times and a small Lua
 * script gives the size of the area. Hooks and client state are global, so TearDown clears what
 * the tests set.
 */
#include "actorworldpacketfixture.h"
#include "effect/effect.h"
#include "gamemodemapfixture.h"
#include "mode/game/gamemodehooks.h"
#include "mode/packets/gamepackettable.h"
#include "net/packetlengthtable.h"
#include "nlib/mstimer.h"
#include "packettablecheck.h"
#include "support/bytewriter.h"
#include "support/statelua.h"

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

// The status, actor-effect, name-card, gauge, warning-area and clan packets: fixed lengths, or
// the smallest of a variable one (negative).
const PacketLengthList kOverheadNoticeLengths = {
    { 0x0196, 9 }, { 0x043F, 25 }, { 0x08FF, 24 }, { 0x0A3B, -12 }, { 0x0AF5, 3 }, { 0x028A, 18 },
    { 0x0B0D, 10 }, { 0x019B, 10 }, { 0x01F3, 10 }, { 0x0284, 14 }, { 0x01EA, 6 }, { 0x0440, 10 },
    { 0x01E1, 8 }, { 0x01D0, 8 }, { 0x01D1, 14 }, { 0x08D2, 10 }, { 0x08CF, 10 }, { 0x08B3, -8 },
    { 0x0AB8, 2 }, { 0x0A30, 106 }, { 0x0AFD, -8 }, { 0x0977, 14 }, { 0x0A36, 7 }, { 0x0A41, 18 },
    { 0x098A, -74 }, { 0x0989, 2 }, { 0x0988, 6 }, { 0x098E, -28 },
};

using OverheadPacketTableTest = GameModePacketFixture;

// The four row lists are joined so that one length list can cover them; a packet added to one of
// them belongs in that list too.
TEST_F(OverheadPacketTableTest, EveryNoticeIdHasItsLengthAndReachesItsHandler)
{
    ExpectLengthsAndHandlers(
        JoinPacketRows({ StatusNoticePacketRows(), ActorEffectPacketRows(), OverheadPacketRows(), ClanPacketRows() }),
        kOverheadNoticeLengths, mode->Packets());
}

class OverheadPacketsTest : public ActorWorldPacketFixture {
protected:
    // The own title and the Lua bridge sit in the global client state.
    void TearDown() override
    {
        g_clientState.m_ownTitleId = 0;
        g_clientState.m_luaBridge.reset();
        ActorWorldPacketFixture::TearDown();
    }
    // Builds the 106 bytes the length list gives for 0x0A30: 2 for the id, 4 for the actor, four
    // texts of 24 and 4 for the title. Each text repeats one letter, and 'a' gives a, b, c and d,
    // so a swapped field would show. No text has a closing zero.
    std::vector<std::uint8_t> NamesWithTitle(std::uint32_t id, char fill, std::int32_t titleId)
    {
        ByteWriter packet;
        packet.U16(0x0A30).U32(id);
        for (int text = 0; text < 4; ++text) {
            packet.Bytes(std::string(24, static_cast<char>(fill + text)));
        }
        return packet.I32(titleId).Data();
    }
};

TEST_F(OverheadPacketsTest, NamesWithTitleFillTheCardAndOnlyTheOwnCardSetsTheOwnTitle)
{
    // The card's title text comes from this script, so it has to be loaded before the packets
    // arrive.
    ScopedStateMainLua lua { g_clientState, "function GetTitleString(id) return 'title ' .. id end" };
    ASSERT_EQ(lua.Error(), "");
    g_clientState.m_ownTitleId = 5;
    Deliver(NamesWithTitle(kActorWorldStrangerId, 'a', 12));
    const CActorNameCard& card = mode->GetNameCard(kActorWorldStrangerId);
    EXPECT_TRUE(card.ready);
    EXPECT_EQ(card.name, std::string(24, 'a')) << "a text without a zero keeps its 24 bytes";
    EXPECT_EQ(card.partyName, std::string(24, 'b'));
    EXPECT_EQ(card.guildName, std::string(24, 'c'));
    EXPECT_EQ(card.positionName, std::string(24, 'd'));
    EXPECT_EQ(card.titleName, "title 12");
    EXPECT_EQ(card.extraLine, "");
    EXPECT_EQ(g_clientState.m_ownTitleId, 5) << "another player's title is not the own one";

    Deliver(NamesWithTitle(kActorWorldOwnId, 'k', 40));
    EXPECT_EQ(g_clientState.m_ownTitleId, 40);
    EXPECT_EQ(mode->GetNameCard(kActorWorldOwnId).titleName, "title 40");

    // The position name alone: a zero ends it, a packet without text empties it.
    Deliver(ByteWriter().U16(0x0AFD).U16(14).U32(kActorWorldStrangerId).Bytes(std::string_view("Chief\0", 6)).Data());
    // The length 14 is 8 bytes of header and 6 of text with its zero; the 8 below leaves no text
    // at all.
    EXPECT_EQ(mode->GetNameCard(kActorWorldStrangerId).positionName, "Chief");
    Deliver(ByteWriter().U16(0x0AFD).U16(8).U32(kActorWorldStrangerId).Data());
    EXPECT_EQ(mode->GetNameCard(kActorWorldStrangerId).positionName, "");
    EXPECT_EQ(mode->GetNameCard(kActorWorldStrangerId).name, std::string(24, 'a'));
}

TEST_F(OverheadPacketsTest, GaugesGoToOtherActorsOnly)
{
    // Only the stranger's packets reach an actor. Those for the own actor and for 77, which nobody
    // has, leave no entry in the log.
    Deliver(ByteWriter().U16(0x0977).U32(kActorWorldStrangerId).I32(-5).I32(300).Data());
    Deliver(ByteWriter().U16(0x0977).U32(kActorWorldOwnId).I32(1).I32(2).Data());
    Deliver(ByteWriter().U16(0x0977).U32(77).I32(1).I32(2).Data());
    // This gauge has one signed byte and a fixed maximum of 20: 10 is sent on as 10 20, and 0xFF
    // as -1 20.
    Deliver(ByteWriter().U16(0x0A36).U32(kActorWorldStrangerId).U8(10).Data());
    Deliver(ByteWriter().U16(0x0A36).U32(kActorWorldStrangerId).U8(0xFF).Data());
    Deliver(ByteWriter().U16(0x0A36).U32(kActorWorldOwnId).U8(3).Data());
    EXPECT_EQ(actorLog, (ActorCallLog { "msg 145 -5 300 0 0", "msg 145 10 20 0 0", "msg 145 -1 20 0 0" }));
}

// The warning area on a real map, so that planes land on cells; the effect manager is a
// recording seam.
class WarningAreaTest : public GameModeMapFixture {
protected:
    // The map is 120 cells wide and 60 high, which leaves room on every side of the cell 100, 50.
    void SetUp() override
    {
        GameModeMapFixture::SetUp();
        std::vector<std::string> rows(60, std::string(120, '.'));
        EnterMap(std::vector<std::string_view>(rows.begin(), rows.end()), 100, 50);
        SGameModeHooks hooks;
        // The request is recorded before the failure switch is read, so made fills even when no
        // effect comes back. Otherwise the one member effect is handed out, which lets the plane
        // hook check that planes go to it.
        hooks.createEffect
            = [this](std::uint32_t owner, int effectId, const std::array<float, 3>&, std::int32_t, std::int32_t) -> CEffect* {
            made.emplace_back(owner, effectId);
            return failCreate ? nullptr : &area;
        };
        // Planes come as world positions. The first and third numbers are turned back into a cell,
        // so tests can compare cells; the second is the height.
        hooks.addWarningPlane = [this](CEffect& effect, const std::array<float, 3>& at) {
            EXPECT_EQ(&effect, &area);
            std::int32_t x = 0;
            std::int32_t y = 0;
            mode->WorldToCell(at[0], at[2], x, y);
            planes.emplace_back(x, y);
            EXPECT_EQ(at[1], 0.0f) << "the flat map's ground";
        };
        hooks.setWarningEnd = [this](CEffect&, const SMsTimer& life) { ends.push_back(life); };
        SetGameModeHooks(std::move(hooks));
    }
    void TearDown() override
    {
        // The hooks hold a pointer to this fixture, so they must be gone before it is destroyed.
        SetGameModeHooks({});
        g_clientState.m_luaBridge.reset();
        GameModeMapFixture::TearDown();
    }
    void Scale(const std::string& answer)
    {
        // The old script is ended first. A plain assignment would run its destructor after the new
        // script is in place, and that cleanup could fall on the new one.
        lua.reset();
        lua = std::make_unique<ScopedStateMainLua>(
            g_clientState, "function GetSkillScale(id, level) " + answer + " end");
        ASSERT_EQ(lua->Error(), "");
        // The records are emptied with each new script, so later checks do not see calls made
        // under the one before.
        made.clear();
        planes.clear();
        ends.clear();
    }
    // Warns at the cell 100, 50 for 4000 ms, by default for the own actor, and skips the packet
    // reading.
    void Warn(std::uint32_t owner = kMapFixtureOwnId) { mode->OnRecvWarningArea(owner, 2222, 3, 100, 50, 4000); }

    CEffect area { 1114 };
    bool failCreate = false;
    std::unique_ptr<ScopedStateMainLua> lua;
    std::vector<std::pair<std::uint32_t, int>> made;
    std::vector<std::pair<std::int32_t, std::int32_t>> planes;
    std::vector<SMsTimer> ends;
};

TEST_F(WarningAreaTest, PlanesCoverTheScriptsAreaAroundTheCellAndEndOnce)
{
    Scale("return 3, 3");
    Warn();
    EXPECT_EQ(made, (std::vector<std::pair<std::uint32_t, int>> { { kMapFixtureOwnId, 1114 } }));
    // The order counts in this comparison: x is the outer step and y the inner one.
    EXPECT_EQ(planes,
        (std::vector<std::pair<std::int32_t, std::int32_t>> { { 99, 49 }, { 99, 50 }, { 99, 51 }, { 100, 49 },
            { 100, 50 }, { 100, 51 }, { 101, 49 }, { 101, 50 }, { 101, 51 } }));
    ASSERT_EQ(ends.size(), 1u);
    // The life starts at the clock's present time, so the end does not depend on when the planes
    // are drawn.
    EXPECT_EQ(ends[0].startMs, clock.Ms32());
    EXPECT_EQ(ends[0].lengthMs, 4000u);
    EXPECT_FALSE(ends[0].lasting);

    // The area starts half its size, rounded down, before the cell. A width of 2 starts at 100 - 1
    // = 99 and covers 99 and 100; a height of 1 starts at 50 - 0 and covers 50 alone.
    Scale("return 2, 1");
    Warn();
    EXPECT_EQ(planes, (std::vector<std::pair<std::int32_t, std::int32_t>> { { 99, 50 }, { 100, 50 } }));

    // A wild size is bounded; an empty one, a failing script or an unknown owner makes nothing.
    Scale("return 1000000, 1");
    Warn();
    EXPECT_EQ(planes.size(), 64u);
    // The second script leaves out one of the two sizes, which has to count as a failure and not
    // as a square.
    for (const char* answer : { "return 0, 3", "return 3", "return -2, 5", "error('broken')" }) {
        Scale(answer);
        Warn();
        EXPECT_TRUE(made.empty()) << answer;
        EXPECT_TRUE(ends.empty()) << answer;
    }
    Scale("return 3, 3");
    Warn(77);
    EXPECT_TRUE(made.empty());
    // The owner is known again, but no effect comes back, so there is nothing to put planes or an
    // end on.
    failCreate = true;
    Warn();
    EXPECT_TRUE(planes.empty());
    EXPECT_TRUE(ends.empty());
}

} // namespace
