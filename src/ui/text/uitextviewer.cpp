/*
 * Wraps each appended text into list box rows and lays link buttons over the parts of it that are
 * links. SendMsg hands the text to AppendText, which adds the rows first and then runs the link
 * creators, because these find their places by counting back from the last row. Scroll messages go
 * through the list box and then re-place the buttons. OnDraw paints from the first visible row on,
 * after reading the colour codes of the rows above it. The white-outline flag belongs to the whole
 * viewer and follows the latest append.
 */
#include "ui/text/uitextviewer.h"

#include "gamedata/serverlistlimits.h"
#include "ui/controls/uitextbutton.h"
#include "ui/lists/uiscrollbar.h"
#include "ui/text/rowbuttons.h"
#include "ui/text/textlinkaction.h"
#include "ui/text/textwrap.h"
#include "ui/uicolours.h"
#include "ui/uimetrics.h"
#include "ui/window/skinmgr.h"

#include <algorithm>

namespace {

constexpr std::uint32_t kOpaque = 0xFF000000;

// Searching on from the replacement finds what a search from the beginning would: the
// replacing control character can never start or end another escape.
std::string ReplaceAll(std::string text, std::string_view from, char to)
{
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at)) {
        text.replace(at, from.size(), 1, to);
    }
    return text;
}

} // namespace

UITextViewer::UITextViewer()
{
    int red = 0;
    int green = 0;
    int blue = 0;
    GetColorChipRGB(kColorChipColumn, kColorChipRow, red, green, blue);
    // Red goes into the lowest byte and blue into the third: red 255, green 128, blue 0 give
    // 0xFF0080FF. The masks keep a channel outside 0 to 255 from spilling into its neighbours.
    m_color = kOpaque | std::uint32_t(red & 0xFF) | std::uint32_t(green & 0xFF) << 8 | std::uint32_t(blue & 0xFF) << 16;
    m_rowHeight = kRowHeight;
    Invalidate();
}

UITextViewer::~UITextViewer() = default;

void UITextViewer::ResetContent()
{
    UIListBox::ResetContent();
    for (UITextButton* button : m_linkButtons) {
        RemoveChild(button, true);
    }
    // The loop has deleted the buttons, so the array must be emptied before the next scroll
    // message walks it.
    m_linkButtons.clear();
    Invalidate();
}

// Left clicks on the rows end in these three empty handlers instead of UIListBox's; link clicks
// arrive separately, as message 98 from the buttons.
void UITextViewer::OnLBtnDown(int, int) { }

void UITextViewer::OnLBtnDblClk(int, int) { }

void UITextViewer::OnLBtnUp(int, int) { }

std::string UITextViewer::ConvertEscapes(std::string_view text)
{
    return ReplaceAll(ReplaceAll(std::string(text), "\\n", '\n'), "\\r", '\r');
}

void UITextViewer::WrapForRows(
    std::string_view text, int width, bool breakAtCr, bool pixelWrap, std::vector<std::string>& lines)
{
    if (!pixelWrap) {
        WrapTextWithItemTokens(text, lines, width, breakAtCr);
        return;
    }
    // A pixel wrap ignores `width` and takes its room from the viewer itself. Here breakAtCr only
    // decides whether the vertical bar's width is left free.
    int room = m_width - kPixelWrapMargin;
    if (breakAtCr && m_verticalBar) {
        room -= m_verticalBar->GetWidth() + kBarGap;
    }
    WrapColoredText(text, lines, room);
}

void UITextViewer::AppendText(std::string_view text, int width, bool breakAtCr, bool pixelWrap)
{
    // The check comes before the new rows are added, so one long text may take the count past the
    // limit; the next append then empties the viewer.
    if (std::size_t(GetItemCount()) >= kMaxTextViewerRows) {
        ResetContent();
    }
    std::vector<std::string> lines;
    if (width == kOutlineWidthMarker) {
        // The white-outline style shows the text as it is: codes, escapes and markers too.
        WrapText(text, lines, kOutlineWrapBytes);
        for (const std::string& line : lines) {
            AddItem(line);
        }
        m_whiteOutline = true;
        Invalidate();
        return;
    }
    const int budget = width == 0 ? kDefaultWrapBytes : width;
    // An ordinary append also takes the white outline off the rows that are already there, since
    // the style is not kept per row.
    m_whiteOutline = false;
    if (!HasMarkupTag(text)) {
        WrapForRows(text, budget, breakAtCr, pixelWrap, lines);
        for (const std::string& line : lines) {
            AddItem(line);
        }
        Invalidate();
        return;
    }
    // The caller's text is only read: it may be a shared message-table text or a literal.
    const std::string converted = ConvertEscapes(text);
    // The rows get the display text, while `converted` keeps its markers and payloads for the link
    // creators below. Both come from the same converted text, so an escape shrunk from two bytes
    // to one cannot shift the offsets between them.
    WrapForRows(MakeLinkDisplayText(converted), budget, breakAtCr, pixelWrap, lines);
    for (const std::string& line : lines) {
        AddItem(line);
    }
    // The creators take the last `added` rows as this text's own, so no other row may be added
    // until they have run.
    const int added = int(lines.size());
    AddItemLinks(converted, added);
    AddUrlLinks(converted, added);
    AddNaviLinks(converted, added);
    AddTipboxLinks(converted, added);
    AddQuestLinks(converted, added);
    Invalidate();
}

std::intptr_t UITextViewer::SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
    std::intptr_t value3, std::intptr_t value4)
{
    switch (message) {
    case kAppendMsg:
        if (value1 != 0) {
            AppendText(reinterpret_cast<const char*>(value1), int(value2), value3 != 0, value4 != 0);
        }
        return 0;
    case 18:
    case 19:
        if (m_scrollable) {
            // This goes through the virtual SendMsg, so the step also re-places the link buttons
            // here and reaches the override in a derived class.
            SendMsg(m_verticalBar, 7, message == 18 ? -1 : 1, 0, 0, 0);
        }
        return 0;
    case 7:
    case 8:
    case 9:
    case 10:
    case 11:
    case 12: {
        // Read before the list box handles the message, which may change the offset;
        // PlaceRowButtons needs the old value.
        const int oldOffset = m_horizontalOffset;
        const std::intptr_t moved = UIListBox::SendMsg(sender, message, value1, value2, value3, value4);
        PlaceRowButtons(m_linkButtons, *this, oldOffset);
        return moved;
    }
    case kLinkClickedMsg:
        if (const auto* button = dynamic_cast<const UITextButton*>(sender)) {
            RunLinkAction(int(value1), button->GetParams());
        }
        return 0;
    default: return UIListBox::SendMsg(sender, message, value1, value2, value3, value4);
    }
}

void UITextViewer::OnDraw()
{
    if (m_transparent) {
        ClearDC(kKeyColor);
        if (m_parent) {
            m_parent->Invalidate();
        }
    } else {
        ClearDC(m_color);
    }
    // The owner may set extra rows; a step of zero or less counts as one pixel.
    const int step = std::max(m_rowHeight - m_extraRows, 1);
    const int count = GetItemCount();
    // With a row height of 20, 4 extra and a height of 160, the step is 16, so up to 10 rows are
    // drawn instead of 8, still 20 pixels apart. The 64-bit sum cannot overflow when the first row
    // is very large.
    const std::int64_t last = std::min<std::int64_t>(std::int64_t(m_firstRow) + m_height / step, count);
    const int first = std::clamp(m_firstRow, 0, count);
    std::uint32_t color = kBlack;
    // A colour code in a row scrolled off the top still colours the rows after it, so drawing must
    // start from the colour those rows leave behind.
    for (int row = 0; row < first; ++row) {
        color = ColorAfterCodes(m_items[std::size_t(row)], color);
    }
    for (std::int64_t row = first; row < last; ++row) {
        const std::string& text = m_items[std::size_t(row)];
        const int y = int((row - m_firstRow) * m_rowHeight + kRowTextY);
        if (m_whiteOutline) {
            TextOutWithOutline(kTextX, y, text, 0, kBlack, kWhite, kTextFontIndex, kTextFontSize);
        } else if (m_outlined) {
            TextOutColoredWithOutline(kTextX, y, text, 0, color, m_color, kTextFontIndex, kTextFontSize, m_bold);
        } else {
            TextOutColored(kTextX, y, text, 0, color, kTextFontIndex, kTextFontSize, false);
        }
    }
}
