// The navigation graph's objects and its route search over hand-built graphs: which route
// wins, which links the options allow, which maps close, and where the search stops.
#include "world/navigraph.h"
#include "state/clientstate.h"
#include "world/navilink.h"
#include "world/navimapentry.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Builds small graphs in memory and checks the route search and the objects it walks.
// NaviRouteGraph hands each map, link and scroll over to the graph and returns raw pointers, which
// the tests use to wire exits and to compare routes by identity. A test first adds maps and links,
// then the exits between links, then the start and goal entries and the target, and only then
// calls Find. The total Find returns is the start distance, the exit distances along the way and
// the goal distance added together, and 0 means that no route was found.
constexpr std::int32_t kNaviField = NaviMapEntry::kFieldMap;
constexpr std::int32_t kNaviTown = 5002;

// Builds graphs by hand: maps, links between them and the exits of each link.
class NaviRouteGraph {
public:
    // The number of maps already added is passed as the first argument, so maps get 0, 1, 2 in the
    // order they are made.
    NaviMapEntry* Map(const std::string& name, std::int32_t type = kNaviField)
    {
        auto map = std::make_unique<NaviMapEntry>(
            static_cast<std::int32_t>(graph.Maps().size()), type, name, name, 100, 100);
        // The pointer has to be taken before the move, which leaves the unique_ptr null.
        NaviMapEntry* added = map.get();
        graph.AddMap(std::move(map));
        return added;
    }
    CNavi_Link* Link(NaviMapEntry* from, NaviMapEntry* to, std::int32_t kind = 200)
    {
        // The map's link count gives each of its links different cells: the first runs from (0, 0)
        // to (1, 1), the second from (1, 1) to (2, 2). Two links between the same maps can so be
        // told apart by position.
        const auto n = static_cast<std::int32_t>(from->GetLinkCount());
        auto link = std::make_unique<CNavi_Link>(kind, 0, from->GetMapName() + "-" + to->GetMapName(), "", from,
            n, n, to, n + 1, n + 1);
        CNavi_Link* added = link.get();
        from->AddLink(std::move(link));
        return added;
    }
    CNavi_Link* Scroll(NaviMapEntry* to)
    {
        // A scroll has no source map of its own, hence the null pointer; GetMap works it out from
        // the player's current map.
        auto scroll = std::make_unique<CNavi_Link>(CNavi_Link::kScroll, 0, "scroll", "", nullptr, 0, 0, to, 1, 1);
        CNavi_Link* added = scroll.get();
        graph.AddScroll(std::move(scroll));
        return added;
    }
    static void Exit(CNavi_Link* from, CNavi_Link* to, std::int32_t distance) { from->AddExit({ to, distance }); }
    void Start(CNavi_Link* link, std::int32_t distance) { graph.StartSet().push_back({ link, distance }); }
    void Goal(CNavi_Link* link, std::int32_t distance) { graph.GoalSet().push_back({ link, distance }); }

    std::int32_t Find(const NaviRouteOptions& options = {})
    {
        return graph.FindRoute(route, options);
    }

    NaviGraph graph;
    // Points at links owned by the graph, so it is only valid as long as the graph is. Find leaves
    // it alone when there is no route.
    std::vector<CNavi_Link*> route;
};

void SetNaviCurrentMapName(const char* name)
{
    // Zeroing first and copying at most size - 1 characters keeps the name terminated, even one
    // too long for the array. The state is global, so the name stays set until the next call.
    g_clientState.m_mapName.fill(0);
    std::strncpy(g_clientState.m_mapName.data(), name, g_clientState.m_mapName.size() - 1);
}

} // namespace

TEST(NaviObjects, ValueWordsKindsAndIds)
{
    // The upper 16 bits hold 50 and the lower 16 hold 7. Kinds 300 and 301 give back the halves,
    // while kinds 100 and 200 return the word whole, 3276807.
    const std::int32_t word = 50 * 65536 + 7;
    const CNavi_Object monster(300, word, "m", "", nullptr, 0, 0);
    const CNavi_Object boss(301, word, "b", "", nullptr, 0, 0);
    CNavi_Object npc(100, word, "n", "", nullptr, 0, 0);
    CNavi_Link link(200, word, "l", "", nullptr, 0, 0, nullptr, 0, 0);
    EXPECT_EQ(monster.GetValue(), 7);
    EXPECT_EQ(boss.GetValue(), 7);
    EXPECT_EQ(monster.GetUpperValue(), 50);
    EXPECT_EQ(npc.GetValue(), word);
    EXPECT_EQ(link.GetValue(), word);
    // With all bits set the upper half reads as unsigned, 65535 and not -1.
    EXPECT_EQ(CNavi_Object(300, -1, "m", "", nullptr, 0, 0).GetUpperValue(), 0xFFFF);

    // A link turns the kinds just outside 200 to 206 into 200 and keeps those inside.
    for (const auto& [kind, expected] : { std::pair { 207, 200 }, { 203, 203 }, { 199, 200 }, { 206, 206 } }) {
        link.SetKind(kind);
        EXPECT_EQ(link.GetKind(), expected) << kind;
    }
    npc.SetKind(104);
    EXPECT_EQ(npc.GetKind(), CNavi_Object::kDefaultKind);
    EXPECT_EQ(CNavi_Object().GetKind(), CNavi_Object::kDefaultKind);

    EXPECT_EQ(npc.GetId(), CNavi_Object::kNoId);
    EXPECT_TRUE(npc.SetId(4));
    // An id can be set once; the second call is refused and 4 stays.
    EXPECT_FALSE(npc.SetId(5));
    EXPECT_EQ(npc.GetId(), 4);

    npc.AddPass({ &link, 1 });
    npc.AddPass({ nullptr, 2 });
    npc.AddPass({ &link, 3 });
    // Erasing index 1 takes out the null entry and moves distance 3 down to index 1. Index 9 is
    // past the end and changes nothing.
    npc.ErasePass(1);
    npc.ErasePass(9);
    ASSERT_EQ(npc.GetPassCount(), 2u);
    EXPECT_EQ(npc.Passes()[1].distance, 3);
}

TEST(NaviObjects, MapsFindTheirEntriesAndKeepMarksOnlyOnFields)
{
    NaviRouteGraph g;
    NaviMapEntry* field = g.Map("field");
    NaviMapEntry* town = g.Map("town", kNaviTown);
    CNavi_Link* a = g.Link(field, town);
    CNavi_Link* b = g.Link(field, town);
    a->SetId(11);
    b->SetId(12);
    // With true the number is an id, with false a position in the map's list, so 12 and 1 both
    // lead to b.
    EXPECT_EQ(field->FindLink(12, true), b);
    EXPECT_EQ(field->FindLink(1, false), b);
    EXPECT_EQ(field->FindLink(2, false), nullptr);
    EXPECT_EQ(field->FindLink(-1, false), nullptr);
    EXPECT_FALSE(field->AddNpc(nullptr));

    // The cells match those Link gave to b, the second link. The name differs and the link is
    // still found, so the match does not rest on it; another target map does prevent it.
    const CNavi_Link stored(200, 0, "x", "", field, 1, 1, town, 2, 2);
    EXPECT_EQ(field->FindLinkLike(stored), b);
    const CNavi_Link elsewhere(200, 0, "x", "", field, 1, 1, field, 2, 2);
    EXPECT_EQ(field->FindLinkLike(elsewhere), nullptr);

    field->SetSearchMark(true);
    town->SetSearchMark(true);
    EXPECT_TRUE(field->GetSearchMark());
    EXPECT_FALSE(town->GetSearchMark());

    std::vector<CNavi_Link*> into;
    CNavi_Link* scroll = g.Scroll(town);
    g.graph.CollectLinksInto(town, into);
    EXPECT_EQ(into, (std::vector<CNavi_Link*> { a, b, scroll }));
}

TEST(NaviObjects, AScrollIsOnTheMapThePlayerIsOn)
{
    NaviRouteGraph g;
    NaviMapEntry* field = g.Map("field");
    NaviMapEntry* town = g.Map("town");
    CNavi_Link* scroll = g.Scroll(town);
    SetNaviCurrentMapName("field");
    EXPECT_EQ(scroll->GetMap(), field);
    SetNaviCurrentMapName("town");
    EXPECT_EQ(scroll->GetMap(), town);
    SetNaviCurrentMapName("");
    EXPECT_EQ(scroll->GetMap(), nullptr);
}

TEST(NaviRoute, FewestLinksFirstThenTheSmallestDistance)
{
    NaviRouteGraph g;
    NaviMapEntry* s = g.Map("s");
    NaviMapEntry* m1 = g.Map("m1");
    NaviMapEntry* m2 = g.Map("m2");
    // A field target would close after the first link into it; a town stays open.
    NaviMapEntry* t = g.Map("t", kNaviTown);
    CNavi_Link* s1 = g.Link(s, m1);
    CNavi_Link* s2 = g.Link(s, m2);
    CNavi_Link* m1t = g.Link(m1, t);
    CNavi_Link* m2t = g.Link(m2, t);
    // By m1 the total is 10 + 30 + 0 = 40, by m2 it is 10 + 15 + 5 = 30, so the second start entry
    // wins.
    NaviRouteGraph::Exit(s1, m1t, 30);
    NaviRouteGraph::Exit(s2, m2t, 15);
    g.Start(s1, 10);
    g.Start(s2, 10);
    g.Goal(m1t, 0);
    g.Goal(m2t, 5);
    g.graph.SetTarget(t, 3, 3);

    EXPECT_EQ(g.Find(), 30);
    EXPECT_EQ(g.route, (std::vector<CNavi_Link*> { s2, m2t }));
    // The marks are cleared after a search: the same search finds the same route again.
    g.route.clear();
    EXPECT_EQ(g.Find(), 30);
    EXPECT_EQ(g.route.size(), 2u);

    // A route of one link wins over every two-link route, however long it is.
    CNavi_Link* direct = g.Link(s, t);
    g.Start(direct, 500);
    g.Goal(direct, 0);
    EXPECT_EQ(g.Find(), 500);
    EXPECT_EQ(g.route, (std::vector<CNavi_Link*> { direct }));
}

TEST(NaviRoute, TiesKeepTheFirstNodeAndNoRouteLeavesTheOldOne)
{
    NaviRouteGraph g;
    NaviMapEntry* s = g.Map("s");
    NaviMapEntry* t = g.Map("t");
    NaviMapEntry* u = g.Map("u");
    CNavi_Link* first = g.Link(s, t);
    CNavi_Link* second = g.Link(s, t);
    // Both routes cost 7 + 0, so only the order of the start set decides between them.
    g.Start(first, 7);
    g.Start(second, 7);
    g.Goal(first, 0);
    g.Goal(second, 0);
    g.graph.SetTarget(t, -1, -1);
    EXPECT_EQ(g.Find(), 7);
    EXPECT_EQ(g.route, (std::vector<CNavi_Link*> { first }));

    // No link leads into u. The route still holds the earlier answer, so a caller must go by the
    // returned 0.
    g.graph.SetTarget(u, -1, -1);
    EXPECT_EQ(g.Find(), 0);
    EXPECT_EQ(g.route, (std::vector<CNavi_Link*> { first }));

    // A link into the target map that is not in the goal set is no goal unless map only.
    g.graph.SetTarget(t, -1, -1);
    g.graph.GoalSet().clear();
    EXPECT_EQ(g.Find(), 0);
    EXPECT_EQ(g.Find({ .mapOnly = true }), 7);
}

TEST(NaviRoute, OptionsDecideWhichLinkKindsAreUsed)
{
    struct Case {
        std::int32_t kind;
        NaviRouteOptions options;
        bool found;
    };
    // Kind 205 needs airship and 204 needs services. Kinds 202 and 203 need services and a fitting
    // option word as well: 2 admits 202 but not 203, and 1 admits 203. Kinds 201 and 206 pass with
    // no options.
    const Case cases[] = {
        { 205, {}, false },
        { 205, { .airship = true }, true },
        { 202, { .services = true, .optionWord = 0 }, false },
        { 202, { .services = true, .optionWord = 2 }, true },
        { 202, { .optionWord = 2 }, false },
        { 203, { .services = true, .optionWord = 1 }, true },
        { 203, { .services = true, .optionWord = 2 }, false },
        { 204, {}, false },
        { 204, { .services = true }, true },
        { 201, {}, true },
        { 206, {}, true },
    };
    for (const Case& c : cases) {
        NaviRouteGraph g;
        NaviMapEntry* s = g.Map("s");
        NaviMapEntry* t = g.Map("t");
        CNavi_Link* link = g.Link(s, t, c.kind);
        // The distance is not zero, so a found route returns 4 and can't be mistaken for the 0 of
        // no route.
        g.Start(link, 4);
        g.Goal(link, 0);
        g.graph.SetTarget(t, -1, -1);
        EXPECT_EQ(g.Find(c.options), c.found ? 4 : 0) << c.kind << " " << c.options.optionWord;
    }
}

TEST(NaviRoute, AFieldMapIsEnteredOnceOtherMapsAgain)
{
    for (const std::int32_t middleType : { kNaviField, kNaviTown }) {
        NaviRouteGraph g;
        NaviMapEntry* s = g.Map("s");
        NaviMapEntry* middle = g.Map("middle", middleType);
        NaviMapEntry* t = g.Map("t");
        CNavi_Link* deadEnd = g.Link(s, middle);
        CNavi_Link* through = g.Link(s, middle);
        CNavi_Link* out = g.Link(middle, t);
        NaviRouteGraph::Exit(through, out, 1);
        // The dead end has to come first. It has no exits, and entering a field map through it
        // closes the map to the second link, so nothing is found. A town keeps no mark, so the
        // second link still gets in and the total is 1 + 1 + 0 = 2.
        g.Start(deadEnd, 1);
        g.Start(through, 1);
        g.Goal(out, 0);
        g.graph.SetTarget(t, -1, -1);
        EXPECT_EQ(g.Find(), middleType == kNaviField ? 0 : 2) << middleType;
    }
}

TEST(NaviRoute, AScrollIntoTheTargetWinsWithScrollsOn)
{
    NaviRouteGraph g;
    NaviMapEntry* s = g.Map("s");
    NaviMapEntry* m = g.Map("m");
    NaviMapEntry* t = g.Map("t");
    CNavi_Link* sm = g.Link(s, m);
    CNavi_Link* mt = g.Link(m, t);
    NaviRouteGraph::Exit(sm, mt, 1);
    CNavi_Link* scroll = g.Scroll(t);
    g.Start(sm, 1);
    g.Goal(mt, 0);
    // The scroll is not in the start set; the scrolls option alone brings it in. Its total of 21
    // is this 20 plus 1 for the scroll, and it beats the total of 2 because it is one link against
    // two.
    g.Goal(scroll, 20);
    g.graph.SetTarget(t, -1, -1);
    EXPECT_EQ(g.Find(), 2);
    EXPECT_EQ(g.route, (std::vector<CNavi_Link*> { sm, mt }));
    EXPECT_EQ(g.Find({ .scrolls = true }), 21);
    EXPECT_EQ(g.route, (std::vector<CNavi_Link*> { scroll }));
}

TEST(NaviRoute, TheSearchStopsAfter99Levels)
{
    NaviRouteGraph g;
    std::vector<NaviMapEntry*> maps;
    for (int i = 0; i <= 101; ++i) {
        maps.push_back(g.Map("m" + std::to_string(i)));
    }
    std::vector<CNavi_Link*> links;
    for (int i = 0; i <= 100; ++i) {
        links.push_back(g.Link(maps[static_cast<std::size_t>(i)], maps[static_cast<std::size_t>(i) + 1]));
        if (i > 0) {
            NaviRouteGraph::Exit(links[static_cast<std::size_t>(i) - 1], links.back(), 1);
        }
        // Every link is a goal entry, yet the search does not end at the first one, because a goal
        // link must also lead into the target map. Moving the target is therefore enough to change
        // the route's length.
        g.Goal(links.back(), 0);
    }
    g.Start(links[0], 1);
    // Map 99 is entered by the 99th link, at a cost of 1 for the start and 98 for the exits. Map
    // 100 would take a 100th link, one level too many.
    g.graph.SetTarget(maps[99], -1, -1);
    EXPECT_EQ(g.Find(), 99);
    EXPECT_EQ(g.route.size(), 99u);
    g.graph.SetTarget(maps[100], -1, -1);
    EXPECT_EQ(g.Find(), 0);
}
