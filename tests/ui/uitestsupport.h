#pragma once

#include "3dlib/3ddevice.h"
#include "3dlib/dcbitmap.h"
#include "3dlib/renderer.h"
#include "3dlib/texmgr.h"
#include "3dlib/textdc.h"
#include "3dlib/texture.h"
#include "platform/device3d_headless.h"
#include "platform/display.h"
#include "support/headlessrendererfixture.h"
#include "ui/uidispatchscope.h"
#include "ui/uihost.h"
#include "ui/uitextbackend.h"
#include "ui/uiwindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// One text drawn by the fake text job.
struct STextCall {
    int x = 0;
    int y = 0;
    std::string text;
    std::uint32_t color = 0;
    bool bold = false;
    bool opaque = false;
};

// A text job with fixed advances: every byte is 6 pixels wide (8 while bold), the height is
// the font size. It logs what it draws in the process-wide log.
class FakeTextBackend final : public UITextBackend {
public:
    static constexpr int kAdvance = 6;
    static constexpr int kBoldAdvance = 8;

    static std::vector<STextCall>& Log()
    {
        static std::vector<STextCall> log;
        return log;
    }
    static std::unique_ptr<UITextBackend> Make(CDC&) { return std::make_unique<FakeTextBackend>(); }

    void SelectFont(int, int size, bool bold, bool) override
    {
        m_size = size;
        m_bold = bold;
    }
    void SetTextColor(std::uint32_t colorRef) override { m_color = colorRef; }
    void SetBkColor(std::uint32_t) override { }
    void SetBkOpaque(bool opaque) override { m_opaque = opaque; }
    void TextOut(int x, int y, std::string_view text) override
    {
        Log().push_back({ x, y, std::string(text), m_color, m_bold, m_opaque });
    }
    STextSize GetTextExtent(std::string_view text) override
    {
        return { int(text.size()) * (m_bold ? kBoldAdvance : kAdvance), m_size };
    }

private:
    int m_size = 12;
    bool m_bold = false;
    bool m_opaque = false;
    std::uint32_t m_color = 0;
};

// Installs the fake text job for a test.
class FakeTextScope {
public:
    FakeTextScope()
    {
        FakeTextBackend::Log().clear();
        SetUITextBackend(&FakeTextBackend::Make);
    }
    ~FakeTextScope() { SetUITextBackend(nullptr); }
};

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
