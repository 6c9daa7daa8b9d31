// The whisper window: sending, commands and the block list, incoming lines, resizing, the
// placement record, the title's code, the menu, the log file and the window's picture.
#include "windows/dialogs/uiwhisperwnd.h"

#include "appbase/clientinfo.h"
#include "gamedata/mannerwords.h"
#include "gamedata/msgstringtable.h"
#include "infowindowtestsupport.h"
#include "mode/game/gamemodehooks.h"
#include "platform/fs.h"
#include "state/clientstate.h"
#include "state/displaysettings.h"
#include "support/tempinstallroot.h"
#include "ui/controls/uiresizer.h"
#include "ui/lists/uichathisbox2.h"
#include "ui/manager/uilayoutstore.h"
#include "ui/manager/uiwindowmgr.h"
#include "ui/text/uichateditctrl.h"
#include "ui/uicolours.h"
#include "ui/uitestsupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

namespace {

using WhisperWndPtr = std::unique_ptr<UIWhisperWnd, InfoWndDeleter>;

// Runs a whisper window without a game and reads the outcome from what a recording host, two
// block-list hooks and a command list collected. A test opens the window for a partner, feeds it
// numbered messages or mouse calls, and compares the chat lines, mode messages and window state
// that follow. The plain and log tests share global state, such as the character name, friend
// list, banned words and hooks, which the base fixture sets up before a test and clears after it.
// The log tests add a temporary install folder, while the drawing tests use a separate fixture
// that composes real pictures.
class WhisperWndTest : public ::testing::Test {
protected:
    WhisperWndTest()
    {
        g_screenWidth = 1024;
        g_screenHeight = 768;
        g_clientState.SetCharName("Me");
        LoadMsgStringTable();
        g_clientState.BuildChatCommandTable();
        // Messages 11 and 101 carry a pointer to text, so the host must keep them as strings for
        // later comparison with entries such as { 11, "Bob", 0 }.
        host.textModeMessages = { 11, 101 };
        // Message 42 brings the command number in value1 and the address of three argument strings
        // in value2. Number and first argument are kept as one string: 18 with Eve becomes "18
        // Eve", and a command with an empty first argument, or no arguments at all, keeps the
        // trailing blank, as in "3 ".
        host.onModeMsg = [this](int message, std::intptr_t value1, std::intptr_t value2) {
            if (message == 42) {
                const auto* args = reinterpret_cast<const std::array<std::string, 3>*>(value2);
                commands.push_back(std::to_string(value1) + " " + (args ? (*args)[0] : ""));
            }
        };
        // Window 18 is the right-click menu. A recorder takes its place, and message 31 is listed
        // so that the entries' texts are kept as strings.
        host.factories[18] = [] {
            auto* menu = new InfoWndRecorder;
            menu->Create(100, 60);
            menu->textMessages = { 31 };
            return menu;
        };
        // Starts from the hooks already set and replaces just two of them. A leading plus stands
        // for adding a name and a minus for removing it, so one list shows both the kind and the
        // order of calls.
        SGameModeHooks hooks = GameModeHooks();
        hooks.addWhisperBlock = [this](std::string_view name) { blocks.push_back("+" + std::string(name)); };
        hooks.removeWhisperBlock = [this](std::string_view name) { blocks.push_back("-" + std::string(name)); };
        SetGameModeHooks(hooks);
    }
    // The hooks capture this fixture by address, so they have to be gone before its vectors are
    // destroyed. The other resets keep one test's name, friends, banned words and service type out
    // of the next.
    ~WhisperWndTest() override
    {
        SetGameModeHooks({});
        g_clientState.SetCharName("");
        g_clientState.ClearFriendList();
        g_MannerWords.Clear();
        ResetClientInfo();
    }

    WhisperWndPtr Open(const char* partner = "Bob")
    {
        auto window = CreateInfoWindow<UIWhisperWnd>(280, 120);
        window->SetWhisperName(partner);
        window->SetWhisperTitle(partner);
        // Runs last, so whatever mode messages the opening caused do not count in a test that
        // expects the list to be empty or to hold one entry.
        host.modeMessages.clear();
        return window;
    }
    // Message 6 with the send button's id is a press of that button, so the text goes through the
    // same path as a click.
    static void Type(UIWhisperWnd& window, const std::string& text)
    {
        window.InputLine()->SetText(text);
        window.SendMsg(nullptr, 6, UIWhisperWnd::kSendButton, 0, 0, 0);
    }

    InfoWndHost host;
    std::vector<std::string> commands;
    std::vector<std::string> blocks;
};

TEST_F(WhisperWndTest, SendingTable)
{
    auto window = Open();
    // An item link is refused: the input line is emptied, a red notice appears and nothing goes to
    // the game mode. Colours keep red in the lowest byte, so 0x0000FF is red.
    Type(*window, "look <ITEML>000001</ITEML>");
    EXPECT_EQ(window->InputLine()->GetText(), "");
    EXPECT_EQ(host.ChatLines(), (std::vector<SInfoWndCall> { { 0, GetMsgString(3042), 0x0000FF } }));
    EXPECT_TRUE(host.modeMessages.empty());

    // ChatLines reads from this list, so the first notice would otherwise still be there beside
    // the second.
    host.managerMessages.clear();
    // The client info is handed out as const, hence the cast to change the one global record.
    // Under service type 1 this Korean text is refused with message 190; the type goes back to 0
    // before the plain sends below.
    const_cast<SClientInfo&>(GetClientInfo()).serviceType = 1;
    Type(*window, "안녕");
    EXPECT_EQ(host.ChatLines(), (std::vector<SInfoWndCall> { { 0, GetMsgString(190), 0x0000FF } }));
    EXPECT_TRUE(host.modeMessages.empty());
    const_cast<SClientInfo&>(GetClientInfo()).serviceType = 0;

    Type(*window, "");
    EXPECT_TRUE(host.modeMessages.empty());

    Type(*window, "hello");
    // The text and the partner travel apart: the text lies in the host's chat text, while message
    // 11 names only the partner. The line also enters the input history, and the focus returns to
    // the input line.
    EXPECT_EQ(host.chatText, "hello");
    EXPECT_EQ(host.modeMessages, (std::vector<SInfoWndCall> { { 11, "Bob", 0 } }));
    EXPECT_EQ(window->InputLine()->GetHistory().back(), "hello");
    EXPECT_EQ(host.focus, window->InputLine());
}

TEST_F(WhisperWndTest, CommandsReachTheBlockListThenTheGameMode)
{
    auto window = Open();
    Type(*window, "/ex Eve");
    Type(*window, "/in Eve");
    Type(*window, "/zzz");
    EXPECT_EQ(blocks, (std::vector<std::string> { "+Eve", "-Eve" }));
    // The block commands reach both the hooks and the game mode, as numbers 18 and 19. An unknown
    // command is passed on as well, as number 3 without an argument.
    EXPECT_EQ(commands, (std::vector<std::string> { "18 Eve", "19 Eve", "3 " }));
    EXPECT_TRUE(host.postDeleted.empty());

    // The window handles this one itself by posting its own deletion, so the command count stays
    // at three.
    Type(*window, "/q");
    EXPECT_EQ(host.postDeleted, std::vector<UIWindow*> { window.get() });
    EXPECT_EQ(commands.size(), 3u);

    // Without the block list's hooks only the game mode hears of it.
    SetGameModeHooks({});
    blocks.clear();
    Type(*window, "/ex Eve");
    EXPECT_TRUE(blocks.empty());
    EXPECT_EQ(commands.back(), "18 Eve");

    // With no partner a plain line is a command line too.
    auto nameless = Open("");
    Type(*nameless, "hello");
    // Plain text comes out as command number 0 with no first argument, where a window with a
    // partner would have sent it as a whisper.
    EXPECT_EQ(commands.back(), "0 ");
}

TEST_F(WhisperWndTest, IncomingLinesAreColouredAndMasked)
{
    g_MannerWords.Add("badword");
    auto window = Open();
    const std::string own = "Me : hi";
    const std::string other = "Bob : a badword here";
    // Message 37 takes the text's address and then the line's kind. The own kind gives yellow,
    // 0x00FFFF, and kind 2 the pale colour. Masking changes the stored line itself and not just
    // its drawing, which is why the source lines are searched for the word.
    window->SendMsg(nullptr, 37, reinterpret_cast<std::intptr_t>(own.c_str()), UIWhisperWnd::kOwnLineKind, 0, 0);
    window->SendMsg(nullptr, 37, reinterpret_cast<std::intptr_t>(other.c_str()), 2, 0, 0);
    const std::vector<std::string>& stored = window->HistoryBox()->GetSourceLines();
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[0], own);
    EXPECT_EQ(stored[1].find("badword"), std::string::npos);
    const std::vector<std::uint32_t>& colors = window->HistoryBox()->GetRowColors();
    ASSERT_EQ(colors.size(), 2u);
    EXPECT_EQ(colors[0], 0x00FFFFu);
    EXPECT_EQ(colors[1], 0xE8DDB6u);
}

TEST_F(WhisperWndTest, ResizeStepsAndChildrenFollow)
{
    struct SCase {
        int width, height, expectedWidth, expectedHeight;
    };
    // Sizes grow from 280 by 120 in steps of 32, rounded down. A width of 500 is 220 over, which
    // is six whole steps, so 472; a height of 200 is 80 over, two steps, so 184. The largest size
    // is 504 by 376, and anything under the smallest becomes the smallest.
    for (const SCase c :
        { SCase { 500, 200, 472, 184 }, SCase { 1000, 1000, 504, 376 }, SCase { 100, 50, 280, 120 } }) {
        auto window = Open();
        window->SendMsg(nullptr, 14, 7, c.width, c.height, 0);
        EXPECT_EQ(window->GetWidth(), c.expectedWidth);
        EXPECT_EQ(window->GetHeight(), c.expectedHeight);
        // The children keep fixed distances from the right and bottom edges. At 472 by 184 the
        // grip is at x 457, the input line is 442 wide at y 166, and the history is 146 high.
        EXPECT_EQ(window->SizeGrip()->GetX(), c.expectedWidth - 15);
        EXPECT_EQ(window->InputLine()->GetWidth(), c.expectedWidth - 30);
        EXPECT_EQ(window->InputLine()->GetY(), c.expectedHeight - 18);
        EXPECT_EQ(window->HistoryBox()->GetHeight(), c.expectedHeight - 38);
        EXPECT_EQ(window->CloseButton()->GetX(), c.expectedWidth - 14);
    }
}

TEST_F(WhisperWndTest, PlacementRecordIsCheckedUsedAndWrittenBack)
{
    // The window keeps the address it gets with message 34 and later writes through it, so the
    // record must outlive the window. Being declared first, it is destroyed last.
    SPlacementRecord record;
    record.x = 5;
    record.y = 5;
    record.w = 100;
    record.h = 100;
    auto window = Open();
    window->SendMsg(nullptr, 34, reinterpret_cast<std::intptr_t>(&record), 0, 0, 0);
    // A record of 100 by 100 is smaller than the window can be. Its position is not used either:
    // the window goes to 0, 347 and not to 5, 5.
    EXPECT_EQ(window->GetX(), 0);
    EXPECT_EQ(window->GetY(), 347);
    record = { 40, 50, 344, 152 };
    window->SendMsg(nullptr, 34, reinterpret_cast<std::intptr_t>(&record), 0, 0, 0);
    EXPECT_EQ(window->GetWidth(), 344);
    EXPECT_EQ(window->GetHeight(), 152);
    window->Move(60, 70);
    // No argument is needed, since the target is the record from message 34. The new position and
    // the unchanged width of 344 show that the values come from the window.
    window->StoreInfo();
    EXPECT_EQ(record.x, 60);
    EXPECT_EQ(record.y, 70);
    EXPECT_EQ(record.w, 344);
}

TEST_F(WhisperWndTest, TitleCodeAndTheDoubleClick)
{
    auto window = Open();
    EXPECT_EQ(window->TitleText(), "With  Bob");
    // The click at y 5 lies inside the title strip, so the missing code is the reason nothing
    // happens. With a code set, y 16 still counts as the strip and y 17 does not.
    window->OnLBtnDblClk(10, 5);
    EXPECT_TRUE(host.managerMessages.empty()) << "no code, nothing to copy";
    window->SetSecondText("AB12");
    EXPECT_EQ(window->TitleText(), "With  Bob [AB12]");
    window->OnLBtnDblClk(10, 17);
    EXPECT_TRUE(host.managerMessages.empty()) << "below the title strip";
    window->OnLBtnDblClk(10, 16);
    EXPECT_EQ(host.managerMessages,
        (std::vector<SInfoWndCall> { { 3, "", 0 }, { 1, "C-Code copied to clipboard", 0x64FFFF } }));
}

TEST_F(WhisperWndTest, MenuHasTheFriendEntryOnlyForStrangers)
{
    auto window = Open();
    window->OnRBtnUp(0, 0);
    ASSERT_EQ(window->GetMenuItems().size(), 2u);
    EXPECT_EQ(window->GetMenuItems()[1].command, 21);
    EXPECT_EQ(host.modeMessages, (std::vector<SInfoWndCall> { { 101, "Bob", 0 } }));
    auto* menu = static_cast<InfoWndRecorder*>(host.GetWindow(18));
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->messages[0].text, GetMsgString(312));

    SMemberInfo friendRecord;
    friendRecord.m_gid = 7;
    friendRecord.m_name = "Bob";
    g_clientState.AddFriend(friendRecord);
    // The menu is built anew at each right click, so the count falls to one and does not grow to
    // three. The friend is recognised by name, as the window was given no id.
    window->OnRBtnUp(0, 0);
    ASSERT_EQ(window->GetMenuItems().size(), 1u);
    EXPECT_EQ(window->GetMenuItems()[0].command, 11);
}

class WhisperLogTest : public WhisperWndTest {
protected:
    // A file that does not exist reads as an empty string, so an expected text has to be non-empty
    // to prove that the log was written.
    std::string ReadLog(const std::string& name)
    {
        std::ifstream file(root.Path() / "Whisper" / name);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }

    TempInstallRoot root;
};

TEST_F(WhisperLogTest, NamesAreReplacedConfinedAndNumbered)
{
    struct SCase {
        const char* partner;
        const char* file;
    };
    // Characters a file name cannot hold become underscores one for one, so the six after q give
    // six underscores. Dots stay when more follows, as in .._x, but a name of just two dots is
    // replaced whole.
    for (const SCase c : { SCase { "a:b", "a_b.txt" }, SCase { "..\\x", ".._x.txt" }, SCase { "..", "__.txt" },
             SCase { "q?\"*|<>", "q______.txt" } }) {
        auto window = Open(c.partner);
        window->SaveLog();
        EXPECT_TRUE(std::filesystem::is_regular_file(root.Path() / "Whisper" / c.file)) << c.partner;
    }
    // Counts the entries directly in the install folder. The Whisper folder is the one expected; a
    // name that climbed out of it with two dots would show up here as a second entry.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(root.Path()), {}), 1) << "nothing outside Whisper";
}

TEST_F(WhisperLogTest, ExistingLogsAreKeptAndTheNumbersGoOn)
{
    root.WriteFile("Whisper/a_b.txt", "old");
    auto window = Open("a:b");
    const std::string line = "Bob : hi";
    window->SendMsg(nullptr, 37, reinterpret_cast<std::intptr_t>(line.c_str()), 2, 0, 0);
    // Four calls give two new files. The direct save finds a_b.txt taken and writes a_b001.txt,
    // and the run 48, 49, 48 adds only a_b002.txt.
    window->SaveLog();
    window->SendMsg(nullptr, 48, 0, 0, 0, 0);
    window->SendMsg(nullptr, 49, 0, 0, 0, 0);
    window->SendMsg(nullptr, 48, 0, 0, 0, 0);
    EXPECT_EQ(ReadLog("a_b.txt"), "old");
    EXPECT_EQ(ReadLog("a_b001.txt"), "Bob : hi\n");
    EXPECT_EQ(ReadLog("a_b002.txt"), "Bob : hi\n");
    EXPECT_FALSE(std::filesystem::exists(root.Path() / "Whisper" / "a_b003.txt")) << "48 before a menu is nothing";
    const std::vector<SInfoWndCall> saved = host.ChatLines();
    ASSERT_EQ(saved.size(), 2u);
    EXPECT_EQ(saved[0], (SInfoWndCall { 0, plat::InstallRootName() + "\\Whisper\\a_b001.txt is Saved.", 0x00FF00 }));

    // Files 001 and 002 exist already, so this fills every number up to 999. Three digits are a
    // minimum width and not a limit, which makes the next name a_b1000.txt.
    for (int n = 3; n <= 999; ++n) {
        char name[32];
        std::snprintf(name, sizeof(name), "Whisper/a_b%03d.txt", n);
        root.WriteFile(name, "");
    }
    window->SaveLog();
    EXPECT_EQ(ReadLog("a_b1000.txt"), "Bob : hi\n") << "past 999 the numbers go on";
    EXPECT_EQ(host.ChatLines().back().text, plat::InstallRootName() + "\\Whisper\\a_b1000.txt is Saved.");
}

TEST_F(WhisperLogTest, AnUnwritableFolderSavesNothing)
{
    // A plain file under the folder's name keeps the folder from being created. The save must then
    // stay silent, since a notice would announce a log that does not exist.
    root.WriteFile("Whisper", "a file where the folder should be");
    auto window = Open();
    window->SaveLog();
    EXPECT_TRUE(host.managerMessages.empty());
}

// The window's own picture, on which its see-through input line and history are laid.
class WhisperWndDrawTest : public HeadlessUi {
protected:
    // Compares the three colour bytes and ignores the top one, so a difference in that byte alone
    // does not count.
    static bool SeeThrough(const UIWindow& window, int x, int y)
    {
        return (window.Surface()->At(x, y) & 0xFFFFFF) == (kColorKey & 0xFFFFFF);
    }
    // Whether the window's picture inside the child's rectangle (its edges left out) is all
    // colour key.
    static bool ClearUnder(const UIWindow& window, const UIWindow& child)
    {
        // A child of two pixels or fewer in either direction has no inside, and the answer is then
        // true without a pixel being read.
        for (int y = child.GetY() + 1; y < child.GetY() + child.GetHeight() - 1; ++y) {
            for (int x = child.GetX() + 1; x < child.GetX() + child.GetWidth() - 1; ++x) {
                if (!SeeThrough(window, x, y)) {
                    return false;
                }
            }
        }
        return true;
    }
    // One pass may not be enough: a see-through child that redraws leaves the window dirty, and
    // the second pass draws the window again.
    static void Compose(UIWindow& window)
    {
        ComposeTopLevel(window);
        ComposeTopLevel(window);
    }

    InfoWndHost host;
};

TEST_F(WhisperWndDrawTest, SentTextLeavesNothingBehindAndTheHistoryShowsTheBackdrop)
{
    auto window = CreateInfoWindow<UIWhisperWnd>(280, 120);
    window->SetWhisperName("Bob");
    host.focus = nullptr;
    window->InputLine()->SetText("WWWWWWWW");
    Compose(*window);
    ASSERT_NE(window->Surface(), nullptr);
    EXPECT_TRUE(ClearUnder(*window, *window->HistoryBox()));
    // The typed text lands on the window's own picture, so it has to be wiped there too. Without
    // this check the clear area after sending could also mean that no text was ever drawn.
    ASSERT_FALSE(ClearUnder(*window, *window->InputLine())) << "the typed text is drawn";

    window->SendMsg(nullptr, 6, UIWhisperWnd::kSendButton, 0, 0, 0);
    ASSERT_EQ(host.chatText, "WWWWWWWW");
    // Sending gives the focus back to the input line, so it is taken away again to draw under the
    // same conditions as before.
    host.focus = nullptr;
    Compose(*window);
    EXPECT_TRUE(ClearUnder(*window, *window->InputLine()));
}

TEST_F(WhisperWndDrawTest, ASeeThroughChildRedrawingRedrawsTheWindowOnce)
{
    auto window = CreateInfoWindow<UIWhisperWnd>(280, 120);
    host.focus = nullptr;
    Compose(*window);
    ASSERT_FALSE(window->IsDirty());
    const std::vector<UIWindow*> children = { window->InputLine(), window->HistoryBox() };
    for (UIWindow* child : children) {
        child->Invalidate();
        // The first pass redraws the child and marks the window dirty; the second redraws the
        // window and must leave it clean. If the window's redraw marked the child again, the two
        // would keep each other redrawing for good.
        ComposeTopLevel(*window);
        EXPECT_TRUE(window->IsDirty());
        ComposeTopLevel(*window);
        EXPECT_FALSE(window->IsDirty());
    }
}

} // namespace
