// The name balloon over the object under the mouse, through the program's own window host: it
// lies under every other window, so an open window covers a name behind it.
#include "app/windowmgrsetup.h"

#include "actor/item.h"
#include "mode/moderesources.h"
#include "programgamemode.h"
#include "support/manualclock.h"
#include "ui/controls/uinameballoontext.h"
#include "ui/manager/uiwindowmgr.h"
#include "world/world.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

TEST(NameBalloonRoad, TheHoverBalloonLiesUnderEveryOtherWindow)
{
    const SSmallMapInstall install;
    ManualClock clock { 5000 };
    const ScopedClock scopedClock { clock };
    ASSERT_TRUE(CreateWindowMgr());
    {
        SProgramGameMode program;
        CGameMode& mode = program.mode;
        mode.OnInit("yuno.rsw");
        ASSERT_FALSE(mode.LoadFailed());
        auto item = std::make_unique<CItem>();
        item->m_itemObjectId = 6101;
        item->m_name = "Apple";
        mode.World()->AddItem(std::move(item));
        const std::size_t before = g_WindowMgr->Windows().size();
        ASSERT_GT(before, 0u) << "the map's own windows are open";

        mode.SetMouseOverObject(6101);
        const auto& windows = g_WindowMgr->Windows();
        ASSERT_EQ(windows.size(), before + 1);
        const auto balloon = std::ranges::find_if(
            windows, [](const UIWindow* window) { return dynamic_cast<const UINameBalloonText*>(window) != nullptr; });
        ASSERT_NE(balloon, windows.end());
        EXPECT_EQ(balloon, windows.begin()) << "drawn first, under the others";
        mode.OnExit();
    }
    DestroyWindowMgr();
}

} // namespace
