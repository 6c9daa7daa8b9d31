// The hotkey settings window over the chat fixture's window manager and a hotkey script of its
// own: key capture, the clash question, the rows a click edits, paging, OK and the user keys
// file, restoring defaults and the Enter-to-chat switch.
#include "gamedata/iteminfo.h"
#include "hudfixture.h"
#include "support/faketextbackend.h"
#include "support/statelua.h"
#include "ui/controls/uicheckbox.h"
#include "ui/controls/uitransballoontext.h"
#include "ui/lists/uitabcontrol.h"
#include "ui/text/uichateditctrl.h"
#include "ui/text/uieditctrl.h"
#include "ui/uicolours.h"
#include "windows/contentshooks.h"
#include "windows/hud/uihotkeywnd.h"
#include "windows/windowsupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <filesystem>
#include <functional>
#include <set>
#include <string>

namespace {

// Four lists (script pages 1 to 4) whose entry i of page p is described "d<p>_<i>", unbound;
// the tests bind keys, blank descriptions and set the user and default bindings. The
// scripts' file and change calls are logged in Calls.
constexpr const char* kHotkeyTestScript = R"(
Sizes = { 3, 3, 40, 2 }
Keys = { {}, {}, {}, {} }
Users = { {}, {}, {}, {} }
Defaults = { {}, {}, {}, {} }
Calls = {}
function Fill(page, size)
    Sizes[page] = size
    Keys[page] = {}
    for i = 0, size - 1 do Keys[page][i] = { 0, 0, "", "d" .. page .. "_" .. i } end
end
for page = 1, 4 do Fill(page, Sizes[page]) end
local function Answer(entry)
    if entry == nil then return 0, 0, "", "" end
    return entry[1], entry[2], entry[3], entry[4]
end
function GetWindowInfo(id) return 480, 440, 100, 100 end
function GetOriginalHotKeyListSize(page) return Sizes[page] end
function GetHotKey(page, index) return Answer(Keys[page][index]) end
function GetKeyDes(key, modifier) return "K" .. key .. "M" .. modifier end
function GetUserHotKeyInfo(page, index) return Answer(Users[page][index]) end
function GetOriginalHotKeyInfo(page, index) return Answer(Defaults[page][index]) end
function ChangeUserHotKey(page, index, description, key, modifier)
    Calls[#Calls + 1] = page .. "/" .. index .. "/" .. description .. "/" .. key .. "/" .. modifier
end
function SaveUserHotKeys(path)
    Calls[#Calls + 1] = "save"
    local file = assert(io.open(path, "w"))
    file:write("SavedCalls = " .. #Calls .. "\n")
    file:close()
end
function CallLog() return table.concat(Calls, ",") end
)";

// Windows virtual key codes. Tab appears both as a pressed key and, in the case of Space with Tab,
// as the held modifier.
constexpr int kHotkeyTestShift = 16;
constexpr int kHotkeyTestCtrl = 17;
constexpr int kHotkeyTestAlt = 18;
constexpr int kHotkeyTestTab = 9;

// Fixture that is also the listener for user hotkey changes, so a test can pass itself to
// SetUserHotkeyChanges and count the notifications.
class HotKeyWndTest : public HudFixture, public IUserHotkeyChanges {
protected:
    HotKeyWndTest()
    {
        std::string table;
        // Entries are separated by '#' and a message's id is its position, so the loop must run
        // past the highest id used, 3572. Each text names its own id, except 1489, which needs a
        // '%s' for the clashing entry's description.
        for (int id = 0; id < 3600; ++id) {
            table += (id == 1489 ? std::string("'%s' is used") : "m" + std::to_string(id)) + "#";
        }
        root.WriteFile("data/msgStringTable.txt", table);
        LoadMsgStringTable();
        // An empty result means that the script ran; otherwise the string is the error, which the
        // failed check prints.
        EXPECT_EQ(OpenStateLua(g_clientState, kHotkeyTestScript), "");
        g_WindowMgr->RegisterWindowClass(
            UIHotKeyWnd::kWindowId, { [](int) -> UIWindow* { return new UIHotKeyWnd(); } });
        // The current hooks are copied and one is replaced, so the others the base fixture may
        // have set stay in force.
        SWindowMgrHooks hooks = g_WindowMgr->Hooks();
        hooks.isKeyHeld = [this](int key) { return held.contains(key); };
        g_WindowMgr->SetHooks(hooks);
        // Each question is recorded first, then `onBox` runs, and only then is an answer taken, so
        // a test can change the world while the box is up. With no answer queued the box counts as
        // closed, not as yes.
        SetWindowMsgBoxHook([this](const SWindowMsgBox& box) {
            boxes.emplace_back(box.text);
            if (onBox) {
                onBox();
            }
            if (answers.empty()) {
                return kMsgBoxAnswerClosed;
            }
            const int answer = answers.front();
            answers.pop_front();
            return answer;
        });
    }
    // The hooks refer to this fixture and must not outlive it. The window manager is destroyed
    // while the Lua bridge still exists, and the bridge is dropped last.
    ~HotKeyWndTest() override
    {
        SetWindowMsgBoxHook(nullptr);
        SetUserHotkeyChanges(nullptr);
        UIWindowMgr::DestroyInstance();
        g_clientState.m_luaBridge.reset();
    }
    void Bump() override { ++bumps; }

    // Runs a chunk in the window's own Lua state to change the tables. The ASSERT leaves just this
    // helper, so a test goes on after a bad chunk, though it is marked as failed.
    void Lua(const std::string& chunk)
    {
        lua_State* state = g_clientState.m_luaBridge->GetState();
        ASSERT_EQ(luaL_dostring(state, chunk.c_str()), 0) << lua_tostring(state, -1);
        lua_settop(state, 0);
    }
    // ">s" stands for no arguments and one string result.
    static std::string CallLog()
    {
        std::string log;
        g_clientState.m_luaBridge->Call("CallLog", ">s", &log);
        return log;
    }
    // Null once the manager no longer has the window, which is how the tests see that it closed.
    static UIHotKeyWnd* Window() { return dynamic_cast<UIHotKeyWnd*>(g_WindowMgr->GetWindow(UIHotKeyWnd::kWindowId)); }
    // The window as the manager makes it, drawn once so its rows are known.
    static UIHotKeyWnd& Open()
    {
        auto* window = dynamic_cast<UIHotKeyWnd*>(g_WindowMgr->MakeWindow(UIHotKeyWnd::kWindowId));
        EXPECT_NE(window, nullptr);
        window->OnDraw();
        return *window;
    }
    // Tabs count from 0 while script pages count from 1, so tab 2 shows Keys[3]. The draw is
    // needed because clicks go by the rows last drawn.
    static void SelectTab(UIHotKeyWnd& window, int tab)
    {
        window.SendMsg(nullptr, UIHotKeyWnd::kSelectTabMsg, tab, 0, 0, 0);
        window.OnDraw();
    }
    // The point in the middle of a visible row.
    static std::pair<int, int> RowPoint(const UIHotKeyWnd& window, int row)
    {
        // Rows 0 to 17 fill the left half and 18 to 35 the right, each 20 pixels high. Row 20 is
        // thus the third row of the right half, at 20 * 2 + 10 below the list's top.
        const int x = row < 18 ? 10 : window.GetWidth() / 2 + 10;
        return { x, 3 + 20 + window.GetTitleHeight() + 20 * (row % 18) + 10 };
    }
    static void Click(UIHotKeyWnd& window, int row)
    {
        const auto [x, y] = RowPoint(window, row);
        window.OnLBtnDown(x, y);
    }
    // A key as the window manager reads it while the window is open.
    void Press(UIHotKeyWnd& window, int key, std::set<int> modifiers = {})
    {
        // The manager asks the isKeyHeld hook for modifiers, so they must be in `held` before the
        // combination is read. Clearing them afterwards keeps them out of the next key press.
        held = std::move(modifiers);
        window.OnKeyCaptured(g_WindowMgr->ReadKeyCombination(key, 0));
        held.clear();
    }
    // The lines are joined without a separator, so a text that was wrapped comes back without a
    // mark at the break.
    static std::string BalloonText(UIHotKeyWnd& window)
    {
        std::string text;
        for (const std::string& line : window.HintBalloon()->GetLines()) {
            text += line;
        }
        return text;
    }
    // A cleared binding has an empty key text, which leaves two spaces in a row: "0+0  d1_0".
    static std::string Binding(const UserHotKeyInfo& info)
    {
        return std::to_string(info.m_first) + "+" + std::to_string(info.m_second) + " " + info.m_firstText + " "
            + info.m_secondText;
    }
    // Every pending edit as "tab/index=key+modifier text description".
    static std::vector<std::string> PendingEdits(const UIHotKeyWnd& window)
    {
        std::vector<std::string> edits;
        for (int tab = 0; tab < UIHotKeyWnd::kTabCount; ++tab) {
            for (const auto& [index, info] : window.Pending(tab)) {
                edits.push_back(std::to_string(tab) + "/" + std::to_string(index) + "=" + Binding(info));
            }
        }
        return edits;
    }

    // The keys that the isKeyHeld hook reports as down.
    std::set<int> held;
    std::vector<std::string> boxes;
    // Answers for the coming questions, taken from the front; an empty queue answers "closed".
    std::deque<int> answers;
    // Runs while a question is open, before its answer is returned.
    std::function<void()> onBox;
    int bumps = 0;
};

using Edits = std::vector<std::string>;

} // namespace

TEST_F(HotKeyWndTest, CapturedKeysStoreOrRefuseByTheEntrysRules)
{
    // Gives entry 0 of the first tab the key 65, so that pressing 65 there is the entry's own key
    // and not a clash.
    Lua("Keys[1][0] = { 65, 0, 'A', 'd1_0' }");
    struct SCase {
        const char* name;
        int tab;
        int row;
        int key;
        std::set<int> modifiers;
        Edits stored;
        const char* balloon; // the balloon's text and colour when refused
        std::uint32_t color;
    };
    // m1486 in 0xFFFFFF goes with an accepted key, m1487 or m1488 in 0x00FFFF with a refusal. The
    // entry's own key counts as accepted but stores no edit, and Escape stores a zero binding that
    // keeps the description. Row and entry numbers differ on tab 2: row 30 edits entry 31, which
    // has stricter rules than its neighbour 32. It refuses the letter 88 and Space alone, yet
    // takes F5 and Space with Tab.
    const SCase cases[] = {
        { "Escape clears", 0, 0, 27, {}, { "0/0=0+0  d1_0" }, "m1486", 0xFFFFFF },
        { "a modifier alone", 0, 0, kHotkeyTestShift, {}, {}, "m1487", 0x00FFFF },
        { "a refused combination", 0, 0, kHotkeyTestTab, { kHotkeyTestAlt }, {}, "m1488", 0x00FFFF },
        { "the entry's own key", 0, 0, 65, {}, {}, "m1486", 0xFFFFFF },
        { "a new key", 0, 1, 66, { kHotkeyTestCtrl }, { "0/1=66+17 K66M17 d1_1" }, "m1486", 0xFFFFFF },
        { "index 31: Alt", 2, 30, 88, { kHotkeyTestAlt }, {}, "m1488", 0x00FFFF },
        { "index 31: Ctrl", 2, 30, kHotkeyTestCtrl, {}, {}, "m1488", 0x00FFFF },
        { "index 31: Shift with a key", 2, 30, 88, { kHotkeyTestShift }, {}, "m1488", 0x00FFFF },
        { "index 31: Space", 2, 30, 32, {}, {}, "m1487", 0x00FFFF },
        { "index 31: NumLock", 2, 30, 144, {}, {}, "m1487", 0x00FFFF },
        { "index 31: Space with Tab", 2, 30, 32, { kHotkeyTestTab }, { "2/31=32+9 K32M9 d3_31" }, "m1486", 0xFFFFFF },
        { "index 31: a letter", 2, 30, 88, {}, {}, "m1488", 0x00FFFF },
        { "index 31: F5", 2, 30, 116, {}, { "2/31=116+0 K116M0 d3_31" }, "m1486", 0xFFFFFF },
        { "index 32 takes a letter", 2, 31, 88, {}, { "2/32=88+0 K88M0 d3_32" }, "m1486", 0xFFFFFF },
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        UIHotKeyWnd& window = Open();
        SelectTab(window, c.tab);
        Click(window, c.row);
        ASSERT_EQ(window.GetSelectedRow(), c.row);
        Press(window, c.key, c.modifiers);
        EXPECT_EQ(PendingEdits(window), c.stored);
        EXPECT_EQ(BalloonText(window), c.balloon);
        EXPECT_EQ(window.HintBalloon()->GetTextColor(), c.color);
        EXPECT_TRUE(boxes.empty()) << "no clash to ask about";
        // Closing drops the pending edits without applying them, so each case starts from the same
        // bindings in a new window.
        window.SendMsg(nullptr, 6, UIFrameWnd::kCloseButtonId, 0, 0, 0);
        ASSERT_EQ(Window(), nullptr);
    }
}

TEST_F(HotKeyWndTest, AClashIsClearedOnlyAfterYesAndOnlyWhileTheWindowStays)
{
    // Long enough to overrun the question's limit of 100 characters.
    const std::string longName(150, 'n');
    // Key 70 is bound on both of the first two tabs, 73 on the first, 72 on the second and 71 on
    // the third. This lets the cases tell which tabs are compared with each other.
    Lua("Keys[1][1] = { 73, 0, 'I', 'd1_1' }; Keys[1][2] = { 70, 0, 'F', 'd1_2' }; Keys[2][0] = { 70, 0, 'F', 'd2_0' };"
        "Keys[2][1] = { 72, 0, 'H', 'd2_1' }; Keys[3][5] = { 71, 0, 'G', '"
        + longName + "' }");
    struct SCase {
        const char* name;
        int tab;
        int key;
        std::deque<int> answers;
        bool closeDuringBox;
        std::vector<std::string> asked;
        Edits stored;
    };
    // The cut applies to the whole question: the opening quote and 99 letters remain, and the
    // closing quote and "is used" are lost. The stored edit still holds the full 150-letter
    // description.
    const std::string askedLong = ("'" + longName + "' is used").substr(0, 100);
    // The first two tabs ignore each other's keys, but the third clashes with both. Key 70 pressed
    // there asks once, naming the first clash, and a yes clears both old entries before the new
    // one is filed. Answers 171 (no) and 168 (closed) store nothing.
    const SCase cases[] = {
        { "tab 0 does not see tab 1", 0, 72, {}, false, {}, { "0/0=72+0 K72M0 d1_0" } },
        { "tab 1 does not see tab 0", 1, 73, {}, false, {}, { "1/0=73+0 K73M0 d2_0" } },
        { "no", 0, 70, { 171 }, false, { "'d1_2' is used" }, {} },
        { "closed", 0, 70, { 168 }, false, { "'d1_2' is used" }, {} },
        { "yes", 1, 71, { 170 }, false, { askedLong }, { "1/0=71+0 K71M0 d2_0", "2/5=0+0  " + longName } },
        { "yes from tab 2 clears tab 1 too", 2, 70, { 170 }, false, { "'d1_2' is used" },
            { "0/2=0+0  d1_2", "1/0=0+0  d2_0", "2/0=70+0 K70M0 d3_0" } },
        { "the window went during the question", 0, 70, { 170 }, true, { "'d1_2' is used" }, {} },
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        boxes.clear();
        answers = c.answers;
        UIHotKeyWnd& window = Open();
        SelectTab(window, c.tab);
        Click(window, 0);
        if (c.closeDuringBox) {
            // Deletes the window while its own question is open. The yes that follows must then
            // neither clear the clash nor store the key.
            onBox = [] { g_WindowMgr->DeleteWindow(UIHotKeyWnd::kWindowId); };
        }
        Press(window, c.key);
        onBox = nullptr;
        EXPECT_EQ(boxes, c.asked);
        // In the last case this reads the window after DeleteWindow, so the test relies on the
        // object staying alive until OnProcess runs at the end of the loop.
        EXPECT_EQ(PendingEdits(window), c.stored);
        // The last case has already removed its window, so there may be none left to close.
        if (Window()) {
            window.SendMsg(nullptr, 6, UIFrameWnd::kCloseButtonId, 0, 0, 0);
        }
        g_WindowMgr->OnProcess();
    }
}

TEST_F(HotKeyWndTest, ClicksEditTheEntryDrawnUnderThemOnClosedUpPages)
{
    // Blanks the description, the fourth field, of entries 2, 37 and 40; entries without a
    // description are not drawn.
    Lua("Fill(4, 52); Keys[4][37][4] = ''; Keys[4][40][4] = ''; Keys[4][2][4] = ''");
    UIHotKeyWnd& window = Open();
    SelectTab(window, 3);
    ASSERT_TRUE(window.IsPaged());
    EXPECT_EQ(window.DrawnRows()[2].hotkeyIndex, 3) << "page 1 closes up after the blank entry";
    window.SendMsg(nullptr, 6, UIHotKeyWnd::kNextPageButton, 0, 0, 0);
    window.OnDraw();
    // Pages are cut by entry number before the blanks are dropped: page 2 starts at 36 although
    // page 1 shows just 35 rows. Of entries 36 to 51 two are blank, so 14 remain, on rows 0 to 13.
    EXPECT_EQ(window.DrawnRows()[0].hotkeyIndex, 36);
    EXPECT_EQ(window.DrawnRows()[1].hotkeyIndex, 38);
    EXPECT_EQ(window.DrawnRows()[13].hotkeyIndex, 51);
    EXPECT_EQ(window.DrawnRows()[14].hotkeyIndex, -1);

    Click(window, 2);
    EXPECT_EQ(window.GetSelectedRow(), 2);
    Press(window, 66);
    EXPECT_EQ(PendingEdits(window), (Edits { "3/39=66+0 K66M0 d4_39" })) << "the entry drawn on that row";
    // The first empty row, one in the right half and the last one. Each click also takes away the
    // earlier selection, so key 67 has no entry to go to.
    for (const int row : { 14, 20, 35 }) {
        Click(window, row);
        EXPECT_EQ(window.GetSelectedRow(), -1) << row;
        EXPECT_FALSE(window.HintBalloon()->IsShown());
        Press(window, 67);
    }
    EXPECT_EQ(PendingEdits(window).size(), 1u) << "a row without an entry never files anything";

    // The list begins below the title bar, 23 pixels further down; the checks that follow probe
    // both sides of each edge by one pixel.
    const int top = 3 + 20 + window.GetTitleHeight();
    EXPECT_EQ(window.HitTestRow(2, top), -1) << "left margin";
    EXPECT_EQ(window.HitTestRow(3, top), 0);
    EXPECT_EQ(window.HitTestRow(3, top - 1), -1) << "above the list";
    EXPECT_EQ(window.HitTestRow(window.GetWidth() / 2 + 1, top + 20), -1) << "row 19 of the page is empty";
    SelectTab(window, 0);
    // The tab's size changes after it was selected, so another draw is needed before the hit test
    // knows the 36 rows.
    Lua("Fill(1, 36)");
    window.OnDraw();
    EXPECT_EQ(window.HitTestRow(window.GetWidth() / 2 + 1, top + 20), 19) << "the right half is 18 further on";
    EXPECT_EQ(window.HitTestRow(window.GetWidth() - 3, top), 18);
    EXPECT_EQ(window.HitTestRow(window.GetWidth() - 2, top), -1) << "right margin";
    EXPECT_EQ(window.HitTestRow(3, window.GetHeight() - 2), -1) << "below the list";
}

TEST_F(HotKeyWndTest, TabsOfMoreThan36RowsArePaged)
{
    struct SCase {
        int rows;
        bool paged;
        int pages;
    };
    // A page holds 36 entries and the count rounds up: 36 give one page, 37 and 72 give two, and
    // 73 give three.
    for (const SCase& c :
        { SCase { 36, false, 1 }, SCase { 37, true, 2 }, SCase { 72, true, 2 }, SCase { 73, true, 3 } }) {
        SCOPED_TRACE(c.rows);
        Lua("Fill(4, " + std::to_string(c.rows) + ")");
        UIHotKeyWnd& window = Open();
        SelectTab(window, 3);
        EXPECT_EQ(window.IsPaged(), c.paged);
        EXPECT_EQ(window.GetPageCount(), c.pages);
        EXPECT_EQ(window.NextPageButton()->IsDisabled(), !c.paged);
        EXPECT_TRUE(window.PreviousPageButton()->IsDisabled());
        // Presses the button once more than there are pages to turn, so the last press comes on
        // the final page and must leave it there.
        for (int page = 2; page <= c.pages + 1; ++page) {
            window.SendMsg(nullptr, 6, UIHotKeyWnd::kNextPageButton, 0, 0, 0);
        }
        EXPECT_EQ(window.GetPage(), c.pages);
        EXPECT_TRUE(window.NextPageButton()->IsDisabled());
        EXPECT_EQ(window.PreviousPageButton()->IsDisabled(), !c.paged);
        SelectTab(window, 0);
        EXPECT_EQ(window.GetPage(), 1) << "a tab change starts on page 1";
        EXPECT_TRUE(window.NextPageButton()->IsDisabled());
        window.SendMsg(nullptr, 6, UIFrameWnd::kCloseButtonId, 0, 0, 0);
    }
}

TEST_F(HotKeyWndTest, OkAppliesTheEditsInOrderAndWritesTheFileTheStartUpReads)
{
    // The chat window has to exist before OK is pressed, because the confirmation m3572 is looked
    // up in its lines.
    Dock(Record("All", { 1 }));
    UINewChatWnd& chat = Chat();
    SetUserHotkeyChanges(this);
    UIHotKeyWnd& window = Open();
    // The edits are filed out of order on purpose; OK applies them by tab and then by index. The
    // scripts get the page number, one more than the tab, so tab 2 entry 5 arrives as "3/5".
    window.StorePending(2, 5, { 80, 0, "P", "d3_5" });
    window.StorePending(0, 2, { 81, 17, "Q", "d1_2" });
    window.StorePending(0, 1, { 0, 0, "", "d1_1" });
    window.SendMsg(nullptr, 6, UIHotKeyWnd::kOkButton, 0, 0, 0);
    EXPECT_EQ(CallLog(), "1/1/d1_1/0/0,1/2/d1_2/81/17,3/5/d3_5/80/0,save");
    EXPECT_EQ(bumps, 1);
    EXPECT_EQ(Window(), nullptr);
    ASSERT_TRUE(std::filesystem::is_regular_file(root.Path() / "SaveData" / "UserKeys.lua"));
    // Loads the file as a script by a path with a backslash and no extension, and so runs the
    // SavedCalls line that the save wrote.
    ASSERT_TRUE(g_clientState.m_luaBridge->LoadFile("SaveData\\UserKeys", false, true));
    lua_State* state = g_clientState.m_luaBridge->GetState();
    lua_getglobal(state, "SavedCalls");
    const int saved = int(lua_tointeger(state, -1));
    lua_settop(state, 0);
    // The script logs "save" before it writes the count, hence three changes and the save itself
    // make 4.
    EXPECT_EQ(saved, 4) << "the start-up reads back what the scripts wrote";
    g_WindowMgr->OnProcess();

    UIHotKeyWnd& again = Open();
    again.SendMsg(nullptr, 6, UIHotKeyWnd::kOkButton, 0, 0, 0);
    // The log shows no further change call, so the first OK did not leave its edits behind for the
    // next window.
    EXPECT_EQ(CallLog(), "1/1/d1_1/0/0,1/2/d1_2/81/17,3/5/d3_5/80/0,save,save") << "no edits still saves";
    EXPECT_EQ(bumps, 2);
    const std::vector<std::string> lines = BoxLines(*chat.GetBoxes().front());
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "m3572"), 2);
    g_WindowMgr->OnProcess();

    UIHotKeyWnd& cancelled = Open();
    cancelled.StorePending(1, 0, { 82, 0, "R", "d2_0" });
    Click(cancelled, 1);
    cancelled.SendMsg(nullptr, 6, UIHotKeyWnd::kCancelButton, 0, 0, 0);
    EXPECT_EQ(Window(), &cancelled) << "cancel stays open";
    EXPECT_TRUE(PendingEdits(cancelled).empty());
    EXPECT_EQ(cancelled.GetSelectedRow(), -1);
    // Filed again because cancel has just dropped it; this time the close button has an edit to
    // discard.
    cancelled.StorePending(1, 0, { 82, 0, "R", "d2_0" });
    cancelled.SendMsg(nullptr, 6, UIFrameWnd::kCloseButtonId, 0, 0, 0);
    EXPECT_EQ(Window(), nullptr);
    EXPECT_EQ(CallLog(), "1/1/d1_1/0/0,1/2/d1_2/81/17,3/5/d3_5/80/0,save,save") << "close drops the edits";
}

TEST_F(HotKeyWndTest, RestoreDefaultsTouchesOnlyChangedEntries)
{
    // Only the first two pairs qualify. Entry 1 of page 4 has a default without a description, and
    // entry 0 of page 2 has a default but no user binding, so neither gets an edit.
    Lua("Users[1][0] = { 90, 0, 'Z', 'd1_0' }; Defaults[1][0] = { 65, 0, 'A', 'd1_0' };"
        "Users[3][31] = { 91, 0, 'Y', 'd3_31' }; Defaults[3][31] = { 66, 18, 'B', 'd3_31' };"
        "Users[4][1] = { 92, 0, 'X', 'd4_1' }; Defaults[4][1] = { 0, 0, '', '' };"
        "Defaults[2][0] = { 67, 0, 'C', 'd2_0' }");
    UIHotKeyWnd& window = Open();
    window.StorePending(1, 2, { 70, 0, "F", "d2_2" });
    Click(window, 1);
    window.SendMsg(nullptr, 6, UIHotKeyWnd::kResetButton, 0, 0, 0);
    // The earlier edit of tab 1 is gone, so a reset replaces the pending edits instead of adding
    // to them. The key texts come from the defaults: "A", not the "K65M0" a captured key would
    // get.
    EXPECT_EQ(PendingEdits(window), (Edits { "0/0=65+0 A d1_0", "2/31=66+18 B d3_31" }));
    EXPECT_EQ(window.GetSelectedRow(), -1);
}

TEST_F(HotKeyWndTest, TurningEnterToChatOffOpensTheEmptyInputLine)
{
    UINewChatWnd& chat = Chat();
    chat.SetSizeLevel(4);
    // The height is set apart from size level 4 so that the later check can tell whether the level
    // was applied again.
    chat.Resize(chat.GetWidth(), 50);
    chat.LastEdit()->SetText("typed");
    SItemInfo item;
    item.m_itemId = "501";
    item.m_count = 1;
    // An item link is put in beside the typed text, since emptying the line has to remove both.
    chat.ChatInput()->InsertItemLink(item);
    ASSERT_TRUE(chat.ChatInput()->HasItemLinks());
    // Starts with the input closed and nothing focused, so that the state checked after the click
    // comes from the click.
    g_WindowMgr->SetChatInputActive(false);
    g_WindowMgr->SetFocusEdit(nullptr);
    UIHotKeyWnd& window = Open();
    EXPECT_EQ(window.ChatModeBox()->GetCheck(), 1);

    window.ChatModeBox()->OnLBtnDown(1, 1);
    EXPECT_FALSE(g_clientState.m_heldOptions.canSetChatMode);
    EXPECT_TRUE(g_WindowMgr->IsChatInputActive());
    EXPECT_EQ(g_WindowMgr->GetFocusEdit(), chat.LastEdit());
    EXPECT_EQ(chat.LastEdit()->GetText(), "");
    EXPECT_EQ(chat.GetHeight(), UINewChatWnd::HeightForLevel(4)) << "the size level applied again";
    EXPECT_EQ(g_WindowMgr->GetActiveWindow(), &chat);
    EXPECT_FALSE(chat.ChatInput()->HasItemLinks());

    // A second click turns the switch back on.
    window.ChatModeBox()->OnLBtnDown(1, 1);
    EXPECT_TRUE(g_clientState.m_heldOptions.canSetChatMode);
}

TEST_F(HotKeyWndTest, KeyBoxesSelectionAndPageNumberShowTheirColours)
{
    // Forty entries give the first tab two pages, which makes the " / 2" of the page number
    // appear.
    Lua("Fill(1, 40)");
    UIHotKeyWnd& window = Open();
    const auto rgb = [&window](int x, int y) {
        // The mask drops the top byte, so the comparison is of red, green and blue alone.
        return window.Surface()->Pixels()[std::size_t(y * window.GetWidth() + x)] & 0xFFFFFFu;
    };
    const int rowTop = 3 + 20 + window.GetTitleHeight();
    // Five pixels left of the middle lies inside the key box of the left half's rows.
    const int keyBoxX = window.GetWidth() / 2 - 5;
    struct SCase {
        int tab;
        std::uint32_t keyBox;
    };
    for (const SCase& c : { SCase { 0, 0xD6EFFFu }, SCase { 1, 0xFFD6EFu }, SCase { 2, 0xFEFFDFu } }) {
        SelectTab(window, c.tab);
        EXPECT_EQ(rgb(keyBoxX, rowTop + 1), c.keyBox) << c.tab;
    }
    SelectTab(window, 0);
    Click(window, 0);
    window.OnDraw();
    EXPECT_EQ(rgb(5, rowTop + 1), 0xFFE1E1u) << "the selected row";

    // Put in place after the pixel checks, so the log holds the texts of the one draw that
    // follows.
    const FakeTextScope text;
    window.OnDraw();
    std::vector<std::pair<std::string, std::uint32_t>> pageTexts;
    for (const STextCall& call : FakeTextBackend::Log()) {
        // Picks the page number out of the log by its row, y 25, and leaves out the white texts.
        if (call.y == 25 && call.color != 0xFFFFFFu) {
            pageTexts.emplace_back(call.text, call.color);
        }
    }
    // Text colours are logged as COLORREF, with red in the low byte, so the pink has to be
    // converted; 0x666666 reads the same either way.
    const std::vector<std::pair<std::string, std::uint32_t>> expected { { "1", ColorRefFromRgb(0xFF3C7F) },
        { " / 2", 0x666666u } };
    EXPECT_EQ(pageTexts, expected) << "the current page is drawn pink";
}
