// The chat tabs and detached chat windows: routing lines, adding, deleting, detaching and
// docking tabs, the detached window's grip, rename and close, the settings file and the logs.
#include "hudfixture.h"

#include "appbase/clientinfo.h"
#include "gamedata/luaquote.h"
#include "platform/codepage.h"
#include "platform/fs.h"
#include "state/clientstatelua.h"
#include "support/errorboxrecorder.h"
#include "support/mainluascope.h"
#include "ui/lists/uiscrollbar.h"
#include "ui/lists/uitabcontrol.h"
#include "ui/text/uichathisbox.h"
#include "ui/text/uieditctrl2.h"
#include "windows/hud/chatwndsettings.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

// Checks how chat lines, tabs and detached windows stay in step with the records they are built
// from. A test puts docked and detached records into the shared client state and then calls
// Chat(), which makes the chat window from them, so records meant for the start have to be there
// first. After that it sends numbered messages to the chat window, a detached window or the window
// manager, and compares records, tab strip, histories and files. Separate tests without the
// fixture cover how a sender's name is found and how a line is cut into rows.
class ChatTabsTest : public HudFixture {
protected:
    // Message 37 takes the text, colour, type and sender in that order. A missing sender is passed
    // as zero, which differs from an empty name.
    static void Line(
        UINewChatWnd& chat, const std::string& text, std::uint32_t colour, int type, const char* sender = nullptr)
    {
        chat.SendMsg(nullptr, 37, reinterpret_cast<std::intptr_t>(text.c_str()), colour, type,
            reinterpret_cast<std::intptr_t>(sender));
    }
    // The lines each docked tab and each detached window stored, in that order.
    static std::vector<std::size_t> Counts(const UINewChatWnd& chat)
    {
        std::vector<std::size_t> counts;
        for (const UIChatHisBox* box : chat.GetBoxes()) {
            counts.push_back(box->GetSourceLines().size());
        }
        for (const auto& [key, window] : g_WindowMgr->GetSubChatWnds()) {
            counts.push_back(dynamic_cast<UISubChatHisWnd*>(window)->HistoryBox()->GetSourceLines().size());
        }
        return counts;
    }
    // Read as bytes, so line ends are compared exactly as written. A missing file gives an empty
    // string.
    static std::string FileText(const std::filesystem::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
};

TEST_F(ChatTabsTest, LinesReachTheTabsAndWindowsTheirFiltersAdmit)
{
    // The five receivers are the columns of the table below: three docked tabs, then two detached
    // windows. Off admits nothing, so whatever it gets has passed around the filters.
    Dock(Record("All", { 0 }));
    Dock(Record("Party", { 3 }));
    Dock(Record("Off"));
    Detach(Record("Guild", { 4 }));
    Detach(Record("Plain", { 0, 3 }));
    UINewChatWnd& chat = Chat();
    ASSERT_EQ(g_WindowMgr->GetSubChatWnds().size(), 2u);

    struct SRow {
        const char* label;
        int type;
        std::uint32_t colour;
        std::vector<std::size_t> added;
    };
    // Type 22 lies just past the filters 0 to 21 and goes everywhere, while type 40 goes nowhere.
    // Type 0 depends on its colour: in red it reaches everyone, in white just those that admit 0,
    // here All and Plain.
    const SRow rows[] = {
        { "type 22 reaches all", 22, 0xFFFFFF, { 1, 1, 1, 1, 1 } },
        { "red type 0 reaches all", 0, 0x0000FF, { 1, 1, 1, 1, 1 } },
        { "white type 0 by filter", 0, 0xFFFFFF, { 1, 0, 0, 0, 1 } },
        { "party by filter", 3, 0xFFFFFF, { 0, 1, 0, 0, 1 } },
        { "guild by filter", 4, 0xFFFFFF, { 0, 0, 0, 1, 0 } },
        { "type beyond the filters", 40, 0xFFFFFF, { 0, 0, 0, 0, 0 } },
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.label);
        // The histories keep the lines of earlier rows, so the difference is compared and not the
        // totals.
        const std::vector<std::size_t> before = Counts(chat);
        Line(chat, "Abc : hello", row.colour, row.type);
        std::vector<std::size_t> added;
        const std::vector<std::size_t> after = Counts(chat);
        for (std::size_t i = 0; i < after.size(); ++i) {
            added.push_back(after[i] - before[i]);
        }
        EXPECT_EQ(added, row.added);
    }
    EXPECT_EQ(SubChat(1)->HistoryBox()->GetSourceLines().back(), "Abc : hello") << "the text as received";
}

TEST_F(ChatTabsTest, PageKeysPageTheShownHistory)
{
    Dock(Record("All", { 0 }));
    Detach(Record("Plain", { 0 }));
    UINewChatWnd& chat = Chat();
    for (int line = 0; line < 40; ++line) {
        Line(chat, "Abc : line " + std::to_string(line), 0xFFFFFF, 0);
    }
    // The docked history is reached through the chat window and the detached one through its own
    // window; both must answer the same two messages.
    const std::pair<UIWindow*, UIChatHisBox*> windows[] = {
        { &chat, chat.GetBoxes().front() },
        { SubChat(0), SubChat(0)->HistoryBox() },
    };
    for (const auto& [window, box] : windows) {
        ASSERT_TRUE(box->IsScrollable());
        const int bottom = box->GetFirstRow();
        // A page is one row less than what is visible, so one row stays in view as an anchor. With
        // ten visible rows a page would move nine.
        const int page = box->VisibleRows() - 1;
        // There must be more than a page above the bottom position. Otherwise the move up would
        // stop at the top, and the exact distance could not be checked.
        ASSERT_GT(bottom, page);
        window->SendMsg(nullptr, 3, 0, 0, 0, 0);
        EXPECT_EQ(box->GetFirstRow(), bottom - page);
        window->SendMsg(nullptr, 4, 0, 0, 0, 0);
        EXPECT_EQ(box->GetFirstRow(), bottom);
    }
}

TEST_F(ChatTabsTest, AHistoryPagedUpKeepsItsLinesWhenTheOldestRowsGo)
{
    Dock(Record("All", { 0 }));
    UINewChatWnd& chat = Chat();
    const UIChatHisBox& box = *chat.GetBoxes().front();
    // Lines of two rows (the second piece ends short of the piece budget, so it is not split
    // at its last blank), so that the rows reach their bound before the stored lines do.
    const auto line
        = [&](int n) { Line(chat, "Abc : " + std::string(88, 'a') + " " + std::to_string(n), 0xFFFFFF, 0); };
    // The numbers 100 to 219 all have three digits, so the 120 lines break alike and give 240
    // rows.
    for (int n = 100; n < 220; ++n) {
        line(n);
    }
    ASSERT_EQ(box.GetItemCount(), 240);
    chat.SendMsg(nullptr, 3, 0, 0, 0, 0);
    const int first = box.GetFirstRow();
    // A view resting on the newest rows would follow the next line down. Paged up, it has to hold
    // its place, which is what the rest of the test relies on.
    ASSERT_LT(first + box.VisibleRows(), 240) << "paged up from the newest rows";
    const std::string shown = box.GetItems()[std::size_t(first)];

    line(220);
    // The new line brings two rows, 242 in all, and 120 of the oldest go, leaving 122. The first
    // visible row has to move back by the same 120; the old number could lie past the end and show
    // an empty pane.
    ASSERT_EQ(box.GetItemCount(), 122);
    ASSERT_LT(box.GetFirstRow(), box.GetItemCount()) << "the pane shows rows";
    EXPECT_EQ(box.GetItems()[std::size_t(box.GetFirstRow())], shown);
    // The scroll bar holds its own position, so it has to be moved along with the rows.
    EXPECT_EQ(box.GetVerticalBar()->GetPos(), box.GetFirstRow());
}

TEST(ChatSenderNames, TheNameComesFromTheTextForTalkTypes)
{
    struct SRow {
        const char* text;
        int type;
        const char* given;
        const char* name;
    };
    // With 24 letters the separator starts at offset 24, which is already too far: no name is
    // taken from the text.
    const std::string at24 = std::string(24, 'a') + " : hi";
    // The name ends at a blank, a colon and a blank, so "Abc: hello" has none. For the talk types
    // the text decides even if a name was given, as with type 20 and x, while type 0 takes the
    // given name and ignores the text.
    const SRow rows[] = {
        { "Abc : hello", 1, "", "Abc" },
        { "Abc: hello", 1, "", "" },
        { "Abc : hello", 3, "", "Abc" },
        { "Abc : hello", 20, "x", "Abc" },
        { "Abc : hello", 0, "x", "x" },
        { " : hello", 1, "", "" },
        { at24.c_str(), 4, "", "" },
    };
    for (const SRow& row : rows) {
        EXPECT_EQ(UINewChatWnd::SenderNameOf(row.text, row.type, row.given), row.name) << row.text << " " << row.type;
    }
}

// A shown line is cut into pieces of 94 bytes: a word of exactly that many stays one row, and
// a blank right behind the 94th byte breaks there.
TEST(ChatLinePieces, PiecesHoldNinetyFourBytes)
{
    const std::string word(94, 'a');
    EXPECT_EQ(UINewChatWnd::LinePieces(word, false), std::vector<std::string> { word });
    // With no blank to break at, the cut falls hard after byte 94, and the 95th byte becomes a row
    // of its own.
    EXPECT_EQ(UINewChatWnd::LinePieces(word + "b", false), (std::vector<std::string> { word, "b" }));
    // Here the blank is itself the 94th byte. It stays at the end of the first piece, so joining
    // the pieces gives the line back without loss.
    const std::string words = std::string(93, 'a') + " " + std::string(10, 'b');
    EXPECT_EQ(UINewChatWnd::LinePieces(words, false),
        (std::vector<std::string> { std::string(93, 'a') + " ", std::string(10, 'b') }));
}

TEST(ChatLinePieces, LongDoubleByteLinesSplitBetweenCharacters)
{
    std::string line;
    // The loop stops at 250 bytes, or 125 two-byte characters, and the last letter makes 251. Two
    // pieces hold at most 188 bytes, so there must be at least three.
    while (line.size() < 250) {
        line += "\xB0\xA1";
    }
    line += "a";
    // The two bytes count as one character only under this code page. It is a process-wide
    // setting, so the end of the test puts the default back.
    plat::SetAnsiCodePage(949);
    const std::vector<std::string> pieces = UINewChatWnd::LinePieces(line, false);
    ASSERT_GT(pieces.size(), 2u);
    std::string joined;
    for (const std::string& piece : pieces) {
        EXPECT_LE(piece.size(), 94u);
        // Walks the piece character by character from its start. Landing exactly on its end shows
        // that the cut did not separate a lead byte from its partner.
        std::size_t at = 0;
        while (at < piece.size()) {
            at = plat::CharNext(949, piece, at);
        }
        EXPECT_EQ(at, piece.size()) << "no piece ends inside a character";
        EXPECT_TRUE(plat::IsLeadByte(949, std::uint8_t(piece[0])) || piece[0] == 'a');
        joined += piece;
    }
    EXPECT_EQ(joined, line);
    // With the second argument true, a line holding an item link stays whole although it is far
    // longer than 94 bytes. Cutting it could separate the opening tag from the closing one.
    const std::string linked = "<ITEML>" + line + "</ITEML>";
    EXPECT_EQ(UINewChatWnd::LinePieces(linked, true), std::vector<std::string> { linked });
    plat::SetAnsiCodePage(plat::kAnsiCodePage);
}

TEST_F(ChatTabsTest, LongSenderNamesAreCutAndOwnNamesDropped)
{
    Dock(Record("All", { 0 }));
    UINewChatWnd& chat = Chat();
    const std::string longName(30, 'n');
    Line(chat, "hello", 0xFFFFFF, 0, longName.c_str());
    const UIChatHisBox& box = *chat.GetBoxes()[0];
    ASSERT_FALSE(box.GetRowData().empty());
    // A row's data holds the sender's name. The 30 letters given are kept as their first 24.
    EXPECT_EQ(box.GetRowData().back(), std::string(24, 'n'));
    Line(chat, "Me : hi", 0xFFFFFF, 1);
    // For type 0 the sender argument counts. As it is the player's own name, the row is stored
    // with an empty one.
    Line(chat, "hello", 0xFFFFFF, 0, "Me");
    EXPECT_EQ(box.GetRowData().back(), "");
}

// One service drops a line whose sender name came longer than a name may be, whatever name the
// text itself gives; shorter names pass.
TEST_F(ChatTabsTest, TheLongNameServiceDropsByTheReceivedName)
{
    // Both types used below are admitted, so a line that does not arrive was dropped for its
    // sender's name and not by a filter.
    Dock(Record("All", { 0, 1 }));
    UINewChatWnd& chat = Chat();
    // Changes the one global client info through its const reference. The reset at the end undoes
    // it for the tests that follow.
    const_cast<SClientInfo&>(GetClientInfo()).serviceType = 10;
    const UIChatHisBox& box = *chat.GetBoxes()[0];
    const std::string longName(25, 'n');
    const std::string fullName(24, 'n');
    struct SRow {
        const char* label;
        int type;
        const char* text;
        const std::string* sender;
        std::size_t added;
    };
    // The bound lies between 24 and 25 bytes. The second row has a short name in its text and is
    // still dropped, because the received name is what gets measured; without a received name
    // there is nothing to measure.
    const SRow rows[] = {
        { "long received name", 0, "hello", &longName, 0 },
        { "long received name, short name in the text", 1, "Abc : hi", &longName, 0 },
        { "a name of 24 bytes", 0, "hello", &fullName, 1 },
        { "no received name", 1, "Abc : hi", nullptr, 1 },
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.label);
        const std::size_t before = box.GetSourceLines().size();
        Line(chat, row.text, 0xFFFFFF, row.type, row.sender ? row.sender->c_str() : nullptr);
        EXPECT_EQ(box.GetSourceLines().size() - before, row.added);
    }
    ResetClientInfo();
}

TEST_F(ChatTabsTest, AddDeleteDetachAndDockKeepBothMapsNumbered)
{
    Dock(Record("A", { 0 }));
    Dock(Record("B"));
    Dock(Record("C"));
    Dock(Record("D"));
    UINewChatWnd& chat = Chat();
    const auto boxTabs = [&chat] {
        std::vector<std::string> tabs;
        for (int i = 0; i < chat.TabControl()->GetTabCount(); ++i) {
            tabs.push_back(chat.TabControl()->GetCaption(i));
        }
        // Run on each call, so every look at the captions also checks that there is one history
        // box for each tab.
        EXPECT_EQ(chat.GetBoxes().size(), tabs.size());
        return tabs;
    };

    // Message 22 selects a tab, and the delete button acts on the selected one. Removing D, the
    // last, moves the selection back from 3 to 2.
    chat.SendMsg(nullptr, 22, 3, 0, 0, 0);
    chat.SendMsg(nullptr, 6, UINewChatWnd::kDeleteTabId, 0, 0, 0);
    EXPECT_EQ(chat.GetCurrentTab(), 2);
    EXPECT_EQ(Names(g_clientState.m_subChatTabSettings), (std::vector<std::string> { "A", "B", "C" }));
    chat.SendMsg(nullptr, 22, 0, 0, 0, 0);
    // A red line of type 0 passes every filter, so B stores it too although it admits nothing.
    // That gives B a history to carry along later.
    Line(chat, "kept line", 0x0000FF, 0);
    chat.SendMsg(nullptr, 6, UINewChatWnd::kDeleteTabId, 0, 0, 0);
    // Deleting the first tab leaves the selection at 0, which is now B.
    EXPECT_EQ(chat.GetCurrentTab(), 0);
    EXPECT_EQ(boxTabs(), (std::vector<std::string> { "B", "C" }));

    Line(chat, "moves along", 0x0000FF, 0);
    // Detaching moves B's record to the other map under key 0, and C moves down to key 0 among the
    // docked ones. Both maps count from 0 without gaps, because a record's key is also the number
    // of its tab or window.
    chat.SendMsg(nullptr, 6, UINewChatWnd::kDetachId, 0, 0, 0);
    EXPECT_EQ(Names(g_clientState.m_subChatTabSettings), (std::vector<std::string> { "C" }));
    EXPECT_EQ(Names(g_clientState.m_subChatWndSettings), (std::vector<std::string> { "B" }));
    ASSERT_NE(SubChat(0), nullptr);
    const std::vector<std::string> lines { "kept line", "moves along" };
    // The new window takes over the lines the tab had collected, in their old order.
    EXPECT_EQ(SubChat(0)->HistoryBox()->GetSourceLines(), lines);
    chat.SendMsg(nullptr, 6, UINewChatWnd::kDetachId, 0, 0, 0);
    EXPECT_EQ(g_clientState.m_subChatTabSettings.size(), 1u) << "the last tab stays";
    // The last docked tab can be neither detached nor deleted, so the strip is not left empty.
    chat.SendMsg(nullptr, 6, UINewChatWnd::kDeleteTabId, 0, 0, 0);
    EXPECT_EQ(boxTabs(), (std::vector<std::string> { "C" }));

    chat.SendMsg(nullptr, 6, UINewChatWnd::kAddTabId, 0, 0, 0);
    // The number in the name counts docked and detached records together: one of each, plus the
    // new one, makes 3.
    EXPECT_EQ(boxTabs(), (std::vector<std::string> { "C", "NewTab_3" }));
    EXPECT_EQ(chat.GetCurrentTab(), 1);
    const SSubChatWndSetting& added = g_clientState.m_subChatTabSettings.at(1);
    EXPECT_EQ(std::count(added.options.begin(), added.options.end(), true), 0) << "a new tab admits nothing";

    // Message 118 docks the window that sends it. The tab goes to the end of the strip with its
    // history, becomes the current one, and the detached window disappears.
    chat.SendMsg(SubChat(0), 118, 0, 0, 0, 0);
    EXPECT_EQ(boxTabs(), (std::vector<std::string> { "C", "NewTab_3", "B" }));
    EXPECT_TRUE(g_clientState.m_subChatWndSettings.empty());
    EXPECT_EQ(chat.GetBoxes()[2]->GetSourceLines(), lines);
    EXPECT_EQ(chat.GetCurrentTab(), 2);
    EXPECT_TRUE(g_WindowMgr->GetSubChatWnds().empty());

    // A rename counts only when it comes from the tab control and its index has a record. The
    // first call fails on the sender, the second on index 7, and neither may create an empty
    // record by looking that index up.
    chat.SendMsg(nullptr, 116, reinterpret_cast<std::intptr_t>("Renamed"), 7, 0, 0);
    chat.SendMsg(chat.TabControl(), 116, reinterpret_cast<std::intptr_t>("Renamed"), 7, 0, 0);
    EXPECT_EQ(Names(g_clientState.m_subChatTabSettings), (std::vector<std::string> { "C", "NewTab_3", "B" }))
        << "no record for a stale index";
    chat.SendMsg(chat.TabControl(), 116, reinterpret_cast<std::intptr_t>("Renamed"), 1, 0, 0);
    EXPECT_EQ(g_clientState.m_subChatTabSettings.at(1).tabName, "Renamed");
    EXPECT_EQ(g_clientState.m_subChatTabSettings.size(), 3u);
}

TEST_F(ChatTabsTest, AddingPastTheStripOrTheLimit)
{
    Dock(Record("A"));
    // One docked and eight detached records make nine, one short of the limit of ten.
    for (int i = 0; i < 8; ++i) {
        Detach(Record("W" + std::to_string(i)));
    }
    UINewChatWnd& chat = Chat();
    // A strip too full for one more tab: the new record becomes a detached window.
    while (chat.GetWidth() - 90 >= (int(g_clientState.m_subChatTabSettings.size()) + 1) * chat.GetTabWidth()) {
        // The strip is the window's width less 90, and with one tab docked a second fits as long
        // as that is at least two tab widths. The loop relies on Resize allowing a window narrow
        // enough to end it.
        chat.Resize(chat.GetWidth() - 100, chat.GetHeight());
    }
    chat.SendMsg(nullptr, 6, UINewChatWnd::kAddTabId, 0, 0, 0);
    EXPECT_EQ(g_clientState.m_subChatWndSettings.size(), 9u);
    // Counted over both maps again: nine records exist, so the new one is the tenth. As a window
    // it takes key 8 behind the keys 0 to 7.
    EXPECT_EQ(g_clientState.m_subChatWndSettings.at(8).tabName, "NewTab_10");
    EXPECT_NE(SubChat(8), nullptr);
    chat.SendMsg(nullptr, 6, UINewChatWnd::kAddTabId, 0, 0, 0);
    EXPECT_EQ(g_clientState.m_subChatWndSettings.size() + g_clientState.m_subChatTabSettings.size(), 10u)
        << "the limit box; nothing added";
}

TEST_F(ChatTabsTest, DockingChecksTheSenderAndTheRoom)
{
    Dock(Record("A"));
    Detach(Record(std::string(120, 'w')));
    UINewChatWnd& chat = Chat();
    // Neither a window without a detached record nor a missing sender may dock anything.
    UIWindow stranger;
    chat.SendMsg(&stranger, 118, 0, 0, 0, 0);
    chat.SendMsg(nullptr, 118, 0, 0, 0, 0);
    EXPECT_EQ(g_clientState.m_subChatWndSettings.size(), 1u);
    chat.SendMsg(SubChat(0), 118, 0, 0, 0, 0);
    EXPECT_EQ(g_clientState.m_subChatWndSettings.size(), 1u) << "a name too wide to dock";
    const UIChatHisBox& box = *chat.GetBoxes()[0];
    // The refusal for lack of room is reported as a line in the first tab, unlike the refusals for
    // an unknown sender.
    ASSERT_FALSE(box.GetSourceLines().empty());
    EXPECT_EQ(box.GetSourceLines().back(), GetMsgString(1776));
    g_clientState.m_canDragWnd = 0;
    // The name is shortened in the record by hand, so lack of room can no longer be the reason for
    // the refusal and the switch is tested alone.
    g_clientState.m_subChatWndSettings.at(0).tabName = "w";
    chat.SendMsg(SubChat(0), 118, 0, 0, 0, 0);
    EXPECT_EQ(g_clientState.m_subChatWndSettings.size(), 1u) << "the drag switch is off";
}

TEST_F(ChatTabsTest, NoDockedTabGetsOneThatAdmitsEverything)
{
    Detach(Record("W"));
    UINewChatWnd& chat = Chat();
    ASSERT_EQ(g_clientState.m_subChatTabSettings.size(), 1u);
    const SSubChatWndSetting& record = g_clientState.m_subChatTabSettings.at(0);
    // A tab that admits nothing would hide ordinary lines from a player without docked records, so
    // the one added here has all 22 filters on, in contrast to a tab added with the button.
    EXPECT_EQ(std::count(record.options.begin(), record.options.end(), true), 22);
    EXPECT_EQ(chat.GetBoxes().size(), 1u);
    EXPECT_GT(chat.GetTabWidth(), 0);
}

TEST_F(ChatTabsTest, DetachedWindowGripRenameAndClose)
{
    Dock(Record("A"));
    Detach(Record("One"), 100, 100);
    Detach(Record("Two"), 100, 300);
    Detach(Record("Three"), 100, 500);
    Chat();
    UISubChatHisWnd* two = SubChat(1);
    ASSERT_NE(two, nullptr);
    EXPECT_EQ(two->GetTabName(), "Two");

    // Steps of 32 from 280 by 74, rounded down, up to 504 by 362. A width of 313 is 33 over, which
    // is one step, so 312; a height of 100 is 26 over and falls back to 74.
    const std::array<int, 4> grips[] = { { 300, 100, 280, 74 }, { 600, 500, 504, 362 }, { 313, 106, 312, 106 } };
    for (const auto& [width, height, snappedWidth, snappedHeight] : grips) {
        two->SendMsg(nullptr, 14, UISubChatHisWnd::kGripType, width, height, 0);
        EXPECT_EQ(std::make_pair(two->GetWidth(), two->GetHeight()), std::make_pair(snappedWidth, snappedHeight));
    }
    // Resizing and moving write straight into the record, so it is up to date without a separate
    // save. Key 1 belongs to this window as the second of three.
    EXPECT_EQ(g_clientState.m_subChatWndSettings.at(1).width, 312);
    two->Move(150, 320);
    EXPECT_EQ(g_clientState.m_subChatWndSettings.at(1).x, 150);

    // Places the input inside the header as during an edit and then sends message 0 from it.
    // Moving it there first gives meaning to the later check that it was put away at x -100.
    const auto rename = [two](const std::string& name) {
        two->RenameInput()->SetText(name);
        two->RenameInput()->Move(5, 2);
        two->SendMsg(two->RenameInput(), 0, 1, 0, 0, 0);
    };
    rename("Chat");
    EXPECT_EQ(g_clientState.m_subChatWndSettings.at(1).tabName, "Chat");
    // The title takes six pixels a letter and ten more, 34 for these four letters.
    EXPECT_EQ(two->GetTitleWidth(), 4 * 6 + 10);
    rename("");
    EXPECT_EQ(two->GetTabName(), "Chat") << "an empty name keeps the old one";
    // Enter reaches a numbered detached window's rename input through the window manager.
    two->OnLBtnDblClk(5, 5);
    ASSERT_EQ(g_WindowMgr->GetFocusEdit(), two->RenameInput());
    two->RenameInput()->SetText("Keyed");
    EXPECT_TRUE(g_WindowMgr->SubmitChatInput());
    EXPECT_EQ(two->GetTabName(), "Keyed");
    // The window is 312 wide, so 42 letters of six pixels make 252, exactly the width less 60. The
    // bound itself is already too wide, and the input is put away all the same.
    rename(std::string((312 - 60) / 6, 'x'));
    EXPECT_EQ(two->GetTabName(), "Keyed") << "as wide as width - 60 is refused";
    EXPECT_EQ(two->RenameInput()->GetX(), -100);

    // Closing the middle window removes record 1, and Three moves down from 2 to 1. The record,
    // the manager's entry and the window's own index have to change together, or later moves would
    // be written to the wrong record.
    two->SendMsg(nullptr, 6, UISubChatHisWnd::kCloseId, 0, 0, 0);
    EXPECT_EQ(Names(g_clientState.m_subChatWndSettings), (std::vector<std::string> { "One", "Three" }));
    ASSERT_NE(SubChat(1), nullptr);
    EXPECT_EQ(SubChat(1)->GetIndex(), 1);
    EXPECT_EQ(SubChat(1)->GetTabName(), "Three");

    g_clientState.m_canDragWnd = 0;
    UISubChatHisWnd* three = SubChat(1);
    // The buttons are placed only when the header is laid out, so the changed switch needs this
    // call to show. A button at x -100 is out of reach.
    three->LayoutHeaderButtons();
    EXPECT_EQ(three->Button(UISubChatHisWnd::kCloseId)->GetX(), -100);
    EXPECT_EQ(three->Button(UISubChatHisWnd::kDockId)->GetX(), -100);
    three->SendMsg(nullptr, 14, UISubChatHisWnd::kGripType, 600, 300, 0);
    EXPECT_EQ(three->GetWidth(), 300) << "no resize with the drag switch off";
}

// The fixed windows that the factory makes by id are no detached windows: placing them neither
// adds a detached record, which the settings file would bring back as a window, nor moves one.
TEST_F(ChatTabsTest, TheFixedSubChatWindowsLeaveTheDetachedRecordsAlone)
{
    Dock(Record("A"));
    Chat();
    for (const int id : { 130, 131 }) {
        SCOPED_TRACE(id);
        // Both rounds start without records, so a record added by moving the fixed window would be
        // seen at once.
        g_clientState.m_subChatWndSettings.clear();
        UIWindow* fixed = g_WindowMgr->MakeWindow(id);
        ASSERT_NE(fixed, nullptr);
        fixed->Move(40, 50);
        EXPECT_TRUE(g_clientState.m_subChatWndSettings.empty());
        Detach(Record("Kept"));
        // A copy and not a reference: with a reference both sides of the later comparison would
        // read the same record and be equal whatever happened.
        const SSubChatWndSetting before = g_clientState.m_subChatWndSettings.at(0);
        fixed->Move(60, 70);
        EXPECT_EQ(std::make_pair(g_clientState.m_subChatWndSettings.at(0).x, g_clientState.m_subChatWndSettings.at(0).y),
            std::make_pair(before.x, before.y));
        g_WindowMgr->RemoveSubChatWnd(0);
    }
}

TEST_F(ChatTabsTest, DroppingDocksOnlyWithTheBottomLeftCornerOnTheChat)
{
    Dock(Record("A"));
    Detach(Record("W"));
    UINewChatWnd& chat = Chat();
    UISubChatHisWnd* window = SubChat(0);
    ASSERT_NE(window, nullptr);
    // Puts the lower left corner 10 pixels right of the chat window's left edge and 30 below its
    // top, although most of the window lies above it. Releasing the button is what docks it.
    window->Move(chat.GetX() + 10, chat.GetY() + 30 - window->GetHeight());
    window->OnLBtnUp(0, 0);
    EXPECT_EQ(g_clientState.m_subChatWndSettings.size(), 0u) << "the corner lies on the chat window";

    Detach(Record("V"));
    // The first window was docked, so the new record has key 0 again. The chat window is already
    // open, so the window for this record is made by hand.
    window = dynamic_cast<UISubChatHisWnd*>(g_WindowMgr->MakeSubChatWnd(0, 0, 0, 300, 100));
    ASSERT_NE(window, nullptr);
    // The corner is now 40 pixels above the chat window while its horizontal place is the same, so
    // the height alone decides.
    window->Move(chat.GetX() + 10, chat.GetY() - 40 - window->GetHeight());
    window->OnLBtnUp(0, 0);
    EXPECT_EQ(g_clientState.m_subChatWndSettings.size(), 1u) << "above the chat window";
}

TEST_F(ChatTabsTest, SettingsFileIsGoldenAndRoundTripsThroughTheCallbacks)
{
    SSubChatWndSetting general = Record("General", { 0, 21 });
    // The name holds what could end a Lua string or start code: closing brackets, a comment mark,
    // quotes and a backslash, followed by bytes above the ASCII range.
    SSubChatWndSetting odd = Record("a]] os.exit(1) --[[ \"b\" \\ \xC7\xD1\xB1\xDB", { 3 });
    SSubChatWndSetting window = Record("Win", { 1 });
    window.x = 10;
    window.y = -20;
    window.width = 300;
    window.height = 95;
    const ChatRecordMap docked = { { 0, general }, { 1, odd } };
    const ChatRecordMap detached = { { 0, window } };
    const std::string file = BuildChatWndInfo(true, docked, detached);

    const auto table = [](int number, const char* placement, const char* state, const std::string& name,
                           std::initializer_list<int> on) {
        std::string text = "ChatSubWnd_" + std::to_string(number) + " = {\r\n" + placement + "\tTabState = \"" + state
            + "\",\r\n\tTabName = " + name + ",\r\n";
        // Filters count from 0 in the record and from 1 in the file, so filters 0 and 21 are
        // written as option1 and option22.
        for (int option = 1; option <= 22; ++option) {
            const bool set = std::find(on.begin(), on.end(), option - 1) != on.end();
            text += "\toption" + std::to_string(option) + " = " + (set ? "1" : "0") + ",\r\n";
        }
        return text + "}\r\n\r\n";
    };
    const char* zero = "\tXPos = 0,\r\n\tYPos = 0,\r\n\tWidth = 0,\r\n\tHeight = 0,\r\n";
    // One numbering runs through both maps, docked first, so the detached window becomes number 3
    // with state Off. Docked tabs have no place of their own and carry zeros. In the name only the
    // quotes and the backslash are escaped; the high bytes stay as they are.
    EXPECT_EQ(file,
        "CanDragWnd = 1\r\n\r\n" + table(1, zero, "On", "\"General\"", { 0, 21 })
            + table(2, zero, "On", "\"a]] os.exit(1) --[[ \\\"b\\\" \\\\ \xC7\xD1\xB1\xDB\"", { 3 })
            + table(
                3, "\tXPos = 10,\r\n\tYPos = -20,\r\n\tWidth = 300,\r\n\tHeight = 95,\r\n", "Off", "\"Win\"", { 1 }));

    RegisterClientStateLuaFunctions();
    MainLuaScope lua;
    ASSERT_TRUE(lua.IsOpen());
    // Emptied first, so what is compared at the end can come only from running the file.
    g_clientState.m_subChatTabSettings.clear();
    g_clientState.m_subChatWndSettings.clear();
    ASSERT_EQ(lua.Run(file), "");
    // Reads the tables in order and stops at the first missing number, here 4. The index returned
    // for each table says which record its 22 options belong to, and the state decides the map.
    ASSERT_EQ(lua.Run(R"(
for i = 1, 10 do
    local t = _G["ChatSubWnd_" .. i]
    if t == nil then break end
    local index = SetSubChatWndList(t.TabState, t.TabName, t.XPos, t.YPos, t.Width, t.Height)
    for k = 1, 22 do SetSubChatWndOption(t.TabState, index, k, t["option" .. k]) end
end)"),
        "");
    EXPECT_EQ(BuildChatWndInfo(true, g_clientState.m_subChatTabSettings, g_clientState.m_subChatWndSettings), file)
        << "the same bytes back, and nothing ran";
}

TEST_F(ChatTabsTest, TheChatWindowWritesTheSettingsWhenTheManagerGoes)
{
    Dock(Record("Kept", { 2 }));
    Chat();
    // Destroying the manager takes the chat window with it, and that is when the file is written.
    // The records live in the client state, so they are still there to compare with.
    UIWindowMgr::DestroyInstance();
    const auto bytes = plat::ReadWholeFile("SaveData\\ChatWndInfo_U.lua");
    ASSERT_TRUE(bytes.has_value());
    EXPECT_EQ(std::string(bytes->begin(), bytes->end()),
        BuildChatWndInfo(true, g_clientState.m_subChatTabSettings, g_clientState.m_subChatWndSettings));
    // Guards against a file and an expected text that are equal only because both lack the record.
    EXPECT_NE(std::string(bytes->begin(), bytes->end()).find("\"Kept\""), std::string::npos);
}

TEST_F(ChatTabsTest, ASettingsFileThatCannotBeWrittenIsNamedInABox)
{
    // A folder under the file's own name makes opening it for writing fail.
    std::filesystem::create_directories(root.Path() / "SaveData" / "ChatWndInfo_U.lua");
    Chat();
    // Has to stand before the manager is destroyed, since the failed write happens during that
    // call.
    ErrorBoxRecorder boxes;
    UIWindowMgr::DestroyInstance();
    EXPECT_EQ(boxes.Boxes(), std::vector<std::string> { "SaveData\\ChatWndInfo_U.lua" });
}

TEST_F(ChatTabsTest, ChatLogsStayInTheChatFolderAndCount)
{
    Dock(Record("General", { 0 }));
    Dock(Record("..\\..\\x", { 0 }));
    Dock(Record("", { 0 }));
    Detach(Record("", { 0 }));
    UINewChatWnd& chat = Chat();
    Line(chat, "first line", 0xFFFFFF, 0);
    // Message 6 to the window manager saves the logs. Sent twice, it shows that the second round
    // takes new names and does not write over the first.
    g_WindowMgr->SendMsg(6, "", 0, 0, 0);
    g_WindowMgr->SendMsg(6, "", 0, 0, 0);
    const std::filesystem::path folder = root.Path() / "Chat";
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        files.push_back(entry.path().filename().string());
    }
    std::sort(files.begin(), files.end());
    const std::string escaped = plat::SafeComponent("Chat_..\\..\\x.txt");
    // Three histories saved twice make six files. The docked tab with the empty name writes none,
    // while the detached window with an empty name writes Chat_.txt and Chat__001.txt.
    EXPECT_EQ(files.size(), 6u);
    EXPECT_NE(std::find(files.begin(), files.end(), "Chat_General.txt"), files.end());
    EXPECT_NE(std::find(files.begin(), files.end(), "Chat_General_001.txt"), files.end());
    EXPECT_NE(std::find(files.begin(), files.end(), "Chat_.txt"), files.end()) << "the detached window's empty name";
    EXPECT_NE(std::find(files.begin(), files.end(), escaped), files.end());
    // The notices that a log was saved are chat lines themselves, but they come after this file
    // was written, so it holds just the one line.
    EXPECT_EQ(FileText(folder / "Chat_General.txt"), "first line\n");
    const UIChatHisBox& box = *chat.GetBoxes()[0];
    // The detached window's second log is saved last, and its notice still goes to the first
    // docked tab, in green.
    EXPECT_EQ(box.GetSourceLines().back(), plat::InstallRootName() + "\\Chat\\Chat__001.txt is Saved.");
    EXPECT_EQ(box.GetRowColors().back(), 0x00FF00u);
}

TEST_F(ChatTabsTest, ChatLogNumbersGoOnPastNineHundredNinetyNine)
{
    Dock(Record("General", { 0 }));
    UINewChatWnd& chat = Chat();
    Line(chat, "a line", 0xFFFFFF, 0);
    root.WriteFile("Chat/Chat_General.txt", "old");
    // Together with the file without a number this takes every name up to 999. The number is
    // padded to at least three digits, so the next one is simply 1000.
    for (int n = 1; n <= 999; ++n) {
        char name[40];
        std::snprintf(name, sizeof name, "Chat/Chat_General_%03d.txt", n);
        root.WriteFile(name, "old");
    }
    g_WindowMgr->SendMsg(6, "", 0, 0, 0);
    // The log has to go into a new file past the old ones, and the notice must name that same
    // file.
    EXPECT_EQ(FileText(root.Path() / "Chat" / "Chat_General_1000.txt"), "a line\n");
    EXPECT_EQ(chat.GetBoxes()[0]->GetSourceLines().back(),
        plat::InstallRootName() + "\\Chat\\Chat_General_1000.txt is Saved.");
}

} // namespace
