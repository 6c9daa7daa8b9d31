// The chat room set-up windows and the room password window: the checks of OK, the record
// the game mode gets, the drop-down lists, the change window's filling and the secret fields.
#include "windows/dialogs/uichatroommakewnd.h"

#include "appbase/clientinfo.h"
#include "appbase/language.h"
#include "gamedata/mannerwords.h"
#include "gamedata/msgstringtable.h"
#include "infowindowtestsupport.h"
#include "state/displaysettings.h"
#include "support/faketextbackend.h"
#include "ui/controls/chatroominfo.h"
#include "ui/controls/uiradiobtn.h"
#include "ui/controls/uistatictext.h"
#include "ui/text/uieditctrl.h"
#include "ui/uicolours.h"
#include "windows/dialogs/uipasswordwnd.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Plays the game mode and the window host for the room windows. Windows are made through the
// host's factories by id, tests drive them with messages, and whatever they send to the game mode
// is copied into `rooms` (messages 43 and 44) or `joins` (message 45). The drop-down list is a
// recorder, so a test can read the messages that filled it.
class ChatRoomMakeTest : public ::testing::Test {
protected:
    ChatRoomMakeTest()
    {
        g_screenWidth = 1024;
        g_screenHeight = 768;
        LoadMsgStringTable();
        host.onModeMsg = [this](int message, std::intptr_t value1, std::intptr_t value2) {
            if ((message == 43 || message == 44) && value1 != 0) {
                // The record is copied during the call because the pointer belongs to the sender,
                // which wipes its password edit once the message has been handled.
                rooms.push_back(*reinterpret_cast<const SChatRoomInfo*>(value1));
            } else if (message == 45) {
                joins.push_back({ value1, value2 ? reinterpret_cast<const char*>(value2) : "" });
            }
        };
        host.factories[26] = [this] {
            // `list` follows the list window made last, so a test has to open a drop-down before
            // it uses the pointer.
            list = new InfoWndRecorder;
            // Message 31 carries a string, so the recorder keeps its text rather than the bare
            // pointer value.
            list->textMessages = { 31 };
            return list;
        };
        host.factories[27] = [] { return new UIChatRoomMakeWnd; };
        host.factories[29] = [] { return new UIPasswordWnd; };
        host.factories[30] = [] { return new UIChatRoomChangeWnd; };
    }
    ~ChatRoomMakeTest() override
    {
        // The word list and the client info are global, and tests change both.
        g_MannerWords.Clear();
        ResetClientInfo();
    }

    // The id and `Window` have to agree, since the cast isn't checked. The host keeps the window
    // under its id, so the returned reference is dead once an accepted OK has removed the window.
    // The position 200, 300 is the base for the list positions checked later.
    template <class Window = UIChatRoomMakeWnd> Window& Make(int id, int width = 280, int height = 120)
    {
        auto& window = static_cast<Window&>(*host.MakeWindow(id));
        window.Create(width, height);
        window.Move(200, 300);
        return window;
    }
    static void Fill(UIChatRoomMakeWnd& window, const char* title, const char* password, bool privateRoom)
    {
        window.TitleEdit()->SetText(title);
        window.PasswordEdit()->SetText(password);
        window.SendMsg(window.PasswordEdit(), 6, 198, 0, 0, 0); // not a radio: ignored
        if (privateRoom) {
            // Ends up with the last radio button among the children, so the private choice has to
            // stay the last one created. A public room needs no click, as it is the default.
            UIWindow* privateRadio = nullptr;
            for (UIWindow* child : window.Children()) {
                if (auto* radio = dynamic_cast<UIRadioBtn*>(child)) {
                    privateRadio = radio;
                }
            }
            window.SendMsg(privateRadio, 6, 198, 0, 0, 0);
        }
    }

    InfoWndHost host;
    InfoWndGameView view;
    InfoWndRecorder* list = nullptr;
    std::vector<SChatRoomInfo> rooms;
    std::vector<std::pair<std::intptr_t, std::string>> joins;
};

bool SameRoom(const SChatRoomInfo& a, const SChatRoomInfo& b)
{
    // The member count and the room id are compared too, so a test also sees that an outgoing
    // record carries 0 and -1 there.
    return a.title == b.title && a.password == b.password && a.kindFlag == b.kindFlag
        && a.memberCount == b.memberCount && a.memberLimit == b.memberLimit && a.roomId == b.roomId;
}

TEST_F(ChatRoomMakeTest, OkChecksTitleAndPasswordThenSendsTheRecord)
{
    g_MannerWords.Add("badword");
    struct SCase {
        const char* title;
        const char* password;
        bool privateRoom;
        int box; // 0: accepted
    };
    // The title is checked first, for being empty and then for a forbidden word. A private room
    // then needs a password: none gives box 15, three characters box 16, and four pass. A public
    // room is accepted with no password or a single character.
    const SCase cases[] = {
        { "", "", false, 13 },
        { "a badword room", "", false, 14 },
        { "Tea", "abc", true, 16 },
        { "Tea", "", true, 15 },
        { "Tea", "abcd", true, 0 },
        { "Tea", "", false, 0 },
        { "Tea", "x", false, 0 },
    };
    for (const SCase& c : cases) {
        // All cases share one fixture, so the records of the case before have to go first.
        rooms.clear();
        host.boxes.clear();
        auto& window = Make(27);
        Fill(window, c.title, c.password, c.privateRoom);
        EXPECT_EQ(window.IsPrivate(), c.privateRoom);
        // Control 167 is the OK button in these windows.
        window.SendMsg(nullptr, 6, 167, 0, 0, 0);
        if (c.box != 0) {
            ASSERT_EQ(host.boxes.size(), 1u) << c.title << c.password;
            EXPECT_EQ(host.boxes[0].text, GetMsgString(c.box));
            EXPECT_TRUE(rooms.empty());
            EXPECT_NE(host.GetWindow(27), nullptr) << "the window stays";
            // A refused window is still held under id 27 and has to go before the next case makes
            // its own.
            host.DeleteWindow(27);
            continue;
        }
        ASSERT_EQ(rooms.size(), 1u) << c.title << c.password;
        // Kind 0 is a private room and 1 a public one; 20 is the limit when no choice was made.
        EXPECT_TRUE(SameRoom(rooms[0], { c.title, c.password, c.privateRoom ? 0 : 1, 0, 20, -1 }));
        EXPECT_EQ(host.GetWindow(27), nullptr) << "accepted: the window goes";
    }

    // The client info is handed out as const, hence the cast; the destructor resets it. With
    // service type 1 this title is refused with message 190.
    const_cast<SClientInfo&>(GetClientInfo()).serviceType = 1;
    host.boxes.clear();
    auto& window = Make(27);
    Fill(window, "방", "", false);
    window.SendMsg(nullptr, 6, 167, 0, 0, 0);
    EXPECT_EQ(host.boxes, (std::vector<SInfoWndCall> { { 0, GetMsgString(190), 0 } }));
}

TEST_F(ChatRoomMakeTest, DropDownListsAndTheChosenLimit)
{
    auto& window = Make(27);
    EXPECT_EQ(window.GetChosenLimit(), 20);
    window.SendMsg(nullptr, 6, 211, 0, 0, 0);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetWidth(), 74);
    EXPECT_EQ(list->GetHeight(), 48);
    // The list opens relative to its window: 200 + 45 across and 300 + 64 down.
    EXPECT_EQ(list->GetX(), 200 + 45);
    EXPECT_EQ(list->GetY(), 300 + 64);
    ASSERT_EQ(list->messages.size(), 8u);
    EXPECT_EQ(list->messages[2].text, "5 " + std::string(GetMsgString(131)));
    EXPECT_EQ(list->messages[6], (InfoWndRecorder::SMessage { 40, 0, {} }));
    // After its entries the list gets message 40 with 0 and message 83 with the id of the window
    // that opened it, 27 here and 30 for the change window.
    EXPECT_EQ(list->messages[7], (InfoWndRecorder::SMessage { 83, 27, {} }));
    // Message 39 reports the chosen row. Row 2 is the "5" entry read above, so the limit becomes 5
    // and the label follows.
    window.SendMsg(nullptr, 39, 2, 0, 0, 0);
    EXPECT_EQ(window.GetChosenLimit(), 5);
    EXPECT_EQ(window.LimitLabel()->GetFullText(), "5 " + std::string(GetMsgString(131)));

    window.SendMsg(nullptr, 6, 212, 0, 0, 0);
    EXPECT_EQ(list->GetHeight(), 16);
    EXPECT_EQ(list->GetX(), 200 + 182);
    // The same message 39 now means a kind, because the kind list was the one opened last.
    window.SendMsg(nullptr, 39, 0, 0, 0, 0);
    EXPECT_EQ(window.GetChosenLimit(), 5) << "a kind choice leaves the limit";
    window.SendMsg(nullptr, 39, 7, 0, 0, 0);

    window.TitleEdit()->SetText("Tea");
    window.SendMsg(nullptr, 6, 167, 0, 0, 0);
    ASSERT_EQ(rooms.size(), 1u);
    EXPECT_EQ(rooms[0].memberLimit, 5);
}

TEST_F(ChatRoomMakeTest, AForbiddingStatusAnnouncesAndRemovesTheMakeWindow)
{
    // Set before Make because the window looks at the state while it is being created; no message
    // is sent to it afterwards.
    view.timedStates = { 29 };
    auto& window = Make(27);
    EXPECT_EQ(host.ChatLines(), (std::vector<SInfoWndCall> { { 0, GetMsgString(661), kRed } }));
    // The window is only queued for deletion, so the reference can still be used on the next line.
    EXPECT_EQ(host.postDeleted, std::vector<UIWindow*> { &window });
    EXPECT_NE(window.TitleEdit(), nullptr) << "the rest of the creation still ran";
}

TEST_F(ChatRoomMakeTest, TheChangeWindowFillsFromTheRoomAndSendsChanges)
{
    auto& window = Make<UIChatRoomChangeWnd>(30);
    EXPECT_EQ(window.GetWindowTitle(), GetMsgString(126));
    // In field order: kind 0 for private, 3 members, limit 10, room id 77.
    const SChatRoomInfo room { "Tea", "pass", 0, 3, 10, 77 };
    window.SendMsg(nullptr, 34, reinterpret_cast<std::intptr_t>(&room), 0, 0, 0);
    EXPECT_EQ(window.TitleEdit()->GetText(), "Tea");
    EXPECT_EQ(window.PasswordEdit()->GetText(), "pass");
    EXPECT_TRUE(window.IsPrivate());
    EXPECT_EQ(window.GetChosenLimit(), 10);
    EXPECT_EQ(host.focus, window.TitleEdit());
    {
        // The limit field shows the room's limit, not the make window's default.
        const FakeTextScope text;
        window.LimitLabel()->OnDraw();
        std::vector<std::string> drawn;
        for (const STextCall& call : FakeTextBackend::Log()) {
            drawn.push_back(call.text);
        }
        EXPECT_EQ(drawn, std::vector<std::string> { "10 " + std::string(GetMsgString(131)) });
    }
    window.SendMsg(nullptr, 6, 211, 0, 0, 0);
    EXPECT_EQ(list->messages.back(), (InfoWndRecorder::SMessage { 83, 30, {} }));

    window.SendMsg(nullptr, 6, 167, 0, 0, 0);
    ASSERT_EQ(host.modeMessages.size(), 1u);
    EXPECT_EQ(host.modeMessages[0].id, 44);
    // The change goes out with member count 0 and room id -1, not with the 3 and 77 the window was
    // filled from.
    EXPECT_TRUE(SameRoom(rooms.at(0), { "Tea", "pass", 0, 0, 10, -1 }));
    EXPECT_EQ(host.GetWindow(30), nullptr);
}

TEST_F(ChatRoomMakeTest, PasswordEditsAreMaskedWithoutCompositionAndWipedAfterSending)
{
    std::unique_ptr<CLanguage> language = CreateLanguage(SLanguageConfig {});
    // The edit switches composition off through this global when it gets the focus. It is set back
    // to null below, while `language` still exists.
    g_Language = language.get();
    auto& window = Make(27);
    EXPECT_EQ(window.PasswordEdit()->GetPasswordChar(), '*');
    window.PasswordEdit()->OnSetFocus();
    EXPECT_TRUE(language->IsPasswordMode()) << "no composition in the password edit";
    window.PasswordEdit()->OnKillFocus();
    g_Language = nullptr;
    UIEditCtrl* password = window.PasswordEdit();
    Fill(window, "Tea", "abcd", true);
    std::string passwordSeen;
    // Replaces the fixture's handler, so `rooms` stays empty here. Looking at the edit inside the
    // call proves the order: the game mode reads the password first, and the wipe comes after.
    host.onModeMsg = [&](int, std::intptr_t value1, std::intptr_t) {
        passwordSeen = reinterpret_cast<const SChatRoomInfo*>(value1)->password;
        EXPECT_EQ(password->GetText(), "abcd") << "wiped only after the game mode took it";
    };
    // Keep the window alive past OK to look at its edit.
    host.windows.erase(27);
    window.SendMsg(nullptr, 6, 167, 0, 0, 0);
    EXPECT_EQ(passwordSeen, "abcd");
    EXPECT_EQ(password->GetText(), "");
    // The host was made to forget the window, so the test has to destroy it.
    UIWindow::Destroy(&window);

    auto& join = Make<UIPasswordWnd>(29, 176, 46);
    EXPECT_EQ(join.PasswordEdit()->GetPasswordChar(), '*');
    EXPECT_EQ(host.focus, join.PasswordEdit());
    // Message 47 tells the window which room it is for; 55 comes back as the first value of
    // message 45.
    join.SendMsg(nullptr, 47, 55, 0, 0, 0);
    join.PasswordEdit()->SetText("s3cret");
    UIEditCtrl* joinEdit = join.PasswordEdit();
    host.windows.erase(29);
    host.onModeMsg = [&](int message, std::intptr_t value1, std::intptr_t value2) {
        joins.push_back({ value1, reinterpret_cast<const char*>(value2) });
        EXPECT_EQ(message, 45);
    };
    join.SendMsg(nullptr, 6, 167, 0, 0, 0);
    EXPECT_EQ(joins, (std::vector<std::pair<std::intptr_t, std::string>> { { 55, "s3cret" } }));
    EXPECT_EQ(joinEdit->GetText(), "");
    // OK still asks the host to delete window 29, although the host no longer holds it.
    EXPECT_EQ(host.deletedIds.back(), 29);
    UIWindow::Destroy(&join);
}

} // namespace
