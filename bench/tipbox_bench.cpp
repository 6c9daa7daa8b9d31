// The tip box's frame while a tip with marks is shown.
//
// TipboxFrame/1: UITipboxWnd::OnProcess and the redraw it causes every frame (the 480 x 365
// surface cleared, the title bar, the background and picture bitmaps, the visible icons and
// dots) for a tip of 6 moving and blinking icons and a 20-dot path, 16 ms of the manual clock
// per frame. TipboxFrame/0, the reference in the same run: the same window with a tip without
// marks, which is drawn once and then only stepped. The figure is microseconds per frame
// against the 16.7 ms frame budget. Goal: under 1 ms per frame.

#include "benchwindow.h"
#include "gamedata/tipboxmgr.h"
#include "platform/codepage.h"
#include "resource/bitmapres.h"
#include "resource/res.h"
#include "resource/resmgr.h"
#include "support/bmpwriter.h"
#include "support/manualclock.h"
#include "support/tempinstallroot.h"
#include "windows/dialogs/uitipboxwnd.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

void WriteTipBitmap(const TempInstallRoot& root, const std::string& name, int width, int height)
{
    std::vector<std::uint32_t> pixels(std::size_t(width * height), 0x406080);
    pixels[0] = 0xFF00FF;
    std::string path = plat::ToUtf8("data\\texture\\유저인터페이스\\tipbox\\" + name, 949);
    std::replace(path.begin(), path.end(), '\\', '/');
    const std::vector<std::uint8_t> bytes = WriteBmp24(width, height, pixels);
    root.WriteFile(path, std::string(bytes.begin(), bytes.end()));
}

void TipboxFrame(benchmark::State& state)
{
    const bool marks = state.range(0) != 0;
    TempInstallRoot root;
    InstanceCResMgr().RegisterType("bmp", "texture\\", PrototypeOf<CBitmapRes>());
    WriteTipBitmap(root, "TipboxBG.bmp", 480, 320);
    WriteTipBitmap(root, "bg_tipbox.bmp", 239, 320);
    WriteTipBitmap(root, "btnbar_bottom.bmp", 480, 28);
    WriteTipBitmap(root, "img_noImage.bmp", 240, 300);
    for (int icon = 1; icon <= 6; ++icon) {
        WriteTipBitmap(root, "ico_effect" + std::to_string(icon) + ".bmp", 16, 16);
    }
    ManualClock clock(1000);
    ScopedClock scopedClock(clock);
    CTipBoxMgr::CreateInstance();
    STipData& tip = g_TipBoxMgr->Tip(1);
    tip.title = "bench";
    tip.listed = true;
    tip.pages = { "a tip text" };
    if (marks) {
        tip.marks.push_back({ UITipboxWnd::kDotKind, 0, 10, 30, 210, 230, 20 });
        for (int i = 0; i < 6; ++i) {
            tip.marks.push_back({ 1 + i % 5, i % 2, 20 + 30 * i, 40, 200 - 20 * i, 280, 1.5f + float(i) * 0.25f });
        }
    }
    std::unique_ptr<UITipboxWnd, BenchWindowDeleter> box(new UITipboxWnd);
    box->Create(480, 365);
    for (auto _ : state) {
        clock.AdvanceMs(16);
        box->OnProcess();
        benchmark::DoNotOptimize(box->DrawIfDirty());
    }
    state.counters["frame_budget_us"] = 16700;
    box.reset();
    CTipBoxMgr::DestroyInstance();
}

} // namespace

BENCHMARK(TipboxFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
