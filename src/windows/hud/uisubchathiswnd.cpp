/*
 * Runs a separate chat window with a title tab, a history box, header buttons and a resize grip.
 * Its name, place and size are mirrored in the record under m_index in the client state's
 * m_subChatWndSettings: OnCreate reads the name and filters from it, and Move, Resize and Rename
 * write back. Chat lines, button presses, grip drags and the rename box's input all arrive through
 * SendMsg. IsChatDragOn decides whether the window can be moved, resized, renamed or docked by
 * mouse. The header buttons depend on the window width, so LayoutHeaderButtons follows whatever
 * changes the header.
 */
#include "windows/hud/uisubchathiswnd.h"

#include "3dlib/renderer.h"
#include "appbase/clientinfo.h"
#include "gamedata/msgstringtable.h"
#include "state/clientstate.h"
#include "ui/controls/uibitmapbutton.h"
#include "ui/controls/uiresizer.h"
#include "ui/manager/uiwindowmgr.h"
#include "ui/manager/windowmessages.h"
#include "ui/text/uichathisbox.h"
#include "ui/text/uieditctrl2.h"
#include "ui/uicolours.h"
#include "windows/hud/chatwndsupport.h"
#include "windows/hud/uinewchatwnd.h"
#include "windows/windowsupport.h"

#include <algorithm>

namespace {

constexpr int kSubChatBackgroundMsg = 116;

} // namespace

// This title width is only a start value; OnCreate replaces it when the window has a record.
UISubChatHisWnd::UISubChatHisWnd()
    : m_titleWidth(ChatTabWidthForService(GetServiceType()))
{
    m_backdrop.color = kChatBackdropColor;
}

// m_index must be set before this runs, since the record is looked up by it. Without a record the
// name, the filters and the title width keep their earlier values.
void UISubChatHisWnd::OnCreate(int width, int height)
{
    const std::string base(kChatInterfaceFolder);
    m_dockButton = MakeChatHeaderButton(*this, kDockId, base + "stickon");
    m_dockButton->Move(m_titleWidth + 1, 4);
    m_optionsButton = MakeChatHeaderButton(*this, kOptionsId, base + "battle_option2");
    m_optionsButton->Move(m_titleWidth + 15, 5);
    m_closeButton = MakeChatHeaderButton(*this, kCloseId, base + "wnd_mini");

    m_historyBox = new UIChatHisBox;
    m_historyBox->Create(0, 0, width - 8, height - kBottomMargin - kTitleHeight - 4, 1);
    m_historyBox->Move(5, 20);
    AddChild(m_historyBox);

    m_resizer = new UIResizer;
    m_resizer->Create(14, 14);
    m_resizer->SetType(kGripType);
    m_resizer->SetBitmap("유저인터페이스\\btn_resize.bmp");
    m_resizer->SetColor(kColorKey, kColorKey);
    m_resizer->Move(width - 15, height - 15);
    AddChild(m_resizer);

    m_backdrop = { GetX(), GetY() + kTitleHeight, width, height - kTitleHeight, kChatBackdropColor };
    if (const SSubChatWndSetting* record = FindChatRecord(g_clientState.m_subChatWndSettings, m_index)) {
        m_tabName = record->tabName;
        m_filters = record->options;
        // Ten pixels of room around the name, and never under 25: a name 40 wide gives 50, one 10
        // wide gives 25.
        m_titleWidth = std::max(NameWidth(m_tabName) + 10, 25);
    }

    m_renameInput = new UIEditCtrl2;
    m_renameInput->Create(100, 19);
    // The parked position also serves as the sign that no rename is going on; SendMsg tests the
    // box's x against kChatParked.
    m_renameInput->Move(kChatParked, kChatParked);
    AddChild(m_renameInput);
    // Replaces the button positions set above. It uses all three buttons without checks, so they
    // must exist by now.
    LayoutHeaderButtons();
}

// Measures at size 12, the size OnDraw writes the name in; the two have to agree or the tab would
// not fit its text.
int UISubChatHisWnd::NameWidth(const std::string& name)
{
    return GetTextWidth(name, 0, 0, 12);
}

UIBitmapButton* UISubChatHisWnd::Button(int id) const
{
    switch (id) {
    case kDockId:
        return m_dockButton;
    case kOptionsId:
        return m_optionsButton;
    case kCloseId:
        return m_closeButton;
    default:
        return nullptr;
    }
}

void UISubChatHisWnd::OnDraw()
{
    const int width = GetWidth();
    const int height = GetHeight();
    const int title = m_titleWidth;
    // Only the text and the outline are drawn here. The dark areas behind them come from
    // DrawBackdrop.
    ClearDC(kColorKey);
    TextOut(5, 4, m_tabName, 0, 0, 12, kBlack);
    std::uint32_t colour = kWhite;
    // The white name lies one pixel up and left of the black one, which then shows as its shadow.
    TextOutColored(4, 3, m_tabName, 0, colour, 0, 12, false);
    DrawBox(2, 0, title - 5, 1, colour);
    DrawBox(1, 1, 1, 1, colour);
    DrawBox(0, 2, 1, height - 4, colour);
    // Starts at the right end of the tab, so no line runs between the tab and the body below it.
    // White lines on the left and top and grey ones on the right and bottom give the raised edge.
    DrawBox(title, kTitleHeight, width - title - 3, 1, colour);
    DrawBox(title - 3, 0, 1, 1, kChatGrey);
    DrawBox(title - 2, 1, 1, 1, kChatGrey);
    DrawBox(title - 1, 2, 1, 15, kChatGrey);
    DrawBox(width - 3, 16, 1, 1, kChatGrey);
    DrawBox(width - 2, 17, 1, 1, kChatGrey);
    DrawBox(width - 1, 18, 1, height - 20, kChatGrey);
    DrawBox(1, height - 2, 1, 1, kChatGrey);
    DrawBox(width - 2, height - 2, 1, 1, kChatGrey);
    DrawBox(2, height - 1, width - 4, 1, kChatGrey);
}

// May run before OnCreate, when no child exists yet; the history box stands for the grip and the
// close button too. The backdrop and the record are updated in either case.
void UISubChatHisWnd::Resize(int width, int height)
{
    UIFrameWnd::Resize(width, height);
    if (m_historyBox) {
        m_historyBox->Resize(width - 8, height - kBottomMargin - kTitleHeight - 4, true);
        m_resizer->Move(width - 15, height - 15);
        m_closeButton->Move(m_titleWidth + 26, 5);
    }
    m_backdrop.width = width;
    m_backdrop.height = height - kTitleHeight;
    if (SSubChatWndSetting* record = FindChatRecord(g_clientState.m_subChatWndSettings, m_index)) {
        record->width = width;
        record->height = height;
    }
}

void UISubChatHisWnd::Move(int x, int y)
{
    UIFrameWnd::Move(x, y);
    // Reads the position back after the base move instead of using x and y, so the backdrop and
    // the record hold the place the window really took.
    m_backdrop.x = GetX();
    m_backdrop.y = GetY() + kTitleHeight;
    if (SSubChatWndSetting* record = FindChatRecord(g_clientState.m_subChatWndSettings, m_index)) {
        record->x = GetX();
        record->y = GetY();
    }
}

void UISubChatHisWnd::StoreInfo()
{
    StoreLayoutRecord(*this, m_layoutRecord);
}

void UISubChatHisWnd::OnLBtnDown(int x, int y)
{
    if (!IsChatDragOn()) {
        return;
    }
    NotifyChatOptionWindow(this, m_index, 0, 2);
    UIFrameWnd::OnLBtnDown(x, y);
}

// Opens the rename box over the tab, for clicks strictly inside it. Moving the box away from
// kChatParked is what makes SendMsg pass its next message 0 to Rename.
void UISubChatHisWnd::OnLBtnDblClk(int x, int y)
{
    if (!IsChatDragOn() || x <= 0 || x >= m_titleWidth || y <= 0 || y >= kTitleHeight) {
        return;
    }
    m_renameInput->SetText("");
    m_renameInput->Resize(m_titleWidth - 10, 14);
    m_renameInput->Move(5, 2);
    GetUIHost().SetFocusEdit(m_renameInput);
}

void UISubChatHisWnd::OnMouseMove(int x, int y)
{
    if (GetUIHost().GetCapture() == this) {
        UIFrameWnd::OnMouseMove(x, y);
    }
}

// After a drag, the window docks when its bottom left corner lies on the main chat window, edges
// included. A window at (10, 400) that is 200 high has its corner at (10, 600), which is inside a
// chat window at (0, 580) of 600 by 150.
void UISubChatHisWnd::OnLBtnUp(int x, int y)
{
    UIFrameWnd::OnLBtnUp(x, y);
    if (!IsChatDragOn()) {
        return;
    }
    UIWindow* chat = GetUIHost().GetWindow(UINewChatWnd::kWindowId);
    if (!chat) {
        return;
    }
    const int cornerX = GetX();
    const int cornerY = GetY() + GetHeight();
    if (cornerX >= chat->GetX() && cornerX <= chat->GetX() + chat->GetWidth() && cornerY >= chat->GetY()
        && cornerY <= chat->GetY() + chat->GetHeight()) {
        chat->SendMsg(this, kChatDockMsg, 0, 0, 0, 0);
    }
}

bool UISubChatHisWnd::HasBackdrop(SBackdropBox& out)
{
    out = m_backdrop;
    return true;
}

// Both boxes are drawn in by one pixel at the left and right so that the outline stays clear. The
// tab's box ends at GetY() + 1 + kTitleHeight, exactly where the body's box begins, so they
// neither overlap nor leave a gap.
std::vector<SBackdropBox> UISubChatHisWnd::BackdropBoxes() const
{
    return { { GetX() + 1, GetY() + 1, m_titleWidth - 2, kTitleHeight, kChatBackdropColor },
        { m_backdrop.x + 1, m_backdrop.y + 1, m_backdrop.width - 2, m_backdrop.height - 2, m_backdrop.color } };
}

void UISubChatHisWnd::DrawBackdrop()
{
    if (!g_Renderer) {
        return;
    }
    for (const SBackdropBox& box : BackdropBoxes()) {
        g_Renderer->DrawBox(box.x, box.y, box.width, box.height, box.color);
    }
}

void UISubChatHisWnd::LayoutHeaderButtons()
{
    if (IsChatDragOn()) {
        int x = GetWidth();
        // Places the buttons from the right edge inwards with two pixels beside each. In a window
        // 300 wide with buttons 12 wide, close goes to 286, dock to 272 and options to 258.
        for (UIBitmapButton* button : { m_closeButton, m_dockButton, m_optionsButton }) {
            x -= button->GetWidth() + 2;
            button->Move(x, 4);
        }
        return;
    }
    // With dragging off, close and dock are moved out of reach and only the options button stays.
    m_closeButton->Move(kChatParked, kChatParked);
    m_dockButton->Move(kChatParked, kChatParked);
    m_optionsButton->Move(GetWidth() - m_optionsButton->GetWidth() - 2, 4);
}

int UISubChatHisWnd::SnapWidth(int width)
{
    width = std::min(width, kMaxWidth);
    // Rounds down to a whole step above the minimum: kMinWidth plus two and a half steps becomes
    // kMinWidth plus two. The cap is applied before rounding, so the result can't exceed kMaxWidth
    // unless the minimum does.
    return width < kMinWidth ? kMinWidth : kMinWidth + kSizeStep * ((width - kMinWidth) / kSizeStep);
}

int UISubChatHisWnd::SnapHeight(int height)
{
    height = std::min(height, kMaxHeight);
    return height < kMinHeight ? kMinHeight : kMinHeight + kSizeStep * ((height - kMinHeight) / kSizeStep);
}

// Each line goes into the history box twice: once through AddLine and once through the call chosen
// by the item tag. The text must not be null, as a string_view is built from it.
void UISubChatHisWnd::AddChatLine(const char* text, std::uint32_t colour, const char* sender)
{
    const std::string name = CutChatName(sender);
    m_historyBox->AddLine(text, colour, name);
    if (std::string_view(text).find("<ITEML>") != std::string_view::npos) {
        m_historyBox->AddDisplayLine(text, colour, name);
    } else {
        m_historyBox->AddLineEx(text, colour, name);
    }
}

void UISubChatHisWnd::Rename()
{
    const std::string name = m_renameInput->GetText();
    const int oldTitleWidth = m_titleWidth;
    const int nameWidth = NameWidth(name);
    // The tab must leave 50 pixels of the window free. At a width of 300 a name 239 wide passes
    // and one 240 wide is refused. An empty name keeps the old one and just puts the box away.
    if (!name.empty() && nameWidth + 10 < GetWidth() - 50) {
        m_tabName = name;
        if (SSubChatWndSetting* record = FindChatRecord(g_clientState.m_subChatWndSettings, m_index)) {
            record->tabName = name;
        }
        m_titleWidth = std::max(nameWidth + 10, 25);
    } else if (!name.empty()) {
        // The box runs nested frames: this window may be gone when it closes.
        const std::uint32_t serial = GetSerial();
        GetUIHost().ShowMsgBox(GetMsgString(1577), 1, "메시지", 280, 120);
        if (GetUIHost().FindWindowBySerial(serial) != this) {
            return;
        }
    }
    m_renameInput->SetText("");
    m_renameInput->Move(kChatParked, kChatParked);
    Invalidate();
    LayoutHeaderButtons();
    if (g_WindowMgr) {
        g_WindowMgr->FocusChatInput();
    }
    // Clears over the wider of the old and new tabs, so that nothing of a longer old name is left
    // behind; that is why the old width was saved before the change.
    ClearDCRect(kColorKey, 0, 0, std::max(oldTitleWidth, m_titleWidth) + 50, 26);
    NotifyChatOptionWindow(this, m_index, 0, 2);
}

// Without a record nothing happens, so a second close has no effect. The index is copied because
// the steps after the removal still need the old number, and the other windows are renumbered
// last, once the removal and the notice that go by that number are done.
void UISubChatHisWnd::Close()
{
    ChatRecordMap& records = g_clientState.m_subChatWndSettings;
    if (!FindChatRecord(records, m_index)) {
        return;
    }
    records.erase(m_index);
    RenumberChatRecords(records);
    const int index = m_index;
    if (g_WindowMgr) {
        g_WindowMgr->RemoveSubChatWnd(index);
    }
    NotifyChatOptionWindow(this, index, 0, 1);
    if (g_WindowMgr) {
        g_WindowMgr->RenumberSubChatWnds();
    }
}

std::intptr_t UISubChatHisWnd::SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
    std::intptr_t value3, std::intptr_t value4)
{
    switch (message) {
    case 0:
        // Message 0 means a new name only if it comes from the rename box while that box is in
        // place. Otherwise it is passed on to the main chat window, if there is one.
        if (sender == m_renameInput && m_renameInput->GetX() != kChatParked) {
            Rename();
        } else if (UIWindow* chat = GetUIHost().GetWindow(UINewChatWnd::kWindowId)) {
            chat->SendMsg(this, 0, value1, value2, value3, value4);
        }
        return 0;
    case 3:
    case 4:
        if (m_historyBox->IsScrollable()) {
            m_historyBox->SendMsg(this, message == 3 ? 9 : 10, 0, 0, 0, 0);
        }
        return 0;
    case kButtonMsg:
        switch (value1) {
        case kOptionsId:
            if (UIWindow* options = GetUIHost().MakeWindow(kChatOptionWindowId)) {
                options->SendMsg(this, kButtonMsg, kOptionsId, m_index, 0, 0);
            }
            break;
        case kCloseId:
            Close();
            break;
        case kAddHistoryValue:
            if (g_WindowMgr) {
                g_WindowMgr->AddChatHistory(ChatTextOf(value2));
            }
            break;
        case kDockId:
            if (UIWindow* chat = GetUIHost().GetWindow(UINewChatWnd::kWindowId)) {
                chat->SendMsg(this, kChatDockMsg, 0, 0, 0, 0);
            }
            break;
        default:
            return UIFrameWnd::SendMsg(sender, message, value1, value2, value3, value4);
        }
        return 0;
    case 14:
        if (IsChatDragOn() && value1 == kGripType) {
            const int width = SnapWidth(int(value2));
            const int height = SnapHeight(int(value3));
            // Most small grip movements snap to the size the window already has, and this test
            // spares the layout work for them.
            if (width != GetWidth() || height != GetHeight()) {
                Resize(width, height);
                m_resizer->Move(width - 15, height - 15);
                // Has to follow Resize, which puts the close button next to the title instead of
                // in the row at the right edge.
                LayoutHeaderButtons();
            }
        }
        return 0;
    case 34:
        m_layoutRecord = TakeLayoutRecord(value1, GetId());
        if (m_layoutRecord) {
            // Both calls also write the restored place and size into this window's chat record.
            Move(m_layoutRecord->x, m_layoutRecord->y);
            Resize(m_layoutRecord->w, m_layoutRecord->h);
        }
        return 0;
    case kChatAddLineMsg:
        AddChatLine(ChatTextOf(value1), std::uint32_t(value2), ChatTextOf(value3));
        return 0;
    case kSubChatBackgroundMsg:
        // The height test keeps the cleared area's height positive: at 17 it is 2. Only the
        // window's own history box may ask for this.
        if (sender == m_historyBox && GetHeight() > 16) {
            ClearDCRect(kColorKey, m_historyBox->GetX(), m_historyBox->GetY(), GetWidth() - 3, GetHeight() - 15);
        }
        return 0;
    default:
        return UIFrameWnd::SendMsg(sender, message, value1, value2, value3, value4);
    }
}
