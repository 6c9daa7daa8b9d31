/*
 * Carries the game mode's calls to the window manager and the map server connection. Many methods
 * pass straight through; the others adapt what the two sides expect: bool against int, a window
 * pointer against its id or serial, a text view against a C string. Windows are looked up again
 * for each call instead of being kept here, so one that has gone in the meantime is met as null
 * and the call does nothing or gives 0. Windows made here are held by a unique_ptr until the
 * manager accepts them, and are known to the mode by serial afterwards.
 */
#include "mode/game/gamemodewindows.h"

#include "3dlib/renderer.h"
#include "net/qenconnection.h"
#include "ui/controls/uinameballoontext.h"
#include "ui/controls/uitransballoontext.h"
#include "ui/controls/uiverticalnameballoontext.h"
#include "ui/manager/chatwindow.h"
#include "ui/manager/uimessagebox.h"
#include "ui/manager/uiwindowmgr.h"
#include "ui/manager/waitwindow.h"
#include "ui/manager/windowids.h"
#include "ui/uimetrics.h"
#include "ui/window/uiwindow.h"

#include <memory>

namespace {

// The two panes take the same SendMsg call with text, colour and kind; the message number alone
// picks the pane.
constexpr int kChatLineMsg = 1;
constexpr int kSecondChatLineMsg = 19;
constexpr int kWaitWindowId = 6;
constexpr int kNoticeBalloonBytesPerLine = 72;
constexpr int kNoticeBalloonY = 51;
constexpr int kNoticeBalloonSide = 8;

} // namespace

CGameModeWindows::CGameModeWindows(UIWindowMgr& windows, CQenConnection& connection)
    : m_windows(windows)
    , m_connection(connection)
{
}

bool CGameModeWindows::MakeWindow(int windowId)
{
    // The pointer is reduced to a yes or no, as the window stays with the manager; the mode
    // reaches it again by its id.
    return m_windows.MakeWindow(windowId) != nullptr;
}

void CGameModeWindows::OpenWaitWindow(std::string_view text)
{
    // The two values go with the text as the map change gives them; the window ignores them.
    constexpr int kWaitMsgKind = 16;
    constexpr int kWaitMsgFlag = 1;
    // A dynamic_cast of null gives null, so a window that could not be made and one of another
    // type both end here without a text being set.
    if (auto* wait = dynamic_cast<IWaitWindow*>(m_windows.MakeWindow(kWaitWindowId))) {
        wait->SetMsg(text, kWaitMsgKind, kWaitMsgFlag);
    }
}

bool CGameModeWindows::HasWindow(int windowId)
{
    return m_windows.GetWindow(windowId) != nullptr;
}

void CGameModeWindows::ShowWindow(int windowId, bool shown)
{
    // The manager gets the first try. When it reports false, the shown flag is set on the window
    // itself, and an id without a window is ignored.
    if (!m_windows.ShowWindow(windowId, shown ? 1 : 0)) {
        if (UIWindow* window = m_windows.GetWindow(windowId)) {
            window->SetShow(shown ? 1 : 0);
        }
    }
}

void CGameModeWindows::SetShownById(int windowId, bool shown)
{
    m_windows.SetShownById(windowId, shown ? 1 : 0);
}

bool CGameModeWindows::IsWindowShown(int windowId)
{
    const UIWindow* window = m_windows.GetWindow(windowId);
    // A missing window counts as hidden; HasWindow tells the two cases apart.
    return window && window->IsShown();
}

void CGameModeWindows::MoveWindow(int windowId, int x, int y)
{
    if (UIWindow* window = m_windows.GetWindow(windowId)) {
        window->Move(x, y);
    }
}

void CGameModeWindows::PostDeleteBySerial(std::uint32_t serial)
{
    // The serial is resolved first because PostDelete takes a pointer; an unknown serial finds
    // nothing and queues nothing.
    if (UIWindow* window = m_windows.FindWindowBySerial(serial)) {
        m_windows.PostDelete(window);
    }
}

void CGameModeWindows::NotifyListedWnds(int aid, std::intptr_t hp, std::intptr_t maxHp)
{
    m_windows.NotifyListedWnds(aid, hp, maxHp);
}

void CGameModeWindows::MoveDragWindow(int mouseX, int mouseY)
{
    const UIWindow* dragged = m_windows.GetDragMiniPartyWnd();
    // The null test has to come first, since IsShown is called through the pointer. The window
    // stays put unless all three conditions hold.
    if (dragged && dragged->IsShown() && m_windows.IsMiniPartyDragging()) {
        m_windows.MoveDragMiniPartyWnd(mouseX, mouseY);
    }
}

std::intptr_t CGameModeWindows::SendWindowMsg(
    int windowId, int message, std::intptr_t value1, std::intptr_t value2, std::intptr_t value3, std::intptr_t value4)
{
    UIWindow* window = m_windows.GetWindow(windowId);
    // A window may itself answer 0, so a caller that must know whether the window exists has to
    // ask HasWindow.
    return window ? window->SendMsg(nullptr, message, value1, value2, value3, value4) : 0;
}

void CGameModeWindows::SendManagerMsg(int message, std::intptr_t value1)
{
    // The value travels in the argument where chat lines carry their kind; text and colour stay
    // empty and 0.
    m_windows.SendMsg(message, {}, 0, value1, 0);
}

std::string CGameModeWindows::GetChatText()
{
    return m_windows.GetChatText();
}

void CGameModeWindows::SetChatText(std::string_view text)
{
    m_windows.SetChatText(text);
}

void CGameModeWindows::AddChatLine(std::string_view text, std::uint32_t color)
{
    m_windows.SendMsg(kChatLineMsg, text, color, 0, 0);
}

void CGameModeWindows::AddChatLineOfKind(std::string_view text, std::uint32_t color, int kind)
{
    m_windows.SendMsg(kChatLineMsg, text, color, kind, 0);
}

void CGameModeWindows::ResetMapWindows()
{
    // The chat window survives this call, which is why hiding it during a map load is a separate
    // step, HideChatWindow.
    m_windows.RemoveWindowsKeepChat();
    m_windows.SetWallpaper(nullptr);
}

void CGameModeWindows::HideChatWindow()
{
    m_windows.HideChatWnd();
}

bool CGameModeWindows::IsModalOpen()
{
    return m_windows.IsModalOpen();
}

int CGameModeWindows::ShowMsgBox(std::string_view text, std::string_view title, int width, int height)
{
    // The 0 stands where ShowYesNoBox passes its box kind.
    return m_windows.ShowMsgBox(text, 0, title, width, height);
}

int CGameModeWindows::ShowReplacingMsgBox(std::string_view text, std::string_view title, int width, int height)
{
    return m_windows.ShowMsgBox(text, 0, true, true, 0, title, width, height, 0);
}

int CGameModeWindows::ShowYesNoBox(std::string_view text, std::string_view title, int width, int height)
{
    return m_windows.ShowMsgBox(text, UIMessageBox::kKindYesNo, title, width, height);
}

void CGameModeWindows::SetModalResult(int result)
{
    m_windows.SetModalResult(result);
}

void CGameModeWindows::DeleteWindow(int windowId)
{
    m_windows.DeleteWindow(windowId);
}

// Reuses the balloon of the serial or makes one, fills it, then places it. The x is the middle of
// the screen less half the balloon: on a screen 1024 wide with a 640 layout and a balloon 200
// wide, 192 + 320 - 100 = 412.
std::uint32_t CGameModeWindows::ShowNoticeBalloon(
    std::uint32_t serial, std::string_view text, std::string_view secondLine, std::uint32_t color, int fontSize)
{
    // Serial 0 skips the lookup. A serial that now belongs to another kind of window fails the
    // cast and leads to a new balloon as well.
    auto* balloon = dynamic_cast<UITransBalloonText*>(serial != 0 ? m_windows.FindWindowBySerial(serial) : nullptr);
    if (!balloon) {
        auto made = std::make_unique<UITransBalloonText>();
        made->Create(kNoticeBalloonSide, kNoticeBalloonSide);
        // AddWindowFront is also what AddMadeWindow uses for underAll, so the notice lies at the
        // bottom of the drawing order. On refusal the unique_ptr still owns the balloon and
        // deletes it on return.
        if (!m_windows.AddWindowFront(made.get())) {
            return 0;
        }
        balloon = made.release(); // the window manager owns it now
    }
    balloon->SetText(text, kNoticeBalloonBytesPerLine);
    if (!secondLine.empty()) {
        balloon->AddStringItem(secondLine, 0);
    }
    if (fontSize != 0) {
        balloon->SetFontSize(fontSize);
    }
    // Without a renderer the layout width stands in for the screen, which makes the side margin
    // below 0.
    const int screenWidth = g_Renderer ? g_Renderer->Width() : kLayoutWidth;
    // The width is read only now, after text, second line and font size are set; measured earlier,
    // it could miss their effect and put the balloon off centre.
    balloon->Move((screenWidth - kLayoutWidth) / 2 + kLayoutWidth / 2 - balloon->GetWidth() / 2, kNoticeBalloonY);
    balloon->SetTextColor(color);
    return balloon->GetSerial();
}

int CGameModeWindows::OnProcess()
{
    return m_windows.OnProcess();
}

void CGameModeWindows::ProcessWindows()
{
    m_windows.ProcessWindows();
}

void CGameModeWindows::OnSecondTick()
{
    m_windows.FlushRedrawList();
}

void CGameModeWindows::CenterWallpaper()
{
    m_windows.CenterWallpaper();
}

void CGameModeWindows::RenderWallpaper()
{
    m_windows.RenderWallpaper();
}

void CGameModeWindows::InvalidateAll()
{
    m_windows.InvalidateAll();
}

void CGameModeWindows::SaveShortcutBar()
{
    m_windows.SaveShortcutItems();
}

void CGameModeWindows::ResetWindowOptions()
{
    m_windows.ResetWindowOptions();
}

void CGameModeWindows::SendPacket(std::span<const std::uint8_t> packet)
{
    m_connection.Send(packet);
}

void CGameModeWindows::ClearHeldSends()
{
    m_connection.ClearHeldQueue();
}

void CGameModeWindows::AddSecondChatLine(std::string_view text, std::uint32_t color)
{
    m_windows.SendMsg(kSecondChatLineMsg, text, color, 0, 0);
}

UIWindow* CGameModeWindows::GetWindow(int windowId)
{
    return m_windows.GetWindow(windowId);
}

UIWindow* CGameModeWindows::GetPrivateAirplaneWnd()
{
    return m_windows.GetPrivateAirplaneWnd();
}

bool CGameModeWindows::EndModalFor(std::uint32_t serial, int result)
{
    return m_windows.EndModalFor(serial, result);
}

// Ownership passes only on success: the manager is given the bare pointer while the unique_ptr
// still holds the window, so a refusal deletes it on return. An empty pointer gives 0 too.
std::uint32_t CGameModeWindows::AddMadeWindow(std::unique_ptr<UIWindow> window, bool underAll)
{
    UIWindow* made = window.get();
    // AddWindowFront is the call for the bottom of the drawing order, AddWindow the one for the
    // top.
    if (!made || !(underAll ? m_windows.AddWindowFront(made) : m_windows.AddWindow(made))) {
        return 0;
    }
    // Let go only after the manager has accepted; without this the window would be deleted while
    // the manager still lists it. The bare pointer stays good for reading the serial.
    window.release();
    return made->GetSerial();
}

bool CGameModeWindows::DropOnWindow(int x, int y, SItemDragRecord& drag)
{
    return m_windows.DropOnWindow(x, y, &drag);
}

bool CGameModeWindows::DropOnWindowById(int windowId, int x, int y, SItemDragRecord& drag)
{
    return m_windows.DropOnWindowById(windowId, x, y, &drag);
}

UIWindow* CGameModeWindows::FindWindowBySerial(std::uint32_t serial)
{
    // Serial 0 means no window throughout this interface, so it is answered without a search.
    return serial != 0 ? m_windows.FindWindowBySerial(serial) : nullptr;
}

bool CGameModeWindows::IsWorldInputBlocked()
{
    return m_windows.GetCapture() != nullptr || m_windows.IsModalOpen();
}

void CGameModeWindows::ClearFocusEdit()
{
    m_windows.SetFocusEdit(nullptr);
}

void CGameModeWindows::PressNaviButton()
{
    m_windows.PressNaviButton();
}

void CGameModeWindows::MarkRouletteWnd()
{
    m_windows.MarkRouletteWnd();
}

void CGameModeWindows::ReplayCloseWindow(int windowId)
{
    m_windows.ReplayCloseWindow(windowId);
}

std::uint32_t CGameModeWindows::MakeNameBalloon(bool vertical)
{
    constexpr int kNameBalloonSide = 8;
    // Both arms become a pointer to the base type, so the vertical kind is created and handed over
    // by the same lines as the plain one.
    std::unique_ptr<UINameBalloonText> made
        = vertical ? std::make_unique<UIVerticalNameBalloonText>() : std::make_unique<UINameBalloonText>();
    made->Create(kNameBalloonSide, kNameBalloonSide);
    // Under every other window: an open window covers a name behind it.
    return AddMadeWindow(std::move(made), true);
}

std::uint32_t CGameModeWindows::MakeCaptionBalloon()
{
    constexpr int kCaptionSide = 8;
    auto made = std::make_unique<UITransBalloonText>();
    made->Create(kCaptionSide, kCaptionSide);
    // Unlike name balloons, a caption goes on top of the drawing order.
    return AddMadeWindow(std::move(made), false);
}

void CGameModeWindows::FocusWhisperWindow(std::string_view name)
{
    m_windows.FocusWhisperWnd(name);
}

void CGameModeWindows::SendNameRequest(std::string_view name)
{
    // The request goes by way of the window manager and not through SendPacket.
    m_windows.SendNameRequest(name);
}

void CGameModeWindows::OpenWhisperWindow(std::string_view name, const char* tag, const char* code)
{
    m_windows.OpenWhisperWnd(name, tag, code);
}

int CGameModeWindows::ScaleToScreenHeight(int value)
{
    return m_windows.ScaleToScreenHeight(value);
}

int CGameModeWindows::GetInterfaceHidingState()
{
    return m_windows.GetInterfaceHidingState();
}

void CGameModeWindows::SendChatLine(
    int message, std::string_view text, std::uint32_t color, int kind, std::string_view extra)
{
    // The manager takes the extra value as an integer holding the address of a C string. A
    // string_view need not end in a zero byte, hence the copy, which lives only until this method
    // returns. An empty extra is sent as 0, not as the address of an empty string.
    const std::string name(extra);
    m_windows.SendMsg(message, text, color, kind, extra.empty() ? 0 : reinterpret_cast<std::intptr_t>(name.c_str()));
}

bool CGameModeWindows::RouteWhisper(
    std::string_view name, std::string_view line, std::uint32_t color, std::uint32_t charId)
{
    // The id keeps its bits but turns signed: 0xFFFFFFFF arrives as -1. The manager's number is
    // reduced to whether it is nonzero.
    return m_windows.OnWhisperReceived(name, line, color, static_cast<int>(charId)) != 0;
}

void CGameModeWindows::AddWhisperName(std::string_view name)
{
    m_windows.AddWhisperName(name);
}

void CGameModeWindows::AddChatHistory(std::string_view text)
{
    m_windows.AddChatHistory(text);
}

void CGameModeWindows::ToggleShopTitles()
{
    // The flag is read from the manager each time, so no second copy here can drift from it.
    m_windows.ShowShopTitles(!m_windows.ShopTitlesShown());
}

void CGameModeWindows::ActivateIdleChatInput()
{
    // ToggleInput flips the state, so calling it with an input already active could close what the
    // player is typing in.
    if (m_windows.IsChatInputActive()) {
        return;
    }
    if (auto* chat = dynamic_cast<IChatWindow*>(m_windows.GetWindow(kChatWindowId))) {
        chat->ToggleInput();
    }
}

void CGameModeWindows::MakeMiniPartyWnds()
{
    m_windows.MakeSavedMiniPartyWnds();
}
