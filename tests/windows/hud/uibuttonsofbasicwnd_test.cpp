// The basic window's button bar: its layout, its toggles, the replay playback gate and the
// buttons with their own actions.
#include "windows/hud/uibuttonsofbasicwnd.h"

#include "gamedata/replayflag.h"
#include "interfacepictures.h"
#include "loginflowtestsupport.h"
#include "state/clientstate.h"
#include "state/clientstatehooks.h"
#include "ui/controls/uibitmapbutton.h"
#include "ui/manager/uiwindowmgr.h"
#include "windows/windowlinks.h"

#include <gtest/gtest.h>

#include <array>
#include <set>
#include <string>
#include <vector>

namespace {

// A window that records the button presses it gets.
class BarTarget final : public UIWindow {
public:
    // Message 6 is a button press with the button id in `value1`, so `presses` keeps the ids in
    // arrival order. Other messages are dropped, and the result is 0 either way.
    std::intptr_t SendMsg(UIWindow*, int message, std::intptr_t value1, std::intptr_t, std::intptr_t,
        std::intptr_t) override
    {
        if (message == 6) {
            presses.push_back(int(value1));
        }
        return 0;
    }
    std::vector<int> presses;
};

// The window manager as the bar sees it: windows open by id, made and deleted; chat lines
// and boxes recorded.
class BarHost final : public UIHost {
public:
    // Every open id resolves to the same `target`, and a closed one to null. The null result is
    // what makes a toggle open its window instead of closing it.
    UIWindow* GetWindow(int windowId) override { return open.contains(windowId) ? &target : nullptr; }
    // `made` logs each request while `open` is a set, so making the same id twice shows up in the
    // log but leaves one open entry that a single delete removes.
    UIWindow* MakeWindow(int windowId) override
    {
        made.push_back(windowId);
        open.insert(windowId);
        return &target;
    }
    // The request is logged even if the window isn't open; the return value says whether it was.
    bool DeleteWindow(int windowId) override
    {
        deleted.push_back(windowId);
        return open.erase(windowId) != 0;
    }
    // Only message 1 is kept, as a chat line with its color. The text is copied because a
    // `string_view` doesn't own its characters.
    std::intptr_t SendMsg(int message, std::string_view text, std::uint32_t color, std::intptr_t, std::intptr_t) override
    {
        if (message == 1) {
            chatLines.push_back({ std::string(text), color });
        }
        return 0;
    }
    // Folds all the arguments into one string, text/kind/title/WIDTHxHEIGHT, so that a test can
    // check the whole box with a single comparison.
    int ShowMsgBox(std::string_view text, int kind, std::string_view title, int width, int height) override
    {
        boxes.push_back(std::string(text) + "/" + std::to_string(kind) + "/" + std::string(title) + "/"
            + std::to_string(width) + "x" + std::to_string(height));
        return 167;
    }

    BarTarget target;
    std::set<int> open;
    std::vector<int> made;
    std::vector<int> deleted;
    std::vector<SLoginFlowChatLine> chatLines;
    std::vector<std::string> boxes;
};

// Stands in for the entry queue and counts requests, so a test can tell a queue request from an
// opened window.
class QueueRequestRecorder final : public IEntryQueueRequest {
public:
    void RequestBattleField() override { ++requests; }
    int requests = 0;
};

// All button pictures share this size, which keeps the layout sums simple: a bar 100 wide holds
// 100 / 20 = 5 buttons per row, and rows are 10 apart.
constexpr int kButtonWidth = 20;
constexpr int kButtonHeight = 10;

class ButtonsOfBasicWndTest : public ::testing::Test {
protected:
    // Writes the pictures for all sixteen buttons, three per button, then installs the globals a
    // bar reads. This has to be finished before a test creates its bar, since button sizes come
    // from the pictures.
    ButtonsOfBasicWndTest()
    {
        // The stems are grouped by how their file names end: a bare digit here, then a letter
        // after an underscore, then a digit after an underscore.
        for (const std::string stem :
            { "basic_interface/info", "basic_interface/skill", "basic_interface/item", "basic_interface/map",
                "basic_interface/party", "basic_interface/guild", "basic_interface/quest", "basic_interface/option",
                "basic_interface/booking", "replay_interface/rec", "basic_interface/btn_battle_field" }) {
            for (const char* suffix : { "1.bmp", "2.bmp", "3.bmp" }) {
                pictures.Write(stem + suffix, kButtonWidth, kButtonHeight);
            }
        }
        for (const std::string stem :
            { "navigation_interface/btn_Navigation", "basic_interface/btn_bank", "basic_interface/btn_status" }) {
            for (const char* suffix : { "_a.bmp", "_b.bmp", "_c.bmp" }) {
                pictures.Write(stem + suffix, kButtonWidth, kButtonHeight);
            }
        }
        for (const std::string stem : { "basic_interface/vamelsystem/renewal/mail", "VQ_menu_icon/achievement" }) {
            for (const char* suffix : { "_1.bmp", "_2.bmp", "_3.bmp" }) {
                pictures.Write(stem + suffix, kButtonWidth, kButtonHeight);
            }
        }
        // The instance must exist before its hooks can be read through `g_WindowMgr`. The hooks
        // are copied, changed and set back so that the others stay as they were.
        UIWindowMgr::CreateInstance();
        SWindowMgrHooks hooks = g_WindowMgr->Hooks();
        // Both hooks read the fixture's fields at call time, so a test can change an option or the
        // mode after its bar exists. `at` throws for an index outside 0 to 9.
        hooks.replayOptionByte = [this](int index) { return replayOptions.at(std::size_t(index)); };
        hooks.replayMode = [this] { return replayMode; };
        g_WindowMgr->SetHooks(hooks);
        SetUIHost(&host);
        SetWindowPacketSender(
            [this](std::span<const std::uint8_t> bytes) { packets.emplace_back(bytes.begin(), bytes.end()); });
        g_clientState.m_bShowBattleFieldIcon = 1;
        // Four different bytes, so the packet check also shows the byte order.
        g_clientState.m_accountId = 0x01020304;
    }
    // The host, the packet sender and the hooks refer to this fixture, and a test may have
    // installed its own queue or guild hook. These are process-wide, so they are undone here,
    // before the members go away and the next test starts.
    ~ButtonsOfBasicWndTest() override
    {
        SetWindowPacketSender(nullptr);
        SetUIHost(nullptr);
        UIWindowMgr::DestroyInstance();
        SetEntryQueueRequest(nullptr);
        SClientStateHooks stateHooks = ClientStateHooks();
        stateHooks.ownGuildId = nullptr;
        SetClientStateHooks(stateHooks);
        g_ReplayPlaying = false;
        g_clientState.m_bShowBattleFieldIcon = 0;
        g_clientState.m_accountId = 0;
    }
    // Returns positions in `EButton` order, not in the order the buttons are placed, so an enum
    // value can index the result.
    static std::vector<std::pair<int, int>> Places(const UIButtonsOfBasicWnd& bar)
    {
        std::vector<std::pair<int, int>> places;
        for (int i = 0; i < UIButtonsOfBasicWnd::kButtonCount; ++i) {
            const UIBitmapButton* button = bar.Button(UIButtonsOfBasicWnd::EButton(i));
            places.emplace_back(button->GetX(), button->GetY());
        }
        return places;
    }
    // Sends the press as message 6 straight to the bar, with no mouse input or hit test involved.
    void Press(UIButtonsOfBasicWnd& bar, int id) { bar.SendMsg(nullptr, 6, id, 0, 0, 0); }

    LoginFlowMessageTable messages;
    InterfacePictures pictures;
    BarHost host;
    // All zero at the start, so during playback nothing is allowed until a test sets the bytes it
    // needs.
    std::array<std::uint8_t, 10> replayOptions {};
    int replayMode = 0;
    std::vector<std::vector<std::uint8_t>> packets;
};

TEST_F(ButtonsOfBasicWndTest, LaysOutItsButtonsInRowsInItsOwnOrder)
{
    auto bar = CreateLoginFlowWindow<UIButtonsOfBasicWnd>(100, 10);
    EXPECT_EQ(bar->CurrentAlpha(), 128U);
    EXPECT_EQ(bar->Button(UIButtonsOfBasicWnd::kMail)->CurrentAlpha(), 128U);
    EXPECT_EQ(bar->Button(UIButtonsOfBasicWnd::kInfo)->GetWidth(), kButtonWidth);
    // In member order: info, skill, item, map, party, guild, quest, option, booking, rec,
    // battle field, navigation, bank, status, mail, achievement; placed from status on.
    using PlaceList = std::vector<std::pair<int, int>>;
    // Five columns fill from the left. Status, info, skill, item and booking make the first row;
    // party, guild, battle field, quest and map the second. Achievement is the sixteenth and
    // starts the row at y 30, giving a height of 30 + 10 = 40.
    EXPECT_EQ(Places(*bar),
        (PlaceList { { 20, 0 }, { 40, 0 }, { 60, 0 }, { 80, 10 }, { 0, 10 }, { 20, 10 }, { 60, 10 }, { 20, 20 },
            { 80, 0 }, { 60, 20 }, { 40, 10 }, { 0, 20 }, { 40, 20 }, { 0, 0 }, { 80, 20 }, { 0, 30 } }));
    EXPECT_EQ(bar->GetHeight(), 40);
    EXPECT_EQ(bar->ButtonsToDraw().size(), 16U);
    // The draw list follows member order: the battle-field button is at index 10 although it is
    // placed eighth.
    EXPECT_EQ(bar->ButtonsToDraw()[10], bar->Button(UIButtonsOfBasicWnd::kBattleField));

    // With the battle-field option off the quest button takes its place, and it is not drawn.
    g_clientState.m_bShowBattleFieldIcon = 0;
    // Changing the flag is followed by this message so that the bar lays itself out again; the
    // undrawn button is then parked at -100, -100.
    bar->SendMsg(nullptr, UIButtonsOfBasicWnd::kRefreshMsg, 0, 0, 0, 0);
    EXPECT_EQ(Places(*bar),
        (PlaceList { { 20, 0 }, { 40, 0 }, { 60, 0 }, { 60, 10 }, { 0, 10 }, { 20, 10 }, { 40, 10 }, { 0, 20 },
            { 80, 0 }, { 40, 20 }, { -100, -100 }, { 80, 10 }, { 20, 20 }, { 0, 0 }, { 60, 20 }, { 80, 20 } }));
    // Fifteen buttons fill three rows exactly, so the next position has already moved on to y 30,
    // and 30 + 10 is 40 again.
    EXPECT_EQ(bar->GetHeight(), 40) << "the final height is the next row's y plus a button";
    const std::vector<UIBitmapButton*> drawn = bar->ButtonsToDraw();
    EXPECT_EQ(drawn.size(), 15U);
    EXPECT_EQ(std::count(drawn.begin(), drawn.end(), bar->Button(UIButtonsOfBasicWnd::kBattleField)), 0);
    bar->DrawButtons();

    // A window narrower than two buttons puts each button in its own row and grows to hold them.
    auto narrow = CreateLoginFlowWindow<UIButtonsOfBasicWnd>(30, 10);
    // The battle-field option is still off, so fifteen buttons stack up: the last is at 14 * 10 =
    // 140, the next row would be at 150, and the height is 150 + 10 = 160.
    const auto places = Places(*narrow);
    EXPECT_EQ(places[UIButtonsOfBasicWnd::kStatus], std::pair(0, 0));
    EXPECT_EQ(places[UIButtonsOfBasicWnd::kInfo], std::pair(0, 10));
    EXPECT_EQ(places[UIButtonsOfBasicWnd::kAchievement], std::pair(0, 140));
    EXPECT_EQ(narrow->GetHeight(), 160);
}

TEST_F(ButtonsOfBasicWndTest, EachToggleOpensThenClosesItsWindow)
{
    auto bar = CreateLoginFlowWindow<UIButtonsOfBasicWnd>(100, 10);
    SClientStateHooks stateHooks = ClientStateHooks();
    // Static, so the lambda can read it without a capture and it outlives the test body, as the
    // hook stays installed until the fixture is torn down.
    static int guildId = 0;
    stateHooks.ownGuildId = [] { return guildId; };
    SetClientStateHooks(stateHooks);
    // Buttons 176 and 11 share window 155. Button 356 depends on the guild id: 212 without a
    // guild, 59 with one. Button 359 opens 157 here because no entry queue is set yet.
    const struct {
        int button;
        int window;
        int guild;
    } cases[] = { { 175, 11, 0 }, { 177, 8, 0 }, { 178, 10, 0 }, { 179, 37, 0 }, { 182, 69, 0 }, { 202, 140, 0 },
        { 344, 321, 0 }, { 362, 169, 0 }, { 456, 270, 0 }, { 176, 155, 0 }, { 11, 155, 0 }, { 395, 191, 0 },
        { 356, 212, 0 }, { 356, 59, 1 }, { 359, 157, 0 }, { 459, 263, 0 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        guildId = c.guild;
        host.made.clear();
        host.deleted.clear();
        Press(*bar, c.button);
        EXPECT_EQ(host.made, std::vector<int> { c.window });
        Press(*bar, c.button);
        EXPECT_EQ(host.deleted, std::vector<int> { c.window });
        // Nothing may stay open between cases, or a later button sharing a window would close it
        // on its first press.
        EXPECT_TRUE(host.open.empty());
    }

    // The battle-field button asks the entry queue once it exists.
    QueueRequestRecorder queue;
    SetEntryQueueRequest(&queue);
    host.made.clear();
    Press(*bar, 359);
    EXPECT_EQ(queue.requests, 1);
    EXPECT_TRUE(host.made.empty());

    // The navigation button closes an open navigation window through its close button.
    Press(*bar, 413);
    EXPECT_EQ(host.made, std::vector<int> { 203 });
    // The second press finds 203 open and sends it press 184 instead of deleting it through the
    // host, so the press lands in the shared target.
    Press(*bar, 413);
    EXPECT_EQ(host.target.presses, std::vector<int> { 184 });
}

TEST_F(ButtonsOfBasicWndTest, ButtonsWithTheirOwnActions)
{
    auto bar = CreateLoginFlowWindow<UIButtonsOfBasicWnd>(100, 10);
    Press(*bar, 444);
    // The first two bytes are the packet id 0x09AB, low byte first, followed by the account id
    // 0x01020304 in the same order.
    EXPECT_EQ(packets, (std::vector<std::vector<std::uint8_t>> { { 0xAB, 0x09, 0x04, 0x03, 0x02, 0x01 } }));

    // With window 295 open, button 459 only prints a chat line; its usual window 263 isn't made.
    host.open.insert(295);
    Press(*bar, 459);
    EXPECT_EQ(host.chatLines, (std::vector<SLoginFlowChatLine> { { "m2992", 0x0000FF } }));
    EXPECT_TRUE(host.made.empty());

    // In replay mode 2 button 382 shows a box and opens nothing; in mode 1 it opens window 198.
    replayMode = 2;
    Press(*bar, 382);
    EXPECT_EQ(host.boxes, std::vector<std::string> { "REC End please/0/메시지/280x120" });
    EXPECT_TRUE(host.made.empty());
    replayMode = 1;
    Press(*bar, 382);
    EXPECT_EQ(host.made, std::vector<int> { 198 });

    host.made.clear();
    // Ids without an action are ignored. 254 is among them although the playback gate lets it
    // through.
    for (const int unknown : { 0, 254, 999 }) {
        Press(*bar, unknown);
    }
    EXPECT_TRUE(host.made.empty());
}

TEST_F(ButtonsOfBasicWndTest, DuringPlaybackOnlyWhatTheReplayAllowsActs)
{
    auto bar = CreateLoginFlowWindow<UIButtonsOfBasicWnd>(100, 10);
    g_ReplayPlaying = true;
    // In this mode button 382 would open a window, so a press that slipped past the gate would
    // show up in `host.made`.
    replayMode = 1;
    const int everyButton[] = { 175, 176, 177, 178, 179, 182, 202, 344, 356, 359, 362, 382, 395, 413, 444, 456, 459, 11 };

    // Master byte clear: nothing acts (254 is the one press let through, and it has no action here).
    replayOptions.fill(1);
    replayOptions[0] = 0;
    for (const int id : everyButton) {
        Press(*bar, id);
    }
    EXPECT_TRUE(host.made.empty());
    EXPECT_TRUE(packets.empty());
    EXPECT_TRUE(UIButtonsOfBasicWnd::IsPressAllowed(254));

    // Master byte set: 344 and 202 act; 178 only with its own byte; the rest never.
    replayOptions.fill(0);
    replayOptions[0] = 1;
    for (const int id : everyButton) {
        Press(*bar, id);
    }
    // The order follows `everyButton`: 202 opens 140 before 344 opens 321. The five buttons with
    // their own byte stay blocked because those bytes are 0.
    EXPECT_EQ(host.made, (std::vector<int> { 140, 321 }));
    EXPECT_TRUE(packets.empty());
    const struct {
        int button;
        int optionByte;
    } gates[] = { { 178, 1 }, { 177, 2 }, { 179, 3 }, { 182, 5 }, { 175, 8 } };
    // Each byte is set alone and cleared again, so a button can't pass because of another one's
    // byte. Byte 0 stays set throughout.
    for (const auto& gate : gates) {
        SCOPED_TRACE(gate.button);
        EXPECT_FALSE(UIButtonsOfBasicWnd::IsPressAllowed(gate.button));
        replayOptions[std::size_t(gate.optionByte)] = 1;
        EXPECT_TRUE(UIButtonsOfBasicWnd::IsPressAllowed(gate.button));
        replayOptions[std::size_t(gate.optionByte)] = 0;
    }
    // Button 444 was blocked in both passes above; with playback off it is allowed although the
    // option bytes haven't changed.
    g_ReplayPlaying = false;
    EXPECT_TRUE(UIButtonsOfBasicWnd::IsPressAllowed(444));
}

} // namespace
