// The pop-up menu: its size, its hit rows and where a choice goes.
#include "npcdialogtestsupport.h"
#include "state/displaysettings.h"
#include "windows/dialogs/uimenuwnd.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// A window that keeps the choices reported to it.
class MenuTargetProbe : public UIWindow {
public:
    // Keeps the message and its first value, narrowed to int, and drops the sender and the other
    // values. The 0 returned is a plain answer that the menu test does not depend on.
    std::intptr_t SendMsg(UIWindow*, int message, std::intptr_t value1, std::intptr_t, std::intptr_t, std::intptr_t) override
    {
        choices.push_back({ message, int(value1) });
        return 0;
    }
    std::vector<std::pair<int, int>> choices;
};

// Builds the shared menu by messages alone: 31 adds an entry from a text pointer and 72, sent
// between the two texts, leaves a separator there. The order matters, since the tests below rely
// on the separator standing at index 2 and on "A" coming before the long text.
std::unique_ptr<UIMenuWnd, LoginFlowWindowDeleter> MakeMenuAB()
{
    auto menu = CreateLoginFlowWindow<UIMenuWnd>(4, 4);
    menu->SendMsg(nullptr, 75, 0, 0, 0, 0);
    menu->SendMsg(nullptr, 31, reinterpret_cast<std::intptr_t>("A"), 0, 0, 0);
    menu->SendMsg(nullptr, 72, 0, 0, 0, 0);
    menu->SendMsg(nullptr, 31, reinterpret_cast<std::intptr_t>("Bbbbbbbbbbbbbbbbbbbbbbbbbbb"), 0, 0, 0);
    menu->SendMsg(nullptr, 30, 0, 0, 0, 0);
    return menu;
}

} // namespace

TEST(UIMenuWnd, FitsItsEntriesAndReportsTheItemUnderARelease)
{
    NpcDialogHost host;
    auto menu = MakeMenuAB();
    EXPECT_EQ(menu->GetEntries().size(), 5u);
    EXPECT_EQ(menu->GetHeight(), 35);
    // The expected width starts from a floor of 20 and grows to the widest entry, so the long
    // second text decides it; the 6 added below is on top of that text width.
    int widest = 20;
    for (const std::string& entry : menu->GetEntries()) {
        widest = std::max(widest, menu->GetTextWidth(entry, int(entry.size()), 0, 12));
    }
    EXPECT_EQ(menu->GetWidth(), 6 + widest);
    EXPECT_EQ(menu->CountSeparators(5), 1);
    EXPECT_EQ(menu->CountSeparators(0), 0);
    EXPECT_TRUE(menu->IsSeparator(2));
    EXPECT_EQ(menu->HitEntry(5, -1), -1);

    menu->OnLBtnUp(5, 16);
    EXPECT_TRUE(host.modeMessages.empty()) << "a separator chooses nothing";
    // The separator uses up no choice number: y 3 reports 0, y 16 falls on the separator, and y
    // 30, beyond it, reports 1. With no owner set yet, the choice goes to the mode as message 24.
    menu->OnLBtnUp(5, 30);
    EXPECT_EQ(host.modeMessages, (std::vector<SNpcModeMsg> { { 24, 1, 0, 0, 0, "" } }));
    EXPECT_EQ(host.deletedIds, std::vector<int> { 18 });

    MenuTargetProbe target;
    host.windowsById[77] = &target;
    // Message 83 stores the id of the window that is to get later choices. The menu finds that
    // window through the host, which is why the probe is registered under 77 first.
    menu->SendMsg(nullptr, 83, 77, 0, 0, 0);
    menu->OnLBtnUp(5, 3);
    EXPECT_EQ(target.choices, (std::vector<std::pair<int, int>> { { 48, 0 } }));
    EXPECT_EQ(menu->GetOwnerKind(), 77);

    menu->SendMsg(nullptr, 83, 90, 0, 0, 0);
    menu->OnLBtnUp(5, 3);
    EXPECT_EQ(host.modeMessages.size(), 1u) << "an absent window other than the mode gets nothing";

    // Reading the byte also clears it, so the two calls must stay in this order.
    EXPECT_TRUE(menu->TakeKeepByte()) << "the release of the opening press keeps it";
    EXPECT_FALSE(menu->TakeKeepByte());
}

TEST(UIMenuWnd, MovesLeftAndUpNearTheScreensEdges)
{
    NpcDialogHost host;
    // The screen size is global, so it is put back at the end for the tests that run after this
    // one.
    const int savedWidth = g_screenWidth;
    const int savedHeight = g_screenHeight;
    g_screenWidth = 800;
    g_screenHeight = 600;
    auto menu = MakeMenuAB();
    menu->Move(100, 100);
    EXPECT_EQ(menu->GetX(), 100);
    EXPECT_EQ(menu->GetY(), 100);
    // The menu would end past 800 and at 590 + 35 = 625, past 600, so it flips to the other side
    // of the point with a gap of 2: its y becomes 553.
    menu->Move(790, 590);
    EXPECT_EQ(menu->GetX(), 790 - menu->GetWidth() - 2);
    EXPECT_EQ(menu->GetY(), 590 - 35 - 2);
    g_screenWidth = savedWidth;
    g_screenHeight = savedHeight;
}
