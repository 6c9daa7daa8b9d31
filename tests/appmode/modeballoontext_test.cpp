/*
 * Shows a tooltip through CMode with the real UI window as its balloon and checks the window's
 * lines, size, backdrop and hit testing, then its reuse and its expiry. The mode reaches the
 * window through the hooks, where BalloonWindows makes and owns it. A deletion is just recorded
 * there, so the reference the test holds stays valid to the end.
 */
#include "appmode/mode.h"
#include "appmode/modeballoontext.h"
#include "appmode/modehooks.h"
#include "appmode/modewindows.h"
#include "support/manualclock.h"
#include "ui/uitestsupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// A window manager that makes the mode's balloon as the real window.
class BalloonWindows final : public IModeWindows {
public:
    void OnCursorAction(int) override { }
    void OnCursorFrame(int) override { }
    IBalloonText* CreateBalloonText() override
    {
        made.push_back(MakeModeBalloonText());
        return made.back().get();
    }
    void BringToFront(IBalloonText*) override { }
    void PostDelete(IBalloonText* balloon) override { deleted.push_back(balloon); }
    void AddChatLine(std::string_view, std::uint32_t) override { }
    void DrawLogo(int, int) override { }

    std::vector<std::unique_ptr<UIModeBalloonText>> made;
    std::vector<IBalloonText*> deleted;
};

} // namespace

TEST(ModeBalloonText, TheModesTooltipIsATransparentBalloon)
{
    ManualClock clock(1000);
    const ScopedClock scopedClock(clock);
    const FakeTextScope text;
    BalloonWindows windows;
    SModeHooks hooks = ModeHooks();
    hooks.windows = &windows;
    SetModeHooks(hooks);
    CMode mode;

    EXPECT_EQ(mode.ShowBalloonText("one two", 10, 10, 0x00112233u, false), 1);
    ASSERT_EQ(windows.made.size(), 1u);
    UIModeBalloonText& balloon = *windows.made[0];
    EXPECT_EQ(balloon.GetLines(), std::vector<std::string> { "one two" });
    // The text takes 42 by 12, and the balloon adds 12 across and 8 down, 54 by 20 in all.
    EXPECT_EQ(balloon.GetWidth(), 42 + 12);
    EXPECT_EQ(balloon.GetHeight(), 12 + 8);
    SBackdropBox box;
    ASSERT_TRUE(balloon.GetBackdropBox(box));
    EXPECT_EQ(box.color, 0x88000000u);
    EXPECT_EQ(box.x, balloon.GetX());
    EXPECT_EQ(box.width, balloon.GetWidth());
    EXPECT_FALSE(balloon.IsHitTestable());

    mode.ShowBalloonText("again", 10, 10, 0, false);
    EXPECT_EQ(windows.made.size(), 1u); // reused
    // Exactly 100 ms after the second show, which is the first moment the balloon may expire.
    clock.AdvanceMs(100);
    mode.UpdateBalloonText();
    EXPECT_EQ(windows.deleted, std::vector<IBalloonText*> { &balloon });

    // The hooks outlive this test and windows does not, so the pointer is taken out before it
    // dangles.
    hooks.windows = nullptr;
    SetModeHooks(hooks);
}
