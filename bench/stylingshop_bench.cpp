// The open styling shop's share of a frame.
//
// StylingShopFrame: one frame of the headless renderer (clear, scene, read-back, flip) with the
// styling shop (400 x 250) open on the hair page, whose purchase list holds seven rows, each
// priced by the shop's scripts on the real Lua bridge. Every frame runs the shop's OnProcess
// (which redraws the preview: the character through FuncDrawWNDChar) and redraws the purchase
// list (rebuilt with its script calls); argument 1, the worst case, redraws the whole window
// with all its children instead. Then the shop is composed over the screen. The
// same run times the frame without the shop; the figures are the medians of 300 frames each,
// in milliseconds, and the shop's added time as a share of the 16.7 ms frame budget. Goal: the
// shop adds well under 1 ms, under 6 % of the frame.

#include "3dlib/3ddevice.h"
#include "3dlib/dcbitmap.h"
#include "benchwindow.h"
#include "framecost.h"
#include "gamedata/mainlua.h"
#include "resource/bitmapres.h"
#include "resource/resmgr.h"
#include "state/clientstate.h"
#include "support/characterlayerfixture.h"
#include "support/headlessrenderer.h"
#include "ui/manager/uidispatchscope.h"
#include "ui/uihost.h"
#include "windows/styling/uidisplaycharacter.h"
#include "windows/styling/uishowinfownd.h"
#include "windows/styling/uistylingshoptabparentwnd.h"
#include "windows/styling/uistylingshopwnd.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

constexpr int kScreenWidth = 1024;
constexpr int kScreenHeight = 768;
constexpr int kFrames = 300;
constexpr double kFrameBudgetMs = 1000.0 / 60.0;

// The shop's script functions over small tables, every entry priced, and the layer rules the
// character drawing asks.
constexpr const char* kStylingBenchScripts = R"(
T = {
  HeadPalette = { 1, 2, 3, 4, 5, 6 }, HeadStyle = { 10, 11, 12 }, BodyPalette = { 20, 21 }, BodyStyle = { 0, 1 },
  TopAccessory = { 5001, 5002 }, MidAccessory = { 5101, 5102 }, BottomAccessory = { 5201, 5202 },
}
function StylingShop_GetSizeInTable(t) local x = T[t]; return x and #x or 0 end
function StylingShop_GetGoods(t, s) local x = T[t]; return x and x[s] or 0 end
function StylingShop_GetSeqnumber_by_goods(t, g)
  local x = T[t]
  if x then for i, v in ipairs(x) do if v == g then return i end end end
  return 0
end
function StylingShop_GetIsColoring_by_goods(g) return true end
function StylingShop_GetIsDoram_by_goods(t, g) return true end
function StylingShop_GetPayment_by_goods(t, g) return 100, 0, 0 end
PRIORITY = { [5] = 3, [6] = 1, [7] = 2 }
function GetLayerPriority(dir, layer, id) return PRIORITY[id] or -1 end
function DrawOnTop(robe, sex, job, action, motion) return true end
function IsTopLayer(robe) return false end
TB_Layer_Priority = {
  IsHelmRobe = function(robe) return false end,
  IsIgnoredRidingState = function(id) return false end,
}
)";

double MsSince(std::uint64_t start)
{
    return double(SDL_GetPerformanceCounter() - start) * 1000.0 / double(SDL_GetPerformanceFrequency());
}

using bench::CFrameCost;
using bench::Median;

// The shop as the window manager finds it by id.
class BenchShopHost final : public UIHost {
public:
    UIWindow* GetWindow(int windowId) override { return windowId == UIStylingShopWnd::kWindowId ? shop : nullptr; }
    UIWindow* shop = nullptr;
};

void StylingShopFrame(benchmark::State& state)
{
    SHeadlessRenderer headless = MakeHeadlessRenderer(kScreenWidth, kScreenHeight);
    if (!headless.renderer || !OpenCharacterLayerState() || !RunClientLua(kStylingBenchScripts).empty()) {
        state.SkipWithError("no headless renderer or Lua state");
        return;
    }
    SetMainLuaBridge(g_clientState.m_luaBridge.get());
    InstanceCResMgr().RegisterType("bmp", "texture\\", PrototypeOf<CBitmapRes>());
    BenchShopHost host;
    SetUIHost(&host);
    {
        CharacterLayerFiles files;
        files.WritePlayerCharacter(8, 1);
        CClientState& own = g_clientState;
        own.m_job = 0;
        own.m_sex = 1;
        own.m_head = 11;
        own.m_headPalette = 2;
        own.m_bodyPalette = 20;
        own.m_own.m_money = 1000000;

        std::unique_ptr<UIStylingShopWnd, BenchWindowDeleter> shop(new UIStylingShopWnd);
        host.shop = shop.get();
        shop->Create(400, 250);
        shop->Move(312, 259);
        // Every category differs from the own look: seven rows.
        UIStylingshopTabParentWnd& hair = *shop->GetPage(UIStylingShopWnd::kHairTab);
        hair.GetPreview()->Look() = { .robe = 0,
            .headStyle = 12,
            .bodyStyle = 1,
            .headPalette = 3,
            .bodyPalette = 21,
            .accessory = { 2, 102, 202 },
            .goods = { 5002, 5102, 5202 } };

        const bool wholeWindow = state.range(0) != 0;
        CRenderer& renderer = *headless.renderer;
        std::vector<std::uint32_t> pixels;
        const auto frame = [&](bool withShop) {
            const std::uint64_t start = SDL_GetPerformanceCounter();
            renderer.Clear(true);
            if (withShop) {
                const UIDispatchScope dispatch;
                shop->OnProcess();
                if (wholeWindow) {
                    shop->InvalidateAll();
                } else {
                    hair.GetShowInfo()->Invalidate();
                }
                shop->DoDraw(false);
                ComposeWindow(*shop);
            }
            renderer.DrawScene();
            g_3dDevice.Device()->ReadBackBuffer(pixels);
            renderer.Flip(false);
            return MsSince(start);
        };
        frame(true); // first paint: files loaded, textures made
        if (hair.GetShowInfo()->GetCategories().size() != 7) {
            state.SkipWithError("the purchase list does not hold seven rows");
        }
        for (auto _ : state) {
            std::vector<double> empty;
            std::vector<double> open;
            CFrameCost emptyCost, openCost;
            plat::Device3D* device = g_3dDevice.Device();
            for (int i = 0; i < kFrames; ++i) {
                emptyCost.Measure(device, [&] { empty.push_back(frame(false)); });
                openCost.Measure(device, [&] { open.push_back(frame(true)); });
            }
            const double added = std::max(0.0, Median(open) - Median(empty));
            state.SetIterationTime(Median(open) / 1000.0);
            state.counters["frame_without_shop_ms"] = Median(empty);
            state.counters["frame_with_shop_ms"] = Median(open);
            state.counters["shop_added_ms"] = added;
            state.counters["share_of_16_7ms_percent"] = added / kFrameBudgetMs * 100.0;
            emptyCost.Report(state, "without_shop_");
            openCost.Report(state, "with_shop_");
        }
        state.SetLabel(wholeWindow ? "whole shop redrawn" : "preview and purchase list redrawn");
        shop.reset();
        g_clientState.m_own = SOwnStatusValues {};
    }
    SetUIHost(nullptr);
    SetMainLuaBridge(nullptr);
    CloseCharacterLayerState();
}
BENCHMARK(StylingShopFrame)->Arg(0)->Arg(1)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
