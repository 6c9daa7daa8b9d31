// The navigation windows as the player uses them on the sample field: a search of the sample
// scripts' navigation maps, a result picked, the guide to the hall started (its route list and
// the compact form), a map shared on the map view, the road-icon styles, and the private
// airplane's payment window for the chosen map.
#include "galleryscenes_f8.h"

#include "appmode/gamemodeview.h"
#include "gamedata/msgstringtable.h"
#include "gamedata/privateairplanemgr.h"
#include "ui/manager/uiwindowmgr.h"
#include "ui/text/uibitmapeditctrl.h"
#include "ui/window/uiwindow.h"
#include "windows/content/uilistbox_navisearch.h"
#include "windows/content/uinavigationroadiconwnd.h"
#include "windows/content/uinavigationv4wnd.h"
#include "windows/content/uiprivateairplanewnd.h"
#include "world/navigationmgr.h"

#include <cstdint>
#include <string>
#include <vector>

namespace f8 {
namespace {

constexpr int kNaviWnd = UINavigationV4Wnd::kWindowId;
constexpr int kRouteWnd = 314;
constexpr int kRoadIconWnd = 306;
// The lines of the result list: the sample hall, then the field where the player stands.
constexpr int kHallResultRow = 0;
constexpr int kFieldResultRow = 1;

// The navigation window as the player opens it; the manager forgets the search, the route and
// the guide after the picture, as the window's close does.
UINavigationV4Wnd* OpenNavigation(CGalleryStage& stage)
{
    AfterPicture(stage, [] {
        g_NavigationMgr.SetWindowCompact(false);
        g_NavigationMgr.Reset(true);
    });
    return dynamic_cast<UINavigationV4Wnd*>(stage.MakeWindow(kNaviWnd));
}

// The player types a word into the search edit and presses the search button.
UINavigationV4Wnd* SearchFor(CGalleryStage& stage, const char* text)
{
    UINavigationV4Wnd* navi = OpenNavigation(stage);
    if (navi) {
        navi->GetSearchEdit()->SetText(text);
        navi->SendMsg(nullptr, 6, UINavigationV4Wnd::kSearchId, 0, 0, 0);
    }
    return navi;
}

// ... and clicks a line of the result list (16 pixels a line).
UINavigationV4Wnd* PickResult(CGalleryStage& stage, int row)
{
    UINavigationV4Wnd* navi = SearchFor(stage, "sample");
    if (navi) {
        navi->GetResultList()->OnLBtnDown(20, 16 * row + 8);
    }
    return navi;
}

// ... and starts the guide to it.
UINavigationV4Wnd* GuideTo(CGalleryStage& stage, int row)
{
    UINavigationV4Wnd* navi = PickResult(stage, row);
    if (navi) {
        navi->SendMsg(nullptr, 6, UINavigationV4Wnd::kFindId, 0, 0, 0);
    }
    return navi;
}

UIWindow* Navigation(UINavigationV4Wnd* navi, std::string& why)
{
    if (!navi) {
        why = "the navigation window was not made";
    }
    return navi;
}

// The private airplane's window as the airplane button opens it, without its modal run (which
// would hold the gallery's frames): made, placed and told its notice the same way.
UIWindow* OpenAirplane(std::string& why)
{
    auto* window = new UIPrivateAirplaneWnd;
    window->Create(UIPrivateAirplaneWnd::kWidth, UIPrivateAirplaneWnd::kHeight);
    window->Move((g_WindowMgr->GetScreenWidth() - UIPrivateAirplaneWnd::kWidth) / 2,
        (g_WindowMgr->GetScreenHeight() - UIPrivateAirplaneWnd::kHeight) / 2);
    if (!g_WindowMgr->AddWindow(window)) {
        UIWindow::Destroy(window);
        why = "the window manager took no private airplane window";
        return nullptr;
    }
    const IGameModeView* view = GetGameModeView();
    UIPrivateAirplaneWnd::SOpening opening;
    opening.worldName = view ? view->GetCurrentMapName() : std::string();
    opening.destinationMap = g_NavigationMgr.GetDestinationText();
    opening.destinationKind = g_NavigationMgr.GetDestinationKind();
    opening.actionState = view ? view->GetPlayerActionState() : -1;
    const UIPrivateAirplaneWnd::SOpeningNotice notice = UIPrivateAirplaneWnd::CheckOpening(opening, g_PrivateAirplaneMgr);
    if (notice.message != 0) {
        window->SendMsg(nullptr, UIPrivateAirplaneWnd::kNoticeMsg,
            reinterpret_cast<std::intptr_t>(GetMsgString(notice.message)), 0, 0, 0);
    }
    if (notice.disable) {
        window->SendMsg(nullptr, UIPrivateAirplaneWnd::kDisableMsg, 0, 0, 0, 0);
    }
    return window;
}

} // namespace

void AddNavigationScenes(std::vector<SGalleryScene>& scenes)
{
    Add(scenes, kNaviWnd, "search", [](CGalleryStage& stage, std::string& why) {
        return Navigation(SearchFor(stage, "sample"), why);
    });
    Add(scenes, kNaviWnd, "no-result", [](CGalleryStage& stage, std::string& why) {
        return Navigation(SearchFor(stage, "lighthouse"), why);
    });
    Add(scenes, kNaviWnd, "selected", [](CGalleryStage& stage, std::string& why) {
        return Navigation(PickResult(stage, kHallResultRow), why);
    });
    Add(scenes, kNaviWnd, "guide", [](CGalleryStage& stage, std::string& why) {
        return Navigation(GuideTo(stage, kHallResultRow), why);
    });
    // A map destination shared: the map view with its hint, where the player clicks a cell.
    Add(scenes, kNaviWnd, "map-view", [](CGalleryStage& stage, std::string& why) {
        UINavigationV4Wnd* navi = PickResult(stage, kHallResultRow);
        if (navi) {
            navi->SendMsg(nullptr, 6, UINavigationV4Wnd::kShareId, 0, 0, 0);
        }
        return Navigation(navi, why);
    });
    Add(scenes, kNaviWnd, "compact", [](CGalleryStage& stage, std::string& why) {
        UINavigationV4Wnd* navi = GuideTo(stage, kHallResultRow);
        if (navi) {
            navi->SendMsg(nullptr, 6, UINavigationV4Wnd::kMinimizeId, 0, 0, 0);
        }
        return Navigation(navi, why);
    });
    Add(scenes, kRouteWnd, "filled", [](CGalleryStage& stage, std::string& why) {
        if (UINavigationV4Wnd* navi = GuideTo(stage, kHallResultRow)) {
            navi->SendMsg(nullptr, 6, UINavigationV4Wnd::kRouteListId, 0, 0, 0);
        }
        return Opened(kRouteWnd, why);
    });
    Add(scenes, kRoadIconWnd, "beside-navigation", [](CGalleryStage& stage, std::string& why) {
        if (UINavigationV4Wnd* navi = OpenNavigation(stage)) {
            navi->SendMsg(nullptr, 6, UINavigationV4Wnd::kRoadIconId, 0, 0, 0);
        }
        return Opened(kRoadIconWnd, why);
    });
    // The sixth style clicked (second row, second cell).
    Add(scenes, kRoadIconWnd, "style-6", [](CGalleryStage& stage, std::string& why) -> UIWindow* {
        if (UINavigationV4Wnd* navi = OpenNavigation(stage)) {
            navi->SendMsg(nullptr, 6, UINavigationV4Wnd::kRoadIconId, 0, 0, 0);
        }
        UIWindow* icons = Opened(kRoadIconWnd, why);
        if (icons) {
            icons->OnLBtnUp(60, 75);
            AfterPicture(stage, [] { g_NavigationMgr.SetArrowSet(1); });
        }
        return icons;
    });
    Add(scenes, kNaviWnd, "airplane", [](CGalleryStage& stage, std::string& why) {
        PickResult(stage, kHallResultRow);
        return OpenAirplane(why);
    });
    Add(scenes, kNaviWnd, "airplane-same-map", [](CGalleryStage& stage, std::string& why) {
        PickResult(stage, kFieldResultRow);
        return OpenAirplane(why);
    });
}

} // namespace f8
