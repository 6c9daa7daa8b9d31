// The factory's steps of particular window ids, scripted windows and window open events.
#include "gamedata/luabridge.h"
#include "state/clientstate.h"
#include "state/displaysettings.h"
#include "state/mappropertymgr.h"
#include "state/ownstatuslist.h"
#include "ui/controls/uirpimagewnd.h"
#include "wmchatwindow.h"

#include <gtest/gtest.h>
#include <lua.hpp>

#include <deque>

namespace {

class WmStepsTest : public WmFixture {
protected:
    WmStepsTest()
    {
        // The lambda reads s_stepsLog when a chat window is made, not now, so it may be registered
        // before the pointer is set.
        mgr.RegisterWindowClass(1, { [](int) -> UIWindow* { return new WmChatWindow(*s_stepsLog, "chat"); } });
        s_stepsLog = &log;
    }
    ~WmStepsTest() override { s_stepsLog = nullptr; }

    WmChatWindow* Chat() { return dynamic_cast<WmChatWindow*>(mgr.GetWindow(1)); }
    // Counts through the whole window list, because GetWindow answers a single window and would
    // not reveal a second one with the same id.
    int Count(int windowId) const
    {
        int count = 0;
        for (const UIWindow* window : mgr.Windows()) {
            count += window->GetId() == windowId ? 1 : 0;
        }
        return count;
    }

    WmMessageTable messages;
    // Static because the factory lambda captures nothing and so has no fixture to ask.
    inline static std::vector<std::string>* s_stepsLog = nullptr;
};

TEST_F(WmStepsTest, BasicInfoWindowReopensItsWindowsOnEveryRequest)
{
    Register({ 0, 8, 307 });
    *mgr.Layout().ShowValue(8) = 1;
    // One request for 0 brings up further windows: the inventory, whose SHOW value was just set,
    // and the menu icon.
    UIWindow* basic = mgr.MakeWindow(0);
    ASSERT_NE(basic, nullptr);
    UIWindow* inventory = mgr.GetWindow(8);
    ASSERT_NE(inventory, nullptr) << "SHOW of 8 opens the inventory";
    const UIWindow* menuIcon = mgr.GetWindow(307);
    ASSERT_NE(menuIcon, nullptr);
    EXPECT_EQ(menuIcon->GetY(), basic->GetY() + basic->GetHeight()) << "the menu icon sits below";

    inventory->SetShow(0);
    // The basic window is still open, so this request makes no new one. It must still run the
    // steps that open or show the others.
    EXPECT_EQ(mgr.MakeWindow(0), basic);
    EXPECT_EQ(Count(0), 1);
    EXPECT_EQ(inventory->IsShown(), 1) << "the always steps ran again";
    EXPECT_EQ(mgr.GetActiveWindow(), basic);
}

TEST_F(WmStepsTest, BasicInfoWindowReopensTheTrackerWhileAchievementsArePinned)
{
    Register({ 0, 271 });
    // The list is global state, so the test empties it first and leaves it empty at the end.
    g_clientState.m_trackedAchievements.clear();
    ASSERT_NE(mgr.MakeWindow(0), nullptr);
    EXPECT_EQ(mgr.GetWindow(271), nullptr) << "nothing pinned";
    TrackedAchievement pinned;
    pinned.id = 5;
    g_clientState.m_trackedAchievements.push_back(pinned);
    // The same basic window answers again, and the tracker appears because the list is read on
    // each request and not just when the window is made.
    mgr.MakeWindow(0);
    EXPECT_NE(mgr.GetWindow(271), nullptr);
    g_clientState.m_trackedAchievements.clear();
}

TEST_F(WmStepsTest, RefusalsAndToggles)
{
    Register({ 34, 164, 168, 169, 275, 295 });
    // The messenger is made anew, its old window closed through 69.
    UIWindow* messenger = mgr.MakeWindow(34);
    ASSERT_NE(messenger, nullptr);
    UIWindow* again = mgr.MakeWindow(34);
    // The old window is still waiting to be deleted, so its address cannot have been reused and
    // the comparison is meaningful.
    EXPECT_NE(again, messenger);
    EXPECT_EQ(mgr.PendingDeleteCount(), 1u);
    // Shows that the close went by way of 69, which leaves its SHOW value set.
    EXPECT_EQ(*mgr.Layout().ShowValue(69), 1);
    // While a modal window runs the deletion is refused and the open window is reused.
    WmTestWindow* modal = Add("modal");
    mgr.SetModalWindow(modal);
    EXPECT_EQ(mgr.MakeWindow(34), again);
    // The modal state has to end here, since the steps below depend on windows being closed.
    mgr.SetModalWindow(nullptr);

    // The party booking list toggles.
    UIWindow* list = mgr.MakeWindow(169);
    ASSERT_NE(list, nullptr);
    // Null is the normal answer of a toggle that closes, so a caller must not take it for a failed
    // creation.
    EXPECT_EQ(mgr.MakeWindow(169), nullptr);
    EXPECT_EQ(mgr.GetSlot(169), nullptr) << "the second request closed it";

    // 168 is refused while 164 exists; alone, a second request closes it.
    mgr.MakeWindow(164);
    EXPECT_EQ(mgr.MakeWindow(168), nullptr);
    // The refusal lasts only as long as 164 is there. After this 168 can be made, and asking once
    // more closes it.
    mgr.DeleteWindow(164);
    ASSERT_NE(mgr.MakeWindow(168), nullptr);
    EXPECT_EQ(mgr.MakeWindow(168), nullptr);
    EXPECT_EQ(mgr.GetSlot(168), nullptr);

    // A refusal with a red chat line.
    ASSERT_NE(mgr.MakeWindow(1), nullptr);
    // The presence of 295 is what makes the request for 275 fail.
    ASSERT_NE(mgr.MakeWindow(295), nullptr);
    EXPECT_EQ(mgr.MakeWindow(275), nullptr);
    // A line is kept as its text and its colour in decimal. 255 fills the low byte, which is red.
    EXPECT_EQ(Chat()->lines, (std::vector<std::string> { "m3014|255" }));
}

// The cart window opens only where key 40 of the map type that the client state names is set
// in the map property manager; elsewhere the chat window comes forward with message 2380.
TEST_F(WmStepsTest, TheCartWindowNeedsProperty40OfTheCurrentMapType)
{
    Register({ 40 });
    // The map number is global, so it is kept here and put back at the end.
    const int savedMap = g_clientState.m_mapNumber;
    g_clientState.m_mapNumber = 3;
    EXPECT_EQ(mgr.MakeWindow(40), nullptr) << "no property manager, no property";
    ASSERT_NE(Chat(), nullptr) << "the chat window came forward first";
    EXPECT_EQ(Chat()->lines, (std::vector<std::string> { "m2380|255" }));

    ASSERT_TRUE(CMapPropertyMgr::CreateInstance());
    // The arguments are map type, key and value. Type 5 allows the cart, while type 3 has key 40
    // at 0 and other keys at 1, so a lookup by the wrong type or key would be noticed.
    g_MapPropertyMgr->SetProperty(5, 40, 1);
    g_MapPropertyMgr->SetProperty(3, 40, 0);
    g_MapPropertyMgr->SetProperty(3, 9, 1);
    g_MapPropertyMgr->SetProperty(3, 19, 1);
    EXPECT_EQ(mgr.MakeWindow(40), nullptr) << "another map type's key and other keys do not count";
    // A second refusal adds a second line; the chat window made by the first is used again.
    EXPECT_EQ(Chat()->lines.size(), 2u);

    g_clientState.m_mapNumber = 5;
    UIWindow* cart = mgr.MakeWindow(40);
    ASSERT_NE(cart, nullptr);
    EXPECT_EQ(cart->IsShown(), 1);
    EXPECT_EQ(*mgr.Layout().ShowValue(40), 1);
    // Still two lines: a request that succeeds says nothing in the chat.
    EXPECT_EQ(Chat()->lines.size(), 2u);

    // Leaves no property manager behind, which is the state the first check of this test relies
    // on.
    CMapPropertyMgr::DestroyInstance();
    g_clientState.m_mapNumber = savedMap;
}

TEST_F(WmStepsTest, CompanionWindowsNeedTheirCompanion)
{
    Register({ 88, 113, 125 });
    // A job of -1 stands for having no pet; the other two companions have flags of their own.
    g_clientState.m_petInfo.job = -1;
    g_clientState.m_hasHomun = false;
    g_clientState.m_hasMerc = false;
    // All three are refused while no companion exists, and after the state below is set the same
    // requests succeed.
    for (const int id : { 88, 113, 125 }) {
        EXPECT_EQ(mgr.MakeWindow(id), nullptr) << id;
    }
    g_clientState.m_petInfo.job = 1002;
    g_clientState.m_hasHomun = true;
    g_clientState.m_hasMerc = true;
    for (const int id : { 88, 113, 125 }) {
        EXPECT_NE(mgr.MakeWindow(id), nullptr) << id;
    }
    g_clientState.m_petInfo.job = -1;
    g_clientState.m_hasHomun = false;
    g_clientState.m_hasMerc = false;
}

TEST_F(WmStepsTest, OwnSizesAndPlaces)
{
    Register({ 51, 204, 321, 322, 8, 306 });
    mgr.SetLanguageFlag(true);
    UIWindow* candidate = mgr.MakeWindow(51);
    ASSERT_NE(candidate, nullptr);
    // With the flag on the window is tall and narrow, and it ends at 680 + 120 = 800 and 388 + 212
    // = 600.
    EXPECT_EQ((SWindowRect { candidate->GetX(), candidate->GetY(), candidate->GetWidth(), candidate->GetHeight() }),
        (SWindowRect { 680, 388, 120, 212 }));
    // An open window would answer the next request, so it is closed to have its size and place
    // worked out again for the other flag value.
    mgr.DeleteWindow(51);
    mgr.SetLanguageFlag(false);
    candidate = mgr.MakeWindow(51);
    ASSERT_NE(candidate, nullptr);
    // With the flag off it is wide and flat but ends in the same corner: 508 + 292 = 800 and 566 +
    // 34 = 600.
    EXPECT_EQ((SWindowRect { candidate->GetX(), candidate->GetY(), candidate->GetWidth(), candidate->GetHeight() }),
        (SWindowRect { 508, 566, 292, 34 }));

    // The quest display answers null but is made, at layer 5 under everything.
    mgr.MakeWindow(8);
    // Null does not mean failure for this id; the window has to be fetched with GetWindow.
    EXPECT_EQ(mgr.MakeWindow(204), nullptr);
    UIWindow* display = mgr.GetWindow(204);
    ASSERT_NE(display, nullptr);
    EXPECT_EQ(display->GetLayer(), 5);
    // The front of the list is the bottom of the stack, so the display lies under the inventory
    // made before it.
    EXPECT_EQ(mgr.Windows().front(), display);
    EXPECT_EQ(display->GetX(), 480);
    EXPECT_EQ(mgr.MakeWindow(204), nullptr);
    // The second request also answered null, so the count is what shows that no duplicate was
    // made.
    EXPECT_EQ(Count(204), 1);

    // The quest details open beside the quest window; the road icon by the navigation's default.
    UIWindow* quest = mgr.MakeWindow(321);
    ASSERT_NE(quest, nullptr);
    // Moved away from its default so that the details can only get their place from where the
    // quest window is now.
    quest->Move(100, 50);
    UIWindow* details = mgr.MakeWindow(322);
    ASSERT_NE(details, nullptr);
    // 381 to the right of the quest window's x of 100, at the same height.
    EXPECT_EQ(details->GetX(), 481);
    EXPECT_EQ(details->GetY(), 50);
    UIWindow* road = mgr.MakeWindow(306);
    ASSERT_NE(road, nullptr);
    EXPECT_EQ(road->GetX(), 313);
    EXPECT_EQ(road->GetY(), 411);
}

TEST_F(WmStepsTest, GuildPageMessengerTabAndCameraInformation)
{
    Register({ 60, 62, 34, 273, 289 });
    SPlacementRecord& guild = *mgr.Layout().Record(60);
    UILayoutStore::SetDefault(60, guild, { 800, 600 });
    // Names the page to open: page 2 is kept in slot 60 + 2 = 62.
    guild.more[0] = 2;
    UIWindow* page = mgr.MakeWindow(59);
    ASSERT_NE(page, nullptr);
    // The page answers to 59 as its id although its slot is 62, so GetWindow and GetSlot need
    // different numbers for the same window.
    EXPECT_EQ(page->GetId(), 59);
    EXPECT_EQ(mgr.GetWindow(59), page);
    EXPECT_EQ(mgr.GetSlot(62), page) << "the page of the record";
    guild.more[0] = 9;
    UIWindow* first = mgr.MakeWindow(59);
    ASSERT_NE(first, nullptr);
    // 9 names no page, so the request ends in slot 60 + 0.
    EXPECT_EQ(first, mgr.GetSlot(60)) << "an invalid record falls back to page 0";

    mgr.Layout().Record(34)->more[1] = 1;
    // Marks the end of the log so far, so messages that earlier windows received are not counted.
    const std::size_t from = log.size();
    // A request for 69 opens the messenger but answers null; the message below shows that the
    // window was made and told about its tab.
    EXPECT_EQ(mgr.MakeWindow(69), nullptr);
    EXPECT_EQ(Entries("made0:SendMsg(6", from), (std::vector<std::string> { "made0:SendMsg(6,198)" }));

    UIWindow* camera = mgr.MakeWindow(289);
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->GetX(), 600);
    EXPECT_EQ(camera->GetLayer(), 1);
    // Closed so that the next request places it afresh, this time with the minimap open.
    mgr.DeleteWindow(289);
    UIWindow* minimap = mgr.MakeWindow(273);
    ASSERT_NE(minimap, nullptr);
    camera = mgr.MakeWindow(289);
    EXPECT_EQ(camera->GetY(), minimap->GetY() + minimap->GetHeight() + 20) << "under the minimap";
}

TEST_F(WmStepsTest, MouseAndSelfPlacedWindows)
{
    Register({ 274, 209 });
    // The manager takes the mouse position from the frames it processes, so one must arrive before
    // the window is requested.
    mgr.OnProcess(SMouseFrame { 123, 45 });
    UIWindow* edit = mgr.MakeWindow(274);
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->GetX(), 123) << "at the mouse";
    EXPECT_EQ(edit->GetY(), 45);
    UIWindow* queue = mgr.MakeWindow(209);
    ASSERT_NE(queue, nullptr) << "sized by its own set-up";
    EXPECT_TRUE(mgr.IsTopLevel(queue));
}

// The manager's small notice windows answer the action cursor over themselves and take a left
// press without capture or drag; the manager still raises them.
TEST_F(WmStepsTest, ActionCursorWindowIsRaisedOnAPress)
{
    WmTestWindow* notice = Add("notice", 100, 100, 50, 50);
    notice->actionCursor = true;
    notice->frame = true;
    // Added after the notice, so it starts out in front and the press has something to change.
    WmTestWindow* other = Add("other", 300, 300, 50, 50);
    // 2 is the answer for the action cursor, here with no button held; the press on the next line
    // must give the same.
    EXPECT_EQ(mgr.OnProcess(SMouseFrame { 120, 120 }), 2);
    EXPECT_EQ(mgr.OnProcess(SMouseFrame { 120, 120, 0, 0, 0, 1 }), 2);
    // The notice has moved to the end of the list, which is the front of the stack.
    EXPECT_EQ(mgr.Windows().back(), notice);
    // An ordinary press would leave the window holding the mouse. This one must not, or the
    // following frames would go to it.
    EXPECT_EQ(mgr.GetCapture(), nullptr);
    EXPECT_NE(mgr.Windows().front(), notice);
    EXPECT_EQ(mgr.Windows().front(), other);
}

TEST_F(WmStepsTest, ShownStatesAndOpenFlags)
{
    Register({ 131, 137, 164, 190, 267, 268, 289 });
    // These switches are global. They are fixed here so that the expected states do not depend on
    // earlier tests, and are set again after the loop.
    g_clientState.m_cmdCashShop = 0;
    g_clientState.m_cmdTarnPc = 1;
    g_clientState.m_cmdRoulette = 0;
    g_clientState.m_showCameraInfo = 1;
    g_clientState.m_memorialDungeon.m_name = "Nest";
    struct Case {
        int id;
        // The visibility that the window must have after a request, whatever it was before.
        int shown;
        int* flag; // set to 1 by the request; null for none
    };
    const Case cases[] = {
        { 131, 0, nullptr },
        { 137, 1, &g_clientState.m_isMemorialDunWndOpen },
        { 164, 1, &g_clientState.m_isPartyBookingWndOpen },
        { 190, 0, nullptr },
        { 267, 1, nullptr },
        { 268, 0, nullptr },
        { 289, 1, nullptr },
    };
    for (const Case& c : cases) {
        if (c.flag) {
            *c.flag = 0;
        }
        // The first request makes the window and the loop then flips its visibility. The second
        // finds it open and has to bring back the expected state.
        for (int request = 0; request < 2; ++request) {
            UIWindow* window = mgr.MakeWindow(c.id);
            ASSERT_NE(window, nullptr) << c.id;
            EXPECT_EQ(window->IsShown(), c.shown) << c.id << " request " << request;
            window->SetShow(1 - c.shown);
        }
        if (c.flag) {
            EXPECT_EQ(*c.flag, 1) << c.id;
        }
    }
    g_clientState.m_memorialDungeon.m_name.clear();
    g_clientState.m_cmdCashShop = 1;
    g_clientState.m_cmdRoulette = 1;
    g_clientState.m_showCameraInfo = 0;
    g_clientState.m_isMemorialDunWndOpen = 0;
    g_clientState.m_isPartyBookingWndOpen = 0;
    mgr.RemoveAllWindows();
    // The name was cleared above, and that alone is enough to refuse the window, although its
    // class is still registered.
    EXPECT_EQ(mgr.MakeWindow(137), nullptr) << "no memorial dungeon, no window";
}

TEST_F(WmStepsTest, KeyPadPlacement)
{
    Register({ 199 });
    struct Case {
        const char* name;
        int width, height;
        std::vector<std::uint32_t> numbers; // repeated when used up
        int wantX, wantY;
        std::size_t wantDrawn;
    };
    // Each try draws an x and a y. In the second case 10, 10 is refused, 999, 999 is discarded and
    // 75, 80 is taken, which makes six draws. On the small screen nothing is drawn. When no pair
    // fits, the search gives up after 4000 draws and uses 50, 57.
    const std::vector<Case> cases = {
        { "accepted at once", 640, 480, { 75, 80 }, 75, 80, 2 },
        { "refused, two discarded, then accepted", 640, 480, { 10, 10, 999, 999, 75, 80 }, 75, 80, 6 },
        { "screen too small", 500, 300, { 75, 80 }, 0, 0, 0 },
        { "never accepted", 640, 480, { 10 }, 50, 57, 4000 },
    };
    for (const Case& c : cases) {
        mgr.SetScreenSize(c.width, c.height);
        std::size_t drawn = 0;
        // Hands out the case's numbers in a circle and counts the draws, so a list of one number
        // can feed an endless refusal.
        mgr.SetNumberSource([&] { return c.numbers[drawn++ % c.numbers.size()]; });
        UIWindow* pad = mgr.MakeWindow(199);
        ASSERT_NE(pad, nullptr) << c.name;
        EXPECT_EQ(pad->GetX(), c.wantX) << c.name;
        EXPECT_EQ(pad->GetY(), c.wantY) << c.name;
        EXPECT_EQ(drawn, c.wantDrawn) << c.name;
        mgr.RemoveAllWindows();
    }
    // The engine of the manager itself keeps the rule.
    mgr.SetScreenSize(640, 480);
    // Null puts the manager's own random engine back in place of the test's numbers.
    mgr.SetNumberSource(nullptr);
    for (int i = 0; i < 20; ++i) {
        UIWindow* pad = mgr.MakeWindow(199);
        ASSERT_NE(pad, nullptr);
        // The bounds are strict, so the fallback place 50, 57 would fail here: a valid pair must
        // really have been found.
        EXPECT_TRUE(pad->GetX() > 50 && pad->GetX() < 100) << pad->GetX();
        EXPECT_TRUE(pad->GetY() > 57 && pad->GetY() < 115) << pad->GetY();
        mgr.RemoveAllWindows();
    }
}

TEST_F(WmStepsTest, CharacterMakingWindowComesWithItsBackground)
{
    Register({ 278 });
    UIWindow* window = mgr.MakeWindow(278);
    ASSERT_NE(window, nullptr);
    // Only 278 has a registered class; the background is made by the manager itself.
    ASSERT_EQ(mgr.Windows().size(), 2u);
    const auto* background = dynamic_cast<const UIRPImageWnd*>(mgr.Windows()[0]);
    ASSERT_NE(background, nullptr);
    // Larger than 800 by 600, so it starts at negative coordinates and reaches past all four
    // sides.
    EXPECT_EQ((SWindowRect { background->GetX(), background->GetY(), background->GetWidth(), background->GetHeight() }),
        (SWindowRect { -116, -84, 1028, 768 }));
    // The background has to come first in the list, or it would cover the window.
    EXPECT_EQ(mgr.Windows()[1], window);
    EXPECT_EQ((SWindowRect { window->GetX(), window->GetY(), window->GetWidth(), window->GetHeight() }),
        (SWindowRect { 3, 19, 794, 422 }));
}

TEST_F(WmStepsTest, SelectionWindowWithoutItsBackgroundStaysOwned)
{
    Register({ 277 });
    UIWindow* window = mgr.MakeWindow(277);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(mgr.IsTopLevel(window)) << "listed, so the list frees it";
    // The width stays 0 because sizing depends on the background. The window is nevertheless in
    // both the list and its slot, so it can be found and closed as usual.
    EXPECT_EQ(window->GetWidth(), 0);
    EXPECT_EQ(mgr.Windows().size(), 1u);
    EXPECT_EQ(mgr.GetSlot(277), window);
}

TEST_F(WmStepsTest, SelectionWindowForgetsThePlayedCharactersStatusesAndCooldowns)
{
    Register({ 277 });
    // Gives the status list and the cooldown list one entry each, so the checks below see them
    // being emptied and not merely empty.
    ASSERT_TRUE(g_ownStatusList.Add(12, 0, SOwnStatusEntry::kLastingMs, SOwnStatusEntry::kLastingMs, 0));
    SShortcutCooldown cooldown;
    cooldown.id = 28;
    cooldown.shortcutGauges.emplace_back();
    g_clientState.m_shortcutCooldowns.push_back(cooldown);
    ASSERT_NE(mgr.MakeWindow(277), nullptr);
    EXPECT_TRUE(g_ownStatusList.Entries().empty()) << "no status icon of the last character";
    EXPECT_TRUE(g_clientState.m_shortcutCooldowns.empty()) << "no cooldown gauge of the last character";
}

TEST_F(WmStepsTest, WindowOpenEventsGoIntoARecording)
{
    Register({ 8, 203, 321, 322 });
    bool recording = true;
    // The hook answers 1 for the indexes in this set and 0 for others. It holds the set by
    // reference, so erasing an index takes effect at once.
    std::set<int> options { 0, 2, 8 };
    std::vector<std::vector<std::uint8_t>> events;
    SWindowMgrHooks hooks;
    hooks.isReplayRecording = [&] { return recording; };
    hooks.replayOptionByte = [&](int index) { return std::uint8_t(options.count(index)); };
    hooks.recordReplayEvent = [&](std::span<const std::uint8_t> event, char stamp) {
        EXPECT_EQ(stamp, '*');
        events.emplace_back(event.begin(), event.end());
    };
    mgr.SetHooks(hooks);
    // The event as it is expected byte for byte. The window id is at offset 6, low byte first: 321
    // is written as 0x41, 0x01.
    const auto event = [](int id) {
        return std::vector<std::uint8_t> { 0xAE, 0x08, 0x8D, 0x03, 10, 0, std::uint8_t(id), std::uint8_t(id >> 8), 0, 0 };
    };
    mgr.MakeWindow(8);
    mgr.MakeWindow(322);
    // The request for 322 is recorded as 321, so playback is told of the quest window and not of
    // its details.
    EXPECT_EQ(events, (std::vector<std::vector<std::uint8_t>> { event(8), event(321) }));
    // Without option 2 the request for 203 leaves no event. After it the option is put back, so
    // the last request tests the recording flag alone.
    options.erase(2);
    mgr.MakeWindow(203);
    options.insert(2);
    recording = false;
    mgr.MakeWindow(321);
    EXPECT_EQ(events.size(), 2u);
}

// Swaps in a Lua bridge of its own with a small script, so sizes and places come from known
// numbers. The client state's bridge is kept aside and returned at the end.
class WmScriptedWindowTest : public WmStepsTest {
protected:
    WmScriptedWindowTest()
    {
        // The member starts empty, so the swap stores the present bridge before the next line puts
        // in a new one.
        m_savedLua.swap(g_clientState.m_luaBridge);
        g_clientState.m_luaBridge = std::make_unique<CLuaBridge>();
        EXPECT_TRUE(g_clientState.m_luaBridge->Open());
        lua_State* lua = g_clientState.m_luaBridge->GetState();
        // GetWindowInfo answers width, height, x and y. An id that the script does not know gets
        // four zeros.
        EXPECT_EQ(luaL_dostring(lua, R"(
function GetWindowInfo(id)
    if id == 159 then return 200, 100, 512, 384 end
    if id == 182 then return 0, 5000, 0, 0 end
    return 0, 0, 0, 0
end)"),
            0);
        // Empties the Lua stack, so nothing from loading the script is left for the manager's
        // calls.
        lua_settop(lua, 0);
        Register({ 159, 182 });
    }
    ~WmScriptedWindowTest() override { g_clientState.m_luaBridge.swap(m_savedLua); }

private:
    std::unique_ptr<CLuaBridge> m_savedLua;
};

TEST_F(WmScriptedWindowTest, ScriptSizeAndPlaceAndTheRememberedPlace)
{
    UIWindow* bar = mgr.MakeWindow(159);
    ASSERT_NE(bar, nullptr);
    // The script's place is meant for 1024 by 768 and is scaled to the screen: 512 * 800 / 1024 =
    // 400 and 384 * 600 / 768 = 300. The size is taken unscaled.
    EXPECT_EQ((SWindowRect { bar->GetX(), bar->GetY(), bar->GetWidth(), bar->GetHeight() }),
        (SWindowRect { 400, 300, 200, 100 }));
    // Message 34 hands the window the address of its placement record, narrowed to int for the
    // comparison.
    EXPECT_EQ(Entries("made0:SendMsg(34"), (std::vector<std::string> { "made0:SendMsg(34," + std::to_string(int(reinterpret_cast<std::intptr_t>(mgr.Layout().Record(159)))) + ")" }));
    EXPECT_EQ(mgr.MakeWindow(159), bar);

    // 550 + 200 and 450 + 100 stay within 800 by 600, so this place can be used again after the
    // window is closed.
    bar->Move(550, 450);
    mgr.DeleteWindow(159);
    mgr.OnProcess(SMouseFrame {});
    bar = mgr.MakeWindow(159);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->GetX(), 550) << "the remembered place fits";
    mgr.DeleteWindow(159);
    mgr.OnProcess(SMouseFrame {});
    mgr.SetScreenSize(640, 480);
    bar = mgr.MakeWindow(159);
    ASSERT_NE(bar, nullptr);
    // The remembered place would reach 750 on a screen 640 wide, so the script's is scaled anew:
    // 512 * 640 / 1024 = 320.
    EXPECT_EQ(bar->GetX(), 320) << "off a smaller screen: the script's place";
    EXPECT_EQ(bar->GetY(), 240);

    // Sizes out of reason are kept between 1 and the screen.
    UIWindow* buttons = mgr.MakeWindow(182);
    ASSERT_NE(buttons, nullptr);
    // The script gives width 0 and height 5000, which become 1 and the screen height of 480.
    EXPECT_EQ(buttons->GetWidth(), 1);
    EXPECT_EQ(buttons->GetHeight(), 480);
}

// The store search is kept open from map to map until the player closes it.
TEST_F(WmScriptedWindowTest, TheStoreSearchIsMarkedOpenUntilItIsClosed)
{
    Register({ 181 });
    g_clientState.m_isStoreSearchWndOpen = 0;
    ASSERT_NE(mgr.MakeWindow(181), nullptr);
    EXPECT_EQ(g_clientState.m_isStoreSearchWndOpen, 1);
    // Closing through DeleteWindow clears the mark right away, without waiting for a later frame.
    EXPECT_TRUE(mgr.DeleteWindow(181));
    EXPECT_EQ(g_clientState.m_isStoreSearchWndOpen, 0);
}

// On a machine with little memory and the highest sprite and texture detail, the graphic
// settings come up with the basic information window: the option that could stop it starts on.
// The detail is the one the graphic settings apply, whatever the options file last held.
TEST_F(WmScriptedWindowTest, TheGraphicSettingsOpenThemselvesOnALowMemoryMachine)
{
    lua_State* lua = g_clientState.m_luaBridge->GetState();
    // Answers -1 for whatever option is asked, so the expected results can come only from the two
    // detail variables set in the loop.
    ASSERT_EQ(luaL_dostring(lua, "function l_GetOptionValue(key) return -1 end"), 0);
    lua_settop(lua, 0);
    Register({ 0, 305 });
    const int savedSprite = g_spriteMode;
    const int savedTexture = g_textureMode;
    g_clientState.m_lowMemory = 1;
    struct SCase {
        int sprite;
        int texture;
        bool opens;
    };
    // Both details must be at 2; lowering either one is enough to keep the settings closed.
    for (const SCase c : { SCase { 2, 2, true }, SCase { 1, 2, false }, SCase { 2, 0, false } }) {
        g_spriteMode = c.sprite;
        g_textureMode = c.texture;
        ASSERT_NE(mgr.MakeWindow(0), nullptr);
        EXPECT_EQ(mgr.GetWindow(305) != nullptr, c.opens) << "sprite " << c.sprite << ", texture " << c.texture;
        // Both windows are closed, so that the next case makes 0 anew and does not find 305 left
        // from this one.
        mgr.DeleteWindow(305);
        mgr.DeleteWindow(0);
    }
    g_clientState.m_lowMemory = 0;
    g_spriteMode = savedSprite;
    g_textureMode = savedTexture;
}

TEST_F(WmStepsTest, ScriptedWindowWithoutTheScriptIsNotMade)
{
    Register({ 159 });
    std::unique_ptr<CLuaBridge> saved;
    // The empty pointer goes into the client state, so there is no bridge at all while the request
    // runs. The last swap puts the real one back.
    saved.swap(g_clientState.m_luaBridge);
    EXPECT_EQ(mgr.MakeWindow(159), nullptr);
    g_clientState.m_luaBridge.swap(saved);
}

} // namespace
