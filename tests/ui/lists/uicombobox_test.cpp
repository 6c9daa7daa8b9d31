// Drop-down lists, combo box windows and the combo box control over the drop-down window.
#include "ui/controls/uibitmapbutton.h"
#include "ui/controls/uistatictext.h"
#include "ui/lists/icomboboxpopup.h"
#include "ui/lists/uicombobox.h"
#include "ui/lists/uicombobox_bmpwnd.h"
#include "ui/lists/uicomboboxdef2wnd.h"
#include "ui/lists/uicomboboxdefwnd.h"
#include "ui/lists/uicomboboxex.h"
#include "ui/lists/uicomboboxex2.h"
#include "ui/lists/uicomboboxid.h"
#include "ui/lists/uiitemstorecomboboxwnd.h"
#include "ui/lists/uinewcomboboxctrl.h"
#include "ui/lists/uiscrollbar.h"
#include "uicontroltestsupport.h"
#include "uitestsupport.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

// The window manager as the combo boxes see it: windows by id, deletions by id, window
// option 3 (false while a replay plays back and the window does not keep working), and a
// drop-down window to make for id 26.
class ComboHost final : public UIHost {
public:
    ComboHost() { SetUIHost(this); }
    ~ComboHost() override { SetUIHost(nullptr); }

    // Notes which window was asked about, so a test can tell whether a combo box used its own id
    // or its parent's. The list is mutable because the interface makes this call const.
    bool GetWindowOption(int option, int windowId) const override
    {
        optionAsked.push_back(windowId);
        return option == 3 && choicesAllowed;
    }
    UIWindow* GetWindow(int windowId) override
    {
        const auto found = windows.find(windowId);
        return found != windows.end() ? found->second : nullptr;
    }
    // A request is noted even when it fails. Once popup is set, the window is also entered under
    // its id, so later GetWindow calls find it.
    UIWindow* MakeWindow(int windowId) override
    {
        made.push_back(windowId);
        if (windowId == 26 && popup) {
            windows[26] = popup;
            return popup;
        }
        return nullptr;
    }
    // Forgets the window without deleting it, because the windows in the map belong to the tests.
    // The answer is true for an unknown id as well.
    bool DeleteWindow(int windowId) override
    {
        deleted.push_back(windowId);
        windows.erase(windowId);
        return true;
    }

    bool choicesAllowed = true;
    mutable std::vector<int> optionAsked;
    std::map<int, UIWindow*> windows;
    std::vector<int> made;
    std::vector<int> deleted;
    // Borrowed, and null at first, which lets a test try the case where no drop-down window can be
    // made.
    UIWindow* popup = nullptr;
};

// The drop-down window of a higher library, as the combo box control uses it.
class ComboPopupWindow final : public MsgRecorderWindow, public IComboBoxPopup {
public:
    // A null owner is ignored here; ClearOwner is the way to let go of one.
    void SetOwner(UIWindow* owner) override
    {
        if (owner) {
            m_owner = owner;
        }
    }
    bool IsOwnedBy(const UIWindow* owner) const override { return m_owner == owner; }
    void ClearOwner() override { m_owner = nullptr; }
    // Notes the size and then passes it on, so the window really has that size when a test asks
    // for its position or extent.
    void Resize(int width, int height) override
    {
        sizes.push_back({ width, height });
        UIWindow::Resize(width, height);
    }

    std::vector<std::pair<int, int>> sizes;

private:
    UIWindow* m_owner = nullptr;
};

class ComboBoxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The combo windows take their button from these pictures, and the width of 16 decides
        // where it sits. They are written before a test makes its first combo box.
        m_files.Write("basic_interface/txtbox_btn_a.bmp", 16, 20, 0x101010);
        m_files.Write("basic_interface/txtbox_btn_b.bmp", 16, 20, 0x202020);
        m_files.Write("basic_interface/txtbox_btn_c.bmp", 16, 20, 0x303030);
        m_parent.Create(400, 400);
        // The id a combo window should ask the host about when a row is chosen.
        m_parent.SetId(20);
    }
    // Makes a list of type T with the rows "row0", "row1" and so on through message 31. The second
    // value is the row number, which UIComboBoxEx takes as the text colour and UIComboBoxID as the
    // item's id.
    template <class T> T* AddList(int width, int height, int rows)
    {
        auto* list = new T;
        list->Create(width, height);
        m_parent.AddChild(list);
        for (int i = 0; i < rows; ++i) {
            // The text lives for one round of the loop, so the list has to copy it while it
            // handles the message.
            const std::string text = "row" + std::to_string(i);
            list->SendMsg(nullptr, 31, reinterpret_cast<std::intptr_t>(text.c_str()), i, 0, 0);
        }
        return list;
    }
    UIComboBoxDefWnd* AddComboWnd(int listHeight)
    {
        auto* combo = new UIComboBoxDefWnd;
        // Set before Create, as the window's open height is its own 20 plus this.
        combo->SetListHeight(listHeight);
        combo->Create(100, 20);
        m_parent.AddChild(combo);
        for (int i = 0; i < 10; ++i) {
            combo->AddItem("item" + std::to_string(i), 0);
        }
        return combo;
    }
    // Picks out one message number, since opening and choosing send the parent different messages
    // that would otherwise have to be listed together.
    std::vector<SControlMsg> MessagesOf(int message) const
    {
        std::vector<SControlMsg> found;
        for (const SControlMsg& m : m_parent.messages) {
            if (m.message == message) {
                found.push_back(m);
            }
        }
        return found;
    }

    // The first member is destroyed last. Controls deleted along with the parent window may still
    // ask the host to close a drop-down.
    ComboHost m_host;
    FakeTextScope m_text;
    UIBitmapFiles m_files;
    MsgRecorderWindow m_parent;
};

} // namespace

TEST_F(ComboBoxTest, TheSelectionFollowsThePointerAndTheReleaseChooses)
{
    auto* list = AddList<UIComboBox>(100, 80, 4);
    std::vector<int> seen;
    // Rows are 16 pixels high: y = 40 is row 2, and y = 79 would be row 4, one past the four rows.
    // x = 120 is outside the 100-pixel list.
    for (const auto& [x, y] : { std::pair { 5, 3 }, std::pair { 5, 40 }, std::pair { 5, 79 }, std::pair { 120, 3 } }) {
        list->OnMouseMove(x, y);
        seen.push_back(list->GetSelected());
    }
    EXPECT_EQ(seen, (std::vector<int> { 0, 2, -1, -1 })); // below the last row, then outside

    // Presses and double clicks do nothing; the release tells the parent (no target window)
    // and closes the drop-down window.
    list->OnLBtnDown(5, 20);
    list->OnLBtnDblClk(5, 20);
    EXPECT_TRUE(m_parent.messages.empty());
    list->OnLBtnUp(5, 20);
    // y = 20 falls in row 1, the first value of the message. The sender is null, as the bare list
    // does not name itself.
    EXPECT_EQ(m_parent.messages, (std::vector<SControlMsg> { { nullptr, 39, 1, 0, 0 } }));
    EXPECT_EQ(m_host.deleted, (std::vector<int> { 26 }));

    // A target window hears of releases and confirmations; message 0 closes window 26 only
    // when it exists, and without a target it tells nobody.
    MsgRecorderWindow target;
    m_host.windows[140] = &target;
    // Message 83 sets the target by window id, so the window is looked up through the host. From
    // here on the releases go to it and no longer to the parent.
    list->SendMsg(nullptr, 83, 140, 0, 0, 0);
    // Message 40 selects row 3, and message 0 then confirms it as if it had been released on.
    // Window 26 does not exist yet, so that step adds no deletion.
    list->SendMsg(nullptr, 40, 3, 0, 0, 0);
    list->SendMsg(nullptr, 0, 0, 0, 0, 0);
    m_host.windows[26] = &target;
    list->OnLBtnUp(5, 5);
    EXPECT_EQ(target.messages, (std::vector<SControlMsg> { { nullptr, 39, 3, 0, 0 }, { nullptr, 39, 0, 0, 0 } }));
    EXPECT_EQ(m_host.deleted, (std::vector<int> { 26, 26 }));
    // The target id is still set but no longer leads to a window. The confirmation is dropped and
    // does not fall back to the parent, as the two counts show.
    m_host.windows.clear();
    list->SendMsg(nullptr, 0, 0, 0, 0, 0);
    EXPECT_EQ(target.messages.size(), 2u);
    EXPECT_EQ(m_parent.messages.size(), 1u);
}

TEST_F(ComboBoxTest, KeyStepsKeepTheSelectionInView)
{
    auto* list = AddList<UIComboBoxEx>(100, 80, 10); // 5 rows visible
    struct SStep {
        int message;
        int value;
        int selected;
        int first;
    };
    // Message 40 selects a row, 19 steps down and 18 steps up. With five rows in view, a row below
    // the view makes the first row selected - 4, so 8 gives 4 and 9 gives 5. In the last step row
    // 8 is already inside 5 to 9, so the view stays.
    const SStep steps[] = {
        { 40, 8, 8, 4 }, // brought into view at the bottom
        { 19, 0, 9, 5 }, // the next row becomes the last visible one
        { 19, 0, 9, 5 }, // the last row stays
        { 40, -5, 0, 0 }, // raised to 0
        { 18, 0, 0, 0 }, // not below 0
        { 40, 99, 9, 5 }, // lowered to the last row
        { 18, 0, 8, 5 },
    };
    for (const SStep& s : steps) {
        list->SendMsg(nullptr, s.message, s.value, 0, 0, 0);
        EXPECT_EQ(list->GetSelected(), s.selected) << s.message << " " << s.value;
        EXPECT_EQ(list->GetFirstRow(), s.first) << s.message << " " << s.value;
    }
    // The scroll bar has to follow the list, so its position equals the first visible row.
    EXPECT_EQ(list->GetVerticalBar()->GetPos(), 5);
    EXPECT_TRUE(list->IsScrollable());
    // Resizing starts the view over at the first row even when the size is the same.
    list->Resize(100, 80); // back to the top
    EXPECT_EQ(list->GetFirstRow(), 0);
    EXPECT_EQ(list->GetVerticalBar()->GetPos(), 0);

    auto* empty = AddList<UIComboBox>(100, 80, 0);
    empty->SendMsg(nullptr, 19, 0, 0, 0, 0);
    empty->SendMsg(nullptr, 40, 3, 0, 0, 0); // an empty list does not lower
    EXPECT_EQ(empty->GetSelected(), 3);
}

TEST_F(ComboBoxTest, IdListsReportIdAndData)
{
    auto* list = new UIComboBoxID;
    list->Create(100, 80);
    m_parent.AddChild(list);
    // For this list the values of message 31 after the text are the id, 7, and the item's data,
    // 12. Message 39 later reports that pair in place of the row number.
    list->SendMsg(nullptr, 31, reinterpret_cast<std::intptr_t>("seven"), 7, 12, 0);
    list->SendMsg(nullptr, 31, reinterpret_cast<std::intptr_t>("eight"), 8, 0, 0);
    list->AddItemWithData("nine", 9, 30);
    list->OnLBtnUp(5, 5);
    list->OnLBtnUp(5, 20);
    list->OnLBtnUp(5, 70); // no row there: id -1, data 0, and no row appears
    EXPECT_EQ(m_parent.messages,
        (std::vector<SControlMsg> { { nullptr, 39, 7, 12, 0 }, { nullptr, 39, 8, 0, 0 }, { nullptr, 39, -1, 0, 0 } }));
    // Asking about a row that does not exist must not create one, so the count is still three.
    EXPECT_EQ(list->GetItemCount(), 3);
    EXPECT_EQ(m_host.deleted, (std::vector<int> { 26, 26, 26 }));
    list->ResetContent();
    // After emptying, a row number that was valid before gives 0 and not the old data.
    EXPECT_EQ(list->GetItemData(0), 0);
    EXPECT_EQ(list->GetSelected(), -1);
}

TEST_F(ComboBoxTest, TheComboWindowGrowsByItsListAndTakesChoices)
{
    UIComboBoxDefWnd* combo = AddComboWnd(80);
    EXPECT_EQ(combo->GetButton()->GetId(), 256);
    // The button sits at the right edge, 100 - 16 = 84, and the list directly below the 20-pixel
    // field.
    EXPECT_EQ(combo->GetButton()->GetX(), 84);
    EXPECT_EQ(combo->GetList()->GetY(), 20);
    EXPECT_EQ(combo->GetText(), "(NO SELECT)");

    combo->GetButton()->SetState(0);
    // The message a press on the button would send, given to the combo window by hand.
    combo->SendMsg(combo->GetButton(), 6, 256, 0, 0, 0);
    EXPECT_TRUE(combo->IsOpen());
    // Opening adds the list's 80 pixels to the field's 20, and the parent is told once with
    // message 23.
    EXPECT_EQ(combo->GetHeight(), 100);
    EXPECT_EQ(MessagesOf(23).size(), 1u);

    // A release on row 3 of the list: the field shows it, the list closes and the parent
    // hears of it from the combo window.
    combo->GetList()->OnLBtnUp(5, 3 * 16 + 4);
    EXPECT_EQ(combo->GetText(), "item3");
    EXPECT_FALSE(combo->IsOpen());
    EXPECT_EQ(combo->GetHeight(), 20);
    // The combo window passes the choice on with itself as sender, so the parent can tell several
    // combo boxes apart.
    EXPECT_EQ(MessagesOf(39), (std::vector<SControlMsg> { { combo, 39, 3, 0, 0 } }));
    EXPECT_EQ(m_host.optionAsked.back(), 20); // the parent's option

    // Message 57 shows without telling anybody; negative rows are ignored.
    m_parent.messages.clear();
    combo->SendMsg(nullptr, 57, 2, 0, 0, 0);
    combo->SendMsg(nullptr, 57, -1, 0, 0, 0);
    // The same row number is refused when it comes as a choice, so no message 39 goes out for it.
    combo->SendMsg(nullptr, 39, -1, 0, 0, 0);
    EXPECT_EQ(combo->GetText(), "item2");
    EXPECT_TRUE(m_parent.messages.empty());
    EXPECT_FALSE(combo->IsOpen());

    // During playback without option 3 the choice does not count.
    m_host.choicesAllowed = false;
    // The host refuses option 3, so the choice changes neither the field nor anything at the
    // parent.
    combo->SendMsg(nullptr, 39, 5, 0, 0, 0);
    EXPECT_EQ(combo->GetText(), "item2");
    EXPECT_TRUE(m_parent.messages.empty());
    m_host.choicesAllowed = true;

    // The field opens and closes the list like the button.
    combo->OnLBtnUp(3, 3);
    EXPECT_TRUE(combo->IsOpen());
    combo->OnLBtnUp(3, 3);
    EXPECT_FALSE(combo->IsOpen());
}

TEST_F(ComboBoxTest, SelectionByCodeAndEmptying)
{
    UIComboBoxDefWnd* combo = AddComboWnd(40);
    EXPECT_EQ(combo->GetHeight(), 20);
    // The same message opens and closes: 20 + 40 = 60, then back to 20.
    combo->SendMsg(nullptr, 6, 256, 0, 0, 0);
    EXPECT_EQ(combo->GetHeight(), 60);
    combo->SendMsg(nullptr, 6, 256, 0, 0, 0);
    EXPECT_EQ(combo->GetHeight(), 20);

    // Choosing by code moves the list's selection and the field together but sends no message 39,
    // as the last check of this test confirms.
    combo->SetCurSel(4);
    EXPECT_EQ(combo->GetCurSelText(), "item4");
    EXPECT_EQ(combo->GetList()->GetSelected(), 4);
    combo->SetCurSel(12); // no such row: selects the last, the field keeps its text
    EXPECT_EQ(combo->GetList()->GetSelected(), 9);
    EXPECT_EQ(combo->GetText(), "item4");
    EXPECT_EQ(combo->GetList()->GetItemCount(), 10);
    // Emptying also drops the selection, so that no row number is left pointing at a removed item.
    combo->ResetContent();
    EXPECT_EQ(combo->GetList()->GetItemCount(), 0);
    EXPECT_EQ(combo->GetList()->GetSelected(), -1);
    EXPECT_TRUE(MessagesOf(39).empty());
}

TEST_F(ComboBoxTest, TheItemStoreComboOpensUpwardAndIgnoresPlayback)
{
    // This combo box has its own button pictures, 10 pixels high, apart from those written in
    // SetUp.
    m_files.Write("basic_interface/combo_btn_a.bmp", 12, 10, 0x101010);
    m_files.Write("basic_interface/combo_btn_b.bmp", 12, 10, 0x101010);
    m_files.Write("basic_interface/combo_btn_c.bmp", 12, 10, 0x101010);
    auto* combo = new UIItemStoreComboBoxWnd;
    combo->Create(62, 20);
    combo->Move(214, 300);
    m_parent.AddChild(combo);
    UIWindow* list = combo->GetList();
    EXPECT_FALSE(list->IsShown());
    EXPECT_EQ(combo->GetButton()->GetY(), 10);

    combo->SendMsg(nullptr, 6, 256, 0, 0, 0);
    // The list is 45 pixels high and opens above the field. The window moves up by that much, 300
    // - 45 = 255, and grows from 20 to 65, so the field stays in place on the screen.
    EXPECT_EQ(std::pair(combo->GetX(), combo->GetY()), std::pair(214, 255));
    EXPECT_EQ(combo->GetHeight(), 65);
    EXPECT_TRUE(list->IsShown());
    // The children move down inside the taller window by the same 45 pixels: 45 + 10 for the
    // button and 45 + 3 for the text.
    EXPECT_EQ(combo->GetButton()->GetY(), 55);
    EXPECT_EQ(combo->GetTextField()->GetY(), 48);
    combo->SendMsg(nullptr, 6, 256, 0, 0, 0);
    EXPECT_EQ(std::pair(combo->GetX(), combo->GetY()), std::pair(214, 300));
    EXPECT_FALSE(list->IsShown());
    EXPECT_EQ(combo->GetButton()->GetY(), 0);

    // Its list tells the combo window only, and the choice counts during playback too.
    combo->AddItem("first", 0);
    combo->AddItem("second", 0);
    m_host.choicesAllowed = false;
    combo->SendMsg(nullptr, 6, 256, 0, 0, 0);
    // Rows are 15 pixels high here, so y = 18 is row 1, "second".
    list->OnLBtnUp(5, 15 + 3);
    EXPECT_EQ(combo->GetText(), "second");
    EXPECT_EQ(MessagesOf(39), (std::vector<SControlMsg> { { combo, 39, 1, 0, 0 } }));
    // This list is a child and not the shared drop-down, so choosing from it must not close window
    // 26.
    EXPECT_TRUE(m_host.deleted.empty());
    EXPECT_FALSE(combo->IsOpen());
}

TEST_F(ComboBoxTest, LightComboCentresItsField)
{
    m_files.Write("login_interface/btn_dropdown_out.bmp", 14, 18, 0x101010);
    m_files.Write("login_interface/btn_dropdown_over.bmp", 14, 18, 0x101010);
    m_files.Write("login_interface/btn_dropdown_press.bmp", 14, 18, 0x101010);
    auto* combo = new UIComboBoxDef2Wnd;
    // The skin and the alignment are chosen before Create, which places the button by its picture:
    // 100 - 14 = 86.
    combo->SetSkinSet(UIComboBoxDef2Wnd::kLogin);
    combo->SetTextAlignment(UIComboBoxDef2Wnd::kAlignCentre);
    combo->Create(100, 18);
    m_parent.AddChild(combo);
    EXPECT_EQ(combo->GetButton()->GetX(), 86);
    EXPECT_EQ(combo->GetList()->GetHeight(), 42);
    EXPECT_EQ(combo->GetList()->GetRowHeight(), 18);
    // While there is no text the field starts at the middle, 100 / 2.
    EXPECT_EQ(combo->GetTextField()->GetX(), 50);
    combo->AddItem("abcd", 0);
    // Message 57 puts the row into the field without telling the parent.
    combo->SendMsg(nullptr, 57, 0, 0, 0, 0);
    combo->OnDraw();
    EXPECT_EQ(combo->GetTextField()->GetX(), 50 - 12); // 24 pixels of text, centred
    EXPECT_EQ(combo->GetTextField()->GetY(), 3);
}

TEST_F(ComboBoxTest, TheComboControlFillsTheDropDownWindow)
{
    ComboPopupWindow popup;
    popup.Create(16, 16);
    m_parent.Move(100, 200);
    auto* control = new UINewComboBoxCtrl;
    control->Create(120, 20);
    control->Move(10, 30);
    m_parent.AddChild(control);
    control->AddItem("red");
    control->AddItem("green");
    control->AddItem("blue");
    EXPECT_EQ(control->GetText(), "(No Select)");

    // The control counts as open although the host made nothing. The second message closes it
    // again, so that the next one opens it afresh.
    control->SendMsg(nullptr, 6, 256, 0, 0, 0); // no drop-down window can be made
    EXPECT_TRUE(control->IsOpen());
    EXPECT_EQ(m_host.made, (std::vector<int> { 26 }));
    control->SendMsg(nullptr, 6, 256, 0, 0, 0);

    std::vector<std::string> texts; // valid for the call only
    // Runs while the control is still sending, so the text can be copied before its pointer goes
    // stale. The message just recorded is the last one in the list.
    popup.onMessage = [&](UIWindow*, int message) {
        if (message == 31) {
            texts.emplace_back(reinterpret_cast<const char*>(popup.messages.back().value1));
        }
    };
    m_host.popup = &popup;
    control->SendMsg(nullptr, 6, 256, 0, 0, 0);
    EXPECT_EQ(texts, (std::vector<std::string> { "red", "green", "blue" }));
    // Three items and then message 40 with the current row, which has to come last because the
    // rows must exist before one can be selected.
    ASSERT_EQ(popup.messages.size(), 4u);
    EXPECT_EQ(popup.messages[3], (SControlMsg { control, 40, 0, 0, 0 }));
    // As wide as the control and as high as its three rows, 3 x 16 = 48.
    EXPECT_EQ(popup.sizes.back(), std::pair(120, 48));
    // Directly below the control on the screen: 100 + 10 = 110, and 200 + 30 + 20 = 250.
    EXPECT_EQ(std::pair(popup.GetX(), popup.GetY()), std::pair(110, 250));
    EXPECT_TRUE(popup.IsOwnedBy(control));

    // The popup's answer, given by hand: the control takes row 2, closes and reports the choice to
    // its parent in its own name.
    control->SendMsg(&popup, 39, 2, 0, 0, 0);
    EXPECT_EQ(control->GetText(), "blue");
    EXPECT_EQ(control->GetCurSel(), 2);
    EXPECT_FALSE(control->IsOpen());
    // Renaming the chosen item also changes the shown text, while an index past the end is
    // ignored.
    control->SetItemText(2, "navy");
    control->SetItemText(3, "none"); // no such item
    EXPECT_EQ(control->GetText(), "navy");
    // Unlike the combo window's SetCurSel, this one does tell the parent. The -1 is ignored, so
    // the text stays "red".
    control->SetCurSel(0);
    control->SetCurSel(-1);
    control->OnLBtnDblClk(1, 1);
    EXPECT_EQ(control->GetText(), "red");
    EXPECT_EQ(m_parent.messages,
        (std::vector<SControlMsg> { { control, 39, 2, 0, 0 }, { control, 39, 0, 0, 0 }, { control, 124, 0, 0, 0 } }));

    // A control deleted while its drop-down is open closes it, so the popup never reaches it.
    m_host.deleted.clear();
    m_parent.RemoveChild(control, true);
    EXPECT_EQ(m_host.deleted, (std::vector<int> { 26 }));
    // IsOwnedBy compares pointers, so true for null means that the popup has no owner left.
    EXPECT_TRUE(popup.IsOwnedBy(nullptr));
}

TEST_F(ComboBoxTest, ListsDrawFramedOrFlatRows)
{
    // A chip picture 32 pixels wide, indexed as y * 32 + x: the three colours sit at (6, 6), (2,
    // 2) and (6, 2). They differ from one another so that a mix-up would show in the pixels.
    std::vector<std::uint32_t> chips(32 * 8, 0);
    chips[6 * 32 + 6] = 0x111111; // frame
    chips[2 * 32 + 2] = 0x222222; // inside
    chips[2 * 32 + 6] = 0x333333; // selected row
    m_files.WritePixels("colorchip.bmp", 32, 8, chips);
    auto* coloured = AddList<UIComboBoxEx>(100, 80, 3); // row i has colour i
    auto* plain = AddList<UIComboBoxID>(100, 80, 2);
    // Row 1 covers y = 16 to 31, so the pixels at y = 17 show the selection. Its bar starts at x =
    // 3; at x = 2 the inside colour is still seen.
    coloured->SendMsg(nullptr, 40, 1, 0, 0, 0);
    FakeTextBackend::Log().clear();
    coloured->OnDraw();
    plain->OnDraw();
    const auto pixel = [](const UIWindow& window, int x, int y) { return window.Surface()->At(x, y) & 0xFFFFFF; };
    EXPECT_EQ(pixel(*coloured, 0, 0), 0x111111u);
    EXPECT_EQ(pixel(*coloured, 1, 1), 0x222222u);
    EXPECT_EQ(pixel(*coloured, 3, 17), 0x333333u);
    EXPECT_EQ(pixel(*coloured, 2, 17), 0x222222u);
    std::vector<std::pair<int, std::uint32_t>> rows;
    for (const STextCall& call : FakeTextBackend::Log()) {
        EXPECT_EQ(call.x, 3);
        rows.push_back({ call.y, call.color & 0xFFFFFF });
    }
    // Text starts 2 pixels into its 16-pixel row, so row i is at 16 * i + 2. The last two entries
    // are the plain list, which draws in colour 0.
    EXPECT_EQ(rows, (std::vector<std::pair<int, std::uint32_t>> { { 2, 0 }, { 18, 1 }, { 34, 2 }, { 2, 0 }, { 18, 0 } }));

    auto* flat = AddList<UIComboBoxEx2>(100, 80, 1);
    flat->SetAlignment(UIComboBoxEx2::kAlignCentre);
    FakeTextBackend::Log().clear();
    flat->OnDraw();
    // This list has fixed colours of its own and takes none from the chip picture.
    EXPECT_EQ(pixel(*flat, 0, 0), 0x8295C5u);
    EXPECT_EQ(pixel(*flat, 1, 1), 0xF0F4FCu);
    ASSERT_EQ(FakeTextBackend::Log().size(), 1u);
    EXPECT_EQ(FakeTextBackend::Log()[0].x, 50 - 12); // "row0" centred
}

TEST_F(ComboBoxTest, TheLightListScrollsWithTheSlimNavigationBar)
{
    m_files.Write("navigation_interface3/Navi_scroll_up.bmp", 7, 7, 0x445566);
    auto* flat = AddList<UIComboBoxEx2>(100, 80, 10);
    UIScrollBar& bar = *flat->GetVerticalBar();
    // Ten rows do not fit into the height, so there is something to scroll. Without a range the
    // checks on the bar would say nothing.
    ASSERT_GT(bar.GetRange(), 0);
    // The bar is as wide as the navigation picture and sits at the right edge, 100 - 7 = 93.
    EXPECT_EQ(bar.GetX(), 93);
    EXPECT_EQ(bar.GetWidth(), 7);
    bar.OnDraw();
    EXPECT_EQ(bar.Surface()->At(0, 0) & 0xFFFFFF, 0x445566u) << "drawn from the navigation pieces";
}

TEST_F(ComboBoxTest, ComboWindowsDrawTheirBackground)
{
    UIComboBoxDefWnd* combo = AddComboWnd(40);
    combo->SetBackgroundColor(0x10, 0x20, 0x30);
    combo->SetBorderColor(0x40, 0x50, 0x60);
    combo->OnDraw();
    const auto pixel = [](const UIWindow& window, int x, int y) { return window.Surface()->At(x, y) & 0xFFFFFF; };
    // Window colours read back with the first component on top, 0x40 0x50 0x60 as 0x405060, the
    // reverse of the text colours in the log.
    EXPECT_EQ(pixel(*combo, 0, 0), 0x405060u);
    EXPECT_EQ(pixel(*combo, 1, 1), 0x102030u);
    combo->SetFlat(true);
    combo->OnDraw();
    // A flat combo box has no border, so the corner shows the background.
    EXPECT_EQ(pixel(*combo, 0, 0), 0x102030u);

    // The picture combo box is built by Setup with its own button pictures.
    m_files.Write("shop/drop_out.bmp", 10, 12, 0x010101);
    m_files.Write("shop/drop_over.bmp", 10, 12, 0x010101);
    m_files.Write("shop/drop_press.bmp", 10, 12, 0x010101);
    m_files.Write("shop/back.bmp", 4, 4, 0x0A0B0C);
    auto* pictured = new UIComboBox_BmpWnd;
    m_parent.AddChild(pictured);
    // The button's name is a stem to which _out, _over and _press are added, while the background
    // is given in full. Setup also creates the window, so there is no Create call.
    pictured->Setup(80, 12, "유저인터페이스\\shop\\drop", "유저인터페이스\\shop\\back.bmp");
    EXPECT_EQ(pictured->GetWidth(), 80);
    // 80 - 10 = 70 for the button, and the list starts below the 12-pixel field.
    EXPECT_EQ(pictured->GetButton()->GetX(), 70);
    EXPECT_EQ(pictured->GetList()->GetY(), 12);
    EXPECT_EQ(pictured->GetText(), "(NO SELECT)");
    pictured->OnDraw();
    // The 4 x 4 background is drawn once, neither stretched nor repeated: (3, 3) is its last pixel
    // and (4, 4) is already white.
    EXPECT_EQ(pixel(*pictured, 3, 3), 0x0A0B0Cu);
    EXPECT_EQ(pixel(*pictured, 4, 4), 0xFFFFFFu);
}
