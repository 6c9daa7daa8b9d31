#include "townlayoutroad.h"

#include "appbase/soundmgr.h"
#include "platform/virtualkey.h"
#include "ui/controls/uibitmapbutton.h"
#include "ui/controls/uicheckbox.h"
#include "windows/character/uigraphicsettingwnd.h"
#include "windows/hud/uiescoptionwnd.h"
#include "windows/hud/uiminimapwnd.h"
#include "windows/hud/uivqmapwnd.h"
#include "windows/items/uinewskilllistwnd.h"

#include "sampleroad.h"
#include "support/jpegdecode.h"
#include "townscreen.h"
#include "townsteps.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Frames a new state is left before its screenshot (a window that was let go of fades back in
// over about half a second), and the least mean change of the screenshot.
constexpr std::uint32_t kLayoutLookFrames = 40;
constexpr double kLayoutMeanChange = 4.0;
// The escape key closes the newest windows first; the menu must show within this many presses
// (after a whole session, the shop's and the mail's windows may still be open).
constexpr int kMostEscapes = 10;
constexpr std::uint32_t kDragFrames = 10;
// Where the skill window is dragged, from the point its title is taken at: up and left, so it
// stays on the screen (a saved place off the screen is not restored).
constexpr int kDragX = -120;
constexpr int kDragY = -60;
// The title bar's point taken, clear of the buttons at its ends.
constexpr int kTitleDepth = 8;
// The escape menu's buttons, in the alive menu's order.
constexpr int kSettingsButton = 1;
constexpr int kLeaveButton = 3;

UIEscOptionWnd* EscapeMenu()
{
    return dynamic_cast<UIEscOptionWnd*>(ShownWindow(UIEscOptionWnd::kWindowId));
}

UIGraphicSettingWnd* SettingsWindow()
{
    return dynamic_cast<UIGraphicSettingWnd*>(ShownWindow(UIGraphicSettingWnd::kWindowId));
}

UICheckBox* SoundBox()
{
    UIGraphicSettingWnd* settings = SettingsWindow();
    return settings ? settings->GetSwitchBox(UIGraphicSettingWnd::ESwitch::Sound) : nullptr;
}

// A click that leaves the pointer in the screen's corner: the game draws its own pointer, which
// would otherwise stand in the screenshots where the last click was.
void ClickAndRest(CTownSession& s, const UIWindow* control, const std::string& what)
{
    s.ClickAt(CentreOf(control), what);
    s.RestPointer();
}

// A step after which its window is open (or closed), looked at as long as a fading window needs.
STownStep& AddLayoutStep(CTownSession& session, std::string name, std::function<void(CTownSession&)> act,
    int windowId, bool open = true)
{
    STownStep& step = session.Add({ .name = std::move(name),
        .actions = { std::move(act) },
        .done = [windowId, open] { return WindowRect(windowId).has_value() == open; },
        .windowId = windowId });
    step.lookFrames = kLayoutLookFrames;
    step.change.mean = kLayoutMeanChange;
    return step;
}

std::function<void(CTownSession&)> AltKey(int virtualKey)
{
    return [virtualKey](CTownSession& s) { s.Chord(plat::VK_LMENU, virtualKey); };
}

void ClickMenuButton(CTownSession& s, int button)
{
    UIEscOptionWnd* menu = EscapeMenu();
    ClickAndRest(s, menu ? menu->Button(button) : nullptr, "the escape menu's button " + std::to_string(button));
}

// The steps from the escape menu to the leaving: the settings window opened from the menu and,
// in `middle`, what is done there, then closed by its button; the menu's leave button last.
void AddMenuSteps(CTownSession& session, const std::string& settingsName, const std::function<void()>& middle)
{
    AddLayoutStep(session, "the escape menu", [](CTownSession& s) { s.Key(plat::VK_ESCAPE); }, UIEscOptionWnd::kWindowId)
        .again = kMostEscapes;
    AddLayoutStep(session, settingsName, [](CTownSession& s) { ClickMenuButton(s, kSettingsButton); },
        UIGraphicSettingWnd::kWindowId);
    if (middle) {
        middle();
    }
    AddLayoutStep(
        session, "the settings window closed",
        [](CTownSession& s) {
            UIGraphicSettingWnd* settings = SettingsWindow();
            ClickAndRest(s, settings ? settings->GetCloseButton() : nullptr, "the settings window's close button");
        },
        UIGraphicSettingWnd::kWindowId, false);
    // The leave button asks the server, which lets the client go.
    session.Add({ .name = "the leave button",
        .actions = { [](CTownSession& s) { ClickMenuButton(s, kLeaveButton); } },
        .requests = { "map in 0x018A 4", "quit request 0" } });
}

bool SameRect(const SScreenRect& a, const SScreenRect& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

} // namespace

void AddLayoutRoad(CTownSession& session, SLayoutRoadSeen& seen)
{
    AddLayoutStep(session, "the minimap", AltKey('M'), UIMiniMapWnd::kWindowId);
    AddLayoutStep(session, "the world map", AltKey('W'), UIVqMapWnd::kWindowId);
    AddLayoutStep(session, "the world map closed", AltKey('W'), UIVqMapWnd::kWindowId, false);
    AddLayoutStep(session, "the skill window", AltKey('S'), UINewSkillListWnd::kWindowId);
    AddLayoutStep(
        session, "the skill window moved",
        [](CTownSession& s) {
            if (const std::optional<SScreenRect> rect = WindowRect(UINewSkillListWnd::kWindowId)) {
                const int x = rect->left + (rect->right - rect->left) / 3;
                const int y = rect->top + kTitleDepth;
                s.Drag({ x, y }, { x + kDragX, y + kDragY }, kDragFrames);
                s.RestPointer();
            }
        },
        UINewSkillListWnd::kWindowId);
    AddMenuSteps(session, "the settings window", [&session, &seen] {
        STownStep& sound = AddLayoutStep(
            session, "the sound switch",
            [&seen](CTownSession& s) {
                UICheckBox* box = SoundBox();
                seen.soundBefore = box ? std::optional(box->GetCheck()) : std::nullopt;
                ClickAndRest(s, box, "the sound switch");
            },
            UIGraphicSettingWnd::kWindowId);
        sound.done = [&seen] { return SoundBox() && seen.soundBefore && SoundBox()->GetCheck() != *seen.soundBefore; };
        sound.changed = [] { return ScreenRectOf(SoundBox()); };
    });
    session.Watch([&seen] {
        if (seen.soundBefore && !seen.soundAfter && SoundBox() && SoundBox()->GetCheck() != *seen.soundBefore) {
            seen.soundAfter = SoundBox()->GetCheck();
        }
    });
}

void AddLayoutRestored(CTownSession& session, SLayoutRoadSeen& seen)
{
    AddLayoutStep(session, "the skill window again", AltKey('S'), UINewSkillListWnd::kWindowId);
    AddMenuSteps(session, "the settings window again", {});
    session.Watch([&session, &seen] {
        if (session.Looked() == 0 && g_SoundMgr) {
            seen.soundOnAtStart = g_SoundMgr->IsEffectsOn();
        }
        if (!seen.soundShown && SoundBox()) {
            seen.soundShown = SoundBox()->GetCheck();
        }
    });
}

void ExpectLayoutRestored(const CTownSession& first, const CTownSession& next, const SLayoutRoadSeen& seen,
    const std::vector<SDecodedJpeg>& shots, const std::string& context)
{
    EXPECT_EQ(seen.soundBefore, 1) << context;
    EXPECT_EQ(seen.soundAfter, 0) << context;
    // The skill window came back where it was moved to, and the moved place was the drag's.
    const std::optional<SScreenRect> shown = first.SeenOf("the skill window").windowRect;
    const std::optional<SScreenRect> moved = first.SeenOf("the skill window moved").windowRect;
    const std::optional<SScreenRect> restored = next.SeenOf("the skill window again").windowRect;
    ASSERT_TRUE(shown && moved && restored) << context;
    EXPECT_EQ(moved->left - shown->left, kDragX) << context;
    EXPECT_EQ(moved->top - shown->top, kDragY) << context;
    EXPECT_TRUE(SameRect(*restored, *moved)) << DescribeRect(*restored) << " " << DescribeRect(*moved) << context;

    // The sound stayed off: in the sound manager from the start, and in the settings window,
    // which shows the switch as the first start left it.
    EXPECT_FALSE(seen.soundOnAtStart) << context;
    EXPECT_EQ(seen.soundShown, 0) << context;
    // The switch looks as it did once turned off, not as it did before.
    const STownStepSeen& opened = first.SeenOf("the settings window");
    const STownStepSeen& switched = first.SeenOf("the sound switch");
    const STownStepSeen& reopened = next.SeenOf("the settings window again");
    ASSERT_TRUE(switched.windowRect && reopened.windowRect && switched.rect) << context;
    ASSERT_TRUE(reopened.shot < shots.size() && switched.shot < shots.size() && opened.shot < shots.size());
    EXPECT_TRUE(SameRect(*reopened.windowRect, *switched.windowRect)) << context;
    const SScreenRect& box = *switched.rect;
    EXPECT_LT(MeanDifferenceInside(shots[reopened.shot], shots[switched.shot], box), 2.0)
        << DescribeRect(box) << context;
    EXPECT_GT(MeanDifferenceInside(shots[reopened.shot], shots[opened.shot], box), 4.0) << DescribeRect(box) << context;
}
