// The town session's windows and their restoration on the sample road, without the town's
// layers: the layout road (townlayoutroad.h), then the program started a second time on the
// same install root and settings store, where the skill window comes back where it was left and
// the settings window shows the sound still off. Each step is checked in the window list and in
// a screenshot that differs from the step before inside the window's rectangle.
#include "sampleroad.h"
#include "support/jpegdecode.h"
#include "townlayoutroad.h"
#include "townsteps.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Each start must be done within this many frames.
constexpr std::uint32_t kLayoutRoadFrames = 4000;

} // namespace

TEST(TownLayoutEndToEnd, MapsSkillsAndSettingsAndTheNextStartRestoresLayoutAndOptions)
{
    CSampleRoad road;
    std::string error;
    ASSERT_TRUE(road.Prepare(error)) << error;

    SLayoutRoadSeen seen;
    CTownSession first;
    AddLayoutRoad(first, seen);
    const STownStart one = RunTownStart(road, first, kLayoutRoadFrames);
    ExpectCleanStart(one, first);

    ASSERT_TRUE(road.ServeAgain(error)) << error;
    CTownSession next(first.Steps().size());
    AddLayoutRestored(next, seen);
    const STownStart two = RunTownStart(road, next, kLayoutRoadFrames);
    ExpectCleanStart(two, next);
    const std::string context = one.context + "the second start:\n" + two.context;

    const std::vector<SDecodedJpeg> shots = DecodedScreenshots(road.Root());
    // A screenshot before the first step of each start and one after each step but the leaving.
    ASSERT_EQ(shots.size(), first.Steps().size() + next.Steps().size()) << context;
    ExpectTownSteps(first, shots, one.serverLog, one.context);
    ExpectTownSteps(next, shots, two.serverLog, two.context);
    ExpectLayoutRestored(first, next, seen, shots, context);
}
