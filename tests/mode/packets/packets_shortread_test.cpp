#include "actorworldpacketfixture.h"
#include "mode/packets/gamepackettable.h"
#include "oddsizepackets.h"
#include "support/tempinstallroot.h"

#include <gtest/gtest.h>

namespace {

using ShortReadPacketsTest = ActorWorldPacketFixture;

// Every handler of the actor, map, parameter, notice, action, casting, skill-list, name,
// skill-notice, report, skill-use, skill-damage, recovery, shop, swap, roulette, item-notice, pet, store
// search, account plan, quest hunting, achievement, mail, later appearance, ground skill and
// cool-down themes, handed its packet one
// byte short, whole and (variable ids) longer: it reads nothing past the bytes it is given.
TEST_F(ShortReadPacketsTest, HandlersReadOnlyTheBytesTheyAreGiven)
{
    const TempInstallRoot root; // the package log writes its files here
    for (const auto rows : { AppearPacketRows(), MapMovePacketRows(), NoticePacketRows(), ParameterPacketRows(),
             ActionPacketRows(), CastingPacketRows(), SkillListPacketRows(), NamePacketRows(), SkillNoticePacketRows(),
             ReportPacketRows(), SkillUsePacketRows(), SkillDamagePacketRows(), SkillRecoveryPacketRows(),
             ShopPacketRows(), SwapPacketRows(), RoulettePacketRows(),
             PackageItemPacketRows(),
             PetInfoPacketRows(), StoreSearchPacketRows(), AccountPlanPacketRows(), QuestHuntPacketRows(),
             AchievementPacketRows(), MailPacketRows(), LateAppearPacketRows(), GroundSkillPacketRows(),
             SkillCooldownPacketRows() }) {
        HandPacketsOfOddSizes(*mode, rows);
    }
    ASSERT_NE(mode->World(), nullptr);
    EXPECT_EQ(mode->World()->Actors().size(), actors.size());
}

} // namespace
