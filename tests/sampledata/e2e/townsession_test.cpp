// A whole session in the sample town in one run of the program, under both of the test
// server's town layers: the shop road (talk, shop, buy, wear), the social road (chat, whisper,
// party, exchange, mail) and the layout road (minimap, world map, skill window, an option of the
// escape menu, the leaving), then the next start, which restores the window's place and the
// option. The roads are those of the three tests that each run one of them alone; here they
// meet what the road before left: the potions bought join the social layer's stack, and the
// shop's windows are closed before the social road opens the inventory.
#include "sampleroad.h"
#include "support/jpegdecode.h"
#include "townlayoutroad.h"
#include "townshoproad.h"
#include "townsocialroad.h"
#include "townsteps.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr std::uint32_t kSessionFrames = 24000;
constexpr std::uint32_t kRestartFrames = 4000;
// The potions the shop road buys, which join the stack the social layer gives.
constexpr int kPotionsBought = 2;

} // namespace

TEST(TownSessionEndToEnd, ShopsMeetsPeopleArrangesTheWindowsQuitsAndIsRestored)
{
    CSampleRoad road;
    std::string error;
    ASSERT_TRUE(road.Prepare(error, { QUEN_TOWN_SHOP_SCENARIO, QUEN_TOWN_SOCIAL_SCENARIO })) << error;

    CTownSession session;
    SShopRoadSeen shop;
    SLayoutRoadSeen layout;
    AddShopRoad(session, shop);
    AddShopTidyUp(session);
    AddSocialRoad(session, road.Server(), kSocialOwnStack + kPotionsBought);
    AddLayoutRoad(session, layout);
    const STownStart one = RunTownStart(road, session, kSessionFrames);
    ExpectCleanStart(one, session);

    ASSERT_TRUE(road.ServeAgain(error)) << error;
    CTownSession next(session.Steps().size());
    AddLayoutRestored(next, layout);
    const STownStart two = RunTownStart(road, next, kRestartFrames);
    ExpectCleanStart(two, next);
    const std::string context = one.context + "the second start:\n" + two.context;

    const std::vector<SDecodedJpeg> shots = DecodedScreenshots(road.Root());
    ASSERT_EQ(shots.size(), session.Steps().size() + next.Steps().size()) << context;
    ExpectTownSteps(session, shots, one.serverLog, one.context);
    ExpectTownSteps(next, shots, two.serverLog, two.context);
    ExpectShopRoad(session, shop, shots, one.serverLog, one.context);
    ExpectSocialRoad(session, one.context);
    ExpectLayoutRestored(session, next, layout, shots, context);
}
