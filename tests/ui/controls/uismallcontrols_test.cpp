// The small controls: table grids, the image menu, the time control and the textured image
// window.
#include "3dlib/dcbitmap.h"
#include "3dlib/dcpixels.h"
#include "ui/controls/uiimgmenu.h"
#include "ui/controls/uirpimagewnd.h"
#include "ui/controls/uishowandedittimectrl.h"
#include "ui/lists/tablebox.h"
#include "ui/lists/uitablebox.h"
#include "ui/text/uieditctrlvarid.h"
#include "uicontroltestsupport.h"
#include "uitestsupport.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace {

TEST(TableBox, AGridSplitsTheContainerIntoWhiteCellsWithAMargin)
{
    UITableBox table;
    table.Create(100, 60);
    // Whole-number division sets the cell size: 100 / 3 = 33 and 60 / 2 = 30. The pixel left over
    // at the right edge belongs to no cell.
    table.MakeTableBoxGrid(3, 2);
    ASSERT_EQ(table.Children().size(), 6u);
    for (std::size_t i = 0; i < 6; ++i) {
        const auto* cell = dynamic_cast<const TableBox*>(table.Children()[i]);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->GetWidth(), 33);
        EXPECT_EQ(cell->GetHeight(), 30);
        // The cells are stored row by row: child 4 is in column 1 of row 1, at (33, 30).
        EXPECT_EQ(cell->GetX(), int(i % 3) * 33);
        EXPECT_EQ(cell->GetY(), int(i / 3) * 30);
    }

    auto* cell = dynamic_cast<TableBox*>(table.Children()[0]);
    // A marker colour fills the surface first, so pixels that OnDraw leaves alone can be
    // recognised afterwards.
    cell->Surface()->Clear(nullptr, 0x123456);
    cell->OnDraw();
    // The four points are both ends of the white area and the corners outside it: in a 33 x 30
    // cell white reaches from (1, 1) to (31, 28), and a one-pixel margin keeps the marker colour.
    EXPECT_EQ(cell->Surface()->At(1, 1), GdiColorToPixel(0xFFFFFF));
    EXPECT_EQ(cell->Surface()->At(31, 28), GdiColorToPixel(0xFFFFFF));
    EXPECT_EQ(cell->Surface()->At(0, 0), GdiColorToPixel(0x123456));
    EXPECT_EQ(cell->Surface()->At(32, 29), GdiColorToPixel(0x123456));

    // A count of 0 or less is ignored as a whole: no cells are added and the six existing ones
    // stay.
    table.MakeTableBoxGrid(0, 2);
    table.MakeTableBoxGrid(2, -1);
    EXPECT_EQ(table.Children().size(), 6u);
}

TEST(TableBox, ACellOfOnePixelFillsNothing)
{
    TableBox cell;
    cell.Create(1, 1);
    cell.Surface()->Clear(nullptr, 0x123456);
    // The margin on both sides leaves no inside, and the fill must not spill over the only pixel
    // there is.
    cell.OnDraw();
    EXPECT_EQ(cell.Surface()->At(0, 0), GdiColorToPixel(0x123456));
}

// A window manager that knows windows by id and records the deletions it is asked for.
class ImgMenuHost final : public UIHost {
public:
    // Registered for the lifetime of the object and cleared in the destructor, so later tests do
    // not reach a dead host.
    ImgMenuHost() { SetUIHost(this); }
    ~ImgMenuHost() override { SetUIHost(nullptr); }
    UIWindow* GetWindow(int id) override
    {
        const auto found = windows.find(id);
        return found != windows.end() ? found->second : nullptr;
    }
    bool DeleteWindow(int id) override
    {
        // The request is only recorded and reported as done; no window is removed.
        deleted.push_back(id);
        return true;
    }
    void SetCursorAction(int action) override { cursorActions.push_back(action); }

    std::map<int, UIWindow*> windows;
    std::vector<int> deleted;
    std::vector<int> cursorActions;
};

TEST(ImgMenu, ItemsAreFoundInsideTheFrameOnly)
{
    UIImgMenu menu;
    menu.Create(100, 20, true, 4, "menu");
    // The window is 3 pixels larger each way than the size passed in, but points are matched
    // against that size, so x 100 already misses.
    EXPECT_EQ(menu.GetWidth(), 103);
    EXPECT_EQ(menu.GetHeight(), 23);
    // Four items share 100 pixels, 25 each: 99 / 25 = 3 and 25 / 25 = 1. Points count from 1 up to
    // one less than the size, so x 0, x 100, y 0 and y 20 hit nothing.
    const struct {
        int x, y, item;
    } cases[]
        = { { 99, 5, 3 }, { 1, 5, 0 }, { 25, 5, 1 }, { 0, 5, -1 }, { 100, 5, -1 }, { 50, 0, -1 }, { 50, 20, -1 } };
    for (const auto& c : cases) {
        EXPECT_EQ(menu.ItemFromPoint(c.x, c.y), c.item) << c.x << "," << c.y;
    }

    UIImgMenu stacked;
    stacked.Create(20, 90, false, 3, "menu");
    // Stacked items divide the height instead: 90 / 3 = 30 pixels each, so y 61 is in item 2 and y
    // 29 in item 0.
    EXPECT_EQ(stacked.ItemFromPoint(5, 61), 2);
    EXPECT_EQ(stacked.ItemFromPoint(5, 29), 0);

    // No items, or more items than pixels: nothing is under any point.
    UIImgMenu empty;
    empty.Create(100, 20, true, 0, "menu");
    EXPECT_EQ(empty.ItemFromPoint(50, 5), -1);
    // Message 34 with a negative count has to leave the menu without items too.
    empty.SendMsg(nullptr, 34, 1, -5, 0, 0);
    EXPECT_EQ(empty.ItemFromPoint(50, 5), -1);
    UIImgMenu crowded;
    // 4 / 10 is 0 pixels per item in whole numbers, so the look-up must not divide by that size.
    crowded.Create(4, 20, true, 10, "menu");
    EXPECT_EQ(crowded.ItemFromPoint(2, 5), -1);
}

TEST(ImgMenu, AClickReportsAnEnabledItemToTheTargetAndClosesWindow122)
{
    ImgMenuHost host;
    MsgRecorderWindow target;
    host.windows[UIImgMenu::kDefaultTargetId] = &target;
    UIImgMenu menu;
    menu.Create(100, 20, true, 4, "menu");
    // The 77 set here comes back as the last value of the reported choice.
    menu.SendMsg(nullptr, 102, 77, 0, 0, 0);

    // 60 / 25 = 2, so the click lands on the third item.
    menu.OnLBtnUp(60, 5);
    ASSERT_EQ(target.messages.size(), 1u);
    EXPECT_EQ(target.messages[0], (SControlMsg { nullptr, UIImgMenu::kChoiceMsg, 2, 77 }));
    EXPECT_EQ(host.deleted, (std::vector<int> { UIImgMenu::kClosedWindowId }));

    // A disabled item is never highlighted or reported; items out of range change nothing.
    menu.SendMsg(nullptr, 106, 3, 1, 0, 0);
    // With four items the valid numbers are 1 to 4, so 0, 5 and -1 lie just outside at both ends.
    // Both the disable and the raise message have to drop them.
    for (const int item : { 0, 5, -1 }) {
        menu.SendMsg(nullptr, 106, item, 1, 0, 0);
        menu.SendMsg(nullptr, 105, item, 1, 0, 0);
    }
    EXPECT_TRUE(menu.IsItemDisabled(2));
    for (int item : { 0, 1, 3 }) {
        EXPECT_FALSE(menu.IsItemDisabled(item));
        EXPECT_FALSE(menu.IsItemRaised(item));
    }
    menu.OnMouseMove(60, 5);
    // A disabled item is still tracked as the one under the mouse; it only cannot be chosen.
    EXPECT_EQ(menu.GetHoveredItem(), 2);
    menu.OnLBtnUp(60, 5);
    // x 101 is inside the 103-pixel window but past the items, so neither this click nor the one
    // on the disabled item adds a message or closes the window.
    menu.OnLBtnUp(101, 5);
    EXPECT_EQ(target.messages.size(), 1u);
    EXPECT_EQ(host.deleted.size(), 1u);

    // Another target, chosen with message 83.
    MsgRecorderWindow other;
    host.windows[500] = &other;
    menu.SendMsg(nullptr, 83, 500, 0, 0, 0);
    menu.OnLBtnUp(10, 5);
    EXPECT_EQ(other.messages.size(), 1u);
    // Releasing the button outside reports no choice but sets cursor action 2, the only cursor
    // call of the whole test.
    menu.OnMouseUpOutside(10, 5);
    EXPECT_EQ(host.cursorActions, (std::vector<int> { 2 }));
}

TEST(ImgMenu, TheHoveredItemsHighlightIsDrawnRaised)
{
    UIBitmapFiles files;
    files.Write("menu.bmp", 100, 20, 0x000080);
    // The highlight picture is 25 pixels wide, exactly one of the four items.
    files.Write("menu_1.bmp", 25, 20, 0x00FF00);
    UIImgMenu menu;
    menu.Create(100, 20, true, 4, "유저인터페이스\\menu");
    // Item 2 in message numbering is index 1, the same item that x 30 hovers over on the next
    // line.
    menu.SendMsg(nullptr, 105, 2, 1, 0, 0);
    menu.OnMouseHover(30, 5);
    menu.OnDraw();
    const CDCBitmap& surface = *menu.Surface();
    EXPECT_EQ(surface.At(0, 0) & 0xFFFFFF, GdiColorToPixel(0x0099A8AC) & 0xFFFFFF);
    EXPECT_EQ(surface.At(5, 5) & 0xFFFFFF, 0x000080u);
    // Item 1 starts at x 1 + 25 = 26, but its highlight begins 3 pixels further right, at 29. The
    // pixel before that, x 28, still shows the menu picture.
    EXPECT_EQ(surface.At(1 + 25 + 3, 5) & 0xFFFFFF, 0x00FF00u);
    EXPECT_EQ(surface.At(1 + 25 + 2, 5) & 0xFFFFFF, 0x000080u);
}

TEST(TimeCtrl, TypedValuesAreLoweredToSixty)
{
    MsgRecorderWindow parent;
    auto* time = new UIShowAndEditTimeCtrl;
    time->Create();
    parent.AddChild(time);
    EXPECT_EQ(time->GetWidth(), 70);
    EXPECT_EQ(time->GetSecondBox()->GetX(), 38);
    EXPECT_EQ(time->GetMinuteBox()->GetText(), "0");
    // Values are parsed and written back as plain numbers: 75 is lowered, 60 itself is allowed,
    // "07" loses its zero, and text that is not a number becomes 0.
    const struct {
        const char* typed;
        const char* shown;
    } cases[] = { { "75", "60" }, { "07", "7" }, { "60", "60" }, { "x", "0" } };
    for (const auto& c : cases) {
        UIEditCtrlVarId* box = time->GetMinuteBox();
        box->SetText(c.typed);
        box->SendMsg(box, 0, 0, 0, 0, 0); // Enter reports message 6 with the box's id
        // The text is read from the same box again, because the control answers the report by
        // rewriting what was typed.
        EXPECT_EQ(box->GetText(), c.shown) << c.typed;
    }
    // Different values for the two boxes show that each setter reaches its own box.
    time->SetSeconds(42);
    time->SetMinutes(3);
    EXPECT_EQ(time->GetSecondBox()->GetText(), "42");
    EXPECT_EQ(time->GetMinuteBox()->GetText(), "3");
    EXPECT_EQ(time->GetSeconds(), 42);
}

TEST(TimeCtrl, BoxesAreLightGreyInsideADarkerBorder)
{
    MsgRecorderWindow parent;
    auto* time = new UIShowAndEditTimeCtrl;
    time->Create();
    parent.AddChild(time);
    for (UIEditCtrlVarId* box : { time->GetMinuteBox(), time->GetSecondBox() }) {
        box->OnDraw();
        const CDCBitmap& surface = *box->Surface();
        // Both colours are greys with three equal bytes, so the order of red and blue in the
        // surface does not matter here.
        EXPECT_EQ(surface.At(0, 0) & 0xFFFFFF, 0xC0C0C0u);
        // This point lies just inside the bottom right border, so it shows that the light fill
        // reaches that far.
        EXPECT_EQ(surface.At(box->GetWidth() - 2, box->GetHeight() - 2) & 0xFFFFFF, 0xE8E8E8u);
    }
}

TEST_F(HeadlessUi, AnImageWindowDrawsItsTextureOverABaseQuadRepeatCountTimes)
{
    for (const int repeat : { 2, 0, -1 }) {
        UIRPImageWnd window("background.bmp", repeat);
        window.Create(64, 32);
        window.OnDraw();
        // The second draw has to replace the quads of the first; if they piled up, the count below
        // would double.
        window.OnDraw();
        const auto& quads = window.Quads();
        // One base quad plus one per repeat: 2 gives 3 quads, while 0 and -1 both give 1. The
        // negative count is raised to 0 before the cast, which would otherwise wrap to a huge
        // number.
        ASSERT_EQ(quads.size(), std::size_t(1 + std::max(repeat, 0))) << repeat;
        // The base quad comes first and has no texture, so the textured quads are drawn over it.
        // Its last vertex is the corner opposite the origin and equals the window size.
        EXPECT_EQ(quads[0].Texture(), nullptr);
        EXPECT_EQ(quads[0].vertex[3].x, 64.0f);
        EXPECT_EQ(quads[0].vertex[3].y, 32.0f);
        for (std::size_t i = 1; i < quads.size(); ++i) {
            EXPECT_NE(quads[i].Texture(), nullptr);
        }
    }
}

} // namespace
