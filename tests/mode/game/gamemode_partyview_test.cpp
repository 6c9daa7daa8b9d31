// What the party windows read of the game mode: the actors' hit points, the own character's
// death and the drag source.
#include "actorworldpacketfixture.h"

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

} // namespace
