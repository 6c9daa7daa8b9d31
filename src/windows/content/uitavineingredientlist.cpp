/*
 * Keeps the rows of an ingredient list in step with the script's definitions and the inventory.
 * Definitions and the refine range come first; the build message then offers each matching
 * inventory item to the derived class's AddCandidate, which decides and calls AddRow. Removing a
 * row takes two steps: it is hidden, and the next LayOutRows drops it from the row list, so
 * lookups no longer find it.
 */
#include "windows/content/uitavineingredientlist.h"

#include "state/clientstate.h"
#include "windows/content/uitavineingredientrow.h"
#include "windows/content/uitavinescrollbar.h"

#include <algorithm>

namespace {

constexpr int kTvBarWidth = 9;
constexpr int kTvWheelPixels = 15;
constexpr int kTvFirstRowY = 7;
constexpr std::uint32_t kTvListColor = 0xFFFFF7F7;

} // namespace

UITavineIngredientList::UITavineIngredientList()
    : UIScrollWnd(kWidth, kHeight)
{
    // Inside a constructor this virtual call reaches this class's OnCreate, even while a derived
    // list is being built. OnCreate removes a bar that already exists, so it can run again.
    OnCreate(kWidth, kHeight);
}

void UITavineIngredientList::OnCreate(int width, int height)
{
    if (m_vBar) {
        RemoveChild(m_vBar, true);
    }
    m_vBarWidth = kTvBarWidth;
    m_vBar = new UITavineScrollBar;
    // At the list's width of 150 the bar starts at x 141, clear of the rows, which are 136 wide.
    m_vBar->Setup(width - kTvBarWidth, 0, UIScrollBar::kVertical, height - kBarThickness);
    AddChild(m_vBar);
}

void UITavineIngredientList::OnDraw()
{
    ClearDC(kTvListColor);
}

void UITavineIngredientList::OnWheel(int delta)
{
    if (m_vBar && IsVerticalBarShown()) {
        SendMsg(m_vBar, 7, delta < 0 ? kTvWheelPixels : -kTvWheelPixels, 0, 0, 0);
    }
}

std::intptr_t UITavineIngredientList::SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
    std::intptr_t value3, std::intptr_t value4)
{
    switch (message) {
    case kSelectedMsg:
        // Clearing every row but the sender keeps a single selection; the sender has marked itself
        // before sending.
        for (UITavineIngredientRow* row : m_rows) {
            if (row != sender) {
                row->SetSelected(false);
                row->Invalidate();
            }
        }
        Invalidate();
        break;
    case kBuildMsg:
        BuildRows();
        break;
    case kLayoutRowsMsg:
        LayOutRows();
        break;
    default:
        break;
    }
    return UIScrollWnd::SendMsg(sender, message, value1, value2, value3, value4);
}

void UITavineIngredientList::AddDefinition(int itemId, int count)
{
    if (FindDefinition(itemId)) {
        return;
    }
    SItemInfo definition;
    definition.SetItemId(itemId);
    definition.m_count = count;
    m_definitions.push_back(definition);
}

// The pointer goes into the vector, so an AddDefinition that appends can make it dangle; use it at
// once.
const SItemInfo* UITavineIngredientList::FindDefinition(int itemId) const
{
    const auto found = std::find_if(m_definitions.begin(), m_definitions.end(),
        [itemId](const SItemInfo& definition) { return definition.GetItemId() == itemId; });
    return found == m_definitions.end() ? nullptr : &*found;
}

UITavineIngredientRow* UITavineIngredientList::FindRow(int itemIndex) const
{
    const auto found = std::find_if(m_rows.begin(), m_rows.end(),
        [itemIndex](const UITavineIngredientRow* row) { return row->GetItemIndex() == itemIndex; });
    return found == m_rows.end() ? nullptr : *found;
}

UITavineIngredientRow* UITavineIngredientList::FindSelectedRow() const
{
    const auto found = std::find_if(
        m_rows.begin(), m_rows.end(), [](const UITavineIngredientRow* row) { return row->IsSelected(); });
    return found == m_rows.end() ? nullptr : *found;
}

void UITavineIngredientList::BuildRows()
{
    // AddCandidate must not add definitions, as that could invalidate this loop over them.
    for (const SItemInfo& definition : m_definitions) {
        for (const int index : g_clientState.FindItemIndicesByItemId(definition.GetItemId(), true)) {
            AddCandidate(index);
        }
    }
    for (UITavineIngredientRow* row : m_rows) {
        if (g_clientState.GetItemByIndex(row->GetItemIndex()).GetItemId() == 0) {
            row->SetShow(0);
        }
    }
    LayOutRows();
}

void UITavineIngredientList::LayOutRows()
{
    int y = kTvFirstRowY;
    // Compacts and places in one pass. Of three rows with the second hidden, the first lands at y
    // 7 and the third at 37. The running y is captured by reference, so it survives a copy of the
    // predicate.
    std::erase_if(m_rows, [this, &y](UITavineIngredientRow* row) {
        if (row->IsShown() == 0) {
            return true;
        }
        MoveScrollChild(row, 0, y);
        row->Invalidate();
        y += UITavineIngredientRow::kHeight;
        return false;
    });
    UpdateScrollBars();
    Invalidate();
}

// Rows already listed are not checked again, so set the range before building.
void UITavineIngredientList::SetRefineRange(int minimum, int maximum)
{
    m_minRefine = minimum;
    m_maxRefine = maximum;
}

// The row must be shown, or the layout at the end drops it again at once.
void UITavineIngredientList::AddRow(UITavineIngredientRow* row)
{
    AddScrollChild(row);
    m_rows.push_back(row);
    LayOutRows();
}
