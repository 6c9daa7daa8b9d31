#include "actorworldpacketfixture.h"
#include "mode/gamepackettable.h"
#include "mode/packetview.h"
#include "net/packetlengthtable.h"
#include "support/tempinstallroot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

using ShortReadPacketsTest = ActorWorldPacketFixture;

// Every handler of the actor, map, parameter, notice, action, casting, skill-list, name,
// skill-notice, report, skill-use, skill-damage, recovery, shop, swap, roulette, item-notice, pet, store
// search, account plan, quest hunting, achievement and mail themes, handed its packet one
// byte short, whole and (variable ids) longer, filled with 0xFF (lying lengths, negative values,
// unterminated texts): it reads nothing past the bytes it is given (ASan).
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
        for (const SGamePacketRow& row : rows) {
            const SPacketInfo info = CPacketLengthTable::GetInfo(row.id);
            const std::size_t length = static_cast<std::size_t>(info.length);
            for (const std::size_t size : { length - 1, length, length + 40 }) {
                // The framer never hands over fewer bytes than the packet id.
                if ((info.kind == 1 && size > length) || size < 2) {
                    continue;
                }
                std::vector<std::uint8_t> bytes(size, 0xFF);
                bytes[0] = static_cast<std::uint8_t>(row.id);
                bytes[1] = static_cast<std::uint8_t>(row.id >> 8);
                // A heap copy of exactly the size, so that a read past it is caught.
                const auto copy = std::make_unique<std::uint8_t[]>(size);
                std::copy(bytes.begin(), bytes.end(), copy.get());
                row.handle(*mode, CPacketView(std::span<const std::uint8_t>(copy.get(), size)));
            }
        }
    }
    ASSERT_NE(mode->World(), nullptr);
    EXPECT_EQ(mode->World()->Actors().size(), actors.size());
}

} // namespace
