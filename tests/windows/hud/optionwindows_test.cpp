// The escape menu and the battle-message options: the menu's three kinds and its button
// actions, the options' rows, scrolling and the chat tabs they edit.
#include "hudfixture.h"
#include "infowindowtestsupport.h"
#include "loginflowtestsupport.h"
#include "ui/controls/uicheckbox.h"
#include "ui/lists/uiscrollbar.h"
#include "windows/contentshooks.h"
#include "windows/hud/uibattlemsgoptionwnd.h"
#include "windows/hud/uiescoptionwnd.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

// The host as the escape menu sees it: every save, mode message, question, deletion and
// creation in one list, in order ("save", "m25:1", "box1548", "d155", "make305").
class EscMenuHost final : public UIHost, public ICharacterLinkedSave {
public:
    // Takes over the global UI host and the message box hook, but not the linked save: a test sets
    // that itself, so that the menu can also be tried without it.
    EscMenuHost()
    {
        SetUIHost(this);
        SetWindowMsgBoxHook([this](const SWindowMsgBox& box) {
            events.push_back(box.text == GetMsgString(1548) ? "box1548" : "box?");
            // Runs after the question is recorded and before its answer is returned, so a test can
            // change the world while the box is open.
            if (onBox) {
                onBox();
            }
            return answer;
        });
    }
    ~EscMenuHost() override
    {
        SetWindowMsgBoxHook(nullptr);
        SetUIHost(nullptr);
        // Cleared here although the constructor does not set it, because a test may have pointed
        // it at this host.
        SetCharacterLinkedSave(nullptr);
    }
    void Save() override { events.push_back("save"); }
    std::intptr_t SendModeMsg(int message, std::intptr_t value1, std::intptr_t, std::intptr_t, std::intptr_t) override
    {
        events.push_back("m" + std::to_string(message) + ":" + std::to_string(value1));
        return 0;
    }
    bool DeleteWindow(int windowId) override
    {
        events.push_back("d" + std::to_string(windowId));
        return true;
    }
    // Only records the request; callers get null, as if no window had been made.
    UIWindow* MakeWindow(int windowId) override
    {
        events.push_back("make" + std::to_string(windowId));
        return nullptr;
    }
    UIWindow* GetWindow(int windowId) override
    {
        // The menu's pointer stands in for the other open window too, so only its being non-null
        // tells anything.
        return windowId == UIEscOptionWnd::kWindowId || windowId == openId ? menu : nullptr;
    }

    UIWindow* menu = nullptr; // the menu under test while it is open
    int openId = 0; // the one other window that is open (it answers with the menu's pointer)
    int answer = kMsgBoxAnswerClosed;
    std::function<void()> onBox;
    std::vector<std::string> events;
};

// Clears the list first, so the result holds just what this one press caused. Message 6 is the
// button press, with the button's id as its first value.
std::vector<std::string> Pressed(EscMenuHost& host, UIWindow& menu, int button)
{
    host.events.clear();
    menu.SendMsg(nullptr, 6, button, 0, 0, 0);
    return host.events;
}

} // namespace

TEST(EscOptionWnd, MenuKindGivesTheHeightAndTheButtonColumn)
{
    LoginFlowMessageTable messages;
    EscMenuHost host;
    using Esc = UIEscOptionWnd;
    // The height below the title is 5 + 23 per button + 2: five buttons give 122, two give 53 and
    // three give 76.
    struct SCase {
        const char* name;
        bool gameMode, dead, item, has580;
        int kind;
        int heightBelowTitle;
        std::vector<int> column; // button indexes from the top
    };
    const SCase cases[] = {
        { "no game mode", false, true, true, true, Esc::kAliveMenu, 122, { 0, 1, 2, 3, 4 } },
        { "alive", true, false, true, true, Esc::kAliveMenu, 122, { 0, 1, 2, 3, 4 } },
        { "dead", true, true, false, false, Esc::kDeadMenu, 53, { 6, 4 } },
        { "dead with a revival item", true, true, true, false, Esc::kReviveMenu, 76, { 5, 6, 4 } },
        { "dead with 580", true, true, false, true, Esc::kReviveMenu, 76, { 5, 6, 4 } },
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The view exists only for cases in game mode and ends with the turn. The first case sets
        // dead and item but has no view, and still expects the alive menu.
        std::optional<InfoWndGameView> view;
        if (c.gameMode) {
            view.emplace();
            view->dead = c.dead;
            view->reviveItem = c.item;
        }
        if (c.has580) {
            g_clientState.AddId(Esc::kReviveUnitId);
        }
        auto menu = CreateLoginFlowWindow<Esc>(280, 143);
        // The menu reads the id list while it is created. Clearing it before the checks shows that
        // the kind stays as chosen, and keeps 580 out of the next case.
        g_clientState.ClearIdList();
        // Checks the bare choice from the four flags, then the window's own kind, which it had to
        // gather from the game state.
        EXPECT_EQ(Esc::ChooseEscMenuKind(c.gameMode, c.dead, c.item, c.has580), c.kind);
        EXPECT_EQ(menu->GetMenuKind(), c.kind);
        EXPECT_EQ(menu->GetWidth(), 280);
        EXPECT_EQ(menu->GetHeight(), 17 + c.heightBelowTitle);
        // Buttons outside the column are expected at -100 in both directions. In the dead menu
        // button 6 sits at 17 + 5 = 22, button 4 at 45, and the other buttons are out of view.
        std::vector<int> placed(Esc::kButtonCount, -100);
        for (std::size_t row = 0; row < c.column.size(); ++row) {
            placed[std::size_t(c.column[row])] = 17 + 5 + 23 * int(row);
        }
        for (int k = 0; k < Esc::kButtonCount; ++k) {
            EXPECT_EQ(menu->Button(k)->GetY(), placed[std::size_t(k)]) << "button " << k;
            EXPECT_EQ(menu->Button(k)->GetX(), placed[std::size_t(k)] < 0 ? -100 : Esc::kButtonX) << "button " << k;
        }
    }
}

TEST(EscOptionWnd, ButtonsActInTheirOrder)
{
    LoginFlowMessageTable messages;
    EscMenuHost host;
    auto menu = CreateLoginFlowWindow<UIEscOptionWnd>(280, 143);
    // Lets the host find the menu by its id; the last press below depends on taking it away again.
    host.menu = menu.get();
    using V = std::vector<std::string>;

    EXPECT_EQ(Pressed(host, *menu, 354), (V { "m25:1", "d155", "d164", "d269" })) << "no save hook: skipped";
    // From here the save exists, and it has to come before the mode message and the deletions.
    SetCharacterLinkedSave(&host);
    EXPECT_EQ(Pressed(host, *menu, 354), (V { "save", "m25:1", "d155", "d164", "d269" }));
    EXPECT_EQ(Pressed(host, *menu, 234), (V { "d155", "m88:0" }));
    EXPECT_EQ(Pressed(host, *menu, 336), (V { "m250:0", "d155" }));
    EXPECT_EQ(Pressed(host, *menu, 168), (V { "d155" }));
    EXPECT_EQ(Pressed(host, *menu, 441), (V { "make305" }));
    EXPECT_EQ(Pressed(host, *menu, 353), (V { "make156" }));
    // With the host reporting window 156 as open, the same button turns from making it to deleting
    // it.
    host.openId = 156;
    EXPECT_EQ(Pressed(host, *menu, 353), (V { "d156" })) << "an open hotkey window closes";
    EXPECT_EQ(Pressed(host, *menu, 999), V {});

    // Neither of these answers is the yes answer, so the question is asked and nothing follows.
    for (const int answer : { 168, 171 }) {
        host.answer = answer;
        EXPECT_EQ(Pressed(host, *menu, 355), (V { "box1548" })) << answer;
    }
    host.answer = kMsgBoxAnswerYes;
    EXPECT_EQ(Pressed(host, *menu, 355), (V { "box1548", "m25:0", "d155" }));
    // Even with yes as the answer nothing is sent: the host no longer finds the menu once the box
    // returns. The object itself is still owned by the local pointer, so the call can finish.
    host.onBox = [&host] { host.menu = nullptr; };
    EXPECT_EQ(Pressed(host, *menu, 355), (V { "box1548" })) << "the menu went while the question was open";
}

namespace {

// The options window over the chat fixture's window manager, made as the chat windows make it.
class BattleMsgOptionTest : public HudFixture {
protected:
    // The base constructor has already made the manager, so the class can be registered here.
    BattleMsgOptionTest()
    {
        g_WindowMgr->RegisterWindowClass(
            UIBattleMsgOptionWnd::kWindowId, { [](int) -> UIWindow* { return new UIBattleMsgOptionWnd(); } });
    }
    // Looked up anew on each call, so it gives null once the window has closed.
    static UIBattleMsgOptionWnd* Options()
    {
        return dynamic_cast<UIBattleMsgOptionWnd*>(g_WindowMgr->GetWindow(UIBattleMsgOptionWnd::kWindowId));
    }
    // Message 6 with 176 as a chat window sends it, making the window first as a button does.
    static UIBattleMsgOptionWnd* Show(int key, int set, int mode, bool make = false)
    {
        UIWindow* window = make ? g_WindowMgr->MakeWindow(UIBattleMsgOptionWnd::kWindowId) : Options();
        if (window) {
            window->SendMsg(nullptr, 6, UIBattleMsgOptionWnd::kTabButton, key, set, mode);
        }
        return Options();
    }
    // Gives the 22 flags with just the listed ones on, for comparison with a whole record.
    static std::array<bool, 22> Bytes(std::initializer_list<int> on)
    {
        std::array<bool, 22> bytes {};
        for (const int k : on) {
            bytes[std::size_t(k)] = true;
        }
        return bytes;
    }
};

} // namespace

TEST_F(BattleMsgOptionTest, LabelsTitleRowsAndScrolling)
{
    UIBattleMsgOptionWnd* options = Show(0, 1, 0, true);
    ASSERT_NE(options, nullptr);
    ASSERT_EQ(options->GetLabels().size(), 22u);
    for (std::size_t k = 0; k < 22; ++k) {
        EXPECT_EQ(options->GetLabels()[k], "m" + std::to_string(UIBattleMsgOptionWnd::kLabelMsgIds[k]));
    }
    EXPECT_EQ(options->GetLabels().front(), "m1291");
    EXPECT_EQ(options->GetLabels().back(), "m2980");
    EXPECT_EQ(options->GetTitle(), "m1289") << "no record: the first title stays";
    // Rows start at y 17 and are 20 high, so y 57 falls on row (57 - 17) / 20 = 2.
    options->OnMouseHover(40, 17 + 20 * 2);
    EXPECT_EQ(options->GetHoverRow(), 2);
    options->OnDraw();

    EXPECT_EQ(options->GetVisibleRows(), 8);
    ASSERT_TRUE(options->IsScrollable());
    // The 22 labels and one empty row make 23; with 8 visible, the first row can be 0 to 15.
    EXPECT_EQ(options->ScrollBar()->GetRange(), 15);
    EXPECT_EQ(options->ScrollBar()->GetTotal(), 23) << "one empty row after the labels";
    struct SHit {
        int x, y, expected;
    };
    // Both edges are half open: y 36 is still row 0 and 37 is row 1, the eighth row ends at 176,
    // and x runs from 0 to 279.
    for (const SHit& hit :
        { SHit { 30, 16, -1 }, SHit { 30, 17, 0 }, SHit { 30, 36, 0 }, SHit { 30, 37, 1 }, SHit { 0, 176, 7 },
            SHit { 30, 177, -1 }, SHit { -1, 20, -1 }, SHit { 279, 20, 0 }, SHit { 280, 20, -1 } }) {
        EXPECT_EQ(options->HitTestOption(hit.x, hit.y), hit.expected) << hit.x << ", " << hit.y;
    }

    // The scroll messages return how far the list really moved, not how far it was asked to.
    EXPECT_EQ(options->SendMsg(nullptr, 7, 4, 0, 0, 0), 4);
    EXPECT_EQ(options->HitTestOption(30, 17), 4) << "scrolled by n, the top row is label n";
    // Message 10 pages down by 7, one less than the visible rows, taking the first row from 4 to
    // 11.
    EXPECT_EQ(options->SendMsg(nullptr, 10, 0, 0, 0, 0), 7);
    // From 11 only 4 rows are left to the limit of 15. The huge step also shows that the clamping
    // copes with large values.
    EXPECT_EQ(options->SendMsg(nullptr, 7, 1 << 30, 0, 0, 0), 4) << "clamped to the last first row";
    EXPECT_EQ(options->GetFirstRow(), 15);
    EXPECT_EQ(options->ScrollBar()->GetPos(), 15);
    // With first row 15, visible row 6 is label 21, the last one; visible row 7 would be 22, which
    // has no label.
    EXPECT_EQ(options->HitTestOption(30, 17 + 20 * 6), 21);
    EXPECT_EQ(options->HitTestOption(30, 17 + 20 * 7), -1) << "the empty row";
    EXPECT_EQ(options->SendMsg(nullptr, 7, 1, 0, 0, 0), 0);
    options->OnWheel(120);
    EXPECT_EQ(options->GetFirstRow(), 12) << "the wheel steps three rows";
    // Message 9 pages up: from 12 by a full 7 to 5, then only 5 more to the top.
    EXPECT_EQ(options->SendMsg(nullptr, 9, 0, 0, 0, 0), -7);
    EXPECT_EQ(options->SendMsg(nullptr, 9, 0, 0, 0, 0), -5);
    EXPECT_EQ(options->GetFirstRow(), 0);

    // Made outside the manager, so it needs its own deleter.
    std::unique_ptr<UIBattleMsgOptionWnd, LoginFlowWindowDeleter> narrow(new UIBattleMsgOptionWnd);
    narrow->Create(0, 200);
    EXPECT_EQ(narrow->HitTestOption(0, 20), -1) << "a window without width has no rows";
}

TEST_F(BattleMsgOptionTest, ClicksAndTheAllOnBoxWriteTheShownTabsRecord)
{
    // Both records get key 0, one in each set, so only the set number tells them apart.
    Dock(Record("General"));
    Detach(Record("Trade"));
    // All flags but number 3 are on, so a single click on that row is enough to complete the set.
    g_clientState.m_subChatWndSettings[0].options.fill(true);
    g_clientState.m_subChatWndSettings[0].options[3] = false;
    UIBattleMsgOptionWnd* options = Show(0, 0, 0, true);
    ASSERT_NE(options, nullptr);
    EXPECT_EQ(options->GetTitle(), "Tradem1777");
    EXPECT_FALSE(options->IsAllOn());

    // y is 17 + 60 + 5 = 82, which is row 3. The second half of a double click arrives as its own
    // event and must not toggle the flag back.
    options->OnLBtnDown(40, 17 + 20 * 3 + 5);
    options->OnLBtnDblClk(40, 17 + 20 * 3 + 5);
    EXPECT_EQ(options->GetHoverRow(), 3);
    EXPECT_TRUE(g_clientState.m_subChatWndSettings[0].options[3]) << "a double click toggles once";
    EXPECT_TRUE(options->IsAllOn());
    EXPECT_EQ(options->AllOnBox()->GetCheck(), 1);
    options->OnLBtnDown(40, 17 + 5);
    EXPECT_FALSE(g_clientState.m_subChatWndSettings[0].options[0]);
    EXPECT_FALSE(options->IsAllOn());
    EXPECT_EQ(options->AllOnBox()->GetCheck(), 0);
    EXPECT_EQ(g_clientState.m_subChatTabSettings[0].options, Bytes({})) << "the other set is untouched";

    // The box is unchecked at this point, so the click checks it and switches on all 22 flags of
    // the shown record.
    options->AllOnBox()->OnLBtnDown(1, 1);
    EXPECT_EQ(g_clientState.m_subChatWndSettings[0].options,
        Bytes({ 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21 }));
    EXPECT_TRUE(options->IsAllOn());
    // Sent directly, the message carries the wanted state in its second value: 0 switches every
    // flag off.
    options->SendMsg(nullptr, 6, UIBattleMsgOptionWnd::kAllOnBox, 0, 0, 0);
    EXPECT_EQ(g_clientState.m_subChatWndSettings[0].options, Bytes({}));
    EXPECT_EQ(options->GetOptions(), Bytes({}));
}

TEST_F(BattleMsgOptionTest, ModesSwitchCloseAndNeverMakeRecords)
{
    Dock(Record("General", { 1, 3 }));
    Dock(Record("Party", { 2 }));
    // The empty name makes key 2 a record that exists but cannot be shown; the loop below relies
    // on it.
    Dock(Record(""));
    Detach(Record("Trade", { 5 }));
    ASSERT_NE(Show(0, 1, 0, true), nullptr);
    EXPECT_EQ(Options()->GetOptions(), Bytes({ 1, 3 }));
    EXPECT_EQ(Show(1, 1, 2)->GetTitle(), "Partym1777") << "mode 2 switches to another tab";
    EXPECT_EQ(Options()->GetOptions(), Bytes({ 2 }));
    EXPECT_EQ(Show(1, 1, 2)->GetTabKey(), 1) << "mode 2 for the shown tab stays open";
    EXPECT_EQ(Show(1, 1, 0), nullptr) << "a second request for the shown tab closes";

    // The window closed just before, so it has to be made again.
    ASSERT_NE(Show(0, 1, 0, true), nullptr);
    EXPECT_NE(Show(0, 0, 1), nullptr) << "a removal in the other set changes nothing";
    EXPECT_EQ(Options()->GetTabKey(), 0);
    // The shown tab is key 0 and the removed one key 1, yet the window closes: within the shown
    // set the key of the removal does not matter.
    EXPECT_EQ(Show(1, 1, 1), nullptr) << "a removal in the shown set closes";

    ASSERT_NE(Show(0, 1, 0, true), nullptr);
    // An unnamed docked record, a detached key that does not exist and a negative key. In each
    // case the title and flags of the tab shown before stay.
    for (const auto& [key, set] : { std::pair { 2, 1 }, std::pair { 7, 0 }, std::pair { -1, 1 } }) {
        SCOPED_TRACE(key);
        UIBattleMsgOptionWnd* options = Show(key, set, 2);
        ASSERT_NE(options, nullptr);
        EXPECT_EQ(options->GetTitle(), "Generalm1777") << "an unnamed or missing record keeps the window";
        EXPECT_EQ(options->GetOptions(), Bytes({ 1, 3 }));
        // A click and the all-on box both write to the selected record. The sizes checked next
        // would grow if a write created an entry for key 7 or -1.
        options->OnLBtnDown(40, 17 + 5);
        options->SendMsg(nullptr, 6, UIBattleMsgOptionWnd::kAllOnBox, 1, 0, 0);
        EXPECT_EQ(g_clientState.m_subChatTabSettings.size(), 3u);
        EXPECT_EQ(g_clientState.m_subChatWndSettings.size(), 1u);
        // Leaves all flags off, which is what the check on record 2 after the loop expects.
        options->SendMsg(nullptr, 6, UIBattleMsgOptionWnd::kAllOnBox, 0, 0, 0);
        // Goes back to the first tab, so each turn starts from the same title and flags. That they
        // still read 1 and 3 shows the writes did not reach this record.
        options->SendMsg(nullptr, 6, UIBattleMsgOptionWnd::kTabButton, 0, 1, 2);
    }
    EXPECT_EQ(g_clientState.m_subChatTabSettings[2].options, Bytes({})) << "the unnamed record is written, not read";
    ASSERT_NE(Options(), nullptr);
    Options()->SendMsg(nullptr, 6, UIFrameWnd::kCloseButtonId, 0, 0, 0);
    EXPECT_EQ(Options(), nullptr);
}
