// The navigation window redrawn every frame.
//
// NavigationWndFrame: one frame of the navigation window (203) on the headless device:
// OnProcess, the redraw, the window's composition put on the screen, the scene drawn and the
// frame finished by reading the back buffer. Argument 0: the map view, which OnProcess
// invalidates every frame so that the cursor lines follow the mouse over the picture.
// Argument 1: the guide view with the route of a winding path on the current map (about 500
// route points) over the destination's 256 x 256 map picture, redrawn every frame as it is
// on each step of the player. Reference, in the same loop: a 272 x 338 frame window that
// draws only its title bar and background, invalidated every frame. Figures: ours_ms,
// reference_ms and ratio (reference over ours), and the device counts and CPU time per frame
// of both (the reference's with the prefix "reference_"). Goal: under 1 ms a frame and under four times
// the reference (ratio above 0.25).

#include "3dlib/dcbitmap.h"
#include "benchwindow.h"
#include "framecost.h"
#include "pairedratio.h"
#include "platform/codepage.h"
#include "resource/3dattr.h"
#include "resource/bitmapres.h"
#include "resource/res.h"
#include "resource/resmgr.h"
#include "state/clientstate.h"
#include "support/bmpwriter.h"
#include "support/headlessrenderer.h"
#include "support/tempinstallroot.h"
#include "ui/manager/uidispatchscope.h"
#include "ui/window/uiframewnd.h"
#include "windows/content/uinavigationv4wnd.h"
#include "world/navigationhooks.h"
#include "world/navigationmgr.h"
#include "world/navimapentry.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 480;
// A map as wide as the guide's 126-unit picture, so that every path cell is its own point.
constexpr std::int32_t kSide = 126;
constexpr std::int32_t kMapPictureType = 5001;
constexpr const char* kMapName = "bench_field";

// The destination's map picture: a 256 x 256 bitmap under the texture folder.
void WriteMapPicture(const TempInstallRoot& root)
{
    std::vector<std::uint32_t> pixels(256 * 256);
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        pixels[i] = static_cast<std::uint32_t>(0x406080 + (i & 0x3F));
    }
    std::string path = plat::ToUtf8("data\\texture\\유저인터페이스\\map\\bench_field.bmp", 949);
    std::replace(path.begin(), path.end(), '\\', '/');
    const std::vector<std::uint8_t> bytes = WriteBmp24(256, 256, pixels);
    root.WriteFile(path, std::string(bytes.begin(), bytes.end()));
}

// Open ground with walls across rows 25, 50, 75 and 100, each open at alternate ends, so that
// the path from the bottom to the top winds across the map.
std::unique_ptr<C3dAttr> WindingCells()
{
    auto attr = std::make_unique<C3dAttr>();
    attr->SetSize(kSide, kSide);
    for (std::int32_t row = 25; row <= 100; row += 25) {
        const bool openLeft = (row / 25) % 2 == 0;
        for (std::int32_t column = 0; column < kSide; ++column) {
            const bool gap = openLeft ? column < 3 : column >= kSide - 3;
            attr->GetCell(column, row)->type = gap ? 0 : 1;
        }
    }
    return attr;
}

// Draws only what every frame window draws.
class PlainFrameWnd final : public UIFrameWnd {
public:
    void OnDraw() override
    {
        const int top = DrawTitleBar(false, "Navigation", 0);
        DrawBackground(top, 0, {});
    }
};

void NavigationWndFrame(benchmark::State& state)
{
    SHeadlessRenderer headless = MakeHeadlessRenderer(kScreenWidth, kScreenHeight);
    if (!headless.renderer) {
        state.SkipWithError("no headless renderer");
        return;
    }
    TempInstallRoot root;
    InstanceCResMgr().RegisterType("bmp", "texture\\", PrototypeOf<CBitmapRes>());
    WriteMapPicture(root);
    std::unique_ptr<C3dAttr> attr = WindingCells();
    SNavigationHooks hooks;
    hooks.hasGameMode = [] { return true; };
    hooks.gameWorld = [&attr] { return SNaviWorldView { nullptr, attr.get() }; };
    hooks.playerCell = [](std::int32_t& x, std::int32_t& y) {
        x = 2;
        y = 2;
        return true;
    };
    SetNavigationHooks(hooks);
    g_clientState.m_mapName.fill(0);
    std::strncpy(g_clientState.m_mapName.data(), kMapName, g_clientState.m_mapName.size() - 1);
    g_NavigationMgr.Graph().AddMap(
        std::make_unique<NaviMapEntry>(0, kMapPictureType, kMapName, "Bench Field", kSide, kSide));
    g_NavigationMgr.SetMapByName(kMapName, 120, 120);
    const bool guideView = state.range(0) != 0;
    if (guideView) {
        g_NavigationMgr.FindCellPath(2, 2, 120, 120, true);
        g_NavigationMgr.SetGuideState(CNavigationMgr::kGuiding);
        g_NavigationMgr.SetViewState(UINavigationV4Wnd::kGuideView);
    } else {
        g_NavigationMgr.SetViewState(UINavigationV4Wnd::kMapView);
    }
    {
        std::unique_ptr<UINavigationV4Wnd, BenchWindowDeleter> navigation(new UINavigationV4Wnd);
        navigation->Create(UINavigationV4Wnd::kFullWidth, UINavigationV4Wnd::kFullHeight);
        navigation->Move(200, 100);
        navigation->OnMouseMove(120, 150);
        std::unique_ptr<PlainFrameWnd, BenchWindowDeleter> reference(new PlainFrameWnd);
        reference->Create(UINavigationV4Wnd::kFullWidth, UINavigationV4Wnd::kFullHeight);
        reference->Move(200, 100);
        CRenderer& renderer = *headless.renderer;
        std::vector<std::uint32_t> pixels;
        const auto frame = [&](UIWindow& window) {
            renderer.Clear(true);
            {
                const UIDispatchScope dispatch;
                window.OnProcess();
                window.DoDraw(false);
                window.Surface()->DrawToScreen(
                    window.GetX(), window.GetY(), window.GetWidth(), window.GetHeight(), window.GetColor());
                window.FlushTextures();
            }
            renderer.DrawScene();
            g_3dDevice.Device()->ReadBackBuffer(pixels);
            renderer.Flip(false);
        };
        if (!g_NavigationMgr.GetPicture() || (guideView && g_NavigationMgr.GetMinimapPoints().size() < 450)) {
            state.SkipWithError("the destination picture or the route is missing");
        } else {
            bench::CFrameCost oursCost, referenceCost;
            plat::Device3D* device = g_3dDevice.Device();
            CPairedRatio::Run(
                state,
                [&] {
                    oursCost.Measure(device, [&] {
                        if (guideView) {
                            navigation->Invalidate();
                        }
                        frame(*navigation);
                    });
                    return true;
                },
                [&] {
                    referenceCost.Measure(device, [&] {
                        reference->Invalidate();
                        frame(*reference);
                    });
                });
            oursCost.Report(state, "");
            referenceCost.Report(state, "reference_");
            state.counters["route_points"] = double(g_NavigationMgr.GetMinimapPoints().size());
            state.SetLabel(guideView ? "guide view" : "map view");
        }
    }
    g_NavigationMgr.Reset(true);
    g_NavigationMgr.Graph().Clear();
    g_NavigationMgr.SetViewState(UINavigationV4Wnd::kSearchView);
    SetNavigationHooks({});
    InstanceCResMgr().UnloadAll();
}

} // namespace

BENCHMARK(NavigationWndFrame)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
