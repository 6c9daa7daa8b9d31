// The skill description window and the skill rename window.
#include "windows/dialogs/uiskilldescribewnd.h"

#include "gamedata/msgstringtable.h"
#include "infowindowtestsupport.h"
#include "state/clientstate.h"
#include "state/displaysettings.h"
#include "support/mainluascope.h"
#include "ui/controls/uibitmapbutton.h"
#include "ui/text/uieditctrl.h"
#include "ui/text/uitextviewer.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Runs both skill windows against a small Lua script that stands in for the game's skill data. The
// script logs its arguments, so the tests can check what was asked as well as what is shown.
class SkillWindowsTest : public ::testing::Test {
protected:
    SkillWindowsTest()
    {
        LoadMsgStringTable();
        g_screenWidth = 1024;
        g_screenHeight = 768;
        // The script returns five lines for a skill, raises an error for id 99 and names every
        // skill "Bash". Run answers with an error text, so the empty string means the script
        // loaded.
        EXPECT_EQ(lua.Run("calls = {}\n"
                          "function GetSkillDescript(job, id, short)\n"
                          "  calls[#calls + 1] = job .. ' ' .. id .. ' ' .. short\n"
                          "  if id == 99 then error('no such skill') end\n"
                          "  return 'one\\ntwo\\nthree\\nfour\\nfive'\n"
                          "end\n"
                          "function GetSkillName(id) return 'Bash' end\n"),
            "");
    }
    // The bridge reads a global string, so the call log is first joined in Lua into one, with
    // commas between calls. Each call reads as job, skill id and short flag.
    std::string LuaCalls()
    {
        lua.Run("joined = table.concat(calls, ',')");
        return lua.Bridge().GetGlobalString("joined");
    }

    ~SkillWindowsTest() override { g_clientState.m_job = 0; }

    InfoWndHost host;
    MainLuaScope lua;
    std::string renamed;
};

TEST_F(SkillWindowsTest, TheDescriptionSizesTheWindowToItsLines)
{
    g_clientState.m_job = 7;
    auto describe = CreateInfoWindow<UISkillDescribeWnd>(280, 120);
    EXPECT_EQ(describe->SendMsg(nullptr, UISkillDescribeWnd::kShowMsg, 5, 0, 0, 0), 0);
    EXPECT_EQ(describe->Viewer()->GetItemCount(), 5);
    // Each line takes 18: five lines make 90, so the window is 100 high and the viewer inside it
    // 94.
    EXPECT_EQ(describe->GetHeight(), 5 * 18 + 10);
    EXPECT_EQ(describe->Viewer()->GetHeight(), 5 * 18 + 4);
    // The close button shows at 266, 14 in from the right edge; at -100 it lies outside the
    // window, which is how it is hidden.
    EXPECT_EQ(describe->CloseButton()->GetX(), 280 - 14);
    EXPECT_EQ(describe->ShownSkillId(), 5);

    // The same skill again answers -1 and asks nothing.
    EXPECT_EQ(describe->SendMsg(nullptr, UISkillDescribeWnd::kShowMsg, 5, 0, 0, 0), -1);
    // The fourth value hides the close button and, with the second and third at 0, asks for
    // the short form.
    EXPECT_EQ(describe->SendMsg(nullptr, UISkillDescribeWnd::kShowMsg, 6, 0, 0, 1), 0);
    EXPECT_EQ(describe->CloseButton()->GetX(), -100);
    describe->SendMsg(nullptr, UISkillDescribeWnd::kShowMsg, 8, 1, 0, 1);
    // Four show messages gave three calls, because the repeated skill 5 asked nothing. Skill 6 had
    // the fourth value alone and got the short form; skill 8 also had its second value at 1 and
    // got the long one.
    EXPECT_EQ(LuaCalls(), "7 5 0,7 6 1,7 8 0");

    // A failing script shows "Unknown Skill".
    describe->SendMsg(nullptr, UISkillDescribeWnd::kShowMsg, 99, 0, 0, 0);
    ASSERT_EQ(describe->Viewer()->GetItemCount(), 1);
    EXPECT_EQ(describe->Viewer()->GetItems()[0], "Unknown Skill");
}

TEST_F(SkillWindowsTest, ALongDescriptionStopsAtTheScreensHeight)
{
    // Replaces the fixture's 768 before the window is sized; the next test's constructor sets it
    // back.
    g_screenHeight = 100;
    auto describe = CreateInfoWindow<UISkillDescribeWnd>(280, 120);
    describe->SendMsg(nullptr, UISkillDescribeWnd::kShowMsg, 5, 0, 0, 0);
    EXPECT_EQ(describe->GetHeight(), 100);
}

TEST_F(SkillWindowsTest, TheRenameHandsTheNameToTheGameMode)
{
    host.onModeMsg = [this](int message, std::intptr_t, std::intptr_t value2) {
        if (message == 98) {
            // The name arrives as a pointer in value 2 and is copied during the call, since the
            // window that sent it closes right after.
            renamed = reinterpret_cast<const char*>(value2);
        }
    };
    host.factories[UISkillNameChangeWnd::kWindowId] = [] {
        auto* window = new UISkillNameChangeWnd;
        // The factory gives the window its size itself, so MakeWindow returns it ready for the
        // fill message.
        window->Create(280, 48);
        return window;
    };
    auto* rename = static_cast<UISkillNameChangeWnd*>(host.MakeWindow(UISkillNameChangeWnd::kWindowId));
    // The fill message takes a skill id, puts the name from the script into the edit and gives the
    // edit the focus.
    rename->SendMsg(nullptr, UISkillNameChangeWnd::kFillMsg, 5, 0, 0, 0);
    EXPECT_EQ(rename->Edit()->GetText(), "Bash");
    EXPECT_EQ(host.focus, rename->Edit());
    rename->Edit()->SetText("Big Bash");
    rename->SendMsg(nullptr, 0, 0, 0, 0, 0); // Enter presses the OK button
    EXPECT_EQ(host.modeMessages.size(), 1u);
    EXPECT_EQ(host.modeMessages[0].id, 98);
    EXPECT_EQ(renamed, "Big Bash");
    // The window is gone after OK, so the old pointer is stale and is replaced by a newly made
    // window below.
    EXPECT_EQ(host.GetWindow(UISkillNameChangeWnd::kWindowId), nullptr);

    // Empty: closed, nothing sent.
    host.modeMessages.clear();
    rename = static_cast<UISkillNameChangeWnd*>(host.MakeWindow(UISkillNameChangeWnd::kWindowId));
    rename->SendMsg(nullptr, UISkillNameChangeWnd::kFillMsg, 5, 0, 0, 0);
    // The fill put "Bash" into the edit, so the text has to be emptied after it and before OK is
    // pressed.
    rename->Edit()->SetText("");
    rename->SendMsg(nullptr, 6, 167, 0, 0, 0);
    EXPECT_TRUE(host.modeMessages.empty());
    EXPECT_EQ(host.GetWindow(UISkillNameChangeWnd::kWindowId), nullptr);
}

} // namespace
