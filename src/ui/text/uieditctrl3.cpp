/*
 * Lays a text out over several wrapped lines, scrolls and edits it, and draws it with its link
 * buttons. A draw takes over the language object's text while focused, wraps it into m_lines and
 * m_hardBreaks, and derives scroll bar, buttons, selection and caret from them; key handling works
 * on the lines of the last wrap. Caret positions are byte offsets into the text without the
 * charset tag that a focused draw puts before the first line. At a hard break '\r' ends one line
 * and '\n' opens the next, and the caret code treats the pair as one step.
 */
#include "ui/text/uieditctrl3.h"

#include "appbase/language.h"
#include "platform/clock.h"
#include "platform/virtualkey.h"
#include "ui/controls/uicontrolsupport.h"
#include "ui/controls/uinavilinkbutton.h"
#include "ui/lists/uiscrollbar3.h"
#include "ui/manager/windowmessages.h"
#include "ui/text/itemlink.h"
#include "ui/text/uiitemtagbutton.h"
#include "ui/text/uiitemtagctrl.h"
#include "ui/uihost.h"
#include "ui/uimetrics.h"
#include "ui/window/skinmgr.h"
#include "ui/window/uitags.h"

#include <algorithm>

namespace {

constexpr int kScrollLinesMsg = 7;
constexpr int kPageUpMsg = 9;
constexpr int kPageDownMsg = 10;
constexpr int kKeyHandled = 3;
constexpr int kWheelLines = 3;
// Left margin of the text; WrapLines takes off twice this much when no scroll bar is shown.
constexpr int kTextX = 3;
constexpr int kRepairLineLimit = 41;

bool ShiftHeld()
{
    return g_Language && g_Language->IsKeyHeld(plat::VK_SHIFT);
}

// Places the language object's caret, extending the selection only while Shift is held.
void PlaceCaret(int caret)
{
    int anchor = 0, cursor = 0;
    g_Language->GetSelection(anchor, cursor);
    g_Language->SetSelection(ShiftHeld() ? anchor : caret, caret);
}

} // namespace

UIEditCtrl3::~UIEditCtrl3() = default;

void UIEditCtrl3::OnCreate(int width, int height)
{
    InstallScrollBar(new UIScrollBar3, kScrollBarWidth, width, height);
}

void UIEditCtrl3::InstallScrollBar(UIScrollBar* bar, int inset, int width, int height)
{
    m_scrollBar = bar;
    // Kept because Resize has to put the bar back at the same distance from the right edge.
    m_scrollBarInset = inset;
    m_scrollBar->Setup(width - inset, 0, UIScrollBar::kVertical, height);
    AddChild(m_scrollBar);
}

void UIEditCtrl3::Resize(int width, int height)
{
    UIWindow::Resize(width, height);
    // A resize may come before the bar is installed. The lines themselves are wrapped to the new
    // width at the next draw.
    if (m_scrollBar) {
        m_scrollBar->Move(width - m_scrollBarInset, 0);
        m_scrollBar->Resize(m_scrollBar->GetWidth(), height);
        UpdateScrollBar();
    }
}

void UIEditCtrl3::OnDraw()
{
    // The colour is opaque with red in the low byte: red 255, green 128, blue 0 gives 0xFF0080FF.
    ClearDC(0xFF000000u | std::uint32_t(m_backRed & 0xFF) | std::uint32_t(m_backGreen & 0xFF) << 8
        | std::uint32_t(m_backBlue & 0xFF) << 16);
    DrawEditText();
    if (m_parent) {
        m_parent->Invalidate();
    }
}

void UIEditCtrl3::OnWheel(int delta)
{
    if (m_scrollBarShown) {
        // The wheel goes through the same message as the bar, so both share the clamping in
        // ScrollBy. A negative delta scrolls three lines towards the end.
        SendMsg(m_scrollBar, kScrollLinesMsg, delta < 0 ? kWheelLines : -kWheelLines, 0, 0, 0);
    }
}

// Decides from the last wrap whether the text needs the bar. The result also sets the width of the
// next wrap, so this has to run after WrapLines has set m_lineCount.
void UIEditCtrl3::UpdateScrollBar()
{
    const int visible = VisibleLines();
    int excess = m_lineCount - visible;
    // A single line too many is tolerated while the view is at the top: with 10 visible lines, 11
    // lines show no bar and 12 give a range of 2. Once the view has scrolled, one line of excess
    // keeps the bar.
    if ((excess == 1 && m_firstVisibleLine == 0) || excess < 0) {
        excess = 0;
    }
    m_scrollBarShown = excess > 0;
    if (!m_scrollBar) {
        return;
    }
    if (m_scrollBarShown) {
        m_scrollBar->SetRange(excess, visible, m_lineCount);
        m_scrollBar->SetPos(m_firstVisibleLine);
    } else {
        m_scrollBar->SetRange(0, visible, m_lineCount);
        // Without a bar the player could not scroll back, so the view returns to the top.
        m_firstVisibleLine = 0;
    }
    m_scrollBar->Invalidate();
}

int UIEditCtrl3::ScrollBy(int lines)
{
    // Stops the draw from pulling the view back to the caret; the next key message clears it.
    m_scrolledByUser = true;
    const int before = m_firstVisibleLine;
    // The outer max matters when the text is shorter than the view and the upper bound turns
    // negative.
    m_firstVisibleLine = std::max(0, std::min(m_firstVisibleLine + lines, m_lineCount - VisibleLines()));
    if (m_scrollBar) {
        m_scrollBar->SetPos(m_firstVisibleLine);
        m_scrollBar->Invalidate();
    }
    Invalidate();
    if (m_parent) {
        m_parent->Invalidate();
    }
    return m_firstVisibleLine - before;
}

std::intptr_t UIEditCtrl3::SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
    std::intptr_t value3, std::intptr_t value4)
{
    switch (message) {
    case kEnterMsg:
        if (m_enterSends && !ShiftHeld()) {
            // Goes straight to UIWindow, past the Enter handling of UIEditCtrl, so the text is not
            // emptied here. With Shift held, or when Enter does not send, a line break is inserted
            // instead.
            UIWindow::SendMsg(sender, message, value1, value2, value3, value4);
        } else if (IsFocusEdit() && g_Language) {
            g_Language->InsertText("\r\n");
        }
        return 0;
    case kScrollLinesMsg:
        return ScrollBy(int(value1));
    case kPageUpMsg:
        // A page keeps one line of the old view for orientation: 8 visible lines scroll by 7.
        return ScrollBy(1 - VisibleLines());
    case kPageDownMsg:
        return ScrollBy(VisibleLines() - 1);
    case kUpMsg:
    case kDownMsg:
        MoveVertically(message == kUpMsg);
        return 0;
    case kKeyMsg:
        m_scrolledByUser = false;
        HandleKey(int(value1));
        // Unlike the 0 of the base control, this answer claims the key, so HandleKey itself passes
        // on to the language object the keys that should still act there.
        return kKeyHandled;
    default:
        return UIEditCtrl::SendMsg(sender, message, value1, value2, value3, value4);
    }
}

int UIEditCtrl3::LineStart(int line) const
{
    int start = -m_tagLength;
    for (int i = 0; i < line && i < int(m_lines.size()); ++i) {
        start += int(m_lines[std::size_t(i)].size());
    }
    return std::max(start, 0);
}

int UIEditCtrl3::ContentStart(int line) const
{
    const bool afterBreak = line > 0 && line <= int(m_hardBreaks.size()) && m_hardBreaks[std::size_t(line - 1)];
    return LineStart(line) + (afterBreak ? 1 : 0);
}

int UIEditCtrl3::ContentEnd(int line) const
{
    if (line < 0 || line >= int(m_lines.size())) {
        return LineStart(line);
    }
    return LineStart(line + 1) - (m_hardBreaks[std::size_t(line)] ? 1 : 0);
}

int UIEditCtrl3::LocateCaretLine(int caret) const
{
    int line = 0;
    for (int i = 1; i < int(m_lines.size()); ++i) {
        if (LineStart(i) <= caret) {
            line = i;
        }
    }
    // Right after an Up move a caret at the end of a wrapped line stays on that line.
    if (m_afterUp && line > 0 && caret == LineStart(line) && !m_hardBreaks[std::size_t(line - 1)]) {
        --line;
    }
    return line;
}

void UIEditCtrl3::HandleKey(int virtualKey)
{
    if (!IsFocusEdit() || !g_Language) {
        return;
    }
    int anchor = 0, caret = 0;
    g_Language->GetSelection(anchor, caret);
    // Line and break are taken before any key is passed on, since the language object changes the
    // caret while the line table stays that of the last wrap.
    const int line = LocateCaretLine(caret);
    const bool afterBreak = line > 0 && m_hardBreaks[std::size_t(line - 1)];
    switch (virtualKey) {
    case plat::VK_BACK:
        // A break is two bytes, so a caret right behind it needs this extra '\b' for the '\n'.
        // Elsewhere nothing is sent from here.
        if (afterBreak && caret == ContentStart(line)) {
            g_Language->OnChar('\b', 0);
        }
        break;
    case plat::VK_END:
        PlaceCaret(ContentEnd(line));
        break;
    case plat::VK_HOME:
        PlaceCaret(ContentStart(line));
        break;
    case plat::VK_LEFT:
        g_Language->OnKeyDown(plat::VK_LEFT, 0);
        // The second step crosses the other half of "\r\n"; otherwise the caret would stop inside
        // the break. The test uses the caret from before the first step.
        if (afterBreak && caret == ContentStart(line)) {
            g_Language->OnKeyDown(plat::VK_LEFT, 0);
        }
        break;
    case plat::VK_RIGHT:
        g_Language->OnKeyDown(plat::VK_RIGHT, 0);
        // Mirror of the Left case: from the end of a line with a hard break the caret passes both
        // bytes and lands on the next line's content.
        if (line < int(m_hardBreaks.size()) && m_hardBreaks[std::size_t(line)] && caret == ContentEnd(line)) {
            g_Language->OnKeyDown(plat::VK_RIGHT, 0);
        }
        break;
    case plat::VK_INSERT:
    case plat::VK_DELETE:
    case 'C':
    case 'V':
    case 'X':
        g_Language->OnKeyDown(std::uintptr_t(virtualKey), 0);
        break;
    default:
        break;
    }
}

// Moves the caret to the place in the neighbouring line nearest to its present x, by working out
// how many bytes lie between the two. On the first or last line nothing happens.
void UIEditCtrl3::MoveVertically(bool up)
{
    if (!IsFocusEdit() || !g_Language || m_lines.empty()) {
        return;
    }
    int anchor = 0, caret = 0;
    g_Language->GetSelection(anchor, caret);
    const int line = LocateCaretLine(caret);
    const int last = int(m_lines.size()) - 1;
    if (up ? line == 0 : line >= last) {
        return;
    }
    // Refreshes m_caretX, the column and the neighbouring lines, which the search below relies on.
    UpdateCaretPlace(caret);
    int count = 0;
    // A move straight back reuses the byte count of the last move, so Up then Down returns to the
    // exact starting place instead of drifting through rounding. It holds only if the caret still
    // stands where that move left it.
    const bool reverse = (up ? m_movingDown : m_movingUp) && caret == m_targetCaret;
    if (reverse) {
        count = m_targetColumn;
    } else {
        const std::string& target = up ? m_previousLine : m_nextLine;
        std::size_t pos = !target.empty() && target[0] == '\n' ? 1 : 0;
        int width = 0;
        // Steps by whole characters and stops before '\r', so the caret lands neither inside a
        // double-byte character nor inside a break.
        while (pos < target.size() && target[pos] != '\r') {
            const std::size_t next = g_Language->CharNext(target, pos);
            const int step = GetTextWidth(std::string_view(target).substr(pos, next - pos), 0, kFontIndex, kFontSize);
            if (width + step > m_caretX) {
                // The nearer edge of the character wins: for x 20 and a character from 15 to 23,
                // the right edge is 3 away and the left 5, so the caret goes behind it. A tie
                // stays on the left.
                if (width + step - m_caretX < m_caretX - width) {
                    pos = next;
                }
                break;
            }
            width += step;
            pos = next;
        }
        // Up counts the rest of the target line plus the caret's column; Down counts the rest of
        // the current line plus the target position. With "abc" and "def", caret 4 going up to
        // position 1 gives 3 - 1 + 1 = 3 and lands on 1.
        count = up ? int(target.size()) - int(pos) + m_caretColumn : int(pos) + m_bytesAfterCaret;
    }
    const int moved = up ? caret - count : caret + count;
    PlaceCaret(std::clamp(moved, 0, int(g_Language->GetInputText().size())));
    m_targetColumn = count;
    // Reads the caret back from the language object, so the comparison at the next move uses the
    // position it really holds.
    g_Language->GetSelection(anchor, m_targetCaret);
    m_movingUp = up;
    m_movingDown = !up;
    m_afterUp = up;
}

// Records where the caret stands for drawing and for Up and Down. It reads the line table, so the
// lines have to be wrapped first.
void UIEditCtrl3::UpdateCaretPlace(int caret)
{
    const int line = LocateCaretLine(caret);
    // Holds a line number in this control, not a pixel row; the draw multiplies it by the line
    // height.
    m_textY = line;
    const std::string current = line < int(m_lines.size()) ? m_lines[std::size_t(line)] : std::string();
    const int start = LineStart(line);
    m_caretColumn = caret - start;
    m_caretLineLength = int(current.size());
    m_bytesAfterCaret = m_caretLineLength - m_caretColumn;
    m_previousLine = line > 0 ? m_lines[std::size_t(line - 1)] : std::string();
    m_nextLine = line + 1 < int(m_lines.size()) ? m_lines[std::size_t(line + 1)] : std::string();
    // The '\n' at the front is not drawn, so it must not count towards the caret's x, though it
    // does count in the byte column.
    const std::size_t skip = line > 0 && m_hardBreaks[std::size_t(line - 1)] ? 1 : 0;
    const std::size_t column = std::size_t(std::clamp(m_caretColumn, 0, m_caretLineLength));
    m_caretX = column > skip ? GetTextWidth(std::string_view(current).substr(skip, column - skip), 0, kFontIndex, kFontSize) : 0;
}

void UIEditCtrl3::WrapLines(std::string_view text)
{
    m_lines.clear();
    m_hardBreaks.clear();
    // The width follows the bar state of the last UpdateScrollBar. In a control 200 wide, a bar of
    // 13 leaves 184 pixels and no bar leaves 194.
    const int width = m_scrollBarShown && m_scrollBar ? m_width - m_scrollBar->GetWidth() - 3 : m_width - 6;
    WrapTextLines(text, m_lines, m_hardBreaks, width);
    RepairWrappedLines();
    // When Enter sends, one spare line is counted beyond the text; FollowCaret takes it off again.
    m_lineCount = int(m_lines.size()) + (m_enterSends ? 1 : 0);
}

// Wraps the lines once more on their own and passes on what does not fit. m_lines and m_hardBreaks
// must stay the same length, as the other methods use one index for both.
void UIEditCtrl3::RepairWrappedLines()
{
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        std::vector<std::string> parts;
        std::vector<bool> ends;
        WrapTextLines(m_lines[i], parts, ends, m_width - 6);
        if (parts.size() > 1) {
            m_lines[i] = parts[0];
            if (i < kRepairLineLimit) {
                for (std::size_t p = 1; p < parts.size(); ++p) {
                    if (parts[p].empty()) {
                        continue;
                    }
                    if (p + 1 == parts.size() && i + p < m_lines.size()) {
                        // The last remainder joins the following line, so no entry is added to
                        // m_hardBreaks. The loop reaches that line later and wraps it again if it
                        // has become too long.
                        m_lines[i + p].insert(0, parts[p]);
                    } else {
                        m_lines.insert(m_lines.begin() + std::ptrdiff_t(i + p), parts[p]);
                        // An inserted line ends in a soft wrap and needs its own entry, or the
                        // flags of the lines after it would shift.
                        m_hardBreaks.insert(m_hardBreaks.begin() + std::ptrdiff_t(i + p), false);
                    }
                }
            }
        }
        // A link placeholder is never split across two lines.
        const std::size_t open = m_lines[i].rfind('<');
        const std::size_t close = m_lines[i].rfind('>');
        if (open != std::string::npos && (close == std::string::npos || close < open) && i + 1 < m_lines.size()
            && m_lines[i + 1].find('>') != std::string::npos) {
            // Moves the opened placeholder down whole: "see <Red" and " Ring> now" become "see "
            // and "<Red Ring> now". The total byte count stays the same, so later line starts
            // still match the text.
            m_lines[i + 1].insert(0, m_lines[i].substr(open));
            m_lines[i].resize(open);
        }
    }
}

bool UIEditCtrl3::CheckNaviPlaceholders()
{
    const std::string before = m_text;
    // Iterates over a copy because CheckLinkPlaceholder may take a button out of m_linkButtons.
    // After one repair the loop stops, and the other buttons are checked at the next draw.
    const std::vector<UIWindow*> buttons = m_linkButtons;
    for (UIWindow* window : buttons) {
        if (auto* button = dynamic_cast<UINaviLinkButton*>(window); button && CheckLinkPlaceholder(button)) {
            break;
        }
    }
    return m_text != before;
}

// Chooses the first visible line from the caret's line. The draw calls it after painting the
// lines, so a new choice shows from the next draw on.
void UIEditCtrl3::FollowCaret(int caretLine, int caret)
{
    const int visible = VisibleLines();
    // After Up or Down the view keeps the caret's line in sight, whichever way the keys that
    // followed took it; typing that never moved up or down shows the last lines.
    if (m_movingUp || m_movingDown) {
        if (caretLine < m_firstVisibleLine) {
            m_firstVisibleLine = std::min(caretLine, std::max(0, m_lineCount - visible));
        } else if (caretLine >= m_firstVisibleLine + visible) {
            m_firstVisibleLine = std::max(0, caretLine - visible + 1);
        }
    } else if (m_lineCount > visible) {
        // A caret at the very start of a line after a break asks for one row more. With 13 counted
        // lines, 10 visible and Enter sending, the view starts at 3 - 1 = 2, or at 3 in this case.
        const bool atBreak = caretLine > 0 && m_hardBreaks[std::size_t(caretLine - 1)] && caret == ContentStart(caretLine);
        m_firstVisibleLine = m_lineCount - visible + (atBreak ? 1 : 0);
        if (m_enterSends && m_firstVisibleLine > 0) {
            --m_firstVisibleLine;
        }
    } else {
        m_firstVisibleLine = 0;
    }
}

void UIEditCtrl3::DrawEditText()
{
    const bool focused = IsFocusEdit() && g_Language;
    if (focused) {
        SyncFromInput();
    }
    // A repaired placeholder changes the text, so the sync runs again before anything is measured
    // from text or caret.
    if (CheckNaviPlaceholders() && focused) {
        SyncFromInput();
    }
    const std::string tag = focused ? g_Language->GetCharsetTag(false) : std::string();
    // Must be set before LineStart is used below, because the wrapped text now begins with the
    // tag.
    m_tagLength = int(tag.size());
    WrapLines(tag + m_text);
    // The bar follows the text as it grows and shrinks.
    UpdateScrollBar();
    m_composedLines.clear();
    for (UIWindow* button : m_linkButtons) {
        if (dynamic_cast<UINaviLinkButton*>(button)) {
            // Parked first; LayoutLineLinks brings back the buttons whose placeholder is found on
            // a visible line.
            button->Move(kOutOfSight, kOutOfSight);
        }
    }
    const int visible = VisibleLines();
    const int selStart = std::min(m_anchor, m_caret);
    const int selEnd = std::max(m_anchor, m_caret);
    for (int line = 0; line < int(m_lines.size()); ++line) {
        const bool lineVisible = line >= m_firstVisibleLine && line < m_firstVisibleLine + visible;
        const int y = ShownLineY(line);
        // Runs for hidden lines too, since TakeComposedText needs the whole text and not just the
        // part in view.
        m_composedLines.push_back(LayoutLineLinks(line, y, lineVisible));
        std::string shown = m_lines[std::size_t(line)];
        if (!shown.empty() && shown.back() == '\r') {
            shown.pop_back();
        }
        if (!shown.empty() && shown.front() == '\n') {
            shown.erase(0, 1);
        }
        if (!lineVisible) {
            continue;
        }
        // Selection bounds are relative to the shown content. Without a tag, selecting 1 to 5 in
        // "ab\r\ncd" marks 1 to 2 on the first line and 0 to 1 on the second: "b" and "c".
        const int from = std::max(selStart, ContentStart(line)) - ContentStart(line);
        const int to = std::min(selEnd, ContentEnd(line)) - ContentStart(line);
        // The selection lives in the text-input object of the focus edit: an unfocused body
        // keeps its anchor and caret but shows no highlight.
        if (focused && selStart != selEnd && from < to) {
            int red = 0, green = 0, blue = 0;
            GetColorChipRGB(6, 2, red, green, blue);
            const int x0 = kTextX + PrefixWidth(shown, from);
            // Painted before the text, which would otherwise be covered by the opaque box.
            ClearDCRect(0xFF000000u | std::uint32_t(red) | std::uint32_t(green) << 8 | std::uint32_t(blue) << 16, x0, y,
                kTextX + PrefixWidth(shown, to), y + m_lineHeight);
        }
        TextOut(kTextX, y, shown, 0, kFontIndex, kFontSize, m_textColor);
    }
    PlaceItemButtons();
    if (!focused) {
        return;
    }
    UpdateCaretPlace(m_caret);
    const int composition = int(g_Language->GetCompositionText().size());
    if (composition > 0) {
        const int compositionWidth = GetTextWidth(g_Language->GetCompositionText(), 0, kFontIndex, kFontSize);
        const int start = kTextX + m_caretX;
        // Puts the caret behind the text being composed, which is not part of m_text: a
        // composition 30 pixels wide moves it by 32, and a very narrow one by at least 4.
        m_caretX += std::max(4, compositionWidth + 2);
        m_caretColumn += 2;
        const UIHost& host = GetUIHost();
        PlaceImeWindow(host.GetMember(EHostMember::CandidateWindow), kTextX + m_caretX);
        PlaceImeWindow(host.GetMember(EHostMember::KeyStrokeWindow), start + compositionWidth);
    }
    if ((plat::Ms32() / kCaretPhaseMs) % 2 == 0 && CaretAllowed()) {
        TextOut(kTextX + m_caretX - 2, (m_textY - m_firstVisibleLine) * m_lineHeight, "|", 0, kFontIndex, kFontSize,
            m_textColor);
        if (!m_scrolledByUser) {
            FollowCaret(m_textY, m_caret);
        }
    }
}

// Returns the line with placeholders replaced by their buttons' markup and, on a visible line,
// moves those buttons over them. The caret rule applies to hidden lines as well.
std::string UIEditCtrl3::LayoutLineLinks(int line, int y, bool visible)
{
    const std::string& row = m_lines[std::size_t(line)];
    std::string composed = row;
    const std::size_t skip = !row.empty() && row[0] == '\n' ? 1 : 0;
    const std::vector<UIWindow*> buttons = m_linkButtons;
    for (UIWindow* window : buttons) {
        auto* button = dynamic_cast<UINaviLinkButton*>(window);
        if (!button) {
            continue;
        }
        const std::string display = LinkDisplayText(*button);
        const std::string placeholder = "<" + display + ">";
        const std::size_t inRow = row.find(placeholder);
        // Searched separately because an earlier replacement may have shifted the positions in the
        // composed copy, while button places are measured in the unchanged row.
        const std::size_t inComposed = composed.find(placeholder);
        if (inRow == std::string::npos || inComposed == std::string::npos) {
            continue;
        }
        if (visible) {
            button->Move(kTextX + PrefixWidth(std::string_view(row).substr(skip), int(inRow - skip)) - 1, y);
        }
        if (IsFocusEdit() && g_Language && UIItemTagCtrl::CaretRulesApply()) {
            UIItemTagCtrl::KeepCaretOutOfTag(LineStart(line) + int(inRow), int(display.size()));
        }
        composed.replace(inComposed, placeholder.size(), button->GetPayload());
    }
    return composed;
}

int UIEditCtrl3::ShownLineY(int line) const
{
    return (line - m_firstVisibleLine) * m_lineHeight + (m_id == 487 || m_id == 474 ? 1 : 0);
}

void UIEditCtrl3::PlaceItemButtons()
{
    const int visible = VisibleLines();
    for (const std::vector<UIItemTagButton*>& buttons : m_itemButtonLines) {
        for (UIItemTagButton* button : buttons) {
            // Row and x offset come from the wrap in ApplyItemLinks; only the scroll position is
            // applied here.
            const int line = button->GetRowIndex();
            if (line < m_firstVisibleLine || line >= m_firstVisibleLine + visible) {
                button->Move(kOutOfSight, kOutOfSight);
            } else {
                button->Move(kTextX + button->GetXOffset() - 1, ShownLineY(line));
            }
        }
    }
}

void UIEditCtrl3::ClampToMaxLength()
{
    const std::size_t before = m_text.size();
    UIEditCtrl::ClampToMaxLength();
    // The language object still holds the uncut text, and the next sync would bring it back, so it
    // is emptied and refilled with the cut one.
    if (m_text.size() != before && IsFocusEdit() && g_Language) {
        g_Language->ClearInput();
        g_Language->InsertText(m_text);
    }
}

void UIEditCtrl3::SetText(std::string_view text)
{
    // The buttons of the old text would stand over the new one.
    for (const std::vector<UIItemTagButton*>& buttons : m_itemButtonLines) {
        for (UIItemTagButton* button : buttons) {
            RemoveChild(button, true);
        }
    }
    // Emptied together with the removal, as PlaceItemButtons would otherwise reach for the removed
    // buttons at the next draw.
    m_itemButtonLines.clear();
    if (HasItemLinkTag(text)) {
        ApplyItemLinks(text);
    } else {
        UIEditCtrl::SetText(text);
    }
    if (m_parent) {
        m_parent->Invalidate();
    }
}

// Wraps the converted text before it is stored, because the buttons need their line and x offset.
void UIEditCtrl3::ApplyItemLinks(std::string_view text)
{
    std::string converted = ConvertItemLinks(text);
    const bool wasShown = m_scrollBarShown;
    WrapLines(converted);
    UpdateScrollBar();
    if (!wasShown && m_scrollBarShown) {
        // The bar has just appeared and narrowed the lines, so text and line table are made again
        // for the smaller width.
        converted = ConvertItemLinks(text);
        WrapLines(converted);
    }
    // The items of the links the conversion kept, in order.
    std::vector<SItemInfo> items;
    for (std::size_t at = text.find(kTagItemLinkOpen); at != std::string_view::npos;
         at = text.find(kTagItemLinkOpen, at + 1)) {
        const std::size_t start = at + kTagItemLinkOpen.size();
        const std::size_t close = text.find(kTagItemLinkClose, start);
        if (close == std::string_view::npos) {
            break;
        }
        SItemInfo item;
        // Links of unknown items are skipped, as the conversion dropped them too. The items thus
        // pair up with the placeholders by order alone.
        if (ItemFromLinkNumbers(ParseItemLinkBody(text.substr(start, close - start)), item)) {
            items.push_back(item);
        }
    }
    std::size_t next = 0;
    for (int line = 0; line < int(m_lines.size()); ++line) {
        const std::string& row = m_lines[std::size_t(line)];
        std::vector<UIItemTagButton*> buttons;
        for (std::size_t open = row.find('<'); open != std::string::npos && next < items.size();
             open = row.find('<', open + 1)) {
            const std::size_t close = row.find('>', open);
            if (close == std::string::npos) {
                break;
            }
            const SItemInfo& item = items[next++];
            auto* button = new UIItemTagButton;
            button->SetText(row.substr(open, close - open + 1), kItemLinkColor, kFontIndex, kFontSize, false, false);
            button->SetId(UIItemTagButton::kWindowId);
            button->SetItem(item);
            button->SetToolTip(item.GetFullName().c_str());
            button->FitText(GetTextWidth(button->GetDisplayText(), 0, kFontIndex, kFontSize) + 1, kFontSize + 2);
            AddChild(button);
            const std::size_t skip = !row.empty() && row[0] == '\n' ? 1 : 0;
            button->SetRowPlace(
                open > skip ? GetTextWidth(std::string_view(row).substr(skip, open - skip), 0, kFontIndex, kFontSize) : 0,
                line);
            buttons.push_back(button);
        }
        if (!buttons.empty()) {
            // Lines without buttons get no entry, so an index in this list is not a line number;
            // the button's own row index is.
            m_itemButtonLines.push_back(std::move(buttons));
        }
    }
    // Calls the base method directly; this class's SetText would remove the buttons just made.
    UIEditCtrl::SetText(converted);
}

// Joins the lines of the last draw; their '\r' and '\n' are still in place, so the breaks survive.
// The list is emptied, so a second call before the next draw returns an empty text.
std::string UIEditCtrl3::TakeComposedText()
{
    std::string joined;
    for (const std::string& line : m_composedLines) {
        joined += line;
    }
    m_composedLines.clear();
    return joined;
}

void UIEditCtrl3::SetItemLinkColor(std::uint32_t color)
{
    for (const std::vector<UIItemTagButton*>& buttons : m_itemButtonLines) {
        for (UIItemTagButton* button : buttons) {
            // Setting the colours sizes the button anew; it gets back the size it was made with.
            const int width = button->GetWidth();
            const int height = button->GetHeight();
            button->SetText(button->GetCaption(), color, kFontIndex, button->GetFontSize(), false, false);
            button->FitText(width, height);
        }
    }
}
