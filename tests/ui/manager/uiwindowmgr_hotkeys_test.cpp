// Hotkey behaviours: the script lookup and its Shift fallback, the gates, samples of the
// behaviour table, interface hiding, chat macros and emotion keys.
#include "gamedata/gamedatahooks.h"
#include "gamedata/luabridge.h"
#include "gamedata/msgstringtable.h"
#include "state/clientstate.h"
#include "state/clientstatehooks.h"
#include "state/memberinfo.h"
#include "ui/manager/uimessagebox.h"
#include "wmtestwindow.h"

#include <gtest/gtest.h>
#include <lua.hpp>

#include <array>
#include <set>

namespace {

// Serves both as the key code asked of isKeyHeld and as the modifier number handed to the script.
constexpr int kHotkeyShift = 16;
constexpr std::intptr_t kHotkeyData = 0x001E0001;

// The packet, guild and service hooks capture nothing, so they work through these globals. The
// fixture points this one at its own list and resets all three when it ends.
std::vector<std::vector<std::uint8_t>>* g_hotkeyPackets = nullptr;
int g_hotkeyGuildId = 0;
int g_hotkeyService = 0;

// The hotkey script: a binding table by "set:key:modifier", the last call's arguments, and a
// default list of page 1 whose entry i is key 65 + i.
constexpr const char* kHotkeyScript = R"(
bindings = {}
function GetBehaviorOfHotKey(set, key, mod)
    lastCall = set .. ":" .. key .. ":" .. mod
    local b = bindings[lastCall]
    if b == nil then return -1 end
    return b
end
function GetOriginalHotKeyListSize(page) if page == 1 then return 40 end return 0 end
function GetHotKey(page, i) return 65 + i, 0, "", "" end
function ReqEmotionByMsgStr(word) if word == "/lol" then return 3 end return -1 end
)";

// A messenger window as the real one keeps its page: it shows the page of the messenger record
// when it is made and writes the page it shows back into the record when it is stored on
// deletion.
class PagedMessenger : public WmTestWindow {
public:
    PagedMessenger()
        : WmTestWindow(s_messengerLog, "messenger")
    {
    }
    // Reading the record here and writing it in StoreInfo is what lets an old window overwrite a
    // page that a key has just set.
    void OnCreate(int, int) override { shownPage = g_WindowMgr->Layout().Record(34)->more[1]; }
    void StoreInfo() override { g_WindowMgr->Layout().Record(34)->more[1] = shownPage; }
    static UIWindow* Make(int) { return new PagedMessenger; }

    std::int32_t shownPage = 0;

private:
    // Make is a plain function without access to the fixture's log, so the messengers share this
    // one and their calls do not show up in the tests' log.
    inline static std::vector<std::string> s_messengerLog;
};

class WmHotkeyTest : public WmFixture {
protected:
    WmHotkeyTest()
    {
        // Set before any window is made, because PagedMessenger reaches the layout records through
        // this global.
        g_WindowMgr = &mgr;
        // The global bridge is parked in m_savedLua and swapped back in the destructor, so each
        // test gets a fresh script state.
        m_savedLua.swap(g_clientState.m_luaBridge);
        g_clientState.m_luaBridge = std::make_unique<CLuaBridge>();
        EXPECT_TRUE(g_clientState.m_luaBridge->Open());
        Lua(kHotkeyScript);
        // The hooks read the fixture's members at call time, so a test can change held, options,
        // playing or outdoor between two presses without setting the hooks again.
        hooks.isKeyHeld = [this](int key) { return held.count(key) != 0; };
        hooks.isGameMode = [] { return true; };
        hooks.hasCurrentMode = [] { return true; };
        hooks.isReplayPlaying = [this] { return playing; };
        hooks.replayOptionByte = [this](int index) { return std::uint8_t(options.count(index) ? 1 : 0); };
        hooks.isOutdoorMap = [this] { return outdoor; };
        hooks.sendModeMsg = [this](int message, std::intptr_t v1, std::intptr_t, std::intptr_t, std::intptr_t) {
            // Only the message and its first value are logged, so message 68 with value 0 reads
            // "mode:68,0".
            log.push_back("mode:" + std::to_string(message) + "," + std::to_string(v1));
            return std::intptr_t(0);
        };
        hooks.playerEffect = [this](int id, bool launch) {
            log.push_back(std::string(launch ? "launch:" : "end:") + std::to_string(id));
        };
        mgr.SetHooks(hooks);
        g_hotkeyPackets = &packets;
        // Starts from the hooks already in place and replaces two of them, so the others keep
        // working; the destructor clears the same two.
        SClientStateHooks stateHooks = ClientStateHooks();
        stateHooks.sendPacket = [](std::span<const std::uint8_t> bytes) {
            g_hotkeyPackets->emplace_back(bytes.begin(), bytes.end());
        };
        stateHooks.ownGuildId = [] { return g_hotkeyGuildId; };
        SetClientStateHooks(stateHooks);
        SGameDataHooks gameData;
        gameData.serviceType = [] { return g_hotkeyService; };
        SetGameDataHooks(gameData);
        Register({ 0, 1, 14, 36, 53, 69, 140, 318, 189, 16, 8, 2 });
    }
    // The tests write to the global client state, so what several of them share is reset here.
    // State that a single test touches, such as the map name, is reset by that test.
    ~WmHotkeyTest() override
    {
        SetGameDataHooks({});
        SClientStateHooks stateHooks = ClientStateHooks();
        stateHooks.sendPacket = nullptr;
        stateHooks.ownGuildId = nullptr;
        SetClientStateHooks(stateHooks);
        g_hotkeyPackets = nullptr;
        g_hotkeyGuildId = 0;
        g_hotkeyService = 0;
        g_clientState.m_luaBridge.swap(m_savedLua);
        g_clientState.SetKeyedValue(5, 0);
        g_clientState.SetKeyedValue(10, 0);
        g_clientState.m_shortcutBanks[0] = {};
        g_clientState.m_shortcutBarPages = {};
        g_clientState.m_partyList.clear();
        g_clientState.m_chatChannel = 0;
        g_clientState.m_accountId = 0;
        g_clientState.m_emotionShortcutTexts = {};
        g_WindowMgr = nullptr;
    }
    void Lua(const std::string& source)
    {
        lua_State* lua = g_clientState.m_luaBridge->GetState();
        // A failed assertion here leaves only this helper, so the test goes on after a script
        // error but is marked as failed. The message shown is the one Lua leaves on top of the
        // stack.
        ASSERT_EQ(luaL_dostring(lua, source.c_str()), 0) << lua_tostring(lua, -1);
        // Drops whatever the chunk returned, so repeated calls do not fill the stack.
        lua_settop(lua, 0);
    }
    void Bind(int key, int modifier, int behavior)
    {
        // The set part is taken from keyed value 10 at the time of the call. With set 1, key 81
        // and modifier 17 the entry is bindings['1:81:17'], so a test that changes the set has to
        // bind again.
        Lua("bindings['" + std::to_string(g_clientState.GetKeyedValue(10)) + ":" + std::to_string(key) + ":" + std::to_string(modifier) + "'] = " + std::to_string(behavior));
    }
    // Presses the key (with the held modifiers) bound to the behaviour: its answer.
    bool Press(int behavior)
    {
        // The binding is made for modifier 0, so held has to be empty for the lookup to find it.
        // Behaviour 113 in set 0 becomes bindings['0:75:0'] = 113, and the next press in that set
        // overwrites it.
        Bind('K', 0, behavior);
        return mgr.RunHotkeyBehavior(mgr.ReadKeyCombination('K', kHotkeyData));
    }
    // Gives null both when no window has the id and when the window is of another class.
    WmTestWindow* Window(int id) { return dynamic_cast<WmTestWindow*>(mgr.GetWindow(id)); }
    std::vector<std::string> Messages(int id, std::size_t from = 0)
    {
        WmTestWindow* window = Window(id);
        return window ? Entries(window->Name() + ":SendMsg", from) : std::vector<std::string> {};
    }

    // Kept as a member so that a test can add one hook and hand the whole set to the manager again
    // without losing the others.
    SWindowMgrHooks hooks;
    std::set<int> held;
    std::set<int> options;
    bool playing = false;
    bool outdoor = true;
    UIWindow* balloon = nullptr;
    std::vector<std::vector<std::uint8_t>> packets;

private:
    std::unique_ptr<CLuaBridge> m_savedLua;
};

TEST_F(WmHotkeyTest, OnlyACompleteCombinationReachesTheScriptWithSetKeyAndModifier)
{
    g_clientState.SetKeyedValue(10, 1);
    held = { 17 };
    // The argument is the result of ReadKeyCombination: 4 means a complete combination, and
    // anything else must not get as far as the script.
    EXPECT_FALSE(mgr.RunHotkeyBehavior(3));
    EXPECT_EQ(mgr.ReadKeyCombination('Q', kHotkeyData), 4);
    Lua("bindings['1:81:17'] = 121");
    EXPECT_TRUE(mgr.RunHotkeyBehavior(4));
    EXPECT_EQ(log.back(), "mode:68,0");
    Lua("assert(lastCall == '1:81:17')");
    Lua("bindings['1:81:17'] = 130");
    EXPECT_FALSE(mgr.RunHotkeyBehavior(4)) << "an id without an action";

    // An answer that is no number is no binding, not the first shortcut slot.
    mgr.MakeWindow(36);
    // Taken after the shortcut bar is made, so its creation is not counted. The bar has to exist,
    // or a wrong answer read as slot 0 would go unnoticed.
    const std::size_t before = log.size();
    for (const char* answer : { "nil", "'slot'", "{}" }) {
        // Replaces the whole lookup function, so the bindings table no longer matters. The
        // combination read earlier is still the current one and is looked up again for each
        // answer.
        Lua(std::string("function GetBehaviorOfHotKey() return ") + answer + " end");
        EXPECT_EQ(mgr.LookUpHotkeyBehavior(), -1) << answer;
        EXPECT_FALSE(mgr.RunHotkeyBehavior(4)) << answer;
    }
    EXPECT_EQ(log.size(), before) << "the shortcut bar got nothing";
}

TEST_F(WmHotkeyTest, GatesOfReplayPlaybackMapLoadingAndTheNavigationDialog)
{
    // Each case gives a behaviour, the replay options switched on, and whether the key may then
    // run. For example, 109 is refused with option 1 and runs with option 2, while 110 is refused
    // even with all nine options on.
    struct Case {
        int behavior;
        std::set<int> options;
        bool runs;
    };
    const Case cases[] = { { 139, {}, true }, { 103, {}, true }, { 113, {}, true }, { 120, {}, true },
        { 121, {}, false }, { 100, {}, false }, { 100, { 0 }, true }, { 122, { 1 }, true }, { 109, { 1 }, false },
        { 109, { 2 }, true }, { 104, { 5 }, true }, { 119, { 6 }, true }, { 117, { 7 }, true },
        { 147, { 8 }, true }, { 147, { 0, 1, 2, 3, 4, 5, 6, 7 }, false }, { 110, { 0, 1, 2, 3, 4, 5, 6, 7, 8 }, false } };
    playing = true;
    for (const Case& c : cases) {
        options = c.options;
        EXPECT_EQ(Press(c.behavior), c.runs) << c.behavior;
    }
    playing = false;
    options.clear();
    // Playback is over, so from here each refusal has one cause: first keyed value 5, then the
    // navigation dialog. The same key runs once both are lifted, which shows that the gates alone
    // stopped it.
    g_clientState.SetKeyedValue(5, 1);
    EXPECT_FALSE(Press(121));
    g_clientState.SetKeyedValue(5, 0);
    mgr.SetNavigationModal(true);
    EXPECT_FALSE(Press(121));
    mgr.SetNavigationModal(false);
    EXPECT_TRUE(Press(121));

    // Without the basic window a behaviour that needs it does nothing, but the key is used.
    EXPECT_TRUE(Press(109));
}

TEST_F(WmHotkeyTest, ShiftFallsBackToTheDefaultListOnlyForSkillSlots)
{
    // No test binding exists for modifier 16, so the script answers -1 and the default list is
    // searched. Entry i has key 65 + i, so key 68 gives entry 3, and that number is the behaviour.
    held = { kHotkeyShift };
    auto& slots = g_clientState.m_shortcutBanks[0];
    slots[3].kind = 1; // entry 3 is key 68
    mgr.ReadKeyCombination(68, kHotkeyData);
    EXPECT_EQ(mgr.LookUpHotkeyBehavior(), 3);
    mgr.ReadKeyCombination(67, kHotkeyData);
    EXPECT_EQ(mgr.LookUpHotkeyBehavior(), -1) << "slot 2 holds no skill";
    // The default list has 40 entries, so entry 37 is found in it, but there are only 36 slot
    // records. It has to be refused before its slot is read.
    mgr.ReadKeyCombination(65 + 37, kHotkeyData);
    EXPECT_EQ(mgr.LookUpHotkeyBehavior(), -1) << "entries from 36 on have no slot record";
    mgr.SetChatInputActive(true);
    mgr.ReadKeyCombination(68, kHotkeyData);
    EXPECT_EQ(mgr.LookUpHotkeyBehavior(), -1) << "not while a line is typed";
    mgr.SetChatInputActive(false);
    held.clear();
    mgr.ReadKeyCombination(68, kHotkeyData);
    EXPECT_EQ(mgr.LookUpHotkeyBehavior(), -1) << "Shift only";
}

TEST_F(WmHotkeyTest, BehaviourTableSamples)
{
    // Minimap zoom: opaque, translucent, closed; nothing indoors or with the world map open.
    auto& color = mgr.LayoutValues().minimapColor;
    // The three presses below step through a cycle that depends on this starting colour.
    ASSERT_EQ(color, 0xAAFFFFFFu);
    EXPECT_TRUE(Press(113));
    EXPECT_NE(mgr.GetWindow(14), nullptr);
    EXPECT_EQ(color, 0xFFFFFFFFu);
    Press(113);
    EXPECT_EQ(color, 0xAAFFFFFFu);
    Press(113);
    // The third press only posts the deletion; the window is gone after the next process step.
    mgr.OnProcess(SMouseFrame {});
    EXPECT_EQ(mgr.GetWindow(14), nullptr);
    outdoor = false;
    // The key still counts as used although no minimap opens.
    EXPECT_TRUE(Press(113));
    EXPECT_EQ(mgr.GetWindow(14), nullptr);
    outdoor = true;
    mgr.MakeWindow(140);
    Press(113);
    EXPECT_EQ(mgr.GetWindow(14), nullptr);
    mgr.DeleteWindow(140);

    // Messenger (id 69 stands for the messenger window 34 on the saved page): on page 2 the
    // first-page key switches pages, on page 1 it closes the window.
    mgr.MakeWindow(0);
    // A reference into the layout record, so it follows every later change made by the keys.
    auto& page = mgr.Layout().Record(34)->more[1];
    page = 1;
    mgr.MakeWindow(34);
    Press(104);
    EXPECT_EQ(page, 0);
    EXPECT_EQ(mgr.History().front(), 69) << "made again on the other page";
    mgr.OnProcess(SMouseFrame {});
    mgr.MakeWindow(34);
    // A copy, because the check below needs the history as it was before the press.
    const std::list<int> history = mgr.History();
    Press(104);
    EXPECT_EQ(mgr.GetWindow(34), nullptr);
    EXPECT_EQ(mgr.History(), history) << "not made again";

    // Party settings: asked for only with party members.
    Press(129);
    // The party list is still empty here, so the press must not put 53 at the front of the
    // history.
    EXPECT_NE(mgr.History().front(), 53);
    g_clientState.m_partyList.push_back(SMemberInfo {});
    Press(129);
    EXPECT_EQ(mgr.History().front(), 53);

    // Cash shop, bank and key set requests.
    g_clientState.m_accountId = 0x01020304;
    g_clientState.SetKeyedValue(10, 1);
    g_clientState.m_shortcutBarPages[1] = 3;
    Press(137);
    Press(146);
    mgr.MakeWindow(36);
    Press(148);
    // In the order of the presses. The account id 0x01020304 goes out with its lowest byte first,
    // as 4, 3, 2, 1, and the last packet ends with the 3 stored in m_shortcutBarPages.
    const std::vector<std::vector<std::uint8_t>> sent = { { 0x44, 0x08 }, { 0xAB, 0x09, 4, 3, 2, 1 },
        { 0x22, 0x0B, 1, 0, 3 } };
    EXPECT_EQ(packets, sent);
    EXPECT_EQ(Entries(Window(36)->Name() + ":SendMsg(143").size(), 1u);
    mgr.MakeWindow(318);
    packets.clear();
    Press(137);
    EXPECT_EQ(mgr.GetWindow(318), nullptr);
    // Looks only for the open request, since closing the window may send something else.
    EXPECT_TRUE(std::find(packets.begin(), packets.end(), sent[0]) == packets.end()) << "no open request";

    // Shortcut slot keys: column and row.
    Press(22);
    EXPECT_EQ(log.back(), Window(36)->Name() + ":SendMsg(41,4)");
}

// A companion's command key, while the player has it, drops the companion's selection (target,
// cell, command) and keeps what its information window shows.
TEST_F(WmHotkeyTest, TheCompanionCommandKeyDropsItsSelectionAndKeepsItsInformation)
{
    // The members are references into the global client state, so one loop body can set and check
    // either companion.
    struct SCase {
        int behavior;
        int& has;
        std::array<int, 6>& selection;
        std::int32_t& hp;
    };
    for (const SCase& c : { SCase { 126, g_clientState.m_hasHomun, g_clientState.m_homunStatus, g_clientState.m_homunInfo.hp },
             SCase { 127, g_clientState.m_hasMerc, g_clientState.m_mercStatus, g_clientState.m_mercInfo.hp } }) {
        SCOPED_TRACE(c.behavior);
        // Any value but zero will do: it has to survive the press without a companion and turn to
        // zero with one.
        c.selection.fill(4);
        c.hp = 50;
        c.has = false;
        Press(c.behavior);
        EXPECT_EQ(c.selection[0], 4) << "no companion, no command";
        c.has = true;
        Press(c.behavior);
        EXPECT_EQ(c.selection, (std::array<int, 6> {}));
        EXPECT_EQ(c.hp, 50);
        // The fixture does not reset the companion fields, so the loop leaves them cleared itself.
        c.has = false;
        c.hp = 0;
    }
}

// The page keys of the messenger switch an open window to the other page, and close it on its
// own page: deleting the window stores the page it showed into the very value the key sets.
TEST_F(WmHotkeyTest, MessengerPageKeysSwitchTheOpenWindowsPage)
{
    mgr.RegisterWindowClass(34, { &PagedMessenger::Make });
    // The basic window has to be open, or the messenger keys would do nothing.
    mgr.MakeWindow(0);
    auto& page = mgr.Layout().Record(34)->more[1];
    page = 0;
    Press(104);
    auto* messenger = dynamic_cast<PagedMessenger*>(mgr.GetWindow(34));
    ASSERT_NE(messenger, nullptr);
    EXPECT_EQ(messenger->shownPage, 0);
    Press(105);
    // The window is replaced in the process step, so the pointer is fetched again afterwards
    // instead of using the old one.
    mgr.OnProcess(SMouseFrame {});
    messenger = dynamic_cast<PagedMessenger*>(mgr.GetWindow(34));
    ASSERT_NE(messenger, nullptr) << "made again on the party page";
    // The old window stored page 0 while it was deleted, so the page chosen by the key must
    // survive that write.
    EXPECT_EQ(messenger->shownPage, 1);
    Press(105);
    mgr.OnProcess(SMouseFrame {});
    EXPECT_EQ(mgr.GetWindow(34), nullptr) << "closed by its own page's key";
    EXPECT_EQ(page, 1);
}

TEST_F(WmHotkeyTest, TheMinimapKeyExplainsAMapWithoutMinimap)
{
    std::vector<std::string> boxes;
    // The box is up only while the key is being handled, so its text and title are recorded from
    // the mode frame that runs meanwhile.
    hooks.runModeFrame = [this, &boxes] {
        if (const auto* box = dynamic_cast<const UIMessageBox*>(mgr.GetCurrentMsgBox())) {
            boxes.push_back(box->GetShownText() + "|" + box->GetTitle());
        }
        return false;
    };
    mgr.SetHooks(hooks);
    // Copies the ten characters without a terminator; the rest of the array keeps what it held.
    // The test empties the name again at its end.
    std::copy_n("prt_fild01", 10, g_clientState.m_mapName.begin());
    g_clientState.m_exceptionMinimapNames = { "prt_fild01" };
    EXPECT_TRUE(Press(150));
    EXPECT_EQ(boxes, (std::vector<std::string> { std::string(GetMsgString(2767)) + "|메시지" }));
    // Searches the history of requested ids instead of asking for the window, and is a lambda so
    // that it can be evaluated before and after the second press.
    const auto asked = [this] { return std::find(mgr.History().begin(), mgr.History().end(), 273) != mgr.History().end(); };
    EXPECT_FALSE(asked()) << "no minimap on that map";
    g_clientState.m_exceptionMinimapNames.clear();
    Press(150);
    EXPECT_TRUE(asked());
    g_clientState.m_mapName = {};
}

TEST_F(WmHotkeyTest, ChatWindowKeyDuringPlaybackNeedsItsOption)
{
    UIWindow* chat = mgr.MakeWindow(1);
    ASSERT_NE(chat, nullptr);
    chat->SetShow(1);
    playing = true;
    options = { 6 };
    Press(119);
    EXPECT_EQ(chat->IsShown(), 0);
    EXPECT_EQ(mgr.GetChatWndShown(), 0);
    options = { 0 };
    // The refused press must leave the window hidden. If it toggled all the same, the next press
    // would hide the window and the last two checks would fail.
    EXPECT_FALSE(Press(119));
    playing = false;
    Press(119);
    EXPECT_EQ(chat->IsShown(), 1);
    EXPECT_EQ(mgr.GetChatWndShown(), 1);
}

TEST_F(WmHotkeyTest, InterfaceHidingClosesTasksThenHidesAllThenShowsTheKeptWindows)
{
    hooks.isModeBalloonWindow = [this](const UIWindow* window) { return window == balloon; };
    mgr.SetHooks(hooks);
    UIWindow* chat = mgr.MakeWindow(1);
    balloon = Add("balloon");
    WmTestWindow* kept = Add("kept");
    kept->SetShow(1);
    chat->SetShow(1);
    balloon->SetShow(1);
    mgr.MakeWindow(14);
    UIWindow* task = mgr.MakeWindow(8);
    task->SetShow(1);

    // The first press only notes which windows are shown. Later presses close task windows, then
    // hide the rest, then bring back the noted ones, so the state goes 1, 1, 2, 1.
    Press(116);
    EXPECT_EQ(mgr.GetInterfaceHidingState(), 1);
    Press(116);
    EXPECT_EQ(mgr.GetInterfaceHidingState(), 1) << "the task window was closed";
    mgr.OnProcess(SMouseFrame {});
    EXPECT_EQ(mgr.GetWindow(8), nullptr);

    Press(116);
    EXPECT_EQ(mgr.GetInterfaceHidingState(), 2) << "nothing left to close: everything hides";
    EXPECT_EQ(chat->IsShown(), 0);
    EXPECT_EQ(kept->IsShown(), 0);
    // The hook marks this window as the mode's own, which exempts it from hiding.
    EXPECT_EQ(balloon->IsShown(), 1);
    EXPECT_EQ(log.back(), "end:164");
    mgr.OnProcess(SMouseFrame {});
    // The minimap is deleted rather than hidden, so showing the interface has to make it again.
    EXPECT_EQ(mgr.GetWindow(14), nullptr);

    // A kept window freed in between is forgotten, not compared (serials).
    mgr.DisposeWindow(kept);
    // The new window may get the address of the freed one. It was not among the kept windows, so
    // it must stay hidden, which a comparison of bare pointers could get wrong.
    WmTestWindow* later = Add("later");
    later->SetShow(0);
    Press(116);
    EXPECT_EQ(mgr.GetInterfaceHidingState(), 1);
    EXPECT_EQ(chat->IsShown(), 1);
    EXPECT_EQ(later->IsShown(), 0);
    EXPECT_NE(mgr.GetWindow(14), nullptr);
    EXPECT_EQ(log.back(), "launch:164");
}

// A change of map starts the hiding anew: the first press after it keeps the new map's
// windows, so hiding and showing again brings them back.
TEST_F(WmHotkeyTest, InterfaceHidingAfterAMapChangeKeepsTheNewMapsWindows)
{
    UIWindow* chat = mgr.MakeWindow(1);
    chat->SetShow(1);
    Press(116);
    ASSERT_EQ(mgr.GetInterfaceHidingState(), 1);

    // Goes back to state 0 and forgets the windows noted on the old map. Without that, the next
    // press would count as the second one and mapWindow would never be noted.
    mgr.RemoveWindowsKeepChat();
    EXPECT_EQ(mgr.GetInterfaceHidingState(), 0);
    // A window the second press hides rather than closes (its id's member slot is empty).
    WmTestWindow* mapWindow = Add("map window");
    mapWindow->SetId(10);
    mapWindow->SetShow(1);
    Press(116);
    // There is no task window to close, so the second press already hides everything.
    Press(116);
    ASSERT_EQ(mgr.GetInterfaceHidingState(), 2);
    EXPECT_EQ(mapWindow->IsShown(), 0);
    Press(116);
    EXPECT_EQ(mgr.GetInterfaceHidingState(), 1);
    EXPECT_EQ(chat->IsShown(), 1);
    EXPECT_EQ(mapWindow->IsShown(), 1) << "kept by the first press on the new map";
}

TEST_F(WmHotkeyTest, InterfaceHidingHidesTheKeptWindowsOnceMoreBeforeShowingThem)
{
    UIWindow* chat = mgr.MakeWindow(1);
    chat->SetShow(1);
    Press(116);
    Press(116);
    ASSERT_EQ(mgr.GetInterfaceHidingState(), 2);
    // Stands for a kept window that something shows while the interface is hidden. The next press
    // finds it shown, hides it again and stays in state 2; only the press after that shows the
    // windows.
    chat->SetShow(1);
    mgr.ShowShopTitles(true);
    // Added after the first press, so it is not among the kept windows. It comes back at the end
    // only because the shop title flag is on.
    WmTestWindow* title = Add("title");
    title->SetId(189);
    title->SetShow(1);
    Press(116);
    EXPECT_EQ(mgr.GetInterfaceHidingState(), 2);
    EXPECT_EQ(chat->IsShown(), 0);
    EXPECT_EQ(title->IsShown(), 0) << "shop titles hidden";
    Press(116);
    EXPECT_EQ(title->IsShown(), 1) << "shop titles follow their flag";
    EXPECT_EQ(chat->IsShown(), 1);
}

} // namespace
