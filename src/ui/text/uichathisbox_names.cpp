// Crafter names that arrive after the links that wait for them were shown. Names come one a
// frame while the name dictionary asks for them, so a name lays out again only the lines that
// link that crafter's items, in place: the other rows keep their text, and their buttons and
// the lines that still wait move by the rows the lines before them gained or lost.
#include "gamedata/playernamedictionary.h"
#include "ui/controls/uinavilinkbutton.h"
#include "ui/lists/uiscrollbar.h"
#include "ui/text/uichathisbox.h"
#include "ui/text/uiitemtagbutton.h"

#include <algorithm>
#include <iterator>
#include <list>
#include <optional>
#include <utility>

namespace {

// Whether the dictionary now holds a name for the crafter. A name held empty still shows as
// "nameless", so laying its lines out again would change nothing.
bool IsCrafterNamed(std::uint32_t crafter)
{
    return g_PlayerNameDictionary && g_PlayerNameDictionary->HasName(crafter)
        && !g_PlayerNameDictionary->GetName(crafter).empty();
}

// The old end row of a line laid out again, and the rows that it and the lines before it
// gained (negative: lost).
struct SRowShift {
    int oldEnd = 0;
    int gained = 0;
};

// How far an old row outside the lines laid out again moves.
int ShiftOfRow(const std::vector<SRowShift>& shifts, int row)
{
    const auto after = std::upper_bound(
        shifts.begin(), shifts.end(), row, [](int value, const SRowShift& shift) { return value < shift.oldEnd; });
    return after == shifts.begin() ? 0 : std::prev(after)->gained;
}

template <class Groups> void ShiftButtonRows(Groups& groups, std::size_t count, const std::vector<SRowShift>& shifts)
{
    auto group = groups.begin();
    for (std::size_t i = 0; i < count && group != groups.end(); ++i, ++group) {
        for (auto* button : *group) {
            button->SetRowIndex(button->GetRowIndex() + ShiftOfRow(shifts, button->GetRowIndex()));
        }
    }
}

} // namespace

std::optional<UIChatHisBox::SNamelessLine> UIChatHisBox::AddItemLinkLine(
    std::string_view text, std::uint32_t color, std::string_view data, int lineKind)
{
    const int firstRow = GetItemCount();
    AddLinkRows(text, color, lineKind, true);
    SNamelessLine line { std::string(text), color, std::string(data), lineKind, firstRow, GetItemCount() - firstRow, {} };
    // The row builder made one group for each of the line's rows.
    auto group = m_itemLinkGroups.rbegin();
    for (int row = 0; row < line.rowCount && group != m_itemLinkGroups.rend(); ++row, ++group) {
        for (const UIItemTagButton* button : *group) {
            if (button->GetCrafterId() != 0) {
                line.crafters.push_back(button->GetCrafterId());
            }
        }
    }
    if (line.crafters.empty()) {
        return std::nullopt;
    }
    return line;
}

void UIChatHisBox::RelayoutNamedLines()
{
    m_namesArrived = false;
    std::vector<SNamelessLine> named;
    std::vector<SNamelessLine> waiting;
    for (SNamelessLine& line : m_namelessLines) {
        const bool hasName = std::any_of(line.crafters.begin(), line.crafters.end(), IsCrafterNamed);
        (hasName ? named : waiting).push_back(std::move(line));
    }
    m_namelessLines.clear();
    if (named.empty()) {
        m_namelessLines = std::move(waiting);
        return;
    }
    // The lines are in row order, so only the first can have lost rows.
    if (named.front().firstRow < 0) {
        Relayout();
        return;
    }
    const bool atBottom = IsAtBottom();

    const auto inNamedLine = [&named](int row) {
        const auto after = std::upper_bound(named.begin(), named.end(), row,
            [](int value, const SNamelessLine& line) { return value < line.firstRow; });
        return after != named.begin() && row < std::prev(after)->firstRow + std::prev(after)->rowCount;
    };
    for (ItemLinkGroup& group : m_itemLinkGroups) {
        std::erase_if(group, [&](UIItemTagButton* button) {
            const bool inLine = inNamedLine(button->GetRowIndex());
            if (inLine) {
                RemoveButton(button);
            }
            return inLine;
        });
    }
    std::erase_if(m_itemLinkGroups, [](const ItemLinkGroup& group) { return group.empty(); });
    const std::size_t keptGroups = m_itemLinkGroups.size();

    // The rows are put together again in order: the other rows moved over, the named lines
    // laid out anew where they were.
    std::vector<std::string> items = std::exchange(m_items, {});
    std::vector<std::uint32_t> colors = std::exchange(m_rowColors, {});
    std::vector<std::string> data = std::exchange(m_rowData, {});
    const std::size_t oldRows = std::min({ items.size(), colors.size(), data.size() });
    m_items.reserve(oldRows);
    m_rowColors.reserve(oldRows);
    m_rowData.reserve(oldRows);
    std::size_t next = 0;
    const auto moveOver = [&](std::size_t end) {
        for (; next < std::min(end, oldRows); ++next) {
            m_items.push_back(std::move(items[next]));
            m_rowColors.push_back(colors[next]);
            m_rowData.push_back(std::move(data[next]));
        }
    };
    std::vector<SRowShift> shifts;
    for (const SNamelessLine& line : named) {
        moveOver(std::size_t(line.firstRow));
        next = std::max(next, std::size_t(line.firstRow + line.rowCount));
        m_rowData.push_back(line.data);
        m_rowColors.push_back(line.color);
        const int before = GetItemCount();
        if (std::optional<SNamelessLine> rebuilt = AddItemLinkLine(line.text, line.color, line.data, line.lineKind)) {
            m_namelessLines.push_back(std::move(*rebuilt));
        }
        const int gained = GetItemCount() - before - line.rowCount;
        shifts.push_back({ line.firstRow + line.rowCount, (shifts.empty() ? 0 : shifts.back().gained) + gained });
    }
    moveOver(oldRows);

    ShiftButtonRows(m_itemLinkGroups, keptGroups, shifts);
    ShiftButtonRows(m_naviLinkGroups, m_naviLinkGroups.size(), shifts);
    std::erase_if(m_itemLinkGroups, [](const ItemLinkGroup& group) { return group.empty(); });
    m_itemLinkGroups.sort([](const ItemLinkGroup& left, const ItemLinkGroup& right) {
        return left.front()->GetRowIndex() < right.front()->GetRowIndex();
    });
    for (SNamelessLine& line : waiting) {
        line.firstRow += ShiftOfRow(shifts, line.firstRow);
    }
    std::vector<SNamelessLine> rebuilt = std::exchange(m_namelessLines, {});
    std::merge(std::make_move_iterator(waiting.begin()), std::make_move_iterator(waiting.end()),
        std::make_move_iterator(rebuilt.begin()), std::make_move_iterator(rebuilt.end()),
        std::back_inserter(m_namelessLines),
        [](const SNamelessLine& left, const SNamelessLine& right) { return left.firstRow < right.firstRow; });

    UpdateScrollBar();
    if (m_scrollable && atBottom) {
        ScrollToBottom();
    } else {
        // Lines that lost rows may leave the view past the newest row.
        m_firstRow = std::clamp(m_firstRow, 0, std::max(GetItemCount() + m_extraRows - VisibleRows(), 0));
        if (m_verticalBar) {
            m_verticalBar->SetPos(m_firstRow);
        }
    }
    Invalidate();
}
