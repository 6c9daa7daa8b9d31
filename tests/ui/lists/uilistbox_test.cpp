// List boxes: scrolling and selection messages, the row families' drawing and reports, the
// item-link message, the navigation and server lists, and the small helpers.
#include "gamedata/iteminfo.h"
#include "state/clientstate.h"
#include "ui/controls/uicolortransballoontext.h"
#include "ui/controls/uicontrolhooks.h"
#include "ui/controls/uicontrolsupport.h"
#include "ui/lists/uilistbox.h"
#include "ui/lists/uilistboxex.h"
#include "ui/lists/uilistboxid.h"
#include "ui/lists/uilistboxnavi.h"
#include "ui/lists/uilistboxtitle.h"
#include "ui/lists/uiscrollbar.h"
#include "ui/lists/uiserverlistbox.h"
#include "ui/text/tagmgr.h"
#include "uitestsupport.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

// Keeps four of the six SendMsg arguments. The defaulted comparison lets a test check a whole
// vector of messages in one EXPECT_EQ, sender included.
struct SListMsg {
    UIWindow* sender = nullptr;
    int message = 0;
    std::intptr_t value1 = 0;
    std::intptr_t value2 = 0;
    bool operator==(const SListMsg&) const = default;
};

// A window that records the messages it receives.
class ListRecordingWindow : public UIWindow {
public:
    // Answers 0 to every message, so a sender that looks at the result learns nothing from this
    // window. The last two values are dropped; a test that needs them has to override this method.
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2, std::intptr_t,
        std::intptr_t) override
    {
        received.push_back({ sender, message, value1, value2 });
        return 0;
    }
    std::vector<SListMsg> received;
};

// The item information window's part in a link click: it records the item and applies the
// comparison rule with the flag in the fourth value.
class ListItemInfoStandIn : public ListRecordingWindow {
public:
    // For message 24 the first value is a pointer in integer form and is dereferenced at once, so
    // it must point to a live SItemInfo. Recording comes first, so the message is in the list even
    // before the comparison window is dealt with.
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override
    {
        ListRecordingWindow::SendMsg(sender, message, value1, value2, value3, value4);
        if (message == 24) {
            ShowItemComparison(*reinterpret_cast<const SItemInfo*>(value1), value4 != 0);
        }
        return 0;
    }
};

// A window manager stand-in: windows by id (recording windows where a test puts them),
// top-level windows it was given, post-deleted ones.
class ListHost : public UIHost {
public:
    // The host registers itself globally, so a test declares it before its windows: locals go in
    // reverse order, and the windows then still find a host while they are destroyed.
    ListHost() { SetUIHost(this); }
    ~ListHost() override
    {
        // Unregistering comes before the owned windows are destroyed, so that their destructors do
        // not reach a host that is itself going away.
        SetUIHost(nullptr);
        for (UIWindow* window : added) {
            UIWindow::Destroy(window);
        }
    }
    UIWindow* MakeWindow(int id) override
    {
        // The id is noted before the lookup, so requests that end in null are counted too. The
        // item link test tells "not asked for" from "could not be made" this way.
        made.push_back(id);
        const auto found = byId.find(id);
        return found != byId.end() ? found->second : nullptr;
    }
    bool DeleteWindow(int id) override
    {
        deleted.push_back(id);
        return false;
    }
    // Takes ownership: a window left in added is destroyed with the host. A test that destroys one
    // earlier must also take it out of the list.
    bool AddWindow(UIWindow* window) override
    {
        added.push_back(window);
        return true;
    }
    UIWindow* FindWindowBySerial(std::uint32_t serial) override
    {
        for (UIWindow* window : added) {
            if (window->GetSerial() == serial) {
                return window;
            }
        }
        return nullptr;
    }
    // Records the request without carrying it out. The window stays alive in added, so tests can
    // still compare its pointer, and it can still be found by its serial.
    void PostDelete(UIWindow* window) override { postDeleted.push_back(window); }

    // Not owned: tests enter the addresses of local windows here, and the destructor leaves them
    // alone.
    std::map<int, UIWindow*> byId;
    std::vector<int> made;
    std::vector<int> deleted;
    std::vector<UIWindow*> added; // owned
    std::vector<UIWindow*> postDeleted;
};

// A list box of the given kind as a child of a recording parent, 100 x 80 (five rows of 16).
template <class Box> class ListFixture {
public:
    // The box joins its parent before it is created, at (10, 20) in the parent. Tests that check
    // the tooltip's place count on these two numbers.
    explicit ListFixture(int width = 100, int height = 80)
    {
        parent.Create(300, 300);
        box = new Box;
        parent.AddChild(box);
        box->Create(10, 20, width, height, 0);
    }

    // Declared first and so destroyed last: the fake text backend outlives the parent and the box.
    FakeTextScope text;
    ListRecordingWindow parent;
    // Not deleted by the fixture; it goes away with the parent.
    Box* box = nullptr;
};

// Appends without clearing, so rows already in the box stay in front. It needs an AddItem that
// takes a text alone; the keyed and coloured boxes are filled by hand instead.
template <class Box> void FillRows(Box& box, int count)
{
    for (int i = 0; i < count; ++i) {
        box.AddItem("row" + std::to_string(i));
    }
}

// Sends with a null sender and passes on the box's answer. For the scrolling messages that is the
// signed distance really moved, which may be less than what was asked for.
std::intptr_t Msg(UIWindow& box, int message, std::intptr_t value = 0)
{
    return box.SendMsg(nullptr, message, value, 0, 0, 0);
}

// The colour each drawn text had.
std::vector<std::uint32_t> DrawnColors()
{
    // Entries follow drawing order, which lets a test match them to rows from the top. The log
    // collects across draws, so clear it just before the OnDraw under test.
    std::vector<std::uint32_t> colors;
    for (const STextCall& call : FakeTextBackend::Log()) {
        colors.push_back(call.color);
    }
    return colors;
}

// Text colours hold red in the low byte, so the code ^FF0000 in a text comes out as 0x0000FF.
constexpr std::uint32_t kListRed = 0x0000FF;

} // namespace

TEST(ListBox, ScrollsByRowsAndPagesWithinItsRange)
{
    ListFixture<UIListBox> list;
    UIListBox& box = *list.box;
    FillRows(box, 10);
    EXPECT_EQ(box.VisibleRows(), 5);
    EXPECT_TRUE(box.IsScrollable());
    EXPECT_EQ(box.GetVerticalBar()->GetRange(), 5);
    EXPECT_EQ(box.GetVerticalBar()->GetTotal(), 10);
    EXPECT_EQ(box.GetVerticalBar()->GetPage(), 5);

    // Ten rows with five visible leave a range of 10 - 5 = 5, so a move by 10 stops at 5 and
    // answers 5.
    EXPECT_EQ(Msg(box, 7, 10), 5);
    EXPECT_EQ(box.GetFirstRow(), 5);
    EXPECT_EQ(box.GetVerticalBar()->GetPos(), 5);
    // A page is one row less than the visible five, so that one row stays in sight: from 5 up to
    // 1, and the next message goes back down to 5.
    EXPECT_EQ(Msg(box, 9), -4);
    EXPECT_EQ(Msg(box, 10), 4);
    EXPECT_EQ(Msg(box, 7, -100), -5);

    // Extra rows lengthen the range without adding items: 10 + 2 - 5 = 7. The test updates the bar
    // itself after setting them.
    box.SetExtraRows(2);
    box.UpdateScrollBar();
    EXPECT_EQ(box.GetVerticalBar()->GetRange(), 7);
    EXPECT_EQ(Msg(box, 7, 100), 7);
    // Three rows and two empty ones are drawn.
    FakeTextBackend::Log().clear();
    box.OnDraw();
    EXPECT_EQ(FakeTextBackend::Log().size(), 3u);

    // The wheel goes three rows per notch, down when turned toward the user.
    box.SendMsg(nullptr, 7, -100, 0, 0, 0);
    box.OnWheel(-120);
    EXPECT_EQ(box.GetFirstRow(), 3);
    box.OnWheel(120);
    EXPECT_EQ(box.GetFirstRow(), 0);
}

TEST(ListBox, AShortListIsNotScrollableButMovesWithoutUpperBound)
{
    ListFixture<UIListBox> list;
    UIListBox& box = *list.box;
    FillRows(box, 4);
    EXPECT_FALSE(box.IsScrollable());
    EXPECT_EQ(box.GetVerticalBar()->GetRange(), 0);
    box.OnWheel(-120);
    EXPECT_EQ(box.GetFirstRow(), 0);
    // The wheel does nothing on a list that fits, while message 7 still moves it, past the bar's
    // range of 0.
    EXPECT_EQ(Msg(box, 7, 3), 3);
    // Answers stay exact for values far outside the row range.
    EXPECT_EQ(Msg(box, 7, std::intptr_t(1) << 40), std::numeric_limits<int>::max() - 3);
}

TEST(ListBox, HorizontalOffsetStaysWithinTheWidestText)
{
    ListFixture<UIListBox> list;
    UIListBox& box = *list.box;
    box.AddItem(std::string(30, 'w')); // 180 pixels on the fixed-advance font
    EXPECT_EQ(box.GetWidestText(), 180);
    // One step is 15 pixels. The next move asks for 1000 and gets 65, because the offset ends at
    // 180 - 100 = 80 and 15 of that is already used.
    EXPECT_EQ(Msg(box, 12), 15);
    EXPECT_EQ(Msg(box, 8, 1000), 65); // 180 - 100 wide
    EXPECT_EQ(box.GetHorizontalBar()->GetPos(), 80);
    EXPECT_EQ(Msg(box, 11), -15);
    EXPECT_EQ(Msg(box, 8, -1000), -65);
}

TEST(ListBox, SelectionMessagesMoveTheViewByOneRowAtMost)
{
    ListFixture<UIListBox> list;
    UIListBox& box = *list.box;
    EXPECT_EQ(box.GetSelected(), 0); // a new box reports row 0
    Msg(box, 19);
    Msg(box, 19);
    EXPECT_EQ(box.GetSelected(), 2); // an empty list does not clamp
    box.ResetContent();
    EXPECT_EQ(box.GetSelected(), -1);

    FillRows(box, 40);
    Msg(box, 40, 30);
    // Row 30 is far below the view, yet the view goes down by a single row, from 0 to 1, and the
    // selected row stays out of sight.
    EXPECT_EQ(box.GetSelected(), 30);
    EXPECT_EQ(box.GetFirstRow(), 1);
    Msg(box, 40, 100);
    EXPECT_EQ(box.GetSelected(), 39);
    Msg(box, 40, -5);
    EXPECT_EQ(box.GetSelected(), 0);
    // Selecting row 39 moved the view down one more, to 2, and selecting row 0 brings it up by
    // one, back to 1.
    EXPECT_EQ(box.GetFirstRow(), 1);
    // The selection is already on row 0 and stays there; the message still brings the view one row
    // closer to it.
    Msg(box, 18);
    EXPECT_EQ(box.GetFirstRow(), 0);
    for (int i = 0; i < 5; ++i) {
        Msg(box, 19);
    }
    EXPECT_EQ(box.GetSelected(), 5);
    // Rows 0 to 4 were visible, so the first four steps leave the view alone and the fifth, onto
    // row 5, moves it by one.
    EXPECT_EQ(box.GetFirstRow(), 1);
    EXPECT_TRUE(list.parent.received.empty()); // none of them tells the parent
}

TEST(ListBox, ClicksSelectAndDoubleClicksReport)
{
    ListFixture<UIListBox> list;
    UIListBox& box = *list.box;
    box.SetId(77);
    FillRows(box, 10);
    Msg(box, 7, 2);
    box.OnLBtnDown(5, 17);
    // 17 / 16 is row 1 of the view, and with the view starting at row 2 that is row 3.
    EXPECT_EQ(box.GetSelected(), 3);
    EXPECT_TRUE(list.parent.received.empty());
    box.OnLBtnDblClk(5, 17);
    // The report is message 6 with the box's id first and the row second. A single click selects
    // without telling the parent.
    EXPECT_EQ(list.parent.received, (std::vector<SListMsg> { { &box, 6, 77, 3 } }));

    // The view starts at row 2 here. Width and height are exclusive bounds: (99, 79) is still
    // inside, on view row 79 / 16 = 4 and so row 6, while x 100 or y 80 is outside.
    const struct {
        int x, y, row;
    } points[] = { { 0, 0, 2 }, { 99, 79, 6 }, { 100, 5, -1 }, { -1, 5, -1 }, { 5, 80, -1 } };
    for (const auto& p : points) {
        EXPECT_EQ(box.ItemFromPoint(p.x, p.y), p.row) << p.x << "," << p.y;
    }
    Msg(box, 7, 10);
    EXPECT_EQ(box.ItemFromPoint(5, 79), 9);
    box.OnLBtnDown(5, 79 - 16); // below the last row deselects
    // The view starts at row 5 by now, and y 63 lies on view row 63 / 16 = 3, which gives row 8.
    EXPECT_EQ(box.GetSelected(), 8);
    box.SetSelectable(false);
    EXPECT_EQ(box.ItemFromPoint(5, 5), -1);
    // RowFromPoint ignores the selectable flag and ItemFromPoint obeys it. A click on such a list
    // clears the selection, and a double click reports nothing.
    EXPECT_EQ(box.RowFromPoint(5, 5), 5);
    box.OnLBtnDown(5, 5);
    EXPECT_EQ(box.GetSelected(), -1);
    list.parent.received.clear();
    box.OnLBtnDblClk(5, 5);
    EXPECT_TRUE(list.parent.received.empty());
}

TEST(ListBox, ResizeKeepsBarsAtTheEdges)
{
    ListFixture<UIListBox> list;
    UIListBox& box = *list.box;
    FillRows(box, 10);
    Msg(box, 7, 3);
    box.Resize(120, 96);
    // Resizing sends this box back to the first row, while its bar below keeps position 3. The
    // UIListBoxEx at the end of this test keeps its first row instead.
    EXPECT_EQ(box.GetFirstRow(), 0);
    // The bars are 13 thick: 120 - 13 = 107 and 96 - 13 = 83. The vertical bar takes the full
    // height, and the horizontal one ends where it begins.
    EXPECT_EQ(box.GetVerticalBar()->GetX(), 107);
    EXPECT_EQ(box.GetVerticalBar()->GetHeight(), 96);
    EXPECT_EQ(box.GetHorizontalBar()->GetY(), 83);
    EXPECT_EQ(box.GetHorizontalBar()->GetWidth(), 107);
    // 96 / 16 makes six visible rows, so ten rows leave a range of 4.
    EXPECT_EQ(box.GetVerticalBar()->GetRange(), 4);
    EXPECT_EQ(box.GetVerticalBar()->GetPos(), 3);

    ListFixture<UIListBoxEx> keyed;
    for (int i = 0; i < 10; ++i) {
        keyed.box->AddItem("r", 0);
    }
    Msg(*keyed.box, 7, 3);
    keyed.box->Resize(120, 96);
    EXPECT_EQ(keyed.box->GetFirstRow(), 3);
}

TEST(ListBox, ColourCodesCarryToLaterRowsExceptInTheColouredFamily)
{
    {
        ListFixture<UIListBox> list;
        list.box->AddItem("^FF0000a");
        list.box->AddItem("b");
        // Neither row shows this colour: the first starts with its own code, and the second
        // carries on with the red that code left behind.
        list.box->SetTextColor(0x123456);
        FakeTextBackend::Log().clear();
        list.box->OnDraw();
        EXPECT_EQ(DrawnColors(), (std::vector<std::uint32_t> { kListRed, kListRed }));
    }
    {
        ListFixture<UIListBoxID> list;
        list.box->AddItem("^FF0000a", 5);
        list.box->AddItem("b", 6);
        FakeTextBackend::Log().clear();
        list.box->OnDraw();
        EXPECT_EQ(DrawnColors(), (std::vector<std::uint32_t> { kListRed, kListRed }));
    }
    {
        ListFixture<UIListBoxEx> list;
        list.box->AddItem("^FF0000a", 0x00FF00);
        list.box->AddItem("b", 0x00FF00);
        FakeTextBackend::Log().clear();
        list.box->OnDraw();
        // Each row here starts from the colour given with AddItem, so the red of the first row
        // ends with it.
        EXPECT_EQ(DrawnColors(), (std::vector<std::uint32_t> { kListRed, 0x00FF00 }));
    }
    {
        ListFixture<UIListBoxNavi> list;
        FillRows(*list.box, 3);
        // With offset 0 the index given to SetItemState is the row itself, so the grey lands on
        // the middle row.
        list.box->SetIndexOffset(0);
        list.box->SetItemState(1, 1);
        FakeTextBackend::Log().clear();
        list.box->OnDraw();
        EXPECT_EQ(DrawnColors(), (std::vector<std::uint32_t> { 0, 0xD2D2D2, 0 }));
    }
}

TEST(ListBox, SurfaceShowsSelectionBackgroundAndKey)
{
    ListFixture<UIListBox> list;
    UIListBox& box = *list.box;
    FillRows(box, 3);
    box.SetBackgroundColor(1, 2, 3);
    box.OnDraw();
    // The mask drops the top byte, so colours are compared without it. Tests on the key colour
    // read the whole value.
    const auto pixel = [&](int x, int y) { return box.Surface()->Pixels()[y * box.GetWidth() + x] & 0xFFFFFF; };
    // Nothing was selected by hand: a new box starts with row 0 selected.
    EXPECT_EQ(pixel(50, 5), 0xCADFFBu); // row 0 is selected
    EXPECT_EQ(pixel(50, 15), 0x010203u); // the selection box leaves the row's last line
    EXPECT_EQ(pixel(50, 40), 0x010203u);

    ListFixture<UIListBox> clear;
    // Creating the box again, now with style 0x101, is what makes it transparent. It has no rows,
    // so its corner pixel shows the key colour and no selection.
    clear.box->Create(0, 0, 50, 40, 0x101);
    EXPECT_TRUE(clear.box->IsTransparent());
    clear.box->OnDraw();
    EXPECT_EQ(clear.box->Surface()->Pixels()[0], 0xFFFF00FFu);
}

TEST(ListBox, KeyedRowsReportIdsAndReadMissingRowsWithoutAddingThem)
{
    ListFixture<UIListBoxID> list;
    UIListBoxID& box = *list.box;
    box.AddItem("first", 501);
    box.AddItem("second", 502);
    box.OnLBtnDown(5, 20);
    box.OnLBtnDblClk(5, 20);
    // The second value is the row's id, 502, where a plain list box would report the row. The
    // first is the box's own id, still the default because none was set.
    EXPECT_EQ(list.parent.received, (std::vector<SListMsg> { { &box, 6, UIWindow::kDefaultId, 502 } }));
    // Asking for a row that does not exist answers -1 and must not create it, which the count
    // after it checks.
    EXPECT_EQ(box.GetItemId(7), -1);
    EXPECT_EQ(box.GetItemCount(), 2);

    // Message 19 can select past the end; a double click then reports -1 and adds no row.
    Msg(box, 19);
    Msg(box, 19);
    EXPECT_EQ(box.GetSelected(), 1); // clamped: the list is not empty
    box.ResetContent();
    Msg(box, 19);
    Msg(box, 19);
    list.parent.received.clear();
    box.OnLBtnDblClk(0, 0);
    // at() throws if no report came, so a missing message fails this test cleanly instead of
    // reading past the vector.
    EXPECT_EQ(list.parent.received.at(0).value2, -1);
    // Drawing with the selection past the end must not add a row either.
    box.OnDraw();
    EXPECT_EQ(box.GetItemCount(), 0);
}

TEST(ListBox, KeyedResetLeavesTheBarAndScrollingRedrawsTheTopWindow)
{
    ListFixture<UIListBoxEx> list;
    for (int i = 0; i < 10; ++i) {
        list.box->AddItem("r", 0);
    }
    list.box->ResetContent();
    EXPECT_EQ(list.box->GetSelected(), -1);
    // Code that empties this box and does not refill it has to update the bar itself if the range
    // matters.
    EXPECT_EQ(list.box->GetVerticalBar()->GetRange(), 5); // not updated by the reset
    for (int i = 0; i < 10; ++i) {
        list.box->AddItem("r", 0);
    }
    // Composing clears the dirty flag, so the dirtiness seen after the scroll comes from the
    // scroll alone.
    ComposeTopLevel(list.parent);
    EXPECT_FALSE(list.parent.IsDirty());
    Msg(*list.box, 7, 1);
    EXPECT_TRUE(list.parent.IsDirty());
}

TEST(ListBox, TitleRowsMarkNewTitlesUnlessSelected)
{
    ListFixture<UIListBoxTitle> list;
    UIListBoxTitle& box = *list.box;
    EXPECT_EQ(box.GetRowHeight(), 15);
    box.AddItem("old", 1);
    box.AddItem("new", 2);
    box.AddItem("new too", 3);
    g_clientState.AddNewTitleId(2);
    g_clientState.AddNewTitleId(3);
    // A title already marked as new is not entered twice, so the list holds 2 and 3.
    g_clientState.AddNewTitleId(2);
    EXPECT_EQ(g_clientState.m_newTitleIds.size(), 2u);
    // Selects the row of title 3, which is also new, to show that the selection colour wins over
    // the mark.
    Msg(box, 40, 2);
    box.OnDraw();
    // Rows are 15 high here, so y 5, 20 and 35 fall into rows 0, 1 and 2.
    const auto pixel = [&](int y) { return box.Surface()->Pixels()[y * box.GetWidth() + 50] & 0xFFFFFF; };
    EXPECT_EQ(pixel(5), 0xFFFFFFu);
    EXPECT_EQ(pixel(20), 0xFAC092u);
    EXPECT_EQ(pixel(35), 0xCADFFBu);
    // The client state is global; ids left in it would colour title rows in later tests.
    g_clientState.m_newTitleIds.clear();
}

TEST(ListBox, CentredTextsStandHalfTheSpareHeightBelowTheirRowsTop)
{
    // Texts are 12 high: the half of what is left over is added to the row's top and then cut,
    // so a row lower than its text rounds each row towards its top alike.
    const std::pair<int, std::vector<int>> cases[] = { { 20, { 4, 24, 44 } }, { 9, { -1, 7, 16 } } };
    // For height 20 the spare half is (20 - 12) / 2 = 4. For height 9 it is -1.5, giving -1.5, 7.5
    // and 16.5, cut to -1, 7 and 16. Cutting the half to -1 before adding it would give 8 and 17
    // for the later rows.
    for (const auto& [rowHeight, tops] : cases) {
        ListFixture<UIListBox> list;
        UIListBox& box = *list.box;
        box.SetRowHeight(rowHeight);
        box.SetCentredText(true);
        FillRows(box, 3);
        FakeTextBackend::Log().clear();
        box.OnDraw();
        std::vector<int> drawn;
        for (const STextCall& call : FakeTextBackend::Log()) {
            drawn.push_back(call.y);
        }
        EXPECT_EQ(drawn, tops) << rowHeight;
    }
}

TEST(ListBox, NavigationListReportsAtOnceExceptDuringPlayback)
{
    ListFixture<UIListBoxNavi> list;
    UIListBoxNavi& box = *list.box;
    FillRows(box, 3);
    box.OnLBtnDown(5, 20);
    // One press is enough for the report here, with the clicked row, 20 / 16 = 1, as the second
    // value.
    EXPECT_EQ(list.parent.received, (std::vector<SListMsg> { { &box, 6, UIWindow::kDefaultId, 1 } }));
    // y 70 is view row 4, past the three rows: the selection is cleared and the parent hears
    // nothing more.
    box.OnLBtnDown(5, 70);
    EXPECT_EQ(box.GetSelected(), -1);
    EXPECT_EQ(list.parent.received.size(), 1u);

    // The flag the replay manager sets while any replay plays, started from the command line
    // or chosen in the replay list.
    SetReplayPlaying(true);
    box.OnLBtnDown(5, 5);
    // Set back before the checks, since the flag is global. The click during playback neither
    // selected a row nor reported one.
    SetReplayPlaying(false);
    EXPECT_EQ(box.GetSelected(), -1);
    EXPECT_EQ(list.parent.received.size(), 1u);

    // The owner numbers rows from 1; an index at the count is outside.
    box.SetIndexOffset(-1);
    box.SetItemState(3, 1);
    box.SetItemState(4, 1);
    box.SetItemState(0, 1);
    EXPECT_EQ(box.GetItemState(2), 1);
    EXPECT_EQ(box.GetItemState(0), 0);
    box.ClearItemStates();
    EXPECT_EQ(box.GetItemState(2), 0);
    // Any value but -1 serves here, so that the reset can be seen to restore the offset.
    box.SetIndexOffset(5);
    box.ResetContent();
    EXPECT_EQ(box.GetIndexOffset(), -1);
    // Index 1 would be row 0, but the list is empty, so nothing is stored.
    box.SetItemState(1, 1);
    EXPECT_EQ(box.GetItemState(0), 0);
}

TEST(ListBox, ItemLinkClickShowsTheItemAndTheWornOne)
{
    ListHost host;
    ListItemInfoStandIn info;
    ListRecordingWindow comparison;
    host.byId[12] = &info;
    ListFixture<UIListBox> list;
    SItemInfo linked;
    // Matches the wear location of the worn item below; the comparison finds what to show through
    // this pair.
    linked.m_location = 2;
    SItemInfo worn;
    worn.m_wearLocation = 2;
    worn.SetItemId(1202);
    g_clientState.EquipItem(worn);

    const auto click = [&](std::intptr_t item, std::intptr_t flag) {
        // Message 98 takes the item's address as its third value and the flag that suppresses the
        // comparison as its fourth. A null item opens no window.
        return list.box->SendMsg(nullptr, 98, 1, 0, item, flag);
    };
    EXPECT_EQ(click(0, 0), 0);
    EXPECT_TRUE(host.made.empty());

    click(reinterpret_cast<std::intptr_t>(&linked), 0); // comparison option off
    ASSERT_EQ(info.received.size(), 1u);
    EXPECT_EQ(info.received[0].message, 24);
    EXPECT_EQ(info.received[0].value1, reinterpret_cast<std::intptr_t>(&linked));
    EXPECT_EQ(host.made, (std::vector<int> { 12 }));

    g_clientState.m_bItemCompare = 1;
    click(reinterpret_cast<std::intptr_t>(&linked), 1); // the caller leaves the comparison out
    // The second click asks for window 12 again and not for 234: the flag is checked before a
    // comparison window is requested.
    EXPECT_EQ(host.made, (std::vector<int> { 12, 12 }));
    click(reinterpret_cast<std::intptr_t>(&linked), 0); // no comparison window can be made
    // Every show that brings no comparison deletes the comparison window: option off, left
    // out, not made.
    EXPECT_EQ(host.deleted, (std::vector<int> { 234, 234, 234 }));
    host.byId[234] = &comparison;
    click(reinterpret_cast<std::intptr_t>(&linked), 0);
    ASSERT_EQ(comparison.received.size(), 1u);
    EXPECT_EQ(comparison.received[0].message, 24);
    // The comparison window gets the worn item, id 1202, and not the one that was clicked.
    EXPECT_EQ(reinterpret_cast<const SItemInfo*>(comparison.received[0].value1)->ItemIdNumber(), 1202);
    EXPECT_EQ(comparison.received[0].value2, 1);

    // Both settings live in the global client state, and the first click of this test itself
    // relies on the option being off.
    g_clientState.m_bItemCompare = 0;
    g_clientState.ClearEquipSlots();
}

TEST(ListBox, ServerListTooltipsBelongToTheWindowManager)
{
    ListHost host;
    {
        ListFixture<UIServerListBox> list;
        UIServerListBox& box = *list.box;
        FillRows(box, 3);
        box.OnMouseHover(5, 5);
        EXPECT_TRUE(host.added.empty()); // no tooltip texts
        // The texts go by row: row 0 has one, row 1 an empty one, and row 2 none at all.
        box.Tooltips() = { "first", "" };
        box.OnMouseHover(5, 5);
        ASSERT_EQ(host.added.size(), 1u);
        EXPECT_EQ(box.GetShownTooltip(), host.added[0]);
        const auto* balloon = dynamic_cast<const UIColorTransBalloonText*>(host.added[0]);
        ASSERT_NE(balloon, nullptr);
        EXPECT_EQ(balloon->GetLines(), (std::vector<std::string> { "first" }));
        // Counted from the box's corner at (10, 20): 80 to the right, and 6 above the mouse's
        // height.
        EXPECT_EQ(host.added[0]->GetX(), 10 + 80);
        EXPECT_EQ(host.added[0]->GetY(), 20 + 5 - 6);
        box.OnMouseHover(5, 6);
        // The mouse is still on row 0, yet each hover that finds a text makes a new balloon and
        // has the old one deleted.
        ASSERT_EQ(host.added.size(), 2u);
        EXPECT_EQ(host.postDeleted, (std::vector<UIWindow*> { host.added[0] }));
        box.OnMouseHover(5, 20); // a row without a text
        EXPECT_EQ(host.postDeleted.size(), 2u);
        EXPECT_EQ(box.GetShownTooltip(), nullptr);

        box.OnMouseHover(5, 5);
        // The manager deleted the balloon on its own: the list forgets it without touching it.
        UIWindow::Destroy(host.added.back());
        // The destroyed window must leave the list as well. FindWindowBySerial would otherwise
        // read it after its end, and the host's destructor would destroy it a second time.
        host.added.pop_back();
        EXPECT_EQ(box.GetShownTooltip(), nullptr);
        box.OnMouseHover(5, 5);
        // Leaves the list empty, so that the check after this block sees just what the box's own
        // end posts. The block closes before the host goes, because the box needs it then.
        host.postDeleted.clear();
    }
    // Going away, the list has its balloon deleted.
    EXPECT_EQ(host.postDeleted, (std::vector<UIWindow*> { host.added.back() }));
}

TEST(ListBox, TextsCopiedOutWithTheirZeros)
{
    ListFixture<UIListBox> list;
    UIListBox& box = *list.box;
    box.AddItem("ab");
    box.AddItem("");
    box.AddItem("cde");
    // Counts the characters without the closing zeros: 2 + 0 + 3.
    EXPECT_EQ(box.GetItemTextsLength(), 5u);
    // Five bytes of the joined texts are copied, zeros included, so the last text is cut after its
    // first letter. The explicit length keeps std::string from stopping at the first zero.
    EXPECT_EQ(box.CopyItemTexts(), std::string("ab\0\0c", 5)) << "0 stands for the texts' length";
    EXPECT_EQ(box.CopyItemTexts(3), std::string("ab\0", 3));
    // A limit beyond the end gives the whole block: 3 + 1 + 4 = 8 bytes.
    EXPECT_EQ(box.CopyItemTexts(99), std::string("ab\0\0cde\0", 8));
    EXPECT_EQ(box.GetLineCount(), 3);

    FillRows(box, 10);
    box.SetScrollPos(99);
    // The three rows from above are still there, so 13 rows with five visible give a range of 8.
    EXPECT_EQ(box.GetVerticalBar()->GetPos(), 8); // the update lowers it to the range
}

TEST(ListBox, OtherNamesForwardToTheCanonicalOperations)
{
    ListFixture<UIListBox> list;
    FillRows(*list.box, 2);
    EXPECT_EQ(list.box->GetLineCount(), 2);
    EXPECT_EQ(list.box->ConvertItemLinks("a<ITEML>b"), "a<ITEML>b");
    // Compares the two names with each other, not with a fixed text, so a change in both at once
    // would go unnoticed here.
    EXPECT_EQ(CTagMgr::StripNoReplyMarker("<NR>x"), CTagMgr::StripNoReplyTag("<NR>x"));
    std::vector<std::string> lines;
    WrapTextKeepingLinks("aaa bbb", lines, 4, false);
    // The blank at the break stays at the end of the first line and counts towards its four
    // characters.
    EXPECT_EQ(lines, (std::vector<std::string> { "aaa ", "bbb" }));
}
