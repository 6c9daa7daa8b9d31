// Feeding from the homunculus and pet windows over the window manager: the question box the
// window owns, its answers, the window waiting for it, and the refusals.
#include "windows/companions/uihomuninfownd.h"
#include "windows/companions/uipetinfownd.h"

#include "socialfixture.h"
#include "windows/social/uinormalmb.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

class CompanionFeedTest : public SocialFixture {
protected:
    CompanionFeedTest()
    {
        g_WindowMgr->RegisterWindowClass(
            UIHomunInfoWnd::kWindowId, { [](int) -> UIWindow* { return new UIHomunInfoWnd(); } });
        g_WindowMgr->RegisterWindowClass(UIPetInfoWnd::kWindowId, { [](int) -> UIWindow* { return new UIPetInfoWnd(); } });
        g_WindowMgr->RegisterWindowClass(31, { &MakeRecorderOf<31> });
        g_WindowMgr->RegisterWindowClass(264, { &MakeRecorderOf<264> });
        g_clientState.m_hasHomun = true;
        g_clientState.m_petInfo.job = 1002; // the companions' windows are refused without them
    }
    ~CompanionFeedTest() override
    {
        g_clientState.m_hasHomun = false;
        g_clientState.m_petInfo.job = -1;
    }

    // The question boxes listed now.
    static std::vector<UINormalMB*> Boxes()
    {
        std::vector<UINormalMB*> boxes;
        for (UIWindow* window : g_WindowMgr->Windows()) {
            if (auto* box = dynamic_cast<UINormalMB*>(window)) {
                boxes.push_back(box);
            }
        }
        return boxes;
    }
    // Presses a button of the only box, then lets the window manager free it.
    static void Answer(int button)
    {
        ASSERT_EQ(Boxes().size(), 1u);
        Boxes()[0]->SendMsg(nullptr, 6, button, 0, 0, 0);
        g_WindowMgr->OnProcess();
    }
};

struct SFeedCase {
    const char* name;
    int windowId;
    std::function<void(UIWindow&)> ask; // the window's own feed command
    int modeMsg;
    int tradeRefusalMsg;
};

const SFeedCase kFeedCases[] = {
    { "homunculus", UIHomunInfoWnd::kWindowId,
        [](UIWindow& window) { window.SendMsg(nullptr, 6, UIHomunInfoWnd::kFeedButton, 0, 0, 0); }, 184, 3551 },
    { "pet", UIPetInfoWnd::kWindowId,
        [](UIWindow& window) { window.SendMsg(nullptr, 39, UIPetInfoWnd::kFeed, 0, 0, 0); }, 150, 3550 },
};

TEST_F(CompanionFeedTest, TheFeedCommandAsksFirstAndFeedsOnYesOnly)
{
    for (const SFeedCase& c : kFeedCases) {
        SCOPED_TRACE(c.name);
        modeMessages.clear();
        UIWindow* window = g_WindowMgr->MakeWindow(c.windowId);
        ASSERT_NE(window, nullptr);

        c.ask(*window);
        ASSERT_EQ(Boxes().size(), 1u);
        EXPECT_EQ(Boxes()[0]->GetText(), "m601");
        // While the box waits the window hears nobody else: no second box, no closing.
        c.ask(*window);
        window->SendMsg(nullptr, 6, 184, 0, 0, 0);
        EXPECT_EQ(Boxes().size(), 1u);
        EXPECT_EQ(g_WindowMgr->GetWindow(c.windowId), window);

        Answer(UINormalMB::kNoButton);
        EXPECT_TRUE(modeMessages.empty());
        c.ask(*window);
        Answer(UINormalMB::kYesButton);
        EXPECT_EQ(modeMessages, (std::vector<SSocialModeMsg> { { c.modeMsg, 1, 0, "" } }));

        // Yes while a trade window is open is refused with the companion's own text.
        g_WindowMgr->MakeWindow(31);
        c.ask(*window);
        Answer(UINormalMB::kYesButton);
        EXPECT_EQ(modeMessages.size(), 1u);
        g_WindowMgr->DeleteWindow(31);

        // A box still waiting goes with its window.
        c.ask(*window);
        g_WindowMgr->DeleteWindow(c.windowId);
        g_WindowMgr->OnProcess();
        EXPECT_TRUE(Boxes().empty());
    }
}

TEST_F(CompanionFeedTest, ThePetIsNotFedWhileAMailIsWritten)
{
    UIWindow* pet = g_WindowMgr->MakeWindow(UIPetInfoWnd::kWindowId);
    ASSERT_NE(pet, nullptr);
    g_WindowMgr->MakeWindow(264);
    pet->SendMsg(nullptr, 39, UIPetInfoWnd::kFeed, 0, 0, 0);
    EXPECT_TRUE(Boxes().empty());
    g_WindowMgr->DeleteWindow(264);
    pet->SendMsg(nullptr, 39, UIPetInfoWnd::kFeed, 0, 0, 0);
    EXPECT_EQ(Boxes().size(), 1u);
}

} // namespace
