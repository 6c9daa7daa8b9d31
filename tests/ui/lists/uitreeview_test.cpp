// The tree view: node structure, layout and scrolling, clicks, drag and drop, caption editing.
#include "ui/lists/treenode.h"
#include "ui/lists/uiscrollbar.h"
#include "ui/lists/uitreeview.h"
#include "ui/lists/uitvbitmapbutton.h"
#include "ui/lists/uitvtextbutton.h"
#include "ui/text/uieditctrl2.h"
#include "uicontroltestsupport.h"
#include "uitestsupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Focus and cursor as the window manager and the mode keep them.
class TreeHost final : public FocusEditHost {
public:
    // Keeps the actions in call order, so a test can read the last one once a drag is over.
    void SetCursorAction(int action) override { cursorActions.push_back(action); }
    std::vector<int> cursorActions;
};

// Nodes come from the heap because they are handed to AddNode; a test deletes one itself only
// where the view refused it. Both drag flags are set, so a refused drop in a test comes from the
// tree's shape and not from the node.
STreeNode* MakeTreeNode(std::intptr_t key, std::string text, STreeNode* parent = nullptr, int kind = 0)
{
    auto* node = new STreeNode();
    node->m_key = key;
    node->m_text = std::move(text);
    node->m_parent = parent;
    node->m_kind = kind;
    node->m_draggable = 1;
    node->m_acceptsDrops = 1;
    return node;
}

// A 200 x 100 view in a recording parent; without bitmaps the expand buttons are 0 x 0, so
// rows are the text buttons' height (14) + the gap (5) = 19, below the starting 20: 5 rows
// per page.
class TreeViewTest : public ::testing::Test {
protected:
    // The view sits at 0, 0 in the recording parent, so view and parent coordinates are the same
    // numbers. What the view reports upwards ends in m_parent.messages, which the tests read
    // through Messages().
    void SetUp() override
    {
        m_parent.Create(400, 300);
        m_view = new UITreeView();
        m_view->CreateWithRoot(200, 100);
        m_view->Move(0, 0);
        m_parent.AddChild(m_view);
    }
    // The caption follows from the key: key 10 gives "node10". A null parent puts the node under
    // the view's root, and the false flag adds it without asking for the front place.
    STreeNode* Add(std::intptr_t key, STreeNode* parent = nullptr, int kind = 0)
    {
        return m_view->AddNode(MakeTreeNode(key, "node" + std::to_string(key), parent, kind), false);
    }
    // Returns copies in the order of arrival, so a list taken earlier does not change when later
    // messages come in.
    std::vector<SControlMsg> Messages(int id) const
    {
        std::vector<SControlMsg> found;
        for (const SControlMsg& msg : m_parent.messages) {
            if (msg.message == id) {
                found.push_back(msg);
            }
        }
        return found;
    }
    // Messages carry node pointers as integers; sending and comparing through the same conversion
    // keeps the two sides equal.
    static std::intptr_t V(const void* p) { return reinterpret_cast<std::intptr_t>(p); }

    // Members are destroyed in reverse order, so the parent goes first, while the focus host and
    // the fake text backend still exist.
    TreeHost m_host;
    FakeTextScope m_text;
    MsgRecorderWindow m_parent;
    UITreeView* m_view = nullptr;
};

// Key and kind together identify a child among its siblings: a second key 10 of kind 0 under the
// same parent is refused, while key 10 of kind 3 is accepted and found separately.
TEST_F(TreeViewTest, DuplicatesAreRefusedAndExpandButtonsComeWithTheFirstChild)
{
    STreeNode* top = Add(1);
    EXPECT_NE(top->m_expandedButton, nullptr) << "top-level nodes have them at once";
    EXPECT_EQ(top->m_parent, m_view->GetRoot());
    STreeNode* child = Add(10, top);
    // Below the top level a node without children has no expand button yet; adding grandChild is
    // what creates it.
    EXPECT_EQ(child->m_expandedButton, nullptr);
    STreeNode* grandChild = Add(20, child);
    EXPECT_NE(child->m_expandedButton, nullptr);
    EXPECT_EQ(grandChild->m_parent, child);

    STreeNode* twin = MakeTreeNode(10, "twin", top);
    // AddNode hands back the node it was given even when it refuses it, so the return value does
    // not tell. The missing text button does.
    EXPECT_EQ(m_view->AddNode(twin, false), twin);
    EXPECT_EQ(twin->m_textButton, nullptr) << "refused";
    EXPECT_EQ(top->m_children.size(), 1u);
    // The refused node never entered the tree, so the test still owns it.
    delete twin;

    STreeNode* otherKind = Add(10, top, 3);
    EXPECT_NE(otherKind->m_textButton, nullptr);
    EXPECT_EQ(m_view->FindChild(top, 10, 3), otherKind);
    EXPECT_EQ(m_view->FindChild(top, 10, 0), child);
    EXPECT_EQ(m_view->FindChild(nullptr, 1, 0), top);
    EXPECT_EQ(m_view->FindChild(top, 99, 0), nullptr);

    // With the flag set the node goes before its siblings, ahead of the children added earlier.
    STreeNode* front = m_view->AddNode(MakeTreeNode(11, "front", top), true);
    EXPECT_EQ(top->m_children.front(), front);
}

TEST_F(TreeViewTest, CollapsingDropsRowsHidesTheBarAndResetsTheFirstRow)
{
    STreeNode* top = Add(1);
    // State 1 is expanded, so the eight children count as rows too: 1 + 8 = 9.
    top->m_state = 1;
    for (int i = 0; i < 8; ++i) {
        Add(100 + i, top);
    }
    m_view->OnDraw();
    EXPECT_EQ(m_view->GetRowCounter(), 9);
    EXPECT_TRUE(m_view->IsScrollBarShown());
    // The range is the number of possible scroll steps, not of rows: with 5 rows per page, 9 - 5 =
    // 4.
    EXPECT_EQ(m_view->GetScrollBar()->GetRange(), 9 - m_view->GetRowsPerPage());

    // Message 7 from the bar asks for a move by value1 rows, and the answer is the number of rows
    // really moved.
    EXPECT_EQ(m_view->SendMsg(m_view->GetScrollBar(), 7, 2, 0, 0, 0), 2);
    m_view->OnDraw();
    EXPECT_EQ(m_view->GetFirstRow(), 2);

    // Message 98 from the node's own caption button folds the expanded node: m_state goes from 1
    // to 0.
    m_view->SendMsg(top->m_textButton, 98, V(top), 0, 0, 0);
    EXPECT_EQ(top->m_state, 0);
    // Rows are counted again while drawing, so the checks follow it. One row is left, which fits
    // the page: the bar goes away and the first row returns from 2 to 0.
    m_view->OnDraw();
    EXPECT_FALSE(m_view->IsScrollBarShown());
    EXPECT_EQ(m_view->GetFirstRow(), 0);
    // An x of -100 is where buttons without a shown row are parked, outside the view.
    EXPECT_EQ(top->m_children.front()->m_textButton->GetX(), -100) << "collapsed children are not placed";
}

TEST_F(TreeViewTest, ScrollingStopsAtTheLastPageAndAnswersTheRowsMoved)
{
    for (int i = 0; i < 9; ++i) {
        Add(i);
    }
    m_view->OnDraw();
    // The highest allowed first row: 9 rows less 5 on a page gives 4, and the last page is then
    // full.
    const int lastFirst = m_view->GetRowCounter() - m_view->GetRowsPerPage();
    ASSERT_GT(lastFirst, 1);
    m_view->SendMsg(m_view->GetScrollBar(), 7, lastFirst - 1, 0, 0, 0);
    // From row 3 a request for 3 rows has room for one, so the answer is 1 and the first row stops
    // at 4.
    EXPECT_EQ(m_view->SendMsg(m_view->GetScrollBar(), 7, 3, 0, 0, 0), 1);
    EXPECT_EQ(m_view->GetFirstRow(), lastFirst);
    EXPECT_EQ(m_view->GetScrollBar()->GetPos(), lastFirst);
    // The same limit holds upwards: a request for -100 from row 4 answers -4 and ends at row 0.
    EXPECT_EQ(m_view->SendMsg(m_view->GetScrollBar(), 7, -100, 0, 0, 0), -lastFirst);
    // One wheel notch of -120 scrolls three rows down, here from 0 to 3.
    m_view->OnWheel(-120);
    EXPECT_EQ(m_view->GetFirstRow(), 3);
    // Scrolling changes the first row; the buttons are checked at their new places after a
    // drawing. Node 2 now lies above the first row and is parked at -100.
    m_view->OnDraw();
    // The first shown row is node 3, at the top.
    EXPECT_EQ(m_view->FindChild(nullptr, 3, 0)->m_textButton->GetY(), 2);
    EXPECT_EQ(m_view->FindChild(nullptr, 2, 0)->m_textButton->GetX(), -100);
}

TEST_F(TreeViewTest, CaptionsStopShortOfTheShownScrollBar)
{
    // Sixty characters are wider than the view, so the view's edge and the bar decide the button's
    // width, not the text.
    STreeNode* wide = m_view->AddNode(MakeTreeNode(0, std::string(60, 'w')), false);
    for (int i = 1; i < 9; ++i) {
        Add(i);
    }
    m_view->OnDraw();
    ASSERT_TRUE(m_view->IsScrollBarShown());
    m_view->OnDraw(); // laid out with the bar the first drawing counted rows for
    EXPECT_EQ(m_view->GetScrollBar()->GetX(), 190);
    // The caption starts behind the 0-pixel expand button and the gap of 3; it leaves 2 pixels
    // and the bar's 13.
    EXPECT_EQ(wide->m_textButton->GetX(), 3);
    // That leaves 182 pixels for the caption.
    EXPECT_EQ(wide->m_textButton->GetWidth(), 200 - 3 - 2 - 13);
}

TEST_F(TreeViewTest, ClicksAreReportedInTheViewsCoordinates)
{
    STreeNode* node = Add(1);
    m_view->OnDraw();
    UITVTextButton* button = node->m_textButton;
    // The handlers take coordinates relative to the button, which the view has to translate before
    // it reports them.
    button->OnRBtnDown(3, 4);
    button->OnRBtnUp(3, 4);
    const std::vector<SControlMsg> right = Messages(99);
    // Press and release of the right button each report message 99, hence two entries for one
    // click.
    ASSERT_EQ(right.size(), 2u);
    EXPECT_EQ(right[0].value1, V(node));
    EXPECT_EQ(right[0].value2, button->GetX() + 3);
    // Only x follows the mouse. The reported y is the middle of the button, 7 below its top at a
    // height of 14, whatever y was pressed (here 4).
    EXPECT_EQ(right[0].value3, button->GetY() + button->GetHeight() / 2);
    EXPECT_EQ(m_view->GetSelected(), node);

    button->OnLBtnDblClk(1, 1);
    EXPECT_EQ(Messages(97).size(), 1u);
    button->OnLBtnDown(1, 1);
    button->OnLBtnUp(1, 1);
    EXPECT_EQ(Messages(98).size(), 1u);
    // Pressing and releasing over the same button is a click, so no drop message 109 goes out.
    EXPECT_EQ(Messages(109).size(), 0u);
}

// The tree is a with child a1 and grandchild a11, and b beside a. Dropping a1 on a11 would put a
// node below itself, and a is its parent already.
TEST_F(TreeViewTest, ADropOntoItselfItsParentOrItsSubtreeChangesNothing)
{
    STreeNode* a = Add(1);
    STreeNode* b = Add(2);
    STreeNode* a1 = Add(10, a);
    STreeNode* a11 = Add(100, a1);
    // Pressed on a1, released over the target's button (on a1 itself that is a click).
    for (STreeNode* target : { a1, a, a11 }) {
        // One drag by mouse: the press picks the dragged node, the move over another button names
        // the target and the release there drops.
        a1->m_textButton->OnLBtnDown(1, 1);
        target->m_textButton->OnMouseMove(1, 1);
        target->m_textButton->OnLBtnUp(1, 1);
        EXPECT_EQ(a1->m_parent, a);
        EXPECT_EQ(a->m_children.front(), a1);
        EXPECT_TRUE(Messages(109).empty());
    }
    // Pressed once more so that a1 is the dragged node for the two messages below.
    a1->m_textButton->OnLBtnDown(1, 1);
    // A valid drop moves the subtree with its controls.
    m_view->SendMsg(b->m_textButton, 108, V(b), 0, 0, 0);
    EXPECT_EQ(m_view->GetDropTarget(), b);
    // Message 108 marked b as the target; 109 drops the dragged node on it. The subtree moves as a
    // whole, so a11 keeps a1 as its parent.
    m_view->SendMsg(b->m_textButton, 109, V(b), 0, 0, 0);
    EXPECT_EQ(a1->m_parent, b);
    EXPECT_EQ(b->m_children.front(), a1);
    EXPECT_TRUE(a->m_children.empty());
    EXPECT_EQ(a11->m_parent, a1);
    const std::vector<SControlMsg> moved = Messages(109);
    ASSERT_EQ(moved.size(), 1u);
    // The report to the parent window carries the moved node, its new parent and its old parent,
    // in this order.
    EXPECT_EQ(moved[0].value1, V(a1));
    EXPECT_EQ(moved[0].value2, V(b));
    EXPECT_EQ(moved[0].value3, V(a));
    // The view must let go of the dragged node after the drop, or the next release would still act
    // on it.
    EXPECT_EQ(m_view->GetDragged(), nullptr);
    EXPECT_EQ(m_host.cursorActions.back(), 2);
}

TEST_F(TreeViewTest, TheDropTargetAndItsExpandedDescendantsDrawInTheHighlight)
{
    STreeNode* a = Add(1);
    STreeNode* b = Add(2);
    // b is expanded so that b1 has a row of its own and can show the highlight.
    b->m_state = 1;
    STreeNode* b1 = Add(20, b);
    m_view->SetDropHighlightColor(0x0000FF);
    // Message 107 is the press on a, which selects it and starts the drag; 108 then names b as the
    // target.
    m_view->SendMsg(a->m_textButton, 107, V(a), 0, 0, 0);
    m_view->SendMsg(b->m_textButton, 108, V(b), 0, 0, 0);
    m_view->OnMouseMove(5, 5);
    m_view->OnDraw();
    EXPECT_TRUE(b->m_textButton->IsHighlighted());
    EXPECT_TRUE(b1->m_textButton->IsHighlighted());
    // The colour is set once on the view and reaches the buttons from there.
    EXPECT_EQ(b1->m_textButton->GetHighlightColor(), 0x0000FFu);
    EXPECT_FALSE(a->m_textButton->IsHighlighted());
    EXPECT_TRUE(a->m_textButton->HasBox()) << "the pressed node is selected";
}

TEST_F(TreeViewTest, EndingAnEditKeepsOrTakesTheText)
{
    STreeNode* node = Add(1);
    // Message 110 with value2 0 starts an edit of the node in value1. Value3 is the wanted text
    // length, and 1000 is cut to kMaxEditLength.
    m_view->SendMsg(nullptr, 110, V(node), 0, 1000, 0);
    EXPECT_EQ(m_view->GetEdited(), node);
    EXPECT_EQ(m_view->GetEdit()->GetMaxLength(), UITreeView::kMaxEditLength);
    EXPECT_EQ(m_host.focus, m_view->GetEdit());
    m_view->OnDraw();
    // While editing, the edit control takes the row and the caption button is parked at -100.
    EXPECT_NE(m_view->GetEdit()->GetX(), -100);
    EXPECT_EQ(node->m_textButton->GetX(), -100);

    m_view->GetEdit()->SetText("renamed");
    // Message 0 from the edit does not rename the node. The view asks its parent with 110 and
    // value2 8, and the text waits for the answer.
    m_view->SendMsg(m_view->GetEdit(), 0, 0, 0, 0, 0);
    const std::vector<SControlMsg> asked = Messages(110);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].value2, 8);

    // Value2 2 ends the edit and value3 decides: 0 drops the typed text and keeps "node1", 1
    // further down takes it into both node and button.
    m_view->SendMsg(nullptr, 110, V(node), 2, 0, 0);
    EXPECT_EQ(node->m_text, "node1");
    EXPECT_EQ(m_view->GetEdit()->GetX(), -100);
    EXPECT_EQ(m_view->GetEdited(), nullptr);

    // A negative length is raised to 0.
    m_view->SendMsg(nullptr, 110, V(node), 0, -5, 0);
    EXPECT_EQ(m_view->GetEdit()->GetMaxLength(), 0);
    // Started again with room for 20 characters, since a limit of 0 would be no use for typing
    // "renamed".
    m_view->SendMsg(nullptr, 110, V(node), 0, 20, 0);
    m_view->GetEdit()->SetText("renamed");
    m_view->SendMsg(nullptr, 110, V(node), 2, 1, 0);
    EXPECT_EQ(node->m_text, "renamed");
    EXPECT_EQ(node->m_textButton->GetCaption(), "renamed");
}

TEST_F(TreeViewTest, RemovedNodesTakeTheirControlsAlong)
{
    // The child controls the view holds without any node. The count must come back to this number,
    // so a control left behind in each round would show up as a thousand extra.
    const std::size_t bare = m_view->Children().size();
    for (int round = 0; round < 1000; ++round) {
        STreeNode* top = Add(1);
        Add(2, top);
        // Selects the child and then removes its parent, so the selection has to be cleared for a
        // node deeper in the removed subtree too.
        m_view->SendMsg(nullptr, 107, V(top->m_children.front()), 0, 0, 0);
        EXPECT_TRUE(m_view->RemoveChild(nullptr, 1, false));
        EXPECT_EQ(m_view->GetSelected(), nullptr);
        m_view->OnProcess();
    }
    EXPECT_EQ(m_view->Children().size(), bare);
    EXPECT_FALSE(m_view->RemoveChild(nullptr, 1, false));

    STreeNode* top = Add(1);
    STreeNode* child = Add(2, top);
    EXPECT_TRUE(m_view->RemoveNode(child, false));
    EXPECT_EQ(top->m_expandedButton, nullptr) << "a parent left without children loses its buttons";
    // Clear empties the tree but keeps the root node itself, with its text.
    m_view->Clear();
    m_view->OnDraw();
    EXPECT_EQ(m_view->Children().size(), bare);
    EXPECT_TRUE(m_view->GetRoot()->m_children.empty());
    EXPECT_EQ(m_view->GetRoot()->m_text, "Root");
}

TEST_F(TreeViewTest, ANodeRemovedFromItsOwnButtonsReportOutlivesTheCall)
{
    STreeNode* node = Add(1);
    // The parent removes the node while the node's own button is still inside OnLBtnUp. The button
    // must stay alive until that call returns, or it would go on running in freed memory.
    m_parent.onMessage = [this](UIWindow*, int message) {
        if (message == 98) {
            m_view->RemoveChild(nullptr, 1, false);
        }
    };
    // The pointer is taken before the click because the node it is read from is gone afterwards.
    UITVTextButton* button = node->m_textButton;
    button->OnLBtnDown(1, 1);
    button->OnLBtnUp(1, 1);
    m_parent.onMessage = nullptr;
    EXPECT_TRUE(m_view->GetRoot()->m_children.empty());
    // Drawing after the removal must not reach the node or its controls again.
    m_view->OnDraw();
}

} // namespace
