#include "state/loadingpicturechoice.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const std::vector<std::string> kLoadingPictureList = { "p0", "p1", "p2" };

int LoadingPictureDrawSeven()
{
    return 7;
}

int LoadingPictureDrawFails()
{
    ADD_FAILURE() << "no draw is taken in order";
    return 0;
}

} // namespace

TEST(LoadingPictureChoice, InOrderTheListRepeatsWithTheFirstPictureBetweenRounds)
{
    CLoadingPictureChoice choice;
    std::vector<std::string> shown;
    for (int i = 0; i < 8; ++i) {
        shown.push_back(choice.Next(kLoadingPictureList, &LoadingPictureDrawFails));
    }
    const std::vector<std::string> expected = { "p0", "p1", "p2", CLoadingPictureChoice::kFirstPicture, "p0", "p1",
        "p2", CLoadingPictureChoice::kFirstPicture };
    EXPECT_EQ(shown, expected);

    // An empty list gives the first picture on each call, and nothing is drawn.
    CLoadingPictureChoice empty;
    EXPECT_EQ(empty.Next({}, &LoadingPictureDrawFails), CLoadingPictureChoice::kFirstPicture);
    EXPECT_EQ(empty.Next({}, &LoadingPictureDrawFails), CLoadingPictureChoice::kFirstPicture);
}

TEST(LoadingPictureChoice, RandomPicksByTheDrawAndTheAirplaneMarkWins)
{
    CLoadingPictureChoice choice;
    choice.SetRandom(true);
    EXPECT_EQ(choice.Next(kLoadingPictureList, &LoadingPictureDrawSeven), "p1") << "7 modulo 3";
    // Random mode needs a non-empty list before it draws, because the modulo by the list size has
    // no value for 0.
    EXPECT_EQ(choice.Next({}, &LoadingPictureDrawFails), CLoadingPictureChoice::kFirstPicture);

    choice.SetAirplaneMark(true);
    EXPECT_EQ(choice.Next(kLoadingPictureList, &LoadingPictureDrawFails), CLoadingPictureChoice::kAirplanePicture);
    choice.SetRandom(false);
    EXPECT_EQ(choice.Next(kLoadingPictureList, &LoadingPictureDrawFails), CLoadingPictureChoice::kAirplanePicture);
    choice.SetAirplaneMark(false);
    // The in-order walk starts at "p0" here, so the earlier random and airplane loads have not
    // left its counter advanced.
    EXPECT_EQ(choice.Next(kLoadingPictureList, &LoadingPictureDrawFails), "p0")
        << "the airplane loads kept the counter";
}
