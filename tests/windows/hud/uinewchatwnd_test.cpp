// The main chat window: size levels, the Enter toggle, typed lines, the drop-down lists, the
// translucent boxes and the moves.
#include "hudfixture.h"

#include "appbase/clientinfo.h"
#include "gamedata/itemtable.h"
#include "gamedata/mannerwords.h"
#include "gamedata/playernamedictionary.h"
#include "gamedata/replayflag.h"
#include "mode/game/gamemodehooks.h"
#include "net/replaymgr.h"
#include "support/itemlinktext.h"
#include "support/statelua.h"
#include "ui/controls/uiresizer.h"
#include "ui/lists/uiscrollbar.h"
#include "ui/lists/uitabcontrol.h"
#include "ui/text/tagmgr.h"
#include "ui/text/uichateditctrl.h"
#include "ui/text/uichathisbox.h"
#include "ui/text/uiitemtagbutton.h"
#include "ui/text/uiwhispereditctrl.h"
#include "ui/uisupport.h"
#include "windows/dialogs/uiwhisperwnd.h"

#include <algorithm>

namespace {

// The fixture docks two tabs, General for types 0 and 1 and Battle for type 15, so that tab widths
// and boxes have known values. Tests drive the window by messages and read back its boxes, its
// input fields and the recorded mode messages. The destructor resets the global word list, client
// info and Lua bridge that single tests change, so that no later test inherits them.
class NewChatWndTest : public HudFixture {
protected:
    NewChatWndTest()
    {
        Dock(Record("General", { 0, 1 }));
        Dock(Record("Battle", { 15 }));
    }
    ~NewChatWndTest() override
    {
        g_MannerWords.Clear();
        ResetClientInfo();
        g_clientState.m_luaBridge.reset();
    }

    // The last line the current tab stored, with its row colour.
    static std::pair<std::string, std::uint32_t> LastLine(const UINewChatWnd& chat)
    {
        // Source lines hold one entry per line and row colours one per laid out row. The last
        // entries of both still belong to the same line, even when that line wraps.
        const UIChatHisBox& box = *chat.GetBoxes().at(std::size_t(chat.GetCurrentTab()));
        if (box.GetSourceLines().empty()) {
            return {};
        }
        return { box.GetSourceLines().back(), box.GetRowColors().back() };
    }
    static void Type(UINewChatWnd& chat, const std::string& text)
    {
        // The text is set directly and then sent with the send button's message, so key handling
        // plays no part and bytes outside ASCII can be typed as well.
        chat.ChatInput()->SetText(text);
        chat.SendMsg(nullptr, 6, UINewChatWnd::kSendId, 0, 0, 0);
    }
};

// Chat lines that link knives made by crafters whose names the name dictionary does not hold
// yet, so the links show "nameless" (message 581) until a name arrives.
class CrafterNamesTest : public NewChatWndTest {
protected:
    static constexpr int kKnife = 1201;

    void SetUp() override
    {
        // A link caption contains the item's name, so the record must have one before a line is
        // laid out.
        SetDefaultItemRecords();
        GetItemTable()[kKnife].m_identifiedName = "Knife";
        ASSERT_TRUE(CPlayerNameDictionary::CreateInstance());
    }
    void TearDown() override
    {
        // The dictionary and the item tables are global, so both are emptied here to leave the
        // next test a fresh start.
        CPlayerNameDictionary::DestroyInstance();
        ClearItemTables();
    }
    static void Line(const std::string& text) { g_WindowMgr->SendMsg(1, text, 0xFFFFFF, 0, 0); }
    // The name reaches the dictionary and the chat window as the game mode hands it on.
    static void NameArrives(UINewChatWnd& chat, std::uint32_t crafter, const std::string& name)
    {
        // The name goes into the dictionary before the window hears of it. Callers may pass a
        // temporary string, which is gone by the time of the draw, so the pointer in the message
        // is good for the length of this call and no longer.
        g_PlayerNameDictionary->AddName(crafter, name);
        chat.SendMsg(nullptr, 154, reinterpret_cast<std::intptr_t>(name.c_str()), 0, 0, 0);
    }
};

TEST(NewChatWndLevels, StepsHeightsAndResizerLevelsFollowOneRule)
{
    // Both lists start with a seed, and each result is fed back in as the next input. Growing goes
    // from 0 to 1 and then by 3. Shrinking goes by 3 down to 1, then to 0 and -1, so the function
    // itself does not wrap.
    std::vector<int> grow { 0 };
    std::vector<int> shrink { 13 };
    for (int i = 0; i < 6; ++i) {
        grow.push_back(UINewChatWnd::NextSizeLevel(grow.back(), true));
        shrink.push_back(UINewChatWnd::NextSizeLevel(shrink.back(), false));
    }
    EXPECT_EQ(grow, (std::vector<int> { 0, 1, 4, 7, 10, 13, 16 })) << "16 wraps to 0 in SetSizeLevel";
    EXPECT_EQ(shrink, (std::vector<int> { 13, 10, 7, 4, 1, 0, -1 })) << "-1 wraps to 15";
    // The two ends fit 14 pixels a level: 96 + 14 * 14 = 292. Level 0 stands outside that rule
    // with its folded height of 24.
    EXPECT_EQ(UINewChatWnd::HeightForLevel(1), 96);
    EXPECT_EQ(UINewChatWnd::HeightForLevel(15), 292);
    EXPECT_EQ(UINewChatWnd::HeightForLevel(0), 24);
    // The resizer's heights are 24 less than the window's for the same level: level 1 is 96 high
    // and starts at 72, level 2 would be 110 and starts at 86. Less than 72 folds to level 0, and
    // very large heights stop at 15.
    const std::pair<int, int> resizer[] = { { 71, 0 }, { 72, 1 }, { 86, 2 }, { 10000, 15 } };
    for (const auto& [height, level] : resizer) {
        EXPECT_EQ(UINewChatWnd::LevelForHeight(height), level) << height;
    }
}

TEST_F(NewChatWndTest, SizeStepsKeepTheBottomEdgeAndWrap)
{
    UINewChatWnd& chat = Chat();
    // Message 15 sets a level outright, while message 2 steps it, growing with value 0 and
    // shrinking with value 1. Starting from level 0 makes the first step land on 1.
    chat.SendMsg(nullptr, 15, 0, 0, 0, 0);
    const int bottom = chat.GetY() + chat.GetHeight();
    chat.SendMsg(nullptr, 2, 0, 0, 0, 0);
    EXPECT_EQ(chat.GetSizeLevel(), 1);
    EXPECT_EQ(chat.GetHeight(), 96);
    EXPECT_EQ(chat.GetY() + chat.GetHeight(), bottom);
    // From level 13 a growing step gives 16, which wraps to 0. The shrinking step after it gives
    // -1, which wraps to the top level 15.
    chat.SendMsg(nullptr, 15, 13, 0, 0, 0);
    chat.SendMsg(nullptr, 2, 0, 0, 0, 0);
    EXPECT_EQ(chat.GetSizeLevel(), 0);
    chat.SendMsg(nullptr, 2, 1, 0, 0, 0);
    EXPECT_EQ(chat.GetSizeLevel(), 15);
    EXPECT_EQ(chat.GetHeight(), 292);
    EXPECT_EQ(chat.GetY() + chat.GetHeight(), bottom);

    // Message 14 carries a width and a height. The height 86 is the lower bound of level 2, so the
    // window snaps to that level.
    chat.SendMsg(nullptr, 14, 2, 600, 86, 0);
    EXPECT_EQ(chat.GetSizeLevel(), 2) << "the top-edge resizer";
    g_WindowMgr->MakeWindow(26);
    // With the capture held, the level message must not change the size, yet it still closes the
    // open list. Closing the list therefore has to come before the capture check.
    g_WindowMgr->SetCapture(&chat);
    chat.SendMsg(nullptr, 15, 5, 0, 0, 0);
    EXPECT_EQ(chat.GetSizeLevel(), 2) << "nothing while the window holds the capture";
    EXPECT_EQ(g_WindowMgr->GetWindow(26), nullptr) << "an open list goes first";
    g_WindowMgr->ReleaseCapture();
    // Turning the switch off folds the window to level 0 and keeps the level it had, 2, as the one
    // to restore. The stick button below depends on that stored value.
    chat.SetSizeSwitch(false);
    EXPECT_EQ(chat.GetSizeLevel(), 0);
    EXPECT_EQ(chat.GetRestoreLevel(), 2);
    chat.SendMsg(nullptr, 2, 0, 0, 0, 0);
    EXPECT_EQ(chat.GetSizeLevel(), 0) << "size steps need the size-change switch";
    chat.SendMsg(nullptr, 6, UINewChatWnd::kStickId, 0, 0, 0);
    EXPECT_EQ(chat.GetSizeLevel(), 2) << "the stick button unfolds to the restore level";
    EXPECT_EQ(g_WindowMgr->LayoutValues().chatStickOn, 1);
}

// A closed line opens and drops whatever text it held, in both modes. With the mode on, an open
// line closes when it is empty and is left alone when it holds text. With the mode off, an open
// line stays open and is cleared.
TEST_F(NewChatWndTest, EnterTogglesTheInputLineAsTheChatModeSays)
{
    struct SRow {
        bool changeMode;
        bool active;
        const char* typed;
        bool activeAfter;
        const char* textAfter;
        bool focused;
    };
    const SRow rows[] = {
        { true, false, "", true, "", true },
        { true, false, "abc", true, "", true },
        { true, true, "", false, "", false },
        { true, true, "abc", true, "abc", true },
        { false, false, "", true, "", true },
        { false, false, "abc", true, "", true },
        { false, true, "", true, "", true },
        { false, true, "abc", true, "", true },
    };
    UINewChatWnd& chat = Chat();
    UIWindow* other = g_WindowMgr->MakeWindow(132);
    for (const SRow& row : rows) {
        SCOPED_TRACE(std::string(row.changeMode ? "mode on, " : "mode off, ") + (row.active ? "active, " : "closed, ")
            + "typed \"" + row.typed + "\"");
        // The rows share one window, so each sets the mode, the open state, the focus and the text
        // again and does not depend on the row before it.
        g_clientState.m_heldOptions.canSetChatMode = row.changeMode;
        g_WindowMgr->SetChatInputActive(row.active);
        chat.LayoutInput();
        g_WindowMgr->SetFocusEdit(row.active ? chat.ChatInput() : nullptr);
        // The other window is made active after the focus is set, so any later change of the
        // active window comes from the toggle.
        g_WindowMgr->SetActiveWindow(other);
        chat.ChatInput()->SetText(row.typed);
        chat.ToggleInput();
        EXPECT_EQ(g_WindowMgr->IsChatInputActive(), row.activeAfter);
        EXPECT_EQ(chat.ChatInput()->GetText(), row.textAfter);
        EXPECT_EQ(g_WindowMgr->GetFocusEdit() == chat.ChatInput(), row.focused);
        // A closed input line is parked at x -100, outside the window, instead of being hidden,
        // and an open one stands at 110.
        EXPECT_EQ(chat.ChatInput()->GetX(), row.activeAfter ? 110 : -100);
        // The page keys go to the window that holds the keyboard.
        const bool kept = row.changeMode && row.active && *row.typed != '\0';
        // There are three outcomes: the row with typed text left in an open line keeps the other
        // window active, a row that ends with the focus activates the chat, and the row that
        // closes the line leaves no active window.
        EXPECT_EQ(g_WindowMgr->GetActiveWindow(), kept ? other : row.focused ? &chat : nullptr);
    }
}

// Escape through the manager's key entry with the chat line open and a whisper window open.
// Whisper windows share id 67, which never enters the activation history, and have no cancel
// button: while one holds the keyboard, Escape goes on to the escape menu as over an empty
// screen, and the chat line stays open. From the chat line Escape closes the line alone.
TEST_F(NewChatWndTest, EscapeClosesTheOpenChatLineAndLeavesAWhisperWindowToItsCloseButton)
{
    // The whisper window is the real class because its handling of the keyboard is under test. The
    // menu is a recorder, since it matters just whether it exists.
    g_WindowMgr->RegisterWindowClass(67, { [](int) -> UIWindow* { return new UIWhisperWnd(); } });
    g_WindowMgr->RegisterWindowClass(155, { [](int) -> UIWindow* { return MakeRecorder(155); } });
    // The hooks are copied, changed in one place and set again, so the ones the fixture installed
    // stay in force.
    SWindowMgrHooks hooks = g_WindowMgr->Hooks();
    hooks.isGameMode = [] { return true; };
    g_WindowMgr->SetHooks(hooks);
    const auto escape = [] { g_WindowMgr->OnKeyDown(27, 0x00010001, true); };
    UINewChatWnd& chat = Chat();
    chat.ToggleInput();
    ASSERT_EQ(g_WindowMgr->OpenWhisperWnd("Bob", nullptr, nullptr), 1);
    UIWindow* whisper = g_WindowMgr->GetWhisperWnd("Bob");
    ASSERT_NE(whisper, nullptr);
    // This has to hold before the first Escape, or the key would go to the chat line and the test
    // would check another path.
    ASSERT_EQ(g_WindowMgr->GetFocusEdit()->GetParent(), whisper) << "a new whisper window takes the keyboard";

    escape();
    EXPECT_NE(g_WindowMgr->GetWindow(155), nullptr) << "the escape menu opened";
    EXPECT_EQ(g_WindowMgr->GetWhisperWnd("Bob"), whisper);
    EXPECT_TRUE(g_WindowMgr->IsChatInputActive());
    escape();
    EXPECT_EQ(g_WindowMgr->GetWindow(155), nullptr) << "the newest window, the menu, closed";

    // The focus is moved back by hand, so the same key now starts from the chat line. It closes
    // that line without opening the menu or touching the whisper window.
    g_WindowMgr->SetFocusEdit(chat.ChatInput());
    escape();
    EXPECT_FALSE(g_WindowMgr->IsChatInputActive());
    EXPECT_EQ(chat.ChatInput()->GetX(), -100);
    EXPECT_EQ(g_WindowMgr->GetWindow(155), nullptr);
    EXPECT_EQ(g_WindowMgr->GetWhisperWnd("Bob"), whisper);
}

// Each field must take the focus from a real mouse frame at its centre although the decoration
// lies over the same area, so the hit test has to look past the decoration.
TEST_F(NewChatWndTest, AClickOnAnInputFieldGivesItTheKeyboardThroughARowWideDecoration)
{
    UINewChatWnd& chat = Chat();
    g_WindowMgr->SetChatInputActive(true);
    chat.LayoutInput();
    // A decoration picture as large as the whole input row, as the sample one is.
    UIResizer& decoration = *chat.InputBackground();
    // The decoration starts 3 pixels in, ends 3 pixels before the right edge and fills the bottom
    // 21 pixels, which makes it overlap both input fields.
    decoration.Resize(chat.GetWidth() - 6, 21);
    decoration.Move(3, chat.GetHeight() - 21);
    for (UIWindow* field : std::initializer_list<UIWindow*> { chat.ChatInput(), chat.WhisperInput() }) {
        // The focus is cleared for each field, so the second one cannot pass on what the first
        // click left behind.
        g_WindowMgr->SetFocusEdit(nullptr);
        int x = field->GetWidth() / 2, y = field->GetHeight() / 2;
        // GetGlobalCoor changes x and y in place, from the field's own coordinates to those of the
        // screen, which the mouse frames need.
        field->GetGlobalCoor(x, y);
        g_WindowMgr->OnProcess(SMouseFrame { x, y, 0, 0, 0, 1 });
        g_WindowMgr->OnProcess(SMouseFrame { x, y, 0, 0, 0, 3 });
        EXPECT_EQ(g_WindowMgr->GetFocusEdit(), field) << field->GetX();
    }
}

// OnProcess tells by its result who gets the mouse: 2 when the point passes through the interface,
// 1 when a window keeps it.
TEST_F(NewChatWndTest, AShortLogsEmptyScrollBarLetsClicksThroughToTheWorld)
{
    UINewChatWnd& chat = Chat();
    // At level 13 the log is tall enough for its scroll bar to be shown while nothing needs
    // scrolling yet, which is the case to check.
    chat.SendMsg(nullptr, 15, 13, 0, 0, 0);
    UIChatHisBox& box = *chat.GetBoxes().at(std::size_t(chat.GetCurrentTab()));
    UIScrollBar& bar = *box.GetVerticalBar();
    ASSERT_TRUE(bar.IsShown());
    int x = bar.GetWidth() / 2, y = bar.GetHeight() / 2;
    bar.GetGlobalCoor(x, y);
    ASSERT_EQ(bar.GetRange(), 0);
    EXPECT_EQ(g_WindowMgr->OnProcess(SMouseFrame { x, y, 0, 0, 0, 0 }), 2) << "the empty bar passes the click on";

    // Sixty lines overflow the box and give the bar a range. The same point is then tried again,
    // so the range is the one thing that differs between the two answers.
    for (int i = 0; i < 60; ++i) {
        g_WindowMgr->SendMsg(1, "line", 0xFFFFFF, 0, 0);
    }
    ASSERT_GT(bar.GetRange(), 0);
    EXPECT_EQ(g_WindowMgr->OnProcess(SMouseFrame { x, y, 0, 0, 0, 0 }), 1) << "a bar with a range keeps it";
}

// Links to crafted items show "nameless" until the crafter's name arrives (message 154 for each
// name). A server may send a thousand names in one write: the boxes are rebuilt once, when the
// window is drawn, instead of once a name, and then show every name of the frame.
TEST_F(CrafterNamesTest, CrafterNamesOfOneFrameRebuildTheBoxesOnceAtTheirDraw)
{
    UINewChatWnd& chat = Chat();
    chat.SendMsg(nullptr, 15, 13, 0, 0, 0);
    // One line for each of 40 crafters leaves 40 rows waiting, so a partial rebuild would show up
    // as a count between 0 and 40.
    constexpr std::uint32_t kCrafters = 40;
    for (std::uint32_t crafter = 1; crafter <= kCrafters; ++crafter) {
        Line("made " + CraftedItemLink(kKnife, crafter));
    }
    const UIChatHisBox& box = *chat.GetBoxes()[0];
    // The rows are read anew on each call, so the same helper shows the box before and after the
    // rebuild.
    const auto rowsNaming = [&](const std::string& text) {
        const std::vector<std::string>& rows = box.GetItems();
        return std::uint32_t(
            std::count_if(rows.begin(), rows.end(), [&](const std::string& row) { return Contains(row, text); }));
    };
    // This also proves that each line takes a single row, since the later counts compare rows with
    // crafters.
    ASSERT_EQ(rowsNaming("m581"), kCrafters);

    for (std::uint32_t crafter = 1; crafter <= kCrafters; ++crafter) {
        NameArrives(chat, crafter, "Smith" + std::to_string(crafter));
    }
    EXPECT_EQ(rowsNaming("m581"), kCrafters) << "no rebuild for each name";
    // The names are already in the dictionary, but the rows change at the draw. Code that reads
    // the rows between a name's arrival and the draw still sees the old text.
    chat.DoDraw(false);
    EXPECT_EQ(rowsNaming("m581"), 0u);
    EXPECT_EQ(rowsNaming("Smith"), kCrafters);
    // Smith40 was the last name to arrive, so finding it shows that the rebuild used the whole set
    // and not just the first names.
    EXPECT_EQ(rowsNaming("Smith40"), 1u);
}

// A crafter's name lays out again, in place, only the lines that link that crafter's items: a
// line that the longer name wraps pushes the rows behind it down, with their buttons and the
// lines that still wait for their crafters, and the view the player paged up to stays.
TEST_F(CrafterNamesTest, ACrafterNameLaysOutOnlyTheLinesOfThatCrafterWhereTheyAre)
{
    UINewChatWnd& chat = Chat();
    chat.SendMsg(nullptr, 15, 13, 0, 0, 0);
    const UIChatHisBox& box = *chat.GetBoxes()[0];
    // At 6 pixels a byte, a link line that fits its row with "nameless" and wraps with a
    // 40-byte name.
    const std::string filler(std::size_t(box.GetWidth() - 16) / 6 - 30, 'x');
    // These lines fill rows 0 to 29, so the three link lines start out on rows 30, 31 and 32 and
    // "late 0" on row 33.
    for (int i = 0; i < 30; ++i) {
        Line("early " + std::to_string(i));
    }
    Line(filler + " " + CraftedItemLink(kKnife, 1));
    Line(filler + " " + CraftedItemLink(kKnife, 2));
    Line(filler + " " + CraftedItemLink(kKnife, 1));
    for (int i = 0; i < 30; ++i) {
        Line("late " + std::to_string(i));
    }
    chat.DoDraw(false);
    chat.SendMsg(nullptr, 3, 0, 0, 0, 0); // the player pages up
    const int firstRow = box.GetFirstRow();
    // The view must not reach the last row here. At the bottom, a box that follows its newest line
    // would hide whether the position was kept.
    ASSERT_LT(firstRow + box.VisibleRows(), box.GetItemCount());
    // When no row matches, the result is the number of rows, which is how a later check shows that
    // no line waits any more.
    const auto rowOf = [&](const std::string& text) {
        const std::vector<std::string>& rows = box.GetItems();
        return int(std::find_if(rows.begin(), rows.end(), [&](const std::string& row) { return Contains(row, text); })
            - rows.begin());
    };
    // Each button sits on the row that shows its caption.
    const auto expectButtonsOnTheirRows = [&] {
        for (const auto& group : box.GetItemLinkGroups()) {
            for (const UIItemTagButton* button : group) {
                // The assertion comes before the row is read, because an index past the end would
                // otherwise be used on the vector. It leaves the lambda, not the test.
                ASSERT_LT(button->GetRowIndex(), box.GetItemCount());
                EXPECT_TRUE(Contains(box.GetItems()[std::size_t(button->GetRowIndex())], button->GetCaption()))
                    << button->GetCaption() << " on row " << button->GetRowIndex();
            }
        }
        // Row data and colours run parallel to the rows, so inserting a wrapped row has to insert
        // into each of them.
        EXPECT_EQ(box.GetRowData().size(), std::size_t(box.GetItemCount()));
        EXPECT_EQ(box.GetRowColors().size(), std::size_t(box.GetItemCount()));
    };
    const int rows = box.GetItemCount();
    const int lateRow = rowOf("late 0");
    ASSERT_EQ(rowOf("m581"), 30);

    // Two lines link crafter 1 and each gains a row: the first now takes rows 30 and 31, crafter 2
    // moves to 32, the second takes 33 and 34, and "late 0" moves from 33 to 35.
    NameArrives(chat, 1, std::string(40, 'L'));
    chat.DoDraw(false);
    EXPECT_EQ(box.GetItemCount(), rows + 2);
    EXPECT_EQ(rowOf("late 0"), lateRow + 2);
    EXPECT_EQ(rowOf("m581"), 32) << "the second crafter still waits, a row lower";
    EXPECT_EQ(box.GetFirstRow(), firstRow) << "the view stays where the player paged it";
    expectButtonsOnTheirRows();

    // "Smith" is one character longer than "m581" and still fits, so this layout replaces row 32
    // and moves nothing.
    NameArrives(chat, 2, "Smith");
    chat.DoDraw(false);
    // The row count stands for "not found": no link is waiting for a name now.
    EXPECT_EQ(rowOf("m581"), box.GetItemCount());
    EXPECT_EQ(rowOf("Smith"), 32);
    EXPECT_EQ(box.GetItemCount(), rows + 2);
    expectButtonsOnTheirRows();
}

// A waiting line whose first row the half drop took is laid out again with every stored line,
// so its kept row shows the name all the same.
TEST_F(CrafterNamesTest, ACrafterLineCutByTheHalfDropStillShowsTheName)
{
    UINewChatWnd& chat = Chat();
    const UIChatHisBox& box = *chat.GetBoxes()[0];
    // These are rows 0 to 118. The next line leaves 5 characters after its filler and space, too
    // few for a link, which therefore wraps to row 120.
    for (int i = 0; i < 119; ++i) {
        Line("row " + std::to_string(i));
    }
    // Rows 119 and 120: the filler, then the link.
    Line(std::string(std::size_t(box.GetWidth() - 16) / 6 - 6, 'x') + " " + CraftedItemLink(kKnife, 1));
    // With these 120 lines there have been 241 rows in total. Dropping the oldest 120 leaves 121,
    // and the first one kept is row 120, the link without its filler row.
    for (int i = 121; i <= 240; ++i) {
        Line("row " + std::to_string(i));
    }
    ASSERT_EQ(box.GetItemCount(), 121);
    ASSERT_TRUE(Contains(box.GetItems().front(), "m581"));

    NameArrives(chat, 1, "Smith");
    chat.DoDraw(false);
    // The count must stay at 121: laying the cut line out again must not bring the dropped filler
    // row back.
    ASSERT_EQ(box.GetItemCount(), 121);
    // Message 450 stands between the crafter and the item, so the name takes the place that "m581"
    // had in the caption.
    EXPECT_TRUE(Contains(box.GetItems().front(), "<Smithm450Knife>")) << box.GetItems().front();
    const std::vector<UIItemTagButton*>& buttons = box.GetItemLinkGroups().front();
    // The new layout must replace the old button and not add a second one, and the button has to
    // sit on the front row.
    ASSERT_EQ(buttons.size(), 1u);
    EXPECT_EQ(buttons[0]->GetRowIndex(), 0);
}

// A row gives the whisper target, the service type and the typed text, then the mode messages
// expected, the refusal shown and what is left in the input.
TEST_F(NewChatWndTest, TypedLinesLeaveAsModeMessagesOrAreRefused)
{
    struct SRow {
        const char* label;
        const char* target;
        int service;
        std::string typed;
        std::vector<int> sent;
        int refusalMsg; // the red line shown, 0 for none
        std::string inputAfter;
    };
    const std::string longLine(300, 'a');
    // Mode message 11 is a whisper and 42 an ordinary line or command. A slash at the start wins
    // over a whisper target, which is why "/sit" goes out as 42 although Bob is set.
    const SRow rows[] = {
        { "whisper", "Bob", 0, "hi", { 11 }, 0, "" },
        { "a command is never whispered", "Bob", 0, "/sit", { 42 }, 0, "" },
        { "plain line", "", 0, "hello", { 42 }, 0, "" },
        { "emotion word", "", 0, "/heart", {}, 0, "" },
        { "content check", "", 0, "a badword", {}, 3042, "" },
        { "ASCII only on service 1", "", 1, "\xB0\xA1", {}, 190, "" },
        { "name command with a link", "", 0, "/ex <ITEML>x</ITEML>", {}, 2812, "" },
        { "over 255 bytes", "", 0, longLine, {}, 3042, longLine },
        { "empty", "", 0, "", {}, 0, "" },
    };
    // The script answers 3 for "/heart", so that line is used up as an emotion and sends no mode
    // message. The other words get -1 and go on through the usual path.
    ASSERT_EQ(
        OpenStateLua(g_clientState, "function ReqEmotionByMsgStr(w) if w == '/heart' then return 3 end return -1 end"),
        "");
    g_MannerWords.Add("badword");
    UINewChatWnd& chat = Chat();
    g_WindowMgr->SetChatInputActive(true);
    // A line grows past the input's limit only with link markup; the limit is lifted here to
    // stand in for that.
    chat.ChatInput()->SetMaxLength(400);
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.label);
        // The accessor hands out a const object, so the cast is needed to set the service type.
        // The fixture's destructor restores the client info.
        const_cast<SClientInfo&>(GetClientInfo()).serviceType = row.service;
        chat.WhisperInput()->SetText(row.target);
        // The log is emptied for each row, while the history and line counts are taken just before
        // typing, so the checks compare one row's effect alone.
        modeMessages.clear();
        const std::size_t history = chat.ChatInput()->GetHistory().size();
        const std::size_t lines = chat.GetBoxes()[0]->GetSourceLines().size();
        Type(chat, row.typed);
        std::vector<int> sent;
        for (const SModeMsg& message : modeMessages) {
            sent.push_back(message.message);
        }
        EXPECT_EQ(sent, row.sent);
        EXPECT_EQ(chat.ChatInput()->GetText(), row.inputAfter);
        if (row.refusalMsg != 0) {
            const auto [line, colour] = LastLine(chat);
            EXPECT_EQ(line, GetMsgString(row.refusalMsg));
            // Refusals are stored in 0x0000FF, except 2812, which has a colour of its own.
            EXPECT_EQ(colour, row.refusalMsg == 2812 ? 0x64FFFFu : 0x0000FFu);
        } else {
            EXPECT_EQ(chat.GetBoxes()[0]->GetSourceLines().size(), lines);
        }
        // A line that stays in the input was not accepted, so it must not enter the history. The
        // same goes for an empty line.
        if (!row.inputAfter.empty() || row.typed.empty()) {
            EXPECT_EQ(chat.ChatInput()->GetHistory().size(), history) << "the history stays";
        }
    }
    // The last row sent nothing, so the whisper typed next must be the single entry in the log.
    EXPECT_EQ(modeMessages.size(), 0u);
    chat.WhisperInput()->SetText("Bob");
    Type(chat, "hi");
    ASSERT_EQ(modeMessages.size(), 1u);
    // The mode message carries the target's name. The whispered text itself is fetched from the
    // window manager by GetChatText.
    EXPECT_EQ(modeMessages[0].text, "Bob");
    EXPECT_EQ(g_WindowMgr->GetChatText(), "hi");
}

TEST_F(NewChatWndTest, WhisperBlockCommandsGoThroughTheHooksBeforeTheCommand)
{
    std::vector<std::string> changes;
    SGameModeHooks hooks;
    hooks.addWhisperBlock = [&changes](std::string_view name) { changes.push_back("+" + std::string(name)); };
    hooks.removeWhisperBlock = [&changes](std::string_view name) { changes.push_back("-" + std::string(name)); };
    SetGameModeHooks(hooks);
    UINewChatWnd& chat = Chat();
    g_WindowMgr->SetChatInputActive(true);
    Type(chat, "/ex Bob");
    Type(chat, "/in Bob");
    // The hooks hold a reference to the local list, so they must be cleared before the test ends.
    // The later "/ex" also needs them gone.
    SetGameModeHooks({});
    EXPECT_EQ(changes, (std::vector<std::string> { "+Bob", "-Bob" }));
    ASSERT_EQ(modeMessages.size(), 2u);
    // The second value tells the two commands apart, 18 for "/ex" and 19 for "/in", and the text
    // is the bare name without the command word.
    EXPECT_EQ(modeMessages[0], (SModeMsg { 42, 18, "Bob" }));
    EXPECT_EQ(modeMessages[1], (SModeMsg { 42, 19, "Bob" }));
    Type(chat, "/ex Bob");
    EXPECT_EQ(modeMessages.size(), 3u) << "without the block list the command still goes";

    g_WindowMgr->SetChatInputActive(false);
    // The line is closed here, so the send button neither sends nor clears: the typed text stays
    // where it was.
    Type(chat, "hello");
    EXPECT_EQ(modeMessages.size(), 3u) << "Enter-to-chat with the line closed sends nothing";
    EXPECT_EQ(chat.ChatInput()->GetText(), "hello");
}

TEST_F(NewChatWndTest, DropDownListsFillTheListWindowAndCheckTheChoice)
{
    UINewChatWnd& chat = Chat();
    // With no names remembered there is nothing to list, so no list window opens and message 192
    // appears in the log instead.
    chat.SendMsg(nullptr, 6, UINewChatWnd::kWhisperListId, 0, 0, 0);
    EXPECT_EQ(g_WindowMgr->GetWindow(26), nullptr);
    EXPECT_EQ(LastLine(chat), std::make_pair(std::string(GetMsgString(192)), 0x0000FFu));

    chat.WhisperInput()->Names() = { "Ann", "Bob" };
    chat.SendMsg(nullptr, 6, UINewChatWnd::kWhisperListId, 0, 0, 0);
    InfoWndRecorder* list = recorders[26];
    ASSERT_NE(list, nullptr);
    std::vector<std::string> items;
    for (const auto& sent : list->messages) {
        // Message 31 adds one item to the list window. An empty item follows the two names, so
        // that the player can clear the target.
        if (sent.message == 31) {
            items.push_back(sent.text);
        }
    }
    EXPECT_EQ(items, (std::vector<std::string> { "Ann", "Bob", "" }));
    EXPECT_EQ(list->GetWidth(), 112);
    EXPECT_EQ(list->GetHeight(), 48);
    EXPECT_NE(std::find(list->messages.begin(), list->messages.end(), InfoWndRecorder::SMessage { 83, 1, "" }),
        list->messages.end());
    // Message 39 reports the index of the chosen item, counted from 0, so 1 selects "Bob".
    chat.SendMsg(list, 39, 1, 0, 0, 0);
    EXPECT_EQ(chat.WhisperInput()->GetText(), "Bob");
    // Valid indexes are 0 to 2 here. The values cover one below, the first one above and one far
    // above, and each must leave the target unchanged.
    for (const int stray : { -1, 3, 1000 }) {
        chat.SendMsg(list, 39, stray, 0, 0, 0);
        EXPECT_EQ(chat.WhisperInput()->GetText(), "Bob") << stray;
    }
    chat.SendMsg(list, 39, 2, 0, 0, 0);
    EXPECT_EQ(chat.WhisperInput()->GetText(), "") << "the empty last item";

    chat.SendMsg(nullptr, 6, UINewChatWnd::kSendGroupId, 0, 0, 0);
    // The recorder is looked up again, because the button may have opened a new list window in
    // place of the one used above.
    list = recorders[26];
    EXPECT_EQ(chat.GetListMode(), UINewChatWnd::kSendGroups);
    EXPECT_EQ(list->GetHeight(), 48);
    // Group 0 comes last on purpose: it leaves the channel at 0, the value the out-of-range
    // choices below are compared with.
    const std::pair<int, std::uint32_t> groups[] = { { 1, 0x800080 }, { 2, 0x808000 }, { 3, 0x808000 }, { 0, 0 } };
    for (const auto& [group, colour] : groups) {
        chat.SendMsg(list, 39, group, 0, 0, 0);
        EXPECT_EQ(g_clientState.m_chatChannel, group);
        EXPECT_EQ(chat.ChatInput()->GetTextColor(), colour) << group;
    }
    for (const int stray : { -1, 4, 255 }) {
        chat.SendMsg(list, 39, stray, 0, 0, 0);
        EXPECT_EQ(g_clientState.m_chatChannel, 0) << stray;
    }
}

TEST_F(NewChatWndTest, BackdropBoxesFollowTheLevelAndTheCurrentTab)
{
    UINewChatWnd& chat = Chat();
    chat.SendMsg(nullptr, 15, 0, 0, 0, 0);
    // At level 0 the window is folded, so there is nothing to put a box behind.
    EXPECT_TRUE(chat.BackdropBoxes().empty());
    chat.SendMsg(nullptr, 15, 1, 0, 0, 0);
    chat.Move(10, 500);
    const int tab = chat.GetTabWidth();
    // Two tabs are docked, so one tab is half of the control. The expected boxes below are built
    // from this width.
    ASSERT_EQ(tab, chat.TabControl()->GetWidth() / 2) << "the control's width over the docked tabs";
    const int x = chat.GetX();
    const int y = chat.GetY();
    const std::vector<SBackdropBox> boxes = chat.BackdropBoxes();
    ASSERT_EQ(boxes.size(), 3u);
    // The current tab's box starts one pixel higher and is one pixel taller than the other tab's.
    // Both end at y + 17, where the box of the log begins.
    EXPECT_EQ(std::make_tuple(boxes[0].x, boxes[0].y, boxes[0].width, boxes[0].height, boxes[0].color),
        std::make_tuple(x + 4, y + 1, tab - 1, 16, 0x66000000u));
    EXPECT_EQ(std::make_tuple(boxes[1].x, boxes[1].y, boxes[1].width, boxes[1].height, boxes[1].color),
        std::make_tuple(x + 4 + tab, y + 2, tab - 1, 15, 0x99000000u));
    // At level 1 the window is 96 high, so this box is 79 high and ends exactly at the bottom
    // edge. It leaves 4 pixels on either side of the 600 wide window.
    EXPECT_EQ(std::make_tuple(boxes[2].x, boxes[2].y, boxes[2].width, boxes[2].height),
        std::make_tuple(x + 4, y + 17, 600 - 8, 96 - 16 - 1))
        << "the overlay height is the resized one";
}

// Service types 0 and 19 give the plain width 71, and the others listed have wider tabs. A fresh
// window is built for each row, since the check is about the starting value.
TEST(NewChatWndTabWidth, StartsAtTheServiceWidth)
{
    const std::pair<int, int> widths[] = { { 0, 71 }, { 1, 110 }, { 7, 110 }, { 11, 110 }, { 18, 90 }, { 19, 71 } };
    for (const auto& [service, width] : widths) {
        const_cast<SClientInfo&>(GetClientInfo()).serviceType = service;
        EXPECT_EQ(UINewChatWnd().GetTabWidth(), width) << service;
    }
    // This test has no fixture to restore the client info, so it does so itself.
    ResetClientInfo();
}

TEST_F(NewChatWndTest, MovePlacesTheBackdropAndTheMiniStrip)
{
    UINewChatWnd& chat = Chat();
    UIWindow* mini = g_WindowMgr->MakeWindow(133);
    ASSERT_NE(mini, nullptr);
    EXPECT_EQ(mini->GetWidth(), 64);
    chat.Move(20, 400);
    SBackdropBox box;
    // The box is an output: with the chat at 20, 400 it starts 3 pixels to the right and 16 down,
    // at 23, 416.
    ASSERT_TRUE(chat.HasBackdrop(box));
    EXPECT_EQ(std::make_pair(box.x, box.y), std::make_pair(23, 416));
    // The strip stands directly right of the 600 wide chat, and its top is 32 pixels above the
    // chat's bottom edge at whatever height the chat has.
    EXPECT_EQ(std::make_pair(mini->GetX(), mini->GetY()), std::make_pair(20 + 600, 400 + chat.GetHeight() - 32));

    // The strip is 64 wide and the two points lie on either side of the boundary: x 32 still
    // counts as the first button, x 33 as the second.
    const std::pair<int, bool> clicks[] = { { 32, true }, { 33, false } };
    for (const auto& [x, first] : clicks) {
        // This must be a copy. The click changes the live values, and a reference would compare
        // them with themselves.
        const SLayoutValues before = g_WindowMgr->LayoutValues();
        mini->OnLBtnDown(x, 5);
        const SLayoutValues& after = g_WindowMgr->LayoutValues();
        EXPECT_EQ(after.subChatTop != before.subChatTop, first) << x;
        EXPECT_EQ(after.subChatBottom != before.subChatBottom, !first) << x;
    }
}

TEST_F(NewChatWndTest, PlaybackWithTheChatDisplayOffIgnoresEveryMessage)
{
    UINewChatWnd& chat = Chat();
    ASSERT_TRUE(CReplayMgr::CreateInstance());
    const std::string line = "a line";
    std::vector<std::size_t> stored;
    // Option byte 6 decides whether chat is shown in playback: 0 drops the line, 1 stores it. The
    // other bytes stay 0 in both runs.
    for (const std::uint8_t shown : { 0, 1 }) {
        std::array<std::uint8_t, 8> options {};
        options[6] = shown;
        g_ReplayMgr->SetRecordOptions(options);
        g_ReplayPlaying = true;
        // The answer is 1 when the message was swallowed and 0 when it took its normal way, so the
        // result and the stored line count are checked separately.
        const std::intptr_t answer
            = chat.SendMsg(nullptr, 37, reinterpret_cast<std::intptr_t>(line.c_str()), 0x0000FF, 0, 0);
        // The flag is global and is cleared at once, so a later failure cannot leave other tests
        // in playback.
        g_ReplayPlaying = false;
        EXPECT_EQ(answer, shown ? 0 : 1);
        stored.push_back(chat.GetBoxes()[0]->GetSourceLines().size());
    }
    CReplayMgr::DestroyInstance();
    EXPECT_EQ(stored, (std::vector<std::size_t> { 0, 1 }));
}

TEST_F(NewChatWndTest, ConvertTagTextConvertsNavigationLinksWithOrWithoutTabs)
{
    const std::string plain = "no tags here";
    const std::string navi = "go <NAVI>[Town]<INFO>prontera,150,150,0,000,0</INFO></NAVI>";
    // This window is created outside the manager and has no tabs, so converting text must not need
    // a current tab.
    UINewChatWnd bare;
    EXPECT_EQ(bare.ConvertTagText(plain), plain);
    // The expected text comes from the tag manager's own converter, so this checks that the window
    // hands links on to it, not the wording of the result.
    EXPECT_EQ(bare.ConvertTagText(navi), CTagMgr::ConvertNaviLinkToText(navi));
    UINewChatWnd& chat = Chat();
    EXPECT_EQ(chat.ConvertTagText(plain), plain);
    EXPECT_EQ(chat.ConvertTagText(navi), CTagMgr::ConvertNaviLinkToText(navi));
}

} // namespace
