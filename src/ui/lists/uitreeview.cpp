/*
 * Builds and removes the nodes and their controls and works out where each row stands. New
 * controls start parked at kHidden; OnDraw parks them all again, resets m_rowCounter and lets
 * LayoutNodes walk the tree, placing the rows that fall between m_firstRow and the end of the
 * page. The count from that walk then feeds UpdateScrollBar, so the bar follows the last layout
 * rather than the last change to the tree. Removal first clears the view's node pointers, then
 * unlinks controls into m_retired, then deletes the nodes; OnDraw, OnProcess and the destructor
 * empty that list.
 */
#include "ui/lists/uitreeview.h"

#include "gamedata/msgstringtable.h"
#include "resource/bitmapres.h"
#include "resource/resmgr.h"
#include "ui/lists/treenode.h"
#include "ui/lists/uiscrollbar3.h"
#include "ui/lists/uitvbitmapbutton.h"
#include "ui/lists/uitvtextbutton.h"
#include "ui/text/uieditctrl2.h"
#include "ui/uicolours.h"
#include "ui/uimetrics.h"

#include <algorithm>

namespace {

constexpr const char* kCollapsedBitmap = "유저인터페이스\\basic_interface\\battle_option_b.bmp";
constexpr const char* kExpandedBitmap = "유저인터페이스\\basic_interface\\wnd_mini_b.bmp";

void Hide(UIWindow* control)
{
    if (control) {
        control->Move(kHidden, kHidden);
    }
}

} // namespace

UITreeView::UITreeView() = default;

// FreeRecords leaves its argument alive, so the root is deleted separately. Controls still linked
// to the view are not touched here; only the unlinked ones in m_retired are destroyed.
UITreeView::~UITreeView()
{
    if (m_root) {
        FreeRecords(m_root);
        delete m_root;
    }
    FlushRetired();
}

STreeNode* UITreeView::MakeRoot()
{
    auto* root = new STreeNode();
    root->m_text = "Root";
    return root;
}

void UITreeView::CreateWithRoot(int width, int height)
{
    // m_scrollBar is still null at this point, so Resize sets only the window's size; OnCreate
    // then positions the bar from the same width and height.
    Resize(width, height);
    Move(width, height);
    OnCreate(width, height);
    OnCreated(width, height);
    m_root = MakeRoot();
    UpdateScrollBar();
}

void UITreeView::OnCreate(int width, int height)
{
    auto* bar = new UIScrollBar3();
    bar->Setup(width - 10, 0, UIScrollBar::kVertical, height);
    AddChild(bar);
    m_scrollBar = bar;
    auto* edit = new UIEditCtrl2();
    edit->Create(100, 19);
    edit->Move(kHidden, kHidden);
    AddChild(edit);
    m_edit = edit;
}

void UITreeView::Resize(int width, int height)
{
    UIWindow::Resize(width, height);
    if (m_scrollBar) {
        m_scrollBar->Move(width - 10, 0);
        m_scrollBar->Resize(m_scrollBar->GetWidth(), height);
        UpdateScrollBar();
    }
}

STreeNode* UITreeView::AddNode(STreeNode* node, bool atFront)
{
    if (!m_root) {
        m_root = MakeRoot();
    }
    node->m_collapsedButton = nullptr;
    node->m_expandedButton = nullptr;
    node->m_textButton = nullptr;
    // A null parent and an explicit m_root mean the same. Both are stored as m_root below, so
    // parent walks from a linked node end at the root.
    const bool topLevel = !node->m_parent || node->m_parent == m_root;
    STreeNode* parent = topLevel ? m_root : node->m_parent;
    // The check comes before any link or control is made. A refused node is therefore recognised
    // by its null m_textButton, since the return value is the same in both cases.
    if (FindChild(parent, node->m_key, node->m_kind)) {
        return node;
    }
    node->m_parent = parent;
    if (topLevel) {
        MakeExpandButtons(node, node->m_key);
    } else if (!parent->m_expandedButton) {
        MakeExpandButtons(parent, parent->m_key);
    }
    MakeTextButton(node, node->m_key);
    if (atFront) {
        parent->m_children.push_front(node);
    } else {
        parent->m_children.push_back(node);
    }
    return node;
}

STreeNode* UITreeView::FindChild(STreeNode* parent, std::intptr_t key, int kind) const
{
    const STreeNode* above = parent ? parent : m_root;
    if (!above) {
        return nullptr;
    }
    for (STreeNode* child : above->m_children) {
        if (child->m_key == key && child->m_kind == kind) {
            return child;
        }
    }
    return nullptr;
}

bool UITreeView::RemoveChild(STreeNode* parent, std::intptr_t key, bool keepSubtree)
{
    STreeNode* above = parent ? parent : m_root;
    if (!above) {
        return false;
    }
    // Only direct children are searched, and the key alone decides, unlike FindChild, which also
    // compares the kind.
    const auto found = std::find_if(above->m_children.begin(), above->m_children.end(),
        [key](const STreeNode* child) { return child->m_key == key; });
    if (found == above->m_children.end()) {
        return false;
    }
    STreeNode* node = *found;
    // This must run before anything is deleted: it climbs the m_parent links from each held
    // pointer, which needs the whole chain alive.
    ForgetSubtree(node);
    if (!keepSubtree) {
        DeleteSubtree(node);
        RetireExpandButtons(node);
    }
    RetireControl(node->m_textButton);
    node->m_textButton = nullptr;
    // The iterator is still valid, because DeleteSubtree changes only the node's own child list,
    // not the list that holds the node.
    above->m_children.erase(found);
    if (!keepSubtree) {
        delete node;
    }
    if (above->m_children.empty()) {
        RetireExpandButtons(above);
    }
    return true;
}

bool UITreeView::RemoveNode(STreeNode* node, bool keepSubtree)
{
    return node && RemoveChild(node->m_parent, node->m_key, keepSubtree);
}

// Works from the leaves up. When ForgetSubtree runs for a child, pointers into deeper levels were
// already cleared in the recursion, so its climb never starts at a deleted node. The list keeps
// dangling entries during the loop and is cleared only after it.
bool UITreeView::DeleteSubtree(STreeNode* node)
{
    const bool hadChildren = !node->m_children.empty();
    for (STreeNode* child : node->m_children) {
        DeleteSubtree(child);
        ForgetSubtree(child);
        RetireNodeControls(child);
        delete child;
    }
    node->m_children.clear();
    return hadChildren;
}

void UITreeView::FreeRecords(STreeNode* node)
{
    for (STreeNode* child : node->m_children) {
        FreeRecords(child);
        delete child;
    }
    node->m_children.clear();
}

void UITreeView::Clear()
{
    if (m_root) {
        HideNodeControls(m_root->m_children);
        // With the four pointers null, the ForgetSubtree calls in DeleteSubtree have nothing left
        // to climb from.
        m_selected = m_dragged = m_dropTarget = m_edited = nullptr;
        DeleteSubtree(m_root);
        delete m_root;
    }
    m_root = MakeRoot();
    UpdateScrollBar();
}

// Climbs from `node` towards the root. A node counts as part of its own subtree, and a null `node`
// gives false, so unset pointers need no check by the caller.
bool UITreeView::IsInSubtree(const STreeNode* node, const STreeNode* top)
{
    for (; node; node = node->m_parent) {
        if (node == top) {
            return true;
        }
    }
    return false;
}

void UITreeView::ForgetSubtree(const STreeNode* node)
{
    for (STreeNode** held : { &m_selected, &m_dragged, &m_dropTarget, &m_edited }) {
        if (IsInSubtree(*held, node)) {
            *held = nullptr;
        }
    }
}

void UITreeView::RetireControl(UIWindow* control)
{
    if (!control) {
        return;
    }
    Hide(control);
    UIWindow::RemoveChild(control, false);
    m_retired.push_back(control);
}

void UITreeView::RetireExpandButtons(STreeNode* node)
{
    RetireControl(node->m_collapsedButton);
    RetireControl(node->m_expandedButton);
    node->m_collapsedButton = nullptr;
    node->m_expandedButton = nullptr;
}

void UITreeView::RetireNodeControls(STreeNode* node)
{
    RetireExpandButtons(node);
    RetireControl(node->m_textButton);
    node->m_textButton = nullptr;
}

void UITreeView::FlushRetired()
{
    std::vector<UIWindow*> retired;
    // The list is swapped out first, so a control retired while another is being destroyed lands
    // in the emptied m_retired and waits for the next flush instead of disturbing this loop.
    retired.swap(m_retired);
    for (UIWindow* control : retired) {
        UIWindow::Destroy(control);
    }
}

// Makes the pair for the two states: the first button is placed while m_state is 0, the second
// while it is 1. The bitmap must be set before Create, which takes its size from it. m_rowHeight
// only grows: with the gap of 5, a button 18 high raises the initial 20 to 23.
void UITreeView::MakeExpandButtons(STreeNode* node, std::intptr_t key)
{
    UITVBitmapButton* made[2] {};
    const char* const bitmaps[2] { kCollapsedBitmap, kExpandedBitmap };
    for (int i = 0; i < 2; ++i) {
        auto* button = new UITVBitmapButton();
        for (int state = 0; state < 3; ++state) {
            button->SetBitmapName(bitmaps[i], state);
        }
        button->Create(button->GetMaxWidth(), button->GetMaxHeight());
        Hide(button);
        button->SetId(int(key));
        button->SetNode(node);
        AddChild(button);
        m_rowHeight = std::max(m_rowHeight, m_rowGap + button->GetHeight());
        made[i] = button;
    }
    node->m_collapsedButton = made[0];
    node->m_expandedButton = made[1];
}

void UITreeView::MakeTextButton(STreeNode* node, std::intptr_t key)
{
    auto* button = new UITVTextButton();
    // The size is provisional; PlaceTextButton fits the caption to its row at each layout.
    button->Create(1, 1);
    button->SetText(node->m_text);
    Hide(button);
    button->SetId(int(key));
    button->SetNode(node);
    AddChild(button);
    m_rowHeight = std::max(m_rowHeight, m_rowGap + button->GetHeight());
    node->m_textButton = button;
}

// Descends into collapsed nodes too, whatever their m_state, so controls left from an earlier
// expanded layout are also parked.
void UITreeView::HideNodeControls(std::list<STreeNode*>& nodes)
{
    for (STreeNode* node : nodes) {
        Hide(node->m_expandedButton);
        Hide(node->m_collapsedButton);
        Hide(node->m_textButton);
        HideNodeControls(node->m_children);
    }
}

void UITreeView::OnProcess() { FlushRetired(); }

void UITreeView::OnDraw()
{
    FlushRetired();
    ClearDC(kKeyColor);
    if (m_parent) {
        m_parent->Invalidate();
    }
    if (!m_root) {
        return;
    }
    // LayoutNodes moves only the controls of rows it shows. Without this pass, rows that scrolled
    // out or were collapsed would keep their old positions on the view.
    HideNodeControls(m_root->m_children);
    m_rowCounter = 0;
    LayoutNodes(m_root->m_children, 0, 0);
    UpdateScrollBar();
}

void UITreeView::PlaceTextButton(STreeNode* node, UITVTextButton& button, int textX, int y)
{
    button.SetBox(node == m_selected);
    bool highlight = false;
    if (m_pointerInside && m_dragged && m_dropTarget && m_dropHighlight != 0) {
        // A parent is laid out before its children, so testing the parent's button passes the
        // highlight down from the drop target one level at a time.
        const STreeNode* parent = node->m_parent;
        highlight = node == m_dropTarget || (parent && parent->m_textButton && parent->m_textButton->IsHighlighted());
    }
    button.SetHighlight(highlight, highlight ? m_dropHighlight : 0);
    // The caption gets what is left of the row. In a view 200 wide with textX 30 and a bar 10
    // wide, that is 200 - 30 - 2 - 10 = 158. m_scrollShown still holds the result of the previous
    // UpdateScrollBar.
    int available = m_width - textX - 2;
    if (m_scrollShown && m_scrollBar) {
        available -= m_scrollBar->GetWidth();
    }
    button.Move(textX, y + 2);
    button.FitToRow(available);
    // The edit takes the place and size of the caption, so this must follow FitToRow. The caption
    // itself is parked until EditCaption ends the edit.
    if (node == m_edited && m_edit) {
        button.Move(kHidden, kHidden);
        if (m_edit->GetWidth() != button.GetWidth() || m_edit->GetHeight() != button.GetHeight()) {
            m_edit->Resize(button.GetWidth(), button.GetHeight());
        }
        m_edit->Move(textX, y + 2);
    }
}

int UITreeView::LayoutNodes(std::list<STreeNode*>& nodes, int x, int y)
{
    // One past the last row to show. With m_firstRow 3, a height of 200 and rows of 23, the page
    // holds 8 rows and rows 3 to 10 are visible. Rows above m_firstRow are counted but do not
    // advance y.
    const int last = m_firstRow + (m_rowHeight > 0 ? m_height / m_rowHeight : 0);
    const int gap = m_rowGap - 2;
    for (STreeNode* node : nodes) {
        const int row = m_rowCounter;
        // The row's own number is counted before its children, so that they follow it.
        ++m_rowCounter;
        const int expandWidth = node->m_expandedButton ? node->m_expandedButton->GetWidth() + gap : 0;
        int textX = x + expandWidth;
        int bottom = y;
        int rowStep = 0;
        const bool visible = m_firstRow <= row && row < last;
        if (visible) {
            if (node->m_iconIndex >= 0 && std::size_t(node->m_iconIndex) < node->m_icons.size()) {
                CBitmapRes* icon = InstanceCResMgr().GetAs<CBitmapRes>(
                    ResolveUIImagePath(node->m_icons[std::size_t(node->m_iconIndex)]));
                if (icon) {
                    bottom = y + icon->Height();
                    if (bottom >= m_height) {
                        continue;
                    }
                    DrawBitmap(textX, y, icon, true);
                    textX += icon->Width() + gap;
                }
            }
            if (y >= m_height) {
                continue;
            }
            if (node->m_textButton) {
                PlaceTextButton(node, *node->m_textButton, textX, y);
                rowStep = node->m_textButton->GetHeight() + m_rowGap;
                m_rowHeight = std::max(m_rowHeight, rowStep);
            }
        }
        if (y >= m_height) {
            continue;
        }
        UITVBitmapButton* button = node->m_state == 0 ? node->m_collapsedButton : node->m_expandedButton;
        // Any other state leaves the row without an expand button and its children unvisited.
        if (node->m_state != 0 && node->m_state != 1) {
            continue;
        }
        if (visible) {
            if (button) {
                button->Move(x, y + 4);
            }
            y += rowStep;
        }
        // Only expanded nodes are entered, so rows under a collapsed node are not counted.
        // Children of a row above m_firstRow are still visited, because some of them may be
        // visible.
        if (node->m_state == 1 && !node->m_children.empty() && bottom < m_height) {
            const int below = LayoutNodes(node->m_children, x + expandWidth, y);
            // Once the children have used up the page, no later sibling is visible in this call,
            // so y no longer matters. If they all lie above m_firstRow, none was placed and y is
            // unchanged anyway.
            if (m_firstRow <= m_rowCounter && m_rowCounter < last) {
                y = below;
            }
        }
    }
    return y;
}

void UITreeView::UpdateScrollBar()
{
    if (!m_scrollBar) {
        return;
    }
    const int rowsPerPage = GetRowsPerPage();
    // The number of rows that do not fit, which is also the largest first row ScrollTo accepts: 25
    // rows at 8 a page give 17.
    const int extra = std::max(0, m_rowCounter - rowsPerPage);
    m_scrollShown = extra != 0;
    m_scrollBar->SetRange(extra, rowsPerPage, m_rowCounter);
    m_scrollBar->Invalidate();
    // Everything fits, so the view returns to the top. The counter is zeroed as well, which keeps
    // ScrollTo at row 0 until the next layout counts again; GetRowCounter then also answers 0.
    if (extra == 0) {
        m_scrollBar->SetPos(0);
        m_firstRow = 0;
        m_rowCounter = 0;
    }
    m_scrollBar->Invalidate();
}
