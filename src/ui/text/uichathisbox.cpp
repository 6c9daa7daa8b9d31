/*
 * Keeps a conversation twice: as stored source lines and as the wrapped rows that are drawn.
 * AddLine fills the store, AddLineEx and AddDisplayLine make rows through AddRows, and Relayout
 * rebuilds rows and link buttons from the store. Row texts, colours and data are parallel arrays
 * that must stay equally long, and link buttons refer to rows by index, so dropping or inserting
 * rows has to adjust them all. An arriving name only sets a flag, which the next DoDraw acts on
 * before the rows are painted and the buttons placed over them.
 */
#include "ui/text/uichathisbox.h"

#include "gamedata/gamedatahooks.h"
#include "ui/controls/uinavilinkbutton.h"
#include "ui/lists/uiscrollbar.h"
#include "ui/lists/uiscrollbar2.h"
#include "ui/text/tagmgr.h"
#include "ui/text/uiitemtagbutton.h"
#include "ui/uicolours.h"
#include "ui/uihost.h"
#include "ui/uisupport.h"
#include "ui/window/uitags.h"

#include <algorithm>

namespace {

constexpr int kBeforeDrawMsg = 116;
constexpr int kChatSelectMsg = 6;
constexpr int kRightAlignedService = 19;
constexpr int kChatLineMargin = 16;
constexpr int kPlainLineMargin = 24;
constexpr std::size_t kMaxRepairedRows = 23;
constexpr int kHiddenButton = -100;

// Every closed navigation link of the line in its display form. The link converter takes
// only the first link, so it runs once per link.
std::string ConvertNaviLinks(std::string_view text)
{
    std::string shown(text);
    while (shown.find(kTagNaviLinkOpen) != std::string::npos) {
        std::string next = CTagMgr::ConvertNaviLinkToText(shown);
        // An empty or unchanged result means that nothing more can be converted; without this
        // stop, an opening tag the converter leaves in place would keep the loop running for ever.
        if (next.empty() || next == shown) {
            break;
        }
        shown = std::move(next);
    }
    return shown;
}

template <class T> void EraseOldest(std::vector<T>& entries, std::size_t count)
{
    // The count is clamped so that a shorter array is emptied instead of being erased past its
    // end.
    entries.erase(entries.begin(), entries.begin() + std::ptrdiff_t(std::min(count, entries.size())));
}

} // namespace

UIChatHisBox::UIChatHisBox()
{
    m_rowHeight = kLineRowHeight;
    m_items.reserve(kMaxLines);
    m_rowColors.reserve(kMaxLines);
    m_rowData.reserve(kMaxLines);
    m_sourceLines.reserve(kMaxLines);
    m_sourceColors.reserve(kMaxLines);
    m_sourceData.reserve(kMaxLines);
}

UIChatHisBox::~UIChatHisBox() = default;

void UIChatHisBox::Create(int x, int y, int width, int height, int)
{
    // The caller's last argument is ignored; the list box is created with 1 whatever was asked
    // for.
    UIListBox::Create(x, y, width, height, 1);
}

void UIChatHisBox::OnCreate(int width, int height)
{
    AdoptBars(new UIScrollBar2, new UIScrollBar2, kBarInset, width, height);
}

void UIChatHisBox::SetShow(int shown)
{
    m_shown = shown;
    if (shown) {
        Invalidate();
    }
}

// Clears the rows but neither the stored lines nor the link groups. The buttons still carry their
// old row indexes, which is why Relayout deletes them right after this call.
void UIChatHisBox::ResetContent()
{
    UIListBox::ResetContent();
    m_rowColors.clear();
    m_rowData.clear();
    m_namelessLines.clear();
}

bool UIChatHisBox::IsAtBottom() const
{
    // With 50 rows, 10 of them visible and no extra rows, the bottom is first row 40. A pane that
    // cannot scroll counts as being at the bottom, so the view follows once added rows make it
    // scrollable.
    return !m_scrollable || m_firstRow == GetItemCount() + m_extraRows - VisibleRows();
}

void UIChatHisBox::ScrollToBottom()
{
    m_firstRow = GetItemCount() + m_extraRows - VisibleRows();
    if (m_verticalBar) {
        m_verticalBar->SetPos(m_firstRow);
        m_verticalBar->Invalidate();
    }
}

void UIChatHisBox::Resize(int width, int height)
{
    UIListBox::Resize(width, height);
    if (m_scrollable) {
        // Resizing sends a scrollable pane to its newest row, wherever the player had scrolled it.
        ScrollToBottom();
    } else {
        m_firstRow = 0;
        if (m_verticalBar) {
            m_verticalBar->SetPos(0);
        }
    }
    if (m_verticalBar) {
        m_verticalBar->Move(width - kBarInset, 0);
    }
}

void UIChatHisBox::Resize(int width, int height, bool relayout)
{
    const int oldWidth = m_width;
    Resize(width, height);
    if (relayout && width != oldWidth) {
        Relayout();
    }
}

void UIChatHisBox::AddLine(std::string_view text, std::uint32_t color, std::string_view data)
{
    if (m_sourceLines.size() >= m_maximum) {
        // A full store of 240 lines is cut to 120 and every row is rebuilt from those. The new
        // line is stored afterwards, so it is not among the rebuilt rows.
        DropOldestSourceHalf();
    }
    m_sourceLines.emplace_back(text);
    m_sourceColors.push_back(color);
    m_sourceData.emplace_back(data);
}

void UIChatHisBox::AddLineEx(std::string_view text, std::uint32_t color, std::string_view data)
{
    // A line with link tags is passed on whole, since AddRows wraps its display form and matches
    // the rows to the tagged text. The pieces of any other line each get the data text, so a
    // double click finds it on every row of the line.
    if (CTagMgr::HasLinkTag(text)) {
        AddDisplayLine(text, color, data);
        return;
    }
    std::vector<std::string> pieces;
    WrapColoredText(text, pieces, m_verticalBar ? m_width - kChatLineMargin : m_width);
    for (const std::string& piece : pieces) {
        AddDisplayLine(piece, color, data);
    }
}

void UIChatHisBox::AddDisplayLine(std::string_view text, std::uint32_t color, std::string_view data)
{
    AddRows(text, color, data, 0, true);
}

void UIChatHisBox::AddPlainDisplayLine(std::string_view, std::uint32_t)
{
}

void UIChatHisBox::AddPrefixedLines(std::string_view text, std::uint32_t color, std::string_view prefix)
{
    std::vector<std::string> rows;
    std::vector<std::uint32_t> colors;
    // The prefix width is taken off twice: a prefix of 4 bytes leaves the wrap 2 * 4 * 6 = 48
    // pixels less.
    WrapColoredTextToRows(text, rows, colors, m_width - 2 * int(prefix.size()) * kPrefixCharWidth);
    for (std::string& row : rows) {
        if (!row.empty() && row.back() == '\r') {
            row.pop_back();
        }
        AddPlainDisplayLine(std::string(prefix) + row, color);
    }
}

void UIChatHisBox::AddRows(
    std::string_view text, std::uint32_t color, std::string_view data, int lineKind, bool followBottom)
{
    // Asked before anything is added, because new rows move the bottom away from the view.
    const bool atBottom = IsAtBottom();
    if (std::size_t(GetItemCount()) >= m_maximum) {
        // The buttons are shifted first because they work out the half from the row count, which
        // the row drop changes. With 240 rows all three steps use 120.
        ShiftNaviLinkButtons();
        ShiftItemLinkButtons();
        DropOldestRowHalf();
    }
    m_rowData.emplace_back(data);
    m_rowColors.push_back(color);
    // A line with only one of the two item-link tags fails both link cases and is added unwrapped
    // as a single row; so is a navigation link that converts to nothing.
    const bool itemLink = Contains(text, kTagItemLinkOpen) || Contains(text, kTagItemLinkClose);
    if (itemLink && Contains(text, kTagItemLinkOpen) && Contains(text, kTagItemLinkClose)) {
        if (std::optional<SNamelessLine> line = AddItemLinkLine(text, color, data, lineKind)) {
            m_namelessLines.push_back(std::move(*line));
        }
    } else if (!itemLink && CTagMgr::HasLinkTag(text) && !CTagMgr::ConvertNaviLinkToText(text).empty()) {
        AddLinkRows(text, color, lineKind, false);
    } else {
        AddItem(text);
    }
    if (m_scrollable && atBottom && followBottom) {
        ScrollToBottom();
    }
    Invalidate();
}

void UIChatHisBox::WrapRows(int lineKind, std::vector<std::string>& rows, std::string_view text)
{
    if (lineKind == kPlainLineKind) {
        std::vector<std::uint32_t> colors;
        WrapColoredTextToRows(text, rows, colors, m_width - kPlainLineMargin);
    } else {
        WrapColoredText(text, rows, m_width - kChatLineMargin);
    }
}

// Works forwards, since both repairs push text into the following row, which is then wrapped again
// in its turn. The loop ends once there are more than 23 rows, so a line that starts out longer is
// not repaired at all.
void UIChatHisBox::RepairRows(std::vector<std::string>& rows, int lineKind)
{
    // Rows as the wrap made them fit already; only a row that got text in front of it is
    // wrapped again.
    std::vector<bool> grown(rows.size(), false);
    for (std::size_t i = 0; i < rows.size() && rows.size() <= kMaxRepairedRows; ++i) {
        std::vector<std::string> pieces;
        if (grown[i]) {
            WrapRows(lineKind, pieces, rows[i]);
        }
        if (pieces.size() >= 2) {
            rows[i] = pieces.front();
            const auto middle = std::ptrdiff_t(i + 1);
            // If row 2 wraps into 4 pieces, the first stays, the two middle ones become rows 3 and
            // 4, and the last goes in front of the old row 3, which is now row 5.
            rows.insert(rows.begin() + middle, pieces.begin() + 1, pieces.end() - 1);
            grown.insert(grown.begin() + middle, pieces.size() - 2, false);
            const std::size_t next = i + pieces.size() - 1;
            if (next < rows.size()) {
                rows[next].insert(0, pieces.back());
                grown[next] = true;
            } else {
                rows.push_back(pieces.back());
                grown.push_back(false);
                // Runs backwards so that erasing a row does not shift the rows still to be
                // visited.
                for (std::size_t row = rows.size(); row-- > 0;) {
                    if (rows[row].empty()) {
                        rows.erase(rows.begin() + std::ptrdiff_t(row));
                        grown.erase(grown.begin() + std::ptrdiff_t(row));
                    }
                }
            }
        }
        if (i + 1 >= rows.size()) {
            continue;
        }
        const std::size_t lastClose = rows[i].rfind('>');
        const std::size_t tailStart = lastClose == std::string::npos ? 0 : lastClose + 1;
        const std::size_t open = rows[i].rfind('<');
        // For the rows "ab <c" and "d> e" the tail "<c" moves to the second row and leaves "ab ".
        // Without a '>' in the next row, the '<' stays where it is.
        if (open != std::string::npos && open >= tailStart && Contains(rows[i + 1], ">")) {
            rows[i + 1].insert(0, rows[i].substr(open));
            rows[i].erase(open);
            grown[i + 1] = true;
        }
    }
}

void UIChatHisBox::AddLinkRows(std::string_view text, std::uint32_t color, int lineKind, bool itemLinks)
{
    const std::string shown = itemLinks ? ConvertItemLinksToText(text) : ConvertNaviLinks(text);
    std::vector<std::string> rows;
    WrapRows(lineKind, rows, shown);
    RepairRows(rows, lineKind);
    if (rows.empty()) {
        // The row data and colour of the line are stored already; the rows must match them.
        rows.emplace_back();
    }
    // The builders consume this copy row by row, so the rows must be built in order and each only
    // once.
    std::string source(text);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const std::string row = itemLinks ? BuildItemLinkRow(rows[i], source) : BuildNaviLinkRow(rows[i], source);
        if (i > 0) {
            // The caller stored colour and data for the first row only. Further rows get an empty
            // data text, for which GetLineData gives null, so only the first row of a link line
            // can answer a double click.
            m_rowColors.push_back(color);
            m_rowData.emplace_back();
        }
        AddItem(row);
    }
}

void UIChatHisBox::RemoveButton(UIWindow* button)
{
    RemoveChild(button, true);
}

void UIChatHisBox::ClearItemLinkGroups()
{
    for (const ItemLinkGroup& group : m_itemLinkGroups) {
        for (UIItemTagButton* button : group) {
            RemoveButton(button);
        }
    }
    m_itemLinkGroups.clear();
}

void UIChatHisBox::DeleteAllLinkButtons()
{
    ClearItemLinkGroups();
    for (const NaviLinkGroup& group : m_naviLinkGroups) {
        for (UINaviLinkButton* button : group) {
            RemoveButton(button);
        }
    }
    m_naviLinkGroups.clear();
}

void UIChatHisBox::Relayout()
{
    // The rebuild lays out every stored line with the names known now, which settles a pending
    // name refresh too.
    m_namesArrived = false;
    ResetContent();
    DeleteAllLinkButtons();
    // One line can take several rows, so the rows may reach their maximum within this loop and
    // lose their oldest half while the store stays whole.
    for (std::size_t i = 0; i < m_sourceLines.size(); ++i) {
        if (Contains(m_sourceLines[i], kTagItemLinkOpen)) {
            AddDisplayLine(m_sourceLines[i], m_sourceColors[i], m_sourceData[i]);
        } else {
            AddLineEx(m_sourceLines[i], m_sourceColors[i], m_sourceData[i]);
        }
    }
    UpdateScrollBar();
}

void UIChatHisBox::CopyFrom(const UIChatHisBox& other)
{
    if (&other == this) {
        return;
    }
    // Only the store is copied: the other box's rows are wrapped to its own width, and its buttons
    // are its own children.
    m_sourceLines = other.m_sourceLines;
    m_sourceColors = other.m_sourceColors;
    m_sourceData = other.m_sourceData;
    Relayout();
}

void UIChatHisBox::RefreshLinkNames(std::string_view)
{
    // Which lines the name concerns is known only by the crafters' ids, and the name
    // dictionary holds the name by its id already.
    m_namesArrived = true;
    Invalidate();
}

// The pointer leads into the row data, so it holds only until the rows change.
const char* UIChatHisBox::GetLineData(int row) const
{
    if (row < 0 || std::size_t(row) >= m_rowData.size() || m_rowData[std::size_t(row)].empty()) {
        return nullptr;
    }
    return m_rowData[std::size_t(row)].c_str();
}

void UIChatHisBox::DropOldestSourceHalf()
{
    const std::size_t half = m_sourceLines.size() / 2;
    EraseOldest(m_sourceLines, half);
    EraseOldest(m_sourceColors, half);
    EraseOldest(m_sourceData, half);
    // Rows do not record which source line they came from, so the dropped lines leave the pane
    // through a full rebuild.
    Relayout();
}

void UIChatHisBox::DropOldestRowHalf()
{
    const std::size_t half = m_items.size() / 2;
    EraseOldest(m_items, half);
    EraseOldest(m_rowColors, half);
    EraseOldest(m_rowData, half);
    // With a half of 120, a waiting line of 4 rows from row 118 now starts at -2 and stays, as two
    // of its rows are left; with 2 rows it is gone and forgotten.
    std::erase_if(m_namelessLines, [half](SNamelessLine& line) {
        line.firstRow -= int(half);
        return line.firstRow + line.rowCount <= 0;
    });
    // A view the player scrolled up moves with its rows, so that it keeps showing them (or the
    // oldest rows left) and never stands past the newest row, where the pane would be empty.
    m_firstRow = std::max(m_firstRow - int(half), 0);
    if (m_verticalBar) {
        m_verticalBar->SetPos(m_firstRow);
    }
    UpdateScrollBar();
}

namespace {

// Lowers each button's row by `half`; buttons that leave the top are deleted through
// `remove` and groups left empty are dropped.
template <class Group, class Remove> void ShiftGroups(std::list<Group>& groups, int half, Remove remove)
{
    for (auto group = groups.begin(); group != groups.end();) {
        std::erase_if(*group, [&](auto* button) {
            // With a half of 120, row 130 becomes 10, while row 40 becomes -80 and its button
            // goes. The index must be read before the removal, as the button may not be touched
            // afterwards.
            button->SetRowIndex(button->GetRowIndex() - half);
            if (button->GetRowIndex() >= 0) {
                return false;
            }
            remove(button);
            return true;
        });
        group = group->empty() ? groups.erase(group) : std::next(group);
    }
}

} // namespace

void UIChatHisBox::ShiftItemLinkButtons()
{
    ShiftGroups(m_itemLinkGroups, GetItemCount() / 2, [this](UIWindow* button) { RemoveButton(button); });
}

void UIChatHisBox::ShiftNaviLinkButtons()
{
    ShiftGroups(m_naviLinkGroups, GetItemCount() / 2, [this](UIWindow* button) { RemoveButton(button); });
}

// With 10 visible rows, first row 40, no extra rows and 45 rows in all, the end is 45 and not 50,
// so callers can index the rows up to it.
int UIChatHisBox::LastDrawnRow() const
{
    return std::min(VisibleRows() + m_firstRow - m_extraRows, GetItemCount());
}

void UIChatHisBox::FillBackground(int red, int green, int blue)
{
    // Red goes into the lowest byte: 1, 2, 3 gives 0x030201. The masks keep a value above 255 from
    // spilling into the next colour.
    ClearDC(std::uint32_t(red & 0xFF) | std::uint32_t(green & 0xFF) << 8 | std::uint32_t(blue & 0xFF) << 16);
}

void UIChatHisBox::DrawRowTexts(bool shadow, int fontSize, bool mayRightAlign)
{
    const bool rightAligned = mayRightAlign && ServiceType() == kRightAlignedService && GetUIHost().IsLanguageFlagSet();
    const int end = LastDrawnRow();
    // The clamp keeps a negative first row from indexing in front of the rows; the height still
    // counts from the unclamped value, so row 0 then stands further down.
    for (int row = std::max(m_firstRow, 0); row < end; ++row) {
        const std::string& text = m_items[std::size_t(row)];
        const int y = (row - m_firstRow) * m_rowHeight;
        const int x = rightAligned ? m_width - GetTextWidth(text, 0, kTextFontIndex, fontSize) - 19 : 2;
        if (shadow) {
            TextOut(x + 1, y + 4, text, 0, kTextFontIndex, fontSize, 0);
        }
        const std::uint32_t color = std::size_t(row) < m_rowColors.size() ? m_rowColors[std::size_t(row)] : 0;
        TextOut(x, y + 3, text, 0, kTextFontIndex, fontSize, color);
    }
}

// With first row 40 and a row height of 14, a button of row 42 goes to y = 2 * 14 + 2 = 30.
// Buttons of other rows are parked outside the pane and not deleted, because scrolling can bring
// their rows back.
void UIChatHisBox::PlaceLinkButtons()
{
    const int first = m_firstRow;
    const int end = LastDrawnRow();
    const auto place = [&](auto* button, int xOffset, int row) {
        if (row >= first && row < end) {
            button->Move(xOffset + 1, (row - first) * m_rowHeight + 2);
        } else {
            button->Move(kHiddenButton, kHiddenButton);
        }
    };
    for (const NaviLinkGroup& group : m_naviLinkGroups) {
        for (UINaviLinkButton* button : group) {
            place(button, button->GetXOffset(), button->GetRowIndex());
        }
    }
    for (const ItemLinkGroup& group : m_itemLinkGroups) {
        for (UIItemTagButton* button : group) {
            place(button, button->GetXOffset(), button->GetRowIndex());
        }
    }
}

bool UIChatHisBox::DoDraw(bool force)
{
    // Before the walk of the children: laying a line out again replaces its link buttons.
    if (m_namesArrived) {
        RelayoutNamedLines();
    }
    return UIListBox::DoDraw(force);
}

void UIChatHisBox::OnDraw()
{
    ClearDC(kKeyColor);
    // The parent gets its message between the clearing and the texts, so whatever it draws into
    // the box then lies under the rows. A box at a negative position does not ask.
    if (m_parent && m_x >= 0 && m_y >= 0) {
        m_parent->SendMsg(this, kBeforeDrawMsg, 0, 0, 0, 0);
    }
    DrawRowTexts(true, kTextFontSize, true);
    PlaceLinkButtons();
}

void UIChatHisBox::OnLBtnDown(int x, int y)
{
    m_selected = ItemFromPoint(x, y);
}

void UIChatHisBox::OnLBtnDblClk(int, int)
{
    // The row was chosen by the preceding button press. The parent receives a pointer into the row
    // data, not a copy, so it must take the text over before it changes the rows; a row without
    // data sends nothing.
    const char* data = GetLineData(m_selected);
    if (m_selected != -1 && data && m_parent) {
        m_parent->SendMsg(this, kChatSelectMsg, kDoubleClickValue, reinterpret_cast<std::intptr_t>(data), 0, 0);
    }
}
