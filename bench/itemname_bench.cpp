// Item names in the frame windows.
//
// ItemNameRedraw: an exchange-like redraw of 30 item names into a 560 x 377 frame window
// surface with warm caches: 20 with DrawItemName (one line, coloured parts with shadows) and
// 10 with DrawItemNamePartsWrapped (two lines, character by character, ending in "..."). The
// reference in the same run draws the same 30 full names with one TextOut each. Goal: under
// 1 ms per redraw and at most 3 x the reference; ours_ms, reference_ms and ratio are the
// figures.

#include "3dlib/dcbitmap.h"
#include "gamedata/iteminfo.h"
#include "gamedata/itemtable.h"
#include "pairedratio.h"
#include "ui/uimetrics.h"
#include "ui/window/uiframewnd.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

constexpr int kOneLineNames = 20;
constexpr int kWrappedNames = 10;
constexpr int kWrapWidth = 150;

std::vector<SItemInfo> MakeItems()
{
    ITEM_DESC& sword = GetItemTable()[1101];
    sword.m_identifiedName = "Two-Handed Ceremonial Longsword of the Northern Keep";
    sword.m_slotCount = 4;
    GetCardTable()[4001].m_prefix = "Vicious";
    GetCardTable()[4002].m_postfix = "of Resilience";
    std::vector<SItemInfo> items(kOneLineNames + kWrappedNames);
    for (std::size_t i = 0; i < items.size(); ++i) {
        SItemInfo& item = items[i];
        item.SetItemId(1101);
        item.m_itemType = 4;
        item.m_isIdentified = 1;
        item.m_refineLevel = int(i % 10);
        item.m_cards = { 4001, i % 2 == 0 ? 4001 : 4002, 4002, 0 };
    }
    return items;
}

void ItemNameRedraw(benchmark::State& state)
{
    const std::vector<SItemInfo> items = MakeItems();
    std::vector<std::string> fullNames;
    for (const SItemInfo& item : items) {
        fullNames.push_back(item.GetFullName());
    }
    UIFrameWnd frame;
    frame.Create(560, 377);
    const auto ours = [&] {
        frame.ClearDC(0xFFE0E0E0);
        for (int i = 0; i < kOneLineNames; ++i) {
            frame.DrawItemName(4, 4 + 12 * i, items[std::size_t(i)], 0, true);
        }
        for (int i = 0; i < kWrappedNames; ++i) {
            const SItemInfo& item = items[std::size_t(kOneLineNames + i)];
            frame.DrawItemNamePartsWrapped(300, 12 + 30 * i, kWrapWidth, frame.MakeItemNameParts(item, true, false), 0,
                kFontSize);
        }
        benchmark::DoNotOptimize(frame.Surface()->At(10, 10));
        return true;
    };
    const auto reference = [&] {
        frame.ClearDC(0xFFE0E0E0);
        for (std::size_t i = 0; i < fullNames.size(); ++i) {
            frame.TextOut(4, 4 + 12 * int(i), fullNames[i], 0, kFontIndex, kFontSize, 0);
        }
        benchmark::DoNotOptimize(frame.Surface()->At(10, 10));
    };
    ours(); // warm the glyph caches
    reference();
    CPairedRatio::Run(state, ours, reference);
    ClearItemTables();
}
BENCHMARK(ItemNameRedraw)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
