/*
 * Keeps the own character's saved looks as slot windows and mirrors them to the like-list file.
 * Creating the page parses the file into slots, and destroying it formats the live slots back into
 * records, placed after those of other characters. The slot array and the three button arrays
 * share one index from 0 to 2, and a null slot pointer means an empty slot. Clicks reach SendMsg,
 * which finds the slot from the sender's place in a button array or, for a selection, from the x
 * coordinate.
 */
#include "windows/styling/uimystylewnd.h"

#include "gamedata/itemtable.h"
#include "gamedata/msgstringtable.h"
#include "resource/bitmapres.h"
#include "state/clientstate.h"
#include "ui/controls/uibitmapbutton.h"
#include "ui/controls/uiimage.h"
#include "windows/styling/stylingshopscript.h"
#include "windows/styling/uidisplaycharacter.h"
#include "windows/styling/uislotforselectwnd.h"
#include "windows/styling/uislotofmystylewnd.h"
#include "windows/styling/uistylingshopwnd.h"
#include "windows/windowsupport.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr int kMyStyleDeleteAskMsg = 2816;

std::string MyStyleImage(std::string_view file)
{
    return "유저인터페이스\\styleshop\\" + std::string(file);
}

// The item id of the first entry of an accessory table whose item shows that view number; 0
// when none does (the accessory is then drawn but cannot be bought).
int GoodsOfView(int category, int view)
{
    const std::string table = GetStylingTableName(category);
    const int size = StylingSizeInTable(table);
    // Table entries are numbered from 1, so the loop has to include `size` itself.
    for (int seq = 1; seq <= size; ++seq) {
        const int goods = StylingGoods(table, seq);
        if (GetItemTableEntry(goods).m_viewClass == view) {
            return goods;
        }
    }
    return 0;
}

} // namespace

void UIMyStyleWnd::OnCreate(int width, int height)
{
    // The slots come first, then the select window, then the buttons, so that clicks reach the
    // upper windows and not the slots beneath. MakeSlot takes its sizes from m_width and m_height,
    // not from the arguments here, so both must be set by now.
    LoadLikeList();
    auto* select = new UISlotForSelectWnd;
    select->Create(width, height);
    select->SetId(UISlotForSelectWnd::kSelectId);
    AddChild(select);
    for (int k = 0; k < kSlots; ++k) {
        // With width 310 the buttons stand at x 7, 108 and 209: for k = 1 that is 102.3 - 1 + 7 =
        // 108.3, cut to 108. All three share one id, so only the sender pointer tells them apart.
        m_deleteButtons[std::size_t(k)]
            = AddStateButton<UIBitmapButton>(*this, kDeleteButton, int((width * 0.33 - 1) * k + 7), 4,
                { MyStyleImage("btn_delete_out.bmp"), MyStyleImage("btn_delete_over.bmp"),
                    MyStyleImage("btn_delete_press.bmp") });
    }
    for (int k = 0; k < kSlots; ++k) {
        // Whole-number division this time: width 310 gives 103 - 1 = 102 per column, which puts
        // the first turn buttons at 40, 142 and 244 and the second ones at 61, 163 and 265.
        const int x = k * (width / 3 - 1);
        m_turnButtons[std::size_t(k)]
            = AddStateButton<UIBitmapButton>(*this, UIDisplayCharacter::kTurnButton, x + 40, 111,
                { MyStyleImage("btn_rotatearrow_l_out.bmp"), MyStyleImage("btn_rotatearrow_l_over.bmp"),
                    MyStyleImage("btn_rotatearrow_l_press.bmp") });
        m_turnBackButtons[std::size_t(k)]
            = AddStateButton<UIBitmapButton>(*this, UIDisplayCharacter::kTurnBackButton, x + 61, 111,
                { MyStyleImage("btn_rotatearrow_r_out.bmp"), MyStyleImage("btn_rotatearrow_r_over.bmp"),
                    MyStyleImage("btn_rotatearrow_r_press.bmp") });
    }
    // Loading the file made slots without touching the buttons, which did not exist yet, so their
    // state is taken from the slot pointers here.
    for (int k = 0; k < kSlots; ++k) {
        EnableSlotButtons(k, m_slots[std::size_t(k)] != nullptr);
    }
}

void UIMyStyleWnd::OnDestroy()
{
    // The slot windows must still exist at this point, because each record is formatted from a
    // live preview.
    SaveLikeList();
}

void UIMyStyleWnd::OnDraw()
{
    ClearDC(0xFFFFFFFF);
    CBitmapRes* divider = GetUIBitmap(MyStyleImage("line_dotted_2px.bmp"));
    // Three columns need two dividers; at width 310 they stand at 102 and 204.
    for (int k = 1; k < kSlots; ++k) {
        DrawBitmap(int(m_width * 0.33 * k), 0, divider, true);
    }
}

UISlotOfMyStyleWnd* UIMyStyleWnd::MakeSlot(int k)
{
    // A reference into the array, so the assignment below fills the slot itself. k is not checked
    // and must be 0 to 2.
    UISlotOfMyStyleWnd*& place = m_slots[std::size_t(k)];
    // A second record for the same slot replaces the first window instead of hiding an
    // orphan under it.
    if (place) {
        RemoveChild(place, true);
    }
    place = new UISlotOfMyStyleWnd;
    // At width 310 and k = 1 the slot is 96 wide and starts at 106, so it ends at 202, short of
    // the divider at 204.
    place->Create(int(m_width * 0.31), m_height);
    place->Move(int(m_width * 0.33 * k + 4), 0);
    // Under the select window and the slot buttons, as the slots read from the file lie: one
    // saved later on top would take their clicks until the shop opens again.
    AddChildFront(place);
    return place;
}

void UIMyStyleWnd::RemoveSlot(int k)
{
    UISlotOfMyStyleWnd*& place = m_slots[std::size_t(k)];
    // An already empty slot is accepted. Clearing the pointer lets FirstFreeSlot offer the place
    // again and keeps SaveLikeList from writing a record for it.
    if (place) {
        RemoveChild(place, true);
        place = nullptr;
    }
    EnableSlotButtons(k, false);
}

void UIMyStyleWnd::EnableSlotButtons(int k, bool enable)
{
    for (UIBitmapButton* button :
        { m_deleteButtons[std::size_t(k)], m_turnButtons[std::size_t(k)], m_turnBackButtons[std::size_t(k)] }) {
        if (button) {
            button->SetEnable(enable);
        }
    }
}

int UIMyStyleWnd::FirstFreeSlot() const
{
    // A gap left by a deletion is filled before later places: with slots 0 and 2 taken the result
    // is 1.
    const auto free = std::find(m_slots.begin(), m_slots.end(), nullptr);
    return free == m_slots.end() ? -1 : int(free - m_slots.begin());
}

void UIMyStyleWnd::AddSlotFromRecord(const SLikeListRecord& record)
{
    UIDisplayCharacter::SLook look;
    look.robe = record.robe;
    look.headStyle = record.headStyle;
    look.bodyStyle = record.bodyStyle;
    look.headPalette = record.headPalette;
    look.bodyPalette = record.bodyPalette;
    look.accessory = { record.topAcc, record.midAcc, record.bottomAcc };
    // The record gives view numbers, while a purchase list needs item ids, so these are looked up
    // again. Positions 0, 1 and 2 map to the three consecutive accessory categories.
    for (std::size_t position = 0; position < look.accessory.size(); ++position) {
        if (look.accessory[position] != 0) {
            look.goods[position] = GoodsOfView(kStylingTopAccessory + int(position), look.accessory[position]);
        }
    }
    UIDisplayCharacter* preview = MakeSlot(record.slotNum)->GetPreview();
    // FormatSlotRecord writes the preview's slot number, not its array index, so the number has to
    // be stored here.
    preview->SetSlotNum(record.slotNum);
    preview->Look() = look;
    preview->Invalidate();
}

void UIMyStyleWnd::LoadLikeList()
{
    const std::optional<std::string> text = ReadLikeListFile();
    if (!text) {
        return;
    }
    const std::string own = g_clientState.GetCharName();
    // The range test protects the unchecked array index in MakeSlot. If two records name the same
    // slot, the later one stays, because MakeSlot replaces the earlier window.
    const auto records = ParseLikeList(*text, [&own](const SLikeListRecord& record) {
        return record.name == own && record.slotNum >= 0 && record.slotNum < kSlots;
    });
    for (const SLikeListRecord& record : records) {
        AddSlotFromRecord(record);
    }
}

std::string UIMyStyleWnd::FormatSlotRecord(int k) const
{
    const UISlotOfMyStyleWnd* slot = m_slots[std::size_t(k)];
    // Empty text adds nothing when SaveLikeList joins the records, so an empty slot leaves no
    // record in the file.
    if (!slot) {
        return {};
    }
    const UIDisplayCharacter& preview = *slot->GetPreview();
    const UIDisplayCharacter::SLook& look = preview.Look();
    SLikeListRecord record;
    record.name = g_clientState.GetCharName();
    record.slotNum = preview.GetSlotNum();
    record.headPalette = look.headPalette;
    record.headStyle = look.headStyle;
    record.bodyStyle = look.bodyStyle;
    record.bodyPalette = look.bodyPalette;
    record.topAcc = look.accessory[0];
    record.midAcc = look.accessory[1];
    record.bottomAcc = look.accessory[2];
    record.robe = look.robe;
    return FormatLikeListRecord(record);
}

void UIMyStyleWnd::SaveLikeList()
{
    std::string text;
    const std::string own = g_clientState.GetCharName();
    // Own records of the old file are filtered out and come back only from the live slots below,
    // which is how a deleted slot disappears from the file.
    if (const std::optional<std::string> old = ReadLikeListFile()) {
        const auto others = ParseLikeList(
            *old, [&own](const SLikeListRecord& record) { return record.name != own && record.slotNum <= 3; });
        for (const SLikeListRecord& record : others) {
            text += FormatLikeListRecord(record);
        }
    }
    for (int k = 0; k < kSlots; ++k) {
        text += FormatSlotRecord(k);
    }
    if (!WriteLikeListFile(text)) {
        std::fprintf(stderr, "quenmark: %s could not be written\n", kLikeListFileName.data());
    }
}

int UIMyStyleWnd::ButtonSlot(const std::array<UIBitmapButton*, kSlots>& buttons, const UIWindow* sender)
{
    const auto found = std::find(buttons.begin(), buttons.end(), sender);
    return found == buttons.end() ? -1 : int(found - buttons.begin());
}

void UIMyStyleWnd::DeleteAfterAsking(UIWindow* sender)
{
    const int k = ButtonSlot(m_deleteButtons, sender);
    // The test of k comes first, so the question opens only for a known delete button.
    if (k < 0 || AskPlayer(GetMsgString(kMyStyleDeleteAskMsg), kMsgBoxKindYesNo, false) != kMsgBoxAnswerYes) {
        return;
    }
    // The shop may have closed while the box was open (its packets keep coming).
    const UIStylingShopWnd* shop = UIStylingShopWnd::Find();
    if (!shop || shop->GetMyStylePage() != this) {
        return;
    }
    RemoveSlot(k);
}

void UIMyStyleWnd::Select(int x)
{
    if (!IsShown()) {
        return;
    }
    // A page narrower than three pixels has one slot column.
    const int column = m_width / 3;
    // At width 310 a column is 103 wide: x 205 gives 1, while x 309 gives 3 and is clamped to 2.
    m_selected = column > 0 ? std::clamp(x / column, 0, kSlots - 1) : 0;
    for (int k = 0; k < kSlots; ++k) {
        // All filled slots are visited, not just the chosen one, so that the earlier choice loses
        // its shadow. An empty column can be selected too; GetSelectedSlot then returns null.
        if (UISlotOfMyStyleWnd* slot = m_slots[std::size_t(k)]) {
            slot->GetPreview()->SetShadow(k == m_selected ? 1 : 0);
            slot->InvalidateAll();
        }
    }
}

void UIMyStyleWnd::CarryToHairPage()
{
    const UISlotOfMyStyleWnd* slot = GetSelectedSlot();
    UIStylingShopWnd* shop = UIStylingShopWnd::Find();
    if (!slot || !shop) {
        return;
    }
    if (IsShown()) {
        // The look is copied before the tab changes, so the shared preview already holds it when
        // the hair page comes up.
        shop->GetSharedPreview()->CopyLook(*slot->GetPreview());
        shop->SendMsg(this, 6, UIStylingShopWnd::kHairTab, 0, 0, 0);
    }
    shop->Invalidate();
}

std::intptr_t UIMyStyleWnd::SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
    std::intptr_t value3, std::intptr_t value4)
{
    if (message == UISlotForSelectWnd::kDoubleClickMsg) {
        CarryToHairPage();
        Invalidate();
        return 0;
    }
    if (message != 6) {
        return UIWindow::SendMsg(sender, message, value1, value2, value3, value4);
    }
    switch (value1) {
    case kDeleteButton:
        DeleteAfterAsking(sender);
        break;
    case UISlotForSelectWnd::kSelectId:
        Select(int(value2));
        break;
    case UIDisplayCharacter::kTurnButton:
        // The preview does the turning itself and is told which way by the button id; a slot
        // without a window is skipped.
        if (const int k = ButtonSlot(m_turnButtons, sender); k >= 0 && m_slots[std::size_t(k)]) {
            m_slots[std::size_t(k)]->GetPreview()->SendMsg(nullptr, 6, value1, 0, 0, 0);
        }
        break;
    case UIDisplayCharacter::kTurnBackButton:
        if (const int k = ButtonSlot(m_turnBackButtons, sender); k >= 0 && m_slots[std::size_t(k)]) {
            m_slots[std::size_t(k)]->GetPreview()->SendMsg(nullptr, 6, value1, 0, 0, 0);
        }
        break;
    // An unknown id under message 6 ends here without going to the window base, and the page is
    // still redrawn.
    default:
        break;
    }
    Invalidate();
    return 0;
}
