// What the party windows read of the game mode: the actors' hit points, the own character's
// death and the drag source.
#include "actorworldpacketfixture.h"

#include "actor/actormsg.h"
#include "actor/pc.h"
#include "ui/manager/uiwindowmgr.h"

#include <gtest/gtest.h>

namespace {

using PartyViewTest = ActorWorldPacketFixture;

TEST_F(PartyViewTest, HitPointsOfActorsDeathAndDragSource)
{
    const auto member = static_cast<int>(kActorWorldMemberId);
    EXPECT_EQ(mode->GetActorHitPoints(member), SActorHitPoints {}) << "an actor without a gauge: (0, 0)";
    EXPECT_FALSE(mode->GetActorHitPoints(12345).has_value()) << "no actor of that account";
    EXPECT_TRUE(mode->GetActorHitPoints(static_cast<int>(kActorWorldOwnId)).has_value()) << "the own player";
    // The macro reporter's look-up: the drawn job of a listed actor, nothing for an unknown id.
    EXPECT_EQ(mode->FindPcByAid(kActorWorldMemberId), actors[0]->GetDisplayJob());
    EXPECT_FALSE(mode->FindPcByAid(12345).has_value());

    EXPECT_FALSE(mode->IsPlayerDead());
    mode->playerDead = 1;
    EXPECT_TRUE(mode->IsPlayerDead());
    mode->playerDead = 0;

    mode->SetDragKindAndIndex(29, 3);
    EXPECT_EQ(mode->Drag().m_kind, 29);
    EXPECT_EQ(mode->Drag().m_index, 3);
    mode->SetDragKindAndIndex(7, -1);
    EXPECT_EQ(mode->Drag().m_kind, 29) << "row -1 is ignored";
    mode->ClearDrag();
}

// A player character in view shows its hit points in the bar under it, which the hit-point
// packets fill: the party windows read that bar.
TEST_F(PartyViewTest, APlayerCharacterInViewHasTheHitPointsOfItsBar)
{
    UIWindowMgr::CreateInstance();
    constexpr std::uint32_t kPcId = 2000005;
    auto made = std::make_unique<CPc>();
    made->m_gid = static_cast<std::int32_t>(kPcId);
    auto* pc = static_cast<CPc*>(mode->World()->AddActor(std::move(made)));
    EXPECT_EQ(mode->GetActorHitPoints(static_cast<int>(kPcId)), SActorHitPoints {}) << "no bar yet: (0, 0)";
    pc->SendMsg(nullptr, AMSG_HP_BAR, 1830, 2400, 0, 0);
    EXPECT_EQ(mode->GetActorHitPoints(static_cast<int>(kPcId)), (SActorHitPoints { 1830, 2400 }));
    mode->World()->RemoveObject(pc);
    UIWindowMgr::DestroyInstance();
}

} // namespace
