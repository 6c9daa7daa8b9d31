/*
 * The tests build companion packets byte by byte, pass them to Deliver and then check where the
 * effects land: the values in g_clientState, the calls recorded in actorLog and the lines in
 * host.log. PetState wraps the packet that most pet checks need, while the homunculus, mercenary
 * and elemental packets are written out in place. g_clientState is global, so the fixture puts one
 * egg into the inventory before a test and resets the companion values after it. Several tests
 * depend on packet order, because an update that arrives before its companion's information packet
 * is expected to change nothing.
 */
#include "actor/actormsg.h"
#include "actorworldpacketfixture.h"
#include "gamedata/formatmsg.h"
#include "gamedata/iteminfo.h"
#include "gamedata/msgstringtable.h"
#include "mode/game/handlerwindows.h"
#include "support/bytewriter.h"
#include "ui/window/uiwindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// The tests look for the effects of packets with this id on actors[2], so the pet needs no actor
// of its own.
constexpr std::uint32_t kCompanionTestPetId = kActorWorldStrangerId;

// The egg list as the pet handlers see it: the chosen egg, or none.
class CompanionEggWindow final : public UIWindow, public IPetEggSelection {
public:
    // On false the caller's egg stays untouched. On true it receives a copy, so later changes to
    // it do not reach the chosen item.
    bool GetSelectedEgg(SItemInfo& egg) const override
    {
        if (!chosen) {
            return false;
        }
        egg = *chosen;
        return true;
    }
    // Not owned: the item pointed to must live as long as the window is asked for it. Null means
    // that no egg is chosen.
    const SItemInfo* chosen = nullptr;
};

class CompanionPacketsTest : public ActorWorldPacketFixture {
protected:
    void SetUp() override
    {
        // The base fixture is set up first and torn down last, so the steps added here run while
        // it is in place.
        ActorWorldPacketFixture::SetUp();
        egg.m_index = 5;
        egg.m_count = 1;
        egg.SetItemId(9001);
        // The list holds a copy of the egg. Packets change that copy and not the egg member, which
        // is why the tests read the result through GetItemByIndex(5).
        g_clientState.m_itemList = { egg };
    }
    void TearDown() override
    {
        // The client state outlives the test object, so a companion left here would still exist in
        // the next test and break checks such as the one that nothing happens before a homunculus
        // arrives.
        g_clientState.m_itemList.clear();
        g_clientState.m_petInfo = SPetInfo {};
        g_clientState.m_petAid = 0;
        g_clientState.m_homunInfo = SHomunInfo {};
        g_clientState.m_homun = SHomunValues {};
        g_clientState.m_pet = SPetValues {};
        g_clientState.m_hasHomun = false;
        g_clientState.m_mercInfo = SMercInfo {};
        g_clientState.m_merc = SMercValues {};
        g_clientState.m_hasMerc = false;
        g_clientState.m_elementalInfo = SElementalInfo {};
        g_clientState.m_companionAi = SCompanionAiState {};
        g_clientState.m_job = 0;
        ActorWorldPacketFixture::TearDown();
    }
    // Packet 0x01A4 is 11 bytes: the 2-byte number, a signed kind byte, the 4-byte actor id and a
    // signed 4-byte value. The kind decides what the value means.
    void PetState(std::int8_t kind, std::uint32_t id, std::int32_t value)
    {
        Deliver(ByteWriter().U16(0x01A4).I8(kind).U32(id).I32(value).Data());
    }
    // Searching backwards from position 0 can match only at the start of the line, so this is a
    // prefix test. "chat " therefore does not pick up the lines that begin with "second chat ".
    std::vector<std::string> Lines(std::string_view prefix) const
    {
        std::vector<std::string> lines;
        for (const std::string& line : host.log) {
            if (line.rfind(prefix, 0) == 0) {
                lines.push_back(line);
            }
        }
        return lines;
    }

    SItemInfo egg;
};

TEST_F(CompanionPacketsTest, PetStateKindsStoreTheirValues)
{
    // The id is stored and the job reads -1; the next packet names the id of actors[2] and takes
    // the job from that actor.
    PetState(0, 77, 0);
    EXPECT_EQ(g_clientState.m_petAid, 77);
    EXPECT_EQ(g_clientState.m_petInfo.job, -1);

    actorLog.clear();
    PetState(0, kCompanionTestPetId, 0);
    EXPECT_EQ(g_clientState.m_petInfo.job, actors[2]->GetDisplayJob());
    EXPECT_EQ(actors[2]->m_companionKind, 7);
    EXPECT_EQ(actorLog, (std::vector<std::string> { "msg " + std::to_string(AMSG_HP_BAR) + " 0 0 0 0" }));

    // Two hunger packets are needed to see the shift: the second stores 25 and moves the 20 of the
    // first into previousHunger.
    PetState(2, kCompanionTestPetId, 20);
    PetState(2, kCompanionTestPetId, 25);
    EXPECT_EQ(g_clientState.m_petInfo.previousHunger, 20);
    EXPECT_EQ(g_clientState.m_petInfo.hunger, 25);

    g_clientState.m_petInfo.hunger = 20;
    // The same intimacy packet goes in under two jobs, yet the chat holds message 1188 once, so
    // one of the two passes must stay silent.
    for (const int job : { 4051, 4053 }) {
        g_clientState.m_job = job;
        PetState(1, kCompanionTestPetId, 99);
    }
    EXPECT_EQ(g_clientState.m_petInfo.intimacy, 99);
    EXPECT_EQ(Chat(), (std::vector<std::string> { "chat 3232FF kind 0 " + std::string(GetMsgString(1188)) }));

    PetState(4, kCompanionTestPetId, 3);
    EXPECT_EQ(actors[2]->m_entryState, 3);
    // Every kind leaves its value as the pet's last state value for the replay snapshot.
    EXPECT_EQ(g_clientState.m_pet.m_stateValue, 3);
    // A negative value checks that the sign survives the way from the packet to the stored state.
    PetState(5, kCompanionTestPetId, -8);
    EXPECT_EQ(g_clientState.m_pet.m_stateValue, -8);
}

TEST_F(CompanionPacketsTest, PetEggHatchesAndReturnsWithoutGhostItems)
{
    CompanionEggWindow eggList;
    eggList.chosen = &egg;
    // The packet carries no item index, so the egg has to come from the selection in window 90.
    host.windowObjects[90] = &eggList;
    // Value 1 takes the egg out: item 5 is marked through m_isDamaged and its index is kept in
    // eggItemIndex, by which value 0 can find it again.
    PetState(6, kCompanionTestPetId, 1);
    EXPECT_EQ(g_clientState.GetItemByIndex(5).m_isDamaged, 1);
    EXPECT_EQ(g_clientState.m_petInfo.eggItemIndex, 5);
    EXPECT_EQ(Lines("delete "), (std::vector<std::string> { "delete 90" }));

    host.log.clear();
    // A job is set by hand so that the -1 checked below can only come from the packet.
    g_clientState.m_petInfo.job = 1002;
    // Value 0 reverses the hatching: the mark on item 5 is cleared, the remembered index and the
    // job go back to -1, and the count stays at 1 because the egg is not added a second time.
    PetState(6, kCompanionTestPetId, 0);
    EXPECT_EQ(g_clientState.GetItemByIndex(5).m_isDamaged, 0);
    EXPECT_EQ(g_clientState.GetItemCount(), 1);
    EXPECT_EQ(g_clientState.m_petInfo.eggItemIndex, -1);
    EXPECT_EQ(g_clientState.m_petInfo.job, -1);
    EXPECT_EQ(Lines("delete "), (std::vector<std::string> { "delete 88" }));

    // No egg held: nothing is stored back, so no empty item joins the inventory.
    PetState(6, kCompanionTestPetId, 0);
    EXPECT_EQ(g_clientState.GetItemCount(), 1);
}

TEST_F(CompanionPacketsTest, FeedResultsForPetAndHomunculus)
{
    // Pet and homunculus get the ids of two different actors. The feed packets carry only a result
    // and an item id, so the handlers have to take the companion from this state.
    g_clientState.m_petAid = static_cast<int>(kCompanionTestPetId);
    g_clientState.m_homun.m_id = static_cast<int>(kActorWorldMemberId);
    SItemInfo food;
    food.SetItemId(537);
    // The failure text uses the item's full name, while the success texts further down use its
    // base name.
    const std::string failed = FormatMsg(591, food.GetFullName());
    // Result 0 is a failed feeding. For the pet (0x01A3) no actor is told, while for the
    // homunculus (0x022F) one actor gets emotion 4.
    Deliver(ByteWriter().U16(0x01A3).U8(0).U32(537).Data());
    EXPECT_TRUE(actorLog.empty());
    Deliver(ByteWriter().U16(0x022F).U8(0).U32(537).Data());
    EXPECT_EQ(actorLog, (std::vector<std::string> { "msg " + std::to_string(AMSG_EMOTION) + " 4 0 0 0" }));

    Deliver(ByteWriter().U16(0x01A3).U8(1).U32(537).Data());
    Deliver(ByteWriter().U16(0x022F).U8(1).U32(537).Data());
    EXPECT_EQ(g_clientState.m_companionAi.homunPendingAction, 29);
    EXPECT_EQ(Lines("chat "),
        (std::vector<std::string> { "chat 1E1EF5 kind 0 " + failed, "chat 1E1EF5 kind 0 " + failed,
            "chat FFFF64 kind 0 " + FormatMsg(2578, food.GetBaseName(), 0),
            "chat FFFF64 kind 0 " + FormatMsg(3281, food.GetBaseName(), 0) }));
    // Four feed packets went in, but only two lines reached the second chat.
    EXPECT_EQ(Lines("second chat ").size(), 2u);
}

TEST_F(CompanionPacketsTest, HomunculusMercenaryAndElementalBlocks)
{
    // After the number, 0x0230 holds a byte, a signed kind, the actor id and a value. Kind 0
    // announces the homunculus and sets both its id and m_hasHomun.
    Deliver(ByteWriter().U16(0x0230).U8(0).I8(0).U32(kActorWorldMemberId).I32(0).Data());
    EXPECT_EQ(g_clientState.m_homun.m_id, static_cast<int>(kActorWorldMemberId));
    EXPECT_TRUE(g_clientState.m_hasHomun);
    Deliver(ByteWriter().U16(0x0230).U8(0).I8(2).U32(kActorWorldMemberId).I32(60).Data());
    // 0x07DB names the value to change by number; 5 is the hit points, as it is for the mercenary
    // and the elemental below.
    Deliver(ByteWriter().U16(0x07DB).I16(5).I32(321).Data());
    EXPECT_EQ(g_clientState.m_homunInfo.hunger, 60);
    EXPECT_EQ(g_clientState.m_homunInfo.hp, 321);
    // Kind 3 sets the fourth state value, the one the information packet carries too.
    Deliver(ByteWriter().U16(0x0230).U8(0).I8(3).U32(kActorWorldMemberId).I32(9).Data());
    EXPECT_EQ(g_clientState.m_homun.m_fourthValue, 9);

    // No mercenary has been announced yet, so this update must be dropped and the hit points stay
    // 0.
    Deliver(ByteWriter().U16(0x02A2).I16(5).I32(50).Data());
    EXPECT_EQ(g_clientState.m_mercInfo.hp, 0);
    ByteWriter info;
    info.U16(0x029B).U32(kActorWorldStrangerId);
    // The eight stats get the values 1 to 8, so stats[7] must read 8 and a shift by one field
    // would show.
    for (std::int16_t n = 1; n <= 8; ++n) {
        info.I16(n);
    }
    info.Fixed("Merc", 24).I16(40).I32(100).I32(200).I32(30).I32(60).U32(999).I16(7).I32(3).I32(12).I16(2);
    // The sum is 6 for number and id, 16 for the stats, 24 for the name and 34 for the rest. A
    // wrong field width stops the test here, before its checks could mislead.
    ASSERT_EQ(info.Size(), 80u);
    Deliver(info.Data());
    const SMercInfo& merc = g_clientState.m_mercInfo;
    EXPECT_EQ((std::vector<int> { merc.level, merc.hp, merc.maxHp, merc.sp, merc.maxSp, merc.faith, merc.summonCount,
                  merc.killCount, merc.stats[7] }),
        (std::vector<int> { 40, 100, 200, 30, 60, 7, 3, 12, 8 }));
    EXPECT_EQ(merc.contractEnd, 999u);
    // Number 41 addresses the first stat, so stats[0] goes from 1 to 55. The merc reference is
    // bound to the global block and shows the change at once.
    Deliver(ByteWriter().U16(0x02A2).I16(41).I32(55).Data());
    EXPECT_EQ(merc.stats[0], 55);

    Deliver(ByteWriter().U16(0x081E).U16(5).I32(10).Data());
    EXPECT_EQ(g_clientState.m_elementalInfo.hp, 0);
    actorLog.clear();
    Deliver(ByteWriter().U16(0x081D).U32(kActorWorldStrangerId).I32(1).I32(2).I32(3).I32(4).Data());
    // Number 9 leaves all four elemental values as they were, whereas number 7 replaces the third,
    // so 3 becomes 11.
    Deliver(ByteWriter().U16(0x081E).U16(9).I32(10).Data());
    Deliver(ByteWriter().U16(0x081E).U16(7).I32(11).Data());
    const SElementalInfo& elemental = g_clientState.m_elementalInfo;
    EXPECT_EQ((std::vector<int> { elemental.hp, elemental.maxHp, elemental.sp, elemental.maxSp }),
        (std::vector<int> { 1, 2, 11, 4 }));
    EXPECT_EQ(actorLog.size(), 3u);
}

// The monsters marked with Alt and a right click are the homunculus's targets: the world keeps
// them from the homunculus's packet on, and forgets them once it is gone.
TEST_F(CompanionPacketsTest, TheWorldKeepsMarkedMonstersWhileTheHomunculusIsThere)
{
    CWorld& world = *mode->World();
    world.MarkActor(kActorWorldStrangerId);
    EXPECT_FALSE(world.IsMarkedActor(kActorWorldStrangerId)) << "no homunculus yet";

    Deliver(ByteWriter().U16(0x0230).U8(0).I8(0).U32(kActorWorldMemberId).I32(0).Data());
    world.MarkActor(kActorWorldStrangerId);
    // Pruning while the homunculus is there must keep the mark. The same call after m_hasHomun is
    // cleared must drop it.
    world.PruneMarkedActors();
    EXPECT_TRUE(world.IsMarkedActor(kActorWorldStrangerId));
    EXPECT_TRUE(world.HasMarkedActors());

    g_clientState.m_hasHomun = false;
    world.PruneMarkedActors();
    EXPECT_FALSE(world.HasMarkedActors());
}

// Each companion's packet makes its id one of the own units, which the actors, the menus and
// the companion scripts ask about; before it, the id is a stranger's.
TEST_F(CompanionPacketsTest, EachCompanionsPacketMakesItAnOwnUnit)
{
    // Four different ids, first checked to be strangers, so that each later match can be traced to
    // that companion's own packet.
    constexpr int kPet = 501, kHomun = 502, kMerc = 503, kElemental = 504;
    for (const int id : { kPet, kHomun, kMerc, kElemental }) {
        EXPECT_FALSE(g_clientState.IsOwnUnitId(id)) << id;
    }
    PetState(0, kPet, 0);
    Deliver(ByteWriter().U16(0x0230).U8(0).I8(0).U32(kHomun).I32(0).Data());
    ByteWriter merc;
    // With the 6 bytes before them the 74 zeros give the full 80 bytes of the mercenary packet.
    // The id alone is enough to make it an own unit.
    merc.U16(0x029B).U32(kMerc).Zeros(74);
    Deliver(merc.Data());
    Deliver(ByteWriter().U16(0x081D).U32(kElemental).I32(1).I32(2).I32(3).I32(4).Data());

    EXPECT_TRUE(g_clientState.IsOwnUnitType7Id(kPet));
    EXPECT_TRUE(g_clientState.IsOwnUnitType8Id(kHomun));
    EXPECT_TRUE(g_clientState.IsOwnUnitType9Id(kMerc));
    for (const int id : { kPet, kHomun, kMerc, kElemental }) {
        EXPECT_TRUE(g_clientState.IsOwnUnitId(id)) << id;
    }
    EXPECT_FALSE(g_clientState.IsOwnUnitType8Id(kMerc));
    // Index 0 is the homunculus and index 1 the mercenary; the pet and the elemental are not asked
    // for here.
    EXPECT_EQ(g_clientState.CompanionId(0), kHomun);
    EXPECT_EQ(g_clientState.CompanionId(1), kMerc);
}

} // namespace
