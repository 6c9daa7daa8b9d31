// The program's window manager makes the conversation windows and sets up the key pads for
// the server's security state.
#include "app/windowmgrsetup.h"
#include "appbase/clientinfo.h"
#include "gamedata/msgstringtable.h"
#include "gamedata/serverlistlimits.h"
#include "nlib/replayblock.h"
#include "programgamemode.h"
#include "resource/filemgr.h"
#include "state/clientstate.h"
#include "support/bytewriter.h"
#include "support/tempinstallroot.h"
#include "ui/lists/uilistbox.h"
#include "ui/manager/minipartywindow.h"
#include "ui/manager/uicomboboxwnd.h"
#include "ui/manager/uiwindowmgr.h"
#include "ui/text/uitextviewer.h"
#include "windows/dialogs/uichoosesellbuywnd.h"
#include "windows/dialogs/uichoosewnd.h"
#include "windows/dialogs/uimenuwnd.h"
#include "windows/dialogs/uinpceditdialogwnd.h"
#include "windows/dialogs/uisaydialogwnd.h"
#include "windows/dialogs/uistorepasswordinputwnd.h"
#include "windows/login/keypadshuffle.h"
#include "windows/tools/uibargainsaletoolwnd.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// A mini party window at a slot that keeps the menu choices it is told.
class MenuSlotProbe final : public UIWindow, public IMiniPartyWindow {
public:
    // Gives the window a size as well as its slot, since it is handed to the window manager as a
    // real window.
    explicit MenuSlotProbe(int slot)
        : m_slot(slot)
    {
        Create(40, 20);
    }
    int GetSlotIndex() const override { return m_slot; }
    void SetSlotIndex(int slot) override { m_slot = slot; }
    const SMemberInfo& GetMember() const override { return m_member; }
    void ClearMember() override { m_member = {}; }
    // Notes the message number and its first value, which is all a menu choice needs, and drops
    // the other arguments.
    std::intptr_t SendMsg(UIWindow*, int message, std::intptr_t value1, std::intptr_t, std::intptr_t, std::intptr_t) override
    {
        choices.push_back({ message, int(value1) });
        return 0;
    }

    std::vector<std::pair<int, int>> choices;

private:
    int m_slot;
    SMemberInfo m_member;
};

} // namespace

TEST(ConversationWindows, TheFactoryMakesThemAndSetsUpEachKeyPadForItsState)
{
    TempInstallRoot root;
    // Client info is loaded before the window manager is made, so the two second password
    // constants are in place when the key pads are shuffled.
    root.WriteFile("data/clientinfo.xml",
        "<clientinfo><servicetype>korea</servicetype><servertype>primary</servertype>"
        "<secondpwdmultiplier>1664525</secondpwdmultiplier><secondpwdincrement>1013904223</secondpwdincrement>"
        "</clientinfo>");
    ResetClientInfo();
    LoadClientInfo(kDefaultClientInfoFile, false);
    ASSERT_TRUE(CreateWindowMgr());

    EXPECT_NE(dynamic_cast<UISayDialogWnd*>(g_WindowMgr->MakeWindow(16)), nullptr);
    EXPECT_NE(dynamic_cast<UIChooseWnd*>(g_WindowMgr->MakeWindow(17)), nullptr);
    EXPECT_NE(dynamic_cast<UIChooseWarpWnd*>(g_WindowMgr->MakeWindow(39)), nullptr);
    EXPECT_NE(dynamic_cast<UIMenuWnd*>(g_WindowMgr->MakeWindow(18)), nullptr);
    EXPECT_NE(dynamic_cast<UIComboBoxWnd*>(g_WindowMgr->MakeWindow(26)), nullptr);
    EXPECT_NE(dynamic_cast<UIComboBoxIDWnd*>(g_WindowMgr->MakeWindow(260)), nullptr);
    EXPECT_NE(dynamic_cast<UINpcEditDialogWnd*>(g_WindowMgr->MakeWindow(56)), nullptr);
    EXPECT_NE(dynamic_cast<UINpcTextEditDialogWnd*>(g_WindowMgr->MakeWindow(100)), nullptr);
    // These twelve ids share one class; the id is printed on failure because the class would not
    // tell which one is wrong.
    for (const int id : { 25, 32, 35, 70, 72, 104, 105, 109, 110, 119, 138, 163 }) {
        EXPECT_NE(dynamic_cast<UIChooseSellBuyWnd*>(g_WindowMgr->MakeWindow(id)), nullptr) << id;
    }

    struct SCase {
        int state;
        int windowId;
        int mode;
        int stage;
    };
    // States 2 and 3 open window 199 in mode 0 at stage 0; states 4 and 5 open window 200 in mode
    // 1 at stage 2.
    const SCase cases[] = { { 2, 199, 0, 0 }, { 3, 199, 0, 0 }, { 4, 200, 1, 2 }, { 5, 200, 1, 2 } };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.state);
        SLoginValues& login = g_clientState.m_login;
        login.securityState = c.state;
        // The value seeds the shuffle, and each state gets its own, 1002 to 1005. A pad that kept
        // an earlier seed would therefore show up as a wrong order.
        login.securityValue1 = 1000u + std::uint32_t(c.state);
        login.settingSecurityPassword = c.state >= 4;
        auto* pad = dynamic_cast<UISecondPasswordInputWnd*>(g_WindowMgr->MakeWindow(c.windowId));
        ASSERT_NE(pad, nullptr);
        // The expected order is worked out separately: the digits 0 to 9 in sequence, shuffled by
        // a generator with the same seed the pad was given.
        std::array<std::uint8_t, 10> order { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9 };
        CSecondPwdRandom generator(login.securityValue1);
        ShuffleKeyPad(order.data(), order.data() + order.size(), generator);
        EXPECT_EQ(pad->GetPermutation(), order);
        EXPECT_EQ(pad->GetMode(), c.mode);
        EXPECT_EQ(pad->GetStage(), c.stage);
        EXPECT_EQ(g_WindowMgr->MakeWindow(c.windowId), pad);
        // The second request returns the same window, yet its children are still 18 and not 36, so
        // the old keys are removed before the new ones are made.
        EXPECT_EQ(pad->Children().size(), 18u) << "a second request builds the pad anew";
        // Ids repeat between cases, so the pad is deleted to make the next state build its own
        // from the new login values.
        g_WindowMgr->DeleteWindow(c.windowId);
    }

    DestroyWindowMgr();
    // The login values are global and would otherwise carry the last security state into later
    // tests.
    g_clientState.m_login = {};
    ResetClientInfo();
    CFileMgr::RemoveArchives();
}

// A server that keeps adding text to a viewer (an NPC's dialog that never turns the page, the
// bargain-sale tool's answers) fills it to its bound: the next text empties it first, and the
// newest text shows.
TEST(ConversationWindows, TextViewersStartOverPastTheirBound)
{
    const TempInstallRoot root;
    ASSERT_TRUE(CreateWindowMgr());
    g_WindowMgr->SetScreenSize(1024, 768);
    {
        SProgramGameMode program;
        const auto say = [](std::size_t n) {
            const std::string text = "line " + std::to_string(n);
            return ByteWriter().U16(0x00B4).U16(std::uint16_t(8 + text.size())).U32(77).Bytes(text).Data();
        };
        // Takes a number only to match the other packet maker's signature; the answer is the same
        // each time.
        const auto answer = [](std::size_t) { return ByteWriter().U16(0x09AF).I16(1).Data(); };
        // The dialog's texts are numbered; the tool's answers repeat one text.
        struct Case {
            const char* what;
            std::function<std::vector<std::uint8_t>(std::size_t)> packet;
            std::function<UITextViewer*()> viewer;
            bool numbered;
        };
        const Case cases[] = {
            { "npc dialog", say,
                [] {
                    // Looks the dialog up without making it, because the packet itself must have
                    // opened it. The tool below is made on request instead.
                    auto* dialog = dynamic_cast<UISayDialogWnd*>(g_WindowMgr->GetWindow(UISayDialogWnd::kWindowId));
                    return dialog ? dialog->GetViewer() : nullptr;
                },
                true },
            { "bargain log", answer,
                [] {
                    auto* tool
                        = dynamic_cast<UIBargainSaleToolWnd*>(g_WindowMgr->MakeWindow(UIBargainSaleToolWnd::kWindowId));
                    return tool ? tool->Viewer() : nullptr;
                },
                false },
        };
        for (const Case& c : cases) {
            // Called for its side effect: the tool's window has to exist before the first answer
            // arrives. For the dialog it finds nothing yet, and the result is not used.
            c.viewer();
            std::size_t sent = 0;
            UITextViewer* viewer = nullptr;
            do {
                program.Receive(c.packet(sent++));
                viewer = c.viewer();
                ASSERT_NE(viewer, nullptr) << c.what;
            } while (std::size_t(viewer->GetItemCount()) < kMaxTextViewerRows);
            // A copy of the full list, needed because the next packet empties the viewer it came
            // from.
            const std::vector<std::string> full = viewer->GetItems();
            program.Receive(c.packet(sent));
            // A count below the bound after one more text shows that the viewer was emptied. For
            // the tool this is the real evidence, since its last row reads the same before and
            // after.
            EXPECT_LT(std::size_t(viewer->GetItemCount()), kMaxTextViewerRows) << c.what;
            EXPECT_EQ(viewer->GetItems().back(), c.numbered ? "line " + std::to_string(sent) : full.back()) << c.what;
        }
    }
    // The game mode has already ended with the block above, so it does not outlive the windows it
    // works with.
    DestroyWindowMgr();
}

TEST(ConversationWindows, AMenuOpenedForAMiniPartyWindowFindsItBySlot)
{
    TempInstallRoot root;
    ASSERT_TRUE(CreateWindowMgr());
    // Both probes are handed to the window manager and the test does not delete them. Their
    // choices are read before DestroyWindowMgr for that reason.
    auto* first = new MenuSlotProbe(0);
    auto* second = new MenuSlotProbe(1);
    g_WindowMgr->AddMiniPartyWnd(first);
    g_WindowMgr->AddMiniPartyWnd(second);

    auto* menu = dynamic_cast<UIMenuWnd*>(g_WindowMgr->MakeWindow(UIMenuWnd::kWindowId));
    ASSERT_NE(menu, nullptr);
    for (const char* entry : { "Kick", "Leader" }) {
        // Message 31 adds one entry, with the text pointer passed as an integer. Message 30 after
        // the loop completes the menu, so it has to come once the entries are in.
        menu->SendMsg(nullptr, 31, reinterpret_cast<std::intptr_t>(entry), 0, 0, 0);
    }
    menu->SendMsg(nullptr, 30, 0, 0, 0, 0);
    // Ties the menu to a party target in slot 1, which is how the choice finds the second probe
    // and not the first.
    menu->SendMsg(nullptr, 83, UIMenuWnd::kPartyTarget, 1, 0, 0);
    // Entries begin one entry height below the top, so twice the height plus one pixel falls in
    // the entry with index 1, "Leader". The probe then receives message 48 with that index.
    menu->OnLBtnUp(2, 2 * UIMenuWnd::kEntryHeight + 1);
    EXPECT_TRUE(first->choices.empty());
    EXPECT_EQ(second->choices, (std::vector<std::pair<int, int>> { { 48, 1 } }));
    EXPECT_EQ(g_WindowMgr->GetWindow(UIMenuWnd::kWindowId), nullptr) << "the choice closes the menu";

    DestroyWindowMgr();
    CFileMgr::RemoveArchives();
}

// A press holds the menu like any frame (captured, half transparent); a release that chooses
// nothing, on a separator or beside the entries, lets go of it again.
TEST(ConversationWindows, AMenuReleaseThatChoosesNothingLetsGoOfTheMenu)
{
    TempInstallRoot root;
    ASSERT_TRUE(CreateWindowMgr());
    auto* menu = dynamic_cast<UIMenuWnd*>(g_WindowMgr->MakeWindow(UIMenuWnd::kWindowId));
    ASSERT_NE(menu, nullptr);
    menu->SendMsg(nullptr, 31, reinterpret_cast<std::intptr_t>("Kick"), 0, 0, 0);
    // Message 72 puts a separator between the two entries, so it takes index 1 and "Leader" moves
    // to index 2.
    menu->SendMsg(nullptr, 72, 0, 0, 0, 0);
    menu->SendMsg(nullptr, 31, reinterpret_cast<std::intptr_t>("Leader"), 0, 0, 0);
    menu->SendMsg(nullptr, 30, 0, 0, 0, 0);
    const int separatorY = 2 * UIMenuWnd::kEntryHeight + 1;
    // One release on the separator itself, one left of the menu and one right of it. The press is
    // on the separator in all three cases.
    for (const int releaseX : { 2, -5, menu->GetWidth() + 5 }) {
        SCOPED_TRACE(releaseX);
        menu->OnLBtnDown(2, separatorY);
        // Checked first with ASSERT, because the release proves nothing unless the press really
        // took the capture and set the alpha to 128.
        ASSERT_EQ(g_WindowMgr->GetCapture(), menu);
        ASSERT_EQ(menu->TargetAlpha(), 128u);
        menu->OnLBtnUp(releaseX, separatorY);
        EXPECT_EQ(g_WindowMgr->GetCapture(), nullptr);
        EXPECT_EQ(menu->TargetAlpha(), 255u);
        // The menu has to stay open for the next round as well, which presses the same window
        // again.
        EXPECT_EQ(g_WindowMgr->GetWindow(UIMenuWnd::kWindowId), menu) << "nothing chosen, the menu stays";
    }

    DestroyWindowMgr();
    CFileMgr::RemoveArchives();
}

// A played-back warp list ends with its one cancel row, whether its record held the row (as the
// program records it) or not.
TEST(ConversationWindows, APlayedBackWarpListShowsItsCancelRowOnce)
{
    TempInstallRoot root;
    // The first record already contains the cancel row and the second does not; both must end up
    // as the same two-row list.
    const std::vector<std::vector<std::string>> recorded = { { "Random", "cancel" }, { "Random" } };
    for (const std::vector<std::string>& entries : recorded) {
        SCOPED_TRACE(entries.size());
        std::vector<std::uint8_t> state;
        // The list's own state is framed by 21950 and 21951, with one 21953 block for each entry.
        // The entries are stored by length, without a terminating zero.
        MakeReplayBlock(state, 21950, {});
        for (const std::string& entry : entries) {
            MakeReplayBlock(state, 21953, std::span(reinterpret_cast<const std::uint8_t*>(entry.data()), entry.size()));
        }
        MakeReplayBlock(state, 21951, {});
        std::vector<std::uint8_t> block;
        MakeReplayBlock(block, UIWindowMgr::kWindowBlockBegin, {});
        // The window's block number is the begin number plus 100 plus the window id, here 39, and
        // the number right after the begin one closes the whole block.
        MakeReplayBlock(block, UIWindowMgr::kWindowBlockBegin + 100 + 39, state);
        MakeReplayBlock(block, UIWindowMgr::kWindowBlockBegin + 1, {});

        // A fresh manager for each record, so the second list cannot pass by still showing the
        // first one's rows.
        ASSERT_TRUE(CreateWindowMgr());
        // The return value is the number of bytes read, so it must equal the block's size: nothing
        // is left over at the end.
        EXPECT_EQ(g_WindowMgr->ReadWindowBlock(block), int(block.size()));
        auto* warp = dynamic_cast<UIChooseWarpWnd*>(g_WindowMgr->GetWindow(39));
        ASSERT_NE(warp, nullptr);
        // The expected rows are fetched from the message table, so the check does not depend on
        // the wording of entries 212 and 218.
        EXPECT_EQ(warp->GetList()->GetItems(),
            (std::vector<std::string> { std::string(GetMsgString(212)), std::string(GetMsgString(218)) }));
        DestroyWindowMgr();
    }
    CFileMgr::RemoveArchives();
}
