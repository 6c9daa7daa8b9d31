// What the party windows read of the game mode: the actors' hit points, the own character's
// death, the drag source, and a waiting skill aimed at a party member.
#include "actor/actormsg.h"
#include "actorworldpacketfixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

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

    mode->SetDragSource(29, 3);
    EXPECT_EQ(mode->Drag().m_kind, 29);
    EXPECT_EQ(mode->Drag().m_index, 3);
    mode->SetDragSource(7, -1);
    EXPECT_EQ(mode->Drag().m_kind, 29) << "row -1 is ignored";
    mode->ClearDrag();
}

TEST_F(PartyViewTest, AClickOnAMemberAimsOnlyASkillWaitingForAnActor)
{
    const auto member = static_cast<int>(kActorWorldMemberId);
    const std::string aimed = "msg " + std::to_string(AMSG_SKILL_ON_TARGET) + " " + std::to_string(member);
    const auto aimedAt = [&] {
        return std::any_of(
            actorLog.begin(), actorLog.end(), [&](const std::string& line) { return line.rfind(aimed, 0) == 0; });
    };
    for (const int kind : { 0, 1, 3, 5 }) {
        SCOPED_TRACE(kind);
        actorLog.clear();
        mode->skillAimKind = kind;
        mode->TargetPartyMember(member);
        EXPECT_FALSE(aimedAt());
    }
    mode->skillAimKind = 2;
    mode->skillAimId = 28;
    actorLog.clear();
    mode->TargetPartyMember(12345);
    EXPECT_TRUE(actorLog.empty()) << "a member out of view";
    mode->TargetPartyMember(member);
    EXPECT_TRUE(aimedAt());
    mode->skillAimKind = 0;
}

} // namespace
