// The monster information, talk-box trap, bargain-sale, bank and recording windows made by id
// through the window manager: each class behind the factory's row, at the row's size and place.
#include "ui/manager/uilayoutstore.h"
#include "ui/manager/uiwindowmgr.h"
#include "windows/companions/uimonsterinfownd.h"
#include "windows/replays/uireplayreccontrolwnd.h"
#include "windows/tools/uibanknewwnd.h"
#include "windows/tools/uibargainsaletoolwnd.h"
#include "windows/tools/uitalkboxtrapinputwnd.h"

#include <gtest/gtest.h>

namespace {

bool g_recording = false;

class ToolWindowPlacement : public ::testing::Test {
protected:
    ToolWindowPlacement()
    {
        SetUIHost(&windows);
        windows.SetScreenSize(1024, 768);
        windows.ResetLayout();
        windows.RegisterWindowClass(
            UIMonsterInfoWnd::kWindowId, { [](int) -> UIWindow* { return new UIMonsterInfoWnd(); } });
        windows.RegisterWindowClass(
            UITalkboxTrapInputWnd::kWindowId, { [](int) -> UIWindow* { return new UITalkboxTrapInputWnd(); } });
        windows.RegisterWindowClass(
            UIBargainSaleToolWnd::kWindowId, { [](int) -> UIWindow* { return new UIBargainSaleToolWnd(); } });
        windows.RegisterWindowClass(UIBank_NewWnd::kWindowId, { [](int) -> UIWindow* { return new UIBank_NewWnd(); } });
        windows.RegisterWindowClass(UIReplayRECControlWnd::kWindowId,
            { [](int state) -> UIWindow* { return new UIReplayRECControlWnd(state); } });
        SWindowMgrHooks hooks;
        hooks.isReplayRecording = [] { return g_recording; };
        windows.SetHooks(hooks);
    }
    ~ToolWindowPlacement() override
    {
        g_recording = false;
        windows.RemoveAllWindows();
        SetUIHost(nullptr);
    }
    UIWindowMgr windows;
};

TEST_F(ToolWindowPlacement, EachWindowIsMadeAtItsSizeAndPlace)
{
    const SPlacementRecord* recording = windows.Layout().Record(UIReplayRECControlWnd::kWindowId);
    ASSERT_NE(recording, nullptr);
    const struct {
        int id;
        int x, y, width, height;
    } rows[] = {
        { UIMonsterInfoWnd::kWindowId, 0, 0, 400, 200 },
        // S(185, 300) on 1024 x 768 is (377, 480); the trap input sits 60 pixels higher.
        { UITalkboxTrapInputWnd::kWindowId, 377, 420, 280, 120 },
        { UIBargainSaleToolWnd::kWindowId, 377, 480, 390, 280 },
        // Centred: (W / 2 - 140, H / 2 - 77).
        { UIBank_NewWnd::kWindowId, 372, 307, 280, 153 },
        // The recording window takes the place of its placement record.
        { UIReplayRECControlWnd::kWindowId, recording->x, recording->y, 194, 34 },
    };
    for (const auto& row : rows) {
        const UIWindow* window = windows.MakeWindow(row.id);
        ASSERT_NE(window, nullptr) << row.id;
        EXPECT_EQ(window->GetId(), row.id);
        EXPECT_EQ(window->GetX(), row.x) << row.id;
        EXPECT_EQ(window->GetY(), row.y) << row.id;
        EXPECT_EQ(window->GetWidth(), row.width) << row.id;
        EXPECT_EQ(window->GetHeight(), row.height) << row.id;
    }
    // A new monster window and a new trap input on every request; one bargain-sale tool.
    const UIWindow* firstMonster = windows.GetWindow(UIMonsterInfoWnd::kWindowId);
    EXPECT_NE(windows.MakeWindow(UIMonsterInfoWnd::kWindowId), firstMonster);
    const UIWindow* bargain = windows.GetWindow(UIBargainSaleToolWnd::kWindowId);
    EXPECT_EQ(windows.MakeWindow(UIBargainSaleToolWnd::kWindowId), bargain);
}

TEST_F(ToolWindowPlacement, TheRecordingWindowStartsInTheRecordingStateWhileARecordingRuns)
{
    for (const bool recording : { false, true }) {
        g_recording = recording;
        const auto* window = dynamic_cast<UIReplayRECControlWnd*>(windows.MakeWindow(UIReplayRECControlWnd::kWindowId));
        ASSERT_NE(window, nullptr) << recording;
        EXPECT_EQ(window->GetState(), recording ? UIReplayRECControlWnd::kRecording : UIReplayRECControlWnd::kIdle);
        // While it is open a second one is refused.
        EXPECT_EQ(windows.MakeWindow(UIReplayRECControlWnd::kWindowId), nullptr);
        windows.DeleteWindow(UIReplayRECControlWnd::kWindowId);
    }
}

} // namespace
