/*
 * Lays out and drives the main chat window: tabs on top, a history box for each tab, and an input
 * row at the bottom. The size is a level kept as the window's state, which SetSizeLevel turns into
 * a height and control positions. Controls that are not wanted are moved to kChatParked and not
 * destroyed, so their pointers stay usable after OnCreate. The input row's active flag, the frame
 * switch and the sub chat windows are held by g_WindowMgr, the drag lock and chat mode option by
 * g_clientState. Changes to these are followed by ShowInputLine or LayoutHeaderButtons.
 */
#include "windows/hud/uinewchatwnd.h"

#include "3dlib/renderer.h"
#include "appbase/clientinfo.h"
#include "gamedata/msgstringtable.h"
#include "resource/bitmapres.h"
#include "state/clientstate.h"
#include "state/displaysettings.h"
#include "ui/controls/uibitmapbutton.h"
#include "ui/controls/uiimage.h"
#include "ui/controls/uiresizer.h"
#include "ui/lists/uitabcontrol.h"
#include "ui/manager/uiwindowmgr.h"
#include "ui/manager/windowmessages.h"
#include "ui/text/tagmgr.h"
#include "ui/text/textwrap.h"
#include "ui/text/uichateditctrl.h"
#include "ui/text/uichathisbox.h"
#include "ui/text/uiwhispereditctrl.h"
#include "ui/uicolours.h"
#include "windows/hud/chatwndsettings.h"
#include "windows/hud/chatwndsupport.h"
#include "windows/hud/uisubchathiswnd.h"

#include <algorithm>

namespace {

constexpr int kChatMiniWindowId = 133;
constexpr int kChatMiniPlaceId = 180;
constexpr int kChatInputBytes = 70;
constexpr int kChatWhisperBytes = 24;
constexpr int kChatTopResizerType = 2;
constexpr std::uint32_t kChatFrameWhite = ColorRefFromRgb(0xFFFFFF);
// The byte budget of one piece of a shown line (a double-byte character that straddles it
// stays whole, one byte over).
constexpr int kChatPieceBudget = 94;

} // namespace

// Making the chat window also turns the frame switch on, whatever value the layout held before.
UINewChatWnd::UINewChatWnd()
    : m_tabWidth(ChatTabWidthForService(GetServiceType()))
{
    m_backdrop.color = kChatBackdropColor;
    if (g_WindowMgr) {
        g_WindowMgr->LayoutValues().chatStickOn = 1;
    }
}

void UINewChatWnd::OnCreate(int width, int height)
{
    // Derives the first level from the height: anything up to the input row is 0, and a taller
    // window of 174 gives (174 - 90) / 42 + 1 = 3. Levels from this formula stop at 4.
    SetState(height <= kInputLineHeight ? 0 : std::min(4, (height - 90) / 42 + 1));
    m_lockIconX = width - 20;

    m_tabControl = new UITabControl;
    m_tabControl->Setup(UITabControl::kTop, kTabStripHeight, 10, true, true, true, 0, 0, kChatFrameWhite, kChatGrey,
        kChatFrameWhite, kChatFrameWhite);
    m_tabControl->Move(3, 0);
    AddChild(m_tabControl);

    m_detachButton = MakeChatHeaderButton(*this, kDetachId, ChatInterfaceImage("stickoff"));
    m_optionsButton = MakeChatHeaderButton(*this, kOptionsId, ChatInterfaceImage("battle_option") + "2");
    m_addTabButton = MakeChatHeaderButton(*this, kAddTabId, ChatInterfaceImage("battle_option"));
    m_deleteTabButton = MakeChatHeaderButton(*this, kDeleteTabId, ChatInterfaceImage("wnd_mini"));

    EnsureDockedTab();
    // Each saved tab gets its box in the same step. PlaceBoxes picks the box by the tab's index,
    // so the two orders must stay the same.
    for (const auto& [index, record] : g_clientState.m_subChatTabSettings) {
        m_tabControl->AddTab(record.tabName);
        m_boxes.push_back(MakeBox(width - 8, 70));
    }
    RecalcTabWidth();
    if (g_WindowMgr) {
        for (const auto& [index, record] : g_clientState.m_subChatWndSettings) {
            g_WindowMgr->MakeSubChatWnd(index, record.x, record.y, record.width, record.height);
        }
    }

    // The input line's decoration lies under the two fields: a picture as large as the row would
    // otherwise take the clicks that give the fields the keyboard.
    m_inputBackground = new UIResizer;
    m_inputBackground->SetType(0);
    m_inputBackground->SetBitmap(ChatInterfaceImage("dialog_mid.bmp"));
    m_inputBackground->Create(m_inputBackground->GetWidth(), m_inputBackground->GetHeight());
    m_inputBackground->Move(2, height - InputBackgroundHeight());
    AddChild(m_inputBackground);
    const int inputTop = height - kInputLineHeight + 4;
    m_chatInput = new UIChatEditCtrl;
    m_chatInput->Create(460, 16);
    m_chatInput->Move(110, inputTop);
    m_chatInput->SetMaxLength(kChatInputBytes);
    m_chatInput->SetFillColor(240, 240, 240);
    m_chatInput->SetId(kBoxId);
    AddChild(m_chatInput);
    GetUIHost().SetFocusEdit(m_chatInput);
    // Remembers the field that gets the keyboard back. OnLBtnDown and ToggleInput use it, so it
    // has to be set from the start.
    m_lastEdit = m_chatInput;

    m_whisperInput = new UIWhisperEditCtrl;
    m_whisperInput->Create(90, 16);
    m_whisperInput->Move(6, inputTop);
    m_whisperInput->SetMaxLength(kChatWhisperBytes);
    m_whisperInput->SetFillColor(240, 240, 240);
    AddChild(m_whisperInput);

    m_defaultButtonId = kSendId;

    const int buttonTop = height - kInputLineHeight;
    m_whisperListButton = MakeInputButton(kWhisperListId, "dialog_btn0", "dialog_btn1", 97, buttonTop + 3, 3187);
    // MakeInputButton gives the pressed state the hover picture; this button has a picture of its
    // own for it.
    m_whisperListButton->SetBitmapName(ChatInterfaceImage("dialog_btn2.bmp"), UIBitmapButton::kPressed);
    m_sizeStepButton = MakeInputButton(kSizeStepId, "sys_base_off", "sys_base_on", 586, buttonTop + 7, 3189);
    m_sendGroupButton = MakeInputButton(kSendGroupId, "sys_base_off", "sys_base_on", 572, buttonTop + 7, 3188);

    m_topResizer = new UIResizer;
    m_topResizer->Create(width - 26, 6);
    m_topResizer->SetType(kChatTopResizerType);
    // Both colours are the key that OnDraw clears the window with, so the strip does not stand out
    // from the cleared surface.
    m_topResizer->SetColor(kColorKey, kColorKey);
    m_topResizer->Move(3, kTabStripHeight);
    AddChild(m_topResizer);

    m_backdrop = { GetX() + 3, GetY() + kTabStripHeight, width - 6, height - kTabStripHeight - kInputLineHeight,
        kChatBackdropColor };
    // Without the chat mode option there is no icon to open the input row with, so the row is
    // active from the beginning.
    if (!g_clientState.m_heldOptions.canSetChatMode && g_WindowMgr) {
        g_WindowMgr->SetChatInputActive(true);
        ShowInputLine();
        GetUIHost().SetFocusEdit(m_lastEdit);
    }
}

// Takes picture names without folder and extension and uses the hover picture for the pressed
// state too. The size comes from the loaded pictures, so Create follows the names. The button is
// added as a child here, and the caller only keeps the pointer.
UIBitmapButton* UINewChatWnd::MakeInputButton(int id, const char* normal, const char* hover, int x, int y, int tipMsg)
{
    auto* button = new UIBitmapButton;
    button->SetBitmapName(ChatInterfaceImage(normal) + ".bmp", UIBitmapButton::kNormal);
    button->SetBitmapName(ChatInterfaceImage(hover) + ".bmp", UIBitmapButton::kOver);
    button->SetBitmapName(ChatInterfaceImage(hover) + ".bmp", UIBitmapButton::kPressed);
    button->Create(button->GetMaxWidth(), button->GetMaxHeight());
    button->Move(x, y);
    button->SetId(id);
    button->SetToolTip(GetMsgString(tipMsg));
    AddChild(button);
    return button;
}

// The picture's height decides how far the background reaches up from the bottom edge; 0 before
// OnCreate has made it.
int UINewChatWnd::InputBackgroundHeight() const
{
    return m_inputBackground ? m_inputBackground->GetHeight() : 0;
}

void UINewChatWnd::OnDestroy()
{
    // Saving comes first, while the boxes are still listed; the list is emptied before the base
    // class takes the window down.
    SaveChatWndInfo();
    m_boxes.clear();
    UIFrameWnd::OnDestroy();
}

// Starts from a surface filled with the colour key, then draws the separator, the frame, the input
// background and the header icons. The frame needs the switch on and a height above 40; at level 0
// the icons are left out.
void UINewChatWnd::OnDraw()
{
    const int width = GetWidth();
    const int height = GetHeight();
    ClearDC(kColorKey);
    DrawBox(4, height - kInputLineHeight, width - 8, 1, kChatGrey);
    if (g_WindowMgr && g_WindowMgr->LayoutValues().chatStickOn && height > 40) {
        const int tabsEnd = m_tabWidth * (m_tabControl ? m_tabControl->GetTabCount() : 0);
        DrawBox(3, kTabStripHeight, 1, height - kTabStripHeight, kChatFrameWhite);
        // The line beside the tabs starts where the last one ends, so the tabs look open to the
        // text below. Two tabs of 60 pixels put its start at x 123.
        DrawBox(tabsEnd + 3, kTabStripHeight, width - tabsEnd - 10, 1, kChatFrameWhite);
        DrawBox(width - 6, 16, 1, 1, kChatGrey);
        DrawBox(width - 5, 17, 1, 1, kChatGrey);
        DrawBox(width - 4, 18, 1, height - 18, kChatGrey);
    }
    if (g_WindowMgr && g_WindowMgr->IsChatInputActive()) {
        if (CBitmapRes* background = GetUIBitmap(ChatInterfaceImage("dialog_bg.bmp"))) {
            DrawBitmap(0, height - background->Height(), background, false);
        }
    }
    if (GetState() <= 0) {
        return;
    }
    if (g_clientState.m_heldOptions.canSetChatMode) {
        const bool active = g_WindowMgr && g_WindowMgr->IsChatInputActive();
        if (CBitmapRes* icon = GetUIBitmap(ChatInterfaceImage(active ? "chatmode_on.bmp" : "chatmode_off.bmp"))) {
            // Kept for OnLBtnDown, which tests clicks against the place where the icon was last
            // drawn.
            m_modeIconX = m_optionsButton->GetX() - icon->Width() - 2;
            DrawBitmap(m_modeIconX, 4, icon, true);
        }
    }
    if (CBitmapRes* lock
        = GetUIBitmap(ChatInterfaceImage(IsChatDragOn() ? "unlock_dragwnd.bmp" : "lock_dragwnd.bmp"))) {
        DrawBitmap(m_lockIconX, 4, lock, true);
    }
}

void UINewChatWnd::Resize(int width, int height)
{
    UIFrameWnd::Resize(width, height);
    m_backdrop.width = width - 6;
    m_backdrop.height = height - kTabStripHeight;
    // LayoutHeaderButtons and the click test both count from this position, so it has to follow
    // the width.
    m_lockIconX = width - 20;
}

void UINewChatWnd::Move(int x, int y)
{
    UIFrameWnd::Move(x, y);
    m_backdrop.x = GetX() + 3;
    m_backdrop.y = GetY() + kTabStripHeight;
    // Window 133, when open, is sent the new bottom right corner so that it can follow the chat
    // window.
    if (UIWindow* mini = GetUIHost().GetWindow(kChatMiniWindowId)) {
        mini->SendMsg(this, kButtonMsg, kChatMiniPlaceId, x + GetWidth(), y + GetHeight(), 0);
    }
}

void UINewChatWnd::StoreInfo()
{
    if (g_WindowMgr) {
        g_WindowMgr->LayoutValues().chatStatus = GetState();
        g_WindowMgr->StoreChatWndPlace(GetX(), GetY(), GetHeight());
    }
}

// Passes the visibility on to the history boxes and sub chat windows, so the whole chat appears
// and vanishes together. The snap rectangle is dropped while hidden, so other windows are not
// aligned to an unseen one.
void UINewChatWnd::SetShow(int shown)
{
    UIFrameWnd::SetShow(shown);
    if (g_WindowMgr) {
        if (shown) {
            Invalidate();
            g_WindowMgr->UpdateSnapRect(this);
        } else {
            g_WindowMgr->RemoveSnapRect(this);
        }
    }
    for (UIChatHisBox* box : m_boxes) {
        box->SetShow(shown);
    }
    if (g_WindowMgr) {
        for (const auto& [key, window] : g_WindowMgr->GetSubChatWnds()) {
            window->SetShow(shown);
        }
    }
}

// Rows 1 to 20 are the header; a click elsewhere gives the keyboard back to the last input field
// and goes to the frame. In the header only the lock icon and the mode icon react, and at level 0
// neither is there.
void UINewChatWnd::OnLBtnDown(int x, int y)
{
    if (y <= 0 || y > 20) {
        GetUIHost().SetFocusEdit(m_lastEdit);
        UIFrameWnd::OnLBtnDown(x, y);
        return;
    }
    if (GetState() == 0) {
        return;
    }
    if (y < 14 && x > m_lockIconX && x < m_lockIconX + 9) {
        // The lock is shared with the sub chat windows, so their header buttons are laid out anew
        // and they are redrawn as well.
        g_clientState.m_canDragWnd = IsChatDragOn() ? 0 : 1;
        LayoutHeaderButtons();
        if (g_WindowMgr) {
            for (const auto& [key, window] : g_WindowMgr->GetSubChatWnds()) {
                if (auto* subChat = dynamic_cast<UISubChatHisWnd*>(window)) {
                    subChat->LayoutHeaderButtons();
                }
                window->Invalidate();
            }
        }
        ClearDCRect(kColorKey, m_lockIconX, 4, m_lockIconX + 15, 13);
        Invalidate();
    }
    if (g_clientState.m_heldOptions.canSetChatMode && y < 14 && x > m_modeIconX && x < m_modeIconX + 14
        && g_WindowMgr) {
        g_WindowMgr->SetChatInputActive(!g_WindowMgr->IsChatInputActive());
        // SetChatInputActive is followed by ShowInputLine, which moves the input controls to match
        // the new flag.
        ShowInputLine();
        Invalidate();
    }
}

void UINewChatWnd::OnMouseMove(int x, int y)
{
    // Moves reach the frame only while this window holds the capture and dragging is unlocked;
    // otherwise the window stays where it is.
    if (GetUIHost().GetCapture() == this && IsChatDragOn()) {
        UIFrameWnd::OnMouseMove(x, y);
    }
}

bool UINewChatWnd::HasBackdrop(SBackdropBox& out)
{
    out = m_backdrop;
    return true;
}

// Gives one box for each tab and one for the text area, in screen coordinates, and none at level
// 0. Neighbouring tabs are kept one pixel apart: with a tab width of 60, tab 2 starts at GetX() +
// 124 and is 59 wide.
std::vector<SBackdropBox> UINewChatWnd::BackdropBoxes() const
{
    std::vector<SBackdropBox> boxes;
    if (GetState() == 0) {
        return boxes;
    }
    const int tabs = m_tabControl ? m_tabControl->GetTabCount() : 0;
    for (int i = 0; i < tabs; ++i) {
        // The other tabs start one pixel lower and are one pixel shorter, so every tab ends on the
        // same row, where the text area begins.
        const int lower = i == m_currentTab ? 0 : 1;
        boxes.push_back({ GetX() + 3 + 1 + i * m_tabWidth, GetY() + 1 + lower, m_tabWidth - 1, kTabStripHeight - lower,
            i == m_currentTab ? kChatBackdropColor : kChatOtherTabColor });
    }
    boxes.push_back(
        { m_backdrop.x + 1, m_backdrop.y + 1, m_backdrop.width - 2, m_backdrop.height - 1, m_backdrop.color });
    return boxes;
}

void UINewChatWnd::DrawBackdrop()
{
    if (!g_Renderer) {
        return;
    }
    for (const SBackdropBox& box : BackdropBoxes()) {
        g_Renderer->DrawBox(box.x, box.y, box.width, box.height, box.color);
    }
}

UIWindow* UINewChatWnd::GetInputLine() const
{
    return m_chatInput;
}

void UINewChatWnd::InsertItemLink(const SItemInfo& item)
{
    if (m_chatInput) {
        m_chatInput->InsertItemLink(item);
    }
}

UIWindow* UINewChatWnd::GetItemTagEdit()
{
    return m_chatInput;
}

int UINewChatWnd::MeasureLinkText(std::string_view text)
{
    return m_chatInput ? m_chatInput->MeasureLinkText(text) : 0;
}

UIWindow* UINewChatWnd::GetSecondInputLine() const
{
    return m_whisperInput;
}

void UINewChatWnd::ClearInputLine()
{
    m_chatInput->SetText("");
}

// Sets the field's own text once more from a copy. The whisper field is used unchecked, so
// OnCreate must have run.
void UINewChatWnd::CommitSecondInputLine()
{
    const std::string text = m_whisperInput->GetText();
    m_whisperInput->SetText(text);
}

// Hands out the address of the field's own list, not a copy: changes by the caller take effect at
// once, and the pointer is good only as long as the field exists.
std::vector<std::string>* UINewChatWnd::WhisperNames()
{
    return &m_whisperInput->Names();
}

int* UINewChatWnd::WhisperNamePosition()
{
    return &m_whisperInput->NamePos();
}

void UINewChatWnd::SelectWhisperName(int index)
{
    const std::vector<std::string>& names = m_whisperInput->Names();
    // An index equal to the number of names is allowed and empties the field. With three names, 0
    // to 2 choose one, 3 clears the text, and 4 or -1 changes nothing.
    if (index < 0 || std::size_t(index) > names.size()) {
        return;
    }
    m_whisperInput->SetText(std::size_t(index) < names.size() ? names[std::size_t(index)] : std::string());
    m_whisperInput->NamePos() = index;
}

UIWindow* UINewChatWnd::GetTabControl() const
{
    return m_tabControl;
}

UIBitmapButton* UINewChatWnd::HeaderButton(int id) const
{
    switch (id) {
    case kDetachId:
        return m_detachButton;
    case kOptionsId:
        return m_optionsButton;
    case kAddTabId:
        return m_addTabButton;
    case kDeleteTabId:
        return m_deleteTabButton;
    default:
        return nullptr;
    }
}

// With the chat mode option on, an active row closes only when the chat field is empty; typed text
// keeps it open. In the other cases the row is opened and the last used field gets the keyboard
// and is emptied. Needs g_WindowMgr and the controls from OnCreate.
void UINewChatWnd::ToggleInput()
{
    const bool changeMode = g_clientState.m_heldOptions.canSetChatMode;
    if (g_WindowMgr->IsChatInputActive() && changeMode) {
        if (m_chatInput->GetText().empty()) {
            g_WindowMgr->SetChatInputActive(false);
            ShowInputLine();
            g_WindowMgr->SetFocusEdit(nullptr);
            g_WindowMgr->SetActiveWindow(nullptr);
        }
    } else {
        g_WindowMgr->SetChatInputActive(true);
        ShowInputLine();
        g_WindowMgr->SetFocusEdit(m_lastEdit);
        m_lastEdit->SetText("");
        if (!changeMode) {
            // Applies the present level again, which lays the controls out anew unless the window
            // holds the mouse capture.
            SetSizeLevel(GetState());
        }
        g_WindowMgr->SetActiveWindow(m_lastEdit);
    }
    m_chatInput->RemoveAllItemTags();
}

// Navigation links are replaced first, then each box works on the result of the box before it, so
// a link known to any one of them is converted. Without boxes only the navigation links change.
std::string UINewChatWnd::ConvertTagText(std::string_view text)
{
    std::string out = CTagMgr::ConvertNaviLinkToText(text);
    for (UIChatHisBox* box : m_boxes) {
        out = box->ConvertItemLinksToText(out);
    }
    return out;
}

void UINewChatWnd::ShowCurrentTab(bool relayout)
{
    // At level 0 the boxes are parked anyway, so there is nothing to lay out.
    if (relayout && GetState() != 0) {
        PlaceBoxes();
    }
    NotifyChatOptionWindow(this, m_currentTab, 1, 2);
    m_tabControl->Invalidate();
    Invalidate();
}

// Exactly one box can be in view: the one with the current tab's index, and only above level 0.
// The others are moved past the left edge by the window's width plus 100, and their shown flag is
// not touched.
void UINewChatWnd::PlaceBoxes()
{
    for (std::size_t i = 0; i < m_boxes.size(); ++i) {
        if (int(i) == m_currentTab && GetState() > 0) {
            m_boxes[i]->Move(5, kTabStripHeight + 2);
            m_boxes[i]->Invalidate();
        } else {
            m_boxes[i]->Move(-GetWidth() - 100, kChatParked);
        }
    }
}

// A row takes 14 pixels and there are three more rows than the level: level 1 adds 4 rows or 56
// pixels to the strip and the input row, level 4 adds 98.
int UINewChatWnd::HeightForLevel(int level)
{
    return level > 0 ? kInputLineHeight + kTabStripHeight + 14 * (level + 3) : kInputLineHeight;
}

// A height of 71 gives level 0 and 72 gives level 1; each further 14 pixels add one, so 100 gives
// 3, up to kMaxLevel.
int UINewChatWnd::LevelForHeight(int height)
{
    return height >= 72 ? std::min(kMaxLevel, (height - 72) / 14 + 1) : 0;
}

// Steps through 0, 1, 4, 7 and so on. From 1 it grows to 4, and from 2 it goes to 5, which is
// rounded to 4. Shrinking from 4 gives 1 and from 1 gives 0. Shrinking from 0 returns -1, which
// SetSizeLevel turns into the largest level.
int UINewChatWnd::NextSizeLevel(int level, bool grow)
{
    int step = grow ? 1 : -1;
    if (level > 0) {
        step *= 3;
    }
    const int next = level + step;
    if (next > 0) {
        return next / 3 * 3 + 1;
    }
    return level > 0 ? 0 : next;
}

void UINewChatWnd::SetSizeLevel(int level)
{
    UIHost& host = GetUIHost();
    // The list window is closed even when the capture test below ends the call.
    if (host.GetWindow(kChatListWindowId)) {
        host.DeleteWindow(kChatListWindowId);
    }
    // While the mouse is captured by this window the size is left alone, so a drag in progress is
    // not disturbed.
    if (host.GetCapture() == this) {
        return;
    }
    // The levels wrap round: below 0 comes kMaxLevel, above kMaxLevel comes 0.
    level = level < 0 ? kMaxLevel : level > kMaxLevel ? 0 : level;
    SetState(level);
    Invalidate();
    const int width = GetWidth();
    const int height = HeightForLevel(level);
    // Taken before Resize, since the window grows and shrinks at its top. With the top at 400 and
    // a height of 200 the bottom is 600, so a new height of 130 moves the top to 470.
    const int bottom = GetY() + GetHeight();
    Resize(width, height);
    Move(GetX(), bottom - height);
    if (level > 0) {
        for (UIChatHisBox* box : m_boxes) {
            box->Resize(width - 8, height - 44, true);
            box->Invalidate();
        }
        PlaceBoxes();
        m_detachButton->Move(2 * m_tabWidth + 4, 4);
        m_optionsButton->Move(2 * m_tabWidth + 19, 4);
        m_tabControl->Move(3, 0);
    } else {
        PlaceBoxes();
        m_detachButton->Move(kChatParked, kChatParked);
        m_optionsButton->Move(kChatParked, kChatParked);
        m_tabControl->Move(kChatParked, kChatParked);
    }
    m_whisperInput->Move(6, height - 20);
    m_chatInput->Move(110, height - 20);
    m_inputBackground->Move(3, height - InputBackgroundHeight());
    m_whisperListButton->Move(97, height - 21);
    m_sizeStepButton->Move(586, height - 17);
    m_sendGroupButton->Move(572, height - 17);
    // Places the detach and options buttons again according to the drag lock, so its positions
    // replace those set in the branches above.
    LayoutHeaderButtons();
    // Comes last because it parks the input controls just moved when the input row is not active.
    ShowInputLine();
}

// Turning the switch off remembers the level and shrinks to the input row; turning it on goes back
// to that level and to the first tab. A remembered 0 becomes 1, so that switching on does open the
// window.
void UINewChatWnd::SetSizeSwitch(bool on)
{
    if (!g_WindowMgr) {
        return;
    }
    g_WindowMgr->LayoutValues().chatStickOn = on ? 1 : 0;
    if (on) {
        m_currentTab = 0;
        if (m_restoreLevel == 0) {
            m_restoreLevel = 1;
        }
        SetSizeLevel(m_restoreLevel);
    } else {
        // Has to be read before SetSizeLevel(0), which overwrites the state.
        m_restoreLevel = GetState();
        SetSizeLevel(0);
    }
    Invalidate();
}

// Places the six input controls from the bottom edge when the row is active and parks them when it
// is not. It reads the current height, so a caller that resizes has to do that first.
void UINewChatWnd::ShowInputLine()
{
    const int height = GetHeight();
    if (g_WindowMgr && g_WindowMgr->IsChatInputActive()) {
        m_whisperInput->Move(6, height - kInputLineHeight + 4);
        m_chatInput->Move(110, height - kInputLineHeight + 4);
        m_inputBackground->Move(3, height - InputBackgroundHeight());
        m_whisperListButton->Move(97, height - kInputLineHeight + 3);
        m_sizeStepButton->Move(586, height - kInputLineHeight + 7);
        m_sendGroupButton->Move(572, height - kInputLineHeight + 7);
    } else {
        for (UIWindow* control : std::initializer_list<UIWindow*> { m_whisperInput, m_chatInput, m_inputBackground,
                 m_whisperListButton, m_sizeStepButton, m_sendGroupButton }) {
            control->Move(kChatParked, kChatParked);
        }
    }
    Invalidate();
}

// With dragging unlocked the four buttons are lined up from the lock icon to the left, or parked
// at level 0. When locked, only the options button is left beside the icon.
void UINewChatWnd::LayoutHeaderButtons()
{
    if (IsChatDragOn()) {
        if (GetState() > 0) {
            int x = m_lockIconX;
            for (UIBitmapButton* button : { m_deleteTabButton, m_addTabButton, m_detachButton, m_optionsButton }) {
                // Works from right to left with a gap of 2: with the lock icon at 580 and buttons
                // 13 wide, the delete button goes to 565 and the add button to 550.
                x -= button->GetWidth() + 2;
                button->Move(x, 4);
            }
        } else {
            for (UIBitmapButton* button : { m_deleteTabButton, m_addTabButton, m_detachButton, m_optionsButton }) {
                button->Move(kChatParked, kChatParked);
            }
        }
        return;
    }
    for (UIBitmapButton* button : { m_deleteTabButton, m_addTabButton, m_detachButton }) {
        button->Move(kChatParked, kChatParked);
    }
    m_optionsButton->Move(m_lockIconX - m_optionsButton->GetWidth() - 2, 4);
}

// For types 1, 3, 4 and 20 the name is what stands before the first " :", so "Mira : hello" gives
// "Mira". A line without that mark, with it at the very start, or with kMaxChatNameBytes or more
// before it falls back to the given name, as do the other types.
std::string UINewChatWnd::SenderNameOf(std::string_view text, int type, std::string_view given)
{
    if (type == 1 || type == 3 || type == 4 || type == 20) {
        const std::size_t colon = text.find(" :");
        if (colon != std::string_view::npos && colon >= 1 && colon < kMaxChatNameBytes) {
            return std::string(text.substr(0, colon));
        }
    }
    return std::string(given);
}

// A line kept whole gives exactly one piece, even when it is empty or longer than the budget.
std::vector<std::string> UINewChatWnd::LinePieces(std::string_view text, bool keepWhole)
{
    std::vector<std::string> pieces;
    if (keepWhole) {
        pieces.emplace_back(text);
    } else {
        WrapText(text, pieces, kChatPieceBudget);
    }
    return pieces;
}
