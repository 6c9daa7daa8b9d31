/*
 * Keeps the tabs in three parallel vectors (caption, own colour, length) and paints them as boxes
 * and text. Changes to the set of tabs end in UpdateSize, which derives the control's size from
 * the lengths. A press or SelectTab stores the selection and tells the parent. For a rename,
 * OnLBtnDblClk lays the child edit over the selected tab, and the edit reports back through
 * SendMsg, which applies the text and hides the edit again. Setup must come first, since it makes
 * that edit and stores the orientation that measuring and drawing depend on.
 */
#include "ui/lists/uitabcontrol.h"

#include "gamedata/msgstringtable.h"
#include "ui/text/uieditctrl2.h"
#include "ui/uicolours.h"
#include "ui/uihost.h"
#include "ui/uimetrics.h"

#include <algorithm>

namespace {

constexpr std::uint32_t kNoTabColor = 0xFFFFFFFF;
// A renamed caption must leave this much of the parent's width free.
constexpr int kParentReserve = 90;

std::uint32_t OrDefault(std::uint32_t color, std::uint32_t fallback) { return color != 0 ? color : fallback; }

} // namespace

void UITabControl::Setup(int orientation, int thickness, int tabMargin, bool equalWidths, bool noFill, bool editable,
    std::uint32_t selectedFill, std::uint32_t unselectedFill, std::uint32_t selectedOutline,
    std::uint32_t unselectedOutline, std::uint32_t selectedText, std::uint32_t unselectedText)
{
    OnCreate(0, 0);
    m_orientation = orientation;
    m_thickness = thickness;
    m_tabMargin = tabMargin;
    m_equalWidths = equalWidths;
    m_noFill = noFill;
    m_editable = editable;
    m_selectedFill = OrDefault(selectedFill, kDefaultFill);
    m_unselectedFill = OrDefault(unselectedFill, kDefaultFill);
    m_selectedOutline = OrDefault(selectedOutline, kDefaultOutline);
    m_unselectedOutline = OrDefault(unselectedOutline, kDefaultOutline);
    // Text colours are taken as given: 0 stays 0 here instead of selecting a default.
    m_selectedText = selectedText;
    m_unselectedText = unselectedText;
    // Must follow the orientation and thickness above, because its UpdateSize reads them: without
    // tabs, a top strip of thickness 20 becomes 1 by 21.
    RemoveAllTabs();
    if (m_edit) {
        HideEdit();
        return;
    }
    auto* edit = new UIEditCtrl2();
    edit->Create(100, 19);
    edit->Move(kHidden, kHidden);
    AddChild(edit);
    m_edit = edit;
}

int UITabControl::MeasureTab(std::string_view caption)
{
    const int extent = IsStrip() ? GetTextWidth(caption, 0, 0, m_fontSize)
                                 : GetVerticalTextHeight(caption, 0, 0, m_fontSize);
    return extent + m_tabMargin;
}

void UITabControl::AddTab(std::string_view text)
{
    m_selected = 0;
    m_captions.emplace_back(text);
    m_tabColors.push_back(kNoTabColor);
    // RecalcWidths writes m_lengths by caption index, so the new entry has to exist before that
    // call.
    m_lengths.push_back(MeasureTab(text));
    RecalcWidths();
}

void UITabControl::RecalcWidths()
{
    int longest = 0;
    for (std::size_t i = 0; i < m_captions.size(); ++i) {
        m_lengths[i] = MeasureTab(m_captions[i]);
        longest = std::max(longest, m_lengths[i]);
    }
    if (m_equalWidths) {
        // Extents of 30 and 50 with a margin of 10 give 40 and 60, and with equal widths both
        // become 60.
        std::fill(m_lengths.begin(), m_lengths.end(), longest);
    }
    UpdateSize();
}

void UITabControl::UpdateSize()
{
    // The extra pixel is the last tab's far edge, which the overlap would cut off: lengths 40 and
    // 60 start at 0 and 39, and the control is 39 + 59 + 1 = 99 long.
    const int along = GetTabOffset(GetTabCount()) + 1;
    if (IsStrip()) {
        Resize(along, m_thickness + 1);
    } else {
        Resize(m_thickness + 1, along);
    }
    Invalidate();
}

void UITabControl::SelectTab(int index)
{
    // Selecting the current tab again sends nothing, while OnLBtnDown reports a press on it once
    // more.
    if (index >= GetTabCount() || index == m_selected) {
        return;
    }
    m_selected = index;
    HideEdit();
    if (m_parent) {
        m_parent->SendMsg(this, 22, m_selected, 0, 0, 0);
        m_parent->Invalidate();
    }
    Invalidate();
}

void UITabControl::RemoveTab(int index)
{
    // Comes before the index test, so an open edit is closed even when there is no such tab.
    CancelEdit();
    if (!IsValidTab(index)) {
        return;
    }
    m_captions.erase(m_captions.begin() + index);
    m_tabColors.erase(m_tabColors.begin() + index);
    m_lengths.erase(m_lengths.begin() + index);
    m_selected = 0;
    UpdateSize();
}

void UITabControl::RemoveAllTabs()
{
    m_captions.clear();
    m_tabColors.clear();
    m_lengths.clear();
    m_selected = 0;
    // A size given to SetFontSize is lost here, so it has to be set again after this call or
    // Setup.
    m_fontSize = 12;
    UpdateSize();
}

int UITabControl::GetTabOffset(int count) const
{
    int offset = 0;
    for (int i = 0; i < std::min(count, GetTabCount()); ++i) {
        offset += m_lengths[std::size_t(i)] - 1;
    }
    return offset;
}

int UITabControl::TabFromPoint(int x, int y) const
{
    // With lengths 40 and 60, positions 0 to 39 give tab 0, 40 to 99 give tab 1 and 100 gives -1.
    int along = IsStrip() ? x : y;
    for (int i = 0; i < GetTabCount(); ++i) {
        along -= m_lengths[std::size_t(i)];
        if (along < 0) {
            return i;
        }
    }
    return -1;
}

void UITabControl::HideEdit()
{
    if (m_edit) {
        m_edit->SetText("");
        // Being at kHidden is also the mark of a closed edit: SendMsg tests the edit's x to tell
        // whether a rename is in progress.
        m_edit->Move(kHidden, kHidden);
    }
}

void UITabControl::CancelEdit()
{
    // Hiding comes first, so that anything the edit sends from OnKillFocus is not taken by SendMsg
    // as a caption to apply.
    HideEdit();
    if (m_edit && GetUIHost().GetFocusEdit() == m_edit) {
        m_edit->OnKillFocus();
    }
}

void UITabControl::OnDropItem(int x, int y, SItemDragRecord* item)
{
    if (m_parent) {
        m_parent->OnDropItem(x, y, item);
    } else {
        UIWindow::OnDropItem(x, y, item);
    }
}

void UITabControl::OnDraw()
{
    ClearDC(kKeyColor);
    if (m_parent) {
        // Goes out before the tabs are painted, so colours the parent sets through SetTabColor in
        // response already show in this drawing.
        m_parent->SendMsg(this, 116, 0, 0, 0, 0);
    }
    for (int i = 0; i < GetTabCount(); ++i) {
        if (IsStrip()) {
            DrawStripTab(i);
        } else {
            DrawSideTab(i);
        }
    }
}

void UITabControl::DrawStripTab(int index)
{
    const int a = m_lengths[std::size_t(index)];
    const int s = GetTabOffset(index);
    const int h = m_height;
    const std::string& caption = m_captions[std::size_t(index)];
    const int t = GetTextWidth(caption, 0, 0, m_fontSize);
    // At a height of 21 the caption starts at row 4, or at 5 when unselected; the 12 is fixed, so
    // m_fontSize does not move it.
    int d = (h - 12) / 2;
    std::uint32_t textColor = m_selectedText;
    if (index == m_selected) {
        FillTab(index, s, 0, a, h, m_selectedFill);
        DrawTabOutline(s, 0, a, h, m_selectedOutline);
    } else {
        // An unselected tab is set back one pixel from the outer edge and closed toward the
        // content by a line in the selected outline colour. The selected tab has no such line and
        // so looks joined to the content.
        if (m_orientation == kTop) {
            FillTab(index, s, 1, a, h, m_unselectedFill);
            DrawTabOutline(s, 1, a, h, m_unselectedOutline);
            DrawBox(s, h - 1, a, 1, m_selectedOutline);
        } else {
            FillTab(index, s, 0, a, h - 1, m_unselectedFill);
            DrawTabOutline(s, 0, a, h - 1, m_unselectedOutline);
            DrawBox(s, 0, a, 1, m_selectedOutline);
        }
        textColor = m_unselectedText;
        d += 1;
    }
    // Centres the caption and gives an odd pixel to the left side: a length of 61 and a text of 50
    // leave 11, so the text starts 6 in.
    TextOut(s + (a - t) / 2 + (a - t) % 2, d, caption, 0, 0, m_fontSize, textColor);
}

// Works like DrawStripTab with the axes swapped: lengths run downward, and the set-back and
// closing line lie at the left or right.
void UITabControl::DrawSideTab(int index)
{
    const int a = m_lengths[std::size_t(index)];
    const int s = GetTabOffset(index);
    const int w = m_width;
    const std::string& caption = m_captions[std::size_t(index)];
    const int r = GetVerticalTextHeight(caption, 0, 0, m_fontSize);
    int c = (w - 12) / 2;
    std::uint32_t textColor = m_selectedText;
    if (index == m_selected) {
        FillTab(index, 0, s, w, a, m_selectedFill);
        DrawTabOutline(0, s, w, a, m_selectedOutline);
    } else {
        if (m_orientation == kLeft) {
            FillTab(index, 1, s, w, a, m_unselectedFill);
            DrawTabOutline(1, s, w, a, m_unselectedOutline);
            DrawBox(w - 1, s, 1, a, m_selectedOutline);
        } else {
            FillTab(index, 0, s, w - 1, a, m_unselectedFill);
            DrawTabOutline(0, s, w - 1, a, m_unselectedOutline);
            DrawBox(0, s, 1, a, m_selectedOutline);
        }
        textColor = m_unselectedText;
        c += 1;
    }
    TextOutVertical(c, s + (a - r) / 2 + (a - r) % 2, caption, 0, 0, m_fontSize, textColor);
}

void UITabControl::FillTab(int index, int x, int y, int width, int height, std::uint32_t color)
{
    // Also suppresses a tab's own colour from SetTabColor, not just the two state colours.
    if (m_noFill) {
        return;
    }
    const std::uint32_t own = m_tabColors[std::size_t(index)];
    const std::uint32_t fill = own != kNoTabColor ? own : color;
    switch (m_orientation) {
    case kLeft:
        DrawBox(x + 1, y + 1, width - 1, height - 2, fill);
        break;
    case kTop:
        // The box spares the outline's edges but runs on to the content side: above the content it
        // skips the top row and both side columns and reaches the last row.
        DrawBox(x + 1, y + 1, width - 2, height - 1, fill);
        break;
    case kRight:
        DrawBox(x, y + 1, width - 1, height - 2, fill);
        break;
    default:
        DrawBox(x + 1, y, width - 2, height - 1, fill);
        break;
    }
}

void UITabControl::DrawTabOutline(int x, int y, int w, int h, std::uint32_t color)
{
    switch (m_orientation) {
    case kLeft:
        DrawBox(x + 2, y, w - 2, 1, color);
        DrawBox(x + 1, y + 1, 1, 1, color);
        DrawBox(x, y + 2, 1, h - 4, color);
        DrawBox(x + 1, y + h - 2, 1, 1, color);
        DrawBox(x + 2, y + h - 1, w - 2, 1, color);
        break;
    case kTop:
        // For a width of 40 this edge covers columns 2 to 37, single pixels one row down sit at 1
        // and 38, and the sides start another row down at 0 and 39, which makes the cut corners.
        DrawBox(x + 2, y, w - 4, 1, color);
        DrawBox(x + 1, y + 1, 1, 1, color);
        DrawBox(x, y + 2, 1, h - 2, color);
        DrawBox(x + w - 2, y + 1, 1, 1, color);
        DrawBox(x + w - 1, y + 2, 1, h - 2, color);
        break;
    case kRight:
        DrawBox(x, y, w - 2, 1, color);
        DrawBox(x + w - 2, y + 1, 1, 1, color);
        DrawBox(x + w - 1, y + 2, 1, h - 4, color);
        DrawBox(x, y + h - 1, w - 2, 1, color);
        DrawBox(x + w - 2, y + h - 2, 1, 1, color);
        break;
    default:
        DrawBox(x, y, 1, h - 2, color);
        DrawBox(x + 1, y + h - 2, 1, 1, color);
        DrawBox(x + w - 1, y, 1, h - 2, color);
        DrawBox(x + 2, y + h - 1, w - 4, 1, color);
        DrawBox(x + w - 2, y + h - 2, 1, 1, color);
        break;
    }
}

void UITabControl::OnLBtnDown(int x, int y)
{
    const int hit = TabFromPoint(x, y);
    if (hit < 0) {
        return;
    }
    m_selected = hit;
    HideEdit();
    if (m_parent) {
        m_parent->SendMsg(this, 22, m_selected, 0, 0, 0);
        m_parent->Invalidate();
    }
    Invalidate();
    // Holding the capture is what lets OnMouseMove report drags; OnLBtnUp gives it back.
    GetUIHost().SetCapture(this);
}

void UITabControl::OnMouseMove(int x, int y)
{
    if (GetUIHost().GetCapture() != this) {
        return;
    }
    const bool stored = m_lastDragX != 0 || m_lastDragY != 0;
    if (stored && m_lastDragX - x <= 5 && m_lastDragY - y <= 5) {
        return;
    }
    if (m_parent) {
        m_parent->SendMsg(this, 117, m_selected, 0, 0, 0);
    }
    m_lastDragX = x;
    m_lastDragY = y;
}

void UITabControl::OnLBtnUp(int, int) { GetUIHost().ReleaseCapture(); }

void UITabControl::OnLBtnDblClk(int, int)
{
    // Without a valid selected tab there is no caption to edit.
    if (!IsStrip() || !m_editable || !m_edit || !IsValidTab(m_selected)) {
        return;
    }
    m_edit->SetText(m_captions[std::size_t(m_selected)]);
    // Leaves two pixels free at both ends so the tab's side edges stay visible: a tab of 60 at
    // offset 39 gets an edit of 56 at 41.
    m_edit->Resize(m_lengths[std::size_t(m_selected)] - 4, m_height - 2);
    m_edit->Move(GetTabOffset(m_selected) + 2, 2);
    GetUIHost().SetFocusEdit(m_edit);
}

// Needs a valid m_selected, which SendMsg checks before calling. A refused name changes nothing,
// but the caller still closes the edit afterwards.
void UITabControl::RenameSelected(const std::string& text)
{
    const int width = GetTextWidth(text, 0, 0, m_fontSize);
    // The test against the parent's width needs a parent; without one the name is taken.
    if (m_parent && (width + m_tabMargin) * GetTabCount() >= m_parent->GetWidth() - kParentReserve) {
        GetUIHost().ShowMsgBox(GetMsgString(kTooLongMsg), 0, "메시지", 280, 120);
        return;
    }
    const int oldWidth = m_width;
    m_captions[std::size_t(m_selected)] = text;
    RecalcWidths();
    if (m_parent) {
        // The non-null text pointer tells this message from the 116 of a drawing, which carries 0.
        // It points into a local string of SendMsg, so a parent that keeps the name must copy it.
        m_parent->SendMsg(this, 116, reinterpret_cast<std::intptr_t>(text.c_str()), m_selected,
            m_width < oldWidth ? oldWidth : 0, 0);
    }
}

std::intptr_t UITabControl::SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t, std::intptr_t,
    std::intptr_t)
{
    if (message != 0) {
        return 0;
    }
    if (sender != m_edit || !m_edit || m_edit->GetX() == kHidden) {
        if (m_parent) {
            m_parent->SendMsg(this, 0, 0, 0, 0, 0);
        }
        return 0;
    }
    // A value of 1 drops the typed text; other values apply it.
    if (value1 != 1) {
        const std::string text = m_edit->GetText();
        if (text.empty()) {
            // Returns before CancelEdit, so the edit stays open until it holds a text or is
            // cancelled.
            return 0;
        }
        if (IsValidTab(m_selected)) {
            RenameSelected(text);
        }
    }
    CancelEdit();
    Invalidate();
    return 0;
}
