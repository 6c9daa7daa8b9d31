// Party hit-point traffic: a 12-member party whose every member's hit points change once a
// frame, along the packet handler's path (message 6 with button 34 to the friend and party list
// window, then the window manager's NotifyListedWnds for the member's mini party window).
// Ours: window 34 open on the party tab and 11 mini party windows; the reference: the same
// frame with both kinds of window closed (the same calls find no window). Each frame is the
// windows' update, two of the window manager's OnProcess / ProcessWindows steps and its draw
// pass on the OpenGL device of an offscreen 1024 x 768 window, finished with glFinish; the two
// kinds run in turn, 500 frames each. PartyHpFrameHeadless runs the same frames on the headless
// device, which draws nothing: its CPU time is the program's own, without the software
// rasteriser's work that the OpenGL driver does on this thread. Goal: the windows add under 1 ms a frame
// (windows_add_ms, medians), counted as this thread's CPU time too (windows_added_cpu_ms), with
// the device counts of both kinds per frame. The same run counts the frames, among 100 idle ones (no hit
// points change), in which window 34 is redrawn: goal 0.
#include "3dlib/3ddevice.h"
#include "3dlib/dcbitmap.h"
#include "platform/codepage.h"
#include "resource/bitmapres.h"
#include "resource/res.h"
#include "resource/resmgr.h"
#include "state/clientstate.h"
#include "state/displaysettings.h"
#include "support/bmpwriter.h"
#include "support/quietgamemodeview.h"
#include "support/tempinstallroot.h"
#include "framecost.h"
#include "syntheticframe.h"
#include "threadtime.h"
#include "ui/manager/uiwindowmgr.h"
#include "ui/uihost.h"
#include "windows/social/uimessengergroupwnd.h"
#include "windows/social/uiminipartywnd.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace {

using namespace bench;

constexpr int kScreenWidth = 1024;
constexpr int kScreenHeight = 768;
constexpr int kMembers = 12;
constexpr int kFirstAid = 100;
constexpr int kFrames = 500;
constexpr int kIdleFrames = 100;
constexpr int kMessengerId = 34;
constexpr int kHpButton = 34;

// The game mode as the party windows see it: every member has an actor.
class PartyView final : public QuietGameModeView {
public:
    std::optional<SActorHitPoints> GetActorHitPoints(int aid) const override
    {
        if (aid < kFirstAid || aid >= kFirstAid + kMembers) {
            return std::nullopt;
        }
        return SActorHitPoints { 500, 1000 };
    }

private:
};

void WriteBitmap(const TempInstallRoot& root, const std::string& name, int width, int height, std::uint32_t color)
{
    std::string path = plat::ToUtf8("data\\texture\\" + name, 949);
    std::replace(path.begin(), path.end(), '\\', '/');
    std::vector<std::uint32_t> pixels(std::size_t(width * height), color);
    pixels[0] = 0xFF00FF;
    const std::vector<std::uint8_t> bytes = WriteBmp24(width, height, pixels);
    root.WriteFile(path, std::string(bytes.begin(), bytes.end()));
}

void WritePartyPictures(const TempInstallRoot& root)
{
    const std::string folder = "유저인터페이스\\renewalparty\\";
    WriteBitmap(root, folder + "icon_jobs_7.bmp", 24, 24, 0x4060A0);
    WriteBitmap(root, folder + "ico_partyCrown.bmp", 16, 10, 0x20C0E0);
    for (const char* state : { "icon_party_on.bmp", "icon_party_me.bmp", "icon_party_off.bmp" }) {
        WriteBitmap(root, folder + state, 10, 10, 0x40A040);
    }
    WriteBitmap(root, folder + "bg_partymember.bmp", 50, 14, 0x303030);
    // The frame's pictures, drawn at every redraw of window 34.
    for (const char* frame : { "mesbtn_left.bmp", "mesbtn_right.bmp", "mesbtn_mid.bmp", "titlebar_left.bmp",
             "titlebar_mid.bmp", "titlebar_right.bmp", "btnbar_left2.bmp", "btnbar_mid2.bmp", "btnbar_right2.bmp",
             "sys_base_off.bmp", "sys_close_off.bmp", "sys_mini_off.bmp" }) {
        WriteBitmap(root, std::string("유저인터페이스\\basic_interface\\") + frame, 7, 17, 0x505050);
    }
    for (const char* control : { "colorchip.bmp", "scroll0bar_mid.bmp", "scroll0mid.bmp", "scroll0up.bmp",
             "scroll0down.bmp", "scroll0bar_up.bmp", "scroll0bar_down.bmp", "radiobtn_off.bmp", "radiobtn_on.bmp" }) {
        WriteBitmap(root, std::string("유저인터페이스\\") + control, 12, 12, 0x707070);
    }
}

void FillParty()
{
    g_clientState.m_accountId = kFirstAid;
    g_clientState.m_partyName = "Bench";
    for (int i = 0; i < kMembers; ++i) {
        SMemberInfo member;
        member.m_valid = 1;
        member.m_aid = kFirstAid + i;
        member.m_gid = 5000 + i;
        member.m_name = "Member" + std::to_string(i);
        member.m_mapName = "prontera.rsw";
        member.m_role = i == 0 ? 0 : 1;
        member.m_job = 7;
        member.m_level = 90 + i;
        g_clientState.AddPartyMember(member);
    }
}

void PartyHpFrames(benchmark::State& state, bool headless)
{
    RendererSetup setup { kScreenWidth, kScreenHeight, false, g_3dDevice, headless };
    if (!setup.Ready()) {
        state.SkipWithError("no device on an offscreen window");
        return;
    }
    CRenderer& renderer = *setup.m_renderer;
    g_Renderer = &renderer;
    g_screenWidth = kScreenWidth;
    g_screenHeight = kScreenHeight;
    TempInstallRoot root;
    CResMgr& resources = InstanceCResMgr();
    resources.RegisterType("bmp", "texture\\", PrototypeOf<CBitmapRes>());
    WritePartyPictures(root);
    FillParty();
    PartyView view;

    // Ours: the program's window manager with the windows open. The reference: a manager
    // whose windows are closed.
    UIWindowMgr::CreateInstance();
    UIWindowMgr& open = *g_WindowMgr;
    UIWindowMgr closed;
    open.SetScreenSize(kScreenWidth, kScreenHeight);
    closed.SetScreenSize(kScreenWidth, kScreenHeight);
    open.RegisterWindowClass(kMessengerId, { [](int) -> UIWindow* { return new UIMessengerGroupWnd(); } });
    SetUIHost(&open);
    auto* messenger = dynamic_cast<UIMessengerGroupWnd*>(open.MakeWindow(kMessengerId));
    if (!messenger) {
        state.SkipWithError("window 34 was not made");
        return;
    }
    messenger->SendMsg(nullptr, 6, UIMessengerGroupWnd::kTabButton, 2, 0, 0);
    for (int i = 1; i < kMembers; ++i) {
        CreateMiniPartyWnd(i - 1, g_clientState.GetPartyMemberAt(i));
    }

    int hp = 0;
    SMouseFrame mouse;
    mouse.x = kScreenWidth - 4; // over no window
    mouse.y = kScreenHeight - 4;
    const auto frame = [&](UIWindowMgr& manager, bool changeHitPoints) {
        SetUIHost(&manager);
        setup.MakeCurrent();
        renderer.Clear(true);
        if (changeHitPoints) {
            hp = (hp + 7) % 1000;
            for (int i = 0; i < kMembers; ++i) {
                const int aid = kFirstAid + i;
                if (UIWindow* list = manager.GetWindow(kMessengerId)) {
                    list->SendMsg(nullptr, 6, kHpButton, aid, hp, 1000);
                }
                manager.NotifyListedWnds(aid, hp, 1000);
            }
        }
        for (int step = 0; step < 2; ++step) {
            manager.OnProcess(mouse);
            manager.ProcessWindows();
        }
        manager.RenderWallpaper();
        renderer.DrawScene();
        setup.Finish();
    };
    for (int i = 0; i < 20; ++i) {
        frame(open, true);
        frame(closed, true);
    }
    for (auto _ : state) {
        std::vector<double> ours, reference;
        CFrameCost oursCost, referenceCost;
        for (int i = 0; i < kFrames; ++i) {
            for (int turn = 0; turn < 2; ++turn) {
                const bool withWindows = (turn == 0) == (i % 2 == 0);
                const std::uint64_t start = SDL_GetPerformanceCounter();
                (withWindows ? oursCost : referenceCost)
                    .Measure(g_3dDevice.Device(), [&] { frame(withWindows ? open : closed, true); });
                (withWindows ? ours : reference).push_back(MsBetween(start, SDL_GetPerformanceCounter()));
            }
        }
        // Idle frames: nothing changes, so nothing should ask window 34 to draw again.
        frame(open, false);
        int redraws = 0;
        for (int i = 0; i < kIdleFrames; ++i) {
            SetUIHost(&open);
            for (int step = 0; step < 2; ++step) {
                open.OnProcess(mouse);
                open.ProcessWindows();
            }
            redraws += messenger->IsDirty() ? 1 : 0;
            setup.MakeCurrent();
            renderer.Clear(true);
            open.RenderWallpaper();
            renderer.DrawScene();
            setup.Finish();
        }
        state.SetIterationTime(Median(ours) / 1000.0);
        state.counters["frame_median_ms"] = Median(ours);
        state.counters["reference_median_ms"] = Median(reference);
        state.counters["windows_add_ms"] = Median(ours) - Median(reference);
        oursCost.Report(state, "");
        referenceCost.Report(state, "reference_");
        CFrameCost::ReportAdded(state, "windows_", oursCost, referenceCost);
        state.counters["idle_redraws_34"] = redraws;
    }
    SetUIHost(nullptr);
    closed.RemoveAllWindows();
    UIWindowMgr::DestroyInstance();
    g_clientState.ClearPartyList();
    g_clientState.ClearWindowPosList();
    resources.UnloadAll();
    g_Renderer = nullptr;
}

void PartyHpFrame(benchmark::State& state)
{
    PartyHpFrames(state, false);
}

void PartyHpFrameHeadless(benchmark::State& state)
{
    PartyHpFrames(state, true);
}

} // namespace

BENCHMARK(PartyHpFrame)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
BENCHMARK(PartyHpFrameHeadless)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
BENCHMARK_MAIN();
