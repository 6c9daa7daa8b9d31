// The dress room: the four lists the scripts answer, where each starts, turning, and what the
// preview is given.
#include "windows/social/uisecondcostumewnd.h"

#include "infowindowtestsupport.h"
#include "loginflowtestsupport.h"
#include "state/clientstate.h"
#include "support/mainluascope.h"
#include "support/manualclock.h"
#include "support/recordingmessagesink.h"
#include "ui/lists/uilistboxnavi.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Dress = UISecondCostumeWnd;

// Each function answers a name and a value for index i, and nil ends its list. The values differ
// from the indexes so that the tests can tell a chosen row from the value it stands for: head
// palette row 1 holds 20, dress row 1 holds 102. Head styles answer nil at once, which gives an
// empty list, and the dress names carry the sex and job they were asked with.
constexpr const char* kLists = R"(
function _get_DressHeadPaletteList(sex, i) if i <= 3 then return "hp" .. i, i * 10 end end
function _get_Headstylelist(sex, i) return nil end
function _get_DressBodyPaletteList(sex, i) if i <= 2 then return "bp" .. i, i end end
function _get_dresslist(sex, job, i) if i <= 2 then return "d" .. sex .. "/" .. job .. "/" .. i, 100 + i end end
)";

// Sets a known look in the global client state before a window exists, since the window picks its
// starting rows from it.
class DressRoomTest : public ::testing::Test {
protected:
    DressRoomTest()
    {
        state.m_sex = 1;
        // 20 and 102 match the second entries of their lists in kLists, 99 matches no body
        // palette, and head 5 has no list to be found in.
        state.m_headPalette = 20;
        state.m_head = 5;
        state.m_bodyPalette = 99;
        state.m_own.m_lookType13 = 102;
        state.m_accessoryBottom = 7;
        state.m_accessoryTop = 8;
        state.m_accessoryMid = 9;
        state.m_robe = 11;
    }
    ~DressRoomTest() override
    {
        // The client state is global and outlives the fixture, so what the constructor set is put
        // back to 0 for the tests that follow.
        state.m_sex = 0;
        state.m_headPalette = state.m_head = state.m_bodyPalette = state.m_own.m_lookType13 = 0;
        state.m_accessoryBottom = state.m_accessoryTop = state.m_accessoryMid = state.m_robe = 0;
    }
    // The script runs first, because the tests expect the lists to be filled as soon as the window
    // is created.
    std::unique_ptr<Dress, InfoWndDeleter> Open(const std::string& script)
    {
        EXPECT_EQ(lua.Run(script), "");
        return CreateInfoWindow<Dress>(395, 205);
    }

    CClientState& state = g_clientState;
    // The clock is declared before the scope that refers to it, so it is destroyed after it; the
    // message sink below follows the same order.
    ManualClock clock { 777 };
    ScopedClock scopedClock { clock };
    LoginFlowMessageTable messages;
    InfoWndHost host;
    MainLuaScope lua;
    RecordingMessageSink boxes;
    ScopedMessageSink scopedBoxes { boxes };
};

TEST_F(DressRoomTest, ListsStartAtTheOwnLookAndFeedThePreview)
{
    auto window = Open(kLists);
    EXPECT_EQ(window->GetChoices(Dress::kHeadPalette),
        (std::vector<Dress::SChoice> { { "hp1", 10 }, { "hp2", 20 }, { "hp3", 30 } }));
    EXPECT_TRUE(window->GetChoices(Dress::kHeadStyle).empty());
    const std::string job = std::to_string(state.GetDisplayJob());
    EXPECT_EQ(window->GetChoices(Dress::kDress),
        (std::vector<Dress::SChoice> { { "d1/" + job + "/1", 101 }, { "d1/" + job + "/2", 102 } }));
    EXPECT_EQ(window->GetChosen(Dress::kHeadPalette), 1);
    // An empty list also reports row 0, so a chosen row of 0 does not prove that an entry exists.
    EXPECT_EQ(window->GetChosen(Dress::kHeadStyle), 0);
    EXPECT_EQ(window->GetChosen(Dress::kBodyPalette), 0); // no entry has the look value
    EXPECT_EQ(window->GetChosen(Dress::kDress), 1);
    // A list ended by nil, even at the first index, is a normal end and raises no box.
    EXPECT_TRUE(boxes.Boxes().empty());

    // Never passed to the window, yet the preview takes its riding flag from it, so it has to stay
    // alive until PreviewValues has run.
    InfoWndGameView view;
    view.riding = true;
    // The preview holds values, not rows: dress row 1 gives 102 and body palette row 0 gives 1,
    // not the unmatched 99. Head style is 0 although the state's head is 5, because its list is
    // empty.
    const Dress::SPreview expected { .sex = 1, .job = state.GetDisplayJob(), .dress = 102, .headStyle = 0,
        .accessoryBottom = 7, .accessoryTop = 8, .accessoryMid = 9, .robe = 11, .riding = 1, .altBody = 0,
        .bodyPalette = 1, .headPalette = 20, .direction = 0, .motion = 0, .startTimeMs = 777 };
    EXPECT_EQ(window->PreviewValues(), expected);
    window->OnDraw();
}

TEST_F(DressRoomTest, TurningWrapsAndEachCategoryKeepsItsChoice)
{
    auto window = Open(kLists);
    EXPECT_EQ(window->GetList()->GetItems(), (std::vector<std::string> { "hp1", "hp2", "hp3" }));
    EXPECT_EQ(window->GetList()->GetSelected(), 1);

    // Directions run from 0 to 7: turning right from 0 wraps to 7, and turning left from 7 comes
    // back to 0.
    window->SendMsg(nullptr, 6, Dress::kTurnRightButton, 0, 0, 0);
    EXPECT_EQ(window->GetDirection(), 7);
    window->SendMsg(nullptr, 6, Dress::kTurnLeftButton, 0, 0, 0);
    EXPECT_EQ(window->GetDirection(), 0);
    window->SendMsg(nullptr, 6, Dress::kTurnLeftButton, 0, 0, 0);
    EXPECT_EQ(window->GetDirection(), 1);

    window->SendMsg(nullptr, Dress::kCategoryMsg, Dress::kDress, 0, 0, 0);
    EXPECT_EQ(window->GetList()->GetItems().size(), 2u);
    // Choosing takes two steps: the list moves to row 0, then the window is told of it under the
    // list's id. The previewed dress goes from 102 to 101.
    window->GetList()->SendMsg(nullptr, 40, 0, 0, 0, 0);
    window->SendMsg(nullptr, 6, Dress::kChoiceList, 0, 0, 0);
    EXPECT_EQ(window->PreviewValues().dress, 101);
    // Switching away and back shows that the rows are kept per category: head palette is still at
    // 1, dress at the newly chosen 0.
    window->SendMsg(nullptr, Dress::kCategoryMsg, Dress::kHeadPalette, 0, 0, 0);
    EXPECT_EQ(window->GetList()->GetSelected(), 1);
    window->SendMsg(nullptr, Dress::kCategoryMsg, Dress::kDress, 0, 0, 0);
    EXPECT_EQ(window->GetList()->GetSelected(), 0);

    // An empty category empties the list and previews 0.
    window->SendMsg(nullptr, Dress::kCategoryMsg, Dress::kHeadStyle, 0, 0, 0);
    EXPECT_TRUE(window->GetList()->GetItems().empty());
    EXPECT_EQ(window->PreviewValues().headStyle, 0);
    // 9 is no category, so the message is ignored and the head styles stay open.
    window->SendMsg(nullptr, Dress::kCategoryMsg, 9, 0, 0, 0);
    EXPECT_EQ(window->GetCategory(), Dress::kHeadStyle);

    window->SendMsg(nullptr, 6, UIFrameWnd::kCloseButtonId, 0, 0, 0);
    EXPECT_EQ(host.deletedIds, std::vector<int> { Dress::kWindowId });
}

// A script that always answers stops at the limit, one that always fails after 32 calls in a
// row; the window still opens, and one box tells what was cut.
TEST_F(DressRoomTest, EndlessAndBrokenScriptsEndWithOneBox)
{
    // The body palette and dress functions are left out on purpose, so a missing function is
    // covered along with the endless and the failing one.
    auto window = Open(R"(
function _get_DressHeadPaletteList(sex, i) return "p" .. i, i end
function _get_Headstylelist(sex, i) error("broken") end
)");
    EXPECT_EQ(window->GetChoices(Dress::kHeadPalette).size(), Dress::kMaxChoices);
    EXPECT_TRUE(window->GetChoices(Dress::kHeadStyle).empty());
    EXPECT_TRUE(window->GetChoices(Dress::kDress).empty());
    // Several lists went wrong, but they share a single box.
    ASSERT_EQ(boxes.Boxes().size(), 1u);
}

} // namespace
