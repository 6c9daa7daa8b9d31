// The game windows' share of a frame in the sample map: the whole program on the sample data
// set, logged in at the local test server by the scripted player of the end-to-end test (so the
// development ports 6900-6902 and 6951-6953 must be free; run it alone, e.g. inside a network
// namespace of its own), at 800 x 664 (the program takes no screen lower than 664 lines).
//
// Once the map has settled, the player alternates stretches of frames in one run: with no
// window at all (the map's own windows closed too), with 20 windows of a player in town open
// (the chat window holding 200 lines, the inventory 100 items, the equipment, the skill tree,
// the minimap, the world map, the party list with six members, the shortcut bar and the
// windows listed below with those they bring along), and with the same windows drawn without
// the screen list's fill saving (CRenderer::SetScreenFillSaving), which shows what the saving
// gives under the same load. The first frames after each change are left out (the windows
// load their pictures once).
//
// TownWindowsGl: the OpenGL device of SDL's off-screen driver (Mesa's llvmpipe here), wall-clock
// time between frames (the game mode sleeps 1 ms after each). TownWindowsCpu: the same on the
// headless window backend, whose recording device draws nothing, in the main thread's CPU time
// per frame: the CPU side alone. Counters: the medians and 99th percentiles of both scenes in
// ms, the windows' share (the open median over the bare one, less 1), the device counts and the
// main thread's CPU time per frame of each scene and what the windows add to them (goals: at
// most 1.2 screens of fill and 40 draw calls, under 1 ms of CPU time), the windows open and the shown windows' area inside the screen (in
// screens) in the open scene, which show that the frames were sorted right, and the screen
// list's fill in screens with and without the saving.

#include "3dlib/3ddevice.h"
#include "3dlib/renderer.h"
#include "appbase/appstate.h"
#include "platform/display.h"
#include "state/clientstate.h"
#include "ui/manager/uiwindowmgr.h"
#include "ui/manager/windowids.h"
#include "windows/chatrooms/uiemotionlistwnd.h"
#include "windows/content/uinavigationv4wnd.h"
#include "windows/content/uirenewquestwnd.h"
#include "windows/content/uivamelinboxwnd.h"
#include "windows/dialogs/uibasicinfownd.h"
#include "windows/dialogs/uicommandlistwnd.h"
#include "windows/dialogs/uiequipwnd.h"
#include "windows/dialogs/uistatuswnd.h"
#include "windows/hud/uiescoptionwnd.h"
#include "windows/hud/uimenuiconwnd.h"
#include "windows/hud/uiminimapwnd.h"
#include "windows/items/uiitemwnd.h"
#include "windows/items/uinewskilllistwnd.h"
#include "windows/social/uimessengergroupwnd.h"

#include "framecost.h"
#include "sampleroad.h"
#include "syntheticframe.h"
#include "threadtime.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using namespace bench;

// The windows made for the open scene, in order; with those they bring along (the quick slots,
// the quest display and the hidden item-drop counter) they make 20.
constexpr std::array kTownWindows = { UIBasicInfoWnd::kWindowId, kChatWindowId, UIItemWnd::kWindowId,
    UIEquipWnd::kWindowId, UIStatusWnd::kWindowId, UIMessengerGroupWnd::kWindowId, kShortcutBarId,
    UINewSkillListWnd::kWindowId, kWorldMapId, UIMiniMapWnd::kWindowId, UIMenuIconWnd::kWindowId,
    UIRenewQuestWnd::kWindowId, UINavigationV4Wnd::kWindowId, UIEscOptionWnd::kWindowId,
    UIEmotionListWnd::kWindowId, UIVamelInboxWnd::kWindowId, UICommandListWnd::kWindowId };

constexpr std::size_t kOpenWindows = 20;
constexpr int kChatLines = 200;
constexpr int kInventoryItems = 100;
constexpr int kPartyMembers = 6;
// The sample set's potion.
constexpr const char* kSampleItemId = "501";
constexpr std::uint32_t kSettleFrames = 120;
// Stretches go bare, open, open without the fill saving, and again; the first frames of each
// are left out.
constexpr std::uint32_t kSceneKinds = 3;
// Two rounds keep a run inside the test server's four minutes on a busy shared machine.
constexpr std::uint32_t kStretches = 2 * kSceneKinds;
constexpr std::uint32_t kStretchFrames = 200;
constexpr std::uint32_t kChangeFrames = 50;
constexpr std::uint32_t kRoadFrames = 20000;
constexpr int kScreenWidth = kWidth;
constexpr int kScreenHeight = 664;

void FillInventory()
{
    for (int i = 0; i < kInventoryItems; ++i) {
        SItemInfo item;
        item.m_index = 1000 + i;
        item.m_itemId = kSampleItemId;
        item.m_isIdentified = 1;
        item.m_count = 1 + i;
        g_clientState.AddItem(item, i + 1 == kInventoryItems);
    }
}

void FillParty()
{
    g_clientState.m_partyName = "Town";
    for (int i = 0; i < kPartyMembers; ++i) {
        SMemberInfo member;
        member.m_valid = 1;
        member.m_aid = 2000100 + i;
        member.m_gid = 150100 + i;
        member.m_name = "Member" + std::to_string(i);
        member.m_mapName = "quen_town.rsw";
        member.m_role = 1;
        member.m_job = 0;
        member.m_level = 10 + i;
        g_clientState.AddPartyMember(member);
    }
}

// The scene a frame belongs to.
enum class EScene { Changing, Bare, Open, Unsaved };

// The shown windows' area inside the screen, in screens.
double ShownWindowScreens()
{
    double pixels = 0;
    for (const UIWindow* window : g_WindowMgr->Windows()) {
        if (window->IsShown()) {
            const int width = std::min(window->GetX() + window->GetWidth(), kScreenWidth) - std::max(window->GetX(), 0);
            const int height
                = std::min(window->GetY() + window->GetHeight(), kScreenHeight) - std::max(window->GetY(), 0);
            pixels += double(std::max(width, 0)) * double(std::max(height, 0));
        }
    }
    return pixels / (double(kScreenWidth) * double(kScreenHeight));
}

// The frames of one scene: their times, the device's counts and the main thread's CPU time, and
// the windows open.
struct SScene {
    std::vector<double> frameMs;
    CFrameCost cost;
    double windows = 0;
    double screens = 0;
    double screenListFill = 0;

    void Add(double ms, double cpu)
    {
        frameMs.push_back(ms);
        cost.Add(PresentedCounts(g_3dDevice.Device()), cpu);
        windows += double(g_WindowMgr->Windows().size());
        screens += ShownWindowScreens();
        if (g_Renderer) {
            screenListFill
                += g_Renderer->ScreenListStats().filledPixels / (double(kScreenWidth) * double(kScreenHeight));
        }
    }
    double Mean(double sum) const { return frameMs.empty() ? 0.0 : sum / double(frameMs.size()); }
};

// The player's part: it opens and closes the windows, records the frames and closes the main
// window after the last stretch.
struct SWindowsMeasure {
    bool cpuTime = false;
    SScene bare;
    SScene open;
    SScene unsaved;
    std::uint64_t lastFrame = 0;
    double lastCpu = 0;
    EScene lastScene = EScene::Changing;
    bool closed = false;

    void Step(CSampleRoadPlayer& player, plat::Window& window, std::uint32_t inMap)
    {
        if (inMap < kSettleFrames || closed) {
            return;
        }
        const std::uint64_t now = SDL_GetPerformanceCounter();
        const double cpu = ThreadMs();
        const std::uint32_t frame = inMap - kSettleFrames;
        const std::uint32_t stretch = frame / kStretchFrames;
        if (stretch == kStretches) {
            closed = true;
            window.Inject(plat::InputEvent::Of(plat::InputEvent::Kind::CloseRequested));
            return;
        }
        const auto kind = EScene(1 + stretch % kSceneKinds);
        if (frame == 0) {
            FillInventory();
            FillParty();
        }
        if (frame % kStretchFrames == 0) {
            if (kind == EScene::Bare) {
                CloseWindows();
            } else if (kind == EScene::Open) {
                OpenWindows(player);
            }
            if (g_Renderer) {
                g_Renderer->SetScreenFillSaving(kind != EScene::Unsaved);
            }
        }
        const EScene scene = frame % kStretchFrames < kChangeFrames ? EScene::Changing : kind;
        if (scene != EScene::Changing && scene == lastScene) {
            SScene& into = scene == EScene::Bare ? bare : scene == EScene::Open ? open : unsaved;
            into.Add(cpuTime ? cpu - lastCpu : MsBetween(lastFrame, now), cpu - lastCpu);
        }
        lastScene = scene;
        lastFrame = now;
        lastCpu = cpu;
    }

    static void OpenWindows(CSampleRoadPlayer& player)
    {
        for (const int id : kTownWindows) {
            if (!g_WindowMgr->MakeWindow(id)) {
                player.Note("window " + std::to_string(id) + " was not made");
            }
        }
        if (UIWindow* party = g_WindowMgr->GetWindow(UIMessengerGroupWnd::kWindowId)) {
            party->SendMsg(nullptr, 6, UIMessengerGroupWnd::kTabButton, 2, 0, 0);
        }
        for (int i = 0; i < kChatLines; ++i) {
            g_WindowMgr->SendMsg(1,
                "Member" + std::to_string(i % kPartyMembers) + " : line " + std::to_string(i)
                    + " of the town's chat, long enough to take most of the window's width",
                0xFFFFFF, 1, 0);
        }
    }

    // Every window goes, those the map opened by itself too, and those without an id.
    static void CloseWindows() { g_WindowMgr->RemoveAllWindows(); }
};

void TownWindows(benchmark::State& state, plat::WindowBackend backend)
{
    for (auto _ : state) {
        CSampleRoad road;
        std::string error;
        if (!road.Prepare(error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        // The player's saved options choose the screen.
        std::filesystem::create_directories(road.Root() / "SaveData");
        std::ofstream(road.Root() / "SaveData" / "OptionInfo.lua")
            << "OptionInfoList = { WIDTH = " << kScreenWidth << ", HEIGHT = " << kScreenHeight << " }\n";
        SWindowsMeasure measure;
        measure.cpuTime = backend == plat::WindowBackend::Headless;
        CSampleRoadPlayer player([&measure](CSampleRoadPlayer& self, plat::Window& window, CGameMode&, CWorld&,
                                     std::uint32_t inMap) {
            MeasureFill(g_3dDevice.Device());
            measure.Step(self, window, inMap);
        });
        g_app = SAppState {}; // a run ends with the quit state set; a new process starts without it
        road.Run(player, kRoadFrames, backend);
        road.Server().Wait();
        const SScene& open = measure.open;
        const SScene& bare = measure.bare;
        const SScene& unsaved = measure.unsaved;
        // The open frames must show all the windows, the bare ones none.
        const std::string missed = !measure.closed  ? "the run ended before its last stretch"
            : bare.frameMs.empty() || open.frameMs.empty() || unsaved.frameMs.empty() ? "a scene has no frames"
            : open.Mean(open.windows) < double(kOpenWindows) || unsaved.Mean(unsaved.windows) < double(kOpenWindows)
            ? "windows missing in the open scenes: " + std::to_string(open.Mean(open.windows)) + " open"
            : bare.Mean(bare.windows) > 0 ? "windows in the bare scene: " + std::to_string(bare.Mean(bare.windows))
                                          : "";
        if (!missed.empty()) {
            state.SkipWithError(("the scenes were not reached: " + missed + "\n" + player.trail).c_str());
            return;
        }
        const double openMs = Median(open.frameMs);
        const double bareMs = Median(bare.frameMs);
        state.SetIterationTime(openMs / 1000.0);
        state.counters["open_median_ms"] = openMs;
        state.counters["open_p99_ms"] = Percentile(open.frameMs, 0.99);
        state.counters["bare_median_ms"] = bareMs;
        state.counters["bare_p99_ms"] = Percentile(bare.frameMs, 0.99);
        state.counters["windows_share"] = openMs / bareMs - 1.0;
        open.cost.Report(state, "open_");
        bare.cost.Report(state, "bare_");
        CFrameCost::ReportAdded(state, "windows_", open.cost, bare.cost);
        state.counters["open_frames"] = double(open.frameMs.size());
        state.counters["bare_frames"] = double(bare.frameMs.size());
        state.counters["open_windows"] = open.Mean(open.windows);
        state.counters["open_window_screens"] = open.Mean(open.screens);
        state.counters["open_screen_list_fill"] = open.Mean(open.screenListFill);
        state.counters["unsaved_median_ms"] = Median(unsaved.frameMs);
        state.counters["unsaved_share"] = Median(unsaved.frameMs) / bareMs - 1.0;
        unsaved.cost.Report(state, "unsaved_");
        state.counters["unsaved_screen_list_fill"] = unsaved.Mean(unsaved.screenListFill);
    }
}

void TownWindowsGl(benchmark::State& state)
{
    TownWindows(state, plat::WindowBackend::Sdl);
}

void TownWindowsCpu(benchmark::State& state)
{
    TownWindows(state, plat::WindowBackend::Headless);
}

} // namespace

BENCHMARK(TownWindowsGl)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
BENCHMARK(TownWindowsCpu)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
BENCHMARK_MAIN();
