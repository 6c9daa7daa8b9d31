#include "app/windowmgrsetup.h"

#include "actor/actoreffecthooks.h"
#include "appmode/modemgr.h"
#include "appmode/schedulehooks.h"
#include "contents/webbrowser.h"
#include "effect/primitives/primenv.h"
#include "effect/primitives/primenvadapter.h"
#include "gamedata/gamedatahooks.h"
#include "mode/game/gamemode.h"
#include "mode/game/gamemodehooks.h"
#include "mode/game/gamemodewindows.h"
#include "mode/game/handlerwindows.h"
#include "mode/packets/packetview.h"
#include "modemsgroute.h"
#include "net/loginhooks.h"
#include "net/network.h"
#include "platform/shell.h"
#include "state/clientstate.h"
#include "state/clientstatehooks.h"
#include "state/partybookinglistwindow.h"
#include "state/skillfxlink.h"
#include "support/fakebrowsercontrol.h"
#include "support/recordingprocesslauncher.h"
#include "support/tempinstallroot.h"
#include "ui/controls/uibargraphplayer.h"
#include "ui/controls/uibitmapbutton.h"
#include "ui/manager/minipartywindow.h"
#include "ui/manager/uiwindowmgr.h"
#include "ui/text/uichateditctrl.h"
#include "ui/text/uichathisbox.h"
#include "ui/window/uiwindow.h"
#include "windows/dialogs/uibasicinfownd.h"
#include "windows/dialogs/uicommandlistwnd.h"
#include "windows/dialogs/uiequipwnd.h"
#include "windows/dialogs/uiitemcollectionwnd.h"
#include "windows/dialogs/uiitemidentifywnd.h"
#include "windows/dialogs/uiitemparamchangedisplaywnd.h"
#include "windows/dialogs/uinotifyitemobtainwnd.h"
#include "windows/dialogs/uinotifylevelupwnd.h"
#include "windows/dialogs/uipettamingdeceivewnd.h"
#include "windows/dialogs/uiselectcartwnd.h"
#include "windows/dialogs/uiskilldescribewnd.h"
#include "windows/dialogs/uistatuswnd.h"
#include "windows/hud/uinewchatwnd.h"
#include "windows/hud/uishortcutwnd.h"
#include "windows/social/uimessengergroupwnd.h"
#include "windows/social/uiminipartywnd.h"
#include "windows/windowlinks.h"

#include "programgamemode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <typeinfo>
#include <utility>
#include <vector>

namespace {

// The members of SGameModeHooks that the window manager's row leaves unset: the managers
// made later in the start-up chain set them in their own rows (entryqueuesetup_test and the
// whisper block list's tests check those).
const std::set<std::string_view> kGameModeHooksSetElsewhere = {
    // The entry-queue manager's row.
    "entryQueue",
    // The whisper block list's row.
    "addWhisperBlock", "removeWhisperBlock", "isWhisperBlocked", "clearWhisperBlocks", "whisperBlockNames",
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
    void PlayNewEntryAlarm() override { }
    void Refresh() override { }
};

TEST(GameModeSetup, TheWindowManagersRowSetsEveryHookWhoseAnswerExists)
{
    std::vector<std::string> log;
    s_probeLog = &log;
    ASSERT_TRUE(CreateWindowMgr());
    for (const SHookMemberState& member : ListGameModeHooks(GameModeHooks())) {
        EXPECT_EQ(member.set, !kGameModeHooksSetElsewhere.contains(member.name)) << member.name;
    }

    const SClientStateHooks& state = ClientStateHooks();
    ASSERT_NE(state.worldFlag, nullptr);
    ASSERT_NE(state.findActor, nullptr);
    ASSERT_NE(state.actorName, nullptr);
    ASSERT_NE(state.sendWindowMsg, nullptr);
    ASSERT_NE(state.notifyWindow, nullptr);
    ASSERT_NE(state.redrawAll, nullptr);
    ASSERT_NE(state.refreshShortcutWnds, nullptr);
    ASSERT_NE(state.sendGameModeMsg, nullptr);
    // No game mode runs: no world, so no flag, no actor and no name.
    EXPECT_FALSE(state.worldFlag(9));
    EXPECT_FALSE(state.findActor(5).has_value());
    EXPECT_EQ(state.actorName(5), "");
    state.sendGameModeMsg(311, 0, 0); // no game mode takes it
    // The party marker asks the game mode's world; without one there are no actors.
    ASSERT_TRUE(state.worldHasActors && state.anyActorHasEffect && state.gameActorEffect && state.sendActorMsg
        && state.launchActorEffect);
    EXPECT_FALSE(state.worldHasActors());
    EXPECT_FALSE(state.anyActorHasEffect(5, 160));
    EXPECT_EQ(state.gameActorEffect(5, 160), -1);
    state.sendActorMsg(5, 2, 0, 160, 0);
    state.launchActorEffect(5, 160);

    // The shortcut bar and the quick slots are made by their ids.
    EXPECT_NE(dynamic_cast<UIShortCutWnd*>(g_WindowMgr->MakeWindow(UIShortCutWnd::kWindowId)), nullptr);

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

    // The effect primitives see the game mode through the adapter; without a game mode it
    // answers "none".
    EXPECT_NE(dynamic_cast<CPrimEnvAdapter*>(&PrimEnv()), nullptr);
    EXPECT_FALSE(PrimEnv().ViewOfActor(5).has_value());
    EXPECT_EQ(PrimEnv().MapName(), "");

    // The skill presentation and the actors reach the scripted effects; without a game mode
    // nothing is launched.
    ASSERT_NE(state.skillFx, nullptr);
    EXPECT_FALSE(state.skillFx->HasGameMode());
    EXPECT_EQ(state.skillFx->LaunchScriptedEffect(5, 27), 0u);
    EXPECT_EQ(state.skillFx->ScriptedEffectFrames(164), 999999999);
    EXPECT_TRUE(ActorEffectHooks().createScripted && ActorEffectHooks().scriptedDuration);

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
    EXPECT_EQ(dynamic_cast<CPrimEnvAdapter*>(&PrimEnv()), nullptr);
    EXPECT_EQ(ClientStateHooks().partyBookingListWindow, nullptr);
    EXPECT_EQ(ClientStateHooks().worldFlag, nullptr);
    EXPECT_EQ(ClientStateHooks().notifyWindow, nullptr);
    EXPECT_EQ(ClientStateHooks().refreshShortcutWnds, nullptr);
    EXPECT_EQ(ClientStateHooks().sendGameModeMsg, nullptr);
    EXPECT_EQ(ClientStateHooks().skillFx, nullptr);
    EXPECT_FALSE(ClientStateHooks().worldHasActors || ClientStateHooks().anyActorHasEffect
        || ClientStateHooks().gameActorEffect || ClientStateHooks().sendActorMsg || ClientStateHooks().launchActorEffect);
    EXPECT_FALSE(ActorEffectHooks().createScripted || ActorEffectHooks().scriptedDuration);
    EXPECT_FALSE(GameModeHooks().confirm);
    EXPECT_EQ(GameModeHooks().partyBooking, nullptr);
    s_probeLog = nullptr;
}

TEST(GameModeSetup, ChatLinesOfTheStateAndTheSchedulesReachTheChatWindow)
{
    const TempInstallRoot root;
    ASSERT_TRUE(CreateWindowMgr());
    g_WindowMgr->SetScreenSize(1024, 768);
    const SClientStateHooks& state = ClientStateHooks();
    ASSERT_NE(state.hasChatWnd, nullptr);
    ASSERT_NE(state.addChatLine, nullptr);
    ASSERT_NE(state.sendChatWndTextMsg, nullptr);
    EXPECT_FALSE(state.hasChatWnd());
    auto* chat = dynamic_cast<UINewChatWnd*>(g_WindowMgr->MakeWindow(UINewChatWnd::kWindowId));
    ASSERT_NE(chat, nullptr);
    EXPECT_TRUE(state.hasChatWnd());
    state.addChatLine("from the state", 0, 0x0000FF);
    AddScheduleChatLine("from a schedule", 0x0000FF);
    state.sendChatWndTextMsg(154, "Someone");
    ASSERT_FALSE(chat->GetBoxes().empty());
    EXPECT_EQ(chat->GetBoxes()[0]->GetSourceLines(), (std::vector<std::string> { "from the state", "from a schedule" }));

    DestroyWindowMgr();
    EXPECT_EQ(ClientStateHooks().addChatLine, nullptr);
    EXPECT_EQ(ScheduleHooks().addChatLine, nullptr);
    g_clientState.m_subChatTabSettings.clear();
}

TEST(GameModeSetup, TheFriendAndPartyWindowsAreWired)
{
    ASSERT_TRUE(CreateWindowMgr());
    EXPECT_NE(dynamic_cast<UIMessengerGroupWnd*>(g_WindowMgr->MakeWindow(UIMessengerGroupWnd::kWindowId)), nullptr);
    const SWindowMgrHooks& hooks = g_WindowMgr->Hooks();
    ASSERT_TRUE(hooks.makeMiniPartyWnd);
    ASSERT_TRUE(hooks.refreshPartyWindow);
    UIWindow* made = hooks.makeMiniPartyWnd();
    EXPECT_NE(dynamic_cast<IMiniPartyWindow*>(made), nullptr);
    UIWindow::Destroy(made);
    // The party window's refresh rebuilds its list from the client state.
    SMemberInfo member;
    member.m_valid = 1;
    member.m_aid = 7;
    member.m_name = "Bob";
    g_clientState.AddPartyMember(member);
    hooks.refreshPartyWindow();
    auto* messenger = dynamic_cast<UIMessengerGroupWnd*>(g_WindowMgr->GetWindow(UIMessengerGroupWnd::kWindowId));
    ASSERT_NE(messenger, nullptr);
    EXPECT_EQ(messenger->GetMembers().size(), 1u);
    g_clientState.ClearPartyList();
    DestroyWindowMgr();
}

// "/web" typed in the chat: without a game window on X (as in these tests) the page opens in
// the user's browser, an address typed without a scheme as http; an address of another scheme
// opens nothing and the chat says why. The address bar toggle reaches the current browser.
TEST(GameModeSetup, TheChatCommandsReachTheGameBrowser)
{
    const TempInstallRoot root;
    RecordingProcessLauncher launcher;
    ScopedProcessLauncher scoped(launcher);
    plat::SetBrowserAvailable(true);
    ASSERT_TRUE(CreateWindowMgr());
    g_WindowMgr->SetScreenSize(1024, 768);
    ASSERT_TRUE(g_WindowMgr->Hooks().makeBrowser);
    ASSERT_TRUE(GameModeHooks().navigateBrowser);
    ASSERT_TRUE(GameModeHooks().toggleBrowserAddressBar);
    auto* chat = dynamic_cast<UINewChatWnd*>(g_WindowMgr->MakeWindow(UINewChatWnd::kWindowId));
    ASSERT_NE(chat, nullptr);
    {
        SProgramGameMode program;
        CGameMode& mode = program.mode;
        const ScopedModeMsgRoute route(mode);
        // Enter opened the chat line.
        g_WindowMgr->SetChatInputActive(true);
        // Two slashes end a chat line, so addresses are typed without their scheme.
        for (const char* line :
            { "/web www.example.com/page", "/web javascript:alert(1)", "/web about:blank", "/web localhost:8080/a" }) {
            chat->ChatInput()->SetText(line);
            chat->SendMsg(nullptr, 6, UINewChatWnd::kSendId, 0, 0, 0);
        }
    }
    plat::SetBrowserAvailable(false);
    const auto starts = launcher.Starts();
    ASSERT_EQ(starts.size(), 2u);
    EXPECT_EQ(starts[0].argv, (std::vector<std::string> { "xdg-open", "http://www.example.com/page" }));
    EXPECT_EQ(starts[1].argv, (std::vector<std::string> { "xdg-open", "http://localhost:8080/a" }));
    EXPECT_EQ(g_WindowMgr->BrowserCount(), 0u);
    ASSERT_FALSE(chat->GetBoxes().empty());
    const std::string refused = "A game browser opens only http and https addresses.";
    EXPECT_EQ(chat->GetBoxes()[0]->GetSourceLines(), (std::vector<std::string> { refused, refused }));

    SWebBrowserEnv env;
    env.makeControl = [](const plat::BrowserWindowLayout&) { return std::make_unique<FakeBrowserControl>(); };
    auto made = std::make_unique<CWebBrowser>(env, EBrowserKind::Popup, 0);
    ASSERT_TRUE(made->Create(400, 300));
    CWebBrowser* browser = made.get();
    ASSERT_TRUE(g_WindowMgr->AddBrowser(browser->GetHandle(), std::move(made)));
    GameModeHooks().toggleBrowserAddressBar();
    EXPECT_FALSE(browser->IsAddressBarShown()) << "no current browser yet";
    g_WindowMgr->SetCurrentBrowser(browser->GetHandle());
    GameModeHooks().toggleBrowserAddressBar();
    EXPECT_TRUE(browser->IsAddressBarShown());
    DestroyWindowMgr();
}

TEST(GameModeSetup, TheItemWindowsAreMadeById)
{
    ASSERT_TRUE(CreateWindowMgr());
    const struct {
        int id;
        std::function<bool(UIWindow*)> isClass;
    } windows[] = {
        { 12, [](UIWindow* w) { return dynamic_cast<UIItemCollectionWnd*>(w) != nullptr; } },
        { 234, [](UIWindow* w) { return dynamic_cast<UIItemCollection_ComparisonWnd*>(w) != nullptr; } },
        { 82, [](UIWindow* w) { return dynamic_cast<UICombinedCardItemCollectionWnd*>(w) != nullptr; } },
        { 250, [](UIWindow* w) { return dynamic_cast<UICombinedCardItemCollection_ComparisonWnd*>(w) != nullptr; } },
        { 50, [](UIWindow* w) { return dynamic_cast<UIItemParamChangeDisplayWnd*>(w) != nullptr; } },
        { 58, [](UIWindow* w) { return dynamic_cast<UINotifyItemObtainWnd*>(w) != nullptr; } },
        { 73, [](UIWindow* w) { return typeid(*w) == typeid(UIItemIdentifyWnd); } },
        { 74, [](UIWindow* w) { return dynamic_cast<UIItemCompositionWnd*>(w) != nullptr; } },
        { 90, [](UIWindow* w) { return dynamic_cast<IPetEggSelection*>(w) != nullptr; } },
        { 94, [](UIWindow* w) { return dynamic_cast<UIMakingArrowListWnd*>(w) != nullptr; } },
        { 95, [](UIWindow* w) { return dynamic_cast<UISelectCartWnd*>(w) != nullptr; } },
        { 91, [](UIWindow* w) { return dynamic_cast<UIPetTamingDeceiveWnd*>(w) != nullptr; } },
        { 99, [](UIWindow* w) { return dynamic_cast<UISpellListWnd*>(w) != nullptr; } },
    };
    for (const auto& window : windows) {
        UIWindow* made = g_WindowMgr->MakeWindow(window.id);
        ASSERT_NE(made, nullptr) << window.id;
        EXPECT_TRUE(window.isClass(made)) << window.id;
    }
    EXPECT_NE(dynamic_cast<IPetItemInfo*>(g_WindowMgr->GetWindow(12)), nullptr);
    DestroyWindowMgr();
}

// A change of the worn equipment refreshes the attack and defence display (50), which sums the
// worn items again.
TEST(GameModeSetup, AnEquipmentChangeReachesTheAttackAndDefenceDisplay)
{
    std::vector<std::string> log;
    s_probeLog = &log;
    ASSERT_TRUE(CreateWindowMgr());
    g_WindowMgr->RegisterWindowClass(
        UIItemParamChangeDisplayWnd::kWindowId, { [](int) -> UIWindow* { return new StateWindowProbe(); } });
    ASSERT_NE(g_WindowMgr->MakeWindow(UIItemParamChangeDisplayWnd::kWindowId), nullptr);
    log.clear();
    g_clientState.OnItemUnequipped(0x8000, 0);
    EXPECT_NE(std::find(log.begin(), log.end(), "msg 60 0"), log.end());
    DestroyWindowMgr();
    s_probeLog = nullptr;
}

TEST(GameModeSetup, TheCharacterWindowsAreMadeByIdAndHearTheClientState)
{
    ASSERT_TRUE(CreateWindowMgr());
    g_WindowMgr->SetScreenSize(1024, 768);
    auto* basicInfo = dynamic_cast<UIBasicInfoWnd*>(g_WindowMgr->MakeWindow(UIBasicInfoWnd::kWindowId));
    ASSERT_NE(basicInfo, nullptr);
    EXPECT_NE(dynamic_cast<IExpGauges*>(basicInfo), nullptr);

    // The client state's relayout lays the window out again at its height: the gauges return
    // to their places.
    const SClientStateHooks& state = ClientStateHooks();
    basicInfo->SetHeight(UIBasicInfoWnd::kFullHeight);
    basicInfo->HpGauge()->Move(0, 0);
    state.notifyWindow(EStateWindow::BasicInfo, kStateWindowRelayout, 0);
    EXPECT_EQ(basicInfo->HpGauge()->GetX(), 35);

    // The equipment window is made for the own equipment and for another player's; the
    // client state's notice of changed sets reaches its set panel.
    auto* equipment = dynamic_cast<UIEquipWnd*>(g_WindowMgr->MakeWindow(UIEquipWnd::kWindowId));
    ASSERT_NE(equipment, nullptr);
    EXPECT_FALSE(equipment->IsOtherPlayer());
    auto* viewed = dynamic_cast<UIEquipWnd*>(g_WindowMgr->MakeWindow(UIEquipWnd::kOtherWindowId));
    ASSERT_NE(viewed, nullptr);
    EXPECT_TRUE(viewed->IsOtherPlayer());
    std::vector<std::string> log;
    s_probeLog = &log;
    SetSwapEquipmentPanelMaker([] { return new StateWindowProbe(); });
    equipment->SendMsg(nullptr, 6, UIEquipWnd::kSetButton, 0, 0, 0);
    ASSERT_NE(equipment->SetPanel(), nullptr);
    log.clear();
    state.notifyWindow(EStateWindow::EquipItemPanel, 60, 0);
    EXPECT_EQ(log, (std::vector<std::string> { "msg 60 0" }));
    SetSwapEquipmentPanelMaker(nullptr);

    const struct {
        int id;
        std::function<bool(UIWindow*)> isClass;
    } windows[] = {
        { 11, [](UIWindow* w) { return dynamic_cast<UIStatusWnd*>(w) != nullptr; } },
        { 21, [](UIWindow* w) { return typeid(*w) == typeid(UINotifyLevelUpWnd); } },
        { 46, [](UIWindow* w) { return dynamic_cast<UISkillDescribeWnd*>(w) != nullptr; } },
        { 49, [](UIWindow* w) { return dynamic_cast<UINotifyJobLevelUpWnd*>(w) != nullptr; } },
        { 55, [](UIWindow* w) { return dynamic_cast<UISkillNameChangeWnd*>(w) != nullptr; } },
        { 112, [](UIWindow* w) { return dynamic_cast<UICommandListWnd*>(w) != nullptr; } },
        { 143, [](UIWindow* w) { return dynamic_cast<UINotifyQuestWnd*>(w) != nullptr; } },
    };
    for (const auto& window : windows) {
        UIWindow* made = g_WindowMgr->MakeWindow(window.id);
        ASSERT_NE(made, nullptr) << window.id;
        EXPECT_TRUE(window.isClass(made)) << window.id;
    }
    DestroyWindowMgr();
    s_probeLog = nullptr;
}

// The cart status (673) of the own character sets the equipment state, and the open equipment
// window places its cart-items button again: in sight with a cart, out of sight without.
TEST(GameModeSetup, TheCartStatusPlacesTheEquipmentWindowsCartButton)
{
    const TempInstallRoot root;
    ASSERT_TRUE(CreateWindowMgr());
    g_WindowMgr->SetScreenSize(1024, 768);
    auto* equipment = dynamic_cast<UIEquipWnd*>(g_WindowMgr->MakeWindow(UIEquipWnd::kWindowId));
    ASSERT_NE(equipment, nullptr);
    const int hiddenY = equipment->CartItemsButton()->GetY();
    g_clientState.m_accountId = 0x01020304;
    {
        SProgramGameMode program;
        CGameMode& mode = program.mode;
        // 0x043F: status 673 (0x02A1) of the account, on, 9999 ms, value 1 (a cart), 0, 0.
        const std::vector<std::uint8_t> start { 0x3F, 0x04, 0xA1, 0x02, 0x04, 0x03, 0x02, 0x01, 1, 0x0F, 0x27, 0, 0, 1,
            0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 };
        mode.OnRecvStatusChangeEx(CPacketView(start));
        EXPECT_EQ(equipment->CartItemsButton()->GetY(), hiddenY - 230);
        mode.OnRecvStatusChange(673, 0x01020304, 0);
        EXPECT_EQ(equipment->CartItemsButton()->GetY(), hiddenY);
    }
    g_clientState.m_accountId = 0;
    DestroyWindowMgr();
}

} // namespace

// Hiding and showing the windows reach the own status icons; without a game mode (no player)
// they do nothing.
TEST(GameModeSetup, TheInterfaceHidingHotkeyReachesTheStatusIconEffect)
{
    ASSERT_TRUE(CreateWindowMgr());
    const SWindowMgrHooks& hooks = g_WindowMgr->Hooks();
    ASSERT_TRUE(hooks.playerEffect);
    hooks.playerEffect(164, false);
    hooks.playerEffect(164, true);
    DestroyWindowMgr();
}

// The client state and the quest table ask the basic-information window by its id, and the
// game mode's presence and own guild through its set-up.
TEST(GameModeSetup, TheBasicInformationWindowShortensTextsWhileItIsOpen)
{
    const TempInstallRoot root;
    ASSERT_TRUE(CreateWindowMgr());
    g_WindowMgr->SetScreenSize(1024, 768);
    const SClientStateHooks& state = ClientStateHooks();
    ASSERT_TRUE(state.basicInfoWndOpen && state.invalidateBasicInfoWnd && state.hasGameMode && state.ownPlayerGuildId);
    const auto shorten = GameDataHooks().shortenForBasicInfo;
    ASSERT_NE(shorten, nullptr);
    const std::string longText(120, 'W');
    std::string text = longText;
    EXPECT_FALSE(state.basicInfoWndOpen());
    EXPECT_FALSE(shorten(text, 60, 0, 12, false));
    EXPECT_EQ(text, longText);
    state.invalidateBasicInfoWnd();

    ASSERT_NE(g_WindowMgr->MakeWindow(UIBasicInfoWnd::kWindowId), nullptr);
    EXPECT_TRUE(state.basicInfoWndOpen());
    EXPECT_TRUE(shorten(text, 60, 0, 12, false));
    EXPECT_LT(text.size(), longText.size());
    EXPECT_TRUE(text.ends_with("...")) << text;
    std::string shortText = "Hi";
    EXPECT_TRUE(shorten(shortText, 60, 0, 12, false));
    EXPECT_EQ(shortText, "Hi");
    state.invalidateBasicInfoWnd();

    // No game mode runs: none is reported and there is no own guild.
    EXPECT_FALSE(state.hasGameMode());
    EXPECT_FALSE(GameDataHooks().isGameModeRunning());
    EXPECT_FALSE(state.ownPlayerGuildId().has_value());

    DestroyWindowMgr();
    EXPECT_FALSE(ClientStateHooks().basicInfoWndOpen || ClientStateHooks().invalidateBasicInfoWnd
        || ClientStateHooks().hasGameMode || ClientStateHooks().ownPlayerGuildId);
    EXPECT_FALSE(GameDataHooks().shortenForBasicInfo || GameDataHooks().isGameModeRunning);
}
