// Item grids of the frame windows.
//
// ItemGridRedraw: an inventory-like redraw of 100 item icons into a 280 x 400 frame window
// surface with warm caches. Argument 1 draws each with its count (DrawItemIconWithCount: one
// bitmap and five text draws), argument 0 is the reference of the same icons without counts.
// Goal: the redraw with counts under 2 ms; microseconds per redraw is the figure.

#include "3dlib/dcbitmap.h"
#include "gamedata/iteminfo.h"
#include "platform/codepage.h"
#include "resource/bitmapres.h"
#include "resource/res.h"
#include "resource/resmgr.h"
#include "state/clientstate.h"
#include "support/bmpwriter.h"
#include "support/tempinstallroot.h"
#include "ui/window/uiframewnd.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr int kIcons = 100;
constexpr int kColumns = 10;

// Writes the icon of item 501 where the icon look-up finds it.
void WriteIcon(const TempInstallRoot& root)
{
    std::string path = plat::ToUtf8("data\\texture\\" + g_clientState.GetItemIconPath("501", true), 949);
    std::replace(path.begin(), path.end(), '\\', '/');
    std::vector<std::uint32_t> pixels(24 * 24, 0x80A0C0);
    pixels[0] = 0xFF00FF; // a keyed corner, as icons have
    const std::vector<std::uint8_t> bytes = WriteBmp24(24, 24, pixels);
    root.WriteFile(path, std::string(bytes.begin(), bytes.end()));
}

void ItemGridRedraw(benchmark::State& state)
{
    const bool counts = state.range(0) != 0;
    TempInstallRoot root;
    InstanceCResMgr().RegisterType("bmp", "texture\\", PrototypeOf<CBitmapRes>());
    WriteIcon(root);
    std::vector<SItemInfo> items(kIcons);
    for (int i = 0; i < kIcons; ++i) {
        items[std::size_t(i)].m_itemId = "501";
        items[std::size_t(i)].m_isIdentified = 1;
        items[std::size_t(i)].m_count = 1 + i * 37; // one to four digits
    }
    UIFrameWnd frame;
    frame.Create(280, 400);
    const auto redraw = [&] {
        frame.ClearDC(0xFF202020);
        for (int i = 0; i < kIcons; ++i) {
            const int x = 4 + 27 * (i % kColumns);
            const int y = 4 + 38 * (i / kColumns);
            if (counts) {
                frame.DrawItemIconWithCount(x, y, &items[std::size_t(i)], false, false);
            } else {
                frame.DrawItemIcon(x, y, &items[std::size_t(i)], false);
            }
        }
    };
    redraw(); // warm the bitmap and glyph caches
    for (auto _ : state) {
        redraw();
        benchmark::DoNotOptimize(frame.Surface()->At(10, 10));
    }
    state.SetLabel(counts ? "icons with counts" : "icons only (reference)");
    InstanceCResMgr().UnloadAll();
}
BENCHMARK(ItemGridRedraw)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
