/*
 * Joins the route guide to the rest of the program in both directions. Outwards, the hooks let the
 * guide open, redraw and fill its window, mark the world map, print chat lines, show boxes, send
 * packets and record replay events. Inwards, the link service passes the requests of link controls
 * to g_NavigationMgr. The hooks find their windows and managers afresh on each call, and do
 * nothing or answer false when the target is absent. InstallNavigation sets both sides and
 * UninstallNavigation clears both.
 */
#include "app/navigationsetup.h"

#include "appmode/modemgr.h"
#include "net/network.h"
#include "net/packetlengthtable.h"
#include "net/qenconnection.h"
#include "net/replaymgr.h"
#include "state/clientstatehooks.h"
#include "ui/manager/uiwindowmgr.h"
#include "ui/navigationservice.h"
#include "windows/content/uinavigationv4wnd.h"
#include "windows/hud/uivqmapwnd.h"
#include "world/navigationhooks.h"
#include "world/navigationmgr.h"

namespace {

constexpr int kNavigationWindow = 203;

// The link controls' requests, handed to the route guide.
class CNavigationLinkService final : public INavigationService {
public:
    void SetMapByName(std::string_view mapName, int x, int y) override
    {
        g_NavigationMgr.SetMapByName(mapName, x, y);
    }
    void SetDestination(std::string_view mapName, int kind, int optionBits, int flag, int x, int y, int entry) override
    {
        NaviRequest request;
        request.mapName = mapName;
        request.kind = kind;
        // Options and flag are narrowed to 8 bits, so just the low byte arrives: 257 becomes 1 and
        // 256 becomes 0.
        request.options = static_cast<std::uint8_t>(optionBits);
        request.quiet = static_cast<std::uint8_t>(flag);
        request.x = x;
        request.y = y;
        request.monsterNumber = entry;
        g_NavigationMgr.SetDestination(request);
    }
    void Search(std::string_view text, int kind, int flag) override
    {
        g_NavigationMgr.Search(text, kind, static_cast<std::uint8_t>(flag));
    }
};

// Static storage keeps the address valid for as long as the service stays registered.
CNavigationLinkService s_linkService;

UIWindow* NavigationWindow()
{
    return g_WindowMgr ? g_WindowMgr->GetWindow(kNavigationWindow) : nullptr;
}

UINavigationV4Wnd* NavigationV4Window()
{
    // The cast gives null for a missing window and for one of another class, so the hooks that
    // need this class skip both; the hooks that use NavigationWindow work with any class.
    return dynamic_cast<UINavigationV4Wnd*>(NavigationWindow());
}

UIVqMapWnd* WorldMapWindow()
{
    return g_WindowMgr ? dynamic_cast<UIVqMapWnd*>(g_WindowMgr->GetWindow(UIVqMapWnd::kWindowId)) : nullptr;
}

} // namespace

void InstallNavigation()
{
    SNavigationHooks hooks;
    hooks.hasGameMode = [] { return g_modeMgr.GetMode(CModeMgr::kGameMode) != nullptr; };
    hooks.isNaviWindowOpen = [] { return NavigationWindow() != nullptr; };
    hooks.makeNaviWindow = [] {
        if (g_WindowMgr) {
            g_WindowMgr->MakeWindow(kNavigationWindow);
        }
    };
    hooks.deleteNaviWindow = [] {
        if (g_WindowMgr) {
            g_WindowMgr->DeleteWindow(kNavigationWindow);
        }
    };
    hooks.bringNaviWindowToFront = [] {
        if (UIWindow* window = NavigationWindow()) {
            // A window found here means that g_WindowMgr was not null, so it needs no second test.
            g_WindowMgr->BringToFront(window);
        }
    };
    hooks.redrawNaviWindow = [] {
        if (UIWindow* window = NavigationWindow()) {
            window->Invalidate();
        }
    };
    hooks.layoutNaviWindow = [] {
        if (UINavigationV4Wnd* window = NavigationV4Window()) {
            window->ApplyLayoutMode();
        }
    };
    hooks.showNaviWindowAgain = [] {
        if (UINavigationV4Wnd* window = NavigationV4Window()) {
            window->SetAlpha(255);
            window->StartFade(255);
            window->ApplyLayoutMode();
        }
    };
    hooks.refillNaviResultList = [] {
        if (UINavigationV4Wnd* window = NavigationV4Window()) {
            window->FillSearchResultList();
        }
    };
    hooks.notifyNaviSearch = [] {
        if (UIWindow* window = NavigationWindow()) {
            window->SendMsg(nullptr, 6, UINavigationV4Wnd::kMaximizeId, 0, 0, 0);
        }
    };
    hooks.markWorldMapDestination = [] {
        if (UIVqMapWnd* map = WorldMapWindow()) {
            // Redoes all three kinds of mark, while markWorldMapRouteMaps below refreshes just the
            // route.
            map->MarkNaviDestination();
            map->MarkNaviRouteMaps();
            map->MarkNaviSearchMaps();
        }
    };
    hooks.markWorldMapRouteMaps = [] {
        if (UIVqMapWnd* map = WorldMapWindow()) {
            map->MarkNaviRouteMaps();
        }
    };
    hooks.chatLine = [](std::string_view text, std::uint32_t color) {
        // The hook is fetched at each call and may be unset, in which case the line is dropped.
        if (const auto addChatLine = ClientStateHooks().addChatLine) {
            addChatLine(text, 1, color);
        }
    };
    hooks.messageBox = [](std::string_view text) {
        if (g_WindowMgr) {
            g_WindowMgr->ShowMsgBox(text, 0, "메시지", 280, 120);
        }
    };
    hooks.sendPacket = [](std::span<const std::uint8_t> packet) {
        CQenConnection& connection = InstanceCQenConnection();
        // Without a connection the packet is dropped; it is not kept for later.
        if (connection.IsConnected()) {
            connection.Send(packet);
        }
    };
    hooks.isRecording = [] { return g_ReplayMgr && g_ReplayMgr->IsRecording(); };
    // A request is written without a frame or time of its own: playback takes it up as soon as
    // it reads up to it, as it does the navigation windows' records.
    hooks.recordEvent = [](std::span<const std::uint8_t> event) {
        if (g_ReplayMgr) {
            g_ReplayMgr->RecordPacket(event, CReplayMgr::kStampNone);
        }
    };
    hooks.packetLength = [](int packetId) {
        const SPacketInfo info = CPacketLengthTable::GetInfo(packetId);
        // Kind 1 alone passes the table's length on: kind 1 with length 6 gives 6, and another
        // kind gives -1 whatever its length.
        return info.kind == 1 ? info.length : -1;
    };
    SetNavigationHooks(std::move(hooks));
    SetNavigationService(&s_linkService);
}

void UninstallNavigation()
{
    // The link controls lose the service first, so none of their requests can reach the guide
    // through it once the hooks are empty.
    SetNavigationService(nullptr);
    SetNavigationHooks({});
}
