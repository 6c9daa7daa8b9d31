// The route guide and the text search over generated navigation data of a full game's size.
//
// Guide request: UpdateGuide for a map several maps away, on a graph of 500 maps of
// 300 x 300 cells and 3,000 links, with 20 links on the player's map, against one unbounded
// path search across the same map in the same run (the request makes one per link of the
// player's map, plus the map-level route search). A request is made on a click and when a map
// is entered: it should not hold the frame for more than a few frames.
//
// Text search: RunSearch over 1,000 maps with 50 NPCs and 50 monsters each, against a plain
// byte substring scan of the same names (the floor of any search that looks at every name).
#include "pairedratio.h"
#include "resource/3dattr.h"
#include "state/clientstate.h"
#include "world/navigationhooks.h"
#include "world/navigationmgr.h"
#include "world/navilink.h"
#include "world/navimapentry.h"
#include "world/naviobject.h"
#include "world/navirequest.h"
#include "world/pathfinder.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr std::int32_t kSide = 300;

std::string MapName(int index)
{
    return "map" + std::to_string(index);
}

// The player's map: open ground with a wall across every twentieth row, each with a gap, so
// that paths to the links bend.
std::unique_ptr<C3dAttr> PlayerMapCells()
{
    auto attr = std::make_unique<C3dAttr>();
    attr->SetSize(kSide, kSide);
    for (std::int32_t row = 20; row < kSide; row += 20) {
        const std::int32_t gap = (row / 20) % 2 == 1 ? kSide - 10 : 5;
        for (std::int32_t column = 0; column < kSide; ++column) {
            attr->GetCell(column, row)->type = column >= gap && column < gap + 4 ? 0 : 1;
        }
    }
    return attr;
}

// The player's map names the current map of the client state; the game mode's world is the
// attribute map alone and the player stands in its middle.
class CNaviBenchWorld {
public:
    CNaviBenchWorld() : m_attr(PlayerMapCells())
    {
        g_clientState.m_mapName.fill(0);
        std::strncpy(g_clientState.m_mapName.data(), "map0", g_clientState.m_mapName.size() - 1);
        SNavigationHooks hooks;
        hooks.hasGameMode = [] { return true; };
        hooks.gameWorld = [this] { return SNaviWorldView { nullptr, m_attr.get() }; };
        hooks.playerCell = [](std::int32_t& x, std::int32_t& y) {
            x = kSide / 2;
            y = kSide / 2 + 1;
            return true;
        };
        SetNavigationHooks(std::move(hooks));
    }
    ~CNaviBenchWorld() { SetNavigationHooks({}); }
    CNaviBenchWorld(const CNaviBenchWorld&) = delete;
    CNaviBenchWorld& operator=(const CNaviBenchWorld&) = delete;

    const C3dAttr& Attr() const { return *m_attr; }

private:
    std::unique_ptr<C3dAttr> m_attr;
};

// 500 maps in a chain (every map reaches the next), 20 links out of the player's map to maps
// 1 to 20, random links between the others up to 3,000 in all, and the passes from each link
// to the links of the map it enters.
void BuildGuideGraph(CNavigationMgr& navi)
{
    constexpr int kMaps = 500;
    constexpr int kLinks = 3000;
    constexpr int kPlayerMapLinks = 20;
    std::vector<NaviMapEntry*> maps;
    for (int i = 0; i < kMaps; ++i) {
        auto map = std::make_unique<NaviMapEntry>(i, NaviMapEntry::kFieldMap, MapName(i), MapName(i), kSide, kSide);
        maps.push_back(map.get());
        navi.Graph().AddMap(std::move(map));
    }
    std::mt19937 random(7);
    std::uniform_int_distribution<std::int32_t> cell(1, kSide - 2);
    int links = 0;
    const auto link = [&](int from, int to, std::int32_t x, std::int32_t y) {
        maps[from]->AddLink(std::make_unique<CNavi_Link>(CNavi_Link::kWarp, 0, "warp " + std::to_string(links), "",
            maps[from], x, y, maps[to], cell(random), cell(random)));
        ++links;
    };
    for (int i = 1; i <= kPlayerMapLinks; ++i) {
        // Spread over the map: one link in each band between the walls.
        link(0, i, cell(random), (i * 14) % (kSide - 2) + 1);
    }
    for (int i = 1; i + 1 < kMaps; ++i) {
        link(i, i + 1, cell(random), cell(random));
    }
    std::uniform_int_distribution<int> other(1, kMaps - 1);
    while (links < kLinks) {
        const int from = other(random);
        const int to = other(random);
        if (from != to) {
            link(from, to, cell(random), cell(random));
        }
    }
    // Every link leads on to the links of the map it enters, at the walk between the cells (as
    // the loader's passes give it).
    std::uniform_int_distribution<std::int32_t> walk(10, 400);
    for (NaviMapEntry* map : maps) {
        for (const auto& entering : map->Links()) {
            for (const auto& onward : entering->GetDestMap()->Links()) {
                entering->AddExit({ onward.get(), walk(random) });
            }
        }
    }
}

void BM_GuideRequestAcrossMaps(benchmark::State& state)
{
    CNaviBenchWorld world;
    CNavigationMgr navi;
    BuildGuideGraph(navi);
    NaviRequest request;
    request.mapName = MapName(480);
    request.kind = NaviDestination::kMap;
    request.quiet = 1;
    if (!navi.SetDestination(request)) {
        state.SkipWithError("the destination was refused");
        return;
    }
    CPathFinder finder(true);
    finder.SetAttr(&world.Attr());
    CPathInfo path;
    CPairedRatio::Run(
        state, [&] { return navi.UpdateGuide(request.x, request.y) > 0; },
        [&] { benchmark::DoNotOptimize(finder.FindPath(1, kSide / 2, kSide / 2 + 1, 8, 8, 1, 1, 10, path, 13)); });
    state.counters["route_links"] = double(navi.GetRouteLinkCount());
}
BENCHMARK(BM_GuideRequestAcrossMaps)->UseManualTime()->Unit(benchmark::kMillisecond);

// 1,000 maps with 50 NPCs and 50 monsters each; a few names on a few maps hold the word.
void BuildSearchGraph(CNavigationMgr& navi, std::vector<std::string>& names)
{
    for (int i = 0; i < 1000; ++i) {
        auto map = std::make_unique<NaviMapEntry>(i, NaviMapEntry::kFieldMap, MapName(i), "field " + std::to_string(i),
            kSide, kSide);
        NaviMapEntry* entry = map.get();
        navi.Graph().AddMap(std::move(map));
        names.push_back(entry->GetMapName());
        for (int j = 0; j < 50; ++j) {
            const bool word = i % 97 == 0 && j < 3;
            std::string npc = (word ? "Blacksmith " : "Villager ") + std::to_string(i) + "_" + std::to_string(j);
            std::string monster = "Monster " + std::to_string(i * 50 + j);
            names.push_back(npc);
            names.push_back(monster);
            entry->AddNpc(std::make_unique<CNavi_Object>(100, 55, std::move(npc), "", entry, j, j));
            entry->AddMonster(std::make_unique<CNavi_Object>(300, i * 50 + j, monster, monster, entry, 10, 0));
        }
    }
}

void BM_TextSearch(benchmark::State& state)
{
    CNaviBenchWorld world;
    CNavigationMgr navi;
    std::vector<std::string> names;
    BuildSearchGraph(navi, names);
    if (!navi.Search("smith", 0, 1)) {
        state.SkipWithError("the search was refused");
        return;
    }
    CPairedRatio::Run(
        state, [&] { return navi.RunSearch(); },
        [&] {
            std::size_t found = 0;
            for (const std::string& name : names) {
                found += name.find("smith") != std::string::npos;
            }
            benchmark::DoNotOptimize(found);
        });
    state.counters["results"] = double(navi.GetResultEntryCount());
}
BENCHMARK(BM_TextSearch)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
