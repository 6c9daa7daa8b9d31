/*
 * Edits and draws a line of text whose live copy sits in the shared input object g_Language while
 * the control has the focus. Gaining the focus loads m_text into that object; SyncFromInput copies
 * text and selection back on each focused draw, on GetText and when the focus goes. Without the
 * focus, m_text, m_anchor and m_caret are the state themselves, which is why most setters have two
 * branches. Positions and lengths are bytes, not characters. Each sync also limits the text and
 * adjusts the scroll offset, from which drawing derives where the text starts.
 */
#include "ui/text/uieditctrl.h"

#include "3dlib/renderer.h"
#include "appbase/language.h"
#include "platform/clock.h"
#include "ui/controls/uicontrolsupport.h"
#include "ui/manager/windowmessages.h"
#include "ui/uicolours.h"
#include "ui/uihost.h"
#include "ui/uimetrics.h"
#include "ui/window/skinmgr.h"
#include "ui/window/uitext.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr int kItemLinkMsg = 98;
constexpr int kNaviLinkMsg = 153;
constexpr int kTextLeft = 3;
constexpr int kDisabledDarken = 30;

// Packs a colour with red in the lowest byte and a full top byte: (255, 0, 0) gives 0xFF0000FF.
std::uint32_t Gdi(int red, int green, int blue)
{
    return 0xFF000000u | std::uint32_t(red & 0xFF) | std::uint32_t(green & 0xFF) << 8
        | std::uint32_t(blue & 0xFF) << 16;
}

// Components of 30 or less stay as they are, so the result cannot go negative: 200 becomes 170, 20
// stays 20.
int Darken(int component)
{
    return component > kDisabledDarken ? component - kDisabledDarken : component;
}

int Length(const std::string& text)
{
    return static_cast<int>(text.size());
}

} // namespace

UIEditCtrl::UIEditCtrl()
{
    m_text.reserve(kDefaultMaxLength);
}

UIEditCtrl::~UIEditCtrl() = default;

bool UIEditCtrl::IsFocusEdit() const
{
    return GetUIHost().GetFocusEdit() == this;
}

// Gives the x distance from the start of the text to a byte position; a count past the end
// measures the whole text.
int UIEditCtrl::PrefixWidth(std::string_view text, int bytes)
{
    if (bytes <= 0) {
        return 0;
    }
    return GetTextWidth(text.substr(0, std::size_t(bytes)), 0, kFontIndex, kFontSize);
}

void UIEditCtrl::OnDraw()
{
    int red = m_backRed, green = m_backGreen, blue = m_backBlue;
    if (m_disabled) {
        red = Darken(red);
        green = Darken(green);
        blue = Darken(blue);
    }
    if (m_noBorder) {
        ClearDC(Gdi(red, green, blue));
    } else {
        // The border is what remains of a full fill after the inside is painted over one pixel in
        // from each edge.
        ClearDC(Gdi(m_borderRed, m_borderGreen, m_borderBlue));
        ClearDCRect(Gdi(red, green, blue), 1, 1, m_width - 1, m_height - 1);
    }
    // Has to be set before DrawEditText, which places its text by it.
    m_textY = m_textYOffset + 2;
    DrawEditText();
    // A see-through fill lays the text over the parent's picture: the parent draws itself
    // again, or what the control showed before (a blinking caret, a sent line) stays there.
    if (m_parent && Gdi(red, green, blue) == kColorKey) {
        m_parent->Invalidate();
    }
}

void UIEditCtrl::OnSetFocus()
{
    if (!g_Language) {
        return;
    }
    // The input object may still hold another control's text, so it is emptied before this one's
    // goes in.
    g_Language->ClearInput();
    g_Language->InsertText(m_text);
    g_Language->SetPasswordMode(m_passwordChar != 0);
    if (IsFocusEdit()) {
        g_Language->SetSelection(0, Length(m_text));
    } else {
        m_anchor = 0;
        m_caret = Length(m_text);
    }
}

// Takes over the last typed text and selection. It relies on the input object still holding this
// control's text, so it must run before another control loads its own.
void UIEditCtrl::OnKillFocus()
{
    SyncFromInput();
    Invalidate();
}

void UIEditCtrl::OnLBtnDown(int, int)
{
    if (!m_disabled && m_focusOnClick) {
        GetUIHost().SetFocusEdit(this);
    }
}

void UIEditCtrl::OnMouseHover(int x, int y)
{
    if (m_disabled) {
        return;
    }
    OnMouseMove(x, y);
    ShowToolTipAt(*this, m_hoverText, 10, -20);
}

std::intptr_t UIEditCtrl::SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
    std::intptr_t value3, std::intptr_t value4)
{
    switch (message) {
    case kEnterMsg: {
        // The base class passes the message on first, so that a receiver can still read the typed
        // line; only then is the input cleared.
        const std::intptr_t result = UIWindow::SendMsg(sender, message, value1, value2, value3, value4);
        if (!m_keepTextOnEnter && g_Language) {
            g_Language->ClearInput();
        }
        return result;
    }
    case kItemLinkMsg:
        if (value3 != 0) {
            ShowLinkedItem(value3, value4 != 0);
        }
        break;
    case kNaviLinkMsg:
        if (value1 != 0) {
            // The link text travels as a pointer inside the integer value, and 0 means there is
            // none.
            InsertNaviLink(reinterpret_cast<const char*>(value1));
        }
        break;
    case kKeyMsg:
        return 0;
    default:
        break;
    }
    return UIWindow::SendMsg(sender, message, value1, value2, value3, value4);
}

void UIEditCtrl::SetText(std::string_view text)
{
    // Cuts at the first NUL; without one, find returns npos and the whole text is taken.
    m_text.assign(text.substr(0, text.find('\0')));
    ClampToMaxLength();
    if (IsFocusEdit() && g_Language) {
        g_Language->ClearInput();
        g_Language->InsertText(m_text);
        // Both branches leave the whole text selected with the caret at its end.
        g_Language->SetSelection(0, Length(m_text));
    } else {
        m_anchor = 0;
        m_caret = Length(m_text);
    }
    // The parent as the design has it, and the control itself, whose own picture would
    // otherwise keep the old text until something else redraws it.
    if (m_parent) {
        m_parent->Invalidate();
    }
    Invalidate();
}

void UIEditCtrl::WipeText()
{
    // The bytes are overwritten before the strings are emptied, because clear() resets the length
    // but leaves the old characters in the buffer.
    std::fill(m_text.begin(), m_text.end(), '\0');
    std::fill(m_compText.begin(), m_compText.end(), '\0');
    m_text.clear();
    m_compText.clear();
    if (IsFocusEdit() && g_Language) {
        g_Language->ClearInput();
    }
    m_anchor = 0;
    m_caret = 0;
    Invalidate();
}

// Cuts an overlong text at a character boundary and fills up with spaces to exactly the limit.
// With a limit of 5 and three two-byte characters, 4 bytes are kept and one space is added, so no
// character is split. A negative limit counts as 0.
void UIEditCtrl::ClampToMaxLength()
{
    const std::size_t limit = std::size_t(std::max(m_maxLength, 0));
    if (m_text.size() <= limit) {
        return;
    }
    std::size_t kept = 0;
    while (kept < m_text.size()) {
        const std::size_t next = UINextChar(m_text, kept);
        if (next > limit) {
            break;
        }
        kept = next;
    }
    m_text.resize(kept);
    m_text.append(limit - kept, ' ');
}

// Not const, because a focused control first pulls the current input into m_text.
const std::string& UIEditCtrl::GetText()
{
    if (IsFocusEdit()) {
        SyncFromInput();
    }
    return m_text;
}

int UIEditCtrl::GetTextLength() const
{
    if (IsFocusEdit() && g_Language) {
        // The input text includes the characters still being composed, so their length is taken
        // off.
        return Length(g_Language->GetInputText()) - Length(g_Language->GetCompositionText());
    }
    return Length(m_text);
}

std::string UIEditCtrl::GetTagEditText() const
{
    if (IsFocusEdit() && g_Language) {
        return g_Language->GetInputText();
    }
    return m_text;
}

void UIEditCtrl::SetTagEditText(std::string_view text)
{
    SetText(text);
    // SetText leaves everything selected; moving the caret drops that selection, so the next typed
    // character does not replace the text.
    MoveCaretToEnd();
}

void UIEditCtrl::SelectAll()
{
    if (IsFocusEdit() && g_Language) {
        g_Language->SetSelection(0, GetTextLength());
    } else {
        m_anchor = 0;
        m_caret = Length(m_text);
    }
}

void UIEditCtrl::SetCaret(int position)
{
    m_caret = std::clamp(position, 0, Length(m_text));
    // Setting the anchor to the caret drops any selection.
    m_anchor = m_caret;
    if (IsFocusEdit() && g_Language) {
        g_Language->SetSelection(m_anchor, m_caret);
    }
}

void UIEditCtrl::MoveCaretToEnd()
{
    if (IsFocusEdit() && g_Language) {
        const int end = GetTextLength();
        // m_caret and m_anchor follow at the next SyncFromInput.
        g_Language->SetSelection(end, end);
    } else {
        m_caret = Length(m_text);
        m_anchor = m_caret;
    }
}

void UIEditCtrl::SetFillColor(int red, int green, int blue)
{
    m_backRed = red;
    m_backGreen = green;
    m_backBlue = blue;
    Invalidate();
}

void UIEditCtrl::SetBorderColor(int red, int green, int blue)
{
    m_borderRed = red;
    m_borderGreen = green;
    m_borderBlue = blue;
}

void UIEditCtrl::SetTextColor(int red, int green, int blue, std::int32_t secondColor)
{
    // Same byte order as Gdi but with the top byte left 0. A second colour of -1 means the text is
    // drawn once only.
    m_textColor = std::uint32_t(red & 0xFF) | std::uint32_t(green & 0xFF) << 8 | std::uint32_t(blue & 0xFF) << 16;
    m_secondTextColor = secondColor;
    Invalidate();
}

std::string UIEditCtrl::ShortenText(std::string_view text, int width)
{
    // A control without a surface is resized before measuring, so this call can change its size.
    if (!Surface()) {
        Resize(width, 15);
    }
    if (GetTextWidth(text, 0, kFontIndex, kFontSize) <= width) {
        return std::string(text);
    }
    return ShortenUtf16WithEllipsis(text, UIServiceCodePage(),
        [&](const std::string& shown) { return GetTextWidth(shown, 0, kFontIndex, kFontSize) <= width; });
}

void UIEditCtrl::SyncFromInput()
{
    if (!g_Language) {
        return;
    }
    // Kept before GetSelection overwrites m_caret, since UpdateScroll needs the direction in which
    // the caret moved.
    const int oldCaret = m_caret;
    m_text = g_Language->GetInputText();
    g_Language->GetSelection(m_anchor, m_caret);
    ClampToMaxLength();
    const int length = Length(m_text);
    bool clamped = false;
    if (m_caret > length || m_anchor > length) {
        // Cutting the text can leave the selection past its end; the corrected one is written back
        // so that the input object agrees.
        m_caret = std::min(m_caret, length);
        m_anchor = std::min(m_anchor, length);
        g_Language->SetSelection(m_anchor, m_caret);
        clamped = true;
    }
    UpdateScroll(oldCaret, clamped);
}

// Keeps the caret in view by changing m_scrollOffset, the number of bytes scrolled off to the
// left. Needs g_Language, which SyncFromInput has checked.
void UIEditCtrl::UpdateScroll(int oldCaret, bool clamped)
{
    if (m_caret == 0) {
        m_scrollOffset = 0;
        return;
    }
    const int length = Length(m_text);
    int inputAnchor = 0, inputCaret = 0;
    g_Language->GetSelection(inputAnchor, inputCaret);
    // With the whole text selected, the view goes back to its start.
    if (std::abs(inputCaret - inputAnchor) >= length) {
        m_scrollOffset = 0;
    }
    const int usable = UsableWidth();
    if (m_caret > oldCaret || clamped) {
        if (kTextLeft - PrefixWidth(m_text, m_scrollOffset) + PrefixWidth(m_text, m_caret) <= usable) {
            return;
        }
        // Finds the first character from which the rest of the text fits the usable width.
        std::size_t first = UINextChar(m_text, 0);
        while (first < m_text.size()
            && GetTextWidth(std::string_view(m_text).substr(first), 0, kFontIndex, kFontSize) + kTextLeft > usable) {
            first = UINextChar(m_text, first);
        }
        const int rest = length - int(first);
        // With 30 one-byte characters of which 20 fit, first is 10 and rest is 20. Typing the 30th
        // at offset 9 compares 9 + 1 with 30 - 20 and sets the offset to 10. If the caret is
        // smaller than rest, the right side wraps to a huge unsigned value, which keeps a negative
        // offset from being stored.
        if (std::uint32_t(m_scrollOffset + (m_caret - oldCaret)) >= std::uint32_t(m_caret - rest)) {
            m_scrollOffset = m_caret - rest;
        }
    } else if (m_caret < oldCaret) {
        // Moving left past the first shown character pulls the view along by the same number of
        // bytes: at offset 10, going from caret 10 to 9 makes the offset 9.
        if (PrefixWidth(m_text, m_caret) + kTextLeft < usable && m_scrollOffset > m_caret) {
            m_scrollOffset -= oldCaret - m_caret;
        }
        m_scrollOffset = std::max(m_scrollOffset, 0);
    }
}

std::string UIEditCtrl::ShownText() const
{
    if (m_passwordChar != 0) {
        // One mask character stands for each byte, so byte positions in m_text also hold for the
        // masked text.
        return std::string(m_text.size(), char(m_passwordChar));
    }
    return m_text;
}

int UIEditCtrl::TextStartX()
{
    if (m_fixedStart || m_scrollOffset == 0) {
        return kTextLeft;
    }
    // The whole text is drawn, starting left of the control: with 40 pixels scrolled off it starts
    // at 3 - 40 = -37.
    return kTextLeft - PrefixWidth(m_text, m_scrollOffset);
}

void UIEditCtrl::DrawShownText(int x, std::string_view text, std::uint32_t color)
{
    DrawShownText(x, m_textY, text, color, false);
}

void UIEditCtrl::DrawShownText(int x, int y, std::string_view text, std::uint32_t color, bool bold)
{
    if (m_secondTextColor == -1) {
        TextOut(x, y, text, 0, kFontIndex, kFontSize, color, bold);
    } else {
        TextOut(x, y, text, 0, kFontIndex, kFontSize, color, bold);
        // The second colour goes over the first, one pixel to the left, so the first shows at the
        // right edges.
        TextOut(x - 1, y, text, 0, kFontIndex, kFontSize, std::uint32_t(m_secondTextColor), bold);
    }
}

void UIEditCtrl::DrawUnfocused(int x, std::string_view text, std::uint32_t color)
{
    DrawShownText(x, text, color);
    if (m_fixedStart && m_parent) {
        m_parent->Invalidate();
    }
    LayoutLinkButtons();
}

void UIEditCtrl::DrawSelection(int x, int width)
{
    // Cuts off the part left of the text margin: x = -7 with width 30 becomes x = 3 with width 20.
    if (x < kTextLeft) {
        width -= kTextLeft - x;
        x = kTextLeft;
    }
    if (x >= m_width || width <= 0) {
        return;
    }
    int red = 0, green = 0, blue = 0;
    GetColorChipRGB(6, 2, red, green, blue);
    ClearDCRect(Gdi(red, green, blue), x, 0, std::min(x + width, m_width), m_height);
}

void UIEditCtrl::DrawGuideText(int x)
{
    // While the focused control is composing, the guide text would lie under the new characters,
    // so it is held back then too.
    const bool composing = IsFocusEdit() && g_Language && !g_Language->GetCompositionText().empty();
    if (m_guideText.empty() || !m_text.empty() || composing) {
        return;
    }
    TextOut(x, m_textY, m_guideText, 0, kFontIndex, kFontSize, m_guideColor);
}

// The two chat input lines show a caret only while the host is in chat typing; any other edit
// control may always show it.
bool UIEditCtrl::CaretAllowed() const
{
    const UIHost& host = GetUIHost();
    const UIWindow* focus = host.GetFocusEdit();
    const bool chatLine = focus
        && (focus == host.GetMember(EHostMember::ChatInputLine1) || focus == host.GetMember(EHostMember::ChatInputLine2));
    return !chatLine || host.IsChatTyping();
}

void UIEditCtrl::PlaceImeWindow(UIWindow* window, int localX)
{
    if (!window) {
        return;
    }
    int x = localX;
    int y = m_height + 6;
    GetGlobalCoor(x, y);
    if (g_Renderer) {
        if (x + window->GetWidth() > g_Renderer->Width()) {
            x = g_Renderer->Width() - window->GetWidth();
        }
        if (y + window->GetHeight() > g_Renderer->Height()) {
            // Flips the window above the control with the same gap of 6 pixels. For a control at y
            // = 580, 20 high, and a window 60 high on a 600 screen, y goes from 606 to 514, so the
            // window ends at 574.
            y = y - m_height - window->GetHeight() - 12;
        }
    }
    window->Move(x, y);
}

void UIEditCtrl::DrawEditText()
{
    const int textX = TextStartX();
    if (!IsFocusEdit() || !g_Language) {
        DrawGuideText(textX);
        DrawUnfocused(textX, ShownText(), m_textColor);
        return;
    }
    // Comes before the drawing calls, which read the text, anchor and caret it refreshes.
    SyncFromInput();
    DrawGuideText(textX);
    DrawFocusedText(textX, m_textY, false);
    LayoutLinkButtons();
}

std::string UIEditCtrl::FocusedShownText() const
{
    if (m_passwordChar != 0) {
        return ShownText();
    }
    return g_Language ? g_Language->GetCharsetTag(false) + m_text : m_text;
}

// Draws one of three states: a plain caret, text being composed, or a selection. The caller must
// have checked g_Language, which is used here without a test.
void UIEditCtrl::DrawFocusedText(int textX, int textY, bool bold)
{
    const std::string tag = m_passwordChar != 0 ? std::string() : g_Language->GetCharsetTag(false);
    const std::string shown = FocusedShownText();
    const int composition = Length(g_Language->GetCompositionText());
    // Positions are shifted by the charset tag drawn in front of the text. With a 3-byte tag, the
    // caret at 4 and 2 bytes being composed, the range runs from 7 to 9.
    const int start = std::min(m_anchor, m_caret) + Length(tag);
    const int end = std::max(m_anchor, m_caret) + Length(tag) + composition;
    const int xs = PrefixWidth(shown, start);
    const int xe = PrefixWidth(shown, end);
    // The phase comes from the clock, not from a stored state, so the blinking needs no timer of
    // its own.
    const bool evenPhase = (plat::Ms32() / kCaretPhaseMs) % 2 == 0;
    const bool selection = m_anchor != m_caret;
    if (!selection && composition == 0) {
        DrawShownText(textX, textY, shown, m_textColor, bold);
        if (evenPhase && CaretAllowed()) {
            TextOut(textX + xs - 2, textY, "|", 0, kFontIndex, kFontSize, m_textColor);
        }
        if (m_fixedStart && m_parent) {
            m_parent->Invalidate();
        }
    } else if (!selection) {
        const UIHost& host = GetUIHost();
        PlaceImeWindow(host.GetMember(EHostMember::CandidateWindow), xs);
        PlaceImeWindow(host.GetMember(EHostMember::KeyStrokeWindow), xe);
        // The marked range blinks in place of the caret and is at least 2 pixels wide, so it stays
        // visible for very narrow text.
        if (evenPhase) {
            DrawSelection(textX + xs, std::max(2, xe - xs));
        }
        DrawShownText(textX, textY, shown, m_textColor, bold);
    } else {
        // The highlight is a filled rectangle, so it has to be drawn before the text.
        DrawSelection(textX + xs, xe - xs);
        DrawShownText(textX, textY, shown, m_textColor, bold);
    }
}
