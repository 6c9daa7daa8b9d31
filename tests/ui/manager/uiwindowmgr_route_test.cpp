// The window manager's message entry: chat and system lines, the windows each type reaches,
// replay playback, the whisper windows and the name request.
#include "gamedata/msgstringtable.h"
#include "platform/codepage.h"
#include "state/clientstate.h"
#include "state/clientstatehooks.h"
#include "support/numberedmsgtable.h"
#include "ui/manager/chatwindow.h"
#include "ui/manager/whisperwindow.h"
#include "wmtestwindow.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <span>
#include <string>
#include <vector>

namespace {

// Must point at a log before a WmRouteWindow is made, because the window's constructor
// dereferences it.
std::vector<std::string>* g_routeLog = nullptr;
// Filled by the sendPacket hook. It outlives a single test, so the fixture empties it on
// construction.
std::vector<std::vector<std::uint8_t>> g_routePackets;

// A window that logs the messages of the message entry with their texts, and takes the whisper
// window's name and title.
class WmRouteWindow : public WmTestWindow, public IChatWindow, public IWhisperWindow {
public:
    explicit WmRouteWindow(std::string name)
        : WmTestWindow(*g_routeLog, std::move(name))
    {
    }
    std::intptr_t SendMsg(UIWindow*, int message, std::intptr_t value1, std::intptr_t value2, std::intptr_t value3,
        std::intptr_t) override
    {
        std::string entry = "msg" + std::to_string(message);
        // What value1 means depends on the message. For the first four it is a pointer to text,
        // for 17 and 39 a plain number. Other messages are logged by number alone, since reading
        // their value as text could follow a bad pointer.
        switch (message) {
        case 15:
        case 37:
        case 115:
        case 154:
            // The colour is logged as six hex digits and value3 in decimal, as in
            // msg37(hello,FFFFFF,5).
            entry += "(" + std::string(reinterpret_cast<const char*>(value1)) + "," + Hex(value2) + ","
                + std::to_string(value3) + ")";
            break;
        case 17:
        case 39:
            entry += "(" + std::to_string(value1) + ")";
            break;
        default:
            break;
        }
        Note(entry.c_str());
        return 0;
    }
    UIWindow* GetInputLine() const override { return nullptr; }
    UIWindow* GetSecondInputLine() const override { return nullptr; }
    void ClearInputLine() override { }
    void CommitSecondInputLine() override { }
    // Hands out the list itself, not a copy, so names that the manager adds show up in the member.
    std::vector<std::string>* WhisperNames() override { return &names; }
    void SelectWhisperName(int index) override { selected = index; }
    void SetWhisperName(std::string_view name) override { whisperName = name; }
    void SetWhisperTitle(std::string_view text) override { title = text; }
    void SetSecondText(std::string_view text) override { second = text; }

    std::vector<std::string> names;
    // Stays -1 until an index is selected, which keeps it apart from index 0.
    int selected = -1;
    std::string whisperName;
    std::string title;
    std::string second;

private:
    static std::string Hex(std::intptr_t value)
    {
        char text[16];
        std::snprintf(text, sizeof(text), "%06X", unsigned(value));
        return text;
    }
};

class WmRouteTest : public WmFixture {
protected:
    WmRouteTest()
    {
        g_routeLog = &log;
        for (int id : { 1, 7, 28, 51, 67 }) {
            // The window is named after the constructor argument, which need not equal the id, so
            // the tests ask the made window for its name.
            mgr.RegisterWindowClass(id, { [](int argument) -> UIWindow* {
                return new WmRouteWindow("w" + std::to_string(argument));
            } });
        }
        // Both hooks read the fixture's members at the time of the call, so a test can change
        // playing or chatShownByReplay after SetHooks and the manager sees it.
        hooks.isReplayPlaying = [this] { return playing; };
        // Byte 6 is the one that lets chat lines through during playback; the other indexes answer
        // 0.
        hooks.replayOptionByte = [this](int index) { return std::uint8_t(index == 6 ? chatShownByReplay : 0); };
        mgr.SetHooks(hooks);
        // The present hooks are copied and one field is replaced, so the others stay as they were.
        SClientStateHooks stateHooks = ClientStateHooks();
        stateHooks.sendPacket
            = [](std::span<const std::uint8_t> bytes) { g_routePackets.emplace_back(bytes.begin(), bytes.end()); };
        SetClientStateHooks(stateHooks);
        g_routePackets.clear();
    }
    // The client state, its hooks and the log pointer are global, so they are reset here to keep a
    // friend, a name or a dangling log from reaching the next test.
    ~WmRouteTest() override
    {
        SClientStateHooks stateHooks = ClientStateHooks();
        stateHooks.sendPacket = nullptr;
        SetClientStateHooks(stateHooks);
        g_clientState.m_friendList.clear();
        g_clientState.SetCharName("");
        g_routeLog = nullptr;
    }

    // Answers null both when no window was made and when the made one is of another class, so one
    // check in the test covers both.
    WmRouteWindow* Made(int id) { return dynamic_cast<WmRouteWindow*>(mgr.MakeWindow(id)); }
    WmRouteWindow* Whisper(std::string_view name) { return dynamic_cast<WmRouteWindow*>(mgr.GetWhisperWnd(name)); }

    SWindowMgrHooks hooks;
    bool playing = false;
    int chatShownByReplay = 0;
};

// Window ids made by the route test's class: the chat window is made with argument 1 and so on
// (the id table's constructor arguments); the names are looked up from the made windows.
TEST_F(WmRouteTest, EachTypeReachesItsWindow)
{
    struct Case {
        int type;
        const char* text;
        std::uint32_t color;
        int windowId; // 0: no window hears of it
        // The expected last log entry without the window's name, which the loop puts in front.
        const char* entry;
    };
    // A colour of 0 turns into white for types 1 and 19, while another colour passes unchanged.
    // The text "No Msg" is dropped in either spelling, but only as the whole text: "No Msgs" is
    // shown.
    const Case cases[] = {
        { 1, "hello", 0, 1, "msg37(hello,FFFFFF,5)" },
        { 1, "gold", 0x00FFFF, 1, "msg37(gold,00FFFF,5)" },
        { 1, "No Msg", 0, 0, "" },
        { 1, "NO MSG", 0, 0, "" },
        { 1, "No Msgs", 0, 1, "msg37(No Msgs,FFFFFF,5)" },
        { 19, "second", 0, 1, "msg115(second,FFFFFF,5)" },
        { 2, "typed", 0, 1, "msg15(typed,000000,0)" },
        { 3, "", 0, 1, "msg16" },
        { 4, "", 0, 7, "msg17(5)" }, // the percentage, as a number
        { 5, "room line", 0x123456, 28, "msg37(room line,123456,0)" },
        { 0, "x", 0, 0, "" },
        { 11, "x", 0, 0, "" },
        { 15, "x", 0, 0, "" },
        { 16, "x", 0, 0, "" },
        { 153, "x", 0, 0, "" },
    };
    WmRouteWindow* chat = Made(1);
    WmRouteWindow* loading = Made(7);
    WmRouteWindow* room = Made(28);
    ASSERT_TRUE(chat && loading && room);
    for (const Case& c : cases) {
        log.clear();
        // The 5 comes out again as the third value of types 1 and 19 and as the percentage of type
        // 4. Types 2 and 5 deliver 0 in its place.
        EXPECT_EQ(mgr.SendMsg(c.type, c.text, c.color, 5, 0), 0) << c.type;
        std::string expected;
        if (c.windowId != 0) {
            const WmRouteWindow* window = c.windowId == 1 ? chat : c.windowId == 7 ? loading : room;
            expected = window->Name() + ":" + c.entry;
        }
        // Only the last entry is compared, so a window may log other calls before it. With window
        // id 0 the expected text is empty, which holds only if nothing was logged at all.
        EXPECT_EQ(log.empty() ? "" : log.back(), expected) << c.type << " " << c.text;
    }
}

TEST_F(WmRouteTest, PlaybackWithoutChatDisplayShowsNoLinesButStillFeedsOtherWindows)
{
    // Byte 6 is still 0 here, so the manager is in playback with chat display off.
    playing = true;
    // No chat window: type 3 does not make one.
    mgr.SendMsg(3, "", 0, 0, 0);
    EXPECT_EQ(mgr.GetWindow(1), nullptr);
    WmRouteWindow* chat = Made(1);
    WmRouteWindow* loading = Made(7);
    // The qualified call runs the base class's own SetShow without virtual dispatch. The log is
    // cleared next, so the comparison starts from nothing.
    chat->UIWindow::SetShow(0);
    log.clear();
    mgr.SendMsg(1, "line", 0, 0, 0);
    mgr.SendMsg(19, "line", 0, 0, 0);
    mgr.SendMsg(3, "", 0, 0, 0);
    mgr.SendMsg(2, "typed", 0, 0, 0);
    mgr.SendMsg(4, "", 0, 37, 0);
    // Types 1 and 19 left no entry. Types 3, 2 and 4 still reached their windows, in the order
    // they were sent.
    EXPECT_EQ(log,
        (std::vector<std::string> { chat->Name() + ":msg16", chat->Name() + ":msg15(typed,000000,0)",
            loading->Name() + ":msg17(37)" }));
    EXPECT_EQ(chat->IsShown(), 0);

    chatShownByReplay = 1;
    log.clear();
    mgr.SendMsg(1, "line", 0, 0, 0);
    mgr.SendMsg(3, "", 0, 0, 0);
    // With byte 6 set the same calls bring the hidden chat window back, and the line arrives
    // before the type 3 message.
    EXPECT_EQ(chat->IsShown(), 1);
    EXPECT_EQ(log.front(), chat->Name() + ":msg37(line,FFFFFF,0)");
}

TEST_F(WmRouteTest, WhisperWindowsOpenOncePerNameAndCascade)
{
    WmRouteWindow* chat = Made(1);
    // A reference into the layout store: changing it here changes where the next whisper windows
    // open.
    SPlacementRecord& rect = *mgr.Layout().Record(67);
    rect = { 100, 100, 280, 120 };
    EXPECT_EQ(mgr.SendMsg(14, "Anna", 0, 0, 0), 1);
    EXPECT_EQ(mgr.OpenWhisperWnd("Bert", "GuildMember", "1234"), 1);
    EXPECT_EQ(mgr.OpenWhisperWnd("Cleo", nullptr, nullptr), 1);
    WmRouteWindow* anna = Whisper("Anna");
    WmRouteWindow* bert = Whisper("Bert");
    WmRouteWindow* cleo = Whisper("Cleo");
    ASSERT_TRUE(anna && bert && cleo);
    EXPECT_EQ(anna->GetId(), 67);
    EXPECT_EQ(anna->GetWidth(), 280);
    EXPECT_EQ(anna->GetHeight(), 120);
    EXPECT_EQ(anna->IsShown(), 1);
    EXPECT_EQ(anna->title, "Anna");
    // The group goes in parentheses after the name, followed by the mark. Without a group the
    // title is the bare name, as for Anna.
    EXPECT_EQ(bert->title, "Bert  (GuildMember)  *^_^*");
    EXPECT_EQ(bert->second, "1234");
    EXPECT_EQ(bert->whisperName, "Bert");
    EXPECT_EQ(Entries("Anna"), std::vector<std::string> {});
    // The cascade moves 17 pixels for each whisper window already open. Cleo is the third, so 100
    // + 2 * 17 = 134 on both axes.
    EXPECT_EQ(cleo->GetX(), 134);
    EXPECT_EQ(cleo->GetY(), 134);
    EXPECT_EQ(chat->names, (std::vector<std::string> { "Anna", "Bert", "Cleo" }));

    // Near the right edge the cascade starts again from the corner.
    rect.x = 500;
    mgr.OpenWhisperWnd("Dana", nullptr, nullptr);
    // Three windows are open, and the cascade now counts from 0 instead of the record's place: 3 *
    // 17 = 51.
    EXPECT_EQ(Whisper("Dana")->GetX(), 51);
    EXPECT_EQ(Whisper("Dana")->GetY(), 51);

    // A name that has a window: nothing opens and nothing moves.
    log.clear();
    EXPECT_EQ(mgr.SendMsg(14, "Cleo", 0, 0, 0), 0);
    EXPECT_TRUE(log.empty());
    // The chat window and four whisper windows.
    EXPECT_EQ(mgr.Windows().size(), 5u);

    // Type 154 reaches every whisper window; a window that goes leaves the map.
    mgr.SendMsg(154, "Resolved", 0, 0, 0);
    // The whisper windows share one id and so one constructor argument and one log name. Counting
    // under Anna's name therefore counts all four.
    EXPECT_EQ(Entries(anna->Name() + ":msg154").size(), 4u);
    mgr.DisposeWindow(anna);
    EXPECT_EQ(mgr.GetWhisperWnd("Anna"), nullptr);
}

TEST_F(WmRouteTest, ArrivingWhispersFollowTheMessengerOptions)
{
    struct Case {
        bool isFriend;
        int optionOthers;
        int optionFriends;
        bool opens;
    };
    // Each partner is judged by one option: a friend by the friends' option, a stranger by the
    // other. The rows with the wrong option set prove that it has no say.
    const Case cases[] = {
        { false, 1, 0, true },
        { false, 0, 1, false },
        { true, 1, 0, false },
        { true, 0, 1, true },
        { true, 1, 1, true },
        { false, 0, 0, false },
    };
    for (const Case& c : cases) {
        // Closes the window of the previous case. An open one would take the whisper whatever the
        // options say and hide the result.
        mgr.RemoveAllWindows();
        Made(1);
        g_clientState.m_friendList.clear();
        if (c.isFriend) {
            SMemberInfo member;
            member.m_name = "Pal";
            g_clientState.m_friendList.push_back(member);
        }
        g_clientState.m_isShowWhisperWnd = c.optionOthers;
        g_clientState.m_isShowWhisperWnd_Friend = c.optionFriends;
        const int answer = mgr.OnWhisperReceived("Pal", "hi there", 7, 42);
        WmRouteWindow* window = Whisper("Pal");
        EXPECT_EQ(window != nullptr, c.opens) << c.isFriend << c.optionOthers << c.optionFriends;
        EXPECT_EQ(answer, c.opens ? 1 : 0);
        if (window) {
            EXPECT_EQ(window->title, c.isFriend ? "Pal  (" + std::string(GetMsgString(102)) + ")  *^_^*" : "Pal");
            // The second text is made from the last argument of the whisper, here 42.
            EXPECT_EQ(window->second, CClientState::MakeNumberCode(42));
            // The text follows the opening as message 37, with the colour 7 as 000007 and 2 as the
            // third value.
            EXPECT_EQ(log.back(), window->Name() + ":msg37(hi there,000007,2)");
            // The last place in the manager's list is the front one.
            EXPECT_EQ(mgr.Windows().back(), window);
        }
    }
    // An open window takes the text even when the options would open none; the own name never.
    g_clientState.m_isShowWhisperWnd = 0;
    g_clientState.m_isShowWhisperWnd_Friend = 0;
    mgr.OpenWhisperWnd("Pal", nullptr, nullptr);
    // Answers 1 through the window opened just before, although both options are off.
    EXPECT_EQ(mgr.OnWhisperReceived("Pal", "again", 0, 42), 1);
    g_clientState.SetCharName("Pal");
    // The window for this name is still open, so the own-name check must come before the lookup of
    // an open window.
    EXPECT_EQ(mgr.OnWhisperReceived("Pal", "self", 0, 42), 0);
}

// Whispers from ever new names must not open windows without end: past the bound a new
// partner's whisper is left to the chat window (0), a known partner's window still takes it.
TEST_F(WmRouteTest, AWhisperFromANewPartnerOpensNoWindowWhileTheMostAreOpen)
{
    Made(1);
    g_clientState.m_isShowWhisperWnd = 1;
    // Fills the bound exactly; each new name must still be answered with 1.
    for (std::size_t i = 0; i < UIWindowMgr::kMaxWhisperWnds; ++i) {
        ASSERT_EQ(mgr.OnWhisperReceived("Pal" + std::to_string(i), "hi", 0, 42), 1);
    }
    EXPECT_EQ(mgr.OnWhisperReceived("Late", "hi", 0, 42), 0);
    EXPECT_EQ(mgr.GetWhisperWnd("Late"), nullptr);
    // The bound holds for a direct request as well, not only for arriving whispers.
    EXPECT_EQ(mgr.OpenWhisperWnd("Late", nullptr, nullptr), 0);
    log.clear();
    EXPECT_EQ(mgr.OnWhisperReceived("Pal0", "again", 0, 42), 1);
    EXPECT_EQ(log.back(), Whisper("Pal0")->Name() + ":msg37(again,000000,2)");

    // Closing one window frees its place, so the partner refused above now gets one.
    mgr.DisposeWindow(Whisper("Pal0"));
    EXPECT_EQ(mgr.OnWhisperReceived("Late", "hi", 0, 42), 1);
    EXPECT_NE(mgr.GetWhisperWnd("Late"), nullptr);
    g_clientState.m_isShowWhisperWnd = 0;
}

TEST_F(WmRouteTest, AStrangerWhoseNameResemblesAFriendsIsPointedOutInYellow)
{
    TempInstallRoot root;
    // Replaces the texts with numbered ones, so message 917 reads m917 and the check does not hang
    // on real wording.
    LoadNumberedMsgTable(root);
    WmRouteWindow* chat = Made(1);
    g_clientState.m_friendList.clear();
    SMemberInfo member;
    member.m_name = "Friendly";
    g_clientState.m_friendList.push_back(member);
    g_clientState.m_isShowWhisperWnd = 1;
    // Colours carry red in the low byte, so 00FFFF is red and green together, which gives yellow.
    const std::string warning = chat->Name() + ":msg37(m917,00FFFF,0)";
    // Differs from the friend's name in the last letter alone, and is not itself on the list.
    mgr.OnWhisperReceived("Friendlx", "hi", 0, 42);
    EXPECT_EQ(Entries(warning).size(), 1u);
    // Neither the friend nor a plain stranger is warned about.
    log.clear();
    mgr.OnWhisperReceived("Friendly", "hi", 0, 43);
    mgr.OnWhisperReceived("Zed", "hi", 0, 44);
    EXPECT_TRUE(Entries(warning).empty());
    g_clientState.m_friendList.clear();
    g_clientState.m_isShowWhisperWnd = 0;
    // Loads the usual message table again, since it is shared with the tests that follow.
    LoadMsgStringTable();
}

TEST_F(WmRouteTest, ChatHistorySelectsOrAppendsTheWhisperTarget)
{
    WmRouteWindow* chat = Made(1);
    chat->names = { "Anna", "Bert" };
    mgr.AddChatHistory("Bert");
    mgr.AddChatHistory("Cleo");
    // Bert was already listed and is not added twice; Cleo was new and goes to the end.
    EXPECT_EQ(chat->names, (std::vector<std::string> { "Anna", "Bert", "Cleo" }));
    EXPECT_EQ(chat->selected, 2);
    // Message 39 carries the index of the chosen name: 1 for Bert, then 2 for the appended Cleo.
    EXPECT_EQ(Entries(chat->Name() + ":msg39"),
        (std::vector<std::string> { chat->Name() + ":msg39(1)", chat->Name() + ":msg39(2)" }));
    mgr.HideChatWnd();
    EXPECT_EQ(chat->IsShown(), 0);
}

TEST_F(WmRouteTest, NameRequestIsAFixedFieldCutBetweenCharacters)
{
    mgr.SendNameRequest("Anna");
    ASSERT_EQ(g_routePackets.size(), 1u);
    // Two header bytes and a 24-byte name field; what the name does not fill stays zero.
    std::vector<std::uint8_t> expected(26, 0);
    expected[0] = 0x02;
    expected[1] = 0x02;
    for (int i = 0; i < 4; ++i) {
        expected[std::size_t(2 + i)] = std::uint8_t("Anna"[i]);
    }
    EXPECT_EQ(g_routePackets[0], expected);

    // 22 single-byte characters, then two-byte characters: the field keeps 22 + 0 bytes of the
    // first one that does not fit, and always ends with a zero.
    const int savedCodePage = plat::AnsiCodePage();
    plat::SetAnsiCodePage(949);
    // The field holds 23 bytes of text and a closing zero. After 22 letters one byte is left, too
    // few for a two-byte character, so that character is dropped whole and not split.
    const std::string longName = std::string(22, 'a') + "\xB0\xA1\xB0\xA1\xB0\xA1\xB0\xA1";
    mgr.SendNameRequest(longName);
    // Restored before the assertion below, which leaves the test at once when it fails.
    plat::SetAnsiCodePage(savedCodePage);
    ASSERT_EQ(g_routePackets.size(), 2u);
    EXPECT_EQ(g_routePackets[1].size(), 26u);
    EXPECT_EQ(g_routePackets[1][2 + 21], 'a');
    // Half a character would show here as 0xB0.
    EXPECT_EQ(g_routePackets[1][2 + 22], 0);
    EXPECT_EQ(g_routePackets[1][2 + 23], 0);
}

} // namespace
