/*
 * Shows the emotions that the Lua scripts list, as pages of animated sprite buttons. The
 * constructor fixes the number of emotions and pages, OnCreate builds a button for each emotion,
 * and LayoutPage places those of the current page while parking the rest off screen. Mouse moves
 * turn the cursor position into a cell of the page, which drawing, clicks and double clicks then
 * share. A click puts the emotion's text into the emotion hotkey window or the chat input, and a
 * double click asks Lua to perform it.
 */
#include "windows/chatrooms/uiemotionlistwnd.h"

#include "gamedata/luabridge.h"
#include "gamedata/mainlua.h"
#include "gamedata/msgstringtable.h"
#include "ui/controls/uibitmapbutton.h"
#include "ui/controls/uispritebutton.h"
#include "ui/controls/uitextbutton.h"
#include "ui/manager/uilayoutstore.h"
#include "ui/manager/windowmessages.h"
#include "ui/text/uieditctrl.h"
#include "ui/uihost.h"
#include "ui/uimetrics.h"
#include "ui/window/skinmgr.h"
#include "windows/chatrooms/uiemotionwnd.h"
#include "windows/windowsupport.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>

namespace {

constexpr int kTextButtonMsg = 98;
constexpr int kOffScreen = -100;
constexpr int kFirstFrame = 5;
constexpr std::uint32_t kCaptionColor = 0x9FB3E1;
constexpr std::uint32_t kCaptionHoverColor = 0x9A9AFF;

// Used both to measure and to draw the label, so the page buttons fit around the text shown. Two
// ints of at most 11 characters, the separator and the terminator need 26 bytes, within the 32 of
// the buffer.
std::string PageLabel(int page, int pageCount)
{
    char label[32];
    std::snprintf(label, sizeof(label), "%d / %d", page, pageCount);
    return label;
}

// The button starts off screen; LayoutPage moves it into view only when there is a page to turn
// to.
UITextButton* MakePageButton(UIWindow& parent, int textId, int id)
{
    auto* button = new UITextButton;
    const char* caption = GetMsgString(textId);
    button->SetText(caption, kCaptionColor, 0, 12, false, false);
    button->SetHoverColor(kCaptionHoverColor);
    button->SetToolTip(caption);
    button->SetId(id);
    button->Move(kOffScreen, kOffScreen);
    parent.AddChild(button);
    return button;
}

} // namespace

UIEmotionListWnd::UIEmotionListWnd()
{
    int count = 0;
    if (CLuaBridge* lua = MainLuaBridge(); lua && !lua->Call("GetEmotionOrderListSize", ">d", &count)) {
        count = 0;
    }
    // The script's number is not taken as it is: a negative one would become a huge size in the
    // reserve below.
    m_count = std::clamp(count, 0, kMaxEmotions);
    // Rounds up, so a partly filled last page counts, while an exact multiple adds no empty one.
    // No emotions give zero pages.
    m_pageCount = m_count / kPerPage + (m_count % kPerPage != 0 ? 1 : 0);
    m_buttons.reserve(std::size_t(m_count));
}

void UIEmotionListWnd::OnCreate(int /*width*/, int /*height*/)
{
    m_hover = -1;
    m_lastHover = -1;
    MakeCloseButton("Alt+L", 0);
    CLuaBridge* lua = MainLuaBridge();
    for (int i = 0; i < m_count; ++i) {
        auto* button = new UISpriteButton;
        button->Create(kButtonSize, kButtonSize);
        button->SetSprName("이팩트\\emotion.spr");
        button->SetActName("이팩트\\emotion.act");
        button->SetFrame(kFirstFrame);
        button->SetAnimate(true);
        int action = -1;
        // Without a usable action from Lua the button is still added, because a button's position
        // in m_buttons is its emotion index.
        if (lua && lua->Call("GetEmotionActionByWndIdx", "d>d", i, &action) && action >= 0) {
            button->SetAction(action);
        }
        button->SetId(kEmotionButtonId);
        button->Move(kOffScreen, kOffScreen);
        AddChild(button);
        m_buttons.push_back(button);
    }
    m_previous = MakePageButton(*this, 1053, kPreviousButton);
    m_next = MakePageButton(*this, 1054, kNextButton);
    // Needs both page buttons and the full m_buttons, so it comes last.
    LayoutPage();
}

// Walks all buttons, not just the page's, so those of the page just left are parked as well. Run
// it after each change of m_page.
void UIEmotionListWnd::LayoutPage()
{
    const int first = (m_page - 1) * kPerPage;
    int x = kGridX;
    int y = kGridY;
    for (int i = 0; i < m_count; ++i) {
        UISpriteButton* button = m_buttons[std::size_t(i)];
        if (i < first || i >= first + kPerPage) {
            button->Move(kOffScreen, kOffScreen);
            continue;
        }
        button->Move(x, y);
        // The columns made by this wrap must match the count OnMouseMove derives from the width,
        // or the hover would name a different emotion than the one under the cursor.
        if (x + 87 < GetWidth()) {
            x += kPitch;
        } else {
            x = kGridX;
            y += kPitch;
        }
    }
    const std::string label = PageLabel(m_page, m_pageCount);
    const int labelWidth = GetTextWidth(label, 0, 0, 12);
    // Left edge of the centred label. In a window 300 wide with a label 40 wide it is 130, and the
    // next button starts at 180.
    const int centre = (GetWidth() - labelWidth) / 2;
    if (m_page >= 2) {
        m_previous->Move(centre - m_previous->GetWidth() - 10, GetHeight() - 22);
    } else {
        m_previous->Move(kOffScreen, kOffScreen);
    }
    if (m_page < m_pageCount) {
        m_next->Move(centre + labelWidth + 10, GetHeight() - 22);
    } else {
        m_next->Move(kOffScreen, kOffScreen);
    }
    // The hover is a cell of the page, so after a page turn the old value would name another
    // emotion.
    m_hover = -1;
    Invalidate();
}

void UIEmotionListWnd::OnDraw()
{
    DrawTitleBar(true, GetMsgString(542), 0);
    DrawBackground(kTitleBarHeight + 1, 0, "");
    if (m_hover >= 0 && m_hover < m_count && m_hover < kPerPage) {
        // At least one column, since the count is a divisor below. With 4 columns, cell 6 is row
        // 1, column 2.
        const int columns = std::max((GetWidth() - kGridX) / kPitch, 1);
        const int row = m_hover / columns;
        const int column = m_hover - columns * row;
        DrawRoundBoxLine(
            column * kPitch + kGridX, row * kPitch + kGridY, kButtonSize, kButtonSize, GetColorChipColor(14, 6));
    }
    TextOutCentered(0, GetHeight() - 20, PageLabel(m_page, m_pageCount), GetWidth(), 0, 12, 0);
}

void UIEmotionListWnd::OnProcess()
{
    for (UISpriteButton* button : m_buttons) {
        if (button->IsAnimating()) {
            button->Invalidate();
        }
    }
}

// Turns the cell within the page into an index over all emotions, as the Lua functions expect; -1
// when nothing is hovered.
int UIEmotionListWnd::HoveredEmotion() const
{
    return m_hover < 0 ? -1 : (m_page - 1) * kPerPage + m_hover;
}

void UIEmotionListWnd::OnMouseMove(int x, int y)
{
    UIFrameWnd::OnMouseMove(x, y);
    const int columns = (GetWidth() - kGridX) / kPitch;
    int hover = columns * ((y - 20) / kPitch) + (x - kGridX) / kPitch;
    // Rows past the sixth would name emotions of the next page, which are not shown.
    if (hover < 0 || hover >= kPerPage || (m_page - 1) * kPerPage + hover >= m_count) {
        hover = -1;
    }
    m_hover = hover;
    // Redraws only when the cursor enters another cell, not on each move.
    if (m_hover != m_lastHover) {
        Invalidate();
        m_lastHover = m_hover;
    }
}

void UIEmotionListWnd::OnLBtnDown(int x, int y)
{
    // Title bar clicks belong to the frame; clicks below it are handled here and never reach the
    // base class.
    if (y <= kTitleBarHeight) {
        UIFrameWnd::OnLBtnDown(x, y);
        return;
    }
    const int emotion = HoveredEmotion();
    if (emotion < 0 || emotion >= m_count) {
        return;
    }
    std::optional<std::string> text;
    if (CLuaBridge* lua = MainLuaBridge(); !lua || !lua->Call("GetEmotionMsg", "d>s", emotion, &text)) {
        text.reset();
    }
    UIHost& host = GetUIHost();
    // The open hotkey window takes precedence over the chat input. If Lua gives no text, an empty
    // string is set.
    if (auto* hotkeys = dynamic_cast<UIEmotionWnd*>(host.GetWindow(UIEmotionWnd::kWindowId))) {
        hotkeys->SetRowText(text.value_or(""), -1);
    } else if (auto* input = dynamic_cast<UIEditCtrl*>(host.GetMember(EHostMember::ChatInputLine1))) {
        input->SetText(text.value_or(""));
        input->Invalidate();
    }
}

void UIEmotionListWnd::OnLBtnDblClk(int /*x*/, int /*y*/)
{
    const int emotion = HoveredEmotion();
    if (CLuaBridge* lua = MainLuaBridge(); lua && emotion >= 0 && emotion < m_count) {
        lua->Call("ReqEmotionByIndex", "d", emotion);
    }
}

void UIEmotionListWnd::StoreInfo()
{
    StoreLayoutRecord(*this, m_layoutRecord);
}

std::intptr_t UIEmotionListWnd::SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
    std::intptr_t value3, std::intptr_t value4)
{
    if (message == kButtonMsg && value1 == kCloseButtonId) {
        GetUIHost().DeleteWindow(kWindowId);
        return 0;
    }
    if (message == kLayoutMsg) {
        m_layoutRecord = AttachLayoutRecord(*this, value1, kWindowId);
        return 0;
    }
    if (message == kTextButtonMsg && (value1 == kPreviousButton || value1 == kNextButton)) {
        // The bounds are checked here too, so m_page stays in range even if a message arrives from
        // a parked button.
        if (value1 == kPreviousButton && m_page > 1) {
            --m_page;
        } else if (value1 == kNextButton && m_page < m_pageCount) {
            ++m_page;
        }
        LayoutPage();
        return 0;
    }
    return UIFrameWnd::SendMsg(sender, message, value1, value2, value3, value4);
}
