/*
 * Turns a list box into the content of a drop-down: the selection follows the pointer, and a
 * release or message 0 reports it and then deletes the popup window. Derived lists plug in through
 * the virtual hooks for adding a row, its text, its colour and the report. Selection messages 18,
 * 19 and 40 end in UpdateScrollBar, which pulls the first row to where the selection shows. The
 * drawing takes its rows from the first row up to ShownRowsEnd.
 */
#include "ui/lists/uidropdownlist.h"

#include "resource/bitmapres.h"
#include "ui/controls/uiimage.h"
#include "ui/lists/uiscrollbar.h"
#include "ui/uihost.h"
#include "ui/window/bitmapsize.h"
#include "ui/window/skinmgr.h"

#include <algorithm>

template <class List> void UIDropDownList<List>::Resize(int width, int height)
{
    List::Resize(width, height);
    // Set after the base resize, so the view ends at the top whatever the base left here.
    this->m_firstRow = 0;
    if (UIScrollBar* bar = this->m_verticalBar) {
        bar->SetPos(0);
        bar->Move(width - UIListBoxBase::kBarInset, 0);
        if (this->m_scrollable) {
            bar->Invalidate();
        }
    }
}

template <class List> void UIDropDownList<List>::UpdateScrollBar()
{
    const int count = this->GetItemCount();
    const int visible = this->VisibleRows();
    const int surplus = count - visible;
    UIScrollBar* bar = this->m_verticalBar;
    if (surplus <= 0) {
        this->m_scrollable = 0;
        if (bar) {
            bar->SetRange(0, visible, count);
        }
    } else {
        this->m_scrollable = 1;
        if (bar) {
            bar->SetRange(surplus + this->m_extraRows, visible, count);
        }
        // With 10 rows, 4 visible, first row 0 and row 6 selected, the first row becomes 6 + 1 - 4
        // = 3, so rows 3 to 6 show. A selection of -1 would give -1, which the clamp raises to 0.
        int first = this->m_firstRow;
        const int selected = this->m_selected;
        if (selected < first) {
            first = selected;
        } else if (std::int64_t(selected) >= std::int64_t(first) + visible) {
            first = selected + 1 - visible;
        }
        this->m_firstRow = std::clamp(first, 0, surplus);
        if (bar) {
            bar->SetPos(this->m_firstRow);
        }
    }
    if (bar) {
        bar->Invalidate();
    }
    if (RedrawsTopWindow()) {
        this->GetRootWindow()->Invalidate();
    }
}

template <class List> void UIDropDownList<List>::OnMouseMove(int x, int y)
{
    // A pointer off the rows gives -1, which clears the highlight; comparing first avoids a redraw
    // for every small movement within one row.
    const int row = this->ItemFromPoint(x, y);
    if (row != this->m_selected) {
        this->m_selected = row;
        this->Invalidate();
    }
}

template <class List> UIWindow* UIDropDownList<List>::ReleaseTarget()
{
    UIWindow* target = GetUIHost().GetWindow(m_targetWindowId);
    return target ? target : this->m_parent;
}

template <class List> void UIDropDownList<List>::ReportChoice(UIWindow& target, int row)
{
    target.SendMsg(nullptr, kChoiceMsg, row, 0, 0, 0);
}

template <class List> void UIDropDownList<List>::OnLBtnUp(int x, int y)
{
    this->m_selected = this->ItemFromPoint(x, y);
    if (UIWindow* target = ReleaseTarget()) {
        ReportChoice(*target, this->m_selected);
    }
    // Comes last, with no member used after it, so it does not matter whether this list goes away
    // with the window.
    GetUIHost().DeleteWindow(kPopupWindowId);
}

template <class List>
std::intptr_t UIDropDownList<List>::SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
    std::intptr_t value3, std::intptr_t value4)
{
    const int count = this->GetItemCount();
    switch (message) {
    case 0: {
        UIHost& host = GetUIHost();
        // Unlike a release of the button, this does not fall back to the parent when the target
        // window is absent.
        if (UIWindow* target = host.GetWindow(m_targetWindowId)) {
            ReportChoice(*target, this->m_selected);
        }
        if (host.GetWindow(kPopupWindowId)) {
            host.DeleteWindow(kPopupWindowId);
        }
        return 0;
    }
    case 18:
        if (count > 0) {
            this->m_selected = std::max(this->m_selected - 1, 0);
            this->m_firstRow = std::min(this->m_firstRow, this->m_selected);
        }
        break;
    case 19:
        if (count > 0) {
            this->m_selected = std::min(std::max(this->m_selected, -1) + 1, count - 1);
            // With 4 visible rows, no extra rows and first row 0, stepping to row 4 gives last =
            // 0, so the first row becomes 1 and row 4 is the bottom one. Stepping to row 3 gives
            // -1 and nothing scrolls.
            const std::int64_t last = std::int64_t(this->m_selected) + this->m_extraRows - this->VisibleRows();
            if (last >= this->m_firstRow) {
                this->m_firstRow = int(last + 1);
            }
        }
        break;
    case 40: {
        // Worked out in 64 bits, so a large message value is limited before it is narrowed to int.
        std::int64_t row = std::max<std::int64_t>(value1, 0);
        if (count > 0) {
            row = std::min<std::int64_t>(row, count - 1);
        }
        this->m_selected = int(std::min<std::int64_t>(row, INT32_MAX));
        break;
    }
    case 31:
        AddRowFromMessage(value1 ? reinterpret_cast<const char*>(value1) : "", value2, value3);
        this->Invalidate();
        return 0;
    case 83:
        m_targetWindowId = int(value1);
        return 0;
    default:
        return List::SendMsg(sender, message, value1, value2, value3, value4);
    }
    // Reached by the selection messages only; the other cases return on their own.
    UpdateScrollBar();
    this->Invalidate();
    return 0;
}

template <class List> void UIDropDownList<List>::OnDraw()
{
    DrawFramed();
}

template <class List> void UIDropDownList<List>::DrawFramed()
{
    const int w = this->m_width;
    const int h = this->m_height;
    this->ClearDC(GetColorChipColor(6, 6));
    this->DrawBox(1, 1, w - 2, h - 2, GetColorChipColor(2, 2));
    CBitmapRes* leftUp = GetBasicInterfaceBitmap("sysboxs_lu.bmp");
    CBitmapRes* leftDown = GetBasicInterfaceBitmap("sysboxs_ld.bmp");
    CBitmapRes* rightUp = GetBasicInterfaceBitmap("sysboxs_ru.bmp");
    CBitmapRes* rightDown = GetBasicInterfaceBitmap("sysboxs_rd.bmp");
    this->DrawBitmap(0, 0, leftUp, false);
    this->DrawBitmap(0, h - HeightOf(leftDown), leftDown, false);
    this->DrawBitmap(w - WidthOf(rightUp), 0, rightUp, false);
    this->DrawBitmap(w - WidthOf(rightDown), h - HeightOf(rightDown), rightDown, false);
    const int end = ShownRowsEnd();
    for (int row = std::max(this->m_firstRow, 0); row < end; ++row) {
        const int y = RowY(row);
        if (row == this->m_selected) {
            this->DrawBox(3, y + 1, w - 6, this->m_rowHeight - 2, GetColorChipColor(6, 2));
        }
        this->TextOut(UIListBoxBase::kTextX - this->m_horizontalOffset, y + 2, RowText(row), 0,
            UIListBoxBase::kTextFontIndex, UIListBoxBase::kTextFontSize, RowColour(row));
    }
    // Painted after the rows, so it covers text that ran into the 16 pixels at the right edge.
    if (this->m_scrollable) {
        this->DrawBox(w - 16, 0, 16, h, GetColorChipColor(2, 2));
    }
    if (this->m_parent) {
        this->m_parent->Invalidate();
    }
}

template <class List> int UIDropDownList<List>::ShownRowsEnd() const
{
    // With 4 visible rows, first row 3, no extra rows and 10 items the end is 7, so rows 3 to 6
    // are drawn. Each extra row ends the drawing one row earlier.
    return int(std::clamp<std::int64_t>(
        std::int64_t(this->VisibleRows()) + this->m_firstRow - this->m_extraRows, 0, this->GetItemCount()));
}

// The member definitions live in this source file, so a drop-down over another list type needs its
// own instantiation here, matched by an extern declaration in the header.
template class UIDropDownList<UIListBox>;
template class UIDropDownList<UIListBoxEx>;
template class UIDropDownList<UIListBoxID>;
