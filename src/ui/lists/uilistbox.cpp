/*
 * Stores the rows as plain strings and leaves scrolling, hit testing and the drawing loop to the
 * base box. Adding and clearing both end by updating the scroll bar, so its range follows the row
 * count.
 */
#include "ui/lists/uilistbox.h"

#include "ui/controls/uicontrolsupport.h"
#include "ui/lists/uiscrollbar.h"

#include <algorithm>
#include <numeric>

namespace {
constexpr int kItemLinkClickedMsg = 98;
} // namespace

UIListBox::UIListBox() = default;

UIListBox::~UIListBox() = default;

void UIListBox::AddItem(std::string_view text)
{
    m_items.emplace_back(text);
    MeasureText(text);
    UpdateScrollBar();
}

void UIListBox::ResetContent()
{
    ResetScrollState();
    m_items.clear();
    // Must follow the clearing, because the range is computed from the current item count.
    UpdateScrollBar();
    Invalidate();
}

int UIListBox::ItemFromPoint(int x, int y)
{
    // While the box is not selectable a press therefore stores -1 as the selection, and a double
    // click then reports nothing.
    return m_selectable ? RowAt(x, y) : -1;
}

void UIListBox::SetScrollPos(int position)
{
    if (m_verticalBar) {
        m_verticalBar->SetPos(position);
    }
    UpdateScrollBar();
}

// Rows "ab" and "cde" join to 7 bytes with their zeros. Length 0 asks for 2 + 3 = 5, which gives
// "ab", a zero and "cd"; a length above 7 is cut to 7.
std::string UIListBox::CopyItemTexts(std::size_t length) const
{
    std::string joined;
    for (const std::string& text : m_items) {
        joined += text;
        joined += '\0';
    }
    // Length 0 counts the texts without their zeros, so the copy stops that many bytes in.
    joined.resize(std::min(length != 0 ? length : GetItemTextsLength(), joined.size()));
    return joined;
}

std::size_t UIListBox::GetItemTextsLength() const
{
    return std::accumulate(m_items.begin(), m_items.end(), std::size_t(0),
        [](std::size_t sum, const std::string& text) { return sum + text.size(); });
}

void UIListBox::Resize(int width, int height)
{
    UIListBoxBase::Resize(width, height);
    m_firstRow = 0;
}

void UIListBox::DrawRow(int row, int y, std::uint32_t& color)
{
    const std::string& text = m_items[std::size_t(row)];
    if (m_centredText) {
        const int textHeight = GetTextHeight(text, 0, kTextFontIndex, kTextFontSize);
        // Row height 15 and text height 12 at y 30 give 31.5, cut to 31.
        y = int((m_rowHeight - textHeight) * 0.5 + y);
    }
    TextOutColored(kTextX - m_horizontalOffset, y, text, 0, color, kTextFontIndex, kTextFontSize, false);
}

std::intptr_t UIListBox::SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
    std::intptr_t value3, std::intptr_t value4)
{
    if (message != kItemLinkClickedMsg) {
        return UIListBoxBase::SendMsg(sender, message, value1, value2, value3, value4);
    }
    if (value3 != 0) {
        ShowLinkedItem(value3, value4 != 0);
    }
    return 0;
}
