// The private airplane: the opening checks, the item buttons, the request packet and its map
// field, the notice lines, and the modal run that the close button and the reply end.
#include "windows/content/uiprivateairplanewnd.h"

#include "appbase/appstate.h"
#include "gamedata/privateairplanemgr.h"
#include "infowindowtestsupport.h"
#include "support/faketextbackend.h"
#include "support/itemtablescope.h"
#include "support/statelua.h"
#include "ui/controls/uibasicbutton.h"
#include "ui/manager/uiwindowmgr.h"
#include "ui/manager/windowmgrhooks.h"
#include "world/navigationhooks.h"
#include "world/navigationmgr.h"
#include "world/navimapentry.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using Notice = UIPrivateAirplaneWnd::SOpeningNotice;

class PrivateAirplaneTest : public ::testing::Test {
protected:
    // The two long names sit on either side of the packet's limit: abcdefghijk.gat has 15
    // characters and leaves room for the ending zero in 16 bytes, abcdefghijkl.gat has 16 and does
    // not.
    PrivateAirplaneTest()
    {
        g_PrivateAirplaneMgr = &airplane;
        airplane.AddStartableMap("prontera.gat");
        airplane.AddEndableMap("geffen.gat");
        airplane.AddEndableMap("abcdefghijk.gat");
        airplane.AddEndableMap("abcdefghijkl.gat");
        SNavigationHooks hooks;
        // Packets are recorded in the fixture instead of being sent. The hook captures the
        // fixture, so the destructor has to remove it before the members go.
        hooks.sendPacket
            = [this](std::span<const std::uint8_t> packet) { packets.emplace_back(packet.begin(), packet.end()); };
        // The same length for any packet id: 2 bytes of id, 16 of map name and 4 of item id make
        // 22.
        hooks.packetLength = [](int) { return 22; };
        SetNavigationHooks(std::move(hooks));
    }
    // The navigation manager and its graph are global, so destinations and maps must be cleared
    // for the next test. The airplane pointer refers to a member of this fixture and must not
    // outlive it.
    ~PrivateAirplaneTest() override
    {
        g_NavigationMgr.Reset(true);
        g_NavigationMgr.Graph().Clear();
        SetNavigationHooks({});
        g_PrivateAirplaneMgr = nullptr;
    }

    // The navigation destination becomes the whole map of that name.
    static void SetDestinationMap(const std::string& name)
    {
        // The new map's index is the number of maps already in the graph, which keeps indices
        // consecutive when a test adds several.
        g_NavigationMgr.Graph().AddMap(std::make_unique<NaviMapEntry>(
            std::int32_t(g_NavigationMgr.Graph().Maps().size()), NaviMapEntry::kFieldMap, name, name, 100, 100));
        // A failure here leaves only this helper. The calling test carries on with the old
        // destination.
        ASSERT_TRUE(g_NavigationMgr.SetMapByName(name, 1000, 0));
    }
    // The window manager as the program has it when the navigation window opens the dialog,
    // with the geffen map as the destination.
    static void StartModalRun()
    {
        // The manager must exist before it can become the UI host, and the screen size must be set
        // before the dialog opens because its position is checked.
        UIWindowMgr::CreateInstance();
        SetUIHost(g_WindowMgr);
        g_WindowMgr->SetScreenSize(1024, 768);
        g_app = SAppState {};
        SetDestinationMap("geffen");
    }
    static void EndModalRun()
    {
        // The host is detached first, so nothing points at the manager once it is destroyed.
        SetUIHost(nullptr);
        UIWindowMgr::DestroyInstance();
    }
    // Builds the window on its own, outside the manager, for tests that need no modal loop. The
    // custom deleter takes care of its release.
    std::unique_ptr<UIPrivateAirplaneWnd, InfoWndDeleter> Make()
    {
        std::unique_ptr<UIPrivateAirplaneWnd, InfoWndDeleter> window(new UIPrivateAirplaneWnd);
        window->Create(UIPrivateAirplaneWnd::kWidth, UIPrivateAirplaneWnd::kHeight);
        return window;
    }

    // The name of item 3329 serves as the format for the button texts: with the sword's name it
    // gives "Sword 소모".
    ItemTableScope items { { { 3329, "%s 소모" } } };
    FakeTextScope text;
    CPrivateAirplaneMgr airplane;
    std::vector<std::vector<std::uint8_t>> packets;
};

// The checks run in a fixed order and each failure overwrites the one before, so the result is the
// last that applies, not the first.
TEST_F(PrivateAirplaneTest, OpeningChecksTheLastFailureWins)
{
    struct SCase {
        const char* world;
        const char* destination;
        int kind;
        int actionState;
        Notice expected;
    };
    // For payon to payon with kind 2, the notices 3387, 3331 and 3332 would all apply, but the
    // same-map check comes later and gives 3353. An action state of 3 beats even that group with
    // 3354, while 0 and -1 pass. The start map is accepted with or without its .rsw ending.
    const SCase cases[] = {
        { "prontera.rsw", "geffen", 0, 0, { 0, false } },
        { "prontera", "geffen", 0, -1, { 0, false } },
        { "prontera.rsw", "geffen", 2, 0, { 3387, false } },
        { "payon.rsw", "geffen", 2, 0, { 3331, true } },
        { "prontera.rsw", "payon", 0, 0, { 3332, true } },
        { "prontera.rsw", "prontera", 0, 0, { 3353, true } },
        { "prontera.rsw", "geffen", 0, 3, { 3354, true } },
        { "", "payon", 0, 3, { 3354, true } },
        { "payon.rsw", "payon", 2, 0, { 3353, true } },
    };
    for (const SCase& test : cases) {
        const UIPrivateAirplaneWnd::SOpening opening { test.world, test.destination, test.kind, test.actionState };
        EXPECT_EQ(UIPrivateAirplaneWnd::CheckOpening(opening, &airplane), test.expected) << test.world << " "
                                                                                       << test.destination;
    }
    // With no airplane manager no map can be confirmed, and the destination's refusal 3332 is what
    // remains.
    EXPECT_EQ(UIPrivateAirplaneWnd::CheckOpening({ "prontera.rsw", "geffen", 0, 0 }, nullptr), (Notice { 3332, true }));
    // Both .rsw endings go before a single .gat is added.
    EXPECT_EQ(UIPrivateAirplaneWnd::StartMapName("a.rsw.rsw"), "a.gat");
}

TEST_F(PrivateAirplaneTest, ItemButtonsAskForTheFlightWithTheirItem)
{
    // The items are added before the window is made, since its buttons already exist when Make
    // returns.
    for (const int id : { ItemTableScope::kSword, ItemTableScope::kBow, ItemTableScope::kEgg, 7777 }) {
        airplane.AddNeedItem(id);
    }
    auto window = Make();
    const std::vector<UIBasicButton*>& buttons = window->GetItemButtons();
    ASSERT_EQ(buttons.size(), 4u);
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        EXPECT_EQ(buttons[i]->GetY(), 26 + 26 * int(i));
        // All item buttons share one id, so the window can tell them apart only by the item id
        // sent as the message's value.
        EXPECT_EQ(buttons[i]->GetId(), UIPrivateAirplaneWnd::kItemButtonId);
    }
    EXPECT_EQ(buttons[0]->GetText(), "Sword 소모");
    EXPECT_EQ(buttons[1]->GetValue(), ItemTableScope::kBow);

    SetDestinationMap("abcdefghijk");
    window->SendMsg(buttons[1], 6, UIPrivateAirplaneWnd::kItemButtonId, ItemTableScope::kBow, 0, 0);
    ASSERT_EQ(packets.size(), 1u);
    // Numbers are little-endian: the id 0x0A49 comes first, then the name padded with a zero to 16
    // bytes, then the item id 0x06A5, which is 1701, in four bytes.
    const std::vector<std::uint8_t> golden { 0x49, 0x0A, 'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 'j', 'k', '.',
        'g', 'a', 't', 0, 0xA5, 0x06, 0, 0 };
    EXPECT_EQ(packets[0], golden);

    // A name whose ".gat" form fills the 16-byte field would be cut to another map.
    SetDestinationMap("abcdefghijkl");
    // The count stays at one because the request is refused before sending, and the notice tells
    // the player instead.
    window->SendMsg(buttons[1], 6, UIPrivateAirplaneWnd::kItemButtonId, ItemTableScope::kBow, 0, 0);
    EXPECT_EQ(packets.size(), 1u);
    EXPECT_EQ(window->GetNotice(), "m3332");

    // Disabling must not hide the buttons: they stay visible but cannot be used.
    window->SendMsg(nullptr, UIPrivateAirplaneWnd::kDisableMsg, 0, 0, 0, 0);
    for (UIBasicButton* button : buttons) {
        EXPECT_TRUE(button->IsDisabled());
        EXPECT_TRUE(button->IsShown());
    }
}

TEST_F(PrivateAirplaneTest, NoticeLinesAreCentredOnTheirBand)
{
    auto window = Make();
    // Lines are 12 pixels apart and centred around y 88: one line at 88, two at 82 and 94, three
    // at 76, 88 and 100.
    const std::pair<std::size_t, std::vector<int>> cases[] = {
        { 10, { 88 } },
        { 40, { 82, 94 } },
        { 70, { 76, 88, 100 } },
    };
    for (const auto& [bytes, rows] : cases) {
        // One unbroken run of letters, so the wrapping has to split inside a word as there is no
        // space to break at.
        const std::string notice(bytes, 'n');
        window->SendMsg(nullptr, UIPrivateAirplaneWnd::kNoticeMsg, reinterpret_cast<std::intptr_t>(notice.c_str()), 0, 0,
            0);
        // Drops the calls logged by earlier draws, so the rows counted belong to this notice
        // alone.
        FakeTextBackend::Log().clear();
        window->OnDraw();
        std::vector<int> drawn;
        for (const STextCall& call : FakeTextBackend::Log()) {
            // The colour separates the notice lines from the other texts the window draws.
            if (call.color == 0x3512B5) {
                EXPECT_EQ(call.x, 26);
                drawn.push_back(call.y);
            }
        }
        EXPECT_EQ(drawn, rows) << bytes;
    }
}

// The whole run: opened from the navigation state, the reply's notice and end reach the window
// in the manager's slot; the close button ends it the same way.
TEST_F(PrivateAirplaneTest, ModalRunEndsByTheReplyOrTheCloseButton)
{
    StartModalRun();
    int frames = 0;
    std::vector<std::string> notices;
    // Starts from the manager's current hooks and replaces just the frame hook, so the others keep
    // working.
    SWindowMgrHooks hooks = g_WindowMgr->Hooks();
    // Called once per pass of the modal loop and plays the part of the server and the player. The
    // frame count runs on across both openings: frames 1 and 2 belong to the first, frame 3 to the
    // second.
    hooks.runModeFrame = [&] {
        ++frames;
        auto* window = dynamic_cast<UIPrivateAirplaneWnd*>(g_WindowMgr->GetPrivateAirplaneWnd());
        EXPECT_NE(window, nullptr);
        if (!window) {
            return false;
        }
        if (frames == 1) {
            EXPECT_EQ(window->GetX(), 408);
            EXPECT_EQ(window->GetY(), 329);
            // The app state was reset, so the current map is not on the start list and the opening
            // notice is 3331.
            notices.push_back(window->GetNotice());
            window->SendMsg(nullptr, UIPrivateAirplaneWnd::kNoticeMsg, reinterpret_cast<std::intptr_t>("refused"), 0, 0,
                0);
        } else if (frames == 2) {
            notices.push_back(window->GetNotice());
            // The reply addresses the dialog by its serial and supplies the result that Open then
            // returns.
            g_WindowMgr->EndModalFor(window->GetSerial(), 171);
        } else {
            window->SendMsg(nullptr, 6, UIFrameWnd::kCloseButtonId, 0, 0, 0);
        }
        // Limits the loop to ten frames, so a dialog that fails to close cannot hang the test.
        return frames < 10;
    };
    g_WindowMgr->SetHooks(hooks);
    EXPECT_EQ(UIPrivateAirplaneWnd::Open(*g_WindowMgr), 171);
    EXPECT_EQ(frames, 2);
    EXPECT_EQ(notices, (std::vector<std::string> { "m3331", "refused" }));
    // One more pass of the manager leaves the slot empty, so the second opening starts without the
    // old window.
    g_WindowMgr->OnProcess(SMouseFrame {});
    EXPECT_EQ(g_WindowMgr->GetPrivateAirplaneWnd(), nullptr);

    EXPECT_EQ(UIPrivateAirplaneWnd::Open(*g_WindowMgr), 171);
    // A single further frame shows that the close button ended the run at once, with the same
    // result 171 as the reply.
    EXPECT_EQ(frames, 3);
    EndModalRun();
}

// Every key is bound to behaviour 121, which asks the current mode for message 68: a key pressed
// while the dialog's loop runs the frames does nothing, one pressed before or after does.
TEST_F(PrivateAirplaneTest, HotkeysRestWhileTheDialogRuns)
{
    ScopedStateMainLua lua(g_clientState, "function GetBehaviorOfHotKey(set, key, mod) return 121 end");
    // Checked before the manager is created, so leaving early here skips no clean-up.
    ASSERT_EQ(lua.Error(), "");
    StartModalRun();
    // Behaviour 121's message; the modal loop's keep-alive requests are not counted.
    int asked = 0;
    const auto pressKey = [] { g_WindowMgr->OnKeyDown('K', 0x00250001, true); };
    SWindowMgrHooks hooks = g_WindowMgr->Hooks();
    hooks.isGameMode = [] { return true; };
    hooks.hasCurrentMode = [] { return true; };
    // The loop sends other messages through this hook as well, so only 68 is counted.
    hooks.sendModeMsg = [&](int message, std::intptr_t, std::intptr_t, std::intptr_t, std::intptr_t) {
        asked += message == 68 ? 1 : 0;
        return std::intptr_t(0);
    };
    // Leads the key back into the manager's own behaviour code, so the test covers the real path
    // from key to message.
    hooks.runHotkeyBehavior = [](int combination) { return g_WindowMgr->RunHotkeyBehavior(combination); };
    hooks.runModeFrame = [&] {
        // Pressed before the dialog is ended, while the modal run is still active. After
        // EndModalFor the press would prove nothing.
        pressKey();
        g_WindowMgr->EndModalFor(g_WindowMgr->GetPrivateAirplaneWnd()->GetSerial(), 171);
        return true;
    };
    g_WindowMgr->SetHooks(hooks);
    // A control press: it shows that the key does reach the mode, so the unchanged count during
    // the dialog means it was held back.
    pressKey();
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(UIPrivateAirplaneWnd::Open(*g_WindowMgr), 171);
    EXPECT_EQ(asked, 1) << "nothing behind the dialog";
    // The block must end with the dialog, so the same key counts again.
    pressKey();
    EXPECT_EQ(asked, 2);
    EndModalRun();
    // The global client state would otherwise keep the script bridge beyond this test.
    g_clientState.m_luaBridge.reset();
}

} // namespace
