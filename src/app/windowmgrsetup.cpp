/*
 * Builds the global window manager, ties it to the rest of the program and takes both apart again.
 * CreateWindowMgr makes the instance, fills its table of window classes by id, then installs
 * callbacks in two directions: the manager's own hooks reach the network, replay and language
 * parts, while the client state, game data, schedule and guild hooks reach the windows. State
 * changes pass through StateWindowId and NotifyStateWindow to an open window. Many callbacks use
 * g_WindowMgr without a test, so DestroyWindowMgr clears them before it destroys the instance.
 */
#include "app/windowmgrsetup.h"

#include "app/browsersetup.h"

#include "app/gamemodesetup.h"
#include "app/loginmodesetup.h"

#include "app/wndproc.h"
#include "appbase/clientinfo.h"
#include "appbase/language.h"
#include "appmode/gamemodeview.h"
#include "appmode/modewindowlink.h"
#include "appmode/schedulehooks.h"
#include "gamedata/gamedatahooks.h"
#include "gamedata/guildhooks.h"
#include "gamedata/replayflag.h"
#include "gamedata/tipoftheday.h"
#include "net/loginhooks.h"
#include "net/network.h"
#include "net/qenconnection.h"
#include "net/replaymgr.h"
#include "state/clientstate.h"
#include "state/clientstatehooks.h"
#include "state/partybookinglistwindow.h"
#include "ui/manager/uicandidatewnd.h"
#include "ui/manager/uicomboboxwnd.h"
#include "ui/manager/uicompositionwnd.h"
#include "ui/manager/uihotkeyguidewnd.h"
#include "ui/manager/uiillustwnd.h"
#include "ui/manager/uikeystrokewnd.h"
#include "ui/manager/uirendertargetwnd.h"
#include "ui/manager/uiwindowmgr.h"
#include "ui/manager/windowids.h"
#include "ui/manager/windowmessages.h"
#include "ui/manager/windowmgrinput.h"
#include "ui/window/uiroundboxtooltipwnd.h"
#include "ui/window/uiviewcamerainfownd.h"
#include "windows/character/connectsnsmgr.h"
#include "windows/character/mergeitemwnd.h"
#include "windows/character/uiachievementwnd.h"
#include "windows/character/uiachtracingwnd.h"
#include "windows/character/uicaptchapreviewwnd.h"
#include "windows/character/uicaptcharegisterwnd.h"
#include "windows/character/uicashshopwnd.h"
#include "windows/character/uicheckattendancewnd.h"
#include "windows/character/uiconnecttwitterwnd.h"
#include "windows/character/uicontrolrectwnd.h"
#include "windows/character/uigraphicsettingwnd.h"
#include "windows/character/uimacrodetectorwnd.h"
#include "windows/character/uimacroreporterwnd.h"
#include "windows/character/uimacrouserinfownd.h"
#include "windows/character/uinewmakecharwnd.h"
#include "windows/character/uinewselectcharwnd.h"
#include "windows/chatrooms/uichatroomwnd.h"
#include "windows/chatrooms/uiemotionlistwnd.h"
#include "windows/chatrooms/uiemotionwnd.h"
#include "windows/companions/uihomuninfownd.h"
#include "windows/companions/uimerinfownd.h"
#include "windows/companions/uimonsterinfownd.h"
#include "windows/companions/uipetinfownd.h"
#include "windows/content/roullettemgr.h"
#include "windows/content/uinavigationroadiconwnd.h"
#include "windows/content/uinavigationruidewnd.h"
#include "windows/content/uinavigationv4wnd.h"
#include "windows/content/uipreviewequipwnd.h"
#include "windows/content/uirefiningwnd.h"
#include "windows/content/uirenewdetailquestinfownd.h"
#include "windows/content/uirenewquestwnd.h"
#include "windows/content/uiroullettewnd.h"
#include "windows/content/uitavineboxwnd.h"
#include "windows/content/uitavineupgradeboxwnd.h"
#include "windows/content/uivamelcomposewnd.h"
#include "windows/content/uivamelcontentswnd.h"
#include "windows/content/uivamelinboxwnd.h"
#include "windows/content/uivideownd.h"
#include "windows/dialogs/uiautomessagewnd.h"
#include "windows/dialogs/uibasicinfownd.h"
#include "windows/dialogs/uibookwnd.h"
#include "windows/dialogs/uicarditemillustwnd.h"
#include "windows/dialogs/uichatroommakewnd.h"
#include "windows/dialogs/uichoosesellbuywnd.h"
#include "windows/dialogs/uichoosewnd.h"
#include "windows/dialogs/uicommandlistwnd.h"
#include "windows/dialogs/uiemailaddresswnd.h"
#include "windows/dialogs/uiequipwnd.h"
#include "windows/dialogs/uiexchangewnd.h"
#include "windows/dialogs/uiitemcollectionwnd.h"
#include "windows/dialogs/uiitemidentifywnd.h"
#include "windows/dialogs/uiitemparamchangedisplaywnd.h"
#include "windows/dialogs/uiloadingwnd.h"
#include "windows/dialogs/uimenuwnd.h"
#include "windows/dialogs/uiminimapzoomwnd.h"
#include "windows/dialogs/uincashwnd.h"
#include "windows/dialogs/uinoticeconfirmwnd.h"
#include "windows/dialogs/uinotifyitemobtainwnd.h"
#include "windows/dialogs/uinotifylevelupwnd.h"
#include "windows/dialogs/uinpceditdialogwnd.h"
#include "windows/dialogs/uipartysettingwnd.h"
#include "windows/dialogs/uipasswordwnd.h"
#include "windows/dialogs/uipettamingdeceivewnd.h"
#include "windows/dialogs/uiprohibitlistwnd.h"
#include "windows/dialogs/uiquitwnd.h"
#include "windows/dialogs/uirestartwnd.h"
#include "windows/dialogs/uisaydialogwnd.h"
#include "windows/dialogs/uiselectcartwnd.h"
#include "windows/dialogs/uiskilldescribewnd.h"
#include "windows/dialogs/uistatuswnd.h"
#include "windows/dialogs/uistorepasswordinputwnd.h"
#include "windows/dialogs/uitipboxwnd.h"
#include "windows/dialogs/uitipofthedaywnd.h"
#include "windows/dialogs/uitooltipwnd.h"
#include "windows/dialogs/uiwaitwnd.h"
#include "windows/dialogs/uiwhisperwnd.h"
#include "windows/hud/cuicollectionsystemwnd.h"
#include "windows/hud/uibattlemsgoptionwnd.h"
#include "windows/hud/uibuttonsofbasicwnd.h"
#include "windows/hud/uichangenamewnd.h"
#include "windows/hud/uieditctrlwnd.h"
#include "windows/hud/uiescoptionwnd.h"
#include "windows/hud/uihotkeywnd.h"
#include "windows/hud/uimemorialdunwnd.h"
#include "windows/hud/uimenuiconwnd.h"
#include "windows/hud/uiminimapwnd.h"
#include "windows/hud/uinavigationhelpwnd.h"
#include "windows/hud/uinewchatwnd.h"
#include "windows/hud/uiquikslotwnd.h"
#include "windows/hud/uirebirthwnd.h"
#include "windows/hud/uiseekpartylistwnd.h"
#include "windows/hud/uiseekpartymbwnd.h"
#include "windows/hud/uiseekpartywnd.h"
#include "windows/hud/uiselcharforuserverwnd.h"
#include "windows/hud/uiserachstoreinfownd.h"
#include "windows/hud/uishortcutwnd.h"
#include "windows/hud/uisubchathiswnd.h"
#include "windows/hud/uisubchatminiwnd.h"
#include "windows/hud/uivqmapwnd.h"
#include "windows/items/uibarteritempurchasewnd.h"
#include "windows/items/uibartermarketwnd.h"
#include "windows/items/uiitemdropcntwnd.h"
#include "windows/items/uiitempurchasewnd.h"
#include "windows/items/uiitemsellwnd.h"
#include "windows/items/uiitemsellwnd2.h"
#include "windows/items/uiitemshopwnd.h"
#include "windows/items/uiitemshopwnd2.h"
#include "windows/items/uiitemstorefindwnd.h"
#include "windows/items/uiitemstorewnd.h"
#include "windows/items/uiitemwnd.h"
#include "windows/items/uimaketargetlistwnd.h"
#include "windows/items/uimaketargetprocesswnd.h"
#include "windows/items/uimaketargetresultwnd.h"
#include "windows/items/uimerchantitemlogwnd.h"
#include "windows/items/uimerchantitemmyshopwnd.h"
#include "windows/items/uimerchantitempurchasemsgwnd.h"
#include "windows/items/uimerchantitempurchasewnd.h"
#include "windows/items/uimerchantitemshopwnd.h"
#include "windows/items/uimerchantitemwnd.h"
#include "windows/items/uimerchantmirroritemwnd.h"
#include "windows/items/uimerchantshopmakewnd.h"
#include "windows/items/uinewskilllistwnd.h"
#include "windows/items/uiparaitempurchasewnd.h"
#include "windows/items/uiparaitemshopwnd.h"
#include "windows/items/uipararesultwnd.h"
#include "windows/items/uipetevolutionwnd.h"
#include "windows/items/uiskilllistwnd.h"
#include "windows/login/uiloginotpwnd.h"
#include "windows/login/uiloginwnd.h"
#include "windows/login/uimakecharwnd.h"
#include "windows/login/uinoticewnd.h"
#include "windows/login/uiselectserverwnd.h"
#include "windows/replays/uireplaycontrolwnd.h"
#include "windows/replays/uireplayreccontrolwnd.h"
#include "windows/replays/uiselectreplaydatawnd.h"
#include "windows/social/uiclaninfomanagewnd.h"
#include "windows/social/uientryqueuehelpwnd.h"
#include "windows/social/uientryqueuerequestwnd.h"
#include "windows/social/uientryqueuestandbywnd.h"
#include "windows/social/uientryqueuewnd.h"
#include "windows/social/uifriendoptionwnd.h"
#include "windows/social/uiguildhelperwnd.h"
#include "windows/social/uiguildinfomanagewnd.h"
#include "windows/social/uiguildlistpages.h"
#include "windows/social/uiguildmembermanagewnd.h"
#include "windows/social/uiguildpositionmanagewnd.h"
#include "windows/social/uiguildreasonwnd.h"
#include "windows/social/uiguildskillwnd.h"
#include "windows/social/uiguildstoragelog.h"
#include "windows/social/uimessengergroupwnd.h"
#include "windows/social/uimileagewnd.h"
#include "windows/social/uiminipartywnd.h"
#include "windows/social/uinotewnd.h"
#include "windows/social/uiquestdisplay.h"
#include "windows/social/uirpimagewnd2.h"
#include "windows/social/uisecondcostumewnd.h"
#include "windows/social/uishowwarpwnd.h"
#include "windows/social/uistatusiconwnd.h"
#include "windows/styling/uistylingshopwnd.h"
#include "windows/styling/uiswapequipmentwnd.h"
#include "windows/tools/uibanknewwnd.h"
#include "windows/tools/uibargainsaletoolwnd.h"
#include "windows/tools/uitalkboxtrapinputwnd.h"
#include "windows/windowsupport.h"

#include <memory>
#include <string>
#include <string_view>

namespace {

// The partyBookingListWindow hook looks this id up and casts the result to
// IPartyBookingListWindow, so a closed window and a window without that interface both answer
// null.
constexpr int kPartyBookingListWnd = 169;

// This helper and the next are built on *g_WindowMgr but owned here, not by the manager. They live
// from CreateWindowMgr to DestroyWindowMgr, which resets them before it destroys the instance.
std::unique_ptr<CModeWindowLink> g_modeWindowLink;
// SetWindowInput is given this object's raw pointer, so that pointer has to be withdrawn before
// the object is reset.
std::unique_ptr<CWindowMgrInput> g_windowMgrInput;

// The item windows: information, notices, pick-from-list dialogs, carts and taming.
void RegisterItemWindowClasses(UIWindowMgr& windows)
{
    // The inner braces start an SWindowClass whose first field, the factory, is the lambda; the
    // other callbacks keep their defaults. The factory's int is the table's argument, left unnamed
    // here because the constructor takes none.
    windows.RegisterWindowClass(
        UIItemCollectionWnd::kWindowId, { [](int) -> UIWindow* { return new UIItemCollectionWnd(); } });
    // The collection family has four ids, each a constant of UIItemCollectionWnd, but each id
    // makes a class of its own: plain, comparison, combined card and card comparison. A constant
    // paired with the wrong class would still compile and open the wrong window.
    windows.RegisterWindowClass(
        UIItemCollectionWnd::kComparisonId, { [](int) -> UIWindow* { return new UIItemCollection_ComparisonWnd(); } });
    windows.RegisterWindowClass(
        UIItemCollectionWnd::kCardId, { [](int) -> UIWindow* { return new UICombinedCardItemCollectionWnd(); } });
    windows.RegisterWindowClass(UIItemCollectionWnd::kCardComparisonId,
        { [](int) -> UIWindow* { return new UICombinedCardItemCollection_ComparisonWnd(); } });
    windows.RegisterWindowClass(
        UIItemParamChangeDisplayWnd::kWindowId, { [](int) -> UIWindow* { return new UIItemParamChangeDisplayWnd(); } });
    windows.RegisterWindowClass(
        UINotifyItemObtainWnd::kWindowId, { [](int) -> UIWindow* { return new UINotifyItemObtainWnd(); } });
    windows.RegisterWindowClass(
        UIItemIdentifyWnd::kWindowId, { [](int) -> UIWindow* { return new UIItemIdentifyWnd(); } });
    windows.RegisterWindowClass(
        UIItemCompositionWnd::kWindowId, { [](int) -> UIWindow* { return new UIItemCompositionWnd(); } });
    windows.RegisterWindowClass(
        UIMakingArrowListWnd::kWindowId, { [](int) -> UIWindow* { return new UIMakingArrowListWnd(); } });
    windows.RegisterWindowClass(UIPetEggListWnd::kWindowId, { [](int) -> UIWindow* { return new UIPetEggListWnd(); } });
    windows.RegisterWindowClass(UISpellListWnd::kWindowId, { [](int) -> UIWindow* { return new UISpellListWnd(); } });
    windows.RegisterWindowClass(UISelectCartWnd::kWindowId, { [](int) -> UIWindow* { return new UISelectCartWnd(); } });
    windows.RegisterWindowClass(
        UIPetTamingDeceiveWnd::kWindowId, { [](int) -> UIWindow* { return new UIPetTamingDeceiveWnd(); } });
    windows.RegisterWindowClass(
        UIItemDropCntWnd::kWindowId, { [](int) -> UIWindow* { return new UIItemDropCntWnd(); } });
    // Held in a variable, unlike its neighbours, because a second callback is added before the
    // class is registered.
    SWindowClass inventory { [](int) -> UIWindow* { return new UIItemWnd(); } };
    // Called with the window still alive. The static_cast is not checked at run time; it holds
    // because the factory above makes a UIItemWnd, so another class in the factory needs a change
    // here too.
    inventory.beforeClose = [](UIWindow& window) { static_cast<UIItemWnd&>(window).ClearNewMarks(false); };
    windows.RegisterWindowClass(UIItemWnd::kWindowId, inventory);
    windows.RegisterWindowClass(UIItemStoreWnd::kWindowId, { [](int) -> UIWindow* { return new UIItemStoreWnd(); } });
    // One registration for each category from 0 to kCategoryCount - 1, so the ids follow the
    // constant when it changes. They share one class, and the factory does not tell the new window
    // which category it is for.
    for (int category = 0; category < UIItemStoreListWnd::kCategoryCount; ++category) {
        windows.RegisterWindowClass(UIItemStoreListWnd::CategoryWindowId(category),
            { [](int) -> UIWindow* { return new UIItemStoreSubWnd(); } });
    }
    windows.RegisterWindowClass(
        UIItemStoreFindWnd::kWindowId, { [](int) -> UIWindow* { return new UIItemStoreFindWnd(); } });
}

// The window classes by window id. Every library that builds a window class adds its
// registration here; an id without one makes no window.
// A window class made by its constructor alone.
template <class Window> void RegisterPlainWindow(UIWindowMgr& windows, int windowId)
{
    // Window needs a constructor without arguments and UIWindow as a base. The id is a parameter
    // of its own, not taken from the class, so that one class can be registered under several ids,
    // as UIEquipWnd and UISkillListWnd are. A class that needs the table's argument or a further
    // callback has to call RegisterWindowClass directly.
    windows.RegisterWindowClass(windowId, { [](int) -> UIWindow* { return new Window(); } });
}

// The NPC conversation, its accept dialogs and the second-password key pads.
void RegisterConversationWindows(UIWindowMgr& windows)
{
    // Class and id are separate arguments and nothing checks that they belong together, so a
    // copied line needs both changed. Some ids are not called kWindowId: the text edit dialog
    // below uses kTextWindowId and the trade request uses kTradeWindowId.
    RegisterPlainWindow<UISayDialogWnd>(windows, UISayDialogWnd::kWindowId);
    RegisterPlainWindow<UIChooseWnd>(windows, UIChooseWnd::kWindowId);
    RegisterPlainWindow<UIChooseWarpWnd>(windows, UIChooseWarpWnd::kWindowId);
    RegisterPlainWindow<UIMenuWnd>(windows, UIMenuWnd::kWindowId);
    RegisterPlainWindow<UIComboBoxWnd>(windows, UIComboBoxWnd::kWindowId);
    RegisterPlainWindow<UIComboBoxIDWnd>(windows, UIComboBoxIDWnd::kWindowId);
    RegisterPlainWindow<UINpcEditDialogWnd>(windows, UINpcEditDialogWnd::kWindowId);
    RegisterPlainWindow<UINpcTextEditDialogWnd>(windows, UINpcTextEditDialogWnd::kTextWindowId);
    RegisterPlainWindow<UIChooseSellBuyWnd>(windows, UIChooseSellBuyWnd::kWindowId);
    RegisterPlainWindow<UIExchangeAcceptWnd>(windows, UIExchangeAcceptWnd::kTradeWindowId);
    RegisterPlainWindow<UIJoinPartyAcceptWnd>(windows, UIJoinPartyAcceptWnd::kWindowId);
    RegisterPlainWindow<UIJoinGuildAcceptWnd>(windows, UIJoinGuildAcceptWnd::kWindowId);
    RegisterPlainWindow<UIAllyGuildAcceptWnd>(windows, UIAllyGuildAcceptWnd::kWindowId);
    RegisterPlainWindow<UICoupleAcceptWnd>(windows, UICoupleAcceptWnd::kWindowId);
    RegisterPlainWindow<UIBabyAcceptWnd>(windows, UIBabyAcceptWnd::kWindowId);
    RegisterPlainWindow<UIJoinFriendAcceptWnd>(windows, UIJoinFriendAcceptWnd::kWindowId);
    RegisterPlainWindow<UIBabyAcceptWnd2>(windows, UIBabyAcceptWnd2::kWindowId);
    RegisterPlainWindow<UIStarPlaceAcceptWnd>(windows, UIStarPlaceAcceptWnd::kWindowId);
    RegisterPlainWindow<UIYourItemWnd>(windows, UIYourItemWnd::kWindowId);
    RegisterPlainWindow<UIMixAcceptWnd>(windows, UIMixAcceptWnd::kWindowId);
    // Each request of a key pad builds it for the server's seed: 199 enters the PIN, 200 edits it.
    const auto setUpKeyPad = [](UIWindow& window, int windowId) {
        // Both key pad ids share this callback, so the type is tested at run time; a window that
        // is no UISecondPasswordInputWnd is left as it is.
        if (auto* pad = dynamic_cast<UISecondPasswordInputWnd*>(&window)) {
            // The seed is read from the login state at the time of the request, not at
            // registration, so a pad asked for again is laid out from the value held then.
            pad->SetupKeyPad(g_clientState.m_login.securityValue1);
            // The id chooses the mode because one callback serves both pads: kEditWindowId gives
            // 1, the input id gives 0.
            pad->SetMode(windowId == UISecondPasswordEditWnd::kEditWindowId ? 1 : 0);
        }
    };
    // The factory makes the window, while onEveryRequest also covers a request that finds the pad
    // already open. Setting the pad up in its constructor alone would leave an open pad on an old
    // seed.
    windows.RegisterWindowClass(UISecondPasswordInputWnd::kInputWindowId,
        { .make = [](int) -> UIWindow* { return new UISecondPasswordInputWnd(); }, .onEveryRequest = setUpKeyPad });
    windows.RegisterWindowClass(UISecondPasswordEditWnd::kEditWindowId,
        { .make = [](int) -> UIWindow* { return new UISecondPasswordEditWnd(); }, .onEveryRequest = setUpKeyPad });
}

// The character windows: basic information, equipment (the own and another player's),
// status, the skill description and rename, the command list and the notify icons.
void RegisterCharacterWindows(UIWindowMgr& windows)
{
    RegisterPlainWindow<UIBasicInfoWnd>(windows, UIBasicInfoWnd::kWindowId);
    RegisterPlainWindow<UIEquipWnd>(windows, UIEquipWnd::kWindowId);
    // The same class again under a second id. Code that finds a window by type cannot tell the two
    // apart, so a look-up has to go by id; StateWindowId uses kWindowId, and state changes
    // therefore reach the own equipment window and not this one.
    RegisterPlainWindow<UIEquipWnd>(windows, UIEquipWnd::kOtherWindowId);
    RegisterPlainWindow<UIStatusWnd>(windows, UIStatusWnd::kWindowId);
    RegisterPlainWindow<UISkillDescribeWnd>(windows, UISkillDescribeWnd::kWindowId);
    RegisterPlainWindow<UISkillNameChangeWnd>(windows, UISkillNameChangeWnd::kWindowId);
    RegisterPlainWindow<UICommandListWnd>(windows, UICommandListWnd::kWindowId);
    RegisterPlainWindow<UINotifyLevelUpWnd>(windows, UINotifyLevelUpWnd::kWindowId);
    RegisterPlainWindow<UINotifyJobLevelUpWnd>(windows, UINotifyJobLevelUpWnd::kWindowId);
    RegisterPlainWindow<UINotifyQuestWnd>(windows, UINotifyQuestWnd::kWindowId);
}

// The guild pages (window id 59 makes the page last shown) and the guild helper windows.
void RegisterGuildWindows(UIWindowMgr& windows)
{
    RegisterPlainWindow<UIGuildInfoManageWnd>(windows, UIGuildInfoManageWnd::kWindowId);
    RegisterPlainWindow<UIGuildMemberManageWnd>(windows, UIGuildMemberManageWnd::kWindowId);
    RegisterPlainWindow<UIGuildPositionManageWnd>(windows, UIGuildPositionManageWnd::kWindowId);
    RegisterPlainWindow<UIGuildSkillWnd>(windows, UIGuildSkillWnd::kWindowId);
    RegisterPlainWindow<UIGuildBanishedMemberWnd>(windows, UIGuildBanishedMemberWnd::kWindowId);
    RegisterPlainWindow<UIGuildNoticeWnd>(windows, UIGuildNoticeWnd::kWindowId);
    RegisterPlainWindow<UIGuildTotalInfoWnd>(windows, UIGuildTotalInfoWnd::kWindowId);
    RegisterPlainWindow<UIGuildLeaveReasonDescWnd>(windows, UIGuildLeaveReasonDescWnd::kWindowId);
    RegisterPlainWindow<UIGuildBanReasonDescWnd>(windows, UIGuildBanReasonDescWnd::kWindowId);
    RegisterPlainWindow<UIGuildHelperWnd>(windows, UIGuildHelperWnd::kWindowId);
    RegisterPlainWindow<UIGuildTipWnd>(windows, UIGuildTipWnd::kWindowId);
    // The creation (213) and disband (215) windows get their mode from the table's argument.
    for (const int windowId : { UIGuildHelperWnd::kCreateWindowId, UIGuildHelperWnd::kDisbandWindowId }) {
        // The factory's argument is the mode kept in the manager's table, not the window id, so
        // the loop variable need not be captured and one lambda serves both ids.
        windows.RegisterWindowClass(windowId, { [](int mode) -> UIWindow* { return new UICreateGuildWnd(mode); } });
    }
}

// Asks for a redraw of a window by id. A closed window gives null and is skipped, not made, so
// callers may report a change without knowing what is open. It serves as a guild hook and as a
// client state hook, and invalidateBasicInfoWnd goes through it too.
void InvalidateOpenWindow(int windowId)
{
    if (UIWindow* window = g_WindowMgr->GetWindow(windowId)) {
        window->Invalidate();
    }
}

// The basic-information window's shortened form of a text; false while it is closed.
bool ShortenForBasicInfo(std::string& text, int width, int font, int height, bool bold)
{
    // The shortening is a method of the window itself, so an open window is needed to do the work.
    UIWindow* basicInfo = g_WindowMgr->GetWindow(UIBasicInfoWnd::kWindowId);
    if (!basicInfo) {
        // The caller's text is unchanged in this case, so false means that it is still the full
        // text.
        return false;
    }
    // The order of the arguments changes here: the hook takes the text first, the method takes the
    // width first. The result replaces the caller's string.
    text = basicInfo->GetShortenedText(width, text, font, height, bold);
    return true;
}

// The guild record's changes reach the open guild pages (unset again with the manager).
void SetGuildWindowHooks(bool set)
{
    // Works on a copy of the current hooks, so that guild hooks set by other code keep their
    // values when the copy is stored again.
    SGuildHooks hooks = GuildHooks();
    // The three hooks are emptied first in both cases. With set false they stay empty; with set
    // true the block below fills them again, so one function does both the setting and the
    // clearing.
    hooks.refreshGuildWnds = nullptr;
    hooks.invalidateOpenGuildPage = nullptr;
    hooks.invalidateWindow = nullptr;
    if (set) {
        // The lambdas capture nothing and look g_WindowMgr up at the time of the call. They do not
        // test it, which is why DestroyWindowMgr calls this function with false before the
        // instance goes.
        hooks.refreshGuildWnds = [] { g_WindowMgr->RefreshGuildWnds(); };
        hooks.invalidateOpenGuildPage = [] {
            // Null while no guild page is open; there is then nothing to redraw.
            if (UIWindow* page = g_WindowMgr->GetOpenGuildWnd()) {
                page->Invalidate();
            }
        };
        hooks.invalidateWindow = &InvalidateOpenWindow;
    }
    // The changes above were made to the local copy and take effect with this call.
    SetGuildHooks(hooks);
}

// The own skill window and the companion skill, crafting and pet evolution windows.
void RegisterSkillAndCraftWindows(UIWindowMgr& windows)
{
    RegisterPlainWindow<UINewSkillListWnd>(windows, UINewSkillListWnd::kWindowId);
    // One class serves the homunculus and the mercenary list. The factory passes nothing on, so
    // both windows are constructed alike and differ by the id they are registered under.
    RegisterPlainWindow<UISkillListWnd>(windows, UISkillListWnd::kHomunWindowId);
    RegisterPlainWindow<UISkillListWnd>(windows, UISkillListWnd::kMercWindowId);
    RegisterPlainWindow<UIMakeTargetListWnd>(windows, UIMakeTargetListWnd::kWindowId);
    RegisterPlainWindow<UIMakeTargetProcessWnd>(windows, UIMakeTargetProcessWnd::kWindowId);
    RegisterPlainWindow<UIMakeTargetResultWnd>(windows, UIMakeTargetResultWnd::kWindowId);
    RegisterPlainWindow<UIItemRepairWnd>(windows, UIItemRepairWnd::kWindowId);
    RegisterPlainWindow<UIWeaponRefineWnd>(windows, UIWeaponRefineWnd::kWindowId);
    RegisterPlainWindow<UIPetEvolutionWnd>(windows, UIPetEvolutionWnd::kWindowId);
}

// The non-player-character shop windows: shop list and carts, the exchange pair and the
// stocked purchase flow.
void RegisterShopWindows(UIWindowMgr& windows)
{
    // The shop windows with a 2 in their names are classes with ids of their own, not
    // replacements: both sets are registered side by side, and the id asked for decides which one
    // opens.
    RegisterPlainWindow<UIItemShopWnd>(windows, UIItemShopWnd::kWindowId);
    RegisterPlainWindow<UIItemPurchaseWnd>(windows, UIItemPurchaseWnd::kWindowId);
    RegisterPlainWindow<UIItemSellWnd>(windows, UIItemSellWnd::kWindowId);
    RegisterPlainWindow<UIItemShopWnd2>(windows, UIItemShopWnd2::kWindowId);
    RegisterPlainWindow<UIItemSellWnd2>(windows, UIItemSellWnd2::kWindowId);
    RegisterPlainWindow<UIParaItemShopWnd>(windows, UIParaItemShopWnd::kWindowId);
    RegisterPlainWindow<UIParaItemPurchaseWnd>(windows, UIParaItemPurchaseWnd::kWindowId);
    RegisterPlainWindow<UIParaResultWnd>(windows, UIParaResultWnd::kWindowId);
}

// The event and report windows: the attendance card, the item merge, the captcha and macro
// windows and the social-network posting.
void RegisterEventAndReportWindows(UIWindowMgr& windows)
{
    RegisterPlainWindow<UICheckAttendanceWnd>(windows, UICheckAttendanceWnd::kWindowId);
    RegisterPlainWindow<CMergeItemWnd>(windows, CMergeItemWnd::kWindowId);
    RegisterPlainWindow<UIConnectTwitterWnd>(windows, UIConnectTwitterWnd::kWindowId);
    RegisterPlainWindow<UIControlRectWnd>(windows, UIControlRectWnd::kWindowId);
    RegisterPlainWindow<UICaptchaPreviewWnd>(windows, UICaptchaPreviewWnd::kWindowId);
    RegisterPlainWindow<UICaptchaRegisterWnd>(windows, UICaptchaRegisterWnd::kWindowId);
    // The macro detector replaces the option menu and the warp list once, and every request
    // of it shows it.
    windows.RegisterWindowClass(UIMacroDetectorWnd::kWindowId,
        { .make = [](int) -> UIWindow* { return new UIMacroDetectorWnd(); },
            .onMade = [](UIWindow&, int) {
                // These two ids are spelled out as numbers here; they have to agree with the ids
                // under which the option menu and the warp list are registered elsewhere in this
                // table.
                constexpr int kEscOptionWnd = 155;
                constexpr int kChooseWarpWnd = 39;
                // The global is used because the lambda captures nothing: the windows parameter of
                // the registering function is long gone when the callback runs. As this is onMade,
                // a request that finds the detector already open does not close the two windows
                // again.
                g_WindowMgr->DeleteWindow(kEscOptionWnd);
                g_WindowMgr->DeleteWindow(kChooseWarpWnd);
            },
            .onEveryRequest = [](UIWindow& window, int) { window.SetShow(1); } });
    RegisterPlainWindow<UIMacroReporterWnd>(windows, UIMacroReporterWnd::kWindowId);
    RegisterPlainWindow<UIMacroUserInfoWnd>(windows, UIMacroUserInfoWnd::kWindowId);
}

// The achievement window and its tracker, and the cash shop.
void RegisterAchievementAndCashShopWindows(UIWindowMgr& windows)
{
    RegisterPlainWindow<UIAchievementWnd>(windows, UIAchievementWnd::kWindowId);
    RegisterPlainWindow<UIAchTracingWnd>(windows, UIAchTracingWnd::kWindowId);
    RegisterPlainWindow<UICashShopWnd>(windows, UICashShopWnd::kWindowId);
}

// The menu icon bar, the clan information page and the equipment window's swap panel.
void RegisterSwapMenuBarAndClanWindows(UIWindowMgr& windows)
{
    // The swap panel has no window id. The equipment window gets this maker function instead, and
    // DestroyWindowMgr takes it back with a null maker.
    SetSwapEquipmentPanelMaker([]() -> UIWindow* { return new UISwapEquipmentWnd(); });
    RegisterPlainWindow<UIMenuIconWnd>(windows, UIMenuIconWnd::kWindowId);
    RegisterPlainWindow<UIClanInfoManageWnd>(windows, UIClanInfoManageWnd::kWindowId);
}

// The refining window, the equipment preview, the Tavine boxes and the roulette.
void RegisterRefiningAndPrizeWindows(UIWindowMgr& windows)
{
    RegisterPlainWindow<UIRefiningWnd>(windows, UIRefiningWnd::kWindowId);
    RegisterPlainWindow<UIPreviewEquipWnd>(windows, UIPreviewEquipWnd::kWindowId);
    RegisterPlainWindow<UITavineBoxWnd>(windows, UITavineBoxWnd::kWindowId);
    RegisterPlainWindow<UITavineUpgradeBoxWnd>(windows, UITavineUpgradeBoxWnd::kWindowId);
    // The roulette's highlight is drawn over the board, and closing the board ends the spin.
    windows.RegisterWindowClass(UIRoulletteWnd::kWindowId,
        { .make = [](int) -> UIWindow* { return new UIRoulletteWnd(); },
            .drawAfterGauges = [](UIWindow&) {
                // The roulette manager is a global of its own and may be missing while the window
                // exists, so it is tested at each drawing and not once at registration.
                if (g_RoulletteMgr) {
                    g_RoulletteMgr->Render();
                }
            },
            .beforeClose = [](UIWindow&) {
                if (g_RoulletteMgr) {
                    // Done before the window closes, so that the shared manager does not carry the
                    // old spin over to the next opening.
                    g_RoulletteMgr->Reset();
                }
            } });
}

// Fills the manager's table from id to window class. No window is made here: the factories run
// later, when an id is asked for. The helpers above cover whole groups and the rest is listed
// below. A class goes through RegisterPlainWindow or a bare factory when construction is enough,
// and names further callbacks when it needs work after making, on each request, while drawing or
// before closing.
void RegisterWindowClasses(UIWindowMgr& windows)
{
    RegisterAchievementAndCashShopWindows(windows);
    RegisterEventAndReportWindows(windows);
    RegisterSwapMenuBarAndClanWindows(windows);
    RegisterRefiningAndPrizeWindows(windows);
    RegisterPlainWindow<UIBartermarketWnd>(windows, UIBartermarketWnd::kWindowId);
    RegisterPlainWindow<UIBarterItemPurchaseWnd>(windows, UIBarterItemPurchaseWnd::kWindowId);
    RegisterSkillAndCraftWindows(windows);
    RegisterShopWindows(windows);
    RegisterGuildWindows(windows);
    RegisterItemWindowClasses(windows);
    RegisterCharacterWindows(windows);
    RegisterConversationWindows(windows);
    // The world map layer is drawn by a free function between the window's backdrop and what comes
    // after it, so the map does not cover the parts drawn later.
    windows.RegisterWindowClass(UIVqMapWnd::kWindowId,
        { .make = [](int) -> UIWindow* { return new UIVqMapWnd(); }, .drawAfterBackdrop = &DrawWorldMapLayer });
    // A minimap just made shows the quest marks the game mode already holds, and the own head and
    // the boss from the next frame on.
    windows.RegisterWindowClass(UIMiniMapWnd::kWindowId,
        { .make = [](int) -> UIWindow* { return new UIMiniMapWnd(); },
            .onMade = [](UIWindow&, int) {
                // Null while no game mode view is set; a minimap made then gets no marks from
                // here.
                if (IGameModeView* view = GetGameModeView()) {
                    view->ResendQuestMarks();
                    // Drops the remembered cells, so that the next frame does not take the
                    // positions as already shown when they have not changed since the previous
                    // minimap.
                    view->ForgetMinimapCells();
                }
            } });
    RegisterPlainWindow<UIEditctrlWnd>(windows, UIEditctrlWnd::kWindowId);
    RegisterPlainWindow<UIVideoWnd>(windows, UIVideoWnd::kWindowId);
    // From here on many entries write out the same bare factory that RegisterPlainWindow builds;
    // the two forms register the same thing.
    windows.RegisterWindowClass(
        UIRenderTargetWnd::kWindowId, { [](int) -> UIWindow* { return new UIRenderTargetWnd(); } });
    windows.RegisterWindowClass(
        UIRoundBoxTooltipWnd::kWindowId, { [](int) -> UIWindow* { return new UIRoundBoxTooltipWnd(); } });
    windows.RegisterWindowClass(
        UIViewCameraInfoWnd::kWindowId, { [](int) -> UIWindow* { return new UIViewCameraInfoWnd(); } });
    windows.RegisterWindowClass(UILoginWnd::kWindowId, { [](int) -> UIWindow* { return new UILoginWnd(); } });
    windows.RegisterWindowClass(UIRPImageWnd2::kWindowId, { [](int) -> UIWindow* { return new UIRPImageWnd2(); } });
    windows.RegisterWindowClass(UIMileageWnd::kWindowId, { [](int) -> UIWindow* { return new UIMileageWnd(); } });
    windows.RegisterWindowClass(
        UIOpenMailBoxWnd::kWindowId, { [](int) -> UIWindow* { return new UIOpenMailBoxWnd(); } });
    windows.RegisterWindowClass(
        UIOpenRoulletteWnd::kWindowId, { [](int) -> UIWindow* { return new UIOpenRoulletteWnd(); } });
    windows.RegisterWindowClass(UIEntryQueueWnd::kWindowId, { [](int) -> UIWindow* { return new UIEntryQueueWnd(); } });
    windows.RegisterWindowClass(
        UIEntryQueueHelpWnd::kWindowId, { [](int) -> UIWindow* { return new UIEntryQueueHelpWnd(); } });
    // Init runs from onMade, after the constructor has finished. The cast to the derived class is
    // unchecked and relies on the factory of this same entry, so the two have to name the same
    // class.
    windows.RegisterWindowClass(UIEntryQueueStandByWnd::kWindowId,
        { .make = [](int) -> UIWindow* { return new UIEntryQueueStandByWnd(); },
            .onMade = [](UIWindow& window, int) { static_cast<UIEntryQueueStandByWnd&>(window).Init(); } });
    // The same two-step making as for the stand-by window: the constructor first, then Init
    // through onMade.
    windows.RegisterWindowClass(UIEntryQueueRequestWnd::kWindowId,
        { .make = [](int) -> UIWindow* { return new UIEntryQueueRequestWnd(); },
            .onMade = [](UIWindow& window, int) { static_cast<UIEntryQueueRequestWnd&>(window).Init(); } });
    windows.RegisterWindowClass(UIShowWarpWnd::kWindowId, { [](int) -> UIWindow* { return new UIShowWarpWnd(); } });
    windows.RegisterWindowClass(UIQuestDisplay::kWindowId, { [](int) -> UIWindow* { return new UIQuestDisplay(); } });
    RegisterPlainWindow<UIRenewQuestWnd>(windows, UIRenewQuestWnd::kWindowId);
    RegisterPlainWindow<UIRenewDetailQuestInfoWnd>(windows, UIRenewDetailQuestInfoWnd::kWindowId);
    RegisterPlainWindow<UINavigationV4Wnd>(windows, UINavigationV4Wnd::kWindowId);
    RegisterPlainWindow<UINavigationRuideWnd>(windows, UINavigationRuideWnd::kWindowId);
    RegisterPlainWindow<UINavigationroadiconWnd>(windows, UINavigationroadiconWnd::kWindowId);
    windows.RegisterWindowClass(
        UIGuild_Storage_Log::kWindowId, { [](int) -> UIWindow* { return new UIGuild_Storage_Log(); } });
    windows.RegisterWindowClass(
        UISecondCostumeWnd::kWindowId, { [](int) -> UIWindow* { return new UISecondCostumeWnd(); } });
    RegisterPlainWindow<UIStylingShopWnd>(windows, UIStylingShopWnd::kWindowId);
    windows.RegisterWindowClass(
        UISerachStoreInfoWnd::kWindowId, { [](int) -> UIWindow* { return new UISerachStoreInfoWnd(); } });
    windows.RegisterWindowClass(UISeekPartyWnd::kWindowId, { [](int) -> UIWindow* { return new UISeekPartyWnd(); } });
    windows.RegisterWindowClass(
        UISeekPartyMBWnd::kWindowId, { [](int) -> UIWindow* { return new UISeekPartyMBWnd(); } });
    windows.RegisterWindowClass(
        UISeekPartyListWnd::kWindowId, { [](int) -> UIWindow* { return new UISeekPartyListWnd(); } });
    windows.RegisterWindowClass(UIJobListWnd::kWindowId, { [](int) -> UIWindow* { return new UIJobListWnd(); } });
    windows.RegisterWindowClass(
        UIPartyBookingHelpWnd::kWindowId, { [](int) -> UIWindow* { return new UIPartyBookingHelpWnd(); } });
    windows.RegisterWindowClass(UINoteWnd::kWindowId, { [](int) -> UIWindow* { return new UINoteWnd(); } });
    windows.RegisterWindowClass(UILoginOTPWnd::kWindowId, { [](int) -> UIWindow* { return new UILoginOTPWnd(); } });
    windows.RegisterWindowClass(
        UISelectServerWnd::kWindowId, { [](int) -> UIWindow* { return new UISelectServerWnd(); } });
    windows.RegisterWindowClass(UIMakeCharWnd::kWindowId, { [](int) -> UIWindow* { return new UIMakeCharWnd(); } });
    // The callback is a function of the class in place of a lambda. It has to keep the signature
    // of onMade, a UIWindow reference and an int, and so must cast the window itself if it needs
    // the derived class.
    windows.RegisterWindowClass(UINewSelectCharWnd::kWindowId,
        { .make = [](int) -> UIWindow* { return new UINewSelectCharWnd(); },
            .onMade = &UINewSelectCharWnd::OnMadeByFactory });
    windows.RegisterWindowClass(
        UINewMakeCharWnd::kWindowId, { [](int) -> UIWindow* { return new UINewMakeCharWnd(); } });
    windows.RegisterWindowClass(
        UIGraphicSettingWnd::kWindowId, { [](int) -> UIWindow* { return new UIGraphicSettingWnd(); } });
    windows.RegisterWindowClass(UIEscOptionWnd::kWindowId, { [](int) -> UIWindow* { return new UIEscOptionWnd(); } });
    windows.RegisterWindowClass(
        UIBattleMsgOptionWnd::kWindowId, { [](int) -> UIWindow* { return new UIBattleMsgOptionWnd(); } });
    windows.RegisterWindowClass(UIHotKeyWnd::kWindowId, { [](int) -> UIWindow* { return new UIHotKeyWnd(); } });
    windows.RegisterWindowClass(UINoticeWnd::kWindowId, { [](int) -> UIWindow* { return new UINoticeWnd(); } });
    windows.RegisterWindowClass(UIWaitWnd::kWindowId, { [](int) -> UIWindow* { return new UIWaitWnd(); } });
    windows.RegisterWindowClass(UILoadingWnd::kWindowId, { [](int) -> UIWindow* { return new UILoadingWnd(); } });
    windows.RegisterWindowClass(
        UINoticeConfirmWnd::kWindowId, { [](int) -> UIWindow* { return new UINoticeConfirmWnd(); } });
    windows.RegisterWindowClass(UIRestartWnd::kWindowId, { [](int) -> UIWindow* { return new UIRestartWnd(); } });
    windows.RegisterWindowClass(UIRebirthWnd::kWindowId, { [](int) -> UIWindow* { return new UIRebirthWnd(); } });
    windows.RegisterWindowClass(UIChangeNameWnd::kWindowId, { [](int) -> UIWindow* { return new UIChangeNameWnd(); } });
    windows.RegisterWindowClass(
        CUICollectionSystemWnd::kWindowId, { [](int) -> UIWindow* { return new CUICollectionSystemWnd(); } });
    windows.RegisterWindowClass(
        UINavigationHelpWnd::kWindowId, { [](int) -> UIWindow* { return new UINavigationHelpWnd(); } });
    // The clean-up is called on the class and not on the closing window, so the dungeon
    // information is not tied to this one object and would otherwise still be there when the
    // window is opened again.
    windows.RegisterWindowClass(UIMemorialDunWnd::kWindowId,
        { .make = [](int) -> UIWindow* { return new UIMemorialDunWnd(); },
            .beforeClose = [](UIWindow&) { UIMemorialDunWnd::ClearDungeonInfo(); } });
    // The contents window clears its attachment slots on closing. The compose window below uses a
    // different function, ReturnAttachmentSlots, for its own, so the two callbacks must not be
    // exchanged.
    windows.RegisterWindowClass(UIVamelContentsWnd::kWindowId,
        { .make = [](int) -> UIWindow* { return new UIVamelContentsWnd(); },
            .beforeClose = [](UIWindow&) { UIVamelContentsWnd::ClearAttachmentSlots(); } });
    windows.RegisterWindowClass(UIVamelInboxWnd::kWindowId, { [](int) -> UIWindow* { return new UIVamelInboxWnd(); } });
    // Runs before the window goes, on the class and not on the object, so the attachment slots are
    // dealt with on closing even though the callback ignores the window it is given.
    windows.RegisterWindowClass(UIVamelComposeWnd::kWindowId,
        { .make = [](int) -> UIWindow* { return new UIVamelComposeWnd(); },
            .beforeClose = [](UIWindow&) { UIVamelComposeWnd::ReturnAttachmentSlots(); } });
    // With drawInstead the window is painted by DrawButtons in place of the usual drawing, not in
    // addition to it. The unchecked cast again depends on the factory beside it.
    windows.RegisterWindowClass(UIButtonsOfBasicWnd::kWindowId,
        { .make = [](int) -> UIWindow* { return new UIButtonsOfBasicWnd(); },
            .drawInstead = [](UIWindow& window) { static_cast<UIButtonsOfBasicWnd&>(window).DrawButtons(); } });
    windows.RegisterWindowClass(
        UISelCharForUServerWnd::kWindowId, { [](int) -> UIWindow* { return new UISelCharForUServerWnd(); } });
    windows.RegisterWindowClass(UIQuitWnd::kWindowId, { [](int) -> UIWindow* { return new UIQuitWnd(); } });
    windows.RegisterWindowClass(
        UIAutoMessageWnd::kWindowId, { [](int) -> UIWindow* { return new UIAutoMessageWnd(); } });
    windows.RegisterWindowClass(UIChatRoomWnd::kWindowId, { [](int) -> UIWindow* { return new UIChatRoomWnd(); } });
    windows.RegisterWindowClass(
        UIEmotionListWnd::kWindowId, { [](int) -> UIWindow* { return new UIEmotionListWnd(); } });
    windows.RegisterWindowClass(UIEmotionWnd::kWindowId, { [](int) -> UIWindow* { return new UIEmotionWnd(); } });
    windows.RegisterWindowClass(
        UIFriendOptionWnd::kWindowId, { [](int) -> UIWindow* { return new UIFriendOptionWnd(); } });
    windows.RegisterWindowClass(
        UIMessengerGroupWnd::kWindowId, { [](int) -> UIWindow* { return new UIMessengerGroupWnd(); } });
    windows.RegisterWindowClass(UIPetInfoWnd::kWindowId, { [](int) -> UIWindow* { return new UIPetInfoWnd(); } });
    windows.RegisterWindowClass(UIHomunInfoWnd::kWindowId, { [](int) -> UIWindow* { return new UIHomunInfoWnd(); } });
    windows.RegisterWindowClass(UIMerInfoWnd::kWindowId, { [](int) -> UIWindow* { return new UIMerInfoWnd(); } });
    windows.RegisterWindowClass(UIShortCutWnd::kWindowId, { [](int) -> UIWindow* { return new UIShortCutWnd(); } });
    windows.RegisterWindowClass(UIQuikSlotWnd::kWindowId, { [](int) -> UIWindow* { return new UIQuikSlotWnd(); } });
    // The language is read when the window is made and not when the class is registered, so the
    // window gets the client information as it stands at that moment.
    windows.RegisterWindowClass(UICandidateWnd::kWindowId,
        { [](int) -> UIWindow* { return new UICandidateWnd(GetClientInfo().languageType); } });
    windows.RegisterWindowClass(
        UICompositionWnd::kWindowId, { [](int) -> UIWindow* { return new UICompositionWnd(); } });
    windows.RegisterWindowClass(
        UIHotkeyGuideWnd::kWindowId, { [](int) -> UIWindow* { return new UIHotkeyGuideWnd(); } });
    windows.RegisterWindowClass(UIIllustWnd::kWindowId, { [](int) -> UIWindow* { return new UIIllustWnd(); } });
    // Takes the language at making time, like the candidate window above.
    windows.RegisterWindowClass(UIKeyStrokeWnd::kWindowId,
        { [](int) -> UIWindow* { return new UIKeyStrokeWnd(GetClientInfo().languageType); } });
    windows.RegisterWindowClass(
        UIMonsterInfoWnd::kWindowId, { [](int) -> UIWindow* { return new UIMonsterInfoWnd(); } });
    windows.RegisterWindowClass(UIBank_NewWnd::kWindowId, { [](int) -> UIWindow* { return new UIBank_NewWnd(); } });
    windows.RegisterWindowClass(
        UIBargainSaleToolWnd::kWindowId, { [](int) -> UIWindow* { return new UIBargainSaleToolWnd(); } });
    windows.RegisterWindowClass(
        UITalkboxTrapInputWnd::kWindowId, { [](int) -> UIWindow* { return new UITalkboxTrapInputWnd(); } });
    windows.RegisterWindowClass(
        UISelectReplayDataWnd::kWindowId, { [](int) -> UIWindow* { return new UISelectReplayDataWnd(); } });
    windows.RegisterWindowClass(
        UIReplayControlWnd::kWindowId, { [](int) -> UIWindow* { return new UIReplayControlWnd(); } });
    // Here the table's argument is used: it becomes the state the recording control starts in. An
    // entry that ignored it would start each such window alike.
    windows.RegisterWindowClass(
        UIReplayRECControlWnd::kWindowId, { [](int state) -> UIWindow* { return new UIReplayRECControlWnd(state); } });
    // The chat windows: the main one, the detached-window class (made by number through
    // MakeSubChatWnd, and as the two fixed hidden windows 130 and 131), the mini strip.
    windows.RegisterWindowClass(UINewChatWnd::kWindowId, { [](int) -> UIWindow* { return new UINewChatWnd(); } });
    // The two fixed ids share one factory without an argument, so neither window learns from it
    // which of the two it is.
    for (const int id : { 130, 131 }) {
        windows.RegisterWindowClass(id, { [](int) -> UIWindow* { return new UISubChatHisWnd(); } });
    }
    // The id of the mini strip is a plain number here, as for the two windows above, so code that
    // looks it up has to use the same 133.
    windows.RegisterWindowClass(133, { [](int) -> UIWindow* { return new UISubChatMiniWnd(); } });
    // The vending shop's set-up (kind 0) and the buying store's (kind 1), by the table's argument.
    for (const int id : { UIMerchantShopMakeWnd::kSellWindowId, UIMerchantShopMakeWnd::kBuyWindowId }) {
        // One class covers both shops. The kind comes through the factory's argument, so the id
        // registered here and the argument stored for it in the manager's table have to match: a
        // wrong pair would open a shop of the other kind.
        windows.RegisterWindowClass(id, { [](int kind) -> UIWindow* { return new UIMerchantShopMakeWnd(kind); } });
    }
    // Trade and social windows: the exchange, the whisper class (any number, made by the
    // manager for each partner), the party forms, the chat room set-up and password windows
    // and the prohibition list.
    windows.RegisterWindowClass(UIExchangeWnd::kWindowId, { [](int) -> UIWindow* { return new UIExchangeWnd(); } });
    windows.RegisterWindowClass(UIWhisperWnd::kWindowId, { [](int) -> UIWindow* { return new UIWhisperWnd(); } });
    // Both ids make the same class with no argument, so the factory does not say whether the party
    // is being created or changed.
    for (const int id : { UIPartySettingWnd::kWindowId, UIPartySettingWnd::kCreateWindowId }) {
        windows.RegisterWindowClass(id, { [](int) -> UIWindow* { return new UIPartySettingWnd(); } });
    }
    windows.RegisterWindowClass(
        UIPartyInvitationToWnd::kInviteWindowId, { [](int) -> UIWindow* { return new UIPartyInvitationToWnd(); } });
    windows.RegisterWindowClass(
        UIChatRoomMakeWnd::kWindowId, { [](int) -> UIWindow* { return new UIChatRoomMakeWnd(); } });
    windows.RegisterWindowClass(
        UIChatRoomChangeWnd::kChangeWindowId, { [](int) -> UIWindow* { return new UIChatRoomChangeWnd(); } });
    windows.RegisterWindowClass(UIPasswordWnd::kWindowId, { [](int) -> UIWindow* { return new UIPasswordWnd(); } });
    windows.RegisterWindowClass(
        UIProhibitListWnd::kWindowId, { [](int) -> UIWindow* { return new UIProhibitListWnd(); } });
    // The other vending windows: the kind is the table's constructor argument.
    for (const int id : { 42, 175, 179 }) {
        windows.RegisterWindowClass(id, { [](int kind) -> UIWindow* { return new UIMerchantMirrorItemWnd(kind); } });
    }
    // This loop and the next three follow one pattern: a class with a sell id and a buy id,
    // registered twice with the same factory, where the argument and not the id selects the side.
    for (const int id : { UIMerchantItemShopWnd::kSellWindowId, UIMerchantItemShopWnd::kBuyWindowId }) {
        windows.RegisterWindowClass(id, { [](int kind) -> UIWindow* { return new UIMerchantItemShopWnd(kind); } });
    }
    for (const int id : { UIMerchantItemPurchaseWnd::kSellWindowId, UIMerchantItemPurchaseWnd::kBuyWindowId }) {
        windows.RegisterWindowClass(
            id, { [](int kind) -> UIWindow* { return new UIMerchantItemPurchaseWnd(kind); } });
    }
    for (const int id : { UIMerchantItemMyShopWnd::kSellWindowId, UIMerchantItemMyShopWnd::kBuyWindowId }) {
        windows.RegisterWindowClass(id, { [](int kind) -> UIWindow* { return new UIMerchantItemMyShopWnd(kind); } });
    }
    for (const int id : { UIMerchantItemLogWnd::kSellWindowId, UIMerchantItemLogWnd::kBuyWindowId }) {
        windows.RegisterWindowClass(id, { [](int kind) -> UIWindow* { return new UIMerchantItemLogWnd(kind); } });
    }
    // This window and the purchase message take no kind, so one registration each is enough.
    windows.RegisterWindowClass(UIMerchantItemWnd::kWindowId, { [](int) -> UIWindow* { return new UIMerchantItemWnd(); } });
    windows.RegisterWindowClass(
        UIMerchantItemPurchaseMSGWnd::kWindowId, { [](int) -> UIWindow* { return new UIMerchantItemPurchaseMSGWnd(); } });
    // The book, the tips, the cash shop and its icon, the minimap zoom layer and the picture
    // and ground-writing windows.
    windows.RegisterWindowClass(UIToolTipWnd::kWindowId, { [](int) -> UIWindow* { return new UIToolTipWnd(); } });
    windows.RegisterWindowClass(
        UIMinimapZoomWnd::kWindowId, { [](int) -> UIWindow* { return new UIMinimapZoomWnd(); } });
    windows.RegisterWindowClass(
        UITipOfTheDayWnd::kWindowId, { [](int) -> UIWindow* { return new UITipOfTheDayWnd(); } });
    windows.RegisterWindowClass(
        UICardItemIllustWnd::kWindowId, { [](int) -> UIWindow* { return new UICardItemIllustWnd(); } });
    windows.RegisterWindowClass(
        UIGraffiStrboxWnd::kWindowId, { [](int) -> UIWindow* { return new UIGraffiStrboxWnd(); } });
    windows.RegisterWindowClass(UIBookWnd::kWindowId, { [](int) -> UIWindow* { return new UIBookWnd(); } });
    windows.RegisterWindowClass(UInCashWnd::kWindowId, { [](int) -> UIWindow* { return new UInCashWnd(); } });
    windows.RegisterWindowClass(
        UInCash_CallWnd::kWindowId, { [](int) -> UIWindow* { return new UInCash_CallWnd(); } });
    windows.RegisterWindowClass(
        UIMonsterDisplayWnd::kWindowId, { [](int) -> UIWindow* { return new UIMonsterDisplayWnd(); } });
    windows.RegisterWindowClass(UITipboxWnd::kWindowId, { [](int) -> UIWindow* { return new UITipboxWnd(); } });
}

// The window that shows what the client state tells about; -1 where no window id is fixed
// for it: the vending-goods window and the skill window the three skill lists share are named
// by no id; the equipment window's item panel is a part of that window's class. The item
// change goes to the attack and defence display, which sums the worn equipment again.
int StateWindowId(EStateWindow window)
{
    // There is no default case. An enumerator that is not listed falls out of the switch and gets
    // -1 like the two at the end, so a new state window stays silent until it is given a case
    // here.
    switch (window) {
    case EStateWindow::BasicInfo:
        // 0 is a real window id, which is why the answer for no window is -1 and callers have to
        // test for 0 or more, not for non-zero.
        return 0;
    // Both values lead to the same window. NotifyStateWindow still has the original value and uses
    // it to tell the item panel from the whole window.
    case EStateWindow::Equipment:
    case EStateWindow::EquipItemPanel:
        return UIEquipWnd::kWindowId;
    // The plain numbers in this switch are window ids and have to stay equal to the ids the
    // windows are registered under; a mismatch would show as a window that is never found or as
    // the wrong one being told.
    case EStateWindow::MessengerGroup:
        return 34;
    case EStateWindow::SkillList:
        return 37;
    case EStateWindow::HomunInfo:
        return 113;
    case EStateWindow::HomunSkillList:
        return 114;
    case EStateWindow::MercInfo:
        return 125;
    case EStateWindow::MercSkillList:
        return 126;
    case EStateWindow::MailCompose:
        return kMailComposeWnd;
    case EStateWindow::ItemChange:
        return UIItemParamChangeDisplayWnd::kWindowId;
    // Listed without an id so that the omission is plain to see; both leave the switch and end at
    // -1.
    case EStateWindow::VendingGoods:
    case EStateWindow::SharedSkillList:
        break;
    }
    return -1;
}

// Handled apart by NotifyStateWindow, but only together with EStateWindow::EquipItemPanel. The
// same number sent for EStateWindow::Equipment goes to the window as an ordinary message.
constexpr int kUpdateEquipMsg = 60;

// Carries one change of the client state to the window that shows it. The enumerator becomes an
// id, the id an open window, and then the first match wins: the equipment set panel, a redraw, a
// new layout, or else a plain message. For example, an ordinary message for HomunInfo with value 5
// finds window 113 and arrives there as its first value, 5. The value is not used by the other
// three ways.
void NotifyStateWindow(EStateWindow which, int message, int value)
{
    const int windowId = StateWindowId(which);
    // The test keeps -1 away from the look-up while still letting id 0, the basic information
    // window, through.
    UIWindow* window = windowId >= 0 ? g_WindowMgr->GetWindow(windowId) : nullptr;
    if (!window) {
        // A change for a closed window is dropped and not kept for later, so a window made
        // afterwards gets nothing of it from here.
        return;
    }
    // The cast is null for other windows, which then skip the special case. The message and the
    // enumerator are tested as well, because the equipment window also gets ordinary messages
    // under the same id.
    auto* equipment = dynamic_cast<UIEquipWnd*>(window);
    if (equipment && message == kUpdateEquipMsg && which == EStateWindow::EquipItemPanel) {
        // The equipment sets changed: the set panel shows them again.
        equipment->RefreshSetPanel();
        // Without this return the panel's message would go on to SendMsg below as well.
        return;
    }
    // The invalidate and relayout values are codes for this function; they are turned into calls
    // here and do not reach the window's SendMsg.
    if (message == kStateWindowInvalidate) {
        window->InvalidateAll();
    } else if (message == kStateWindowRelayout) {
        // Only the basic information window answers a relayout; for another window the code is
        // used up without effect.
        if (auto* basicInfo = dynamic_cast<UIBasicInfoWnd*>(window)) {
            // The height is set to the value it already has: the size stays the same, and the call
            // is made for the layout work that goes with setting it.
            basicInfo->SetHeight(basicInfo->GetHeight());
        }
    } else {
        // The state's value travels as the first of the message's values and the others are 0.
        window->SendMsg(nullptr, message, value, 0, 0, 0);
    }
}

// Sends by window id, without the translation NotifyStateWindow does: a redraw or relayout code
// given here would arrive as an ordinary message. A closed window drops the message.
void SendStateWindowMsg(int windowId, int message, int value1)
{
    if (UIWindow* window = g_WindowMgr->GetWindow(windowId)) {
        window->SendMsg(nullptr, message, value1, 0, 0, 0);
    }
}

} // namespace

// The login step that starts a new run of the companion raise highlight.
constexpr const char* kCompanionHighlightStep = "companion raise highlight";

// Makes the manager and connects it, in an order that matters: the instance first, because the
// steps after it use g_WindowMgr; then the window classes, the manager's hooks and the hooks of
// the other parts; the login and game modes last, on a manager that is ready. False means that the
// instance could not be made. Whatever this function installs has its counterpart in
// DestroyWindowMgr, so a hook added here needs a line there.
bool CreateWindowMgr()
{
    if (!UIWindowMgr::CreateInstance()) {
        // Nothing has been installed yet at this point, so a failed creation leaves nothing to
        // undo.
        return false;
    }
    SetUIHost(g_WindowMgr);
    RegisterWindowClasses(*g_WindowMgr);
    // The step is added under a name, and DestroyWindowMgr removes it by the same constant. A
    // different text in either place would leave the step in the list.
    LoginHooks().onLoginInit.Add(kCompanionHighlightStep, &ResetCompanionRaiseHighlight);
    g_modeWindowLink = std::make_unique<CModeWindowLink>(*g_WindowMgr);
    g_modeWindowLink->Install();
    // Starts from the hooks the manager already holds, so that fields not assigned below keep
    // their values. The copy is taken after the mode link's Install for the same reason: an
    // earlier copy could overwrite what that call had set.
    SWindowMgrHooks hooks = g_WindowMgr->Hooks();
    // The language object is tested at the time of the call; while there is none, a key counts as
    // not held.
    hooks.isKeyHeld = [](int virtualKey) { return g_Language && g_Language->IsKeyHeld(virtualKey); };
    hooks.disconnect = [] { InstanceCQenConnection().Disconnect(); };
    // The group flag comes second in the hook and last in the method. All of these are ints, so a
    // wrong order would still compile. The two offsets are references, through which the method's
    // results go straight back to the caller.
    hooks.calcSnapOffset = [](UIWindow* window, int groupFlag, int& dx, int& dy) {
        g_WindowMgr->CalcSnapOffset(window, dx, dy, groupFlag);
    };
    // This hook and the next lead back to the manager itself, so that code holding just the hook
    // table can use the manager's snapping and hotkeys.
    hooks.updateSnapRect = [](UIWindow* window) { g_WindowMgr->UpdateSnapRect(window); };
    hooks.runHotkeyBehavior = [](int combination) { return g_WindowMgr->RunHotkeyBehavior(combination); };
    hooks.isReplayPlaying = [] { return g_ReplayPlaying; };
    // The replay hooks have a fixed answer for a missing replay manager: not recording, mode 0 and
    // option byte 0. Callers need no test of their own.
    hooks.isReplayRecording = [] { return g_ReplayMgr && g_ReplayMgr->IsRecording(); };
    hooks.replayMode = [] { return g_ReplayMgr ? g_ReplayMgr->GetMode() : 0; };
    hooks.replayOptionByte
        = [](int index) { return g_ReplayMgr ? g_ReplayMgr->GetRecordOption(index) : std::uint8_t { 0 }; };
    // Made through a hook and not through the class table, so this window has no registration
    // above. The e-mail address window below is handled in the same way.
    hooks.makeMiniPartyWnd = []() -> UIWindow* { return new UIMiniPartyWnd(); };
    hooks.makeBrowser = &MakeGameBrowser;
    // The answer is whether the manager object exists at the time of the call, so it changes when
    // that manager is made or destroyed.
    hooks.hasSocialNetwork = [] { return g_ConnectSnsMgr != nullptr; };
    hooks.makeEmailAddressWnd = []() -> UIWindow* { return new UIEmailAddressWnd(); };
    // Takes the way round through the client state and does not call the window directly, so that
    // the state decides what the refresh involves.
    hooks.refreshPartyWindow = [] { g_clientState.RefreshMessengerGroupWnd(); };
    hooks.recordEditTexts = [](UIWindow* window) { window->RecordEditTexts(); };
    hooks.recordItemDrop = &UIItemBaseWnd::WriteItemMove;
    hooks.recordReplayEvent = [](std::span<const std::uint8_t> event, char stampKind) {
        // Without a replay manager the event is dropped; the caller is not told.
        if (g_ReplayMgr) {
            g_ReplayMgr->RecordPacket(event, stampKind);
        }
    };
    // The assignments above changed a local copy and take effect here. The copy has been moved
    // from, so it must not be used after this line.
    g_WindowMgr->SetHooks(std::move(hooks));
    // A language type of 2 sets the flag, other values clear it. The tip of the day reads the flag
    // through the switch installed on the next line, so both follow this one comparison.
    g_WindowMgr->SetLanguageFlag(GetClientInfo().languageType == 2);
    // This callback tests the manager before using it, so a tip asked for without a manager gets
    // false.
    g_TipOfTheDay.SetLanguageSwitch([] { return g_WindowMgr && g_WindowMgr->IsLanguageFlagSet(); });
    // The input object is built on the manager and has to exist before the next line passes its
    // pointer on. Ownership stays with g_windowMgrInput; SetWindowInput is given a plain pointer.
    g_windowMgrInput = std::make_unique<CWindowMgrInput>(*g_WindowMgr);
    SetWindowInput(g_windowMgrInput.get());
    // Windows send their packets through this function and so need not know the connection. The
    // connection is fetched for each packet and not kept.
    SetWindowPacketSender([](std::span<const std::uint8_t> packet) { InstanceCQenConnection().Send(packet); });
    // Unpacks the box description into the manager's arguments and returns the manager's answer,
    // so the window that asked learns what was chosen. The text comes before the kind, and the
    // title follows the two fixed values.
    SetWindowMsgBoxHook([](const SWindowMsgBox& box) {
        return g_WindowMgr->ShowMsgBox(
            box.text, box.kind, box.defaultYes, false, 0, box.title, box.width, box.height, 0);
    });
    // Copied, changed and stored again at the end of the block. Client state hooks installed by
    // other code, such as the skin name hooks, would be lost if a fresh table were stored.
    SClientStateHooks stateHooks = ClientStateHooks();
    stateHooks.setChatText = [](std::string_view text) { g_WindowMgr->SetChatText(text); };
    stateHooks.makeWindow = [](int windowId) { g_WindowMgr->MakeWindow(windowId); };
    stateHooks.deleteWindow = [](int windowId) { g_WindowMgr->DeleteWindow(windowId); };
    // The hook has room for a message and a text; the manager's three further values are filled
    // with 0.
    stateHooks.sendWindowMgrTextMsg
        = [](int message, std::string_view text) { g_WindowMgr->SendMsg(message, text, 0, 0, 0); };
    stateHooks.sendWindowMsg = &SendStateWindowMsg;
    stateHooks.notifyWindow = &NotifyStateWindow;
    // Narrower than the hook's name: the item windows are refreshed, not the whole screen.
    stateHooks.redrawAll = [] { g_WindowMgr->RefreshItemWnds(); };
    stateHooks.refreshShortcutWnds = [] { g_WindowMgr->RefreshShortcutWnds(); };
    stateHooks.hasChatWnd = [] { return g_WindowMgr->GetWindow(UINewChatWnd::kWindowId) != nullptr; };
    stateHooks.sendChatWndTextMsg = [](int message, std::string_view text) {
        if (UIWindow* chat = g_WindowMgr->GetWindow(UINewChatWnd::kWindowId)) {
            // A string_view need not end in a zero, but the message carries a bare character
            // pointer, so a terminated copy is made. The copy dies at the end of this block: the
            // pointer is good during SendMsg, and a receiver that wants the text later has to copy
            // it.
            const std::string terminated(text);
            chat->SendMsg(nullptr, message, reinterpret_cast<std::intptr_t>(terminated.c_str()), 0, 0, 0);
        }
    };
    stateHooks.addChatLine = [](std::string_view text, int kind, std::uint32_t color) {
        // Colour and kind change places here: the hook takes the kind before the colour, the
        // manager's message takes the colour first. Both are numbers, so a mix-up would compile
        // and show the line in a wrong colour.
        g_WindowMgr->SendMsg(kChatLineMsg, text, color, kind, 0);
    };
    // A cast of null is null, so the closed window needs no test of its own.
    stateHooks.partyBookingListWindow
        = [] { return dynamic_cast<IPartyBookingListWindow*>(g_WindowMgr->GetWindow(kPartyBookingListWnd)); };
    stateHooks.basicInfoWndOpen = [] { return g_WindowMgr->GetWindow(UIBasicInfoWnd::kWindowId) != nullptr; };
    // Wrapped in a lambda because this hook takes no id; the helper skips a closed window.
    stateHooks.invalidateBasicInfoWnd = [] { InvalidateOpenWindow(UIBasicInfoWnd::kWindowId); };
    stateHooks.invalidateWindow = &InvalidateOpenWindow;
    stateHooks.rebuildMemberWindows = [] { g_WindowMgr->RebuildMiniPartyWnds(); };
    // The answer of the box is not returned, unlike in the windows' own message box hook above, so
    // this one suits notices and not questions.
    stateHooks.showMsgBox = [](std::string_view text, std::string_view caption, int width, int height) {
        g_WindowMgr->ShowMsgBox(text, 0, caption, width, height);
    };
    // Until this call the client state still works with the hooks it had before.
    SetClientStateHooks(stateHooks);
    SScheduleHooks scheduleHooks = ScheduleHooks();
    // Uses the same message as the client state's addChatLine, with the kind fixed at 0.
    scheduleHooks.addChatLine
        = [](std::string_view text, std::uint32_t colour) { g_WindowMgr->SendMsg(kChatLineMsg, text, colour, 0, 0); };
    SetScheduleHooks(scheduleHooks);
    SGameDataHooks dataHooks = GameDataHooks();
    dataHooks.invalidateQuestDisplay = [] {
        if (UIWindow* display = g_WindowMgr->GetWindow(UIQuestDisplay::kWindowId)) {
            display->Invalidate();
        }
    };
    // Differs from the client state's hook of the same name in two ways: it passes four values and
    // it reports back. True means that the window was open and was sent the message, not that it
    // acted on it; false lets the caller deal with a closed window.
    dataHooks.sendWindowMsg
        = [](int windowId, int message, std::intptr_t v1, std::intptr_t v2, std::intptr_t v3, std::intptr_t v4) {
              UIWindow* window = g_WindowMgr->GetWindow(windowId);
              if (window) {
                  window->SendMsg(nullptr, message, v1, v2, v3, v4);
              }
              return window != nullptr;
          };
    // Answers false while the basic information window is closed, and the caller then keeps its
    // own text.
    dataHooks.shortenForBasicInfo = &ShortenForBasicInfo;
    SetGameDataHooks(dataHooks);
    SetGuildWindowHooks(true);
    // The modes are installed last because they are handed the manager, which by now has its
    // classes, hooks and input. DestroyWindowMgr removes them in the opposite order.
    InstallLoginMode(*g_WindowMgr);
    InstallGameMode(*g_WindowMgr);
    return true;
}

// Undoes CreateWindowMgr. The modes and the hooks go first, while the manager still exists, then
// the helper objects built on it and finally the instance. With the instance destroyed earlier, a
// hook called in between would use a manager that is gone.
void DestroyWindowMgr()
{
    LoginHooks().onLoginInit.Remove(kCompanionHighlightStep);
    // The game mode was installed after the login mode and so is removed before it.
    UninstallGameMode();
    UninstallLoginMode();
    SetGuildWindowHooks(false);
    // Empties the fields that CreateWindowMgr filled and stores the copy. Assigning a fresh table
    // would be shorter but would also drop hooks that belong to other parts of the program.
    SClientStateHooks stateHooks = ClientStateHooks();
    stateHooks.setChatText = nullptr;
    stateHooks.makeWindow = nullptr;
    stateHooks.deleteWindow = nullptr;
    stateHooks.sendWindowMgrTextMsg = nullptr;
    stateHooks.sendWindowMsg = nullptr;
    stateHooks.notifyWindow = nullptr;
    stateHooks.redrawAll = nullptr;
    stateHooks.refreshShortcutWnds = nullptr;
    stateHooks.hasChatWnd = nullptr;
    stateHooks.sendChatWndTextMsg = nullptr;
    stateHooks.addChatLine = nullptr;
    stateHooks.partyBookingListWindow = nullptr;
    stateHooks.basicInfoWndOpen = nullptr;
    stateHooks.invalidateBasicInfoWnd = nullptr;
    stateHooks.invalidateWindow = nullptr;
    stateHooks.rebuildMemberWindows = nullptr;
    stateHooks.showMsgBox = nullptr;
    SetClientStateHooks(stateHooks);
    SScheduleHooks scheduleHooks = ScheduleHooks();
    // Schedule lines find no hook from here on; the other schedule hooks keep their values.
    scheduleHooks.addChatLine = nullptr;
    SetScheduleHooks(scheduleHooks);
    SGameDataHooks dataHooks = GameDataHooks();
    // These three are the game data hooks that lead to windows. Others in the same table, such as
    // the picture sizes and the map-name banner, do not depend on the manager and stay.
    dataHooks.invalidateQuestDisplay = nullptr;
    dataHooks.sendWindowMsg = nullptr;
    dataHooks.shortenForBasicInfo = nullptr;
    SetGameDataHooks(dataHooks);
    // The message box hook and the packet sender are single functions and not fields of a shared
    // table, so null alone clears them and no copy is needed.
    SetWindowMsgBoxHook(nullptr);
    SetWindowPacketSender(nullptr);
    // Set while the window classes were registered, not in CreateWindowMgr itself, so it is easily
    // overlooked when the two functions are compared.
    SetSwapEquipmentPanelMaker(nullptr);
    // Has to come before the reset of g_windowMgrInput below, or the stored pointer would point at
    // a freed object.
    SetWindowInput(nullptr);
    g_TipOfTheDay.SetLanguageSwitch(nullptr);
    // The input object and the mode link were both built on the manager, so they are destroyed
    // while it still exists, newest first.
    g_windowMgrInput.reset();
    g_modeWindowLink.reset();
    // Last, because the steps above still rely on the manager.
    UIWindowMgr::DestroyInstance();
}
