// The social half of a town visit on the sample road, under the test server's social layer: the
// social road alone (townsocialroad.h). Every step is done with the mouse and the keyboard, as a
// person does, and checked three ways: the request with its fields in the server's log, the
// client's windows and what they hold, and a screenshot that changed inside the window the step
// is about since the screenshot of the step before.
#include "sampleroad.h"
#include "support/jpegdecode.h"
#include "townsocialroad.h"
#include "townsteps.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr std::uint32_t kSocialRoadFrames = 12000;

} // namespace

TEST(TownSocialEndToEnd, ChatsWhispersJoinsThePartyExchangesAndUsesTheMail)
{
    CSampleRoad road;
    std::string error;
    ASSERT_TRUE(road.Prepare(error, { QUEN_TOWN_SOCIAL_SCENARIO })) << error;

    CTownSession session;
    AddSocialRoad(session, road.Server(), kSocialOwnStack);
    const STownStart start = RunTownStart(road, session, kSocialRoadFrames);
    ExpectCleanStart(start, session);

    const std::vector<SDecodedJpeg> shots = DecodedScreenshots(road.Root());
    ASSERT_EQ(shots.size(), session.Steps().size() + 1) << start.context;
    ExpectTownSteps(session, shots, start.serverLog, start.context);
    ExpectSocialRoad(session, start.context);
}
