// The shortcut bar's share of a frame.
//
// ShortcutBarFrame: frames of the renderer on an offscreen OpenGL window that compose windows
// as the window manager's draw pass does, after their OnProcess, and nothing else. Argument
// 1: the shortcut bar at four rows with all 36 slots filled (27 items with counts, 9 skills
// with levels) and the quick slots (a skill and an item), 10 cool-down pies running over the
// skills; the bar invalidates itself every frame, so it is redrawn and uploaded each time.
// Argument 0, the reference: a window of the bar's size that draws only the bar's four frame
// bitmaps every frame. Each frame is finished with glFinish; the figure is the median of 300
// frames in milliseconds, beside the device counts and this thread's CPU time per frame. Goal: the bar with the quick slots at most 0.5 ms a frame (3% of a
// 16.7 ms frame); the ratio to the reference is the second figure.

#include "3dlib/3ddevice.h"
#include "3dlib/dcbitmap.h"
#include "benchwindow.h"
#include "framecost.h"
#include "platform/codepage.h"
#include "resource/bitmapres.h"
#include "resource/res.h"
#include "resource/resmgr.h"
#include "state/clientstate.h"
#include "support/bmpwriter.h"
#include "support/tempinstallroot.h"
#include "syntheticframe.h"
#include "threadtime.h"
#include "ui/controls/uiimage.h"
#include "ui/manager/uidispatchscope.h"
#include "ui/manager/uilayoutstore.h"
#include "ui/manager/windowmessages.h"
#include "windows/hud/uiquikslotwnd.h"
#include "windows/hud/uishortcutwnd.h"
#include "world/cooltimermgr.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace bench;

constexpr int kFrames = 300;
constexpr int kBarSkills = 9;
constexpr int kFirstSkill = 100;
constexpr const char* kFrameName = "유저인터페이스\\Shortcut\\shortcut_frame.bmp";

// A 24-bit bitmap under the texture folder for an interface name (CP949 bytes).
void WriteBitmap(const TempInstallRoot& root, const std::string& name, int width, int height, std::uint32_t color)
{
    std::string path = plat::ToUtf8("data\\texture\\" + name, 949);
    std::replace(path.begin(), path.end(), '\\', '/');
    std::vector<std::uint32_t> pixels(std::size_t(width * height), color);
    pixels[0] = 0xFF00FF; // a keyed corner, as icons have
    const std::vector<std::uint8_t> bytes = WriteBmp24(width, height, pixels);
    root.WriteFile(path, std::string(bytes.begin(), bytes.end()));
}

SSkillInfo BenchSkill(int id)
{
    SSkillInfo record;
    record.m_valid = 1;
    record.m_skillId = id;
    record.m_level = 10;
    record.m_idName = "skill" + std::to_string(id);
    return record;
}

// The shortcut data: 27 items and 9 skills on the bar's four rows, a skill and an item in the
// quick slots, and a running cool-down per skill.
void FillShortcuts(const TempInstallRoot& root)
{
    CClientState& state = g_clientState;
    std::set<std::string> icons;
    const std::uint32_t now = CCooltimerMgr::Now();
    for (int slot = 0; slot < UIShortCutWnd::kSlots; ++slot) {
        if (slot % 4 == 0 && slot / 4 < kBarSkills) {
            const int id = kFirstSkill + slot / 4;
            state.m_skillInfoList.push_back(BenchSkill(id));
            state.m_shortcutBanks[0][std::size_t(slot)] = { 1, std::uint32_t(id), 5 };
            continue;
        }
        SItemInfo item;
        item.m_index = 2 + slot;
        item.SetItemId(501 + slot);
        item.m_isIdentified = 1;
        item.m_count = 1 + slot * 37; // one to four digits
        state.m_itemList.push_back(item);
        state.m_shortcutBanks[0][std::size_t(slot)] = { 0, std::uint32_t(501 + slot), 0 };
        icons.insert(state.GetItemIconPath(item.m_itemId, true));
    }
    const int quickSkill = kFirstSkill + kBarSkills;
    state.m_skillInfoList.push_back(BenchSkill(quickSkill));
    state.m_spareShortcuts[0] = { 1, std::uint32_t(quickSkill), 5 };
    state.m_spareShortcuts[1] = { 0, 501 + 1, 0 };
    for (int id = kFirstSkill; id <= quickSkill; ++id) {
        WriteBitmap(root, "유저인터페이스\\item\\skill" + std::to_string(id) + ".bmp", 24, 24, 0x4060A0);
        SShortcutCooldown cooldown;
        cooldown.id = std::uint32_t(id);
        cooldown.endMs = now + 3600000;
        cooldown.totalMs = 3600000;
        state.m_shortcutCooldowns.push_back(cooldown);
    }
    for (const std::string& icon : icons) {
        WriteBitmap(root, icon, 24, 24, 0x80A0C0);
    }
}

// The reference: the bar's four frame bitmaps, drawn anew every frame.
class FrameBitmapsWnd final : public UIFrameWnd {
public:
    void OnProcess() override { Invalidate(); }
    void OnDraw() override
    {
        CBitmapRes* frame = GetUIBitmap(kFrameName);
        for (int row = 0; row < UIShortCutWnd::kMaxRows; ++row) {
            DrawBitmap(0, 33 * row, frame, false);
        }
    }
};

using WindowPtr = std::unique_ptr<UIWindow, BenchWindowDeleter>;

void Compose(UIWindow& window)
{
    window.OnProcess();
    window.DoDraw(false);
    window.Surface()->DrawToScreen(
        window.GetX(), window.GetY(), window.GetWidth(), window.GetHeight(), window.GetColor());
    window.FlushTextures();
    g_CooltimerMgr->FlushWindowGauges();
}

// One frame of the windows alone, finished.
void WindowsFrame(CRenderer& renderer, const std::function<void()>& windows)
{
    renderer.Clear(true);
    windows();
    renderer.DrawScene();
    glFinish();
}

void WriteInterfaceBitmaps(const TempInstallRoot& root)
{
    WriteBitmap(root, kFrameName, 290, 33, 0x303030);
    WriteBitmap(root, "유저인터페이스\\basic_interface\\quickslot.bmp", 286, 34, 0x303030);
    for (const char* name : { "basic_interface\\sys_close_off", "basic_interface\\sys_close_on", "shortcut_1_bts",
             "shortcut_2_bts", "Shortcut\\btn_minus_normal", "Shortcut\\btn_minus_over", "Shortcut\\btn_minus_press",
             "Shortcut\\btn_plus_normal", "Shortcut\\btn_plus_over", "Shortcut\\btn_plus_press",
             "Shortcut\\btn_plus_disable" }) {
        WriteBitmap(root, std::string("유저인터페이스\\") + name + ".bmp", 12, 14, 0x606060);
    }
}

void ShortcutBarFrame(benchmark::State& state)
{
    RendererScene scene;
    if (!scene.Ready()) {
        state.SkipWithError("no OpenGL device on an offscreen window");
        return;
    }
    g_Renderer = &scene.Renderer();
    CCooltimerMgr::CreateInstance();
    TempInstallRoot root;
    CResMgr& resources = InstanceCResMgr();
    resources.RegisterType("bmp", "texture\\", PrototypeOf<CBitmapRes>());
    WriteInterfaceBitmaps(root);
    FillShortcuts(root);

    std::vector<WindowPtr> windows;
    SPlacementRecord placement { 200, 400, 290, 132 };
    if (state.range(0) == 0) {
        auto* frame = new FrameBitmapsWnd;
        frame->Create(290, 132);
        frame->Move(200, 400);
        windows.emplace_back(frame);
    } else {
        auto* bar = new UIShortCutWnd;
        bar->Create(290, 34);
        bar->SendMsg(nullptr, kLayoutMsg, reinterpret_cast<std::intptr_t>(&placement), 0, 0, 0);
        windows.emplace_back(bar);
        auto* quick = new UIQuikSlotWnd;
        quick->Create(286, 34);
        quick->SendMsg(nullptr, kLayoutMsg, 0, 0, 0, 0);
        quick->Move(369, 40);
        windows.emplace_back(quick);
    }
    const auto withWindows = [&] {
        const UIDispatchScope dispatch;
        for (const WindowPtr& window : windows) {
            Compose(*window);
        }
    };
    scene.Frame(withWindows); // first paint, caches warm, pies made
    CRenderer& renderer = scene.Renderer();
    for (auto _ : state) {
        std::vector<double> frames;
        CFrameCost cost;
        for (int i = 0; i < kFrames; ++i) {
            const std::uint64_t start = SDL_GetPerformanceCounter();
            cost.Measure(g_3dDevice.Device(), [&] { WindowsFrame(renderer, withWindows); });
            frames.push_back(MsBetween(start, SDL_GetPerformanceCounter()));
        }
        state.SetIterationTime(Median(frames) / 1000.0);
        state.counters["frame_median_ms"] = Median(frames);
        cost.Report(state, "");
    }
    state.SetLabel(state.range(0) == 0 ? "four frame bitmaps (reference)" : "shortcut bar and quick slots");
    windows.clear();
    resources.UnloadAll();
    CCooltimerMgr::DestroyInstance();
    g_Renderer = nullptr;
}
BENCHMARK(ShortcutBarFrame)->Arg(0)->Arg(1)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
