// The sign boards' share of a frame in a town.
//
// SignBoardFrame: one frame of the headless renderer (clear, scene, read-back, flip) on a map
// with 100 sign boards spread around the camera's point, 50 text boards (background, icon and
// a caption) and 50 picture boards: the world's step of the 100 objects (each moves its
// window), the world's drawing of them (each projects its point) and the window manager's
// drawing of the 100 windows. The same run times the frame without boards; the figures are the
// medians of 300 frames each, in milliseconds, and the boards' added time as a share of the
// 16.7 ms frame budget. Goal: under 2 ms, 12 % of the frame. Board windows redraw only when
// invalidated, so a frame only moves and composes them.

#include "3dlib/3ddevice.h"
#include "3dlib/matrix.h"
#include "3dlib/renderer.h"
#include "platform/codepage.h"
#include "resource/bitmapres.h"
#include "resource/resmgr.h"
#include "state/displaysettings.h"
#include "support/bmpwriter.h"
#include "support/headlessrenderer.h"
#include "support/tempinstallroot.h"
#include "ui/manager/uiwindowmgr.h"
#include "ui/uihost.h"
#include "windows/content/3dcoorendering.h"
#include "windows/content/signboardinfo.h"
#include "windows/content/signboardmgr.h"
#include "world/world.h"

#include "framecost.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kScreenWidth = 1024;
constexpr int kScreenHeight = 768;
constexpr int kFrames = 300;
constexpr int kBoardsPerKind = 50;
constexpr double kFrameBudgetMs = 1000.0 / 60.0;

void WriteInterfaceBitmap(const TempInstallRoot& root, const std::string& name, int width, int height)
{
    std::vector<std::uint32_t> pixels(std::size_t(width * height), 0x406080);
    pixels[0] = 0xFF00FF;
    std::string path = plat::ToUtf8("data\\texture\\유저인터페이스\\" + name, 949);
    std::replace(path.begin(), path.end(), '\\', '/');
    const std::vector<std::uint8_t> bytes = WriteBmp24(width, height, pixels);
    root.WriteFile(path, std::string(bytes.begin(), bytes.end()));
}

double MsSince(std::uint64_t start)
{
    return double(SDL_GetPerformanceCounter() - start) * 1000.0 / double(SDL_GetPerformanceFrequency());
}

using bench::CFrameCost;
using bench::Median;

void AddBoards(CWorld& world)
{
    for (int i = 0; i < 2 * kBoardsPerKind; ++i) {
        const int kind = i % 2 == 0 ? SSignBoardInfo::kText : SSignBoardInfo::kPicture;
        auto board = std::make_unique<C3DCooRendering>(kind);
        board->CreateBoardWindow();
        if (kind == SSignBoardInfo::kText) {
            board->SetImageName(CSignBoardMgr::ImagePath("signboard\\icon.bmp"));
            board->SetTexts("Tool dealer " + std::to_string(i), "#80FF40");
        } else {
            board->SetImageName(CSignBoardMgr::ImagePath("signboard\\picture.bmp"));
        }
        board->m_pos = { float(i % 10 * 20 - 90), -5.0f, float(i / 10 * 20 - 90) };
        world.AddObject(std::move(board));
    }
}

void SignBoardFrame(benchmark::State& state)
{
    SHeadlessRenderer headless = MakeHeadlessRenderer(kScreenWidth, kScreenHeight);
    if (!headless.renderer) {
        state.SkipWithError("no headless renderer");
        return;
    }
    TempInstallRoot root;
    InstanceCResMgr().RegisterType("bmp", "texture\\", PrototypeOf<CBitmapRes>());
    WriteInterfaceBitmap(root, "signboard\\bg_signboard.bmp", 162, 36);
    WriteInterfaceBitmap(root, "signboard\\icon.bmp", 24, 24);
    WriteInterfaceBitmap(root, "signboard\\picture.bmp", 96, 64);
    g_screenWidth = kScreenWidth;
    g_screenHeight = kScreenHeight;
    UIWindowMgr::CreateInstance();
    SetUIHost(g_WindowMgr);
    g_WindowMgr->SetScreenSize(kScreenWidth, kScreenHeight);
    {
        CWorld world;
        CWorld empty;
        AddBoards(world);
        const float eye[3] = { 0, -150, -300 };
        const float target[3] = { 0, 0, 0 };
        const float up[3] = { 0, 1, 0 };
        CMatrix view;
        view.MakeLookAt(eye, target, up);

        CRenderer& renderer = *headless.renderer;
        std::vector<std::uint32_t> pixels;
        const auto frame = [&](CWorld& shown, bool windows) {
            const std::uint64_t start = SDL_GetPerformanceCounter();
            renderer.Clear(true);
            shown.OnProcess();
            shown.RenderObjects(view);
            if (windows) {
                g_WindowMgr->RenderWallpaper();
            }
            renderer.DrawScene();
            g_3dDevice.Device()->ReadBackBuffer(pixels);
            renderer.Flip(false);
            return MsSince(start);
        };
        frame(world, true); // first paint: files loaded, surfaces drawn, textures made
        if (g_WindowMgr->Windows().size() != 2 * kBoardsPerKind) {
            state.SkipWithError("the boards made no windows");
        }
        for (auto _ : state) {
            std::vector<double> without;
            std::vector<double> with;
            CFrameCost withoutCost, withCost;
            plat::Device3D* device = g_3dDevice.Device();
            for (int i = 0; i < kFrames; ++i) {
                withoutCost.Measure(device, [&] { without.push_back(frame(empty, false)); });
                withCost.Measure(device, [&] { with.push_back(frame(world, true)); });
            }
            const double added = std::max(0.0, Median(with) - Median(without));
            state.SetIterationTime(Median(with) / 1000.0);
            state.counters["frame_without_boards_ms"] = Median(without);
            state.counters["frame_with_boards_ms"] = Median(with);
            state.counters["boards_added_ms"] = added;
            state.counters["share_of_16_7ms_percent"] = added / kFrameBudgetMs * 100.0;
            withoutCost.Report(state, "without_boards_");
            withCost.Report(state, "with_boards_");
        }
        state.SetLabel("50 text and 50 picture boards");
    }
    UIWindowMgr::DestroyInstance();
    SetUIHost(nullptr);
    InstanceCResMgr().UnloadAll();
}
BENCHMARK(SignBoardFrame)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
