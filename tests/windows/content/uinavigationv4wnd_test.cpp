// The navigation window: its result and entry texts, the layouts and views, the map picture
// and the shared link, the data files, replayed indexes and the close path; the route list
// beside it and the quest NPC picture that asks the route guide for a destination.
#include "windows/content/uinavigationv4wnd.h"

#include "3dlib/actres.h"
#include "3dlib/dcbitmap.h"
#include "3dlib/sprres.h"
#include "infowindowtestsupport.h"
#include "interfacepictures.h"
#include "loginflowtestsupport.h"
#include "resource/resmgr.h"
#include "state/clientstate.h"
#include "state/displaysettings.h"
#include "support/actwriter.h"
#include "support/asciiattr.h"
#include "support/faketextbackend.h"
#include "support/sprwriter.h"
#include "ui/controls/uicheckbox.h"
#include "ui/controls/uicontrolhooks.h"
#include "ui/controls/uistatictext.h"
#include "ui/lists/uicombobox_bmpwnd.h"
#include "ui/manager/chatwindow.h"
#include "ui/manager/uilayoutstore.h"
#include "ui/manager/uiwindowmgr.h"
#include "ui/text/tagmgr.h"
#include "ui/text/uibitmapeditctrl.h"
#include "windows/content/uilistbox_navisearch.h"
#include "windows/content/uinavigationruidewnd.h"
#include "windows/content/uinpcsprwnd.h"
#include "windows/hud/uivqmapwnd.h"
#include "windows/hud/worldviewdata.h"
#include "world/3dground.h"
#include "world/navigationhooks.h"
#include "world/navigationmgr.h"
#include "world/navilink.h"
#include "world/navimapentry.h"
#include "world/naviobject.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using Window = std::unique_ptr<UINavigationV4Wnd, InfoWndDeleter>;

// The chat window's part the share link asks for: opening the input focuses its line.
class NaviChatWindow final : public UIWindow, public IChatWindow {
public:
    // The window borrows the host so that ToggleInput can move the host's focus, which means the
    // host must outlive it.
    explicit NaviChatWindow(InfoWndHost& host)
        : m_host(host)
    {
    }
    UIWindow* GetInputLine() const override { return input; }
    UIWindow* GetSecondInputLine() const override { return nullptr; }
    void ClearInputLine() override { }
    void CommitSecondInputLine() override { }
    void ToggleInput() override
    {
        // The count shows how often a caller opened the input. The focus move is the part a caller
        // can observe through the host, and it sends a later share down the path for a focused
        // input.
        ++toggles;
        m_host.focus = input;
    }
    // Borrowed from the test, which sets it before the first share. While it is null, ToggleInput
    // would clear the focus instead of moving it.
    UIWindow* input = nullptr;
    int toggles = 0;

private:
    InfoWndHost& m_host;
};

// Each test starts with two maps in the shared navigation graph: sword_fild, 100x100 with two
// monsters, and prt_fild, 200x100 with one NPC. The player stands at cell 1,1 of a map named
// "here", which is not in the graph until a test adds it. The navigation manager is global, so the
// destructor has to put back whatever a test may change in it.
class NavigationV4WndTest : public ::testing::Test {
protected:
    NavigationV4WndTest()
    {
        // Code page 949 makes the Korean texts double-byte, which the cut at a character border in
        // ResultAndEntryTexts depends on.
        plat::SetAnsiCodePage(949);
        SNavigationHooks hooks;
        hooks.hasGameMode = [] { return true; };
        // The world view holds plain pointers into this fixture, so the ground and the cell grid
        // must stay alive while the hooks are set.
        hooks.gameWorld = [this] { return SNaviWorldView { &ground, attr.get() }; };
        hooks.playerCell = [](std::int32_t& x, std::int32_t& y) {
            x = 1;
            y = 1;
            return true;
        };
        // Read through the fixture at each call, so a test can switch recording on after the hooks
        // were set.
        hooks.isRecording = [this] { return recording; };
        // The span is copied into a vector of its own, so the events can be compared after the
        // call that recorded them has returned.
        hooks.recordEvent
            = [this](std::span<const std::uint8_t> event) { events.emplace_back(event.begin(), event.end()); };
        SetNavigationHooks(std::move(hooks));
        SetCurrentMap("here");
        field = AddMap("sword_fild", 100, 100);
        // Slime has the amount 4 and so gets an amount word in the detail list. Fire Imp below has
        // the amount 0 and is listed by its bare name.
        AddMonster(field, "Slime", 4, 2);
        AddMonster(field, "Fire Imp", 0, 1);
        other = AddMap("prt_fild", 200, 100);
        npc = std::make_unique<CNavi_Object>(100, 55, "Sword Master", "", other, 3, 4);
        // The plain pointer is taken before the move, because the map owns the NPC afterwards and
        // the member npc is left empty.
        CNavi_Object* added = npc.get();
        other->AddNpc(std::move(npc));
        master = added;
    }
    ~NavigationV4WndTest() override
    {
        // Switched on by the replay test. Left on, it would make later tests take list indexes
        // from the message instead of from the selection.
        SetReplayPlaying(false);
        // The manager is reset before the graph is cleared, since its destination and route refer
        // to maps and links that the graph owns.
        g_NavigationMgr.Reset(true);
        g_NavigationMgr.Graph().Clear();
        g_NavigationMgr.SetViewState(0);
        g_NavigationMgr.SetWindowCompact(false);
        g_NavigationMgr.SetWindowHidden(false);
        // The road-icon style goes back to 1 because the layout test leaves it at 5.
        g_NavigationMgr.SetArrowSet(1);
        g_NavigationMgr.SetServiceFlags(false);
        // The hooks capture this fixture, so they are replaced with empty ones before its members
        // go.
        SetNavigationHooks({});
        SetCurrentMap("");
    }

    static void SetCurrentMap(const char* name)
    {
        // Filling the whole array first leaves no tail of a longer earlier name. The copy stops
        // one byte short of the array's size, so the last byte stays zero and ends the text.
        g_clientState.m_mapName.fill(0);
        std::strncpy(g_clientState.m_mapName.data(), name, g_clientState.m_mapName.size() - 1);
    }
    static NaviMapEntry* AddMap(const std::string& name, std::int32_t width = 10, std::int32_t height = 10)
    {
        // The map's index is the current map count, so maps are numbered 0, 1, 2 in the order they
        // are added. The display name is the name plus " display", which lets a test tell which of
        // the two a text was built from.
        auto map = std::make_unique<NaviMapEntry>(std::int32_t(g_NavigationMgr.Graph().Maps().size()),
            NaviMapEntry::kFieldMap, name, name + " display", width, height);
        // The graph owns the map after AddMap. The returned pointer stays good until the graph is
        // cleared in the destructor.
        NaviMapEntry* added = map.get();
        g_NavigationMgr.Graph().AddMap(std::move(map));
        return added;
    }
    static void AddMonster(NaviMapEntry* map, const std::string& name, std::int32_t amount, std::int32_t number)
    {
        // One number carries both values: the amount in the high 16 bits and the number in the low
        // 16. For Slime that is 4 << 16 | 2, or 262146.
        map->AddMonster(std::make_unique<CNavi_Object>(300, amount << 16 | number, name, name, map, 10, 0));
    }
    Window Make()
    {
        Window window(new UINavigationV4Wnd);
        window->Create(UINavigationV4Wnd::kFullWidth, UINavigationV4Wnd::kFullHeight);
        return window;
    }
    // Makes the window the host's 203, which the host then owns.
    UINavigationV4Wnd* MakeListed()
    {
        // The host builds the window through this factory. MakeWindow then returns the listed
        // window, which a close can look up by its id and delete, unlike one from Make.
        host.factories[UINavigationV4Wnd::kWindowId] = [] {
            auto* window = new UINavigationV4Wnd;
            window->Create(UINavigationV4Wnd::kFullWidth, UINavigationV4Wnd::kFullHeight);
            return window;
        };
        return static_cast<UINavigationV4Wnd*>(host.MakeWindow(UINavigationV4Wnd::kWindowId));
    }
    void SearchFor(UINavigationV4Wnd& window, const char* text)
    {
        // Message 6 with a control's id is what the window gets when that control is pressed, so
        // the search runs through the same path as a click on the search button.
        window.GetSearchEdit()->SetText(text);
        window.SendMsg(nullptr, 6, UINavigationV4Wnd::kSearchId, 0, 0, 0);
    }
    static std::vector<std::int32_t> Kinds(const UIListBox_NaviSearch& list)
    {
        std::vector<std::int32_t> kinds;
        for (int i = 0; i < list.GetItemCount(); ++i) {
            kinds.push_back(list.GetLineKind(i));
        }
        return kinds;
    }

    // Only the two result-count texts are given here. Any other message shows up in the expected
    // texts as "m" and its id, such as "m2453".
    LoginFlowMessageTable messages { { { 3210, "검색결과[%d]" }, { 3207, "검색결과[0]" } } };
    // Stands in for the window manager: it makes and deletes windows by id, notes both in madeIds
    // and deletedIds, holds the focus and answers message boxes.
    InfoWndHost host;
    FakeTextScope text;
    C3dGround ground;
    // Ten rows of ten equal cells, the size AddMap gives a map by default. The player's cell 1,1
    // and the warps at 8,8 lie inside it.
    std::unique_ptr<C3dAttr> attr = AsciiAttr({ "..........", "..........", "..........", "..........", "..........",
        "..........", "..........", "..........", "..........", ".........." });
    NaviMapEntry* field = nullptr;
    NaviMapEntry* other = nullptr;
    std::unique_ptr<CNavi_Object> npc;
    CNavi_Object* master = nullptr;
    bool recording = false;
    std::vector<std::vector<std::uint8_t>> events;
};

} // namespace

TEST_F(NavigationV4WndTest, ResultAndEntryTexts)
{
    struct SAmount {
        std::int32_t amount;
        const char* word;
    };
    // The amounts sit on the borders where the word changes: 1 to 4 is m2453, 5 to 19 is m2452,
    // from 20 it is m2451, from 50 to 99 m2450 and from 100 m2449. Zero adds no word and no blank.
    const SAmount amounts[] = { { 0, "" }, { 1, " (m2453)" }, { 4, " (m2453)" }, { 5, " (m2452)" }, { 19, " (m2452)" },
        { 20, " (m2451)" }, { 50, " (m2450)" }, { 99, " (m2450)" }, { 100, " (m2449)" } };
    for (const SAmount& test : amounts) {
        // The low half is set to 7 in each round, so a text built from the whole number instead of
        // the high 16 bits would pick the wrong word.
        const CNavi_Object monster(300, test.amount << 16 | 7, "Imp", "Imp", field, 1, 0);
        EXPECT_EQ(UINavigationV4Wnd::GetMonsterEntryText(monster), std::string("Imp") + test.word) << test.amount;
    }
    // 60 bytes of name: "[1]" + "a" + double-byte characters stops at 48 bytes, not inside one.
    std::string longName = "a";
    for (int i = 0; i < 30; ++i) {
        longName += "가";
    }
    const std::string cut = UINavigationV4Wnd::ResultLine(1, longName);
    // "[1]a" takes 4 bytes and each following character 2, so 22 whole characters fill the line to
    // 4 + 44 = 48.
    EXPECT_EQ(cut.size(), 48u);
    EXPECT_EQ(cut.substr(0, 4), "[1]a");

    auto window = Make();
    UIListBox_NaviSearch& results = *window->GetResultList();
    UIListBox_NaviSearch& details = *window->GetDetailList();
    SearchFor(*window, "sword_fild");
    // The map and the two monsters under it are one group, named by the map.
    EXPECT_EQ(results.GetItems(), (std::vector<std::string> { "[3]sword_fild" }));
    EXPECT_EQ(Kinds(results), (std::vector<std::int32_t> { 1 }));
    // The count is of groups, not of entries: three entries in one group give 1.
    EXPECT_EQ(window->GetResultCount()->GetFullText(), "검색결과[1]");
    // Message 40 selects row 0 of the list. The window is told separately by the message below and
    // takes the row from the list's selection.
    results.SendMsg(nullptr, 40, 0, 0, 0, 0);
    window->SendMsg(nullptr, 6, UINavigationV4Wnd::kResultListId, 0, 0, 0);
    EXPECT_EQ(details.GetItems(), (std::vector<std::string> { "sword_fild display", "Slime (m2453)", "Fire Imp" }));
    // The line kinds follow the entry's type: 1 for a map, 2 for an NPC, 3 for a monster.
    EXPECT_EQ(Kinds(details), (std::vector<std::int32_t> { 1, 3, 3 }));
    // Choosing a result group also makes its first entry the destination, here the map itself.
    EXPECT_EQ(g_NavigationMgr.GetDestinationKind(), NaviDestination::kMap);

    SearchFor(*window, "Sword Master");
    ASSERT_GE(results.GetItemCount(), 1);
    EXPECT_EQ(results.GetItems()[0], "[1]Sword Master");
    EXPECT_EQ(results.GetLineKind(0), 2);
    window->ShowResultGroup(0);
    // An NPC's detail line gives the map's plain name and the NPC's cell, while a map entry is
    // shown by its display name.
    EXPECT_EQ(details.GetItems(), (std::vector<std::string> { "prt_fild [3,4]" }));

    SearchFor(*window, "nothing like it");
    EXPECT_EQ(results.GetItemCount(), 0);
    EXPECT_EQ(details.GetItemCount(), 0);
    // With no result the count uses its own message, 3207, rather than the %d text of 3210.
    EXPECT_EQ(window->GetResultCount()->GetFullText(), "검색결과[0]");
    SearchFor(*window, "");
    EXPECT_EQ(window->GetResultCount()->GetFullText(), "검색결과[0]") << "an empty search does nothing";

    // A data-file entry keeps the blank before its one word and lists it by that text.
    g_NavigationMgr.ClearRoute();
    // The three parts are what a data file's line splits into: map, cell as x/y, and word.
    ASSERT_TRUE(g_NavigationMgr.SetRoute({ "prt_fild", "7/8", "word" }));
    // Puts each entry into a group of its own. The list shows groups, so this has to come before
    // it is filled.
    g_NavigationMgr.GroupEachEntry();
    window->FillSearchResultList();
    EXPECT_EQ(results.GetItems(), (std::vector<std::string> { "[1] word" }));
    window->ShowResultGroup(0);
    // The cell 7/8 comes back as [7,8] behind the display name.
    EXPECT_EQ(details.GetItems(), (std::vector<std::string> { "prt_fild display [7,8]" }));
}

TEST_F(NavigationV4WndTest, LayoutsAndViews)
{
    auto window = Make();
    struct SPlace {
        int x;
        int y;
    };
    // In the order of LayoutChildren.
    const SPlace search[] = { { -1000, -1000 }, { -1000, -1000 }, { 230, 3 }, { 258, 3 }, { 244, 3 }, { 29, 21 },
        { 94, 21 }, { 207, 21 }, { 236, 21 }, { 4, 21 }, { 237, 317 }, { 9, 321 }, { 203, 317 }, { 20, 48 }, { 1, 70 },
        { 139, 166 }, { 146, 247 }, { 145, 263 }, { 207, 263 }, { 145, 288 } };
    // Child and place are matched by index, so the sizes are compared first. The assertion leaves
    // just this lambda and the test goes on after it.
    const auto placesAre = [&](const auto& places, const char* what) {
        const std::vector<UIWindow*> children = window->LayoutChildren();
        ASSERT_EQ(children.size(), std::size(places));
        for (std::size_t i = 0; i < children.size(); ++i) {
            ASSERT_NE(children[i], nullptr) << i;
            EXPECT_EQ(children[i]->GetX(), places[i].x) << what << " child " << i;
            EXPECT_EQ(children[i]->GetY(), places[i].y) << what << " child " << i;
        }
    };
    EXPECT_EQ(window->GetWidth(), 272);
    EXPECT_EQ(window->GetHeight(), 338);
    placesAre(search, "search view");
    EXPECT_EQ(window->GetResultList()->GetWidth(), 138);
    EXPECT_EQ(window->GetDetailList()->GetHeight(), 80);

    g_NavigationMgr.SetViewState(UINavigationV4Wnd::kGuideView);
    // SetViewState changes the manager alone. The children move when the window lays itself out
    // again.
    window->ApplyLayoutMode();
    SPlace destination[std::size(search)];
    std::copy(std::begin(search), std::end(search), destination);
    // Indexes 0 to 12 keep their places, and 13 to 19, the search view's own seven, are parked.
    std::fill(std::begin(destination) + 13, std::end(destination), SPlace { -1000, -1000 });
    placesAre(destination, "destination view");
    // Set back without a new layout. The minimise below lays the window out anyway, and the
    // maximise at the end has to return to the search places.
    g_NavigationMgr.SetViewState(UINavigationV4Wnd::kSearchView);

    // Minimise: compact and fading to 170; only the two compact buttons stay in the window.
    window->SendMsg(nullptr, 6, UINavigationV4Wnd::kMinimizeId, 0, 0, 0);
    EXPECT_TRUE(g_NavigationMgr.IsWindowCompact());
    EXPECT_EQ(window->GetWidth(), 134);
    EXPECT_EQ(window->GetHeight(), 61);
    EXPECT_EQ(window->TargetAlpha(), 170u);
    SPlace compact[std::size(search)];
    std::fill(std::begin(compact), std::end(compact), SPlace { -1000, -1000 });
    // The two compact buttons swap with everything else: parked in the full layout, and alone in
    // sight in the 134x61 window.
    compact[0] = { 119, 2 };
    compact[1] = { 102, 2 };
    placesAre(compact, "compact");
    EXPECT_FALSE(window->IsReadyForSearch());
    window->OnLBtnUp(50, 30);
    // A click on the compact window sets a lower target opacity, 153 instead of 170.
    EXPECT_EQ(window->TargetAlpha(), 153u) << "a click on the compact window";

    // The hidden flag hides it at the next layout; leaving the compact layout clears only that.
    g_NavigationMgr.SetWindowHidden(true);
    window->ApplyLayoutMode();
    EXPECT_EQ(window->IsShown(), 0);
    // Shows the window again but keeps it compact, whereas maximise below clears both flags.
    window->LeaveCompactLayout();
    EXPECT_EQ(window->IsShown(), 1);
    EXPECT_FALSE(g_NavigationMgr.IsWindowHidden());
    EXPECT_TRUE(g_NavigationMgr.IsWindowCompact());

    g_NavigationMgr.SetWindowHidden(true);
    window->SendMsg(nullptr, 6, UINavigationV4Wnd::kMaximizeId, 0, 0, 0);
    EXPECT_FALSE(g_NavigationMgr.IsWindowCompact());
    EXPECT_FALSE(g_NavigationMgr.IsWindowHidden());
    // Maximising also fades the window back to full opacity.
    EXPECT_EQ(window->TargetAlpha(), 255u);
    placesAre(search, "maximised");

    // Auto-minimise: the window manager's ready check is the box, in the full layout.
    EXPECT_FALSE(window->IsReadyForSearch());
    // Sets the box without a message to the window, so the answer below must come from the box's
    // state at the time of asking.
    window->GetAutoMinimizeBox()->SetCheckQuiet(1);
    EXPECT_TRUE(window->IsReadyForSearch());

    // The road-icon style: 1..8 only.
    window->SendMsg(nullptr, 40, 5, 0, 0, 0);
    EXPECT_EQ(g_NavigationMgr.GetArrowSet(), 5);
    // 9 and 0 lie just outside the range on either side, and both leave style 5 in force.
    window->SetRoadIconStyle(9);
    window->SetRoadIconStyle(0);
    EXPECT_EQ(g_NavigationMgr.GetArrowSet(), 5);

    // The service box: the first and third options follow it.
    window->SendMsg(nullptr, 6, UINavigationV4Wnd::kServiceId, 1, 0, 0);
    EXPECT_TRUE(g_NavigationMgr.GetServiceFlag());

    // Each view draws without a surface check failing.
    for (const int view : { 0, 1, 2 }) {
        g_NavigationMgr.SetViewState(std::uint8_t(view));
        window->OnProcess();
        window->OnDraw();
    }
}

// Back depends on two things, the current view and whether Find has saved a destination. The steps
// build on each other, so the manager's state at one step is the starting point of the next.
TEST_F(NavigationV4WndTest, BackAndFindFollowTheSavedDestination)
{
    auto window = Make();
    // Nothing saved: only the map view goes back, to the search view.
    g_NavigationMgr.SetViewState(UINavigationV4Wnd::kGuideView);
    // In the guide view without a saved destination Back has nothing to switch between, so the
    // view stays.
    window->SendMsg(nullptr, 6, UINavigationV4Wnd::kBackId, 0, 0, 0);
    EXPECT_EQ(g_NavigationMgr.GetViewState(), UINavigationV4Wnd::kGuideView);
    g_NavigationMgr.SetViewState(UINavigationV4Wnd::kMapView);
    window->SendMsg(nullptr, 6, UINavigationV4Wnd::kBackId, 0, 0, 0);
    EXPECT_EQ(g_NavigationMgr.GetViewState(), UINavigationV4Wnd::kSearchView);

    // Find on the current map: the guide view; nothing to save: the view stays.
    NaviMapEntry* here = AddMap("here");
    // The destination is on the map the player is on, so Find needs no route to another map before
    // it turns to the guide view.
    ASSERT_TRUE(g_NavigationMgr.SetMapByName("here", 5, 5));
    window->SendMsg(nullptr, 6, UINavigationV4Wnd::kFindId, 0, 0, 0);
    EXPECT_EQ(g_NavigationMgr.GetViewState(), UINavigationV4Wnd::kGuideView);
    EXPECT_EQ(g_NavigationMgr.GetSavedDestination().map, here);
    // Saved and in the guide view: back to the search view.
    window->SendMsg(nullptr, 6, UINavigationV4Wnd::kBackId, 0, 0, 0);
    EXPECT_EQ(g_NavigationMgr.GetViewState(), UINavigationV4Wnd::kSearchView);
    // Saved and in the search view: to the guide view.
    window->SendMsg(nullptr, 6, UINavigationV4Wnd::kBackId, 0, 0, 0);
    EXPECT_EQ(g_NavigationMgr.GetViewState(), UINavigationV4Wnd::kGuideView);

    // Drops both the current and the saved destination, which leaves Find with nothing to save.
    g_NavigationMgr.Reset(true);
    g_NavigationMgr.SetViewState(UINavigationV4Wnd::kSearchView);
    window->SendMsg(nullptr, 6, UINavigationV4Wnd::kFindId, 0, 0, 0);
    EXPECT_EQ(g_NavigationMgr.GetViewState(), UINavigationV4Wnd::kSearchView);
}

// Find on a destination of another map guides there: the first link of the route is the step
// the window shows.
TEST_F(NavigationV4WndTest, FindGuidesToADestinationOnAnotherMap)
{
    // The graph joins the two maps by a single warp from cell 8,8 of "here" to 5,5 of sword_fild,
    // so the route can have one link only.
    auto window = Make();
    NaviMapEntry* here = AddMap("here");
    here->AddLink(std::make_unique<CNavi_Link>(CNavi_Link::kWarp, 45, "warp", "", here, 8, 8, field, 5, 5));
    // An x of 1000 means no cell, so the destination is the whole map sword_fild.
    ASSERT_TRUE(g_NavigationMgr.SetMapByName("sword_fild", 1000, 0));
    window->SendMsg(nullptr, 6, UINavigationV4Wnd::kFindId, 0, 0, 0);
    EXPECT_EQ(g_NavigationMgr.GetGuideState(), CNavigationMgr::kGuiding);
    // Index 0 is the first link of the route. The destination kind turns from map to link because
    // the player is now led to the warp.
    EXPECT_EQ(g_NavigationMgr.GetRouteIndex(), 0);
    EXPECT_EQ(g_NavigationMgr.GetDestinationKind(), NaviDestination::kLink);
    EXPECT_EQ(g_NavigationMgr.GetViewState(), UINavigationV4Wnd::kGuideView);
}

// On the world map, a search marks the maps of its results with their counts, and a find that
// guides marks the path of the route and the map the player is on.
TEST_F(NavigationV4WndTest, SearchMarksTheResultMapsAndFindTheGuidedPath)
{
    // The world-view data is global, so it is emptied at the start and again at the end to keep
    // marks and maps away from other tests.
    g_WorldViewData.Clear();
    SWorldViewWorld& world = g_WorldViewData.AddWorld("World", "world.bmp");
    // The boxes are 50 wide and start 100 apart, at 100, 200 and 300, so they do not overlap.
    int left = 100;
    // World-view maps are named with ".rsw" while the graph's maps are not, so marking a result
    // has to match the names across that difference.
    for (const char* name : { "here.rsw", "sword_fild.rsw", "prt_fild.rsw" }) {
        auto map = std::make_unique<SWorldViewMap>();
        map->mapName = name;
        map->box = { left, 100, left + 50, 150 };
        world.AddMap(100, std::move(map));
        left += 100;
    }
    auto* worldMap = new UIVqMapWnd;
    worldMap->Create(800, 600);
    // The host holds the world map from here on, and the navigation window finds it by this id.
    // DeleteWindow at the end removes it.
    host.windows[UIVqMapWnd::kWindowId] = worldMap;
    auto window = Make();
    SearchFor(*window, "Slime");
    // Slime lives on sword_fild alone, so one map is marked. A search marks results and leaves the
    // path marks alone.
    EXPECT_EQ(g_WorldViewData.GetStepMarkCount(), 1) << "the result's map";
    EXPECT_EQ(g_WorldViewData.GetPathMarkCount(), 0);

    // Added after the search, so the search cannot find this map and the count of marked maps
    // stays at one.
    NaviMapEntry* here = AddMap("here");
    here->AddLink(std::make_unique<CNavi_Link>(CNavi_Link::kWarp, 45, "warp", "", here, 8, 8, field, 5, 5));
    ASSERT_TRUE(g_NavigationMgr.SetMapByName("sword_fild", 1000, 0));
    window->SendMsg(nullptr, 6, UINavigationV4Wnd::kFindId, 0, 0, 0);
    ASSERT_EQ(g_NavigationMgr.GetGuideState(), CNavigationMgr::kGuiding);
    EXPECT_GE(g_WorldViewData.GetPathMarkCount(), 1) << "at least the map the player is on";
    host.DeleteWindow(UIVqMapWnd::kWindowId);
    g_WorldViewData.Clear();
}

TEST_F(NavigationV4WndTest, MapPictureCellsAndTheSharedLink)
{
    struct SCell {
        int a;
        int b;
        int width;
        int height;
        int x;
        int y;
    };
    // The picture runs from 3 to 269 across and from 46 to 312 down, 266 pixels each way. Map rows
    // count upwards, so the lowest pixel row, 312, is cell row 0. A 200x100 map fills the width
    // but just half the height, 133 pixels in the middle, about 112 to 245. A click at 150 is
    // therefore row 71, while 60 and 250 miss the map.
    const SCell cells[] = {
        { 3, 46, 100, 100, 0, 100 }, { 3, 312, 100, 100, 0, 0 }, { 269, 312, 100, 100, 100, 0 },
        { 136, 179, 100, 100, 50, 49 }, { 3, 60, 200, 100, -1, -1 }, // above the drawn map, in the top quarter
        { 3, 150, 200, 100, 0, 71 }, { 3, 250, 200, 100, -1, -1 }, // below it
        { 2, 100, 100, 100, -1, -1 }, // left of the picture
        { 270, 100, 100, 100, -1, -1 }, { 100, 100, 0, 0, -1, -1 }, // a map without size
    };
    for (const SCell& test : cells) {
        const auto cell = UINavigationV4Wnd::PictureCell(test.a, test.b, test.width, test.height);
        // A negative x in the table means that no cell is expected.
        if (test.x < 0) {
            EXPECT_FALSE(cell) << test.a << "," << test.b;
        } else {
            ASSERT_TRUE(cell) << test.a << "," << test.b;
            EXPECT_EQ(*cell, std::make_pair(test.x, test.y)) << test.a << "," << test.b;
        }
    }

    auto window = Make();
    InfoWndRecorder input;
    // The recorder keeps the text of the message numbers listed here. Message 153 is the one that
    // brings a shared link to an input.
    input.textMessages = { 153 };
    NaviChatWindow chat(host);
    chat.input = &input;
    // The chat window is looked up as a host member and its input line through chatInput. The
    // share needs both, one to open the input and one to compare the focus with.
    host.members[EHostMember::ChatWindow] = &chat;
    host.chatInput = &input;
    const std::string prontera = CTagMgr::MakeNaviLink("prt_fild", 0, 100);
    // A link is the map name followed by x and y as base-62 numbers, with nothing between the
    // three.
    EXPECT_EQ(prontera, "<NAVIL>prt_fild" + CTagMgr::EncodeBase62(0) + CTagMgr::EncodeBase62(100) + "</NAVIL>");

    // Nothing focused, not typing: the input opens and takes the link.
    window->ShareNaviLink("prt_fild", 0, 100);
    EXPECT_EQ(chat.toggles, 1);
    ASSERT_EQ(input.messages.size(), 1u);
    EXPECT_EQ(input.messages[0], (InfoWndRecorder::SMessage { 153, 0, prontera }));
    // The search edit focused while typing: the focus moves to the input.
    host.focus = window->GetSearchEdit();
    host.languageFlag = false;
    window->ShareNaviLink("prt_fild", 4000, -5);
    // 4000 and -5 are not valid cells, and both are written as 1000, the value for no position.
    EXPECT_EQ(input.messages.back().text,
        "<NAVIL>prt_fild" + CTagMgr::EncodeBase62(1000) + CTagMgr::EncodeBase62(1000) + "</NAVIL>");
    // Another window focused: it takes the link and the input is left alone.
    InfoWndRecorder note;
    note.textMessages = { 153 };
    host.focus = &note;
    window->ShareNaviLink("prt_fild", 1, 2);
    EXPECT_EQ(note.messages.size(), 1u);
    // Still two: one from the first share and one from the share with the search edit focused. The
    // note took its link without opening the chat.
    EXPECT_EQ(chat.toggles, 2);
    // The chat input focused but closed: it opens.
    host.focus = &input;
    window->ShareNaviLink("prt_fild", 1, 2);
    EXPECT_EQ(chat.toggles, 3);
    host.focus = nullptr;

    // A monster destination shares no position; a map one turns to the map view and a
    // click on the picture shares the cell.
    SearchFor(*window, "Slime");
    // Group 0, entry 0 is Slime, which SelectEntry makes the destination.
    g_NavigationMgr.SetSelectedResult(0, 0);
    ASSERT_TRUE(g_NavigationMgr.SelectEntry());
    input.messages.clear();
    window->SendMsg(nullptr, 6, UINavigationV4Wnd::kShareId, 0, 0, 0);
    ASSERT_EQ(input.messages.size(), 1u);
    // Slime was added at cell 10,0, but the link carries 1000 twice, so it names the map alone.
    EXPECT_EQ(input.messages[0].text,
        "<NAVIL>sword_fild" + CTagMgr::EncodeBase62(1000) + CTagMgr::EncodeBase62(1000) + "</NAVIL>");

    ASSERT_TRUE(g_NavigationMgr.SetMapByName("sword_fild", 1000, 0));
    window->SendMsg(nullptr, 6, UINavigationV4Wnd::kShareId, 0, 0, 0);
    // For a map destination, Share sends nothing yet. It opens the picture with its hint and waits
    // for a click to name the cell.
    EXPECT_EQ(g_NavigationMgr.GetViewState(), UINavigationV4Wnd::kMapView);
    EXPECT_TRUE(window->IsHintShown());
    {
        // The hint's backing is laid faintly (alpha 0x66) over the black of the empty map picture.
        const InterfacePictures pictures;
        pictures.Write("navigation_interface3/back.bmp", 8, 8);
        window->OnDraw();
        // 0x66 of 0xFF is 0.4, so over black each channel keeps two fifths of its value: 0x19,
        // 0x26 and 0x33 are 25, 38 and 51, from a backing of about 64, 96 and 128. The mask drops
        // the top byte, which is not part of the colour.
        EXPECT_EQ(window->Surface()->At(14, 295) & 0xFFFFFF, 0x192633u);
    }
    // The lower left corner of the picture is cell 0,0, as in the table above.
    window->OnLBtnUp(3, 312);
    EXPECT_EQ(input.messages.back().text, CTagMgr::MakeNaviLink("sword_fild", 0, 0));
    // The chat window and its input are locals that go before the navigation window does, so the
    // host must let go of them first.
    host.members.clear();
    host.chatInput = nullptr;
}

TEST_F(NavigationV4WndTest, DataFilesAreListedAndLoadedWithinTheirLimits)
{
    auto* list = new InfoWndRecorder;
    list->textMessages = { 31 };
    // The factory hands out one fixed object, which the host owns once made, so it serves a single
    // opening. The second opening below gets a recorder of its own.
    host.factories[26] = [list] { return list; };
    auto window = Make();
    window->Move(100, 50);
    window->SendMsg(nullptr, 6, UINavigationV4Wnd::kDataFileId, 0, 0, 0);
    EXPECT_TRUE(host.madeIds.empty()) << "no folder: no list";

    // Of these four lines only the first is taken: 501 is over the cell limit, "10-20" has no
    // slash, and the last has no cell at all.
    messages.root.WriteFile(
        "Navigationdata/b.txt", "sword_fild 10/20 word\nsword_fild 501/2 over\nsword_fild 10-20\nsword_fild\n");
    messages.root.WriteFile("Navigationdata/a.txt", "unknown_map 1/1\n");
    messages.root.WriteFile("Navigationdata/notes.doc", "");
    window->SendMsg(nullptr, 6, UINavigationV4Wnd::kDataFileId, 0, 0, 0);
    // The names are sorted, although b.txt was written first, and notes.doc is left out by its
    // extension. A later choice is an index into this order.
    ASSERT_EQ(window->GetDataFileNames(), (std::vector<std::string> { "a.txt", "b.txt" }));
    EXPECT_EQ(list->messages,
        (std::vector<InfoWndRecorder::SMessage> {
            { 31, 0, "a.txt" }, { 31, 0, "b.txt" }, { 40, 0, "" }, { 83, 203, "" } }));
    EXPECT_EQ(list->GetWidth(), 160);
    // Two rows of 16 pixels. The list sits near the window's right edge: 100 + 272 - 165 = 207
    // across and 50 + 36 = 86 down.
    EXPECT_EQ(list->GetHeight(), 32);
    EXPECT_EQ(list->GetX(), 100 + 272 - 165);
    EXPECT_EQ(list->GetY(), 50 + 36);

    // The file list reports a choice as message 39 from itself.
    window->SendMsg(list, 39, 1, 0, 0, 0);
    ASSERT_EQ(g_NavigationMgr.GetResultEntryCount(), 1u);
    EXPECT_EQ(g_NavigationMgr.GetResultEntry(0).text, " word");
    EXPECT_EQ(window->GetResultList()->GetItems(), (std::vector<std::string> { "[1] word" }));
    // The indexes lie below the list, just past its end (two names, 0 and 1) and far past it. A
    // refused load keeps the results already there.
    for (const int index : { -1, 2, 9999 }) {
        EXPECT_FALSE(window->LoadNavigationDataFile(index));
    }
    EXPECT_EQ(g_NavigationMgr.GetResultEntryCount(), 1u) << "nothing changed";

    // Lines are read as fgets reads them: 1023 bytes, the rest is the next line.
    const std::string longLine = std::string(1100, 'x') + "\nprt_fild 1/1 a\n";
    const auto lines = UINavigationV4Wnd::SplitDataFileLines(longLine);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].size(), 1023u);
    // The long line is 1100 letters and a newline, 1101 bytes. 1023 go into the first piece, and
    // the remaining 77 letters and the newline make 78. The line after it is the third piece.
    EXPECT_EQ(lines[1].size(), 78u);
    // Tabs, blanks, commas and newlines all separate, and a comma followed by a blank does not
    // give an empty part.
    EXPECT_EQ(UINavigationV4Wnd::SplitDataFileTokens("a\tb, c\n"), (std::vector<std::string> { "a", "b", "c" }));

    // Ten files or more: the list is 160 high; a file above 1 MiB is refused and changes nothing.
    for (char name = 'c'; name <= 'k'; ++name) {
        messages.root.WriteFile(std::string("Navigationdata/") + name + ".txt", "prt_fild 1/1\n");
    }
    messages.root.WriteFile(
        "Navigationdata/l.txt", std::string(UINavigationV4Wnd::kMaxDataFileBytes + 1, ' ') + "\nprt_fild 2/2\n");
    auto* second = new InfoWndRecorder;
    host.factories[26] = [second] { return second; };
    // Pressing the button reads the folder again. Until then the window's name list would not hold
    // the new files.
    window->SendMsg(nullptr, 6, UINavigationV4Wnd::kDataFileId, 0, 0, 0);
    ASSERT_EQ(window->GetDataFileNames().size(), 12u);
    // 160 is ten rows of 16, where the height stops growing: twelve names would need 192.
    EXPECT_EQ(second->GetHeight(), 160);
    EXPECT_FALSE(window->LoadNavigationDataFile(11));
    EXPECT_EQ(g_NavigationMgr.GetResultEntryCount(), 1u);
    EXPECT_TRUE(window->LoadNavigationDataFile(2));
    // The count is one again, but this entry comes from c.txt and has replaced the one from b.txt.
    EXPECT_EQ(g_NavigationMgr.GetResultEntryCount(), 1u);
}

TEST_F(NavigationV4WndTest, ALoadedFileIsRecordedWhileRecording)
{
    // These events go through the window manager's own replay hooks, not through the navigation
    // hooks of the fixture, so a real instance is needed.
    UIWindowMgr::CreateInstance();
    std::vector<std::vector<std::uint8_t>> recorded;
    SWindowMgrHooks hooks;
    hooks.isReplayRecording = [] { return true; };
    hooks.recordReplayEvent = [&recorded](std::span<const std::uint8_t> record, char) {
        // Copied for the same reason as in the fixture: the span belongs to the caller.
        recorded.emplace_back(record.begin(), record.end());
    };
    g_WindowMgr->SetHooks(hooks);
    messages.root.WriteFile("Navigationdata/a.txt", "sword_fild 10/20 word\n");
    host.factories[26] = [] { return new InfoWndRecorder; };
    auto window = Make();
    window->SendMsg(nullptr, 6, UINavigationV4Wnd::kDataFileId, 0, 0, 0);
    // Opening the file list may record events too, so those are dropped and just the load's own
    // remain.
    recorded.clear();
    // The result is kept and checked after the clean-up. An assertion failing here would leave the
    // test with the window manager still alive and its hook pointing at a local.
    const bool loaded = window->LoadNavigationDataFile(0);
    // The window goes before the manager it was made under.
    window.reset();
    UIWindowMgr::DestroyInstance();
    ASSERT_TRUE(loaded);
    // The route block (sub-kind 911) and then the load event (173).
    ASSERT_EQ(recorded.size(), 2u);
    // The sub-kind is stored low byte first at offsets 2 and 3, so 911 (0x038F) is 8F 03.
    EXPECT_EQ(recorded[0][2] | recorded[0][3] << 8, 911);
    const std::vector<std::uint8_t> block = g_NavigationMgr.WriteResultBlock();
    // The payload starts after a 6-byte header. It equals what the manager writes now, because
    // nothing has changed the results since the load.
    EXPECT_EQ(std::vector<std::uint8_t>(recorded[0].begin() + 6, recorded[0].end()), block);
    // The load event has the sub-kind 900, and the id of the control is the byte at offset 10.
    EXPECT_EQ(recorded[1][2] | recorded[1][3] << 8, 900);
    EXPECT_EQ(recorded[1][10], UINavigationV4Wnd::kDataFileLoadedId);
}

TEST_F(NavigationV4WndTest, ReplayedIndexesAreCheckedAgainstTheLists)
{
    auto window = Make();
    SearchFor(*window, "i"); // "Fire Imp", "Slime" and "Sword Master", ...
    const int groups = window->GetResultList()->GetItemCount();
    ASSERT_GE(groups, 2);
    // From here on the window takes a row from the message's number, as recorded, and not from its
    // lists.
    SetReplayPlaying(true);
    // The recorded index wins over the list's selection.
    window->GetResultList()->SendMsg(nullptr, 40, 0, 0, 0, 0);
    window->SendMsg(nullptr, 6, UINavigationV4Wnd::kResultListId, 1, 0, 0);
    EXPECT_EQ(g_NavigationMgr.GetSelectedGroup(), 1);
    EXPECT_GT(window->GetDetailList()->GetItemCount(), 0);
    // Far past the end, exactly one past the last group, and negative. Each clears the group to -1
    // and empties the details.
    for (const int index : { 9999, groups, -2 }) {
        window->SendMsg(nullptr, 6, UINavigationV4Wnd::kResultListId, index, 0, 0);
        EXPECT_EQ(g_NavigationMgr.GetSelectedGroup(), -1) << index;
        EXPECT_EQ(window->GetDetailList()->GetItemCount(), 0) << index;
        // A detail choice with the same bad index follows while no group is selected, and has to
        // be harmless.
        window->SendMsg(nullptr, 6, UINavigationV4Wnd::kDetailListId, index, 0, 0);
    }
    // A stale group from a new search is treated the same.
    g_NavigationMgr.SetSelectedResult(50, 0);
    window->ShowResultGroup(50);
    EXPECT_EQ(window->GetDetailList()->GetItemCount(), 0);

    // The combo's choice is passed back to it for showing while a replay plays.
    UIComboBox_BmpWnd* combo = nullptr;
    // Keeps the first child of the combo box type, since the combo is found by its type.
    for (UIWindow* child : window->Children()) {
        combo = combo ? combo : dynamic_cast<UIComboBox_BmpWnd*>(child);
    }
    ASSERT_NE(combo, nullptr);
    // Message 39 is told apart by its sender: from the combo it is a search kind, from the file
    // list a file index.
    window->SendMsg(combo, 39, 2, 0, 0, 0);
    EXPECT_EQ(g_NavigationMgr.GetSearchKind(), 2);
    EXPECT_EQ(combo->GetText(), "m2208");
    // A data file is not loaded from a replay. A replayed message with a text is the window's
    // own message, except the layout record's.
    EXPECT_EQ(window->SendMsg(nullptr, 39, 0, 0, 0, 0), 0);
    window->OnReplayText(6, UINavigationV4Wnd::kMinimizeId, "text");
    EXPECT_TRUE(g_NavigationMgr.IsWindowCompact());
    window->Move(10, 20);
    // Message 34 takes the address of a placement record as its number. A replayed one has no
    // record behind it, so it is dropped and the window stays at 10.
    window->OnReplayText(34, 0, "text");
    EXPECT_EQ(window->GetX(), 10);
}

// Close has two stages. While guiding it asks first, and a yes ends the guide and the route list
// but leaves the window open. When not guiding it closes the window and resets the guide without
// asking.
TEST_F(NavigationV4WndTest, CloseAsksWhileGuidingAndRechecksTheWindow)
{
    struct SCase {
        bool guiding;
        bool listed;
        int answer;
        bool deleted;
        std::int32_t guideAfter;
    };
    // 170 is the answer that confirms, and 171 and 168 both leave everything as it was. In the
    // fourth row the host does not know the window, so the confirmed answer finds no window 203
    // and nothing is changed.
    const SCase cases[] = {
        { true, true, 171, false, CNavigationMgr::kGuiding },
        { true, true, 168, false, CNavigationMgr::kGuiding },
        { true, true, 170, false, CNavigationMgr::kGuideIdle },
        { true, false, 170, false, CNavigationMgr::kGuiding }, // the window went during the box
        { false, true, 170, true, CNavigationMgr::kGuideReset },
    };
    for (const SCase& test : cases) {
        SCOPED_TRACE(test.answer);
        host.deletedIds.clear();
        host.boxes.clear();
        host.boxAnswer = test.answer;
        // Declared inside the loop, so an unlisted window goes at the end of its round.
        Window unlisted;
        UINavigationV4Wnd* window = nullptr;
        if (test.listed) {
            window = MakeListed();
        } else {
            unlisted = Make();
            window = unlisted.get();
        }
        ASSERT_TRUE(g_NavigationMgr.SetMapByName("sword_fild", 1000, 0));
        g_NavigationMgr.SetGuideState(test.guiding ? CNavigationMgr::kGuiding : CNavigationMgr::kGuideIdle);
        g_NavigationMgr.SetViewState(UINavigationV4Wnd::kGuideView);
        // With the last case this call deletes the window, so the pointer must not be used below
        // it.
        window->SendMsg(nullptr, 6, UINavigationV4Wnd::kCloseId, 0, 0, 0);
        EXPECT_EQ(host.boxes.size(), test.guiding ? 1u : 0u);
        EXPECT_EQ(g_NavigationMgr.GetGuideState(), test.guideAfter);
        const bool changed = test.guideAfter != CNavigationMgr::kGuiding;
        EXPECT_EQ(
            g_NavigationMgr.GetViewState(), changed ? UINavigationV4Wnd::kSearchView : UINavigationV4Wnd::kGuideView);
        // 314 is the route list, which goes before the navigation window, 203.
        const std::vector<int> deleted
            = changed ? (test.deleted ? std::vector<int> { 314, 203 } : std::vector<int> { 314 }) : std::vector<int> {};
        EXPECT_EQ(host.deletedIds, deleted);
        if (test.deleted) {
            EXPECT_EQ(g_NavigationMgr.GetDestinationKind(), NaviDestination::kNone) << "the guide was reset";
        } else if (test.listed) {
            // Removes the window a cancelled or merely ended guide left open, so the next round
            // makes a fresh one.
            host.DeleteWindow(UINavigationV4Wnd::kWindowId);
        }
    }
}

TEST_F(NavigationV4WndTest, RouteListLinesCarryTheirKinds)
{
    NaviMapEntry* here = AddMap("here");
    NaviMapEntry* a = AddMap("a");
    NaviMapEntry* t = AddMap("t");
    auto first = std::make_unique<CNavi_Link>(200, 0, "here>a", "", here, 2, 2, a, 1, 1);
    auto second = std::make_unique<CNavi_Link>(200, 0, "a>t", "", a, 3, 3, t, 1, 1);
    // The exit refers to the second link by plain pointer. It has to be set while both are still
    // held here, and it stays good after the moves because only the ownership changes, not the
    // object's address.
    first->AddExit({ second.get(), 1 });
    here->AddLink(std::move(first));
    a->AddLink(std::move(second));
    NaviRequest request;
    request.mapName = "t";
    request.kind = NaviDestination::kMap;
    // The whole map is asked for, so the route ends with the map name and no cell.
    request.quiet = 1;
    ASSERT_TRUE(g_NavigationMgr.SetDestination(request));
    ASSERT_EQ(g_NavigationMgr.GetRouteLinkCount(), 2u);

    auto guide = CreateInfoWindow<UINavigationRuideWnd>(150, 338);
    UIListBox_NaviSearch* list = guide->GetList();
    // Two links give three lines: each link with the map it starts on and its cell there, then the
    // target map alone.
    EXPECT_EQ(list->GetItems(), (std::vector<std::string> { "here (2 2)", "a (3 3)", "t" }));
    // The kind marks the place in the route: 100 for the first line, 200 for one in between, 300
    // for the last.
    EXPECT_EQ(Kinds(*list), (std::vector<std::int32_t> { 100, 200, 300 }));

    // The navigation window opens the list only while there is a route.
    auto window = Make();
    host.factories[UINavigationRuideWnd::kWindowId] = [] { return new InfoWndRecorder; };
    window->SendMsg(nullptr, 6, UINavigationV4Wnd::kRouteListId, 0, 0, 0);
    EXPECT_EQ(host.madeIds, (std::vector<int> { 314 }));
    // The same button closes the list when it is already open.
    window->SendMsg(nullptr, 6, UINavigationV4Wnd::kRouteListId, 0, 0, 0);
    EXPECT_EQ(host.deletedIds, (std::vector<int> { 314 }));
    // Without a route the button does nothing, so the number of windows made stays at one.
    g_NavigationMgr.Reset(true);
    window->SendMsg(nullptr, 6, UINavigationV4Wnd::kRouteListId, 0, 0, 0);
    EXPECT_EQ(host.madeIds.size(), 1u);
}

TEST_F(NavigationV4WndTest, QuestNpcPictureTakesItsFirstImageAndAsksForTheWayThere)
{
    CResMgr& resources = InstanceCResMgr();
    // The sprite and action loaders must be registered before Setup, which loads guard.act and
    // guard.spr through this shared manager.
    resources.RegisterType("act", "sprite\\", PrototypeOf<CActRes>());
    resources.RegisterType("spr", "sprite\\", PrototypeOf<CSprRes>());
    ActWriter::SClip none;
    // An index of -1 marks a clip without an image, so the search for a size has to go on to the
    // next clip.
    none.imageIndex = -1;
    ActWriter::SClip image;
    image.imageIndex = 1;
    ActWriter::SMotion motion;
    motion.clips = { none, image };
    ActWriter action(0x205);
    action.AddAction({ motion });
    SprWriter sprite(0x201);
    sprite.AddPaletteImage(4, 4, std::vector<std::uint8_t>(16, 1));
    // The pixel count must match the size: 12 x 20 = 240 bytes, as 4 x 4 = 16 above. The different
    // sizes show which image was used.
    sprite.AddPaletteImage(12, 20, std::vector<std::uint8_t>(240, 2));
    messages.root.WriteFile("data/sprite/npc/guard.act", action.BuildString());
    messages.root.WriteFile("data/sprite/npc/guard.spr", sprite.BuildString());

    UINpcSprWnd picture;
    picture.Setup(75, 145, "guard");
    // The 75 and 145 given to Setup do not remain the size once a sprite is loaded.
    ASSERT_TRUE(picture.HasSprite());
    // The first clip with an image names the size: the second image.
    EXPECT_EQ(picture.GetWidth(), 12);
    EXPECT_EQ(picture.GetHeight(), 20);
    picture.OnDraw();

    // The target map has to be in the graph for the route guide to accept the request.
    AddMap("here");
    picture.SetTarget("here", 5, 6);
    // Set just before the click, so the request is the one event recorded.
    recording = true;
    picture.OnLBtnUp(1, 1);
    ASSERT_EQ(events.size(), 1u);
    // The request's tail: kind 0, options 5, not quiet, the cell and the number 1002.
    const std::vector<std::uint8_t> tail { 0, 0, 0, 0, 5, 0, 5, 0, 0, 0, 6, 0, 0, 0, 0xEA, 0x03, 0, 0 };
    ASSERT_GE(events[0].size(), tail.size());
    EXPECT_EQ(std::vector<std::uint8_t>(events[0].end() - std::ptrdiff_t(tail.size()), events[0].end()), tail);
    EXPECT_EQ(g_NavigationMgr.GetDestination().kind, NaviDestination::kCell);
    // The click switches the service option on, as the options in the request ask.
    EXPECT_TRUE(g_NavigationMgr.GetServiceFlag());
    // The manager is shared by other tests, so the guard files are dropped from it.
    resources.UnloadAll();
}

TEST_F(NavigationV4WndTest, PlacementRecordEnterAndTheSideWindows)
{
    // The screen size is global. It is saved here and restored further down, with no assertion in
    // between that could leave the test early.
    const int screenWidth = g_screenWidth;
    const int screenHeight = g_screenHeight;
    g_screenWidth = 800;
    g_screenHeight = 600;
    auto window = Make();
    // The record fits itself (228 wide without the wide flag) and places the window.
    SPlacementRecord record;
    record.x = -50;
    record.y = 5000;
    window->SendMsg(nullptr, 34, reinterpret_cast<std::intptr_t>(&record), 0, 0, 0);
    EXPECT_EQ(record.w, 228);
    EXPECT_EQ(record.h, 338);
    EXPECT_EQ(window->GetX(), 0);
    // -50 is pulled up to 0, and 5000 down to 600 - 338 = 262, where the window's lower edge meets
    // the screen's.
    EXPECT_EQ(window->GetY(), 600 - 338);
    // Storing keeps the window inside the screen by the record's width rule.
    window->Move(700, -20);
    window->StoreInfo();
    // The limit uses the record's narrow width, so x becomes 572, although the window is 272 wide
    // and reaches 844. The width written back is still the real one.
    EXPECT_EQ(record.x, 800 - 228);
    EXPECT_EQ(record.y, 0);
    EXPECT_EQ(record.w, 272);
    EXPECT_EQ(window->GetX(), 800 - 228);
    // The wide flag. With it the limit uses the full 272 pixels, and x becomes 528.
    record.more[0] = 1;
    window->Move(700, 400);
    window->StoreInfo();
    EXPECT_EQ(record.x, 800 - 272);
    EXPECT_EQ(record.y, 600 - 338);
    g_screenWidth = screenWidth;
    g_screenHeight = screenHeight;

    // Enter in the search edit searches; Enter elsewhere does not.
    window->GetSearchEdit()->SetText("Slime");
    // Message 0 is Enter. Its sender is compared with the search edit, so the same message without
    // a sender leaves the list empty.
    window->SendMsg(nullptr, 0, 0, 0, 0, 0);
    EXPECT_EQ(window->GetResultList()->GetItemCount(), 0);
    window->SendMsg(window->GetSearchEdit(), 0, 0, 0, 0, 0);
    EXPECT_EQ(window->GetResultList()->GetItems(), (std::vector<std::string> { "[1]Slime" }));

    // The road-icon and help windows are toggled.
    for (const int id : { 306, 229 }) {
        host.factories[id] = [] { return new InfoWndRecorder; };
    }
    window->SendMsg(nullptr, 6, UINavigationV4Wnd::kRoadIconId, 0, 0, 0);
    window->SendMsg(nullptr, 6, UINavigationV4Wnd::kHelpId, 0, 0, 0);
    window->SendMsg(nullptr, 6, UINavigationV4Wnd::kRoadIconId, 0, 0, 0);
    EXPECT_EQ(host.madeIds, (std::vector<int> { 306, 229 }));
    EXPECT_EQ(host.deletedIds, (std::vector<int> { 306 }));
}
