/*
 * Runs the form for opening a chat room and, through a subclass, the same form filled in for
 * changing one. OnCreate builds the controls and the paired label and value lists; later messages
 * update the chosen limit, kind and privacy, and PressOk checks the input and sends a room
 * description to the game mode. The subclass swaps the title and the outgoing message and adds a
 * message that loads an existing room. A drop-down choice travels through a separate list window,
 * which reports back to the window id it was given. The password is wiped on sending and again on
 * destruction.
 */
#include "windows/dialogs/uichatroommakewnd.h"

#include "appbase/clientinfo.h"
#include "appmode/gamemodeview.h"
#include "appmode/modemsg.h"
#include "gamedata/mannerwords.h"
#include "gamedata/msgstringtable.h"
#include "nlib/secretbytes.h"
#include "state/optionbits.h"
#include "ui/controls/chatroominfo.h"
#include "ui/controls/uibitmapbutton.h"
#include "ui/controls/uiimage.h"
#include "ui/controls/uiradiobtn.h"
#include "ui/controls/uistatictext.h"
#include "ui/text/uieditctrl.h"
#include "ui/uicolours.h"
#include "ui/uihost.h"
#include "windows/windowsupport.h"

#include <algorithm>

namespace {

constexpr int kRoomMakeControlMsg = 6;
// Sent to each radio button with value1 1 for the chosen one and 0 for the other.
constexpr int kRoomMakeRadioStateMsg = 13;
constexpr int kRoomMakeRoomMsg = 34;
constexpr int kRoomMakeListChoiceMsg = 39;

// The drop-down list window and its messages.
constexpr int kRoomMakeListWindowId = 26;
constexpr int kRoomMakeListAddMsg = 31;
constexpr int kRoomMakeListSelectMsg = 40;
constexpr int kRoomMakeListReportToMsg = 83;
constexpr int kRoomMakeListRowHeight = 16;
// Three rows of 16 pixels.
constexpr int kRoomMakeListMaxHeight = 48;

// A status that forbids opening a room.
constexpr int kRoomMakeNoChatRoomState = 29;

constexpr int kRoomMakeNoTitleMsg = 13;
constexpr int kRoomMakeBadWordMsg = 14;
constexpr int kRoomMakeNoPasswordMsg = 15;
constexpr int kRoomMakeShortPasswordMsg = 16;
constexpr int kRoomMakeAsciiOnlyMsg = 190;
constexpr int kRoomMakeCannotOpenMsg = 661;
constexpr int kRoomMakePeopleMsg = 131;
constexpr int kRoomMakeChatRoomKindMsg = 130;
constexpr int kRoomMakePrivateMsg = 200;
constexpr int kRoomMakePublicMsg = 201;
constexpr int kRoomMakeChatLineType = 1;

// Counted in bytes and checked only for private rooms; the password edit itself takes at most 8.
constexpr std::size_t kRoomMakeMinPasswordBytes = 4;
constexpr const char* kRoomMakeBoxTitle = "메시지";

// Shared by the refusals in PressOk, which leave the window open with the typed input still in it.
void RoomMakeBox(int messageId)
{
    GetUIHost().ShowMsgBox(GetMsgString(messageId), kMsgBoxKindOk, kRoomMakeBoxTitle, 280, 120);
}

// The caller keeps the returned pointer to read the text later. The limit is in bytes, so
// multi-byte characters use it up faster.
UIEditCtrl* RoomMakeAddEdit(UIWindow& window, int width, int x, int y, int maxBytes)
{
    auto* edit = new UIEditCtrl;
    edit->Create(width, 16);
    edit->Move(x, y);
    edit->SetMaxLength(maxBytes);
    edit->SetFillColor(242, 242, 242);
    window.AddChild(edit);
    return edit;
}

// The labels share one size and row and differ only in x. They show the current choice of a
// drop-down, so their text is replaced later through the returned pointer.
UIStaticText* RoomMakeAddLabel(UIWindow& window, int x, const std::string& text)
{
    auto* label = new UIStaticText;
    label->Create(68, 14);
    label->Move(x, 49);
    label->SetBackgroundColor(RgbColour(242, 242, 242));
    label->SetText(text, 0);
    window.AddChild(label);
    return label;
}

} // namespace

UIChatRoomMakeWnd::UIChatRoomMakeWnd()
    : m_windowTitle(GetMsgString(125))
{
}

// Covers the ways of closing that do not pass through PressOk's wipe, such as Cancel. This body
// runs before the base class destructor, and the pointer is null if OnCreate never ran.
UIChatRoomMakeWnd::~UIChatRoomMakeWnd()
{
    if (m_passwordEdit) {
        m_passwordEdit->WipeText();
    }
}

// PressOk asks for the message through this method, so a subclass can reuse all the checks and
// send something else.
int UIChatRoomMakeWnd::OkModeMessage() const
{
    return GMSG_REQ_CHATROOM_CREATE;
}

void UIChatRoomMakeWnd::OnCreate(int /*width*/, int /*height*/)
{
    // The refusal does not end the function: the controls are still built, so the members are
    // filled in while the window waits for its posted deletion.
    if (const IGameModeView* view = GetGameModeView(); view && view->HasTimedState(kRoomMakeNoChatRoomState)) {
        GetUIHost().SendMsg(kRoomMakeChatLineType, GetMsgString(kRoomMakeCannotOpenMsg), kRed, 0, 0);
        if (OwnWindowId() == kWindowId) {
            // While it is being created the window is not yet filed under its id: it goes
            // through the deferred deletion, after its creation ends.
            GetUIHost().PostDelete(this);
        } else {
            GetUIHost().DeleteWindow(kWindowId);
        }
    }
    m_chosenLimit = kDefaultLimit;
    m_chosenKind = 0;
    // Labels and values are parallel lists: the same index must mean the same choice in both,
    // since the drop-down reports only a row number. Clearing them first keeps a repeated call
    // from doubling the rows.
    m_limitLabels.clear();
    m_limitValues.clear();
    for (const int limit : { 2, 3, 5, 10, 15, 20 }) {
        m_limitLabels.push_back(std::to_string(limit) + " " + GetMsgString(kRoomMakePeopleMsg));
        m_limitValues.push_back(limit);
    }
    m_kindLabels = { GetMsgString(kRoomMakeChatRoomKindMsg) };
    m_kindValues = { 0 };

    m_closeButton = MakeCloseButton("Alt+C", 0);
    AddStateButton<UIBitmapButton>(*this, kOkButton, 189, 96, PlainABNames("유저인터페이스\\btn_ok"));
    AddStateButton<UIBitmapButton>(*this, kCancelButton, 234, 96, PlainABNames("유저인터페이스\\btn_cancel"));
    m_defaultButtonId = kOkButton;
    const std::array<std::string, 3> listImages { "유저인터페이스\\basic_interface\\txtbox_btn_a.bmp",
        "유저인터페이스\\basic_interface\\txtbox_btn_b.bmp", "유저인터페이스\\basic_interface\\txtbox_btn_c.bmp" };
    AddStateButton<UIBitmapButton>(*this, kLimitListButton, 119, 46, listImages);
    AddStateButton<UIBitmapButton>(*this, kKindListButton, 256, 46, listImages);

    m_titleEdit = RoomMakeAddEdit(*this, 228, 45, 24, 36);
    GetUIHost().SetFocusEdit(m_titleEdit);
    m_passwordEdit = RoomMakeAddEdit(*this, 90, 182, 70, 8);
    // The input method's composition goes off whenever a masked edit takes the focus.
    m_passwordEdit->SetPasswordChar('*');

    // The order matters: index 0 is public and index 1 is private, and both SetPrivate and the
    // radio branch of SendMsg rely on it.
    const std::array<std::pair<int, int>, 2> radios { { { kRoomMakePublicMsg, 44 }, { kRoomMakePrivateMsg, 84 } } };
    for (std::size_t i = 0; i < radios.size(); ++i) {
        auto* radio = new UIRadioBtn;
        radio->Create(i == 0 ? 40 : 52, 12);
        radio->Move(radios[i].second, 70);
        radio->SetText(GetMsgString(radios[i].first));
        AddChild(radio);
        m_radios[i] = radio;
    }
    // Must follow the loop, because it sends the on and off states to the radio buttons just
    // stored.
    SetPrivate(false);

    // Shows the last limit, 20, while m_chosenLimit was set from kDefaultLimit. A change to the
    // list or to the default must keep the two in agreement.
    m_limitLabel = RoomMakeAddLabel(*this, 48, m_limitLabels.back());
    m_kindLabel = RoomMakeAddLabel(*this, 187, m_kindLabels.front());
}

// Sets the flag and both radio buttons together so they cannot disagree. The flag doubles as the
// index of the button to switch on; buttons not yet created are skipped.
void UIChatRoomMakeWnd::SetPrivate(bool privateRoom)
{
    m_private = privateRoom ? 1 : 0;
    for (std::size_t i = 0; i < m_radios.size(); ++i) {
        if (m_radios[i]) {
            m_radios[i]->SendMsg(this, kRoomMakeRadioStateMsg, std::intptr_t(i) == m_private ? 1 : 0, 0, 0, 0);
        }
    }
}

void UIChatRoomMakeWnd::OnDraw()
{
    DrawBitmap(0, 0, GetUIBitmap("유저인터페이스\\basic_interface\\titlebar_fix.bmp"), false);
    DrawBitmap(0, 17, GetUIBitmap("유저인터페이스\\basic_interface\\chatwin0_bg.bmp"), false);
    // The white copy goes first, one pixel lower and to the right, so the black title ends up on
    // top of it.
    TextOut(9, 4, m_windowTitle, 0, 0, 12, kWhite);
    TextOut(8, 3, m_windowTitle, 0, 0, 12, kBlack);
}

// Checks run in a fixed order, title, then banned words, then character set, then password, and
// the first failure shows its box and stops. Nothing is sent until all have passed.
void UIChatRoomMakeWnd::PressOk()
{
    const std::string title = m_titleEdit->GetText();
    if (title.empty()) {
        RoomMakeBox(kRoomMakeNoTitleMsg);
        return;
    }
    if (HasMannerWord(title)) {
        RoomMakeBox(kRoomMakeBadWordMsg);
        return;
    }
    // Only service type 1 limits titles to ASCII; other service types skip this test.
    if (GetServiceType() == 1 && !IsAsciiText(title.c_str())) {
        RoomMakeBox(kRoomMakeAsciiOnlyMsg);
        return;
    }
    // Privacy is stored inverted here: a private room gets 0 and a public one 1.
    // UIChatRoomChangeWnd reads it back the same way, treating 0 as private.
    SChatRoomInfo room { title, m_passwordEdit->GetText(), m_private ? 0 : 1, 0, m_chosenLimit, -1 };
    // A public room is sent with whatever the password edit holds, even nothing. A private one
    // needs four bytes, so "abc" is refused and "abcd" goes through.
    if (!m_private || room.password.size() >= kRoomMakeMinPasswordBytes) {
        // The game mode copies what it keeps; the window's copies go at once.
        GetUIHost().SendModeMsg(OkModeMessage(), reinterpret_cast<std::intptr_t>(&room), 0, 0, 0);
        WipeSecret(room.password.data(), room.password.size());
        // Both wipes come before the deletion, which is the last step because the window's members
        // may not be used after it.
        m_passwordEdit->WipeText();
        GetUIHost().DeleteWindow(OwnWindowId());
        return;
    }
    // Tells the two refusals apart: an empty password gets message 15, one of 1 to 3 bytes message
    // 16. The local copy is wiped before the box appears.
    const bool typed = !room.password.empty();
    WipeSecret(room.password.data(), room.password.size());
    RoomMakeBox(typed ? kRoomMakeShortPasswordMsg : kRoomMakeNoPasswordMsg);
}

// List 0 is the member limit and list 1 the room kind. A list still open from an earlier press is
// deleted first, so its rows do not mix with the new ones.
void UIChatRoomMakeWnd::OpenList(int list)
{
    UIHost& host = GetUIHost();
    if (host.GetWindow(kRoomMakeListWindowId)) {
        host.DeleteWindow(kRoomMakeListWindowId);
    }
    UIWindow* window = host.MakeWindow(kRoomMakeListWindowId);
    if (!window) {
        return;
    }
    // Remembered because the later choice message carries only a row index; TakeListChoice uses
    // this to know which list it belongs to.
    m_openList = list;
    const std::vector<std::string>& labels = list == 0 ? m_limitLabels : m_kindLabels;
    for (const std::string& label : labels) {
        window->SendMsg(this, kRoomMakeListAddMsg, reinterpret_cast<std::intptr_t>(label.c_str()), 0, 0, 0);
    }
    window->SendMsg(this, kRoomMakeListSelectMsg, 0, 0, 0, 0);
    // Six limits would need 96 pixels and are held to 48, while the single room kind gets 16.
    window->Resize(74, std::min(kRoomMakeListRowHeight * int(labels.size()), kRoomMakeListMaxHeight));
    // Passing the window's own id, not a fixed one, makes the choice come back to the subclass
    // when that is the window in use.
    window->SendMsg(this, kRoomMakeListReportToMsg, OwnWindowId(), 0, 0, 0);
    // Gives x 45 for the limit list and 182 for the kind list, both just under their labels.
    // GetGlobalCoor then turns the point from window into screen coordinates in place.
    int x = 44 + 137 * list + 1;
    int y = 64;
    GetGlobalCoor(x, y);
    window->Move(x, y);
}

// Updates the label and the value from the same index, so row 3 of the limits shows and stores 10.
// An index outside the open list changes nothing.
void UIChatRoomMakeWnd::TakeListChoice(int index)
{
    const bool limits = m_openList == 0;
    const std::vector<std::string>& labels = limits ? m_limitLabels : m_kindLabels;
    if (index < 0 || std::size_t(index) >= labels.size()) {
        return;
    }
    if (limits) {
        m_limitLabel->SetText(labels[std::size_t(index)], 0);
        m_chosenLimit = m_limitValues[std::size_t(index)];
    } else {
        m_kindLabel->SetText(labels[std::size_t(index)], 0);
        m_chosenKind = m_kindValues[std::size_t(index)];
    }
}

// Accepts a limit that is not among the offered ones: 7, for instance, is stored and sent on OK,
// but the label keeps its earlier text as no row matches.
void UIChatRoomMakeWnd::SetChosenLimit(int limit)
{
    m_chosenLimit = limit;
    for (std::size_t i = 0; i < m_limitValues.size(); ++i) {
        if (m_limitValues[i] == limit) {
            m_limitLabel->SetText(m_limitLabels[i], 0);
        }
    }
}

std::intptr_t UIChatRoomMakeWnd::SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
    std::intptr_t value3, std::intptr_t value4)
{
    switch (message) {
    case kRoomMakeControlMsg:
        switch (value1) {
        case kOkButton:
            PressOk();
            break;
        case kCancelButton:
        case kCloseButtonId:
            // Uses the window's own id so that the subclass closes itself, and touches no member
            // afterwards.
            GetUIHost().DeleteWindow(OwnWindowId());
            break;
        case kRadioId:
            // Both radio buttons report the same control id, so the sender pointer decides which
            // was pressed. A null or unknown sender changes nothing.
            for (std::size_t i = 0; i < m_radios.size(); ++i) {
                if (sender && m_radios[i] == sender) {
                    SetPrivate(i == 1);
                }
            }
            break;
        case kLimitListButton:
        case kKindListButton:
            OpenList(value1 == kLimitListButton ? 0 : 1);
            break;
        default:
            break;
        }
        return 0;
    case kRoomMakeListChoiceMsg:
        TakeListChoice(int(value1));
        return 0;
    default:
        return UIFrameWnd::SendMsg(sender, message, value1, value2, value3, value4);
    }
}

// The base constructor has already set the title for a new room; this replaces it.
UIChatRoomChangeWnd::UIChatRoomChangeWnd()
{
    m_windowTitle = GetMsgString(126);
}

int UIChatRoomChangeWnd::OkModeMessage() const
{
    return GMSG_REQ_CHATROOM_CHANGE;
}

// Handles only the message that brings the current room and leaves the rest to the base class. It
// writes to the edits and the limit label, so OnCreate must have run before it arrives. The room
// is read during the call and its pointer is not kept; a null pointer is ignored.
std::intptr_t UIChatRoomChangeWnd::SendMsg(UIWindow* sender, int message, std::intptr_t value1,
    std::intptr_t value2, std::intptr_t value3, std::intptr_t value4)
{
    if (message != kRoomMakeRoomMsg) {
        return UIChatRoomMakeWnd::SendMsg(sender, message, value1, value2, value3, value4);
    }
    if (const auto* room = reinterpret_cast<const SChatRoomInfo*>(value1)) {
        SetChosenLimit(room->memberLimit);
        PasswordEdit()->SetText(room->password);
        TitleEdit()->SetText(room->title);
        // With the focus in the title and all of it selected, typing replaces the old title at
        // once.
        GetUIHost().SetFocusEdit(TitleEdit());
        TitleEdit()->SelectAll();
        SetPrivate(room->kindFlag == 0);
        // The cast gives null when there is no close button or it is of another type, and the
        // tooltip step is then skipped.
        if (auto* close = dynamic_cast<UIBitmapButton*>(CloseButton())) {
            close->SetToolTip("");
        }
        Invalidate();
    }
    return 0;
}
