// The chat room window: its sizes, the title line, sending lines, speakers, the members and
// their menu, the chat log and the replayed state.
#include "windows/chatrooms/uichatroomwnd.h"

#include "appbase/clientinfo.h"
#include "appbase/mouse.h"
#include "gamedata/mannerwords.h"
#include "gamedata/msgstringtable.h"
#include "gamedata/serverlistlimits.h"
#include "infowindowtestsupport.h"
#include "nlib/replayblock.h"
#include "platform/fs.h"
#include "state/clientstate.h"
#include "state/displaysettings.h"
#include "support/faketextbackend.h"
#include "support/statelua.h"
#include "support/tempinstallroot.h"
#include "ui/controls/uiresizer.h"
#include "ui/controls/uistatictext.h"
#include "ui/lists/uichathisbox2.h"
#include "ui/lists/uimemberlistbox.h"
#include "ui/manager/uilayoutstore.h"
#include "ui/text/uichateditctrl.h"

#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <sstream>

namespace {

using ChatRoomWndPtr = std::unique_ptr<UIChatRoomWnd, InfoWndDeleter>;

// The window under test talks to a recording host and is driven by numbered messages through
// SendMsg, the way its callers reach it. A test opens a window, sends it messages, then compares
// its getters with what the host recorded. The player's own name is "Me" throughout, which the
// whisper, speaker and menu tests rely on.
class ChatRoomWndTest : public ::testing::Test {
protected:
    ChatRoomWndTest()
    {
        // The menu test counts on this size: a 100 wide menu asked for at x 1020 has to end up at
        // 1024 - 100 = 924.
        g_screenWidth = 1024;
        g_screenHeight = 768;
        g_clientState.SetCharName("Me");
        LoadMsgStringTable();
        g_clientState.BuildChatCommandTable();
        // These messages carry a string as their first value, so the host keeps it as text and a
        // test can compare a whole call such as { 11, "Bob", 0 }.
        host.textModeMessages = { 11, 46, 47 };
        // Message 42 is the line handed to the command executor: its first value is the kind, kept
        // in order of arrival, and its second value must not be null.
        host.onModeMsg = [this](int message, std::intptr_t value1, std::intptr_t value2) {
            if (message == 42) {
                sentKinds.push_back(int(value1));
                EXPECT_NE(value2, 0);
            }
        };
        // Window id 18 is the member menu. Its 100 by 60 size matters to the test that keeps it on
        // the screen, and menuWindow points to the menu made last.
        host.factories[18] = [this] {
            auto* menu = new InfoWndRecorder;
            menu->Create(100, 60);
            menu->textMessages = { 31 };
            menuWindow = menu;
            return menu;
        };
        // Window id 30 is the room settings. It gets the room as an address in message 34; the
        // address alone is kept, so a test can tell that the game view's own room was passed and
        // not a copy.
        host.factories[30] = [this] {
            auto* settings = new InfoWndRecorder;
            settings->onMessage = [this](int message, std::intptr_t value1, std::intptr_t) {
                if (message == 34) {
                    settingsRoom = reinterpret_cast<const SChatRoomInfo*>(value1);
                }
            };
            return settings;
        };
    }
    // The name, the manner words and the client info are global and outlive the fixture, so what
    // one test leaves there would change the next one.
    ~ChatRoomWndTest() override
    {
        g_clientState.SetCharName("");
        g_MannerWords.Clear();
        ResetClientInfo();
    }

    // Whatever the window sends to the mode while being created is dropped, so modeMessages starts
    // empty for the test. The manager messages and sentKinds are left alone; tests that need them
    // empty clear them on their own.
    ChatRoomWndPtr Open()
    {
        auto window = CreateInfoWindow<UIChatRoomWnd>(280, 120);
        host.modeMessages.clear();
        return window;
    }
    // The room lives no longer than this call, so the window has to copy what it wants to keep out
    // of message 34.
    static void SetRoom(UIChatRoomWnd& window, SChatRoomInfo info)
    {
        window.SendMsg(nullptr, 34, reinterpret_cast<std::intptr_t>(&info), 0, 0, 0);
    }
    // Message 44 adds a member or changes the role of a known one, 45 takes a member out, and 46
    // changes a role and rebuilds the rows. Role 0 is the room's owner and 1 a plain member.
    static void AddMember(UIChatRoomWnd& window, const char* name, int role, int message = 44)
    {
        window.SendMsg(nullptr, message, reinterpret_cast<std::intptr_t>(name), role, 0, 0);
    }
    // The members as the packet handlers hand them over: the list emptied first (message 43),
    // which also leaves nobody selected.
    static void Join(UIChatRoomWnd& window, std::initializer_list<std::pair<const char*, int>> members)
    {
        window.SendMsg(nullptr, 43, 0, 0, 0, 0);
        for (const auto& [name, role] : members) {
            AddMember(window, name, role);
        }
    }
    // The row is looked up in the list itself, since rows may stand in order of arrival while
    // GetMembers is sorted by name. A missing name fails the test but leaves just this helper, so
    // the caller runs on without the selection.
    static void Select(UIChatRoomWnd& window, const std::string& name)
    {
        const auto& names = window.MemberList()->GetItems();
        const auto found = std::find(names.begin(), names.end(), name);
        ASSERT_NE(found, names.end());
        window.MemberList()->SendMsg(nullptr, 40, found - names.begin(), 0, 0, 0);
    }
    // Sends a line as the player does: the text goes into the input line, then message 6 reports
    // the send button pressed.
    static void Type(UIChatRoomWnd& window, const std::string& text, int kind = 0)
    {
        window.InputLine()->SetText(text);
        window.SendMsg(nullptr, 6, UIChatRoomWnd::kSendButton, kind, 0, 0);
    }
    static std::vector<std::string> MenuTexts(const UIChatRoomWnd& window)
    {
        std::vector<std::string> texts;
        for (const SMenuItem& item : window.GetMenuItems()) {
            texts.push_back(item.text);
        }
        return texts;
    }
    // Expected menu texts are looked up by message id, so the tests hold whatever wording the
    // message table has.
    static std::vector<std::string> Texts(std::initializer_list<int> ids)
    {
        std::vector<std::string> texts;
        for (int id : ids) {
            texts.emplace_back(GetMsgString(id));
        }
        return texts;
    }

    InfoWndHost host;
    InfoWndRecorder* menuWindow = nullptr;
    const SChatRoomInfo* settingsRoom = nullptr;
    std::vector<int> sentKinds;
};

// The expected sizes fit steps of 32 pixels up from 280 by 120, rounded down: 345 is 65 over the
// minimum, which gives two steps and 344, while 300 is 20 over and falls back to 280. The largest
// size is 504 by 376.
TEST_F(ChatRoomWndTest, SizesMoveInStepsWithinTheRangeAndChildrenFollow)
{
    struct Case {
        int width, height, expectWidth, expectHeight;
    };
    for (const Case c : { Case { 300, 130, 280, 120 }, Case { 600, 400, 504, 376 }, Case { 345, 185, 344, 184 } }) {
        auto window = Open();
        // Message 14 carries the grip, here 7 for the lower right one, and then the wanted width
        // and height.
        window->SendMsg(nullptr, 14, 7, c.width, c.height, 0);
        EXPECT_EQ(window->GetWidth(), c.expectWidth) << c.width;
        EXPECT_EQ(window->GetHeight(), c.expectHeight) << c.height;
    }
    auto window = Open();
    window->SendMsg(nullptr, 14, 7, 600, 400, 0);
    // The member list takes a fifth of the width in whole pixels: 504 / 5 is 100, so the history
    // is 504 - 100 - 3 = 401 wide and the list starts at 504 - 100 - 1 = 403.
    const int w = 504;
    const int h = 376;
    EXPECT_EQ(window->SizeGrip()->GetX(), w - 15);
    EXPECT_EQ(window->SizeGrip()->GetY(), h - 15);
    EXPECT_EQ(window->InputLine()->GetWidth(), w - 30);
    EXPECT_EQ(window->InputLine()->GetY(), h - 18);
    EXPECT_EQ(window->HistoryBox()->GetWidth(), w - w / 5 - 3);
    EXPECT_EQ(window->HistoryBox()->GetHeight(), h - 38);
    EXPECT_EQ(window->MemberList()->GetX(), w - w / 5 - 1);
    EXPECT_EQ(window->MemberList()->GetWidth(), w / 5);
    EXPECT_EQ(window->CloseButton()->GetX(), w - 14);
    EXPECT_EQ(window->TitleText()->GetWidth(), w - 30);
    EXPECT_EQ(window->TitleText()->GetHeight(), 12);

    window->SendMsg(nullptr, 14, 3, 400, 200, 0);
    EXPECT_EQ(window->GetWidth(), w) << "only the lower-right grip resizes";
}

// A record with one bad field is replaced as a whole: the first has a negative x, the second a
// width of 279, one below the minimum, and both become 500, 180, 280, 120.
TEST_F(ChatRoomWndTest, InvalidLayoutRecordIsResetToItsDefault)
{
    for (const SPlacementRecord bad :
        { SPlacementRecord { -5, 10, 300, 130 }, SPlacementRecord { 10, 10, 279, 130 } }) {
        // The window writes the corrected values back through the pointer it is given, so each
        // case needs a copy that can be changed. It is declared before the window and so outlives
        // it.
        SPlacementRecord record = bad;
        auto window = Open();
        window->SendMsg(nullptr, 53, reinterpret_cast<std::intptr_t>(&record), 0, 0, 0);
        EXPECT_EQ(record, (SPlacementRecord { 500, 180, 280, 120 }));
        EXPECT_EQ(window->GetX(), 500);
        EXPECT_EQ(window->GetY(), 180);
    }
    SPlacementRecord good { 20, 30, 344, 184 };
    auto window = Open();
    window->SendMsg(nullptr, 53, reinterpret_cast<std::intptr_t>(&good), 0, 0, 0);
    EXPECT_EQ(window->GetWidth(), 344);
    EXPECT_EQ(window->GetX(), 20);
    window->SendMsg(nullptr, 14, 7, 376, 216, 0);
    // StoreInfo writes to the record handed over with message 53, so that record must still exist
    // here. The new size of 376 by 216 is three steps of 32 above the minimum and is kept as it
    // is; the position stays at 20, 30.
    window->StoreInfo();
    EXPECT_EQ(good, (SPlacementRecord { 20, 30, 376, 216 }));
}

// The room's fields are title, password, kind, member count, member limit and room id. The title
// ends at a carriage return, so "Tea\rtrailing" becomes "Tea". Kind 0 gives the private label and
// kind 1 the public one, followed by count and limit, as in (3/10).
TEST_F(ChatRoomWndTest, SettingsBuildTheTitleLine)
{
    auto window = Open();
    window->SendMsg(nullptr, 14, 7, 512, 200, 0);
    SetRoom(*window, { "Tea\rtrailing", "pw", 0, 3, 10, 77 });
    EXPECT_EQ(window->GetTitle(), "Tea");
    EXPECT_EQ(window->TitleText()->GetFullText(), "비공개 : Tea (3/10)");
    EXPECT_EQ(window->GetRoomId(), 77);

    SetRoom(*window, { "Tea", "", 1, 2, 5, 1 });
    EXPECT_EQ(window->TitleText()->GetFullText(), "공개 : Tea (2/5)");

    // The manner word must be gone from the shown line; what stands in its place is left open.
    g_MannerWords.Add("badword");
    SetRoom(*window, { "a badword here", "", 1, 1, 2, 1 });
    EXPECT_EQ(window->TitleText()->GetFullText().find("badword"), std::string::npos);
}

TEST_F(ChatRoomWndTest, SendingALine)
{
    auto window = Open();
    Type(*window, "");
    EXPECT_TRUE(host.modeMessages.empty());

    // A typed item link is turned down with message 3042 and the input line is emptied, unlike the
    // refusal below, which keeps the text so the player can change it.
    Type(*window, "look <ITEML>000001</ITEML>");
    EXPECT_EQ(window->InputLine()->GetText(), "");
    EXPECT_EQ(host.ChatLines(), (std::vector<SInfoWndCall> { { 0, GetMsgString(3042), 0x0000FF } }));
    EXPECT_TRUE(host.modeMessages.empty());

    // The notice about the link has to go first, as the next check expects the new notice alone.
    host.managerMessages.clear();
    // The getter hands out a const reference to the global client info, so the cast is what lets
    // the test switch the service type. It is set back to 0 before the lines below, which are
    // expected to be sent.
    const_cast<SClientInfo&>(GetClientInfo()).serviceType = 1;
    Type(*window, "안녕");
    EXPECT_EQ(host.ChatLines(), (std::vector<SInfoWndCall> { { 0, GetMsgString(190), 0x0000FF } }));
    EXPECT_EQ(window->InputLine()->GetText(), "안녕") << "the refused text stays";
    EXPECT_TRUE(host.modeMessages.empty());
    const_cast<SClientInfo&>(GetClientInfo()).serviceType = 0;

    // The executor leaves 0 for a plain line, 51 for "/savechat" and 3 for an unknown command.
    for (const auto& [line, expected] :
        { std::pair { "/zzz", 3 }, std::pair { "/savechat", 52 }, std::pair { "hello", 50 } }) {
        // Emptying the list on each turn proves that a line sends exactly one message 42. "hello"
        // has to stay the last case, because the checks after the loop look for it as the newest
        // history entry.
        sentKinds.clear();
        Type(*window, line);
        EXPECT_EQ(sentKinds, std::vector<int> { expected }) << line;
    }
    EXPECT_EQ(window->InputLine()->GetText(), "");
    EXPECT_EQ(host.focus, window->InputLine());
    EXPECT_EQ(window->InputLine()->GetHistory().back(), "hello");
}

// A whisper leaves as mode message 11 with the member's name, while its text goes through the
// host's chat text. Bob is still selected when "/hello there" is typed, so that step shows the
// slash winning over the selection.
TEST_F(ChatRoomWndTest, LineToASelectedMemberIsAWhisperUnlessItIsACommand)
{
    auto window = Open();
    AddMember(*window, "Me", 0);
    AddMember(*window, "Bob", 1);
    Select(*window, "Bob");
    Type(*window, "psst");
    EXPECT_EQ(host.chatText, "psst");
    EXPECT_EQ(host.modeMessages, (std::vector<SInfoWndCall> { { 11, "Bob", 0 } }));

    host.modeMessages.clear();
    Type(*window, "/hello there");
    ASSERT_EQ(host.modeMessages.size(), 1u);
    EXPECT_EQ(host.modeMessages[0].id, 42) << "a command line goes to the command executor";

    host.modeMessages.clear();
    Select(*window, "Me");
    Type(*window, "to all");
    ASSERT_EQ(host.modeMessages.size(), 1u);
    EXPECT_EQ(host.modeMessages[0].id, 42) << "the own name is no whisper target";
}

TEST_F(ChatRoomWndTest, AnEmotionWordIsSentAsTheEmotionOnly)
{
    // The script function knows "/wave" alone and answers -1 for any other word, which stands for
    // no emotion. "/smile" therefore takes the usual way and produces one message 42.
    ASSERT_EQ(OpenStateLua(g_clientState,
                  "function ReqEmotionByMsgStr(word) if word == '/wave' then return 3 end return -1 end"),
        "");
    auto window = Open();
    Type(*window, "/wave");
    EXPECT_TRUE(host.modeMessages.empty());
    EXPECT_EQ(window->InputLine()->GetHistory().back(), "/wave");
    Type(*window, "/smile");
    EXPECT_EQ(sentKinds.size(), 1u);
    // The script state hangs on the global client state and would otherwise answer emotion words
    // in later tests too.
    g_clientState.m_luaBridge.reset();
}

// FindSpeaker is static and needs no window, hence no fixture. It takes the name between the
// brackets of the enter and leave notices, or the text before " : ".
TEST(ChatRoomSpeakerTest, SpeakerComesFromTheMarkers)
{
    struct Case {
        std::string line;
        bool otherSide;
        std::string speaker;
    };
    const std::string name30(30, 'n');
    const std::string at24 = std::string(24, 'x') + " : hi";
    // A name may have at most 23 bytes: 23 times 'y' is found, 24 times 'x' is not, and neither is
    // the bracketed name of 30. The own name gives an empty result. With the last argument true
    // the result is the part from the marker on, so "Bob : hello" gives " : hello".
    const Case cases[] = {
        { "(Alice)님이 입장 하였습니다.", false, "Alice" },
        { "(Alice)님이 퇴장 하였습니다.", false, "Alice" },
        { "Bob : hello", false, "Bob" },
        { std::string(23, 'y') + " : hi", false, std::string(23, 'y') },
        { at24, false, "" },
        { "Me : my own line", false, "" },
        { "Bob : hello", true, " : hello" },
        { "(" + name30 + ")님이 입장 하였습니다.", false, "" },
        { "no marker at all", false, "" },
        { " : starts with the marker", false, "" },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(UIChatRoomWnd::FindSpeaker(c.line, "Me", c.otherSide), c.speaker) << c.line;
    }
}

// At 35 bytes a line the 60 bytes become 35 and 25, two lines. The link line has 81 bytes and
// would add three lines if it were wrapped; kept whole it adds one, so the count goes from 2 to 3.
// Cutting it could split the link's tags.
TEST_F(ChatRoomWndTest, ChatLinesAreWrappedButLinkLinesStayWhole)
{
    auto window = Open();
    const std::string longLine(60, 'a');
    window->SendMsg(nullptr, 37, reinterpret_cast<std::intptr_t>(longLine.c_str()), 0x123456, 0, 0);
    EXPECT_EQ(window->HistoryBox()->GetSourceLines().size(), 2u) << "280 * 80 / 640 = 35 bytes a line";

    const std::string linkLine = longLine + "<ITEML>000001</ITEML>";
    window->SendMsg(nullptr, 37, reinterpret_cast<std::intptr_t>(linkLine.c_str()), 0, 0, 0);
    EXPECT_EQ(window->HistoryBox()->GetSourceLines().size(), 3u);
}

// Messages 3 and 4 page up and down. A page is one row less than the visible rows, so one row
// stays in view as a link between the pages.
TEST_F(ChatRoomWndTest, PageKeysPageTheHistory)
{
    auto window = Open();
    for (int line = 0; line < 30; ++line) {
        const std::string text = "line " + std::to_string(line);
        window->SendMsg(nullptr, 37, reinterpret_cast<std::intptr_t>(text.c_str()), 0, 0, 0);
    }
    UIChatHisBox2* history = window->HistoryBox();
    ASSERT_TRUE(history->IsScrollable());
    const int bottom = history->GetFirstRow();
    const int page = history->VisibleRows() - 1;
    // The history must be longer than a page, or paging up would stop at the first row and the
    // exact difference below would not hold.
    ASSERT_GT(bottom, page);

    window->SendMsg(nullptr, 3, 0, 0, 0, 0);
    EXPECT_EQ(history->GetFirstRow(), bottom - page);
    window->SendMsg(nullptr, 4, 0, 0, 0, 0);
    EXPECT_EQ(history->GetFirstRow(), bottom);
}

// Rows start in order of arrival, with the owner's row in 0x808000 and a plain member's in 0.
TEST_F(ChatRoomWndTest, MembersAreAddedRemovedAndRebuilt)
{
    auto window = Open();
    AddMember(*window, "Zed", 0);
    AddMember(*window, "Amy", 1);
    EXPECT_EQ(window->MemberList()->GetItems(), (std::vector<std::string> { "Zed", "Amy" }));
    EXPECT_EQ(window->MemberList()->GetRowColors(), (std::vector<std::uint32_t> { 0x808000, 0 }));

    // Taking out an unknown name changes nothing, not even the order of the rows.
    AddMember(*window, "Nobody", 0, 45);
    EXPECT_EQ(window->MemberList()->GetItems(), (std::vector<std::string> { "Zed", "Amy" }));

    // A role change for an unknown name adds nobody, yet the rows are rebuilt from the member map,
    // which is sorted by name: Amy now comes before Zed.
    AddMember(*window, "Nobody", 0, 46);
    EXPECT_EQ(window->MemberList()->GetItems(), (std::vector<std::string> { "Amy", "Zed" }));

    AddMember(*window, "Amy", 0, 46);
    EXPECT_EQ(window->GetMembers().at("Amy"), 0);
    AddMember(*window, "Zed", 0, 45);
    EXPECT_EQ(window->MemberList()->GetItems(), std::vector<std::string> { "Amy" });

    window->SendMsg(nullptr, 43, 0, 0, 0, 0);
    EXPECT_TRUE(window->GetMembers().empty());
    EXPECT_EQ(window->MemberList()->GetItemCount(), 0);
}

// The member list as the player sees it: one row per member, a long name whole on its row, and
// after a member left no row of a former member, also once the room was made larger.
TEST_F(ChatRoomWndTest, TheMemberListDrawsEachMemberOnceOnOneRow)
{
    FakeTextScope text;
    auto window = Open();
    // The log is emptied before each drawing, so the rows returned are those of one OnDraw call.
    const auto drawnRows = [&window] {
        FakeTextBackend::Log().clear();
        window->MemberList()->OnDraw();
        std::vector<std::string> rows;
        for (const STextCall& call : FakeTextBackend::Log()) {
            rows.push_back(call.text);
        }
        return rows;
    };
    Join(*window, { { "Sample Hero", 0 }, { "Ann", 1 }, { "Bo", 1 } });
    EXPECT_EQ(drawnRows(), (std::vector<std::string> { "Sample Hero", "Ann", "Bo" }))
        << "a name wider than the list is not split over two rows";

    AddMember(*window, "Bo", 0, 45);
    // The larger window has space for more rows, where a leftover row of the former member would
    // show up. After this the rows are expected in name order.
    window->SendMsg(nullptr, 14, 7, 600, 400, 0);
    EXPECT_EQ(drawnRows(), (std::vector<std::string> { "Ann", "Sample Hero" }));
    window->SendMsg(nullptr, 14, 7, 280, 120, 0);
    EXPECT_EQ(drawnRows(), (std::vector<std::string> { "Ann", "Sample Hero" }));
}

// A room holds as many members as the member list packet carries; a further name is not a
// member until one leaves, while the members kept still change.
TEST_F(ChatRoomWndTest, MembersStopAtWhatTheMemberListCarries)
{
    auto window = Open();
    for (std::size_t n = 0; n < kMaxChatRoomMembers; ++n) {
        // The name is a temporary that lives until the end of this statement, long enough for the
        // call; the window has to keep its own copy.
        AddMember(*window, ("m" + std::to_string(n)).c_str(), 1);
    }
    AddMember(*window, "Late", 1);
    EXPECT_EQ(window->GetMembers().size(), kMaxChatRoomMembers);
    EXPECT_FALSE(window->GetMembers().contains("Late"));
    AddMember(*window, "m0", 0);
    EXPECT_EQ(window->GetMembers().at("m0"), 0);
    AddMember(*window, "m1", 0, 45);
    AddMember(*window, "Late", 1);
    EXPECT_TRUE(window->GetMembers().contains("Late"));
}

// Message 49 opens the menu, and its entries depend on the own role and the selected member. The
// owner gets 126 and 312 with nobody selected, and with Bob selected the member commands followed
// by 126. A plain member gets 312 alone, and a window whose list lacks the own name gets no
// entries.
TEST_F(ChatRoomWndTest, MenuEntriesFollowTheRolesAndTheSelection)
{
    auto window = Open();
    Join(*window, { { "Me", 0 }, { "Bob", 1 } });
    window->SendMsg(nullptr, 49, 0, 0, 0, 0);
    EXPECT_EQ(MenuTexts(*window), Texts({ 126, 312 }));

    Select(*window, "Bob");
    window->SendMsg(nullptr, 49, 0, 0, 0, 0);
    EXPECT_EQ(MenuTexts(*window), Texts({ 127, 128, 129, 358, 126 }));

    auto member = Open();
    Join(*member, { { "Boss", 0 }, { "Me", 1 } });
    member->SendMsg(nullptr, 49, 0, 0, 0, 0);
    EXPECT_EQ(MenuTexts(*member), Texts({ 312 }));

    auto stranger = Open();
    Join(*stranger, { { "Boss", 0 } });
    stranger->SendMsg(nullptr, 49, 0, 0, 0, 0);
    EXPECT_TRUE(stranger->GetMenuItems().empty());
}

// The menu opens at the mouse but is moved onto the screen: x 1020 becomes 924 so that its 100
// pixels fit, and y -40 becomes 1. It receives one message 31 for each entry before the closing
// messages 83 and 30.
TEST_F(ChatRoomWndTest, MenuWindowGetsItsEntriesAndStaysOnTheScreen)
{
    auto window = Open();
    Join(*window, { { "Me", 0 } });
    g_mouse.SetX(1020);
    g_mouse.SetY(-40);
    window->SendMsg(nullptr, 49, 0, 0, 0, 0);
    ASSERT_NE(menuWindow, nullptr);
    using M = InfoWndRecorder::SMessage;
    EXPECT_EQ(menuWindow->messages,
        (std::vector<M> { { 31, 0, GetMsgString(126) }, { 31, 0, GetMsgString(312) }, { 83, 28, "" }, { 30, 0, "" } }));
    EXPECT_EQ(menuWindow->GetX(), 1024 - 100);
    EXPECT_EQ(menuWindow->GetY(), 1);

    window->SendMsg(nullptr, 49, 0, 0, 0, 0);
    EXPECT_EQ(host.deletedIds, std::vector<int> { 18 }) << "the old menu goes first";

    // The menu has two entries, so the indices 7 and -1 match none and must be ignored rather than
    // read outside the list.
    window->SendMsg(nullptr, 48, 7, 0, 0, 0);
    window->SendMsg(nullptr, 48, -1, 0, 0, 0);
    EXPECT_TRUE(host.modeMessages.empty());
}

TEST_F(ChatRoomWndTest, MenuCommandsReachTheGameMode)
{
    InfoWndGameView game;
    auto window = Open();
    AddMember(*window, "Me", 0);
    AddMember(*window, "Bob", 1);
    Select(*window, "Bob");
    window->SendMsg(nullptr, 49, 0, 0, 0, 0);
    // With Bob selected the menu has five entries, so the indices 0 to 4 choose each of them once.
    // The checks see the results together: mode messages 47 and 46 in that order, one box, and the
    // settings window given the room of the game view.
    for (int index = 0; index < 5; ++index) {
        window->SendMsg(nullptr, 48, index, 0, 0, 0);
    }
    EXPECT_EQ(host.modeMessages, (std::vector<SInfoWndCall> { { 47, "Bob", 0 }, { 46, "Bob", 0 } }));
    EXPECT_EQ(host.boxes, (std::vector<SInfoWndCall> { { 1, GetMsgString(191), 0 } }));
    EXPECT_EQ(settingsRoom, &game.room);

    window->SendMsg(nullptr, 6, UIFrameWnd::kCloseButtonId, 0, 0, 0);
    EXPECT_EQ(host.modeMessages.back(), (SInfoWndCall { 48, "", 0 }));
}

// Adds a temporary install root, so the logs are written to a Chat folder that belongs to the
// test.
class ChatRoomLogTest : public ChatRoomWndTest {
protected:
    // A file that cannot be opened reads as an empty string, so a missing log fails the comparison
    // with its expected text.
    std::string ReadLog(const std::string& name) const
    {
        std::ifstream file(root.Path() / "Chat" / name);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }

    TempInstallRoot root;
};

// Separators, dots and control characters turn into underscores, so ".." becomes "__" and cannot
// lead out of the folder; an empty title becomes "_". The 'y' after \x01 is not a hex digit, so
// the escape ends where it should.
TEST_F(ChatRoomLogTest, TheLogGetsAFreeSafeName)
{
    struct Case {
        std::string title;
        std::string file;
    };
    for (const Case& c : { Case { "a/b:c", "a_b_c.txt" }, Case { "..", "__.txt" }, Case { "x\x01y", "x_y.txt" },
             Case { "", "_.txt" } }) {
        auto window = Open();
        SetRoom(*window, { c.title, "", 1, 1, 2, 1 });
        window->SaveChatLog();
        EXPECT_TRUE(std::filesystem::is_regular_file(root.Path() / "Chat" / c.file)) << c.title;
    }
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(root.Path()), {}), 1) << "nothing outside Chat";
}

// The first free number is taken: Tea.txt exists, so the first save goes to Tea001.txt and the
// second to Tea002.txt. Each save sends the manager two messages, id 3 and then the chat line with
// the path, which makes four.
TEST_F(ChatRoomLogTest, ExistingLogsAreNeverOverwritten)
{
    root.WriteFile("Chat/Tea.txt", "old");
    auto window = Open();
    SetRoom(*window, { "Tea", "", 1, 1, 2, 1 });
    const char* line = "Bob : hi";
    window->SendMsg(nullptr, 37, reinterpret_cast<std::intptr_t>(line), 0, 0, 0);
    window->SaveChatLog();
    window->SaveChatLog();
    EXPECT_EQ(ReadLog("Tea.txt"), "old");
    EXPECT_EQ(ReadLog("Tea001.txt"), "Bob : hi\n");
    EXPECT_EQ(ReadLog("Tea002.txt"), "Bob : hi\n");
    ASSERT_EQ(host.managerMessages.size(), 4u);
    EXPECT_EQ(host.managerMessages[0].id, 3);
    EXPECT_EQ(host.managerMessages[1],
        (SInfoWndCall { 1, plat::InstallRootName() + "\\Chat\\Tea001.txt is Saved.", 0x00FF00 }));
}

TEST_F(ChatRoomLogTest, AnUnwritableFolderSavesNothing)
{
    // A plain file named Chat keeps the folder from being created, so the save fails and must not
    // announce a saved file.
    root.WriteFile("Chat", "a file where the folder should be");
    auto window = Open();
    SetRoom(*window, { "Tea", "", 1, 1, 2, 1 });
    window->SaveChatLog();
    EXPECT_TRUE(host.managerMessages.empty());
}

class ChatRoomReplayTest : public ChatRoomWndTest {
protected:
    // Builds a window with a placement, a room and three members and returns the bytes it records.
    // The room says 2 members on purpose different from the three added, which shows later where
    // the restored count comes from.
    std::vector<std::uint8_t> Recorded()
    {
        auto window = Open();
        SPlacementRecord record { 40, 50, 344, 184 };
        window->SendMsg(nullptr, 53, reinterpret_cast<std::intptr_t>(&record), 0, 0, 0);
        SetRoom(*window, { "Tea", "secret", 1, 2, 9, 1234 });
        AddMember(*window, "Boss", 0);
        AddMember(*window, "Amy", 1);
        AddMember(*window, "Cid", 1);
        return window->GetReplayData();
    }
    // Message 123 takes the address and the length of the recorded bytes.
    void Restore(UIChatRoomWnd& window, const std::vector<std::uint8_t>& bytes)
    {
        window.SendMsg(nullptr, 123, reinterpret_cast<std::intptr_t>(bytes.data()), std::intptr_t(bytes.size()), 0, 0);
    }

    InfoWndGameView game;
};

// Restoring reaches beyond the window: the placement is written into the bound record and the room
// into the game view. The member count comes back as the recorded 2, not as the three names in the
// list. The password is missing from the bytes themselves, not merely left out on reading.
TEST_F(ChatRoomReplayTest, RecordedStateComesBackWithoutThePassword)
{
    const std::vector<std::uint8_t> bytes = Recorded();
    SPlacementRecord record { 0, 0, 280, 120 };
    auto window = Open();
    window->SendMsg(nullptr, 53, reinterpret_cast<std::intptr_t>(&record), 0, 0, 0);
    host.managerMessages.clear();
    Restore(*window, bytes);
    EXPECT_EQ(record, (SPlacementRecord { 40, 50, 344, 184 }));
    EXPECT_EQ(window->GetTitle(), "Tea");
    EXPECT_EQ(window->GetPassword(), "");
    EXPECT_EQ(window->GetKindFlag(), 1);
    EXPECT_EQ(window->GetMemberCount(), 2);
    EXPECT_EQ(window->GetMemberLimit(), 9);
    EXPECT_EQ(window->GetRoomId(), 1234);
    EXPECT_EQ(window->GetMembers(), (std::map<std::string, int> { { "Amy", 1 }, { "Boss", 0 }, { "Cid", 1 } }));
    EXPECT_EQ(game.room.title, "Tea");
    EXPECT_EQ(game.room.roomId, 1234);
    EXPECT_EQ(window->TitleText()->GetFullText(), "공개 : Tea (2/9)");
    ASSERT_GE(host.managerMessages.size(), 2u);
    EXPECT_EQ(host.managerMessages[0].id, 3);
    EXPECT_EQ(host.managerMessages[1], (SInfoWndCall { 1, GetMsgString(64), 0xFFFF00 }));
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()).find("secret"), std::string::npos);
}

TEST_F(ChatRoomReplayTest, MalformedStateIsReadSafely)
{
    const std::vector<std::uint8_t> bytes = Recorded();
    std::vector<std::uint8_t> otherStart = bytes;
    // The id is stored low byte first, so 20500 is 0x14 0x50 and this change makes it 20501. Data
    // that does not begin with the start block is ignored as a whole.
    otherStart[0] = 0x15; // 20501
    auto window = Open();
    Restore(*window, otherStart);
    EXPECT_TRUE(host.managerMessages.empty());
    EXPECT_EQ(window->GetTitle(), "");

    // Cuts the data at each possible length, from nothing up to one byte short, so block headers
    // and contents are both broken off. Nothing is checked here beyond getting through without a
    // crash.
    for (std::size_t length = 0; length < bytes.size(); ++length) {
        auto cut = Open();
        const std::vector<std::uint8_t> part(bytes.begin(), bytes.begin() + std::ptrdiff_t(length));
        Restore(*cut, part);
    }

    // A good start block and title are followed by blocks that lie about themselves. Two bytes and
    // 300 bytes are wrong lengths for 20505 and 20506, so their values 7 and 9 must not turn up.
    // The last header claims 0x7FFFFFFF bytes with none behind it. The title read before them
    // still has to stand.
    std::vector<std::uint8_t> lying;
    MakeReplayBlock(lying, 20500, {});
    MakeReplayBlock(lying, 20503, std::vector<std::uint8_t> { 'T', 'e', 'a' });
    const std::array<std::uint8_t, 2> shortValue { 7, 0 };
    MakeReplayBlock(lying, 20505, shortValue);
    MakeReplayBlock(lying, 20506, std::vector<std::uint8_t>(300, 9));
    lying.insert(lying.end(), { 0x1F, 0x50, 0xFF, 0xFF, 0xFF, 0x7F }); // 20511 beyond the end
    auto window2 = Open();
    Restore(*window2, lying);
    EXPECT_EQ(window2->GetTitle(), "Tea");
    EXPECT_EQ(window2->GetKindFlag(), 0) << "a wrong length is skipped";
    EXPECT_EQ(window2->GetMemberCount(), 0);
    EXPECT_TRUE(window2->GetMembers().empty());
}

} // namespace
