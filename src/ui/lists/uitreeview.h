#pragma once

#include "ui/window/uiwindow.h"

#include <cstdint>
#include <list>
#include <vector>

class UIEditCtrl2;
class UIScrollBar;
class UITVBitmapButton;
class UITVTextButton;
struct STreeNode;

// A tree of text nodes, one node per row, with a vertical scroll bar. Each shown node is made
// of child windows of the view (an expand and a collapse button, a caption button) and an
// optional icon drawn on the view. The view turns their reports into selection, expand and
// collapse, drag-and-drop moves of nodes between parents and in-place caption editing, and
// tells its parent:
//   97 / 98 / 99 (node, x, y)  double click / click / right click on a caption, the point in
//                              the view's coordinates (x from the caption's left, y its middle)
//   109 (node, new parent or null, old parent)  a node was moved by drag and drop
//   110 (edit text, its length + 1)  the caption edit asks to end; the owner answers with
//                              message 110 (node, 2, accept) to the view
// The view owns the nodes and their controls. Controls of removed nodes are unlinked at once
// and deleted at the view's next drawing or processing step, because a node may be removed
// from inside its own button's report. Main thread only.
class UITreeView : public UIWindow {
public:
    // The largest caption length of the edit.
    static constexpr int kMaxEditLength = 246;

    UITreeView();
    ~UITreeView() override;

    // The creation call in place of Create: sizes the view, runs OnCreate and OnCreated and
    // makes the root. The owner moves the view into place afterwards.
    void CreateWithRoot(int width, int height);
    // Adds a filled node under its parent (null: top level) at the end or the front and makes
    // its controls; a parent gets its expand buttons with its first child, a top-level node at
    // once. A node with the key and kind of a sibling is refused and returned unchanged (no
    // controls, the caller keeps it). Returns the node.
    STreeNode* AddNode(STreeNode* node, bool atFront);
    // The child of `parent` (null: the root) with that key and kind; null when none.
    STreeNode* FindChild(STreeNode* parent, std::intptr_t key, int kind) const;
    // Removes the first child of `parent` (null: the root) with that key, whatever its kind;
    // false when there is none. Without `keepSubtree` the node and its subtree are deleted.
    // With it, the node leaves the tree with its subtree and expand buttons and belongs to the
    // caller again. A parent left without children loses its expand buttons.
    bool RemoveChild(STreeNode* parent, std::intptr_t key, bool keepSubtree);
    using UIWindow::RemoveChild;
    bool RemoveNode(STreeNode* node, bool keepSubtree);
    // Deletes the node's descendants and their controls; the node's own expand buttons stay.
    // True when it had children.
    bool DeleteSubtree(STreeNode* node);
    // Deletes every node and the root and makes a new, empty root.
    void Clear();
    void MakeExpandButtons(STreeNode* node, std::intptr_t key);
    void MakeTextButton(STreeNode* node, std::intptr_t key);
    // Moves the controls of the nodes and all their descendants out of sight.
    void HideNodeControls(std::list<STreeNode*>& nodes);
    // Places the rows of the nodes from (x, y), counting every row, and returns the y below the
    // last placed row.
    int LayoutNodes(std::list<STreeNode*>& nodes, int x, int y);
    virtual void UpdateScrollBar();

    void Resize(int width, int height) override;
    void OnCreate(int width, int height) override;
    void OnProcess() override;
    void OnDraw() override;
    void OnLBtnDown(int x, int y) override;
    void OnMouseMove(int x, int y) override;
    void OnLBtnUp(int x, int y) override;
    void OnWheel(int delta) override;
    // The messages of the scroll bar (7, 9, 10: answer the rows scrolled), the keyboard (18,
    // 19), the edit control (0) and the node controls (97 to 101, 107 to 110).
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;

    STreeNode* GetRoot() const { return m_root; }
    STreeNode* GetSelected() const { return m_selected; }
    STreeNode* GetDragged() const { return m_dragged; }
    STreeNode* GetDropTarget() const { return m_dropTarget; }
    STreeNode* GetEdited() const { return m_edited; }
    UIScrollBar* GetScrollBar() const { return m_scrollBar; }
    UIEditCtrl2* GetEdit() const { return m_edit; }
    bool IsScrollBarShown() const { return m_scrollShown; }
    int GetRowCounter() const { return m_rowCounter; }
    int GetFirstRow() const { return m_firstRow; }
    int GetRowHeight() const { return m_rowHeight; }
    int GetRowsPerPage() const { return m_rowHeight > 0 ? m_height / m_rowHeight : 0; }
    // The text colour of the drop target and its descendants during a drag; 0: none.
    void SetDropHighlightColor(std::uint32_t color) { m_dropHighlight = color; }

private:
    static bool IsInSubtree(const STreeNode* node, const STreeNode* top);
    // Hides and unlinks a control now; it is deleted at the next flush.
    void RetireControl(UIWindow* control);
    void RetireNodeControls(STreeNode* node);
    void RetireExpandButtons(STreeNode* node);
    void FlushRetired();
    // Clears every node pointer of the view that lies in the subtree of `node`.
    void ForgetSubtree(const STreeNode* node);
    // Deletes the records of the node's descendants, not their controls.
    static void FreeRecords(STreeNode* node);
    void PlaceTextButton(STreeNode* node, UITVTextButton& button, int textX, int y);
    // New first row from the requested one; the rows moved.
    std::intptr_t ScrollTo(int requested);
    void ToggleNode(STreeNode* node);
    void ReportClick(int message, STreeNode* node, std::intptr_t x);
    void DropDragged();
    void EditCaption(STreeNode* node, std::intptr_t command, std::intptr_t value);
    STreeNode* MakeRoot();

    UIScrollBar* m_scrollBar = nullptr; // a child
    bool m_scrollShown = false;
    STreeNode* m_root = nullptr; // owned
    STreeNode* m_selected = nullptr;
    STreeNode* m_dragged = nullptr;
    STreeNode* m_dropTarget = nullptr;
    STreeNode* m_edited = nullptr;
    UIEditCtrl2* m_edit = nullptr; // a child
    int m_rowGap = 5;
    int m_rowHeight = 20;
    int m_rowCounter = 0;
    int m_firstRow = 0;
    bool m_pointerInside = false;
    std::uint32_t m_dropHighlight = 0;
    std::vector<UIWindow*> m_retired; // unlinked controls waiting for deletion
};
