#include "app/windowmgrsetup.h"

#include "mode/gamemodehooks.h"
#include "net/loginhooks.h"
#include "state/clientstate.h"
#include "state/clientstatehooks.h"
#include "state/partybookinglistwindow.h"
#include "ui/uiwindow.h"
#include "ui/uiwindowmgr.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace {

// The members of SGameModeHooks whose answer is not built yet; the program's set-up leaves
// them unset. A change that builds one sets it in the game mode's set-up and takes it off here.
const std::set<std::string_view> kGameModeHooksNotBuilt = {
    // The effect manager and its effect classes.
    "createRegistryEffect", "removeRegistryEffect", "launchDummyEffect", "isRegisteredEffect", "createEffect",
    "findEffect", "setEffectLevel", "restartEffect", "setEffectLifeTime", "setEffectCount", "setSmokeEmitter",
    "addWarningPlane", "setWarningEnd", "createGroundScope", "setEffectStartDelay", "launchArrowEffect",
    // The own status-icon display, which the scripted routines draw.
    "rebuildOwnStatusIcons",
    // Windows and managers that do not exist: the other player's shop window, the entry queue,
    // the embedded browser.
    "openOtherShopOwner", "entryQueue", "navigateBrowser", "toggleBrowserAddressBar",
    // A whisper block list kept apart from the client state's.
    "addWhisperBlock", "removeWhisperBlock", "isWhisperBlocked",
};

std::vector<std::string>* s_probeLog = nullptr;

// A window that records the messages it takes and its invalidations.
class StateWindowProbe : public UIWindow {
public:
    std::intptr_t SendMsg(
        UIWindow*, int message, std::intptr_t value1, std::intptr_t, std::intptr_t, std::intptr_t) override
    {
        s_probeLog->push_back("msg " + std::to_string(message) + " " + std::to_string(value1));
        return 0;
    }
    void OnInvalidate() override { s_probeLog->push_back("invalidate"); }
};

// The party booking list window as the booking list finds it.
class BookingListProbe final : public UIWindow, public IPartyBookingListWindow {
public:
    bool MatchesFilter(const SPartyBookingEntry&) override { return true; }
    void Refresh() override { }
};

TEST(GameModeSetup, TheWindowManagersRowSetsEveryHookWhoseAnswerExists)
{
    std::vector<std::string> log;
    s_probeLog = &log;
    ASSERT_TRUE(CreateWindowMgr());
    for (const SHookMemberState& member : ListGameModeHooks(GameModeHooks())) {
        EXPECT_EQ(member.set, !kGameModeHooksNotBuilt.contains(member.name)) << member.name;
    }

    const SClientStateHooks& state = ClientStateHooks();
    ASSERT_NE(state.worldFlag, nullptr);
    ASSERT_NE(state.findActor, nullptr);
    ASSERT_NE(state.actorName, nullptr);
    ASSERT_NE(state.sendWindowMsg, nullptr);
    ASSERT_NE(state.notifyWindow, nullptr);
    ASSERT_NE(state.redrawAll, nullptr);
    ASSERT_NE(state.refreshShortcutWnds, nullptr);
    // No game mode runs: no world, so no flag, no actor and no name.
    EXPECT_FALSE(state.worldFlag(9));
    EXPECT_FALSE(state.findActor(5).has_value());
    EXPECT_EQ(state.actorName(5), "");

    // The messenger group window (34) takes the client state's notices by its id.
    g_WindowMgr->RegisterWindowClass(34, { [](int) -> UIWindow* { return new StateWindowProbe(); } });
    state.notifyWindow(EStateWindow::MessengerGroup, 23, 0);
    EXPECT_TRUE(log.empty()) << "a closed window is told nothing";
    ASSERT_NE(g_WindowMgr->MakeWindow(34), nullptr);
    log.clear();
    state.notifyWindow(EStateWindow::MessengerGroup, 23, 4);
    state.sendWindowMsg(34, 60, 7);
    state.notifyWindow(EStateWindow::MessengerGroup, kStateWindowInvalidate, 0);
    state.notifyWindow(EStateWindow::ItemChange, 60, 0);
    EXPECT_EQ(log, (std::vector<std::string> { "msg 23 4", "msg 60 7", "invalidate" }));

    // The booking list finds its window by id, and a character-server connect resets it.
    ASSERT_NE(state.partyBookingListWindow, nullptr);
    EXPECT_EQ(state.partyBookingListWindow(), nullptr);
    g_WindowMgr->RegisterWindowClass(169, { [](int) -> UIWindow* { return new BookingListProbe(); } });
    UIWindow* bookingList = g_WindowMgr->MakeWindow(169);
    ASSERT_NE(bookingList, nullptr);
    EXPECT_EQ(state.partyBookingListWindow(), dynamic_cast<IPartyBookingListWindow*>(bookingList));
    ASSERT_NE(state.addChatLine, nullptr);
    g_clientState.m_partyBookingList.m_lastKey = 5;
    g_clientState.m_isPartyBookingWndOpen = 1;
    LoginHooks().onCharServerConnect.Run();
    EXPECT_EQ(g_clientState.m_partyBookingList.m_lastKey, -1);
    EXPECT_EQ(g_clientState.m_isPartyBookingWndOpen, 0);

    DestroyWindowMgr();
    EXPECT_EQ(ClientStateHooks().partyBookingListWindow, nullptr);
    EXPECT_EQ(ClientStateHooks().worldFlag, nullptr);
    EXPECT_EQ(ClientStateHooks().notifyWindow, nullptr);
    EXPECT_EQ(ClientStateHooks().refreshShortcutWnds, nullptr);
    EXPECT_FALSE(GameModeHooks().confirm);
    EXPECT_EQ(GameModeHooks().partyBooking, nullptr);
    s_probeLog = nullptr;
}

} // namespace
