/*
 * Runs a modal dialog in which the player picks an item to pay for a flight to the navigation
 * destination. Open creates the window, gathers the game state for CheckOpening and passes its
 * verdict on as messages before the modal loop starts. OnCreate makes the item buttons from the
 * airplane manager's list, and a press comes back through SendMsg to RequestFlight, which asks the
 * navigation manager for the flight. m_notice holds the one text shown, whether from the opening
 * checks, a refused request or another sender.
 */
#include "windows/content/uiprivateairplanewnd.h"

#include "appmode/gamemodeview.h"
#include "gamedata/formatmsg.h"
#include "gamedata/iteminfo.h"
#include "gamedata/msgstringtable.h"
#include "gamedata/privateairplanemgr.h"
#include "ui/controls/uibasicbutton.h"
#include "ui/controls/uiimage.h"
#include "ui/manager/uiwindowmgr.h"
#include "world/navidestination.h"
#include "world/navigationmgr.h"

namespace {

constexpr int kAirplaneClosedResult = 171;
constexpr int kAirplaneTitleMsg = 3330;
constexpr int kAirplaneCostMsg = 3329;
constexpr int kNotStartableMsg = 3331;
constexpr int kNotEndableMsg = 3332;
constexpr int kSameMapMsg = 3353;
constexpr int kCannotActMsg = 3354;
constexpr int kNpcRandomCellMsg = 3387;
constexpr int kCannotActState = 3;
constexpr int kAirplaneButtonWidth = 192;
constexpr int kAirplaneButtonStep = 26;
constexpr int kNoticeWidth = 164;
constexpr int kNoticeLineHeight = 12;
constexpr std::uint32_t kNoticeColor = 0x3512B5;
constexpr std::string_view kMapSuffix = ".gat";

} // namespace

std::string UIPrivateAirplaneWnd::StartMapName(std::string_view worldName)
{
    // Without ".rsw" find returns npos, which substr takes as the whole name. "field.rsw" becomes
    // "field.gat", and an empty name becomes ".gat".
    return std::string(worldName.substr(0, worldName.find(".rsw"))) + std::string(kMapSuffix);
}

UIPrivateAirplaneWnd::SOpeningNotice UIPrivateAirplaneWnd::CheckOpening(
    const SOpening& opening, const CPrivateAirplaneMgr* airplane)
{
    SOpeningNotice notice;
    if (opening.destinationKind == NaviDestination::kNpc) {
        // This notice alone leaves the buttons enabled; any failing check below replaces it.
        notice.message = kNpcRandomCellMsg;
    }
    const auto fail = [&notice](int message) {
        notice.message = message;
        notice.disable = true;
    };
    const std::string start = StartMapName(opening.worldName);
    const std::string destination = opening.destinationMap + std::string(kMapSuffix);
    // The suffix is added to both names before the lookups and the comparison below, so all of
    // them work on the ".gat" form.
    if (!airplane || !airplane->IsStartableMap(start)) {
        fail(kNotStartableMsg);
    }
    if (!airplane || !airplane->IsEndableMap(destination)) {
        fail(kNotEndableMsg);
    }
    if (start == destination) {
        fail(kSameMapMsg);
    }
    // Being last, this check wins: with the same map and state 3 both failing, the notice is 3354
    // rather than 3353.
    if (opening.actionState == kCannotActState) {
        fail(kCannotActMsg);
    }
    return notice;
}

int UIPrivateAirplaneWnd::Open(UIWindowMgr& windows)
{
    auto* window = new UIPrivateAirplaneWnd;
    window->Create(kWidth, kHeight);
    // The cast drops half pixels: on a screen 1024 wide, (1024 - 208) * 0.5 puts the window at x
    // 408.
    window->Move(int((windows.GetScreenWidth() - kWidth) * 0.5), int((windows.GetScreenHeight() - kHeight) * 0.5));
    if (!windows.AddWindow(window)) {
        // The manager did not take the window, so it is destroyed here.
        UIWindow::Destroy(window);
        return UIWindowMgr::kAnswerClosed;
    }
    const IGameModeView* view = GetGameModeView();
    SOpening opening;
    opening.worldName = view ? view->GetCurrentMapName() : std::string();
    opening.destinationMap = g_NavigationMgr.GetDestinationText();
    opening.destinationKind = g_NavigationMgr.GetDestinationKind();
    opening.actionState = view ? view->GetPlayerActionState() : -1;
    const SOpeningNotice notice = CheckOpening(opening, g_PrivateAirplaneMgr);
    // Notice and disabling must be sent before RunModalWindow, which returns only once the dialog
    // has been answered.
    if (notice.message != 0) {
        window->SendMsg(nullptr, kNoticeMsg, reinterpret_cast<std::intptr_t>(GetMsgString(notice.message)), 0, 0, 0);
    }
    if (notice.disable) {
        window->SendMsg(nullptr, kDisableMsg, 0, 0, 0, 0);
    }
    windows.SetPrivateAirplaneWnd(window);
    // No hotkey acts behind the dialog while its loop runs the game's frames.
    windows.SetNavigationModal(true);
    const int answer = windows.RunModalWindow(window);
    windows.SetNavigationModal(false);
    return answer;
}

void UIPrivateAirplaneWnd::OnCreate(int, int)
{
    MakeBaseButton();
    MakeCloseButton("", 0);
    if (!g_PrivateAirplaneMgr) {
        return;
    }
    for (int i = 0; i < g_PrivateAirplaneMgr->GetNeedItemCount(); ++i) {
        const int itemId = g_PrivateAirplaneMgr->GetNeedItem(i);
        SItemInfo item;
        item.SetItemId(itemId);
        const std::string name = item.GetBaseName();
        // An item without a name gets no button, but its row stays empty because the position
        // below follows i, not the number of buttons made.
        if (name.empty()) {
            continue;
        }
        auto* button = new UIBasicButton;
        button->Create(kAirplaneButtonWidth, 20);
        const std::string caption = FormatMsg(kAirplaneCostMsg, name);
        button->SetText(kAirplaneButtonWidth, caption.c_str());
        // Rows are 26 pixels apart, starting at y 26: the second item sits at 52.
        button->Move(8, kAirplaneButtonStep + kAirplaneButtonStep * i);
        button->SetId(kItemButtonId);
        // The item id travels with the button and arrives as the second value of message 6, where
        // SendMsg hands it to RequestFlight.
        button->SetValue(itemId);
        AddChild(button);
        m_itemButtons.push_back(button);
    }
}

void UIPrivateAirplaneWnd::OnDraw()
{
    DrawBitmap(0, 0, GetUIBitmap("유저인터페이스\\private_airplane\\bg_pay.bmp"), false);
    const char* title = GetMsgString(kAirplaneTitleMsg);
    // The white copy is drawn first so that the black one, a pixel up and left, lies over it.
    TextOut(19, 4, title, 0, 0, 12, 0xFFFFFF);
    TextOut(18, 3, title, 0, 0, 12, 0);
    if (m_notice.empty()) {
        return;
    }
    DrawBitmap(7, 86, GetUIBitmap("유저인터페이스\\private_airplane\\ico_notic.bmp"), true);
    std::vector<std::string> lines;
    std::vector<bool> lineEnds;
    WrapTextLines(m_notice, lines, lineEnds, kNoticeWidth);
    const int count = int(lines.size());
    for (int i = 0; i < count; ++i) {
        // Centres the lines in a band 32 pixels high from y 78. One line lands at 88, two at 82
        // and 94; three need 36 pixels and start at 76, above the band.
        const int y = 78 + (32 - kNoticeLineHeight * count) / 2 + kNoticeLineHeight * i;
        TextOut(26, y, lines[std::size_t(i)], 0, 0, 12, kNoticeColor);
    }
}

std::intptr_t UIPrivateAirplaneWnd::SendMsg(UIWindow* sender, int message, std::intptr_t value1,
    std::intptr_t value2, std::intptr_t value3, std::intptr_t value4)
{
    switch (message) {
    case 6:
        if (value1 == kCloseButtonId && g_WindowMgr) {
            g_WindowMgr->EndModalFor(GetSerial(), kAirplaneClosedResult);
        } else if (value1 == kItemButtonId) {
            RequestFlight(int(value2));
        }
        break;
    case kDisableMsg:
        for (UIBasicButton* button : m_itemButtons) {
            button->SetGreyed(true);
            button->Invalidate();
        }
        Invalidate();
        break;
    case kNoticeMsg:
        // The text is copied, so the sender's buffer need only last for the call. A null pointer
        // empties the notice, and OnDraw then leaves out the icon as well.
        m_notice = value1 != 0 ? reinterpret_cast<const char*>(value1) : "";
        Invalidate();
        break;
    default:
        break;
    }
    return UIFrameWnd::SendMsg(sender, message, value1, value2, value3, value4);
}

void UIPrivateAirplaneWnd::RequestFlight(int itemId)
{
    // The request's map field holds 15 bytes and the terminator: a longer name would be cut
    // and ask for another map, so it is refused as a map the airplane cannot reach.
    const std::string destination = g_NavigationMgr.GetDestinationText() + std::string(kMapSuffix);
    // The suffix counts: a name of 11 bytes makes 15 and passes, one of 12 makes 16 and is
    // refused.
    if (destination.size() >= kMapFieldBytes) {
        SendMsg(nullptr, kNoticeMsg, reinterpret_cast<std::intptr_t>(GetMsgString(kNotEndableMsg)), 0, 0, 0);
        return;
    }
    // Nothing here ends the modal run, so the dialog stays open after the request.
    g_NavigationMgr.RequestMapService(destination, itemId);
}
