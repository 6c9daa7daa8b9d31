// The friend and party list window: its layout and scrolling, the member actions and their
// boxes, the LockMouse switch, the menus, the party rows with their gauges, and dragging a row
// out into a mini party window.
#include "appbase/clientinfo.h"
#include "childwindow.h"
#include "gamedata/playernamedictionary.h"
#include "interfacepictures.h"
#include "socialfixture.h"
#include "state/clientstate.h"
#include "ui/controls/uibitmapbutton.h"
#include "ui/controls/uipcgage.h"
#include "ui/controls/uistatictext.h"
#include "windows/social/partymemberactions.h"
#include "windows/social/uijobiconbutton.h"
#include "windows/social/uiminipartywnd.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <span>
#include <vector>

namespace {

using MessengerTest = SocialFixture;

// Exercises the friend and party list window by sending it the messages its buttons, menus and
// scroll bar would send, and reads the effects from recorded mode messages, message boxes and
// drawings. Members go into the global client state before the window is opened, and message 23
// makes an open window take up later changes. An action works on the hovered row of the current
// tab, so the tests choose the tab first and hover second. Mini party windows belong to the window
// manager, and their slots are also kept in the client state by account.
std::vector<std::string> Texts(std::initializer_list<int> ids)
{
    std::vector<std::string> texts;
    for (const int id : ids) {
        texts.emplace_back(GetMsgString(id));
    }
    return texts;
}

// Reduces the menu items to text and command, so that a whole menu, order included, can be
// compared with one equality.
std::vector<std::pair<std::string, int>> Entries(const std::vector<SMenuItem>& items)
{
    std::vector<std::pair<std::string, int>> entries;
    for (const SMenuItem& item : items) {
        entries.emplace_back(item.text, item.command);
    }
    return entries;
}

TEST_F(MessengerTest, TitlesSizesRowsAndScrolling)
{
    for (const auto& name : { "Ann", "Bob", "Cid" }) {
        // The first letter's character code serves as the account number: 65, 66 and 67, three
        // different ones.
        AddFriend(Member(int(name[0]), name));
    }
    RecordingMessengerWnd& window = Open(UIMessengerGroupWnd::kFriendTab);
    EXPECT_EQ(window.Title()->GetFullText(), "m102(3/40)");

    // A request of 13 friend rows is cut to twelve: 12 x 23 + 58.
    window.SendMsg(nullptr, 14, 7, 273, 13 * 23 + 58, 0);
    EXPECT_EQ(window.GetHeight(), 334);
    // The friend tab counts one row fewer than its height holds, (334 - 58) / 23 = 12.
    EXPECT_EQ(window.GetVisibleRows(), 11);
    EXPECT_FALSE(window.NeedsScroll()) << "3 friends in 11 rows";
    // The list fits, so the wheel must not move it.
    window.OnWheel(-120);
    EXPECT_EQ(window.GetFirstRow(), 0);

    for (const int service : { 10, 12, 15, 18 }) {
        SCOPED_TRACE(service);
        // These service types count rows without the one held back, so the same height now gives
        // 12 instead of 11. The client info is global and handed out as const, hence the cast and
        // the reset to 0 after the loop.
        const_cast<SClientInfo&>(GetClientInfo()).serviceType = service;
        window.SendMsg(nullptr, 14, 7, 273, 334, 0);
        EXPECT_EQ(window.GetVisibleRows(), (334 - 58) / 23) << "the party formula on the friend tab";
    }
    const_cast<SClientInfo&>(GetClientInfo()).serviceType = 0;

    // The party tab: the party's name in the title, or the tab's text alone.
    g_clientState.m_partyName = "Party";
    // The value carried by the tab button is the tab number plus one: 2 is the party tab, 1 the
    // friend tab.
    window.SendMsg(nullptr, 6, UIMessengerGroupWnd::kTabButton, 2, 0, 0);
    EXPECT_EQ(window.Title()->GetFullText(), "m103(Party)");
    g_clientState.m_partyName.clear();
    window.SendMsg(nullptr, 23, 0, 0, 0, 0);
    EXPECT_EQ(window.Title()->GetFullText(), "m103");

    // The minimise and maximise buttons switch the view mode.
    window.SendMsg(nullptr, 6, UIFrameWnd::kMiniButtonId, 0, 0, 0);
    EXPECT_EQ(window.GetViewMode(), 1);
    EXPECT_EQ(window.GetWidth(), 243);
    EXPECT_GE(window.GetHeight(), 179);
    window.SendMsg(nullptr, 6, UIMessengerGroupWnd::kMaximizeButton, 0, 0, 0);
    EXPECT_EQ(window.GetViewMode(), 0);
    EXPECT_EQ(window.GetWidth(), 273);
    // The maximise button sets this view mode's own size. The 334 asked for earlier does not come
    // back.
    EXPECT_EQ(window.GetHeight(), 326);
}

// With the game's pictures of the maximise button, the button has its picture before the
// pointer is over it.
TEST_F(MessengerTest, TheMaximiseButtonShowsTheGamesPictures)
{
    // The pictures have to be written before the window is opened, since the button is expected to
    // have its picture from the start.
    const InterfacePictures pictures;
    for (const char* state : { "out", "over", "press" }) {
        pictures.Write(std::string("renewalparty/btn_titlebar_maximum_") + state + ".bmp", 12, 12);
    }
    RecordingMessengerWnd& window = Open(UIMessengerGroupWnd::kPartyTab);
    const auto* maximize = ChildWithId<UIBitmapButton>(window, UIMessengerGroupWnd::kMaximizeButton);
    ASSERT_NE(maximize, nullptr);
    EXPECT_EQ(maximize->GetBitmapName(UIBitmapButton::kNormal),
        "유저인터페이스\\renewalparty\\btn_titlebar_maximum_out.bmp");
    // The width comes from the written picture, which is 12 by 12.
    EXPECT_EQ(maximize->GetWidth(), 12);
}

TEST_F(MessengerTest, ScrollingMovesByWheelStepsAndPages)
{
    // Accounts 10 to 39 make 30 members. With ten visible rows the last possible first row is 20.
    for (int aid = 10; aid < 40; ++aid) {
        AddPartyMember(Member(aid, "P" + std::to_string(aid)));
    }
    RecordingMessengerWnd& window = Open();
    // Ten rows of 34 pixels: the wheel moves three rows, a page nine, and the answer is the
    // number of rows actually moved.
    window.SendMsg(nullptr, 14, 7, 273, 10 * 34 + 58, 0);
    ASSERT_EQ(window.GetVisibleRows(), 10);
    ASSERT_TRUE(window.NeedsScroll());
    window.OnWheel(-120);
    EXPECT_EQ(window.GetFirstRow(), 3);
    // A page is one row less than the visible ten, so that one row stays in view: 3 + 9 = 12.
    EXPECT_EQ(window.SendMsg(nullptr, 10, 0, 0, 0, 0), 9);
    // From row 12 just 8 of the 100 rows are left before the end at 20, and the answer reports
    // those 8.
    EXPECT_EQ(window.SendMsg(nullptr, 7, 100, 0, 0, 0), 30 - 10 - 12) << "clamped to the last page";
    EXPECT_EQ(window.SendMsg(nullptr, 9, 0, 0, 0, 0), -9);
    // The page up went from 20 to 11, and the wheel takes three more, which gives 8.
    window.OnWheel(120);
    EXPECT_EQ(window.GetFirstRow(), 20 - 9 - 3);
    // View mode 1: the least height holds four rows of 27 pixels; the wheel still moves three.
    window.SendMsg(nullptr, 6, UIFrameWnd::kMiniButtonId, 0, 0, 0);
    // (179 - 58) / 27 is 121 / 27, which rounds down to 4 rows.
    EXPECT_EQ(window.GetVisibleRows(), (179 - 58) / 27);
}

TEST_F(MessengerTest, ASavedViewModeOtherThanZeroOrOneOpensInViewModeZero)
{
    for (const int saved : { 2, -5, 1 }) {
        SCOPED_TRACE(saved);
        auto window = CreateInfoWindow<UIMessengerGroupWnd>(273, 326);
        // The third of the extra values is the saved view mode; 0 and 1 are the two that exist.
        SPlacementRecord record { 300, 200, 273, 326, { 0, 1, saved } };
        window->SendMsg(nullptr, 34, reinterpret_cast<std::intptr_t>(&record), 0, 0, 0);
        EXPECT_EQ(window->GetViewMode(), saved == 1 ? 1 : 0);
        EXPECT_EQ(window->GetWidth(), saved == 1 ? 243 : 273);
        window->StoreInfo();
        // The window writes back into the record it was given. A saved 2 or -5 is stored as 0, so
        // the bad value does not survive the next save.
        EXPECT_EQ(record.more[2], saved == 1 ? 1 : 0);
    }
}

TEST_F(MessengerTest, MemberActionsAskFirstAndActOnlyOnYes)
{
    g_clientState.m_isPartyLeader = 1;
    AddPartyMember(Member(kOwnAid, "Me", 0));
    AddPartyMember(Member(2, "Bob"));
    AddPartyMember(Member(3, "Cid", 1, 1));
    AddFriend(Member(4, "Dan"));
    RecordingMessengerWnd& window = Open();
    struct SCase {
        const char* name;
        int tab;
        int row;
        int button; // or the menu entry when `menu` is set
        bool menu;
        // The boxes take their answers from this queue. 170 is yes and 171 is no; the quit cases
        // use 168 or an empty queue, and both must send nothing.
        std::deque<int> answers;
        std::vector<SSocialModeMsg> sent;
        std::vector<std::string> shownBoxes;
    };
    // A button's meaning depends on the tab: 218 expels on the party tab and deletes on the friend
    // tab. Cases without a box are turned down before any question, such as expelling oneself or
    // handing the leadership to the offline Cid.
    const SCase cases[] = {
        { "expel yes", 1, 1, 218, false, { 170 }, { { 62, 0, 0, "Bob" } }, Texts({ 363 }) },
        { "expel no", 1, 1, 218, false, { 171 }, {}, Texts({ 363 }) },
        { "expel on quit", 1, 1, 218, false, {}, {}, Texts({ 363 }) },
        { "expel the own row", 1, 0, 218, false, { 170 }, {}, {} },
        { "leave yes", 1, 0, 219, false, { 170 }, { { 61, 0, 0, "" } }, Texts({ 357 }) },
        { "leave from another row", 1, 1, 219, false, { 170 }, {}, {} },
        { "delete friend yes", 0, 0, 218, false, { 170 }, { { 176, 4, 1004, "" } }, Texts({ 356 }) },
        { "delete friend no", 0, 0, 218, false, { 171 }, {}, Texts({ 356 }) },
        { "delete friend on quit", 0, 0, 218, false, { 168 }, {}, Texts({ 356 }) },
        { "leadership offline", 1, 2, kMenuLeadership, true, {}, {}, {} },
        { "leadership yes", 1, 1, kMenuLeadership, true, { 170 }, { { 260, 2, 0, "" } }, Texts({ 1533 }) },
        { "name request", 1, 1, kMenuNameRequest, true, {}, { { 266, 0, 0, "Bob" } }, {} },
        { "invite", 0, 0, kMenuInvite, true, {}, { { 59, 0, 0, "Dan" } }, {} },
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        window.SendMsg(nullptr, 6, UIMessengerGroupWnd::kTabButton, c.tab + 1, 0, 0);
        // Hovering comes after the tab switch, because the row number is looked up in the list now
        // shown.
        Hover(window, c.row);
        // The records are emptied after the switch and the hover, so that just the action itself
        // is compared.
        modeMessages.clear();
        boxes.clear();
        answers = c.answers;
        if (c.menu) {
            window.SendMsg(nullptr, 49, 0, 0, 0, 0);
            const auto& items = window.GetMenuItems();
            // Message 48 takes the entry's place in the menu and not its command, so the place has
            // to be looked up. In a leader's friend menu, for example, command 5 stands at index
            // 3.
            const auto found = std::find_if(
                items.begin(), items.end(), [&](const SMenuItem& item) { return item.command == c.button; });
            ASSERT_NE(found, items.end());
            window.SendMsg(nullptr, 48, found - items.begin(), 0, 0, 0);
        } else {
            window.SendMsg(nullptr, 6, c.button, 0, 0, 0);
        }
        EXPECT_EQ(modeMessages, c.sent);
        EXPECT_EQ(boxes, c.shownBoxes);
    }
}

// The window manager and mode as the free actions see them.
class ActionHost final : public UIHost {
public:
    // Installing itself is part of construction and putting the window manager back is part of
    // destruction, so no pointer to this object stays behind as the host.
    ActionHost() { SetUIHost(this); }
    ~ActionHost() override { SetUIHost(g_WindowMgr); }
    int OpenWhisperWnd(std::string_view name, const char* label, const char* secondText) override
    {
        // A null text is written as a dash, which keeps it apart from an empty one.
        whispers.push_back(std::string(name) + "|" + (label ? label : "-") + "|" + (secondText ? secondText : "-"));
        return 1;
    }
    std::intptr_t SendMsg(int message, std::string_view text, std::uint32_t color, std::intptr_t value1,
        std::intptr_t) override
    {
        calls.push_back(std::to_string(message) + " " + std::string(text) + " " + std::to_string(color) + " "
            + std::to_string(value1));
        return 0;
    }
    std::vector<std::string> whispers;
    std::vector<std::string> calls;
};

TEST_F(MessengerTest, WhispersCarryTheTagAndTheNumberCode)
{
    AddFriend(Member(4, "Dan"));
    SClientStateHooks hooks = ClientStateHooks();
    // Gus is known through the guild hook alone, so his tag proves that guild members are looked
    // up there.
    hooks.guildMembers = [] { return std::vector<SGuildMember> { { "Gus", 6, 1006 } }; };
    SetClientStateHooks(hooks);
    ActionHost host;
    for (const auto& [member, tag] : std::initializer_list<std::pair<SMemberInfo, std::string>> {
             { Member(kOwnAid, "Me"), "" },
             { Member(4, "Dan"), "m102" },
             { Member(6, "Gus"), "GuildMember" },
             { Member(7, "Eve"), "-" },
         }) {
        SCOPED_TRACE(member.m_name);
        // Unnumbered tags come out as follows: a friend gets the friend tab's text, a guild member
        // the fixed word, and Eve, who is neither, a null label.
        host.whispers.clear();
        WhisperToMember(member);
        const std::vector<std::string> expected = tag.empty()
            ? std::vector<std::string> {}
            : std::vector<std::string> {
                  member.m_name + "|" + tag + "|"
                  + CClientState::MakeNumberCode(static_cast<std::uint32_t>(member.m_gid)) };
        EXPECT_EQ(host.whispers, expected);
    }
    // Cid is offline, so no handover goes out. What the host sees is message 3 with an empty text,
    // hence the two spaces, and then the refusal text in colour 255.
    HandOverLeadership(Member(3, "Cid", 1, 1));
    EXPECT_EQ(host.calls, (std::vector<std::string> { "3  0 0", "1 m1534 255 3" }));
    hooks.guildMembers = nullptr;
    SetClientStateHooks(hooks);
}

TEST_F(MessengerTest, MenuEntriesFollowTheTabTheRowAndTheLeadership)
{
    AddPartyMember(Member(kOwnAid, "Me", 0));
    AddPartyMember(Member(2, "Bob"));
    AddPartyMember(Member(3, "Cid", 1, 1));
    AddFriend(Member(4, "Dan"));
    AddFriend(Member(2, "Bob"));
    AddFriend(Member(5, "Eve", 1, 1));
    RecordingMessengerWnd& window = Open();
    using E = std::vector<std::pair<std::string, int>>;
    struct SCase {
        const char* name;
        int tab;
        int row;
        bool leader;
        E entries;
    };
    // The leadership adds commands 0 and 43 on another member's row. An offline row lacks the mini
    // party entries 60 and 61. A friend gets the invite entry just when the player leads, the
    // friend is online and is not yet in the party.
    const SCase cases[] = {
        { "own row", 1, 0, false, { { "m2808", 58 }, { "m96", 9 }, { "m3101", 60 }, { "m3102", 61 } } },
        { "other row", 1, 1, false, { { "m2808", 58 }, { "m360", 7 }, { "m3101", 60 }, { "m3102", 61 } } },
        { "other row as leader", 1, 1, true,
            { { "m2808", 58 }, { "m360", 7 }, { "m97", 0 }, { "m1532", 43 }, { "m3101", 60 }, { "m3102", 61 } } },
        { "offline row as leader", 1, 2, true, { { "m2808", 58 }, { "m360", 7 }, { "m97", 0 }, { "m1532", 43 } } },
        { "friend", 0, 0, false, { { "m360", 7 }, { "m2808", 58 }, { "m351", 19 } } },
        { "friend as leader", 0, 0, true, { { "m360", 7 }, { "m2808", 58 }, { "m351", 19 }, { "invite Dan", 5 } } },
        { "friend in the party", 0, 1, true, { { "m360", 7 }, { "m2808", 58 }, { "m351", 19 } } },
        { "offline friend", 0, 2, true, { { "m360", 7 }, { "m2808", 58 }, { "m351", 19 } } },
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The flag is set before the menu opens, because the entries are put together at that
        // moment.
        g_clientState.m_isPartyLeader = c.leader ? 1 : 0;
        window.SendMsg(nullptr, 6, UIMessengerGroupWnd::kTabButton, c.tab + 1, 0, 0);
        Hover(window, c.row);
        window.SendMsg(nullptr, 49, 0, 0, 0, 0);
        EXPECT_EQ(Entries(window.GetMenuItems()), c.entries);
    }
    // The menu got the texts and reports to window 34.
    InfoWndRecorder* menu = Recorders()[18];
    ASSERT_NE(menu, nullptr);
    EXPECT_NE(std::find(menu->messages.begin(), menu->messages.end(), InfoWndRecorder::SMessage { 83, 34, "" }),
        menu->messages.end());
}

TEST_F(MessengerTest, MenuEntriesOpenAndCloseMiniPartyWindowsAndRefuseNamelessMembers)
{
    SocialGameView view;
    AddPartyMember(Member(kOwnAid, "Me", 0));
    AddPartyMember(Member(2, "Bob"));
    AddFriend(Member(9, "x<NAMELESS>"));
    RecordingMessengerWnd& window = Open();
    // Opens the menu anew for each choice and picks the entry by its command. A failed ASSERT in
    // here leaves just the lambda, and the test goes on after the call.
    const auto choose = [&](int entry) {
        window.SendMsg(nullptr, 49, 0, 0, 0, 0);
        const auto& items = window.GetMenuItems();
        const auto found
            = std::find_if(items.begin(), items.end(), [&](const SMenuItem& item) { return item.command == entry; });
        ASSERT_NE(found, items.end());
        window.SendMsg(nullptr, 48, found - items.begin(), 0, 0, 0);
    };
    Hover(window, 1);
    choose(kMenuOpenMiniParty);
    // The second choice finds Bob's window already there and must neither add another nor move it
    // from slot 0.
    choose(kMenuOpenMiniParty);
    ASSERT_EQ(g_WindowMgr->MiniPartyWnds().size(), 1u) << "one window per account";
    EXPECT_EQ(g_clientState.FindWindowPos(2).m_value, 0);
    Hover(window, 0);
    choose(kMenuOpenMiniParty);
    // Bob holds slot 0, so the own window takes slot 1.
    EXPECT_EQ(g_clientState.FindWindowPos(kOwnAid).m_value, 1) << "the first free slot";
    Hover(window, 1);
    choose(kMenuCloseMiniParty);
    EXPECT_EQ(g_clientState.FindWindowPos(2).m_valid, 0);

    window.SendMsg(nullptr, 6, UIMessengerGroupWnd::kTabButton, 1, 0, 0);
    Hover(window, 0);
    modeMessages.clear();
    // The name still carries the nameless tag, so the request ends in box 3041 and no message with
    // that name goes out.
    choose(kMenuNameRequest);
    EXPECT_EQ(boxes, Texts({ 3041 }));
    EXPECT_TRUE(modeMessages.empty());
}

TEST_F(MessengerTest, LockMouseLeavesOnlyTabsSystemButtonsToggleAndTargeting)
{
    SocialGameView view;
    view.actors[2] = { 10, 20 };
    g_clientState.m_isPartyLeader = 1;
    AddPartyMember(Member(kOwnAid, "Me", 0));
    AddPartyMember(Member(2, "Bob"));
    RecordingMessengerWnd& window = Open();
    // The switch is set after the window is open, so the window has to look at it with each action
    // and not just when it is made.
    g_clientState.m_bLockMouse = 1;
    Hover(window, 1);
    // Yes answers are waiting, so an action that wrongly got as far as its box would also send its
    // message and be noticed.
    answers = { 170, 170, 170, 170 };
    for (const int button : { 214, 215, 216, 217, 218, 219, 428, 429, 430 }) {
        window.SendMsg(nullptr, 6, button, 0, 0, 0);
    }
    // Rows start at y 17 and are 34 high, so 17 + 34 + 5 lies in row 1, Bob's row.
    window.OnLBtnDblClk(10, 17 + 34 + 5);
    window.OnRBtnUp(10, 17 + 34 + 5);
    window.SendMsg(nullptr, 49, 0, 0, 0, 0);
    EXPECT_TRUE(boxes.empty());
    EXPECT_TRUE(modeMessages.empty());
    EXPECT_TRUE(window.GetMenuItems().empty());
    // Counting leaves the recorder map as it is, whereas the index operator would add entries for
    // windows that were never opened.
    EXPECT_EQ(Recorders().count(53) + Recorders().count(68) + Recorders().count(207) + Recorders().count(208), 0u);

    // The click passes Bob's account on as a target, but the part of the same press that begins a
    // drag has to stay off.
    window.OnLBtnDown(10, 17 + 34 + 5);
    EXPECT_EQ(view.targets, std::vector<int> { 2 }) << "a click still aims a waiting skill";
    EXPECT_TRUE(view.dragSources.empty());
    EXPECT_EQ(g_WindowMgr->GetDragMiniPartyWnd(), nullptr) << "no drag starts";

    window.SendMsg(nullptr, 6, UIMessengerGroupWnd::kTabButton, 1, 0, 0);
    EXPECT_EQ(window.GetTab(), UIMessengerGroupWnd::kFriendTab);
    window.SendMsg(nullptr, 6, UIFrameWnd::kMiniButtonId, 0, 0, 0);
    EXPECT_EQ(window.GetViewMode(), 1);
    window.SendMsg(nullptr, 6, UIMessengerGroupWnd::kMaximizeButton, 0, 0, 0);
    EXPECT_EQ(window.GetViewMode(), 0);
    // Face 5 is on screen while locked; pressing it clears the option and shows face 6.
    UIBitmapButton* face5 = window.BottomButton(5);
    UIBitmapButton* face6 = window.BottomButton(6);
    EXPECT_EQ(face5->GetX(), 135);
    window.SendMsg(face5, 6, UIMessengerGroupWnd::kLockToggleButton, 0, 0, 0);
    EXPECT_EQ(g_clientState.m_bLockMouse, 0);
    EXPECT_EQ(face6->GetX(), 135);
    EXPECT_LT(face5->GetX(), 0);
    window.SendMsg(nullptr, 6, UIFrameWnd::kCloseButtonId, 0, 0, 0);
    EXPECT_EQ(g_WindowMgr->GetWindow(34), nullptr) << "the close button still works";
}

TEST_F(MessengerTest, PartyRowsDrawTheirStateAndGauges)
{
    SocialGameView view;
    g_clientState.m_own = {};
    g_clientState.m_own.m_hp = 70;
    g_clientState.m_own.m_maxHp = 90;
    view.actors[kOwnAid] = { 1, 1 };
    view.actors[2] = { 30, 40 };
    SMemberInfo own = Member(kOwnAid, "Me", 0);
    SMemberInfo bob = Member(2, "Bob");
    // State 1 marks Bob as dead. It changes his job icon but not the icon for being online.
    bob.m_state = 1;
    AddPartyMember(own);
    AddPartyMember(bob);
    AddPartyMember(Member(3, "Cid", 1, 1));
    // The text colour is set on the first member of the list, the own row, before the window takes
    // its copy of the members.
    g_clientState.m_partyList.begin()->m_color = 0xFF0A3278;
    RecordingMessengerWnd& window = Open();
    ASSERT_EQ(window.GetMembers().size(), 3u);

    // Message 6 with 34 sets the member's gauge; the own row takes the client state's values.
    EXPECT_EQ(window.SendMsg(nullptr, 6, 34, 2, 11, 40), 1);
    EXPECT_EQ(window.Gauge(1)->GetHpGageValue(), 11);
    // The 5 and 6 sent for the own account are ignored, and the gauge shows 70 of 90 from the
    // client state.
    EXPECT_EQ(window.SendMsg(nullptr, 6, 34, kOwnAid, 5, 6), 1);
    EXPECT_EQ(window.Gauge(0)->GetHpGageValue(), 70);
    EXPECT_EQ(window.Gauge(0)->GetHpGageMax(), 90);
    for (int row : { 0, 1 }) {
        EXPECT_EQ(window.Gauge(row)->GetX(), 47);
        // The gauges repeat with the row height of 34, which puts them at y 42 and 76.
        EXPECT_EQ(window.Gauge(row)->GetY(), 34 * row + 42);
    }
    EXPECT_LT(window.Gauge(2)->GetX(), 0) << "an offline member's gauge is parked";
    // Without an actor the member is out of sight. The 12 sent next must not reach the gauge,
    // which keeps the 11 from before.
    view.actors.erase(2);
    window.SendMsg(nullptr, 6, 34, 2, 12, 40);
    EXPECT_EQ(window.Gauge(1)->GetHpGageValue(), 11) << "no actor: the values stay";
    EXPECT_LT(window.Gauge(1)->GetX(), 0) << "and the gauge is parked";
    view.actors[2] = { 30, 40 };

    view.ownDead = true;
    // The icon pictures are chosen when the rows are refreshed, so the death has to be set before
    // this message.
    window.SendMsg(nullptr, 23, 0, 0, 0, 0);
    EXPECT_EQ(window.JobIcon(0)->GetPicture(), PartyPicturePath("icon_jobs_7_die.bmp")) << "own character dead";
    EXPECT_EQ(window.JobIcon(1)->GetPicture(), PartyPicturePath("icon_jobs_7_die.bmp")) << "dead member";
    EXPECT_FALSE(window.JobIcon(1)->IsGrey());
    EXPECT_TRUE(window.JobIcon(2)->IsGrey());

    FakeTextBackend::Log().clear();
    window.pictures.clear();
    window.OnDraw();
    // The icon's top is 5 pixels into the first row, which begins at 17: 22, so the crown is drawn
    // at y 14.
    const int iconTop = 5 + 17;
    EXPECT_NE(std::find(window.pictures.begin(), window.pictures.end(),
                  RecordingMessengerWnd::SPicture { 7, iconTop - 8, PartyPicturePath("ico_partyCrown.bmp") }),
        window.pictures.end())
        << "the crown stands 8 pixels above the icon";
    const auto stateIcon = [&](int row) {
        // The state icon is placed by shares of the width and the row height, cut to whole pixels:
        // x is int(218.4) = 218 and y in row 0 is 17 + 22 = 39. Rounding up instead would miss the
        // expected picture.
        return RecordingMessengerWnd::SPicture { int(0.8f * 273), 34 * row + 17 + int(0.65f * 34), "" };
    };
    for (const auto& [row, name] : { std::pair { 0, "icon_party_me.bmp" }, std::pair { 1, "icon_party_on.bmp" },
             std::pair { 2, "icon_party_off.bmp" } }) {
        auto expected = stateIcon(row);
        expected.name = PartyPicturePath(name);
        EXPECT_NE(std::find(window.pictures.begin(), window.pictures.end(), expected), window.pictures.end()) << name;
    }
    const auto textColor = [](const std::string& text) {
        for (const STextCall& call : FakeTextBackend::Log()) {
            if (call.text == text) {
                return call.color;
            }
        }
        // A text that was not drawn gives a colour none of the checks expects, so a missing text
        // fails just like a wrong colour.
        return std::uint32_t(0xDEAD);
    };
    EXPECT_EQ(textColor("Me"), 0x78320Au) << "ARGB 0xFF0A3278 drawn as 0x00BBGGRR";
    EXPECT_EQ(textColor("Cid"), 0xA38A86u);
    EXPECT_EQ(textColor("Lv.50"), 0x493A37u);
    EXPECT_EQ(textColor("70/90"), 0u);
}

// The packet hook writes here. At namespace scope it needs no capture and still exists if the hook
// is called after the test body has ended.
std::vector<std::vector<std::uint8_t>> s_namePackets;

// In the game, a friend row takes its name from the name dictionary only when the dictionary
// holds one, and then also writes it into the friend record; a friend it does not know keeps
// the friend list's name on the row and in the record (a whisper from the menu goes there)
// while the dictionary asks the server for it.
TEST_F(MessengerTest, AFriendRowTakesOnlyANameTheDictionaryHolds)
{
    SocialGameView view;
    s_namePackets.clear();
    SGameDataHooks hooks = GameDataHooks();
    hooks.sendPacket = [](std::span<const std::uint8_t> bytes) { s_namePackets.emplace_back(bytes.begin(), bytes.end()); };
    SetGameDataHooks(hooks);
    // The dictionary has to exist before the first drawing, which is where the unknown name is
    // noticed and queued.
    ASSERT_TRUE(CPlayerNameDictionary::CreateInstance());
    AddFriend(Member(4, "Dan"));
    RecordingMessengerWnd& window = Open(UIMessengerGroupWnd::kFriendTab);
    ASSERT_EQ(g_clientState.m_friendList.size(), 1u);
    const auto drawnName = [&] {
        FakeTextBackend::Log().clear();
        window.OnDraw();
        for (const STextCall& call : FakeTextBackend::Log()) {
            // The name is recognised by where it is drawn, 19 pixels right of the icon's x, since
            // the text itself is what the test wants to learn.
            if (call.x == kMessengerViewModes[0].iconX + 19) {
                return call.text;
            }
        }
        return std::string("(none)");
    };
    EXPECT_EQ(drawnName(), "Dan");
    EXPECT_EQ(g_clientState.m_friendList.front().m_name, "Dan");
    // Drawing just notes the wish for a name; the packet goes out when the requests are processed.
    g_PlayerNameDictionary->ProcessRequests();
    // The last four bytes are the character number, lowest byte first: EC 03 00 00 is 0x3EC, which
    // is 1004.
    const std::vector<std::vector<std::uint8_t>> asked { { 0x69, 0x03, 0xEC, 0x03, 0x00, 0x00 } };
    EXPECT_EQ(s_namePackets, asked) << "the name of character 1004 is asked for";
    g_PlayerNameDictionary->AddName(1004, "Danny");
    EXPECT_EQ(drawnName(), "Danny");
    EXPECT_EQ(g_clientState.m_friendList.front().m_name, "Danny");
    // The dictionary is a global instance, so it is removed again and later tests draw their
    // friends without it.
    CPlayerNameDictionary::DestroyInstance();
}

// While the party settings are closed, the invitation window stands beside the list on the
// party tab: a drag by the title fades it, takes it along and brings it back.
TEST_F(MessengerTest, TheInvitationWindowFollowsADragOfTheList)
{
    SocialGameView view;
    g_clientState.m_isPartyLeader = 1;
    AddPartyMember(Member(kOwnAid, "Me", 0));
    RecordingMessengerWnd& window = Open();
    window.SendMsg(nullptr, 6, 430, 0, 0, 0);
    UIWindow* invite = g_WindowMgr->GetWindow(208);
    ASSERT_NE(invite, nullptr);
    const int startX = window.GetX();
    // y 5 is in the title, above the rows that begin at 17, so this press starts moving the window
    // and not a member drag. The fading begins with the press, before any movement.
    window.OnLBtnDown(30, 5);
    EXPECT_EQ(invite->TargetAlpha(), 128u);
    window.OnMouseMove(70, 25);
    ASSERT_NE(window.GetX(), startX) << "the title drag moves the list";
    // The invitation window keeps a gap of 2 pixels to the list's right edge, worked out from the
    // list's new position.
    EXPECT_EQ(invite->GetX(), window.GetX() + window.GetWidth() + 2);
    EXPECT_EQ(invite->GetY(), window.GetY());
    window.OnLBtnUp(70, 25);
    EXPECT_EQ(invite->TargetAlpha(), 255u);
}

TEST_F(MessengerTest, FortyOneMembersGetFortyGaugesAndIcons)
{
    SocialGameView view;
    // Accounts 10 to 50 are 41 members, one more than there are gauges and icons. Their actors
    // hold the account number as hit points, so a gauge's value tells whose it is.
    for (int aid = 10; aid < 51; ++aid) {
        view.actors[aid] = { aid, 100 };
        AddPartyMember(Member(aid, "P" + std::to_string(aid)));
    }
    RecordingMessengerWnd& window = Open();
    ASSERT_EQ(window.GetMembers().size(), 41u);
    // Account 50 is at index 40, one past the last gauge. The message still counts as handled.
    EXPECT_EQ(window.SendMsg(nullptr, 6, 34, 50, 1, 2), 1) << "the 41st member has no gauge and nothing breaks";
    window.SendMsg(nullptr, 7, 100, 0, 0, 0);
    EXPECT_GT(window.GetFirstRow(), 0);
    window.OnDraw();
    for (int row = 0; row < UIMessengerGroupWnd::kMaxIconRows; ++row) {
        // A gauge belongs to a member's index and not to a visible row: after scrolling, gauge 0
        // still shows account 10 and gauge 39 account 49.
        EXPECT_EQ(window.Gauge(row)->GetHpGageValue(), row + 10);
    }
}

TEST_F(MessengerTest, ARowDraggedOutMakesAMiniPartyWindowForTheDraggedMember)
{
    SocialGameView view;
    view.actors[2] = { 30, 40 };
    AddPartyMember(Member(kOwnAid, "Me", 0));
    AddPartyMember(Member(2, "Bob"));
    AddPartyMember(Member(3, "Cid"));
    RecordingMessengerWnd& window = Open();
    // The drop points below are worked out from this top and these ten rows, so the test stops
    // here if the layout differs.
    ASSERT_EQ(g_WindowMgr->MiniPartyTop(), 230);
    ASSERT_EQ(g_WindowMgr->MiniPartyRows(), 10);
    // Presses ten pixels into the row and returns the window that now follows the pointer, or null
    // when no drag began.
    const auto drag = [&](int row) {
        window.OnLBtnDown(20, 17 + 34 * row + 10);
        return g_WindowMgr->GetDragMiniPartyWnd();
    };
    const auto drop = [&](UIWindow* dragged, int screenX, int screenY) {
        // Places the dragged window so that its own point 5,5 lies on the wanted screen point,
        // where the button is then released.
        dragged->Move(screenX - 5, screenY - 5);
        dragged->OnLBtnUp(5, 5);
    };

    UIWindow* dragged = drag(1);
    ASSERT_NE(dragged, nullptr);
    EXPECT_EQ(view.dragSources, (std::vector<std::pair<int, int>> { { 29, 1 } }));
    // The party list is rebuilt in another order while the row is dragged.
    g_clientState.ClearPartyList();
    AddPartyMember(Member(3, "Cid"));
    AddPartyMember(Member(2, "Bob"));
    AddPartyMember(Member(kOwnAid, "Me", 0));
    window.SendMsg(nullptr, 23, 0, 0, 0, 0);
    // A slot is 40 pixels high, so 200 pixels below the top is slot 5.
    drop(dragged, 100, 230 + 200);
    ASSERT_EQ(g_WindowMgr->MiniPartyWnds().size(), 1u);
    auto* made = dynamic_cast<UIMiniPartyWnd*>(g_WindowMgr->MiniPartyWnds().front());
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetMember().m_aid, 2) << "the dragged member, not the row's new member";
    EXPECT_EQ(made->GetSlotIndex(), 5);
    EXPECT_EQ(g_clientState.FindWindowPos(2).m_value, 5);

    // Inside the list window, or for a member who has a window: nothing.
    window.Move(300, 100);
    // After the rebuild row 0 is Cid, so this drag and the two that follow are about account 3.
    dragged = drag(0);
    drop(dragged, 320, 150);
    EXPECT_EQ(g_WindowMgr->MiniPartyWnds().size(), 1u);
    window.SendMsg(nullptr, 23, 0, 0, 0, 0);
    dragged = drag(0);
    drop(dragged, 700, 500);
    ASSERT_EQ(g_WindowMgr->MiniPartyWnds().size(), 2u);
    EXPECT_EQ(g_clientState.FindWindowPos(3).m_value, 0) << "right of x 174: the first free slot";
    dragged = drag(0);
    EXPECT_EQ(dragged, nullptr) << "Cid has a window now: no drag";
}

TEST_F(MessengerTest, AMiniPartyWindowMovesBetweenSlots)
{
    SocialGameView view;
    AddPartyMember(Member(kOwnAid, "Me", 0));
    AddPartyMember(Member(2, "Bob"));
    AddPartyMember(Member(3, "Cid"));
    const int top = g_WindowMgr->MiniPartyTop();
    UIMiniPartyWnd* bob = CreateMiniPartyWnd(0, g_clientState.GetPartyMemberByAid(2));
    UIMiniPartyWnd* cid = CreateMiniPartyWnd(1, g_clientState.GetPartyMemberByAid(3));
    ASSERT_NE(bob, nullptr);
    // The press and the release use the same point inside the window, so the window's new place
    // alone decides the slot.
    const auto release = [&](UIMiniPartyWnd* window, int screenX, int screenY) {
        window->OnLBtnDown(2, 2);
        window->Move(screenX - 2, screenY - 2);
        window->OnLBtnUp(2, 2);
    };
    // The offset of 125 is row 3, and the second column starts at slot 10, which gives 13.
    release(bob, 200, top + 3 * 40 + 5);
    EXPECT_EQ(bob->GetSlotIndex(), 13) << "x 200 lies in the second column";
    EXPECT_EQ(g_clientState.FindWindowPos(2).m_value, 13);
    EXPECT_EQ(GetUIHost().GetCapture(), nullptr);
    // A point far above the grid is brought to its first row instead of being refused.
    release(bob, 10, top - 500);
    EXPECT_EQ(bob->GetSlotIndex(), 0);
    // Far to the right there is no column to fall back on, so the window returns to the slot it
    // had.
    release(bob, 5000, top);
    EXPECT_EQ(bob->GetSlotIndex(), 0) << "off the grid: it jumps back";
    EXPECT_EQ(bob->GetY(), top);
    // Cid comes from slot 1, which is free once the drag ends, so Bob can move there from slot 0.
    release(cid, 20, top + 5);
    EXPECT_EQ(cid->GetSlotIndex(), 0);
    EXPECT_EQ(bob->GetSlotIndex(), 1) << "the window there moves one slot on";
    EXPECT_EQ(g_clientState.FindWindowPos(2).m_value, 1);

    // The last slot, taken: the drag ends, then the box refuses the move.
    const int columns = int(0.9f * 1024 / 154);
    const int last = 10 * columns - 1;
    bob->SetSlotIndex(last);
    // Setting the slot does not place the window by itself, and the release below aims at Bob's
    // real position.
    g_WindowMgr->LayoutMiniPartyWnds();
    // Starts as true, so the check below also fails if the box never appears.
    bool heldDuringBox = true;
    SetWindowMsgBoxHook([&](const SWindowMsgBox& box) {
        boxes.push_back(std::string(box.text));
        // Looks at the mouse capture while the box is up. A drag still holding it then would keep
        // the pointer from the box.
        heldDuringBox = GetUIHost().GetCapture() != nullptr;
        return kMsgBoxAnswerClosed;
    });
    release(cid, bob->GetX() + 5, bob->GetY() + 5);
    EXPECT_EQ(boxes, Texts({ 3145 }));
    EXPECT_FALSE(heldDuringBox);
    // Bob has no slot after 49 to move on to, so he stays there and Cid goes back to slot 0.
    EXPECT_EQ(cid->GetSlotIndex(), 0);
}

} // namespace
