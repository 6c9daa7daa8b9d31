// The first half of a session in the sample town, played through the game windows under the
// test server's town shop layer: the shop road alone (tools/sampledata's town, townshoproad.h).
// Each step is checked three ways: the server's log names the request with its fields, the
// window the step works on is open with its rows, and the screenshot taken after the step
// differs from the one before it inside that window's rectangle.
#include "sampleroad.h"
#include "support/jpegdecode.h"
#include "townshoproad.h"
#include "townsteps.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr std::uint32_t kShopRoadFrames = 8000;

} // namespace

TEST(SampleTownEndToEnd, TalksToTheKeeperBuysFromItsShopAndWearsWhatWasBought)
{
    CSampleRoad road;
    std::string error;
    ASSERT_TRUE(road.Prepare(error, { QUEN_TOWN_SHOP_SCENARIO })) << error;

    CTownSession session;
    SShopRoadSeen seen;
    AddShopRoad(session, seen);
    const STownStart start = RunTownStart(road, session, kShopRoadFrames);
    ExpectCleanStart(start, session);

    const std::vector<SDecodedJpeg> shots = DecodedScreenshots(road.Root());
    ExpectTownSteps(session, shots, start.serverLog, start.context);
    ExpectShopRoad(session, seen, shots, start.serverLog, start.context);
}
