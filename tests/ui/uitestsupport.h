#pragma once

#include "3dlib/3ddevice.h"
#include "3dlib/dcbitmap.h"
#include "3dlib/renderer.h"
#include "3dlib/texmgr.h"
#include "3dlib/textdc.h"
#include "3dlib/texture.h"
#include "platform/device3d_headless.h"
#include "platform/display.h"
#include "support/faketextbackend.h"
#include "support/headlessrendererfixture.h"
#include "ui/manager/uidispatchscope.h"
#include "ui/uihost.h"
#include "ui/window/uitextbackend.h"
#include "ui/window/uiwindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// A window manager stand-in that records what windows tell it.
class RecordingHost final : public UIHost {
public:
    RecordingHost() { SetUIHost(this); }
    ~RecordingHost() override { SetUIHost(nullptr); }

    void PostDelete(UIWindow* window) override { postDeleted.push_back(window); }
    bool IsTopLevel(const UIWindow* window) const override
    {
        return std::find(topLevel.begin(), topLevel.end(), window) != topLevel.end();
    }
    std::intptr_t SendModeMsg(int message, std::intptr_t, std::intptr_t, std::intptr_t, std::intptr_t) override
    {
        modeMessages.push_back(message);
        return 0;
    }
    void SetCursorAction(int action) override { cursorActions.push_back(action); }
    std::optional<std::string> ConvertTagText(std::string_view text) override
    {
        if (!convertTags) {
            return std::nullopt;
        }
        return std::string(text) + "!";
    }

    std::vector<UIWindow*> postDeleted;
    std::vector<UIWindow*> topLevel;
    std::vector<int> modeMessages;
    std::vector<int> cursorActions;
    bool convertTags = false;
};

// g_3dDevice on the headless recording device and g_Renderer over it.
class HeadlessUi : public HeadlessRendererFixture {
protected:
    static constexpr int kWidth = 320;
    static constexpr int kHeight = 240;

    void SetUp() override { ASSERT_TRUE(StartHeadlessRenderer(kWidth, kHeight)); }
    void TearDown() override
    {
        g_TexMgr.ReleaseAll();
        StopHeadlessRenderer();
    }
    plat::HeadlessDevice3D& Device() { return static_cast<plat::HeadlessDevice3D&>(*g_3dDevice.Device()); }
    // Draws recorded into an off-screen target since the last count.
    int TargetDraws()
    {
        int count = 0;
        for (const plat::DrawRecord& draw : Device().Draws()) {
            count += draw.target != nullptr;
        }
        Device().ClearRecords();
        return count;
    }
};

// The window manager's composition of one top-level window, as tests run it: DoDraw inside a
// dispatch, the picture at the window's place, then its queued sprites and its post-draw.
inline void ComposeTopLevel(UIWindow& window)
{
    {
        const UIDispatchScope dispatch;
        window.DoDraw(false);
    }
    if (window.IsRenderPrimitive()) {
        if (window.WindowTexture()) {
            window.WindowTexture()->DrawRegion(
                window.GetX(), window.GetY(), window.GetWidth(), window.GetHeight(), window.GetColor());
        }
    } else if (window.Surface()) {
        window.Surface()->DrawToScreen(
            window.GetX(), window.GetY(), window.GetWidth(), window.GetHeight(), window.GetColor());
    }
    window.FlushTextures();
    window.OnPostDraw();
}
