/*
 * Handles the messages of the scroll bar, the keyboard, the caption edit and the node controls,
 * along with the view's own mouse input. Handlers change the node pointers, m_state, m_firstRow or
 * the parent links and then invalidate; the next OnDraw turns that into positions. A drag starts
 * with message 107, picks its target with 108 and is carried out by DropDragged on 109. A caption
 * edit starts, asks to end and ends through the three commands of message 110.
 */
#include "ui/controls/uicontrolsupport.h"
#include "ui/lists/treenode.h"
#include "ui/lists/uiscrollbar.h"
#include "ui/lists/uitreeview.h"
#include "ui/lists/uitvbitmapbutton.h"
#include "ui/lists/uitvtextbutton.h"
#include "ui/text/uieditctrl2.h"
#include "ui/uihost.h"
#include "ui/uimetrics.h"

#include <algorithm>
#include <string>

namespace {

STreeNode* NodeOf(std::intptr_t value) { return reinterpret_cast<STreeNode*>(value); }
std::intptr_t ValueOf(const void* pointer) { return reinterpret_cast<std::intptr_t>(pointer); }
} // namespace

std::intptr_t UITreeView::ScrollTo(int requested)
{
    if (m_root) {
        HideNodeControls(m_root->m_children);
    }
    const int old = m_firstRow;
    // The upper limit is applied before the lower one, so a page larger than the row count still
    // gives 0. With 25 rows and 8 a page, a request for 18 from row 15 stops at 17 and the method
    // returns 2.
    m_firstRow = std::max(0, std::min(requested, m_rowCounter - GetRowsPerPage()));
    if (m_scrollBar) {
        m_scrollBar->SetPos(m_firstRow);
        m_scrollBar->Invalidate();
    }
    Invalidate();
    if (m_parent) {
        m_parent->Invalidate();
    }
    return m_firstRow - old;
}

void UITreeView::ToggleNode(STreeNode* node)
{
    if (node->m_children.empty()) {
        return;
    }
    // Parks all controls at once, so those of a closing subtree do not remain in place until the
    // next layout.
    HideNodeControls(m_root->m_children);
    node->m_state = node->m_state != 0 ? 0 : 1;
    Invalidate();
}

// `x` is relative to the caption. A click at 6 on a caption at (40, 50) that is 18 high is
// reported as (46, 59).
void UITreeView::ReportClick(int message, STreeNode* node, std::intptr_t x)
{
    if (!m_parent || !node->m_textButton) {
        return;
    }
    const UITVTextButton& button = *node->m_textButton;
    m_parent->SendMsg(this, message, ValueOf(node), button.GetX() + x, button.GetY() + button.GetHeight() / 2, 0);
}

void UITreeView::DropDragged()
{
    STreeNode* dragged = m_dragged;
    STreeNode* target = m_dropTarget;
    // No target means the top level. A node cannot move under its own parent again, onto
    // itself or into its own subtree; the drag then stays until the next release.
    STreeNode* newParent = target ? target : m_root;
    if (newParent == dragged->m_parent || IsInSubtree(newParent, dragged)) {
        return;
    }
    GetUIHost().SetCursorAction(2);
    STreeNode* oldParent = dragged->m_parent;
    oldParent->m_children.remove(dragged);
    if (oldParent->m_children.empty()) {
        // The buttons are only parked and stay linked to the node. If it gains a child again,
        // m_expandedButton is still set and no second pair is made.
        for (UIWindow* button : { static_cast<UIWindow*>(oldParent->m_collapsedButton),
                 static_cast<UIWindow*>(oldParent->m_expandedButton) }) {
            if (button) {
                button->Move(kHidden, kHidden);
            }
        }
    }
    if (newParent != m_root && !newParent->m_expandedButton) {
        MakeExpandButtons(newParent, newParent->m_key);
    }
    dragged->m_parent = newParent;
    newParent->m_children.push_back(dragged);
    if (m_parent) {
        // Sent after the node is relinked, so the owner already sees the new tree. Without a drop
        // target the second value is null, although the node's m_parent is now m_root.
        m_parent->SendMsg(this, 109, ValueOf(dragged), ValueOf(target), ValueOf(oldParent), 0);
    }
    HideNodeControls(m_root->m_children);
    m_selected = m_dragged = m_dropTarget = nullptr;
    Invalidate();
}

void UITreeView::EditCaption(STreeNode* node, std::intptr_t command, std::intptr_t value)
{
    if (!m_edit) {
        return;
    }
    // Command 0 starts an edit, with `value` as the length limit: 300 becomes 246. The next layout
    // puts the edit over the caption.
    if (command == 0) {
        if (!node) {
            return;
        }
        m_edited = node;
        m_edit->SetMaxLength(int(std::clamp<std::intptr_t>(value, 0, kMaxEditLength)));
        m_edit->SetText(node->m_text);
        GetUIHost().SetFocusEdit(m_edit);
        Invalidate();
        return;
    }
    if (command == 1) {
        if (GetUIHost().GetFocusEdit() == m_edit && m_parent) {
            // The parent gets a pointer into this local string, valid only during the call. The
            // length includes the terminator, so "abc" is sent as 4.
            const std::string text = m_edit->GetText();
            m_parent->SendMsg(this, 110, ValueOf(text.c_str()), std::intptr_t(text.size()) + 1, 0, 0);
        }
        return;
    }
    // Every other command ends the edit, with `value` nonzero to accept the text. The position is
    // read before the edit is parked, because the caption, parked during the edit, takes it over.
    const int editX = m_edit->GetX();
    const int editY = m_edit->GetY();
    m_edit->Move(kHidden, kHidden);
    if (!m_edited) {
        return;
    }
    if (m_edited->m_textButton) {
        if (value != 0) {
            m_edited->m_text = m_edit->GetText();
            m_edited->m_textButton->SetText(m_edited->m_text);
        }
        m_edited->m_textButton->Move(editX, editY);
    }
    m_edited = nullptr;
}

std::intptr_t UITreeView::SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
    std::intptr_t value3, std::intptr_t)
{
    STreeNode* node = NodeOf(value1);
    // These messages carry a number in value1 or do not use it, so they are handled before the
    // null test on `node`.
    switch (message) {
    case 0:
        if (m_edited && sender == m_edit) {
            // Command 1 only asks; the edit stays open until the owner answers.
            SendMsg(this, 110, ValueOf(m_edited), 1, 0, 0);
        }
        return 0;
    case 7:
        return ScrollTo(m_firstRow + int(value1));
    case 9:
        // A page step is one row short of a page, so one row stays in view: 7 rows for a page of
        // 8.
        return ScrollTo(m_firstRow - (GetRowsPerPage() - 1));
    case 10:
        return ScrollTo(m_firstRow + (GetRowsPerPage() - 1));
    case 18:
    case 19:
        if (m_scrollShown) {
            SendMsg(m_scrollBar, 7, message == 18 ? -1 : 1, 0, 0, 0);
        }
        return 0;
    default:
        break;
    }
    // Handled ahead of the null test, because ending an edit works on m_edited and needs no node.
    if (message == 110) {
        EditCaption(node, value2, value3);
        return 0;
    }
    if (!node || !m_root) {
        return 0;
    }
    switch (message) {
    case 97:
        m_selected = node;
        ReportClick(97, node, value2);
        break;
    case 98:
    case 100:
        m_dragged = m_dropTarget = nullptr;
        m_selected = node;
        ToggleNode(node);
        if (message == 98) {
            ReportClick(98, node, value2);
        }
        // ReportClick runs the owner's code in between, so the drag pointers are cleared again
        // after it.
        m_dragged = m_dropTarget = nullptr;
        break;
    case 99:
        m_dragged = m_dropTarget = nullptr;
        m_selected = node;
        ReportClick(99, node, value2);
        break;
    case 107:
        m_selected = node;
        m_dragged = node->m_draggable ? node : nullptr;
        break;
    case 108:
        GetUIHost().SetCursorAction(0);
        if (m_dragged && m_dragged != node) {
            // A node that takes no drops stands for its parent, so the dragged node becomes its
            // sibling. The target is opened so that its children are laid out during the drag.
            m_dropTarget = node->m_acceptsDrops ? node : node->m_parent;
            if (m_dropTarget) {
                m_dropTarget->m_state = 1;
            }
            Invalidate();
        }
        break;
    case 109:
        // A release sent by the parent drops the target, which makes DropDragged move the node to
        // the top level.
        if (sender == m_parent) {
            m_dropTarget = nullptr;
        }
        if (m_dragged) {
            DropDragged();
        } else {
            m_selected = m_dragged = m_dropTarget = nullptr;
            Invalidate();
        }
        break;
    default:
        break;
    }
    return 0;
}

void UITreeView::OnLBtnDown(int x, int y) { ForwardMouse(m_parent, *this, &UIWindow::OnLBtnDown, x, y); }

// The flag only controls whether PlaceTextButton shows the drop highlight.
void UITreeView::OnMouseMove(int x, int y) { m_pointerInside = x >= 0 && x < m_width && y >= 0 && y < m_height; }

// A release on the view itself ends the drag without moving the node, and clears the selection
// only if it lies inside the view.
void UITreeView::OnLBtnUp(int x, int y)
{
    if (x >= 0 && x < m_width && y >= 0 && y < m_height) {
        m_selected = nullptr;
    }
    m_dragged = m_dropTarget = nullptr;
    m_pointerInside = false;
    Invalidate();
    ForwardMouse(m_parent, *this, &UIWindow::OnLBtnUp, x, y);
}

void UITreeView::OnWheel(int delta)
{
    if (m_scrollShown) {
        SendMsg(m_scrollBar, 7, delta < 0 ? 3 : -3, 0, 0, 0);
    }
}
