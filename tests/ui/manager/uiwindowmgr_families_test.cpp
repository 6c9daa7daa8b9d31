/*
 * Covers windows the manager keeps by something other than a plain id: sub chat windows by key,
 * mini party windows by grid slot and web browsers by handle, and also the whisper names handed to
 * the chat window. The fixture plugs test doubles in through the manager's hooks and window
 * classes, and their calls go to one log that the tests read back. Party members and saved slots
 * live in the global g_clientState. Removed windows are queued and freed by OnProcess, so several
 * tests count the queue first and the list after a frame.
 */
#include "gamedata/serverlistlimits.h"
#include "state/clientstate.h"
#include "ui/manager/menuwindow.h"
#include "ui/manager/minipartywindow.h"
#include "ui/manager/subchatwindow.h"
#include "ui/manager/webbrowser.h"
#include "wmchatwindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>

namespace {

// A mini party window whose slot and member are plain fields, so a test can set or change them
// without sending a message.
class FamMiniPartyWindow : public WmTestWindow, public IMiniPartyWindow {
public:
    using WmTestWindow::WmTestWindow;
    int GetSlotIndex() const override { return slot; }
    void SetSlotIndex(int value) override { slot = value; }
    const SMemberInfo& GetMember() const override { return member; }
    void ClearMember() override { member = {}; }
    // Fixed grab offsets make the drag position computable: a move to (100, 50) puts the window at
    // (100 - 7, 50 - 9) = (93, 41).
    int GetGrabX() const override { return 7; }
    int GetGrabY() const override { return 9; }
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override
    {
        // Message 23 passes the address of a member record in value1. The record is copied, so
        // nothing here depends on that address once the call returns; the base still gets the
        // message and logs it.
        if (message == 23) {
            member = *reinterpret_cast<const SMemberInfo*>(value1);
        }
        return WmTestWindow::SendMsg(sender, message, value1, value2, value3, value4);
    }

    int slot = 0;
    SMemberInfo member;
};

class FamSubChatWindow : public WmTestWindow, public ISubChatWindow {
public:
    using WmTestWindow::WmTestWindow;
    void SetNumber(int value) override { number = value; }
    int number = -1;
};

// Claims to belong to the mini party window in slot 4. That is the slot saved for member 2 in the
// rebuild test, which is why the rebuilt window is expected to receive the menu again.
class FamMenuWindow : public WmTestWindow, public IMenuWindow {
public:
    using WmTestWindow::WmTestWindow;
    int GetOwnerKind() const override { return kMiniPartyOwner; }
    int GetOwnerIndex() const override { return 4; }
};

// A browser that logs its closing and can run a step of the test from its service.
class FamBrowser : public IWebBrowser {
public:
    FamBrowser(std::vector<std::string>& log, std::uintptr_t handle, bool creates)
        : m_log(log)
        , m_handle(handle)
        , m_creates(creates)
    {
    }
    // Logged apart from Close, so a test can see whether a closed browser is freed at once or
    // later.
    ~FamBrowser() override { m_log.push_back("browser" + std::to_string(m_handle) + ":~"); }
    bool Create(int, int) override { return m_creates; }
    std::uintptr_t GetHandle() const override { return m_creates ? m_handle : 0; }
    bool IsActive() const override { return active; }
    std::intptr_t GetOwner() const override { return owner; }
    // The entry is written before the step runs, because the step may close this very browser; no
    // member is touched after it.
    void OnProcess() override
    {
        m_log.push_back("browser" + std::to_string(m_handle) + ":OnProcess");
        if (onProcess) {
            onProcess();
        }
    }
    void Close() override { m_log.push_back("browser" + std::to_string(m_handle) + ":Close"); }
    bool Navigate(std::string_view) override { return true; }
    void Show(bool) override { }
    void ShowAddressBar(bool) override { }
    void SetSize(int, int) override { }

    bool active = false;
    std::intptr_t owner = 0;
    std::function<void()> onProcess;

private:
    std::vector<std::string>& m_log;
    std::uintptr_t m_handle;
    bool m_creates;
};

// Puts doubles behind the manager's factories. The global lists are cleared on both sides, so a
// test neither inherits party members or saved slots nor leaves them behind.
class WmFamiliesTest : public WmFixture {
protected:
    WmFamiliesTest()
    {
        g_clientState.ClearPartyList();
        g_clientState.ClearWindowPosList();
        SWindowMgrHooks hooks;
        // The names count up in the order of making: party0 is the first window the manager makes
        // through this hook, as opposed to the slotN windows that AddMiniParty hands in.
        hooks.makeMiniPartyWnd = [this] { return new FamMiniPartyWindow(log, "party" + std::to_string(m_made++)); };
        hooks.makeBrowser = [this](EBrowserKind, std::intptr_t, int, int) -> std::unique_ptr<IWebBrowser> {
            // The failing case still answers an object, not null; the failure shows in Create and
            // in the handle 0.
            if (!browsersCreate) {
                return std::make_unique<FamBrowser>(log, 0, false);
            }
            // Handles start at 1, so browsers[0] has handle 1 and logs as browser1. The manager
            // owns the browser, and the raw pointer kept here dangles once the browser is freed.
            auto browser = std::make_unique<FamBrowser>(log, ++m_handles, true);
            browsers.push_back(browser.get());
            return browser;
        };
        mgr.SetHooks(hooks);
        // These lambdas capture nothing and find the log through s_famLog. It is set after them,
        // which is early enough as long as registering a class does not call its factory.
        mgr.RegisterWindowClass(130, { [](int) -> UIWindow* { return new FamSubChatWindow(*s_famLog, "subchat"); } });
        mgr.RegisterWindowClass(1, { [](int) -> UIWindow* { return new WmChatWindow(*s_famLog, "chat"); } });
        s_famLog = &log;
    }
    ~WmFamiliesTest() override
    {
        g_clientState.ClearPartyList();
        g_clientState.ClearWindowPosList();
        s_famLog = nullptr;
    }

    // The slot and the valid member are set before the window is handed over, because
    // AddMiniPartyWnd places it by its slot. The manager frees the window, so the returned pointer
    // is good only until a flush after its removal.
    FamMiniPartyWindow* AddMiniParty(int slot, int aid)
    {
        auto* window = new FamMiniPartyWindow(log, "slot" + std::to_string(slot));
        window->slot = slot;
        window->member.m_valid = 1;
        window->member.m_aid = aid;
        mgr.AddMiniPartyWnd(window);
        return window;
    }
    static SMemberInfo Member(int aid, const std::string& name)
    {
        SMemberInfo member;
        member.m_valid = 1;
        member.m_aid = aid;
        member.m_name = name;
        return member;
    }

    bool browsersCreate = true;
    std::vector<FamBrowser*> browsers;
    inline static std::vector<std::string>* s_famLog = nullptr;

private:
    int m_made = 0;
    std::uintptr_t m_handles = 0;
};

TEST_F(WmFamiliesTest, SubChatWindowsArePlacedKeptByNumberAndSurviveAMapChange)
{
    UIWindow* second = mgr.MakeSubChatWnd(2, -1, -1, 0, 0);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(dynamic_cast<FamSubChatWindow*>(second)->number, 2);
    EXPECT_EQ(second->GetX(), 120);
    EXPECT_EQ(second->GetY(), 140);
    EXPECT_EQ(second->GetWidth(), 300) << "width 0 takes the default";
    EXPECT_EQ(second->GetHeight(), 95);
    second->SetShow(0);
    EXPECT_EQ(mgr.MakeSubChatWnd(2, 5, 5, 100, 100), second) << "the same key answers the same window";
    EXPECT_EQ(second->IsShown(), 1);
    EXPECT_EQ(second->GetX(), 120) << "and only shows it";

    struct Case {
        int key, x, y, width, height;
        int wantX, wantY, wantWidth, wantHeight;
    };
    // In the first case x 900 is pulled back to 600, where a width of 200 ends at 800. The window
    // too large for the screen keeps its position but falls back to the default size of 300 x 95.
    const Case cases[] = {
        { 3, 900, 700, 200, 90, 600, 100, 200, 90 }, // beyond the screen
        { 4, 10, 20, 1000, 700, 10, 20, 300, 95 }, // larger than the screen
        { INT_MAX, -1, -1, 200, 90, 600, 100, 200, 90 }, // a saved key far too large
    };
    for (const Case& c : cases) {
        UIWindow* window = mgr.MakeSubChatWnd(c.key, c.x, c.y, c.width, c.height);
        ASSERT_NE(window, nullptr) << c.key;
        EXPECT_EQ((SWindowRect { window->GetX(), window->GetY(), window->GetWidth(), window->GetHeight() }),
            (SWindowRect { c.wantX, c.wantY, c.wantWidth, c.wantHeight }))
            << c.key;
    }

    mgr.MakeWindow(1);
    mgr.MakeWindow(8);
    mgr.RemoveWindowsKeepChat();
    EXPECT_EQ(mgr.Windows().size(), 5u) << "the chat window and four sub chat windows stay";
    EXPECT_EQ(mgr.GetSubChatWnd(2), second);

    // The key is forgotten at once, while the window itself waits in the queue for the next frame.
    mgr.RemoveSubChatWnd(2);
    EXPECT_EQ(mgr.GetSubChatWnd(2), nullptr);
    EXPECT_EQ(mgr.PendingDeleteCount(), 1u);
    mgr.OnProcess(SMouseFrame {});
    EXPECT_TRUE(Destroyed("subchat"));
    EXPECT_EQ(mgr.Windows().size(), 4u);

    mgr.RemoveAllWindows();
    EXPECT_EQ(mgr.GetSubChatWnd(3), nullptr);
}

// Slots run down a column before the next one starts. With 10 rows, slot 12 is column 12 / 10 = 1
// and row 2; with a single row, slots 2 and 3 are columns 2 and 3. The expected x values for
// columns 1 to 3, 174, 328 and 482, are 154 apart. With the menu icon the grid starts at its lower
// edge, 225 + 197 = 422. Too little height still leaves one row.
TEST_F(WmFamiliesTest, MiniPartyGrid)
{
    struct Case {
        const char* name;
        int width, height;
        bool menuIcon; // id 307 at y 225, 197 high
        int slot;
        int wantRows, wantX, wantY;
    };
    const Case cases[] = {
        { "1024 x 768", 1024, 768, false, 12, 10, 174, 310 },
        { "800 x 600", 800, 600, false, 9, 7, 174, 260 },
        { "menu icon", 800, 600, true, 3, 1, 482, 422 },
        { "no room for a row", 800, 100, false, 2, 1, 328, 30 },
    };
    Register({ 307 });
    for (const Case& c : cases) {
        mgr.SetScreenSize(c.width, c.height);
        if (c.menuIcon) {
            ASSERT_NE(mgr.MakeWindow(307), nullptr);
        }
        UIWindow* window = AddMiniParty(c.slot, 1);
        EXPECT_EQ(mgr.MiniPartyRows(), c.wantRows) << c.name;
        EXPECT_EQ(window->GetX(), c.wantX) << c.name;
        EXPECT_EQ(window->GetY(), c.wantY) << c.name;
        mgr.RemoveAllWindows();
        EXPECT_TRUE(mgr.MiniPartyWnds().empty()) << c.name;
    }
}

// The lowest gap counts: slots 0, 1 and 3 taken give 2, and 0, 1 and 2 taken give 3. Moving the
// third window to slot 1000000 makes 2 the lowest gap again.
TEST_F(WmFamiliesTest, FreeSlotAndLookUps)
{
    UIWindow* first = AddMiniParty(0, 10);
    EXPECT_EQ(mgr.GetWindow(301), first) << "the id of the mini party windows gives the first";
    AddMiniParty(1, 11);
    UIWindow* third = AddMiniParty(3, 13);
    EXPECT_EQ(mgr.FindFreeMiniPartySlot(), 2);
    dynamic_cast<FamMiniPartyWindow*>(third)->slot = 2;
    EXPECT_EQ(mgr.FindFreeMiniPartySlot(), 3);
    dynamic_cast<FamMiniPartyWindow*>(third)->slot = 1000000;
    EXPECT_EQ(mgr.FindFreeMiniPartySlot(), 2) << "a saved slot far off the grid";
    mgr.LayoutMiniPartyWnds();

    EXPECT_EQ(mgr.FindMiniPartyWndBySlot(1000000), third);
    EXPECT_EQ(mgr.FindMiniPartyWndByAid(13), third);
    EXPECT_TRUE(mgr.HasMiniPartyWnd(11));
    EXPECT_FALSE(mgr.HasMiniPartyWnd(99));
    const std::size_t from = log.size();
    mgr.NotifyListedWnds(13, 5, 6);
    // The window still logs as slot3, the name it got when it was made, although its slot field
    // has changed since.
    EXPECT_EQ(Entries("slot3:SendMsg", from), (std::vector<std::string> { "slot3:SendMsg(6,34)" }));

    // A mini party window never enters the snap map.
    g_clientState.m_cmdWindow = 1;
    mgr.UpdateSnapRect(third);
    EXPECT_EQ(mgr.FindSnapRect(third), nullptr);
    // The destructor of WmFamiliesTest clears only the two lists, so this global is put back by
    // hand.
    g_clientState.m_cmdWindow = 0;
}

// Makes slot 2 free for member 70. The window in 2 moves to 3 and the one in 3 to 4; slot 4 was
// empty, so the chain ends there and the window in 5 stays. Saved entries follow: that of 20 goes
// from 2 to 3, and that of 70 takes the new slot 2.
TEST_F(WmFamiliesTest, ShiftMakesRoomUpTheChainAndUpdatesSavedEntries)
{
    FamMiniPartyWindow* atTwo = AddMiniParty(2, 20);
    FamMiniPartyWindow* atThree = AddMiniParty(3, 30);
    FamMiniPartyWindow* atFive = AddMiniParty(5, 50);
    FamMiniPartyWindow* dropped = AddMiniParty(0, 70);
    g_clientState.AddWindowPos(20, 2);
    g_clientState.AddWindowPos(70, 0);
    int outSlot = -1;
    mgr.ShiftMiniPartySlots(70, outSlot, 2);
    EXPECT_EQ(outSlot, 2);
    EXPECT_EQ(atTwo->slot, 3);
    EXPECT_EQ(atThree->slot, 4);
    EXPECT_EQ(atFive->slot, 5);
    EXPECT_EQ(dropped->slot, 0) << "the caller places the dropped window";
    EXPECT_EQ(g_clientState.FindWindowPos(20).m_value, 3);
    EXPECT_EQ(g_clientState.FindWindowPos(70).m_value, 2);
    EXPECT_EQ(g_clientState.FindWindowPos(30).m_valid, 0) << "only existing entries change";
}

// Of the members 1, 2 and 3 only 2 has a saved slot, and the entry for 99 has no member. The
// rebuild therefore ends with one window, drops the entry for 99 and queues the window that member
// 1 had before.
TEST_F(WmFamiliesTest, RebuildKeepsSavedMembersOnlyAndReattachesTheMenu)
{
    for (auto [aid, name] : { std::pair { 1, "Ann" }, { 2, "Bob" }, { 3, "Cid" } }) {
        SMemberInfo member = Member(aid, name);
        g_clientState.AddPartyMember(member);
    }
    g_clientState.AddWindowPos(2, 4);
    g_clientState.AddWindowPos(99, 1); // a member who left
    mgr.RegisterWindowClass(18, { [](int) -> UIWindow* { return new FamMenuWindow(*s_famLog, "menu"); } });
    UIWindow* menu = mgr.MakeWindow(18);
    ASSERT_NE(menu, nullptr);
    UIWindow* old = AddMiniParty(0, 1);

    mgr.RebuildMiniPartyWnds();
    ASSERT_EQ(mgr.MiniPartyWnds().size(), 1u);
    auto* rebuilt = dynamic_cast<FamMiniPartyWindow*>(mgr.MiniPartyWnds()[0]);
    EXPECT_EQ(rebuilt->slot, 4);
    EXPECT_EQ(rebuilt->member.m_name, "Bob") << "message 23 carried the member";
    const std::vector<std::string> sent = Entries("party0:SendMsg");
    ASSERT_EQ(sent.size(), 2u);
    // Only the start is compared, since the value after 23 is an address that can differ from run
    // to run.
    EXPECT_EQ(sent[0].rfind("party0:SendMsg(23,", 0), 0u);
    EXPECT_EQ(sent[1], "party0:SendMsg(49,0)") << "the menu is re-attached";
    EXPECT_EQ(mgr.Windows().back(), menu);
    EXPECT_EQ(g_clientState.FindWindowPos(2).m_value, 4);
    EXPECT_EQ(g_clientState.FindWindowPos(99).m_valid, 0);
    EXPECT_EQ(mgr.PendingDeleteCount(), 1u) << "the old window waits for the flush";
    mgr.OnProcess(SMouseFrame {});
    EXPECT_EQ(std::ranges::find(mgr.Windows(), old), mgr.Windows().end()) << "the old window was freed";

    // A removal request takes the member's window away at the next frame and forgets its slot.
    mgr.RequestMiniPartyRemoval(2);
    mgr.OnProcess(SMouseFrame {});
    EXPECT_TRUE(mgr.MiniPartyWnds().empty());
    EXPECT_EQ(g_clientState.FindWindowPos(2).m_valid, 0);
}

// A party list of 1,310 members (one packet at its longest) made a window per member and laid
// the whole grid out after each, every move snapping against every window. The party keeps its
// bound, each window is placed once, and the next list keeps the windows of the members it
// names again and lets the others go.
TEST_F(WmFamiliesTest, PartyListsMakeOneWindowPerMemberLaidOutOnce)
{
    for (int aid = 1; aid <= 1310; ++aid) {
        SMemberInfo member = Member(aid, "m" + std::to_string(aid));
        g_clientState.AddPartyMember(member);
    }
    ASSERT_EQ(g_clientState.GetPartyMemberCount(), int(kMaxPartyMembers));
    g_clientState.AddWindowPos(2, 5);
    mgr.MakeSavedMiniPartyWnds();
    ASSERT_EQ(mgr.MiniPartyWnds().size(), kMaxPartyMembers);
    // Windows are made in the order of the members, so party1 and index 1 both mean member 2. Its
    // saved slot 5 must be honoured without costing a second move.
    EXPECT_EQ(Entries("party1:Move").size(), 1u);
    EXPECT_EQ(std::size_t(std::ranges::count_if(
                  log, [](const std::string& entry) { return entry.find(":Move(") != std::string::npos; })),
        kMaxPartyMembers)
        << "one move per window";
    EXPECT_EQ(dynamic_cast<FamMiniPartyWindow*>(mgr.MiniPartyWnds()[1])->slot, 5) << "the saved slot";

    log.clear();
    g_clientState.ClearPartyList();
    // 2 and 3 are named again and keep their windows, while 9999 is new. All but two of the old
    // windows are therefore queued, and three windows are left after the flush.
    for (const int aid : { 2, 3, 9999 }) {
        SMemberInfo member = Member(aid, "again" + std::to_string(aid));
        g_clientState.AddPartyMember(member);
    }
    mgr.MakeSavedMiniPartyWnds();
    ASSERT_EQ(mgr.MiniPartyWnds().size(), 3u);
    EXPECT_EQ(dynamic_cast<FamMiniPartyWindow*>(mgr.MiniPartyWnds()[0])->member.m_name, "again2")
        << "the kept window shows the new record";
    EXPECT_EQ(dynamic_cast<FamMiniPartyWindow*>(mgr.MiniPartyWnds()[2])->member.m_aid, 9999);
    EXPECT_EQ(mgr.PendingDeleteCount(), kMaxPartyMembers - 2) << "the others wait for the flush";
    mgr.OnProcess(SMouseFrame {});
    EXPECT_EQ(mgr.Windows().size(), 3u);
}

// Under a modal box nothing queued is freed, and every party list of new members queued the
// whole party's windows and made as many: a server sending lists without end grew the windows
// without end. While the windows of one list wait, the next lists wait for the box to go; the
// last one is shown then.
TEST_F(WmFamiliesTest, UnderAModalBoxPartyListsWaitWhileTheWindowsOfOneWait)
{
    // Lists a full party with consecutive ids. The calls start 100 apart, so the lists share no
    // member and no window can be kept, as long as kMaxPartyMembers is at most 100.
    const auto listParty = [this](int firstAid) {
        g_clientState.ClearPartyList();
        for (int aid = firstAid; aid < firstAid + int(kMaxPartyMembers); ++aid) {
            SMemberInfo member = Member(aid, "m" + std::to_string(aid));
            g_clientState.AddPartyMember(member);
        }
        mgr.MakeSavedMiniPartyWnds();
    };
    const auto firstShown = [this] { return dynamic_cast<FamMiniPartyWindow*>(mgr.MiniPartyWnds()[0])->member.m_aid; };
    mgr.SetModalWindow(Add("box"));
    listParty(100);
    listParty(200);
    // The windows of list 100 wait in the queue and those of list 200 are shown. With the box that
    // makes 1 + 2 * kMaxPartyMembers windows, a count the next two lists must not raise.
    EXPECT_EQ(mgr.PendingDeleteCount(), kMaxPartyMembers);
    listParty(300);
    listParty(400);
    EXPECT_EQ(mgr.PendingDeleteCount(), kMaxPartyMembers) << "no further window is queued";
    EXPECT_EQ(mgr.Windows().size(), 1 + 2 * kMaxPartyMembers);
    EXPECT_EQ(firstShown(), 200);
    mgr.OnProcess(SMouseFrame {});
    EXPECT_EQ(firstShown(), 200) << "still under the box";

    mgr.SetModalWindow(nullptr);
    // This frame, the first without the box, brings up list 400; list 300 was replaced while it
    // waited and gets no windows. The total is checked only after one more frame, when the windows
    // of list 200 are gone too.
    mgr.OnProcess(SMouseFrame {});
    ASSERT_EQ(mgr.MiniPartyWnds().size(), kMaxPartyMembers);
    EXPECT_EQ(firstShown(), 400) << "the last list, once the box went";
    mgr.OnProcess(SMouseFrame {});
    EXPECT_EQ(mgr.Windows().size(), 1 + kMaxPartyMembers);
}

// Whether a drag is running depends on the window's member, not just on a dragged window being
// set. The second window has no valid member, so EndMiniPartyDrag leaves it in place, while
// DeleteDraggedMiniPartyWnd takes it away regardless. The frame at the end frees all three
// windows.
TEST_F(WmFamiliesTest, DraggedMiniPartyWindow)
{
    auto* first = new FamMiniPartyWindow(log, "drag1");
    first->member = Member(5, "Eve");
    mgr.SetDragMiniPartyWnd(first);
    EXPECT_TRUE(mgr.IsTopLevel(first));
    EXPECT_EQ(first->TargetAlpha(), 128u);
    EXPECT_TRUE(mgr.IsMiniPartyDragging());
    mgr.MoveDragMiniPartyWnd(100, 50);
    EXPECT_EQ(first->GetX(), 93);
    EXPECT_EQ(first->GetY(), 41);

    auto* second = new FamMiniPartyWindow(log, "drag2");
    mgr.SetDragMiniPartyWnd(second);
    EXPECT_EQ(mgr.PendingDeleteCount(), 1u) << "the earlier dragged window is queued";
    EXPECT_FALSE(mgr.IsMiniPartyDragging()) << "no valid member";
    mgr.EndMiniPartyDrag();
    EXPECT_EQ(mgr.GetDragMiniPartyWnd(), second) << "ending needs a valid member";
    mgr.DeleteDraggedMiniPartyWnd();
    EXPECT_EQ(mgr.GetDragMiniPartyWnd(), nullptr);

    auto* third = new FamMiniPartyWindow(log, "drag3");
    third->member = Member(6, "Fay");
    mgr.SetDragMiniPartyWnd(third);
    mgr.EndMiniPartyDrag();
    EXPECT_EQ(third->GetState(), 1);
    EXPECT_EQ(mgr.GetDragMiniPartyWnd(), nullptr);
    mgr.OnProcess(SMouseFrame {});
    EXPECT_TRUE(Destroyed("drag1"));
    EXPECT_TRUE(Destroyed("drag2"));
    EXPECT_TRUE(Destroyed("drag3"));
}

// Keeps a message table alive for the length of a test, for the case that compares a message line
// in the chat window.
class WmFamiliesMessagesTest : public WmFamiliesTest {
private:
    WmMessageTable m_messages;
};

TEST_F(WmFamiliesMessagesTest, BrowsersAreLimitedToFive)
{
    mgr.MakeWindow(1);
    for (int i = 0; i < 5; ++i) {
        ASSERT_NE(mgr.OpenBrowser(200, 100), nullptr) << i;
    }
    auto* chat = dynamic_cast<WmChatWindow*>(mgr.GetWindow(1));
    // Hidden first, so that the refusal of a sixth browser can be seen to show the window again.
    chat->SetShow(0);
    EXPECT_EQ(mgr.OpenBrowser(200, 100), nullptr);
    EXPECT_EQ(chat->IsShown(), 1) << "the chat window comes forward";
    ASSERT_EQ(chat->lines.size(), 1u);
    EXPECT_EQ(chat->lines[0], "m1578|255");
    mgr.RemoveBrowserWnd(browsers[0]->GetHandle());
    EXPECT_EQ(mgr.BrowserCount(), 4u);
    EXPECT_NE(mgr.OpenBrowser(200, 100), nullptr);

    browsers[2]->owner = 77;
    EXPECT_EQ(mgr.FindBrowserByOwner(77), browsers[2]);
    EXPECT_EQ(mgr.GetBrowser(browsers[3]->GetHandle()), browsers[3]);
    EXPECT_FALSE(mgr.AddBrowser(browsers[3]->GetHandle(), std::make_unique<FamBrowser>(log, 900, true)));
    EXPECT_FALSE(mgr.AddBrowser(900, nullptr));

    browsersCreate = false;
    // One place is freed first, so the null below comes from the failed creation and not from the
    // limit of five.
    mgr.RemoveBrowserWnd(browsers[1]->GetHandle());
    EXPECT_EQ(mgr.OpenBrowser(200, 100), nullptr) << "a browser that cannot be made is not entered";
    EXPECT_EQ(mgr.BrowserCount(), 4u);
    mgr.RemoveAllWindows();
    EXPECT_EQ(mgr.BrowserCount(), 0u);
}

TEST_F(WmFamiliesTest, DedicatedBrowserAndCloseRequests)
{
    IWebBrowser* main = mgr.OpenMainBrowser(300, 200);
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(mgr.OpenMainBrowser(1, 1), main);
    EXPECT_EQ(mgr.GetBrowser(main->GetHandle()), main);
    // The request takes effect in OnProcess. The destructor entry checked afterwards shows that
    // the browser was freed and not just dropped from the count.
    mgr.RequestBrowserClose(main->GetHandle());
    mgr.RequestBrowserClose(12345); // unknown: nothing
    mgr.OnProcess(SMouseFrame {});
    EXPECT_EQ(mgr.BrowserCount(), 0u);
    EXPECT_TRUE(std::find(log.begin(), log.end(), "browser1:~") != log.end());

    // A dedicated browser that never entered the map is still closed by its handle.
    ASSERT_TRUE(mgr.AddBrowser(50, std::make_unique<FamBrowser>(log, 50, true)));
    mgr.RemoveBrowserWnd(50);
    browsersCreate = false;
    // The main browser is answered even when its creation fails, unlike one from OpenBrowser. It
    // is not counted and its handle is 0, yet RemoveBrowserWnd still closes it.
    IWebBrowser* outside = mgr.OpenMainBrowser(300, 200);
    ASSERT_NE(outside, nullptr);
    EXPECT_EQ(mgr.BrowserCount(), 0u);
    mgr.RemoveBrowserWnd(outside->GetHandle());
    EXPECT_TRUE(std::find(log.begin(), log.end(), "browser0:Close") != log.end());
}

TEST_F(WmFamiliesTest, BrowsersClosingFromTheirOwnServiceAndActiveBrowsers)
{
    IWebBrowser* first = mgr.OpenBrowser(10, 10);
    IWebBrowser* second = mgr.OpenBrowser(10, 10);
    IWebBrowser* third = mgr.OpenBrowser(10, 10);
    ASSERT_TRUE(first && second && third);
    // The first closes itself and the third while its service runs: the second still runs.
    browsers[0]->onProcess = [this] {
        // The running lambda belongs to browser 1, so that browser must outlive its own service:
        // the expected log has browser1:~ only after the step ended. Browser 3 is not being
        // served, so it is freed at once and must not be served afterwards.
        mgr.RemoveBrowserWnd(browsers[0]->GetHandle());
        mgr.RemoveBrowserWnd(browsers[2]->GetHandle());
        log.push_back("after close");
    };
    const std::size_t from = log.size();
    mgr.ProcessWindows();
    EXPECT_EQ(std::vector<std::string>(log.begin() + std::ptrdiff_t(from), log.end()),
        (std::vector<std::string> { "browser1:OnProcess", "browser1:Close", "browser3:Close", "browser3:~",
            "after close", "browser1:~", "browser2:OnProcess" }));

    // One browser closes all: the loop stops.
    browsers[1]->onProcess = [this] { mgr.CloseAllBrowsers(); };
    // Only browser 2 is left, and it closes all browsers, itself included, from its own service.
    // The loop must end without stepping on from the removed entry.
    mgr.ProcessWindows();
    EXPECT_EQ(mgr.BrowserCount(), 0u);

    // With no browser open this mouse position answers 0, so the 1 expected below comes from the
    // active browser.
    EXPECT_EQ(mgr.OnProcess(SMouseFrame { 700, 500 }), 0);
    mgr.OpenBrowser(10, 10);
    browsers.back()->active = true;
    EXPECT_TRUE(mgr.IsBrowserActive());
    EXPECT_EQ(mgr.OnProcess(SMouseFrame { 700, 500 }), 1) << "an active browser holds the mouse";
}

// The position is compared with the number of names, and a position equal to that number is the
// end. With two names and position 2, a third name moves it to 3, while position 0 stays when Bob
// is added. A name already in the list is not entered twice.
TEST_F(WmFamiliesTest, WhisperNames)
{
    auto* chat = dynamic_cast<WmChatWindow*>(mgr.MakeWindow(1));
    ASSERT_NE(chat, nullptr);
    mgr.AddWhisperName("Ann");
    mgr.AddWhisperName("Ann");
    EXPECT_EQ(chat->names, (std::vector<std::string> { "Ann" }));
    EXPECT_EQ(chat->position, 1) << "a position at the end follows it";
    chat->position = 0;
    mgr.AddWhisperName("Bob");
    EXPECT_EQ(chat->position, 0) << "an earlier position stays";
    chat->position = 2;
    mgr.AddWhisperName("Cid");
    EXPECT_EQ(chat->position, 3);
}

} // namespace
