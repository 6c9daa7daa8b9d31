// The minimap's redraw on each player step.
//
// MinimapRedraw: message 464 (the player's cell) and the draw it causes, on the minimap of a
// map with a 512 x 512 picture: title, grey area, the picture with its keyed pixels and the
// darkening by 50 of the whole picture area, the warp, guild and party points. Reference, in
// the same loop: a window of the same size that copies the same picture into its surface and
// does nothing else. Figures: the redraw's CPU time per run in milliseconds (ours_ms), the
// copy's (reference_ms) and their ratio. Goal: at most 1 ms per redraw, 6% of a 16.7 ms frame.

#include "benchwindow.h"
#include "gamedata/msgstringtable.h"
#include "pairedratio.h"
#include "platform/codepage.h"
#include "resource/bitmapres.h"
#include "resource/res.h"
#include "resource/resmgr.h"
#include "support/bmpwriter.h"
#include "support/quietgamemodeview.h"
#include "support/tempinstallroot.h"
#include "ui/window/uiframewnd.h"
#include "windows/hud/uiminimapwnd.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr const char* kPictureName = "유저인터페이스\\map\\bench_field.bmp";

class BenchMapView final : public QuietGameModeView {
public:
    std::string GetCurrentMapName() const override { return "bench_field.rsw"; }
    void GetPlayerCell(std::int32_t& x, std::int32_t& y) const override
    {
        x = 150;
        y = 120;
    }
    std::int32_t GetMapWidth() const override { return 300; }
    std::int32_t GetMapHeight() const override { return 300; }
};

// A 512 x 512 picture with a keyed border, as map pictures have, under the texture folder.
void WritePicture(const TempInstallRoot& root)
{
    std::vector<std::uint32_t> pixels(512 * 512);
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        const std::size_t x = i % 512;
        pixels[i] = x < 8 ? 0xFF00FF : static_cast<std::uint32_t>(0x406080 + (i & 0x3F));
    }
    std::string path = plat::ToUtf8(std::string("data\\texture\\") + kPictureName, 949);
    std::replace(path.begin(), path.end(), '\\', '/');
    const std::vector<std::uint8_t> bytes = WriteBmp24(512, 512, pixels);
    root.WriteFile(path, std::string(bytes.begin(), bytes.end()));
}

void MinimapRedraw(benchmark::State& state)
{
    TempInstallRoot root;
    InstanceCResMgr().RegisterType("bmp", "texture\\", PrototypeOf<CBitmapRes>());
    WritePicture(root);
    BenchMapView view;
    std::unique_ptr<UIMiniMapWnd, BenchWindowDeleter> minimap(new UIMiniMapWnd);
    minimap->Create(516, 559);
    for (int list = 0; list < 3; ++list) {
        minimap->SendMsg(nullptr, 467, list, 8, 0, 0);
        for (int i = 0; i < 8; ++i) {
            minimap->SendMsg(nullptr, 466, list, i, 20 * i + 10, 30 * list + 40);
        }
    }
    std::unique_ptr<UIFrameWnd, BenchWindowDeleter> reference(new UIFrameWnd);
    reference->Create(516, 559);
    CBitmapRes* picture = InstanceCResMgr().GetAs<CBitmapRes>(ResolveUIImagePath(kPictureName));
    if (!picture) {
        state.SkipWithError("the picture did not load");
        SetGameModeView(nullptr);
        return;
    }
    int step = 0;
    CPairedRatio::Run(
        state,
        [&] {
            minimap->SendMsg(nullptr, 464, 100 + (step++ & 15), 120, 0, 0);
            return minimap->DrawIfDirty();
        },
        [&] { reference->DrawBitmap(2, 19, picture, true); });
    minimap.reset();
    SetGameModeView(nullptr);
}

} // namespace

BENCHMARK(MinimapRedraw)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(300);

BENCHMARK_MAIN();
